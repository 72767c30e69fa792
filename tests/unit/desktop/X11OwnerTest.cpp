// Who owns a window: the executable behind /proc/PID/exe and whether WM_CLIENT_MACHINE is this host.
#include "desktop/x11/X11WindowReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The kernel appends " (deleted)" to a /proc/PID/exe target whose file was replaced. Exactly one
// such suffix is removed, and none when a file with the full name exists.
TEST(X11Owner, AReplacedExecutableKeepsItsPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file whose name really ends so stays whole.
    const QString real = dir.filePath(QStringLiteral("odd (deleted)"));
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        QString target, expected;
    } cases[] = {
        {QStringLiteral("/usr/bin/app (deleted)"), QStringLiteral("/usr/bin/app")},
        {QStringLiteral("/usr/bin/app"), QStringLiteral("/usr/bin/app")},
        {QStringLiteral("/opt/my app/run (deleted) (deleted)"), QStringLiteral("/opt/my app/run (deleted)")},
        {real, real},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X11WindowReader::ExecutableFromLink(c.target).toStdString(), c.expected.toStdString());
}

// Names match regardless of case, and by their first label when either side is unqualified, so
// desk.example.org is local on desk. Two fully qualified names must agree. desk does not match
// desktop by prefix, and localhost counts as local.
TEST(X11Owner, OnlyThisHostsClientsAreLocal)
{
    const struct {
        const char *machine, *host;
        bool local;
    } cases[] = {
        {"", "desk", true}, // unknown: taken as local
        {"desk", "desk", true},
        {"DESK", "desk", true},
        {"localhost", "desk", true},
        {"desk.example.org", "desk", true},
        {"desk", "desk.example.org", true},
        {"server", "desk", false},
        {"desk.other.org", "desk.example.org", false},
        {"desktop", "desk", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(X11WindowReader::IsLocalMachine(QString::fromLatin1(c.machine), QString::fromLatin1(c.host)), c.local)
            << c.machine << " on " << c.host;
}
