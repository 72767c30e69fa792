// brivanectl's move, next-screen and arrange on a real X server with openbox: where the window
// manager really puts the frames, read back from the server.
#include "XTestBed.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString Hex(xcb_window_t window)
{
    return QStringLiteral("0x") + QString::number(window, 16);
}

/// The frame of a window placed on `cell`: one pixel short on the right and at the bottom.
QRect FrameOnCell(const QRect& cell)
{
    return QRect(cell.left(), cell.top(), cell.width() - 1, cell.height() - 1);
}

/// Where next-screen puts `frame` from the work area `from` onto `to`: left and top mapped as
/// points, the sizes scaled on their own, each rounded half up; the placed rectangle is one pixel
/// short right and bottom.
QRect MovedFrame(const QRect& frame, const QRect& from, const QRect& to)
{
    const auto round = [](double v) { return int(std::floor(v + 0.5)); };
    const double sx = double(to.width()) / from.width(), sy = double(to.height()) / from.height();
    return QRect(round(to.left() + (frame.left() - from.left()) * sx), round(to.top() + (frame.top() - from.top()) * sy),
                 round(frame.width() * sx) - 1, round(frame.height() * sy) - 1);
}

class ArrangeCommands : public testing::Test
{
protected:
    void Start(const XTestBed::Options& options)
    {
        bed = std::make_unique<XTestBed>(options);
        QString error;
        ASSERT_TRUE(bed->Start(&error)) << error.toStdString();
    }

    /// Runs brivanectl; answers its exit code and keeps its error output.
    int Ctl(const QStringList& args)
    {
        QString out;
        err.clear();
        return bed->Run(QStringLiteral(BRIVANECTL), args, &out, &err);
    }

    /// Waits until the window's frame is `expected`; the frame seen last otherwise.
    QRect WaitForFrame(xcb_window_t window, const QRect& expected)
    {
        QRect frame;
        bed->WaitUntil([&] { return (frame = bed->FrameGeometry(window)) == expected; });
        return frame;
    }

    std::unique_ptr<XTestBed> bed;
    QString err;
};

struct PositionCase
{
    const char* argument; // as typed on the command line
    QRect cell;           // the first cell of the position on the work area above the dock
};

TEST_F(ArrangeCommands, MoveSendsTheWindowToTheFirstCellOfEachPosition)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(XTestBed(), "there is no placement to check");
    XTestBed::Options options;
    options.dock = true; // a 32-pixel dock at the bottom: the work area is 1920 x 1048
    Start(options);
    const xcb_window_t window = bed->StartTestClient(QStringLiteral("Mover"), {"--size", "500x400"});
    ASSERT_NE(window, 0u);

    const PositionCase cases[] = {
        {"UpLeft", QRect(0, 0, 960, 524)},      {"2", QRect(0, 0, 1920, 524)},
        {"upright", QRect(960, 0, 960, 524)},   {"4", QRect(0, 0, 960, 1048)},
        {"Center", QRect(0, 0, 1920, 1048)},    {"Right", QRect(960, 0, 960, 1048)},
        {"7", QRect(0, 524, 960, 524)},         {"Down", QRect(0, 524, 1920, 524)},
        {"DownRight", QRect(960, 524, 960, 524)},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.argument);
        ASSERT_EQ(Ctl({"move", Hex(window), c.argument}), 0) << err.toStdString();
        EXPECT_EQ(WaitForFrame(window, FrameOnCell(c.cell)), FrameOnCell(c.cell));
    }
}

TEST_F(ArrangeCommands, BadArgumentsAndMissingWindowsAreRefused)
{
    Start(XTestBed::Options());
    const xcb_window_t window = bed->StartTestClient(QStringLiteral("Refused"));
    ASSERT_NE(window, 0u);
    const QRect before = bed->FrameGeometry(window);

    const struct
    {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"move", Hex(window)}, 2},
        {{"move", Hex(window), "10"}, 2},
        {{"move", Hex(window), "Sideways"}, 2}, // "Middle" is a spelling of Center
        {{"move", "window", "4"}, 2},
        {{"move", "0x7ffffff", "4"}, 1}, // no such window
        {{"next-screen"}, 2},
        {{"next-screen", Hex(window)}, 1}, // a single screen
        {{"arrange", "now"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(Ctl(c.args), c.exitCode);
        EXPECT_TRUE(err.startsWith(QLatin1String("brivanectl: "))) << err.toStdString();
    }
    // A tiling window manager may still be laying out its tiles, and would refuse a move anyway.
    bed->Sync();
    if (!bed->Tiles()) {
        EXPECT_EQ(bed->FrameGeometry(window), before);
    }
}

