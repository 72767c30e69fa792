// The autostart entry: where it lives, and an Exec line that names exactly the program's file
// whatever characters its path holds, read back by the desktop entry rules and by a real launcher.
#include "desktop/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for the lifetime of the object and puts the old state back on
// destruction. It records whether the variable was set separately from its value, because an unset
// variable and one set to an empty string both read back as an empty array. The members are
// initialised in declaration order, so both are read before the body overwrites the variable.
class EnvironmentVariable
{
public:
    EnvironmentVariable(const char* name, const QByteArray& value) : name(name), saved(qgetenv(name)), wasSet(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        // Restores the exact earlier state: a variable that did not exist is removed, not left
        // behind as an empty one.
        if (wasSet)
            qputenv(name, saved);
        else
            qunsetenv(name);
    }

private:
    const char* name;
    QByteArray saved;
    bool wasSet;
};

// HOME is pinned so the fallback path is predictable. An absolute XDG_CONFIG_HOME is used as
// given, while an empty value and a relative one both fall back to .config under HOME.
TEST(AutostartEntryTest, FileFollowsXdgConfigHomeOrFallsBackToDotConfig)
{
    const EnvironmentVariable home("HOME", "/home/someone");
    struct Case {
        QByteArray xdg;
        QString expected;
    };
    const Case cases[] = {
        {"/tmp/cfg", QStringLiteral("/tmp/cfg/autostart/brivane.desktop")},
        {"", QStringLiteral("/home/someone/.config/autostart/brivane.desktop")},
        {"relative/cfg", QStringLiteral("/home/someone/.config/autostart/brivane.desktop")},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so each case's value is undone before the next case sets its
        // own, and all of them before HOME is restored.
        const EnvironmentVariable xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(AutostartEntry::FilePath(), c.expected) << c.xdg.constData();
    }
}

// Reads an Exec value as a launcher must: string escapes first, then the argument rules (quoting,
// reserved characters, "%%"). Any construct those rules forbid or leave ambiguous is an error.
bool ParseExec(const QString& value, QStringList& args, QString& error)
{
    // First pass: a backslash followed by s, n, t, r or another backslash becomes one character,
    // so a backslash and an s turn into a space. A backslash as the very last character is kept as
    // it is, and any other pair is an error.
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            unescaped += value[i];
            continue;
        }
        const QChar next = value[++i];
        if (next == QLatin1Char('s')) unescaped += QLatin1Char(' ');
        else if (next == QLatin1Char('n')) unescaped += QLatin1Char('\n');
        else if (next == QLatin1Char('t')) unescaped += QLatin1Char('\t');
        else if (next == QLatin1Char('r')) unescaped += QLatin1Char('\r');
        else if (next == QLatin1Char('\\')) unescaped += QLatin1Char('\\');
        else { error = QStringLiteral("unknown string escape"); return false; }
    }

    // Characters in reserved may appear only inside double quotes. Inside quotes, a backslash may
    // stand only before one of the four characters in escapable.
    const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const QString escapable = QStringLiteral("\"`$\\");
    args.clear();
    QString current;
    // Whether an argument has started is tracked apart from current, so that a pair of empty
    // quotes still yields one empty argument.
    bool inArgument = false;
    bool quoted = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        // The percent sign is checked before the quote state, so field codes are rejected even
        // inside quotes. A doubled percent gives one literal percent: 100 followed by two percent
        // signs becomes "100%".
        if (c == QLatin1Char('%')) {
            if (i + 1 < unescaped.size() && unescaped[i + 1] == QLatin1Char('%')) {
                current += QLatin1Char('%');
                inArgument = true;
                ++i;
                continue;
            }
            error = QStringLiteral("field code");
            return false;
        }
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\')) {
                // Two layers apply here. A single backslash in a path must be doubled for the
                // quoting rule and each of those doubled again for the string escapes, so it shows
                // as four backslashes in the file.
                if (i + 1 == unescaped.size() || !escapable.contains(unescaped[i + 1])) {
                    error = QStringLiteral("backslash before an ordinary character");
                    return false;
                }
                current += unescaped[++i];
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ')) {
            if (inArgument)
                args.append(current);
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inArgument = true;
        } else if (reserved.contains(c)) {
            error = QStringLiteral("reserved character outside quotes");
            return false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (quoted) {
        error = QStringLiteral("unterminated quote");
        return false;
    }
    // Flushes the last argument, which no trailing space ended.
    if (inArgument)
        args.append(current);
    return true;
}

// The Exec value of the entry file, as written (one line).
QString ExecLineOf(const QString& file)
{
    // Returns an empty string when the file cannot be opened. Exactly one Exec line must exist.
    // Any other count, zero or several, returns a marker text that can equal no expected value, so
    // a missing or duplicated line fails the comparison.
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly))
        return QString();
    QString exec;
    int count = 0;
    for (const QByteArray& line : entry.readAll().split('\n')) {
        if (line.startsWith("Exec=")) {
            exec = QString::fromUtf8(line.mid(5));
            ++count;
        }
    }
    return count == 1 ? exec : QStringLiteral("<%1 Exec lines>").arg(count);
}

