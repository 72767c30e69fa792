// Starting an application from its recorded path: exactly that file, never a shell's reading of it.
#include "desktop/DetachedProcess.h"
#include "desktop/Placement.h"

#include "support/FakeDesktopTest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sys/wait.h>

namespace {

// Writes an executable script at `path` that records its own $0 into `marker` when run.
void WriteRecorder(const QString& path, const QString& marker)
{
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s' \"$0\" > '" + marker.toUtf8() + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Waits (polling the file system, bounded) until `path` exists with content.
bool WaitForFile(const QString& path)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile f(path);
        if (f.exists() && f.size() > 0)
            return true;
        QThread::yieldCurrentThread();
    }
    return false;
}

TEST(StartDetachedExecutable, RunsExactlyTheNamedFileWhateverItsName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString names[] = {
        QStringLiteral("plain"),
        QStringLiteral("with spaces in it"),
        QStringLiteral("quote'and\"double"),
        QStringLiteral("semi;colon"),
        QStringLiteral("$(touch pwned)"),
    };
    int n = 0;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        const QString marker = dir.filePath(QStringLiteral("ran-%1").arg(n++));
        WriteRecorder(path, marker);
        ASSERT_TRUE(StartDetachedExecutable(path)) << qPrintable(name);
        ASSERT_TRUE(WaitForFile(marker)) << qPrintable(name);
        QFile f(marker);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), path);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("pwned"))));
}

TEST(StartDetachedExecutable, LeavesNoChildToReap)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quick"));
    const QString marker = dir.filePath(QStringLiteral("done"));
    WriteRecorder(path, marker);
    ASSERT_TRUE(StartDetachedExecutable(path));
    ASSERT_TRUE(WaitForFile(marker));
    // The started program is not our child: there is nothing to wait for.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST(StartDetachedExecutable, RefusesWhatIsNotAnAbsoluteExecutableFile)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("not-executable")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("data");
    plain.close();

    const QString refused[] = {
        QString(),
        QStringLiteral("sh"),                 // relative: would be looked up on PATH
        QStringLiteral("bin/sh"),             // relative to the current directory
        QStringLiteral("/bin/sh -c 'touch x'"), // a command line, not a file
        dir.filePath(QStringLiteral("missing")),
        plain.fileName(),
        dir.path(), // a directory
    };
    for (const QString& path : refused)
        EXPECT_FALSE(StartDetachedExecutable(path)) << qPrintable(path);
}

TEST_F(FakeDesktopTest, LaunchAsksTheWindowSystemForThatPathOnly)
{
    EXPECT_FALSE(LaunchApplication(QString()));
    EXPECT_TRUE(desktop.CallsMatching({QStringLiteral("StartProcess")}).isEmpty());

    desktop.AddLaunchable(QStringLiteral("/usr/bin/xclock"), FakeWindow{});
    EXPECT_TRUE(LaunchApplication(QStringLiteral("/usr/bin/xclock")));
    EXPECT_FALSE(LaunchApplication(QStringLiteral("/usr/bin/unknown")));
    EXPECT_EQ(desktop.CallsMatching({QStringLiteral("StartProcess")}),
              (QStringList{QStringLiteral("StartProcess(/usr/bin/xclock)"),
                           QStringLiteral("StartProcess(/usr/bin/unknown)")}));
}

} // namespace