TEST_F(ArrangeCommands, NextScreenScalesTheFrameOntoTheOtherMonitorAndBack)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(XTestBed(), "there is no placement to check");
    XTestBed::Options options;
    options.twoMonitors = true; // 1920 x 1080 at (0, 0) and 1280 x 1024 at (1920, 0)
    Start(options);
    if (!bed->WorkAreaMeets(1))
        GTEST_SKIP() << "the window manager keeps windows off the second monitor, which its work area misses";
    const xcb_window_t window = bed->StartTestClient(QStringLiteral("Traveller"));
    ASSERT_NE(window, 0u);
    ASSERT_EQ(Ctl({"place", Hex(window), "100", "100", "900", "700"}), 0) << err.toStdString();
    ASSERT_EQ(WaitForFrame(window, QRect(100, 100, 800, 600)), QRect(100, 100, 800, 600));

    // Scaled between the work areas, which keep the window manager's own panel out: with none,
    // x 1920 + 100 * 2/3, y 100 * 1024/1080, size 800 * 2/3 by 600 * 1024/1080, less a pixel.
    const QRect first = bed->PanelFreeArea(0), second = bed->PanelFreeArea(1);
    const QRect there = MovedFrame(QRect(100, 100, 800, 600), first, second);
    if (first == bed->Monitors()[0] && second == bed->Monitors()[1])
        EXPECT_EQ(there, QRect(1987, 95, 532, 568));
    ASSERT_EQ(Ctl({"next-screen", Hex(window)}), 0) << err.toStdString();
    EXPECT_EQ(WaitForFrame(window, there), there);
    // And back, from the last monitor to the first.
    const QRect back = MovedFrame(there, second, first);
    ASSERT_EQ(Ctl({"next-screen", Hex(window)}), 0) << err.toStdString();
    EXPECT_EQ(WaitForFrame(window, back), back);
}

TEST_F(ArrangeCommands, ArrangeTilesTheResizableWindowsAndMinimisesTheFixedOne)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(XTestBed(), "there is no placement to check");
    XTestBed::Options options;
    options.twoMonitors = true;
    Start(options);
    if (!bed->WorkAreaMeets(1))
        GTEST_SKIP() << "the window manager keeps windows off the second monitor, which its work area misses";
    const QList<QRect> workAreas = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    QVector<xcb_window_t> resizable;
    const char* const sizes[] = {"400x300", "640x480", "300x500", "800x200"};
    for (int i = 0; i < 4; ++i) {
        resizable.append(bed->StartTestClient(QStringLiteral("Tile %1").arg(i + 1), {"--size", sizes[i]}));
        ASSERT_NE(resizable.last(), 0u);
    }
    const xcb_window_t fixed = bed->StartTestClient(QStringLiteral("Fixed"), {"--size", "250x150", "--fixed"});
    ASSERT_NE(fixed, 0u);

    ASSERT_EQ(Ctl({"arrange"}), 0) << err.toStdString();

    // Done when the fixed window is minimised and the tiles cover nearly all of both work areas
    // (the windows started at a small fraction of it).
    QVector<QRect> frames;
    const auto arranged = [&] {
        frames.clear();
        qint64 covered = 0;
        for (xcb_window_t w : resizable) {
            frames.append(bed->FrameGeometry(w));
            covered += qint64(frames.last().width()) * frames.last().height();
        }
        return bed->State(fixed).hidden && covered > (1920 * 1080 + 1280 * 1024) * 95 / 100;
    };
    ASSERT_TRUE(bed->WaitUntil(arranged, 10000));
    for (int i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tile " << i + 1 << " " << testing::PrintToString(frames[i]));
        EXPECT_TRUE(workAreas[0].contains(frames[i]) || workAreas[1].contains(frames[i]));
        for (int j = i + 1; j < frames.size(); ++j)
            EXPECT_FALSE(frames[i].intersects(frames[j])) << "overlaps tile " << j + 1;
    }
    // Dealt in turn: two windows on each monitor.
    int onFirst = 0;
    for (const QRect& frame : frames)
        onFirst += workAreas[0].contains(frame) ? 1 : 0;
    EXPECT_EQ(onFirst, 2);
}

} // namespace

TEST_F(ArrangeCommands, AWindowWhoseMinimumSizeExceedsItsTileStaysWhollyOnTheWorkArea)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(XTestBed(), "there is no placement to check");
    Start({});
    const QRect workArea(0, 0, 1920, 1080);
    // Three windows share the screen; the wide one cannot shrink to a third of it, nor to half.
    const xcb_window_t wide = bed->StartTestClient(QStringLiteral("Wide"), {"--size", "1400x300", "--min-size", "1366x200"});
    const xcb_window_t others[] = {bed->StartTestClient(QStringLiteral("Small 1")),
                                   bed->StartTestClient(QStringLiteral("Small 2"))};
    ASSERT_NE(wide, 0u);
    for (xcb_window_t w : others)
        ASSERT_NE(w, 0u);

    ASSERT_EQ(Ctl({"arrange"}), 0) << err.toStdString();

    // The small ones are tiled; the wide one ends minimised or wholly on the screen, never half off it.
    ASSERT_TRUE(bed->WaitUntil([&] {
        return bed->FrameGeometry(others[0]).width() > 500 && bed->FrameGeometry(others[1]).width() > 500;
    })) << testing::PrintToString(bed->FrameGeometry(others[0]));
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->State(wide).hidden || workArea.contains(bed->FrameGeometry(wide)); }))
        << testing::PrintToString(bed->FrameGeometry(wide));
    for (xcb_window_t w : others)
        EXPECT_TRUE(workArea.contains(bed->FrameGeometry(w))) << testing::PrintToString(bed->FrameGeometry(w));
}
