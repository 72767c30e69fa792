// Manual arrangement in the real program: another program's window dragged with Ctrl+Alt held
// snaps into the cell under the pointer when the button is released; without the keys it stays.
#include "XTestBed.h"

#include "RunningBrivane.h"

#include <gtest/gtest.h>

namespace {

class ManualArrangementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
        ASSERT_TRUE(program.Start(&error)) << error.toStdString();
        // Below right of the program's main window, which starts in the middle of the screen.
        client = bed.StartTestClient(QStringLiteral("Arranged"), {"--pos", "1400,700"});
        ASSERT_TRUE(client);
    }

    void Xdo(const QStringList& args)
    {
        ASSERT_TRUE(bed.Xdotool(args)) << args.join(QLatin1Char(' ')).toStdString();
    }
    void MoveMouse(const QPoint& p) { ASSERT_TRUE(bed.MoveMouse(p)) << p.x() << ',' << p.y(); }
    /// Drags the client with Ctrl+Alt held from the centre of its frame, or else by its title bar,
    /// through `path` and releases the button at its last point. The keys stay held: the program
    /// reads them when it handles the drag's end, which may come a little after the release.
    void Drag(bool ctrlAlt, const QVector<QPoint>& path)
    {
        const QRect frame = bed.FrameGeometry(client);
        if (ctrlAlt)
            Xdo({"keydown", "ctrl+alt"});
        MoveMouse(ctrlAlt ? frame.center() : QPoint(frame.center().x(), frame.top() + 8));
        Xdo({"mousedown", "1"});
        for (const QPoint& p : path)
            MoveMouse(p);
        Xdo({"mouseup", "1"});
    }

    XTestBed bed;
    RunningBrivane program{bed};
    xcb_window_t client = 0;
};

TEST_F(ManualArrangementTest, CtrlAltDragSnapsIntoTheCellUnderThePointer)
{
    // The left third of the 1920 x 1080 work area, one pixel short right and bottom. The program
    // watches drags from just after its window appears: a drag before that is simply repeated.
    const QRect leftThird(0, 0, 639, 1079);
    bool snapped = false;
    for (int attempt = 0; attempt < 5 && !snapped; ++attempt) {
        Drag(true, {QPoint(900, 600), QPoint(600, 540), QPoint(300, 520)});
        snapped = bed.WaitUntil([&] { return bed.FrameGeometry(client) == leftThird; }, 3000);
    }
    Xdo({"keyup", "ctrl+alt"});
    ASSERT_TRUE(snapped) << "frame at " << bed.FrameGeometry(client).x() << ',' << bed.FrameGeometry(client).y()
                         << ' ' << bed.FrameGeometry(client).width() << 'x' << bed.FrameGeometry(client).height();

    // Without the keys the window stays where the drag leaves it; a move onto the top-left
    // quarter with them snaps it there.
    // Pressed on the title bar at (319, 8), released 200 right and 100 down.
    Drag(false, {QPoint(330, 20), QPoint(519, 108)});
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.FrameGeometry(client) == leftThird.translated(200, 100); }));
    Drag(true, {QPoint(500, 300), QPoint(100, 100)});
    EXPECT_TRUE(bed.WaitUntil([&] { return bed.FrameGeometry(client) == QRect(0, 0, 959, 539); }))
        << "frame at " << bed.FrameGeometry(client).x() << ',' << bed.FrameGeometry(client).y() << ' '
        << bed.FrameGeometry(client).width() << 'x' << bed.FrameGeometry(client).height();
    Xdo({"keyup", "ctrl+alt"});
}

} // namespace
