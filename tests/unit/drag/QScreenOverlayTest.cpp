// The manual-arrangement overlay, painted offscreen on the fake desktop: its opacity rules, the
// landing cell and the cells' pictures read back pixel by pixel, and how it follows the pointer.
#include "arrange/QScreenOverlay.h"

#include "support/QtPrinters.h"

#include "support/FakeDesktopTest.h"

#include <QImage>
#include <QRegion>

#include <cmath>
#include <limits>

namespace {

class OverlayTest : public FakeDesktopTest
{
protected:
    /// The overlay painted into a transparent picture of its current size, without any background,
    /// so that every pixel that is not transparent was painted by the overlay itself.
    QImage Paint()
    {
        QImage image(overlay.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        overlay.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    }
    /// The cells under `pointer` on the work area under it, as manual arrangement hands them over.
    Layout CellsAt(const QPoint& pointer, const QRect& workArea)
    {
        desktop.SetCursorPosition(pointer);
        return Layout::BuildDefault().CellsContaining(pointer, workArea);
    }

    QScreenOverlay overlay;
};

struct OpacityCase
{
    float value;
    float expected;
};

class OverlayOpacity : public OverlayTest, public testing::WithParamInterface<OpacityCase>
{
};

TEST_P(OverlayOpacity, OutsideZeroToOneMakesTheOverlayInvisible)
{
    overlay.SetOpacity(GetParam().value);
    EXPECT_EQ(overlay.Opacity(), GetParam().expected);
    // The window keeps its opacity in steps of 1/255.
    EXPECT_NEAR(overlay.windowOpacity(), GetParam().expected, 1.0 / 255);
}

INSTANTIATE_TEST_SUITE_P(Values, OverlayOpacity,
                         testing::Values(OpacityCase{1.5f, 0.0f}, OpacityCase{-0.1f, 0.0f}, OpacityCase{1.0f, 1.0f},
                                         OpacityCase{0.0f, 0.0f}, OpacityCase{0.6f, 0.6f},
                                         OpacityCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

TEST_F(OverlayTest, StartsHiddenFramelessOnTopAndAQuarterOpaque)
{
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.Opacity(), 0.25f);
    EXPECT_NEAR(overlay.windowOpacity(), 0.25, 1.0 / 255);
    EXPECT_TRUE(overlay.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(overlay.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(overlay.parentWidget(), nullptr);
}

TEST_F(OverlayTest, EmptyLayoutPaintsNothingAndDoesNotMove)
{
    AddPrimaryScreen();
    desktop.SetCursorPosition({960, 520});
    overlay.setGeometry(100, 100, 300, 200);

    const QImage image = Paint();

    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), 0u) << "painted at " << x << ',' << y;
    EXPECT_EQ(overlay.geometry(), QRect(100, 100, 300, 200));
}

TEST_F(OverlayTest, LandingCellAndAPictureOfEveryCellUnderThePointer)
{
    desktop.SetCompositor(true); // the translucent sheet
    AddPrimaryScreen();
    const QRect workArea(0, 0, 1920, 1040);
    const Layout cells = CellsAt({960, 520}, workArea);
    ASSERT_EQ(cells.GetCells().size(), 10);
    overlay.SetLayout(cells);
    overlay.setGeometry(workArea);

    const QImage image = Paint();

    // The landing cell, the middle vertical third, drawn at 641,1 to 1278,1038: green inside, a
    // black outline on its edges, nothing outside.
    const QRgb green = QColor(Qt::green).rgb(), black = QColor(Qt::black).rgb();
    EXPECT_EQ(image.pixel(700, 100), green);
    EXPECT_EQ(image.pixel(1200, 1000), green);
    for (const QPoint& edge : {QPoint(641, 100), QPoint(1278, 100), QPoint(700, 1), QPoint(700, 1038)})
        EXPECT_EQ(image.pixel(edge), black) << edge.x() << ',' << edge.y();
    for (const QPoint& outside : {QPoint(638, 100), QPoint(1281, 100), QPoint(100, 100), QPoint(1800, 900)})
        EXPECT_EQ(image.pixel(outside), 0u) << outside.x() << ',' << outside.y();

    EXPECT_TRUE(overlay.mask().isEmpty()); // the whole sheet

    // Ten 96 x 52 pictures, each centred on its cell's anchor: white, framed, with its cell marked
    // (red for the landing cell, blue for the others), and nothing painted just beside them.
    const QSize size(96, 52);
    const QRgb white = QColor(Qt::white).rgb();
    const QVector<LayoutCell> all = cells.GetCells();
    for (int i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "picture " << i);
        const QRect picture(all[i].anchor - QPoint(48, 26), size);
        const QRect mark = cells.MapCell(all[i], QRect(QPoint(0, 0), size)).rect.translated(picture.topLeft());
        EXPECT_EQ(image.pixel(picture.topLeft()), white);
        EXPECT_EQ(image.pixel(picture.bottomRight()), white);
        EXPECT_EQ(image.pixel(mark.center()), QColor(i == 0 ? Qt::red : Qt::blue).rgb());
        EXPECT_NE(image.pixel(picture.topLeft() - QPoint(1, 0)), white);
        EXPECT_NE(image.pixel(picture.bottomRight() + QPoint(0, 1)), white);
    }
}

TEST_F(OverlayTest, WithoutACompositorOnlyTheLandingFrameAndThePicturesAreShown)
{
    AddPrimaryScreen();
    const QRect workArea(0, 0, 1920, 1040);
    const Layout cells = CellsAt({960, 520}, workArea);
    overlay.SetLayout(cells);
    overlay.setGeometry(workArea);

    const QImage image = Paint();
    const QRegion shape = overlay.mask();

    // The middle third (641,1 to 1278,1038) framed: black outline, a green band, then nothing; the
    // window's shape holds exactly what is drawn, so the desktop shows everywhere else.
    const QRgb green = QColor(Qt::green).rgb(), black = QColor(Qt::black).rgb();
    const struct
    {
        QPoint at;
        QRgb colour; // 0: nothing painted
        bool shown;
    } points[] = {
        {{641, 300}, black, true},  {{644, 300}, green, true},  {{1275, 300}, green, true},
        {{900, 4}, green, true},    {{900, 1035}, green, true}, {{1278, 300}, black, true},
        {{700, 300}, 0, false},     {{900, 100}, 0, false},     {{638, 300}, 0, false},
        {{100, 100}, 0, false},     {{1800, 900}, 0, false},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.at.x() << ',' << p.at.y());
        if (p.colour)
            EXPECT_EQ(image.pixel(p.at), p.colour);
        else
            EXPECT_EQ(qAlpha(image.pixel(p.at)), 0);
        EXPECT_EQ(shape.contains(p.at), p.shown);
    }
    // Every cell's picture, whole, inside the shape and drawn.
    const QVector<LayoutCell> all = cells.GetCells();
    for (const LayoutCell& cell : all) {
        const QRect picture(cell.anchor - QPoint(48, 26), QSize(96, 52));
        EXPECT_EQ(QRegion(picture) - shape, QRegion()) << cell.anchor.x() << ',' << cell.anchor.y();
        EXPECT_EQ(image.pixel(picture.topLeft()), QColor(Qt::white).rgb());
    }

