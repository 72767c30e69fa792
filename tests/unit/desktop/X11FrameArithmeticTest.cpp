// The X11 backend's arithmetic: sizes under size hints, frame and shadow margins, and the work
// areas the docks' struts leave on each monitor.
#include "desktop/x11/X11FrameArithmetic.h"

#include <gtest/gtest.h>

namespace {

// A default-constructed QSize is invalid, so passing one leaves that hint absent. Any valid size,
// QSize(0, 0) included, sets the matching flag.
X11SizeHints Hints(QSize min, QSize base, QSize max, QSize increment)
{
    X11SizeHints h;
    h.hasMin = min.isValid(), h.min = min;
    h.hasBase = base.isValid(), h.base = base;
    h.hasMax = max.isValid(), h.max = max;
    h.hasIncrement = increment.isValid(), h.increment = increment;
    return h;
}

TEST(GrantedClientSize, FollowsTheLimitsThenTheIncrementsFromTheBase)
{
    struct Case
    {
        const char* what;
        X11SizeHints hints;
        QSize requested, granted;
    };
    const QSize none;
    // Working through the terminal case: width 100 less base 10 leaves 90, which is fifteen whole
    // 6-pixel cells, so 100. Height 100 less 20 leaves 80, and six whole 13-pixel cells make 78,
    // so 98. Without a base, 57 less the minimum 4 is 53, which is five cells, so 54. In the last
    // case 200 is first held to the maximum 105, then the 103 above the base rounds down to 100,
    // giving 102.
    const Case cases[] = {
        {"no hints", X11SizeHints(), QSize(640, 480), QSize(640, 480)},
        {"never below one pixel", X11SizeHints(), QSize(0, -5), QSize(1, 1)},
        {"minimum", Hints(QSize(300, 200), none, none, none), QSize(100, 100), QSize(300, 200)},
        {"maximum", Hints(none, none, QSize(500, 400), none), QSize(900, 900), QSize(500, 400)},
        {"a zero maximum means none", Hints(none, none, QSize(0, 0), none), QSize(900, 900), QSize(900, 900)},
        {"terminal: base plus whole cells, rounded down", Hints(none, QSize(10, 20), none, QSize(6, 13)),
         QSize(100, 100), QSize(100, 98)},
        {"increments count from the minimum without a base", Hints(QSize(4, 4), none, none, QSize(10, 10)),
         QSize(57, 95), QSize(54, 94)},
        {"the base stands in for a missing minimum", Hints(none, QSize(50, 60), none, none), QSize(10, 10),
         QSize(50, 60)},
        {"a zero increment is ignored", Hints(none, QSize(10, 10), none, QSize(0, 7)), QSize(33, 33),
         QSize(33, 33)},
        {"limits first, then the increments", Hints(QSize(20, 20), QSize(2, 2), QSize(105, 105), QSize(10, 10)),
         QSize(200, 300), QSize(102, 102)},
    };
    // An increment with a zero in either axis leaves both axes unrounded: 33 x 33 comes back whole
    // even though a 7-pixel height step from base 10 would otherwise give 31.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GrantedClientSize(c.hints, c.requested), c.granted);
    }
}

// A minimum alone leaves the window resizable, and so does a maximum that equals the minimum in
// only one axis. Only a minimum equal to the maximum in both axes makes the window fixed.
TEST(GrantedClientSize, OnlyEqualMinimumAndMaximumMakeAWindowFixed)
{
    const QSize none;
    EXPECT_TRUE(IsResizableUnder(X11SizeHints()));
    EXPECT_TRUE(IsResizableUnder(Hints(QSize(100, 100), none, none, none)));
    EXPECT_TRUE(IsResizableUnder(Hints(QSize(100, 100), none, QSize(100, 200), none)));
    EXPECT_FALSE(IsResizableUnder(Hints(QSize(100, 100), none, QSize(100, 100), none)));
}

TEST(FrameArithmetic, OuterRectAndClientSizeAreInverse)
{
    struct Case
    {
        const char* what;
        X11Extents frame, shadow;
        PlatformRect outer; // of the client area (100, 50) 200 x 150
    };
    // Extents run left, right, top, bottom, while the rectangle reads left, top, right, bottom.
    // The frame {1, 1, 20, 5} grows 100,50,300,200 outward to 99,30,301,205. A shadow is taken off
    // inward, so {10, 12, 8, 14} gives 110,58,288,186.
    const Case cases[] = {
        {"no frame", {}, {}, {100, 50, 300, 200}},
        {"window manager's frame", {1, 1, 20, 5}, {}, {99, 30, 301, 205}},
        {"client-side shadow", {}, {10, 12, 8, 14}, {110, 58, 288, 186}},
        {"both", {2, 2, 2, 2}, {10, 10, 10, 10}, {108, 58, 292, 192}},
    };
    const QRect client(100, 50, 200, 150);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PlatformRect outer = OuterRect(client, c.frame, c.shadow);
        EXPECT_EQ(outer, c.outer);
        // Feeding the outer size back must recover 200 x 150. In the frame case, 202 x 175 less 1
        // + 1 across and 20 + 5 down gives exactly that.
        EXPECT_EQ(ClientSizeFor(QSize(outer.Width(), outer.Height()), c.frame, c.shadow), client.size());
    }
    // A target smaller than the decorations still asks for a client of one pixel.
    EXPECT_EQ(ClientSizeFor(QSize(5, 5), X11Extents{4, 4, 20, 5}, X11Extents()), QSize(1, 1));
}

