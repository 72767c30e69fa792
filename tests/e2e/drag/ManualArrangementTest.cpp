// Manual arrangement in the real program: another program's window dragged with Ctrl+Alt held
// snaps into the cell under the pointer when the button is released; without the keys it stays.
// The window manager's own edge tiling, where it has one, does not undo the snap.
#include "XTestBed.h"

#include "RunningBrivane.h"

#include <gtest/gtest.h>

namespace {

class ManualArrangementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WHERE_THE_WINDOW_MANAGER_TILES(bed, "its tiles are not dragged");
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
    /// Drags the client by its title bar with Ctrl+Alt held or not through `path` and releases the
    /// button at its last point. A few small motions first pass the window manager's threshold;
    /// the keys go down after them, as some window managers (fluxbox) start no drag on a title bar
    /// pressed with modifiers. The keys stay held: the program reads them when it handles the
    /// drag's end, which may come a little after the release. Drags with the keys take the title bar at two thirds of its
    /// width, drags without at one third: a press right where the last drag let go would be a
    /// double click, which maximises the window.
    void Drag(bool ctrlAlt, const QVector<QPoint>& path)
    {
        const QRect frame = bed.FrameGeometry(client);
        const QPoint grab(frame.left() + frame.width() * (ctrlAlt ? 2 : 1) / 3, frame.top() + 8);
        MoveMouse(grab);
        Xdo({"mousedown", "1"});
        for (int k = 1; k <= 3; ++k)
            MoveMouse(grab + QPoint(3, 2) * k);
        if (ctrlAlt)
            Xdo({"keydown", "ctrl+alt"});
        for (const QPoint& p : path)
            MoveMouse(p);
        Xdo({"mouseup", "1"});
    }
    static QString Described(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    XTestBed bed;
    RunningBrivane program{bed};
    xcb_window_t client = 0;
};

TEST_F(ManualArrangementTest, CtrlAltDragSnapsIntoTheCellUnderThePointer)
{
    // The left third of the work area (the room the window manager's panels leave), one pixel
    // short right and bottom. The program watches drags from just after its window appears: a
    // drag before that is simply repeated.
    const QRect area = bed.PanelFreeArea(0);
    const QRect leftThird(area.x(), area.y(), area.width() / 3 - 1, area.height() - 1);
    bool snapped = false;
    for (int attempt = 0; attempt < 5 && !snapped; ++attempt) {
        Drag(true, {QPoint(900, 600), QPoint(600, 540), QPoint(300, 520)});
        snapped = bed.WaitUntil([&] { return bed.FrameGeometry(client) == leftThird; }, 3000);
    }
    Xdo({"keyup", "ctrl+alt"});
    ASSERT_TRUE(snapped) << "frame at " << Described(bed.FrameGeometry(client)).toStdString();

    // Without the keys the window stays where the drag leaves it, as wide as it was; a move onto
    // the top-left quarter with them snaps it there.
    Drag(false, {QPoint(330, 40), QPoint(519, 140)});
    EXPECT_TRUE(bed.WaitUntil([&] {
        const QRect frame = bed.FrameGeometry(client);
        return frame.width() == leftThird.width() && frame.top() > leftThird.top() + 50;
    })) << "frame at " << Described(bed.FrameGeometry(client)).toStdString();
    Drag(true, {QPoint(500, 300), QPoint(100, 100)});
    const QRect topLeftQuarter(area.x(), area.y(), area.width() / 2 - 1, area.height() / 2 - 1);
    EXPECT_TRUE(bed.WaitUntil([&] { return bed.FrameGeometry(client) == topLeftQuarter; }))
        << "frame at " << Described(bed.FrameGeometry(client)).toStdString();
    Xdo({"keyup", "ctrl+alt"});
}

TEST_F(ManualArrangementTest, TheWindowManagersEdgeTilingDoesNotUndoTheSnap)
{
    // Window managers that tile a window dragged to a screen edge (half the screen at the left or
    // right, maximised at the top) do so as the button goes up; the snap comes after and holds,
    // with the window manager's state gone.
    const QRect area = bed.PanelFreeArea(0);
    struct EdgeCase
    {
        const char* edge;
        QPoint pointer;
        QRect cell;
    };
    const EdgeCase cases[] = {
        {"left", QPoint(area.left(), area.center().y()),
         QRect(area.x(), area.y(), area.width() / 3 - 1, area.height() - 1)},
        {"top", QPoint(area.center().x(), area.top()),
         QRect(area.x(), area.y(), area.width() - 1, area.height() / 3 - 1)},
    };
    std::string skipped;
    const auto shownWorkspace = [&] { return bed.Cardinals(bed.Root(), "_NET_CURRENT_DESKTOP").value(0); };
    for (const EdgeCase& c : cases) {
        if (bed.WindowManager() == QLatin1String("metacity") && QLatin1String(c.edge) == QLatin1String("left")) {
            skipped = "metacity ignores every request of another program for a window it tiled at a side edge "
                      "(the state's removal, a move, maximising and restoring): the snap cannot follow its tiling";
            continue;
        }
        bool snapped = false, carried = false;
        // As above, a drag before the program watches is repeated.
        for (int attempt = 0; attempt < 5 && !snapped && !carried; ++attempt) {
            const quint32 workspace = shownWorkspace();
            Drag(true, {QPoint(900, 500), (QPoint(900, 500) + c.pointer) / 2, c.pointer});
            bed.WaitUntil(
                [&] {
                    snapped = bed.FrameGeometry(client) == c.cell;
                    carried = shownWorkspace() != workspace;
                    return snapped || carried;
                },
                3000);
        }
        Xdo({"keyup", "ctrl+alt"});
        if (carried) {
            // The window manager switched workspaces as the window reached the edge, taking it along
            // and the pointer over to the opposite edge: the snap follows the pointer there, and
            // there is no edge tiling at this edge to undo it.
            skipped = std::string("the window manager takes a window dragged to the ") + c.edge +
                      " edge to another workspace instead of tiling it";
            Drag(false, {QPoint(800, 400), QPoint(900, 500)});
            continue;
        }
        EXPECT_TRUE(snapped) << c.edge << " edge: frame at " << Described(bed.FrameGeometry(client)).toStdString();
        const QVector<quint32> states = bed.Cardinals(client, "_NET_WM_STATE");
        EXPECT_FALSE(states.contains(bed.Atom("_NET_WM_STATE_MAXIMIZED_VERT")) ||
                     states.contains(bed.Atom("_NET_WM_STATE_MAXIMIZED_HORZ")))
            << c.edge << " edge";
        // The next drag starts from the middle of the screen.
        Drag(false, {QPoint(800, 400), QPoint(900, 500)});
    }
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

} // namespace
