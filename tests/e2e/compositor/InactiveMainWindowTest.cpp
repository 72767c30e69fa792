// The main window while another window is active: see-through where a compositor blends it with
// what lies beneath, and left as it is without one (where the opacity could only darken it).
#include "CompositorFixture.h"

namespace {

// A stretch of the cover flow's light grey background, away from its pictures and the hint text.
const QRect kCoverFlowBackground(690, 500, 150, 160);

// The part's mean colour.
QColor Mean(const QImage& picture)
{
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
    const qint64 n = qMax<qint64>(1, qint64(picture.width()) * picture.height());
    return QColor(int(r / n), int(g / n), int(b / n));
}

// The light grey as drawn, not darkened and not mixed with the magenta beneath.
bool LooksOpaque(const QColor& c)
{
    return c.green() > 180 && qAbs(c.red() - c.green()) < 16;
}

using InactiveMainWindow = CompositorFixture;

TEST_P(InactiveMainWindow, IsSeeThroughWithACompositorAndUntouchedWithout)
{
    StartProgram();
    const xcb_window_t backdrop = bed.FindWindow(QStringLiteral("Backdrop"));
    bed.Activate(backdrop);
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.ActiveWindow() == backdrop; }, 10000));
    if (WithCompositor()) {
        // The default opacity of an inactive window, 0.3, lets the magenta through.
        EXPECT_TRUE(bed.WaitUntil(
            [&] {
                const QColor c = Mean(Grab(kCoverFlowBackground));
                return c.red() > 150 && c.blue() > 150 && c.green() < 120;
            },
            10000))
            << "the inactive window did not become see-through";
    } else {
        // The program has handled its deactivation once it has answered two calls made after it.
        for (int call = 0; call < 2; ++call)
            ASSERT_EQ(Ctl({"snapshot", "list"}), 0);
        const QColor c = Mean(Grab(kCoverFlowBackground));
        EXPECT_TRUE(LooksOpaque(c)) << "the inactive window changed to " << c.name().toStdString();
    }
    Keep(Grab(QRect(560, 370, 800, 340)), Named(QStringLiteral("main-inactive")));
}

INSTANTIATE_TEST_SUITE_P(Compositor, InactiveMainWindow, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithCompositor" : "WithoutCompositor";
                         });

} // namespace
