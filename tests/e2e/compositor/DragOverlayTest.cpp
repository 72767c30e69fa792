// The overlay of a real Ctrl+Alt drag, looked at on the screen in the middle of the drag: a
// translucent sheet while a compositor runs, and without one only the landing cell's frame and
// the cells' pictures, with the desktop and the dragged window showing everywhere else. The
// program follows a compositor that starts or ends while it runs.
#include "CompositorFixture.h"

namespace {

const QRgb kGreen = 0x00ff00;

struct Target
{
    const char* name;
    QVector<QPoint> path;    // the pointer's way from the dragged window's centre
    QRect cell;              // the frame after the drop, one pixel short right and bottom
    QVector<QPoint> band;    // on the landing cell's frame, clear of the dragged window
    QVector<QPoint> inside;  // in the landing cell, clear of the pictures
    QRgb beneath;            // what lies there under the overlay: the desktop or the dragged window
    QPoint outside;          // on the desktop outside every candidate cell
};

const Target kTargets[] = {
    {"the left third", {{900, 600}, {600, 540}, {300, 520}}, QRect(0, 0, 639, 1079), {{4, 540}, {636, 900}},
     {{60, 1000}, {560, 100}}, 0xff00ff, {1600, 300}},
    {"the right third", {{900, 600}, {1300, 540}, {1620, 520}}, QRect(1280, 0, 639, 1079), {{1915, 540}, {1284, 900}},
     {{1860, 1000}, {1360, 100}}, 0x00ffff, {300, 300}},
};

bool Near(QRgb p, QRgb colour)
{
    return qAbs(qRed(p) - qRed(colour)) <= 16 && qAbs(qGreen(p) - qGreen(colour)) <= 16 &&
           qAbs(qBlue(p) - qBlue(colour)) <= 16;
}

class DragOverlay : public CompositorFixture
{
protected:
    QRgb Pixel(const QPoint& p) { return Grab(QRect(p, QSize(1, 1))).pixel(0, 0); }
    void Xdo(const QStringList& args) { ASSERT_TRUE(bed.Xdotool(args)) << args.join(QLatin1Char(' ')).toStdString(); }

    /// Drags `client` with Ctrl+Alt along the target's path and, with the button still held, checks
    /// the overlay on the screen; then drops it and waits for the snap.
    void DragAndLook(xcb_window_t client, const Target& target, bool composited)
    {
        SCOPED_TRACE(testing::Message() << target.name << (composited ? " with" : " without") << " a compositor");
        // A drag the window manager has not taken up (a press it saw before the keys) moves
        // nothing: it is repeated.
        const QRect start = bed.FrameGeometry(client);
        for (int attempt = 0; attempt < 3; ++attempt) {
            Xdo({"keydown", "ctrl+alt"});
            ASSERT_TRUE(bed.MoveMouse(start.center()));
            Xdo({"mousedown", "1"});
            for (const QPoint& p : target.path)
                ASSERT_TRUE(bed.MoveMouse(p));
            if (bed.WaitUntil([&] { return bed.FrameGeometry(client) != start; }, 5000))
                break;
            Xdo({"mouseup", "1"});
            Xdo({"keyup", "ctrl+alt"});
        }

        // What differs from the overlay expected over this cell, empty once all is right. The
        // window's shape changes a moment before the picture for it reaches the screen.
        const auto wrong = [&] {
            QStringList found;
            const auto expect = [&](bool ok, const QPoint& p, const char* what) {
                if (!ok)
                    found << QStringLiteral("%1 at %2,%3 is %4").arg(QLatin1String(what)).arg(p.x()).arg(p.y()).arg(
                                 QColor(Pixel(p)).name());
            };
            const QRgb outside = Pixel(target.outside);
            if (composited) {
                // Translucent everywhere: what lies beneath shows through the sheet's grey outside
                // the cells and through the green of the landing cell, neither of them opaque.
                expect(!Near(outside, kBackdrop) && qRed(outside) > qGreen(outside) + 40, target.outside,
                       "the sheet, magenta shining through,");
                for (const QPoint& p : target.inside) {
                    const QRgb in = Pixel(p);
                    expect(!Near(in, target.beneath) && !Near(in, kGreen) && !Near(in, outside), p,
                           "the landing cell, translucent green,");
                }
            } else {
                expect(Near(outside, kBackdrop), target.outside, "the desktop outside the cells");
                for (const QPoint& p : target.band)
                    expect(Near(Pixel(p), kGreen), p, "the landing cell's frame");
                for (const QPoint& p : target.inside)
                    expect(Near(Pixel(p), target.beneath), p, "what lies beneath the landing cell");
            }
            return found;
        };
        bed.WaitUntil([&] { return wrong().isEmpty(); }, 10000);
        Keep(Grab(QRect(0, 0, 1920, 1080)),
             QStringLiteral("drag-%1-%2").arg(QString::fromLatin1(target.name).section(QLatin1Char(' '), 1, 1),
                                              QLatin1String(composited ? "compositor" : "plain")));
        const QStringList found = wrong();
        EXPECT_TRUE(found.isEmpty()) << "in the middle of the drag: " << found.join(QStringLiteral("; ")).toStdString();

        Xdo({"mouseup", "1"});
        const bool dropped = bed.WaitUntil([&] { return bed.FrameGeometry(client) == target.cell; }, 10000);
        Xdo({"keyup", "ctrl+alt"});
        EXPECT_TRUE(dropped) << "the window did not snap";
        EXPECT_TRUE(bed.WaitUntil([&] { return Near(Pixel(target.outside), kBackdrop); }, 10000))
            << "the overlay stayed after the drop";
    }
    /// Two calls answered by the program after the compositor changed: it has seen the change.
    void LetTheProgramNotice()
    {
        for (int call = 0; call < 2; ++call)
            ASSERT_EQ(Ctl({"snapshot", "list"}), 0);
    }
};

TEST_P(DragOverlay, IsASheetWithACompositorAndAFrameWithPicturesWithout)
{
    StartProgram();
    const xcb_window_t client =
        bed.StartTestClient(QStringLiteral("Dragged"), {"--pos", "1400,700", "--colour", "00ffff"});
    ASSERT_NE(client, 0u);

    DragAndLook(client, kTargets[0], WithCompositor());
    // The compositor ends, or one starts, while the program runs.
    if (WithCompositor())
        StopCompositor();
    else
        StartCompositor();
    LetTheProgramNotice();
    DragAndLook(client, kTargets[1], !WithCompositor());
}

INSTANTIATE_TEST_SUITE_P(Compositor, DragOverlay, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "WithCompositorThenWithout" : "WithoutCompositorThenWith";
});

} // namespace
