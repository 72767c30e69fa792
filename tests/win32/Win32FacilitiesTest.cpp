// The Windows facilities: named mutexes as instance locks, the Run key entry, the roaming data
// folder, atomic file replacement and the end of the session.
#include "TestWindowProcess.h"
#include "desktop/AtomicFile.h"
#include "desktop/AutostartEntry.h"
#include "desktop/DataLocation.h"
#include "desktop/InstanceLock.h"
#include "desktop/TerminationSignals.h"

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
