// One writer at a time: the store's lock against another process, what the Model does while it
// is held elsewhere, and a lock left by a killed holder.
#include "snapshots/Model.h"
#include "snapshots/StoreLock.h"

#include "support/FakeDesktopTest.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Another process that takes the lock of `store` the way any cooperating writer does: flock(2).
// It answers "locked" or "busy" on its first line, then holds what it got until killed.
class OtherWriter
{
public:
    explicit OtherWriter(const QString& store)
    {
        process.start(QStringLiteral("python3"),
                      {QStringLiteral("-c"), QStringLiteral(R"(
import fcntl, sys
f = open(sys.argv[1], 'a')
try:
    fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
    print('locked', flush=True)
except BlockingIOError:
    print('busy', flush=True)
sys.stdin.read()
)"),
                       StoreLock::LockFileOf(store)});
    }
    ~OtherWriter() { Kill(); }
    QByteArray Answer()
    {
        while (!process.canReadLine() && process.waitForReadyRead(30000)) {
        }
        return process.readLine().trimmed();
    }
    void Kill()
    {
        process.kill(); // SIGKILL: no chance to let go of anything
        process.waitForFinished(30000);
    }

private:
    QProcess process;
};

class StoreLockTest : public FakeDesktopTest
{
protected:
    void SetUp() override { AddPrimaryScreen(); }
    QString Store() const { return dir.filePath(QStringLiteral("snapshots")); }
    QByteArray StoreBytes() const
    {
        QFile file(Store());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(StoreLockTest, AModelThatReadTheStoreHoldsItUntilItEnds)
{
    auto model = std::make_unique<Model>();
    model->SetSnapshotsPath(Store());
    EXPECT_TRUE(model->LoadSnapshots());
    EXPECT_TRUE(StoreLock::IsHeldElsewhere(Store()));
    {
        OtherWriter other(Store());
        EXPECT_EQ(other.Answer(), "busy");
    }
    EXPECT_TRUE(model->SaveSnapshots()); // and it still writes while holding it
    model.reset();
    EXPECT_FALSE(StoreLock::IsHeldElsewhere(Store()));
    OtherWriter other(Store());
    EXPECT_EQ(other.Answer(), "locked");
}

TEST_F(StoreLockTest, AStoreHeldElsewhereIsNeverWrittenAndAKilledHoldersLockIsTakenOver)
{
    {
        Model first;
        first.SetSnapshotsPath(Store());
        first.TakeSnapshot();
        ASSERT_TRUE(first.SaveSnapshots());
    }
    const QByteArray before = StoreBytes();
    ASSERT_FALSE(before.isEmpty());

    OtherWriter other(Store());
    ASSERT_EQ(other.Answer(), "locked");
    EXPECT_TRUE(StoreLock::IsHeldElsewhere(Store()));
    Model model;
    model.SetSnapshotsPath(Store());
    model.LoadSnapshots();
    EXPECT_EQ(model.GetSnapshotCount(), 1); // reading is fine
    model.TakeSnapshot();
    EXPECT_FALSE(model.SaveSnapshots());
    EXPECT_EQ(StoreBytes(), before);

    other.Kill();
    EXPECT_FALSE(StoreLock::IsHeldElsewhere(Store()));
    EXPECT_TRUE(model.SaveSnapshots());
    QVector<Snapshot> saved;
    SnapshotsSerializer().Load(saved, Store());
    EXPECT_EQ(saved.size(), 2);
}

TEST_F(StoreLockTest, OneObjectHoldsOneStoreAtATime)
{
    StoreLock lock;
    const QString second = dir.filePath(QStringLiteral("second"));
    ASSERT_TRUE(lock.Lock(Store()));
    EXPECT_TRUE(lock.Lock(Store())); // already held
    ASSERT_TRUE(lock.Lock(second));
    EXPECT_FALSE(StoreLock::IsHeldElsewhere(Store()));
    EXPECT_TRUE(StoreLock::IsHeldElsewhere(second));
    lock.Unlock();
    EXPECT_FALSE(StoreLock::IsHeldElsewhere(second));
    EXPECT_FALSE(lock.Lock(dir.filePath(QStringLiteral("no such folder/snapshots"))));
    EXPECT_FALSE(lock.Lock(QString()));
}

} // namespace
