// The run-at-log-on entry as the value "Brivane" under the user's Run key.
#include "desktop/AutostartEntry.h"

#include <QDir>
#include <QSettings>

namespace {
const QString kRunKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kValueName = QStringLiteral("Brivane");
} // namespace

namespace AutostartEntry {

QString FilePath()
{
    return kRunKey + QLatin1Char('\\') + kValueName;
}

bool Exists()
{
    return QSettings(kRunKey, QSettings::NativeFormat).contains(kValueName);
}

QString ExecValueFor(const QString& path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

bool Write(const QString& executable)
{
    if (executable.isEmpty())
        return false; // an entry that starts nothing is worse than none
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.setValue(kValueName, ExecValueFor(executable));
    run.sync();
    return run.status() == QSettings::NoError;
}

bool Remove()
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    run.remove(kValueName);
    run.sync();
    return !run.contains(kValueName);
}

} // namespace AutostartEntry
