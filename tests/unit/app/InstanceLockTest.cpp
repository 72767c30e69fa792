// Named locks: held while their holder lives, taken over from a holder that died.
#include "desktop/InstanceLock.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QString UniqueName()
{
    return QStringLiteral("brivane-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// The pid of a process that has certainly ended: a child that exited and was reaped.
qint64 DeadPid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST(InstanceLock, IsHeldExactlyWhileItsHolderKeepsIt)
{
    const QString name = UniqueName();
    EXPECT_FALSE(InstanceLock::IsHeld(name));
    {
        InstanceLock lock(name);
        ASSERT_TRUE(lock.TryAcquire());
        EXPECT_TRUE(lock.TryAcquire()); // asking again keeps it
        EXPECT_TRUE(InstanceLock::IsHeld(name));
        InstanceLock second(name);
        EXPECT_FALSE(second.TryAcquire());
    }
    EXPECT_FALSE(InstanceLock::IsHeld(name));
    EXPECT_FALSE(QFile::exists(InstanceLock::PathFor(name)));
}

TEST(InstanceLock, ALockLeftByADeadProcessIsTakenOver)
{
    const QString name = UniqueName();
    QFile stale(InstanceLock::PathFor(name));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(DeadPid()) + "\nbrivane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();

    EXPECT_FALSE(InstanceLock::IsHeld(name));
    InstanceLock lock(name);
    EXPECT_TRUE(lock.TryAcquire());
}

TEST(InstanceLock, AnOldLockOfALiveHolderStaysHeld)
{
    const QString name = UniqueName();
    InstanceLock lock(name);
    ASSERT_TRUE(lock.TryAcquire());
    // Age alone never makes a lock stale: backdate it by a day.
    QFile file(InstanceLock::PathFor(name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    file.close();
    InstanceLock second(name);
    EXPECT_FALSE(second.TryAcquire());
}

} // namespace