// Each path stresses one part of the escaping: spaces, both quote kinds, shell expansion,
// backticks, backslashes including a trailing one, percent signs and field-code look-alikes, tab
// and newline, the reserved characters, and non-ASCII text.
const QString kAwkwardPaths[] = {
    QStringLiteral("/usr/bin/brivane"),
    QStringLiteral("/home/jo smith/My Programs/brivane"),
    QStringLiteral("/opt/\"quoted\"/it's/brivane"),
    QStringLiteral("/opt/$HOME/${PATH}/brivane"),
    QStringLiteral("/opt/`id`/brivane"),
    QStringLiteral("/opt/back\\slash\\\\/brivane\\"),
    QStringLiteral("/opt/100%/%f %u %%/brivane"),
    QStringLiteral("/opt/tab\there/new\nline/brivane"),
    QStringLiteral("/opt/a;b|c&d<e>f*g?h#i(j)k~/brivane"),
    QStringLiteral("/opt/Ünïcödé ∂/brivane"),
    QStringLiteral("/opt/ all \"$`\\%\\\"' mixed /brivane"),
};

// All paths are written to the same entry file in turn, so each check also requires that a Write
// leaves a single Exec line. The line must match ExecValueFor and must parse back to exactly one
// argument equal to the path.
TEST(AutostartEntryTest, ExecLineNamesExactlyTheProgramFile)
{
    QTemporaryDir temp;
    const EnvironmentVariable xdg("XDG_CONFIG_HOME", QFile::encodeName(temp.path()));
    for (const QString& path : kAwkwardPaths) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(AutostartEntry::Write(path));
        const QString exec = ExecLineOf(AutostartEntry::FilePath());
        EXPECT_EQ(exec, AutostartEntry::ExecValueFor(path));
        QStringList args;
        QString error;
        ASSERT_TRUE(ParseExec(exec, args, error)) << error.toStdString() << " in " << exec.toStdString();
        EXPECT_EQ(args, QStringList{path});
    }
}

// The configuration folder does not exist yet, so the successful Write below must create the whole
// chain of folders. An empty program path is refused and leaves no file behind.
TEST(AutostartEntryTest, WriteRemoveAndExists)
{
    QTemporaryDir temp;
    const EnvironmentVariable xdg("XDG_CONFIG_HOME", QFile::encodeName(temp.filePath(QStringLiteral("not/yet"))));
    EXPECT_FALSE(AutostartEntry::Exists());
    EXPECT_TRUE(AutostartEntry::Remove()) << "nothing to remove is no failure";
    EXPECT_FALSE(AutostartEntry::Write(QString()));
    EXPECT_FALSE(AutostartEntry::Exists());

    ASSERT_TRUE(AutostartEntry::Write(QStringLiteral("/usr/bin/brivane"))) << "the folders are created";
    EXPECT_TRUE(AutostartEntry::Exists());
    QFile entry(AutostartEntry::FilePath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nName=Brivane\n"));
    entry.close();

    EXPECT_TRUE(AutostartEntry::Remove());
    EXPECT_FALSE(AutostartEntry::Exists());
}

// A real launcher (GLib's, as desktop sessions use for autostart) starts the file the entry names.
// GLib looks the program up before it expands "%%", so paths with '%' are left to the check above.
TEST(AutostartEntryTest, LauncherStartsTheNamedFile)
{
    // A missing launcher fails the test rather than skipping it.
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    ASSERT_FALSE(gio.isEmpty()) << "gio (Debian libglib2.0-bin) is needed";
    QTemporaryDir temp;
    const EnvironmentVariable xdg("XDG_CONFIG_HOME", QFile::encodeName(temp.filePath(QStringLiteral("config"))));
    const QString marker = temp.filePath(QStringLiteral("started"));
    const QString folders[] = {
        QStringLiteral("plain"),
        QStringLiteral("with space/and \"double\" 'single' quotes"),
        QStringLiteral("$HOME `true` back\\slash \\\\ end\\"),
    };
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString dir = temp.filePath(folder);
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString program = dir + QStringLiteral("/run me");
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its own path ($0) to a temporary file and then renames it. The polling
        // below therefore never reads a half-written marker.
        script.write("#!/bin/sh\nprintf '%s' \"$0\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The script reports where to through its one argument; the entry itself names only the
        // program, so the argument is appended to the written line for this test.
        ASSERT_TRUE(AutostartEntry::Write(program));
        QFile entry(AutostartEntry::FilePath());
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        QByteArray text = entry.readAll();
        entry.close();
        const QByteArray exec = "Exec=" + AutostartEntry::ExecValueFor(program).toUtf8();
        ASSERT_TRUE(text.contains(exec + '\n'));
        // The marker path is escaped with the same ExecValueFor, so the script receives it as one
        // argument however awkward the temporary folder's name is.
        text.replace(exec + '\n', exec + ' ' + AutostartEntry::ExecValueFor(marker).toUtf8() + '\n');
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        entry.write(text);
        entry.close();
        // Clears the marker from the previous folder, so a stale file cannot pass this round.
        QFile::remove(marker);

        QProcess launcher;
        launcher.start(gio, {QStringLiteral("launch"), AutostartEntry::FilePath()});
        ASSERT_TRUE(launcher.waitForFinished(30000));
        ASSERT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().constData();
        // The launcher can exit before the started program has run, so the marker is polled for up
        // to 20 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 20000)) << "the launched program never ran";
        QFile started(marker);
        ASSERT_TRUE(started.open(QIODevice::ReadOnly));
        // The script's $0 equals the program's path exactly, which shows that the launcher ran the
        // very file the entry names.
        EXPECT_EQ(QString::fromUtf8(started.readAll()), program);
    }
}

} // namespace
