// brivanectl's snapshot commands on a real X server: output, exit codes, the limit of eight, and a
// restore that starts a closed client again and writes the adopted handle back to the store.
#include "XTestBed.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Every test gets a fresh server and temporary folder. The store path lies inside that folder and
// is only created when a snapshot is taken.
class BrivanectlSnapshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
        store = dir.filePath(QStringLiteral("snapshots"));
    }

    // Clears out and err, so each check sees only this run's output. Prefixes the snapshot
    // subcommand and returns the exit code.
    int Ctl(const QStringList& args)
    {
        out.clear();
        err.clear();
        return bed.Run(XTestBed::BrivanectlPath(), QStringList{QStringLiteral("snapshot")} + args, &out, &err);
    }

    /// The text entry of snapshot `index`, read with Python's zipfile.
    QString StoredText(int index)
    {
        // The store is a zip archive with one entry per snapshot, named by its index and holding
        // UTF-16LE text. If python fails, this returns an empty string, so the contains checks
        // below fail.
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2])"
                                     ".decode('utf-16-le'))"),
                      store, QString::number(index)});
        python.waitForFinished(30000);
        return QString::fromUtf8(python.readAllStandardOutput());
    }

    XTestBed bed;
    QTemporaryDir dir;
    QString store;
    QString out, err;
};

TEST_F(BrivanectlSnapshotTest, UsageAndMissingStores)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // A missing store exits with 1. A usage error exits with 2, even on /tmp/x, which need not
    // exist; so the arguments are checked before the store is opened.
    const Case cases[] = {
        {{QStringLiteral("list"), QStringLiteral("/nonexistent/snapshots")}, 1, "no snapshot store"},
        {{QStringLiteral("restore"), QStringLiteral("/nonexistent/snapshots"), QStringLiteral("0")}, 1, "no snapshot store"},
        {{QStringLiteral("restore"), QStringLiteral("/tmp/x"), QStringLiteral("first")}, 2, "usage:"},
        {{QStringLiteral("take"), QStringLiteral("/tmp/x"), QStringLiteral("/tmp/y")}, 2, "usage:"},
        {{QStringLiteral("remove"), QStringLiteral("/nonexistent/snapshots"), QStringLiteral("0")}, 1, "no snapshot store"},
        {{QStringLiteral("forget"), QStringLiteral("/tmp/x")}, 2, "usage:"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ctl(c.args), c.exitCode) << qPrintable(c.args.join(QLatin1Char(' ')));
        EXPECT_TRUE(err.contains(QLatin1String(c.message))) << qPrintable(err);
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST_F(BrivanectlSnapshotTest, TakeKeepsTheNewestEightAndListDescribesThem)
{
    ASSERT_TRUE(bed.StartTestClient(QStringLiteral("one")));
    // Nine takes with one client. Once eight are kept, each new snapshot is numbered 7: on the
    // ninth take, i=8 gives qMin(8,7)=7, and the oldest is dropped.
    for (int i = 0; i < 9; ++i) {
        ASSERT_EQ(Ctl({QStringLiteral("take"), store}), 0) << qPrintable(err);
        EXPECT_EQ(out, QStringLiteral("%1 1 320 180\n").arg(qMin(i, 7)));
    }
    ASSERT_EQ(Ctl({QStringLiteral("list"), store}), 0) << qPrintable(err);
    QStringList expected;
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("%1 1 320 180").arg(i);
    EXPECT_EQ(out, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // After the limit only indexes 0 to 7 exist, so index 8 fails with exit code 1.
    EXPECT_EQ(Ctl({QStringLiteral("restore"), store, QStringLiteral("8")}), 1);
    EXPECT_TRUE(err.contains(QLatin1String("no snapshot 8")));
}

TEST_F(BrivanectlSnapshotTest, RestoreStartsAClosedClientAgainAndStoresItsNewHandle)
{
    const qint64 clockPid = bed.Launch(QStringLiteral("xclock"));
    xcb_window_t clock = 0;
    ASSERT_TRUE(bed.WaitUntil([&] { return (clock = bed.FindWindow(QStringLiteral("xclock"))) && bed.IsManaged(clock); },
                              10000));
    ASSERT_EQ(Ctl({QStringLiteral("take"), store}), 0) << qPrintable(err);
    // The handle is written as lower-case hex. Matching it with the trailing newline keeps it from
    // matching the start of a longer id.
    const QString oldHandle = QStringLiteral("0x") + QString::number(clock, 16);
    EXPECT_TRUE(StoredText(0).contains(oldHandle + QLatin1Char('\n'))) << qPrintable(StoredText(0));

    bed.Kill(clockPid);
    // The relaunched clock gets the killed one's window ids: let the window manager finish first.
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.IsForgotten(clock); }));
    ASSERT_EQ(Ctl({QStringLiteral("restore"), store, QStringLiteral("0")}), 0) << qPrintable(err);

    xcb_window_t again = 0;
    ASSERT_TRUE(bed.WaitUntil([&] { return (again = bed.FindWindow(QStringLiteral("xclock"))) != 0; }, 10000));
    const QString text = StoredText(0);
    // The restore stored the relaunched window's new handle in entry 0, along with the path of the
    // program it started.
    EXPECT_TRUE(text.contains(QStringLiteral("0x") + QString::number(again, 16) + QLatin1Char('\n'))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("/usr/bin/xclock\n")));
}

} // namespace