TEST(FrameArithmetic, FrameMarginsLeadFromTheFrameToTheRectangleTheUserSees)
{
    struct Case
    {
        const char* what;
        QSize frame;
        int border;
        QSize client;
        QPoint offset;
        X11Extents decoration, shadow, margins;
    };
    // Margins are what lies between the frame's outer edge and the rectangle the user sees. A
    // reparenting frame that matches the reported decorations adds nothing. A border on the frame
    // adds its width on every side. Client-side decorations contribute their shadow extents.
    const Case cases[] = {
        // The reported decorations are exactly the frame around the client.
        {"reparenting window manager", QSize(202, 175), 0, QSize(200, 150), QPoint(1, 20), {1, 1, 20, 5}, {},
         {0, 0, 0, 0}},
        {"frame with a border", QSize(202, 175), 3, QSize(200, 150), QPoint(1, 20), {1, 1, 20, 5}, {},
         {3, 3, 3, 3}},
        {"no frames: the window is its own frame", QSize(200, 150), 2, QSize(200, 150), QPoint(0, 0), {}, {},
         {2, 2, 2, 2}},
        {"client-side decorations", QSize(240, 190), 0, QSize(240, 190), QPoint(0, 0), {}, {20, 20, 15, 25},
         {20, 20, 15, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FrameMargins(c.frame, c.border, c.client, c.offset, c.decoration, c.shadow), c.margins);
    }
}

TEST(ClipWorkAreas, EachStrutTakesItsBandFromTheMonitorItsInnerSideLiesIn)
{
    // Two monitors side by side; the right one is shorter. Struts count from the root's edges.
    const QSize root(3200, 1080);
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
    struct Case
    {
        const char* what;
        QVector<quint32> strut;
        QRect availableLeft, availableRight;
    };
    // Each strut holds the left, right, top and bottom widths from the root's edges, then the
    // start and end of the left, right, top and bottom bands in turn. Bottom 88 cuts from y 1080 -
    // 88 = 992, inside the right monitor's 1024 rows. Right 1312 reaches x 3200 - 1312 = 1888,
    // inside the left monitor, so the left monitor shrinks to 1888 wide while the right monitor it
    // crosses keeps its whole area.
    const Case cases[] = {
        {"bottom of the left monitor", {0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 1919}, QRect(0, 0, 1920, 1048), right},
        {"bottom of the shorter monitor, counted from the root's bottom",
         {0, 0, 0, 88, 0, 0, 0, 0, 0, 0, 1920, 3199}, left, QRect(1920, 0, 1280, 992)},
        {"top of the right monitor", {0, 0, 32, 0, 0, 0, 0, 0, 1920, 3199, 0, 0}, left, QRect(1920, 32, 1280, 992)},
        {"left edge", {32, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0}, QRect(32, 0, 1888, 1080), right},
        {"right edge of the left monitor passes over the right one", {0, 1312, 0, 0, 0, 0, 0, 1079, 0, 0, 0, 0},
         QRect(0, 0, 1888, 1080), right},
        {"range missing the monitor", {0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 2000, 2100}, left, right},
        {"range running backwards", {0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 1919, 0}, left, right},
        {"values past the root", {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0,
                                  0xFFFFFFFF, 0, 0xFFFFFFFF},
         left, right},
        {"not twelve values", {0, 0, 0, 32}, left, right},
        {"plain strut across the whole root", WidenStrut({0, 0, 20, 0}, root), QRect(0, 20, 1920, 1060),
         QRect(1920, 20, 1280, 1004)},
    };
    // Some struts change no monitor: ranges that miss a monitor or run backwards, widths past the
    // root, and vectors that are not twelve long. WidenStrut spreads a four-value strut over the
    // root's full width and height.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both rectangles start as the monitor's own and are rebuilt for each case, so no case
        // sees another's clipping. Only the available rectangle may change.
        QVector<ScreenInfo> screens{{left, left}, {right, right}};
        ClipWorkAreas(screens, {c.strut}, root);
        EXPECT_EQ(screens[0].available, c.availableLeft);
        EXPECT_EQ(screens[1].available, c.availableRight);
        EXPECT_EQ(screens[0].geometry, left);
        EXPECT_EQ(screens[1].geometry, right);
    }
}

TEST(ClipWorkAreas, StrutsOnTheSameEdgeKeepTheLargestBand)
{
    const QSize root(1920, 1080);
    const QRect whole(0, 0, 1920, 1080);
    QVector<ScreenInfo> screens{{whole, whole}};
    ClipWorkAreas(screens,
                  {{0, 0, 0, 48, 0, 0, 0, 0, 0, 0, 0, 1919}, {0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 1919},
                   {24, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0}},
                  root);
    // Bands on the same edge don't add up. The bottom keeps 48 out of 48 and 32, so 1080 - 48 =
    // 1032 rows remain, and the left strut of 24 leaves 1896 columns.
    EXPECT_EQ(screens[0].available, QRect(24, 0, 1896, 1032));
}

} // namespace
