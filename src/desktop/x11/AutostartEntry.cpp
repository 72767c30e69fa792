// Writing, testing and removing the XDG autostart entry.
#include "desktop/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace AutostartEntry {

QString FilePath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // XDG base directories must be absolute: a relative value is ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/autostart/brivane.desktop");
}

bool Exists()
{
    return QFile::exists(FilePath());
}

QString ExecValueFor(const QString& path)
{
    // Argument level: the whole path in double quotes, with '"', '`', '$' and '\' escaped by a
    // backslash; '%' is doubled because the launcher expands field codes everywhere.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');

    // String level, undone by the reader before the argument rules: every backslash doubled,
    // control characters written as their escapes.
    QString value;
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        default: value += c;
        }
    }
    return value;
}

bool Write(const QString& executable)
{
    if (executable.isEmpty())
        return false; // an entry that starts nothing is worse than none
    const QString path = FilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Brivane\n"
                                        "Comment=Desktop window organiser\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n")
                             .arg(ExecValueFor(executable));
    file.write(text.toUtf8());
    return file.commit();
}

bool Remove()
{
    const QString path = FilePath();
    return !QFile::exists(path) || QFile::remove(path);
}

} // namespace AutostartEntry
