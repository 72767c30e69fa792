// Rectangle conventions, areas, screen lookup and the mapping transform.
#include "desktop/Geometry.h"

#include "support/FakeDesktopTest.h"

namespace {

// The platform form's right and bottom are exclusive and QRect's are inclusive, so converting in
// subtracts one, but converting back copies QRect's inclusive edges unchanged: {10, 20, 110, 220}
// becomes a 100 x 200 QRect, then {10, 20, 109, 219}, 99 wide, losing a pixel on each round trip.
TEST(RectConversion, PlatformToQRectAndBackLosesOnePixelRightAndBottom)
{
    const PlatformRect platform{10, 20, 110, 220};
    const QRect q = RectToQRect(platform);
    EXPECT_EQ(q, QRect(QPoint(10, 20), QPoint(109, 219)));
    EXPECT_EQ(q.size(), QSize(100, 200));

    const PlatformRect back = QRectToRect(q);
    EXPECT_EQ(back, (PlatformRect{10, 20, 109, 219}));
    EXPECT_EQ(back.Width(), 99);
    EXPECT_EQ(back.Height(), 199);
}

// RectArea multiplies right minus left by bottom minus top of the QRect's inclusive edges, so a 1
// x 1 rectangle counts 0 and 100 x 50 counts 99 * 49; reversed and null rectangles count 0.
TEST(RectArea, CountsTheDifferenceOfTheEdges)
{
    struct Case
    {
        QRect rect;
        int area;
    };
    const Case cases[] = {
        {QRect(0, 0, 1, 1), 0},
        {QRect(0, 0, 2, 2), 1},
        {QRect(5, 5, 100, 50), 99 * 49},
        {QRect(QPoint(10, 10), QPoint(5, 20)), 0}, // invalid: left beyond right
        {QRect(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectArea(c.rect), c.area) << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x"
                                            << c.rect.height();
}

TEST(RectMappingTransform, MapsReferenceSquareOntoTarget)
{
    const QTransform t =
        RectMappingTransform(QRect(QPoint(0, 0), QPoint(9999, 9999)), QRect(QPoint(100, 50), QPoint(1099, 1049)));
    EXPECT_EQ(t.map(QPoint(5000, 5000)), QPoint(600, 550));
    EXPECT_EQ(t.map(QPoint(0, 0)), QPoint(100, 50));
}

// Every test here sees the primary screen (work area 1920 x 1040 at the origin) and a second
// screen to its right (1280 x 1024 at x = 1920), added in that order.
class ScreenGeometryTest : public FakeDesktopTest
{
protected:
    void SetUp() override
    {
        AddPrimaryScreen();
        AddSecondScreen();
    }
};

// The union ends at inclusive 3199, 1079: the second screen's right edge and the primary screen's
// full 1080-pixel height, task bar included.
TEST_F(ScreenGeometryTest, VirtualDesktopUnitesAllScreens)
{
    EXPECT_EQ(VirtualDesktopRect(), QRect(QPoint(0, 0), QPoint(3199, 1079)));
}

// The screen is chosen by its full geometry but the answer is its work area; a point inside no
// screen gets index 0 and the primary work area.
TEST_F(ScreenGeometryTest, ScreenAtPicksTheLastScreenContainingThePoint)
{
    struct Case
    {
        QPoint point;
        int index;
        QRect available;
    };
    const QRect first(0, 0, 1920, 1040);
    const QRect second(1920, 0, 1280, 1024);
    const Case cases[] = {
        {QPoint(100, 100), 0, first},
        {QPoint(1919, 500), 0, first},
        {QPoint(1920, 500), 1, second},
        {QPoint(1919, 1079), 0, first}, // inside the first screen's task bar
        {QPoint(3000, 1050), 0, first}, // below the second screen: outside all, primary work area
        {QPoint(-5, -5), 0, first},
    };
    for (const Case& c : cases) {
        const ScreenHit hit = ScreenAt(c.point);
        EXPECT_EQ(hit.index, c.index) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(hit.available, c.available) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(AvailableRectAt(c.point), c.available);
    }
}

TEST_F(FakeDesktopTest, ScreenAtOnASharedEdgeAnswersTheHigherScreen)
{
    // Two screens whose geometries overlap by one column: both contain x = 1000.
    desktop.AddScreen(QRect(0, 0, 1001, 800), QRect(0, 0, 1001, 780));
    // Added second, so on the shared column x = 1000 this screen is the one reported.
    desktop.AddScreen(QRect(1000, 0, 800, 800), QRect(1000, 0, 800, 770));
    const ScreenHit hit = ScreenAt(QPoint(1000, 10));
    EXPECT_EQ(hit.index, 1);
    EXPECT_EQ(hit.available, QRect(1000, 0, 800, 770));
}

// With the primary moved to the second screen, the fallback still reports index 0 but that
// screen's work area, so index and area need not describe the same screen.
TEST_F(FakeDesktopTest, ScreenAtOutsideAllScreensUsesThePrimaryWorkAreaWithIndexZero)
{
    AddPrimaryScreen();
    AddSecondScreen();
    desktop.SetPrimaryScreen(1);
    const ScreenHit hit = ScreenAt(QPoint(-100, -100));
    EXPECT_EQ(hit.index, 0);
    EXPECT_EQ(hit.available, QRect(1920, 0, 1280, 1024));
}

// Without screens both the union and the fallback work area are null, not merely empty.
TEST_F(FakeDesktopTest, NoScreensGiveEmptyGeometry)
{
    EXPECT_TRUE(VirtualDesktopRect().isNull());
    EXPECT_TRUE(ScreenAt(QPoint(1, 1)).available.isNull());
}

} // namespace
