// The real program on a real X server: one instance per user session, and the installer's lock.
#include "XTestBed.h"

#include "app/Constants.h"
#include "desktop/InstanceLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace {

// Reaps `pid` if it has ended; its exit status goes to `status`.
bool HasEnded(qint64 pid, int* status = nullptr)
{
    int s = 0;
    const pid_t r = waitpid(pid_t(pid), &s, WNOHANG);
    if (r == pid_t(pid) && status)
        *status = s;
    return r == pid_t(pid);
}

class SingleInstanceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(bed.Start(&error)) << qPrintable(error);
    }

    // Starts the program and waits until it holds its installer lock, i.e. it is up and running.
    qint64 StartRunning()
    {
        const qint64 pid = bed.Launch(XTestBed::BrivanePath());
        EXPECT_NE(pid, 0);
        EXPECT_TRUE(bed.WaitUntil([] { return InstanceLock::IsHeld(installerMutexName); }, 30000));
        return pid;
    }

    int BrivaneWindows() { return bed.FindWindow(QStringLiteral("Brivane")) ? 1 : 0; }

    XTestBed bed;
};

TEST_F(SingleInstanceTest, ASecondStartEndsAtOnceWithZeroAndLeavesTheFirstAlone)
{
    const qint64 first = StartRunning();
    const int windowsBefore = BrivaneWindows();
    const xcb_window_t activeBefore = bed.ActiveWindow();

    QString out, err;
    EXPECT_EQ(bed.Run(XTestBed::BrivanePath(), {}, &out, &err, 30000), 0) << qPrintable(err);
    EXPECT_TRUE(out.isEmpty());

    EXPECT_FALSE(HasEnded(first));
    EXPECT_TRUE(InstanceLock::IsHeld(installerMutexName));
    EXPECT_EQ(BrivaneWindows(), windowsBefore);
    EXPECT_EQ(bed.ActiveWindow(), activeBefore);
}

TEST_F(SingleInstanceTest, InstallerLockExistsExactlyWhileTheProgramRuns)
{
    EXPECT_FALSE(InstanceLock::IsHeld(installerMutexName));
    const qint64 pid = StartRunning();
    EXPECT_TRUE(InstanceLock::IsHeld(installerMutexName));
    bed.Kill(pid);
    EXPECT_FALSE(InstanceLock::IsHeld(installerMutexName));
}

TEST_F(SingleInstanceTest, TheLockOfACrashedInstanceIsTakenOver)
{
    const qint64 crashed = StartRunning();
    bed.Kill(crashed); // SIGKILL: no clean-up, the lock file stays behind

    const qint64 next = StartRunning();
    EXPECT_FALSE(HasEnded(next));
}

TEST_F(SingleInstanceTest, OfTwentySimultaneousStartsExactlyOneKeepsRunning)
{
    QVector<qint64> pids;
    for (int i = 0; i < 20; ++i)
        pids.append(bed.Launch(XTestBed::BrivanePath()));

    QVector<qint64> ended;
    int failures = 0;
    const bool settled = bed.WaitUntil(
        [&] {
            for (qint64 pid : pids) {
                int status = 0;
                if (!ended.contains(pid) && HasEnded(pid, &status)) {
                    ended.append(pid);
                    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                        ++failures;
                }
            }
            return ended.size() == 19 && InstanceLock::IsHeld(installerMutexName);
        },
        90000);
    ASSERT_TRUE(settled) << ended.size() << " of 20 ended";
    EXPECT_EQ(failures, 0);

    qint64 survivor = 0;
    for (qint64 pid : pids) {
        if (!ended.contains(pid))
            survivor = pid;
    }
    ASSERT_NE(survivor, 0);
    // The survivor keeps running: it is still there after one more round-trip with the server.
    bed.Sync();
    EXPECT_FALSE(HasEnded(survivor));
}

} // namespace
