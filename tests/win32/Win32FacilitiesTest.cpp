// The Windows facilities: named mutexes as instance locks, the store's file lock, the Run key
// entry, the roaming data folder, atomic file replacement and the end of the session.
#include "TestWindowProcess.h"
#include "desktop/AtomicFile.h"
#include "desktop/AutostartEntry.h"
#include "desktop/DataLocation.h"
#include "desktop/InstanceLock.h"
#include "desktop/TerminationSignals.h"
#include "snapshots/SnapshotsSerializer.h"
#include "snapshots/StoreLock.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString UniqueName()
{
    return QStringLiteral("BrivaneTestLock") + QUuid::createUuid().toString(QUuid::Id128);
}

TEST(Win32InstanceLock, IsHeldWhileAnotherProcessHoldsTheMutexAndFreedWhenItDies)
{
    const QString name = UniqueName();
    EXPECT_FALSE(InstanceLock::IsHeld(name));
    {
        TestWindowProcess holder(TestWindowProcess::UniqueClassName(), {QStringLiteral("--mutex"), name});
        ASSERT_TRUE(holder.MainWindow()); // the mutex exists before the window does
        EXPECT_TRUE(InstanceLock::IsHeld(name));
        InstanceLock lock(name);
        EXPECT_FALSE(lock.TryAcquire());
        // Killed, not ended: the system releases the mutex with the process.
        ASSERT_TRUE(holder.Kill());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !InstanceLock::IsHeld(name); }, 30000));
        EXPECT_TRUE(lock.TryAcquire());
        EXPECT_TRUE(lock.TryAcquire()); // asking again keeps it
        EXPECT_TRUE(InstanceLock::IsHeld(name));
        InstanceLock second(name);
        EXPECT_FALSE(second.TryAcquire());
    }
    EXPECT_FALSE(InstanceLock::IsHeld(name));
}

TEST(Win32StoreLock, IsRefusedWhileAnotherProcessHoldsItAndFreedWhenItDies)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString store = dir.filePath(QStringLiteral("snapshots"));
    StoreLock lock;
    {
        TestWindowProcess holder(TestWindowProcess::UniqueClassName(),
                                 {QStringLiteral("--lock-file"), QDir::toNativeSeparators(StoreLock::LockFileOf(store))});
        ASSERT_TRUE(holder.MainWindow()); // the lock is taken before the window exists
        EXPECT_TRUE(StoreLock::IsHeldElsewhere(store));
        EXPECT_FALSE(lock.Lock(store));
        ASSERT_TRUE(holder.Kill());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !StoreLock::IsHeldElsewhere(store); }, 30000));
    }
    ASSERT_TRUE(lock.Lock(store));
    EXPECT_TRUE(lock.Lock(store)); // asking again keeps it
    // A second holder in this very process is refused too, as another writer would be.
    StoreLock second;
    EXPECT_FALSE(second.Lock(store));
    EXPECT_TRUE(StoreLock::IsHeldElsewhere(store));
    lock.Unlock();
    EXPECT_FALSE(StoreLock::IsHeldElsewhere(store));
    EXPECT_TRUE(second.Lock(store));
    EXPECT_FALSE(lock.Lock(dir.filePath(QStringLiteral("no such folder/snapshots"))));
}

