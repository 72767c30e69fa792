// The real program on i3, which lays out every window itself: the program starts with its own window
// floating at its own size beside the tiles, leaves the other windows to the window manager (its
// scripting interface says why when asked to place one), and its snapshots still record the
// desktop and start a closed application again.
#include "RunningBrivane.h"
#include "XTestBed.h"

#include <gtest/gtest.h>

namespace {

struct Result
{
    int code = -1;
    QString out, err;
};

class TilingWindowManager : public testing::Test
{
protected:
    TilingWindowManager() : bed(Options()), program(bed) {}

    static XTestBed::Options Options()
    {
        XTestBed::Options options;
        options.windowManager = QStringLiteral("i3");
        // brivanectl's commands go to the running program on the bus and come back with its answer.
        options.sessionBus = true;
        return options;
    }

    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
    }

    Result Ctl(const QStringList& args)
    {
        Result r;
        r.code = bed.Run(XTestBed::BrivanectlPath(), args, &r.out, &r.err, 60000);
        return r;
    }
    /// Starts the program and waits until it owns its name on the bus.
    void StartProgram()
    {
        QString error;
        ASSERT_TRUE(program.Start(&error)) << error.toStdString();
        ASSERT_TRUE(bed.WaitUntil(
            [&] {
                QString out;
                bed.Run(QStringLiteral("gdbus"), {"call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                                                  "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
                                                  "com.varnelstudio.Brivane"},
                        &out);
                return out.contains(QLatin1String("true"));
            },
            20000))
            << "the program never took its name on the bus";
    }

    XTestBed bed;
    RunningBrivane program;
};

TEST_F(TilingWindowManager, TheProgramFloatsLeavesTheTilesAloneAndItsSnapshotsStartClosedApplications)
{
    ASSERT_TRUE(bed.Tiles());
    const qint64 clockPid = bed.Launch(QStringLiteral("xclock"));
    xcb_window_t clock = 0;
    ASSERT_TRUE(bed.WaitUntil([&] { return (clock = bed.FindWindow(QStringLiteral("xclock"))) && bed.IsManaged(clock); },
                              10000));
    const QRect tile = bed.ClientGeometry(clock);
    ASSERT_GT(tile.width(), 1800) << "the only window takes the whole screen";

    // The main window floats at its own size: tiled, it would take half of the screen from the clock.
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const xcb_window_t main = bed.FindWindow(QStringLiteral("Brivane"));
    ASSERT_NE(main, 0u);
    EXPECT_TRUE(bed.WaitUntil([&] { return bed.IsManaged(main) && bed.ClientGeometry(main).size() == QSize(760, 300); },
                              10000))
        << "the main window is " << bed.ClientGeometry(main).width() << 'x' << bed.ClientGeometry(main).height();
    EXPECT_EQ(bed.ClientGeometry(clock), tile);

    // Placing is the window manager's job: the program says so and moves nothing.
    const QString hex = QStringLiteral("0x") + QString::number(clock, 16);
    for (const QStringList& args : {QStringList{"move", hex, "left"}, QStringList{"arrange"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Result r = Ctl(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String("tiles the windows here: placing them is its job"))) << r.err.toStdString();
    }
    bed.Sync();
    EXPECT_EQ(bed.ClientGeometry(clock), tile);

    // A snapshot records the clock; restored after the clock was closed, it starts the clock again
    // and leaves its place to the window manager.
    const Result taken = Ctl({"snapshot", "take"});
    ASSERT_EQ(taken.code, 0) << taken.err.toStdString();
    const QString index = taken.out.section(QLatin1Char(' '), 0, 0);
    bed.Kill(clockPid);
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.IsForgotten(clock); }));
    const Result restored = Ctl({"snapshot", "restore", index});
    ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.startsWith(QLatin1String("placed 0, started 1, minimized 0"))) << restored.out.toStdString();
    xcb_window_t again = 0;
    EXPECT_TRUE(bed.WaitUntil([&] { return (again = bed.FindWindow(QStringLiteral("xclock"))) && bed.IsManaged(again); },
                              10000));
    EXPECT_TRUE(program.IsRunning());
}

} // namespace