    // A compositor that starts meanwhile gets the whole sheet from the next paint on (a paint takes
    // the new shape, the repaint that follows fills it), and loses it again when it ends.
    desktop.SetCompositor(true);
    Paint();
    EXPECT_TRUE(overlay.mask().isEmpty());
    EXPECT_EQ(Paint().pixel(700, 300), green);
    desktop.SetCompositor(false);
    Paint();
    EXPECT_FALSE(overlay.mask().contains(QPoint(700, 300)));
    EXPECT_EQ(qAlpha(Paint().pixel(700, 300)), 0);
}

TEST_F(OverlayTest, CellPictureIsWhiteWithTheCellMarkedInsideAWhiteFrame)
{
    const Layout cells = Layout::BuildDefault().CellsContaining({100, 100}, QRect(0, 0, 1920, 1040));
    ASSERT_FALSE(cells.GetCells().isEmpty()); // the top-left quarter first
    QImage picture(96, 52, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);

    QScreenOverlay::DrawCellIcon(picture, cells, 0, picture.size(), true);

    const QRgb red = QColor(Qt::red).rgb(), white = QColor(Qt::white).rgb();
    // The quarter covers the picture's 48 x 26 top-left part; the frame paints its outer two pixels white.
    EXPECT_EQ(picture.pixel(2, 2), red);
    EXPECT_EQ(picture.pixel(47, 25), red);
    EXPECT_EQ(picture.pixel(1, 10), white);
    EXPECT_EQ(picture.pixel(10, 1), white);
    EXPECT_EQ(picture.pixel(48, 10), white);
    EXPECT_EQ(picture.pixel(10, 26), white);
    EXPECT_EQ(picture.pixel(95, 51), white);

    QScreenOverlay::DrawCellIcon(picture, cells, 0, picture.size(), false);
    EXPECT_EQ(picture.pixel(20, 12), QColor(Qt::blue).rgb());
}

TEST_F(OverlayTest, FollowsThePointerToTheWorkAreaOfItsScreen)
{
    AddPrimaryScreen();
    AddSecondScreen();
    overlay.SetLayout(CellsAt({960, 520}, QRect(0, 0, 1920, 1040)));
    Paint();
    EXPECT_EQ(overlay.geometry(), QRect(0, 0, 1920, 1040)); // the work area, not the task bar

    overlay.SetLayout(CellsAt({2000, 100}, QRect(1920, 0, 1280, 1024)));
    Paint();
    EXPECT_EQ(overlay.geometry(), QRect(1920, 0, 1280, 1024));
}

} // namespace