// What a killed save leaves behind has the name the store removes on its next save.
TEST(Win32StoreLock, ASaveRemovesTheTemporariesOfKilledSaves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString store = dir.filePath(QStringLiteral("snapshots"));
    const QString leftover = store + QStringLiteral(".saving-Ab12Cd");
    const QString unrelated = store + QStringLiteral(".saving-Ab12C");
    for (const QString& path : {leftover, unrelated}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    StoreLock lock;
    ASSERT_TRUE(lock.Lock(store));
    ASSERT_TRUE(SnapshotsSerializer().Save({}, store));
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_TRUE(QFile::exists(unrelated));
    EXPECT_TRUE(SnapshotsSerializer::IsIntactStore(store));
}

// The user's own entry, put back after the test.
class Win32AutostartEntry : public ::testing::Test
{
protected:
    const QString runKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    void SetUp() override
    {
        QSettings run(runKey, QSettings::NativeFormat);
        hadEntry = run.contains(QStringLiteral("Brivane"));
        saved = run.value(QStringLiteral("Brivane"));
    }
    void TearDown() override
    {
        QSettings run(runKey, QSettings::NativeFormat);
        if (hadEntry)
            run.setValue(QStringLiteral("Brivane"), saved);
        else
            run.remove(QStringLiteral("Brivane"));
    }
    QString Value() const { return QSettings(runKey, QSettings::NativeFormat).value(QStringLiteral("Brivane")).toString(); }

    bool hadEntry = false;
    QVariant saved;
};

TEST_F(Win32AutostartEntry, WritesTheQuotedBackslashPathUnderTheRunKeyAndRemovesIt)
{
    const struct
    {
        QString executable;
        QString value;
    } cases[] = {
        {QStringLiteral("C:/Tools/Brivane.exe"), QStringLiteral("\"C:\\Tools\\Brivane.exe\"")},
        {QStringLiteral("C:/Program Files/Varnel Studio/brivane.exe"),
         QStringLiteral("\"C:\\Program Files\\Varnel Studio\\brivane.exe\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable.toStdString());
        ASSERT_TRUE(AutostartEntry::Write(c.executable));
        EXPECT_TRUE(AutostartEntry::Exists());
        EXPECT_EQ(Value(), c.value);
    }
    ASSERT_TRUE(AutostartEntry::Remove());
    EXPECT_FALSE(AutostartEntry::Exists());
    EXPECT_TRUE(AutostartEntry::Remove()); // nothing left to remove is fine
    EXPECT_FALSE(AutostartEntry::Write(QString()));
    EXPECT_FALSE(AutostartEntry::Exists());

    // Whatever the value holds, its existence is the setting.
    QSettings(runKey, QSettings::NativeFormat).setValue(QStringLiteral("Brivane"), QString());
    EXPECT_TRUE(AutostartEntry::Exists());
}

TEST(Win32DataLocation, IsTheRoamingApplicationDataFolder)
{
    const QString location = UserDataLocation();
    EXPECT_TRUE(QDir::isAbsolutePath(location)) << location.toStdString();
    EXPECT_TRUE(location.endsWith(QStringLiteral("/AppData/Roaming"), Qt::CaseInsensitive)) << location.toStdString();
    EXPECT_TRUE(QDir(location).exists());
}

TEST(Win32AtomicFile, ReplacesTheWholeFileAndLeavesNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("snapshots"));
    const QByteArray first(100000, 'a');
    const QByteArray second("short");
    for (const QByteArray& bytes : {first, second, QByteArray()}) {
        ASSERT_TRUE(WriteFileAtomically(path, bytes));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"snapshots"});
    }
    EXPECT_FALSE(WriteFileAtomically(dir.filePath(QStringLiteral("missing/snapshots")), second));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("missing"))).exists());
}

TEST(Win32TerminationSignals, TheEndOfTheSessionIsReportedOnceBeforeTheMessageIsAnswered)
{
    TerminationSignals termination;
    int received = 0;
    QObject::connect(&termination, &TerminationSignals::Received, [&](int) { ++received; });
    QWidget first, second;
    first.show();
    second.show();
    // A session that goes on is no request to end.
    SendMessageW(reinterpret_cast<HWND>(first.winId()), WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(received, 0);
    // Every window hears of the end; the report comes from the first, before it answers.
    SendMessageW(reinterpret_cast<HWND>(first.winId()), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(received, 1);
    SendMessageW(reinterpret_cast<HWND>(second.winId()), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(received, 1);
}

} // namespace
