// Work areas from the docks' struts and the window manager's work area together.
#include "desktop/x11/X11FrameArithmetic.h"
#include "desktop/x11/X11ScreenCache.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// WorkAreaBeyondStruts turns the part of the window manager's single work area that the known
// struts don't explain into one more strut, and ClipWorkAreas then cuts each monitor. A task bar
// at 1054 cuts only the left monitor, because the right one already ends at 1024. A work area 3150
// wide takes 50 columns off the right monitor's 1280.
TEST(WorkAreaBeyondStruts, PanelsWithoutAStrutCountWhereTheirEdgeCutsAMonitor)
{
    // Two monitors side by side; the right one is shorter. The window manager publishes one work
    // area for the whole root.
    const QSize root(3200, 1080);
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
    const QVector<quint32> bottomOfShorter{0, 0, 0, 88, 0, 0, 0, 0, 0, 0, 1920, 3199};
    const QVector<quint32> innerLeftOfRight{1952, 0, 0, 0, 0, 1023, 0, 0, 0, 0, 0, 0};
    const QVector<quint32> bottomOfLeft{0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 1919};
    struct Case
    {
        const char* what;
        QRect workArea;
        QVector<QVector<quint32>> struts;
        QRect availableLeft, availableRight;
    };
    // A dock's own strut still applies when the work area ignores it, so the left monitor drops to
    // 1048. With a work area ending at 1030, the 18 rows below the dock's 1048 come from the added
    // strut.
    const Case cases[] = {
        {"the whole root", QRect(0, 0, 3200, 1080), {}, left, right},
        {"a task bar along the root's bottom, below the shorter monitor", QRect(0, 0, 3200, 1054), {},
         QRect(0, 0, 1920, 1054), right},
        {"a tool bar along the top", QRect(0, 20, 3200, 1060), {}, QRect(0, 20, 1920, 1060),
         QRect(1920, 20, 1280, 1004)},
        {"a panel on the far right", QRect(0, 0, 3150, 1080), {}, left, QRect(1920, 0, 1230, 1024)},
        {"the shorter monitor's dock, which a single rectangle spreads over both", QRect(0, 0, 3200, 992),
         {bottomOfShorter}, left, QRect(1920, 0, 1280, 992)},
        {"a dock on an inner edge, whose band a single rectangle cannot hold", QRect(1952, 0, 1248, 1080),
         {innerLeftOfRight}, left, QRect(1952, 0, 1248, 1024)},
        {"a panel below a dock on the same edge", QRect(0, 0, 3200, 1030), {bottomOfLeft},
         QRect(0, 0, 1920, 1030), right},
        {"a window manager that leaves a dock out of its work area", QRect(0, 0, 3200, 1080), {bottomOfLeft},
         QRect(0, 0, 1920, 1048), right},
        {"past the root: its part on the root", QRect(0, 0, 3300, 1054), {}, QRect(0, 0, 1920, 1054), right},
        {"off the root", QRect(3200, 0, 100, 1054), {}, left, right},
        {"empty", QRect(0, 0, 0, 0), {}, left, right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The struts are copied because the table is const and the extra strut has to join them.
        QVector<QVector<quint32>> struts = c.struts;
        const QVector<quint32> beyond = WorkAreaBeyondStruts(c.workArea, struts, root);
        // An empty result means the work area adds nothing beyond the struts, as happens for an
        // empty, off-root or whole-root work area.
        if (!beyond.isEmpty())
            struts.append(beyond);
        QVector<ScreenInfo> screens{{left, left}, {right, right}};
        ClipWorkAreas(screens, struts, root);
        EXPECT_EQ(screens[0].available, c.availableLeft);
        EXPECT_EQ(screens[1].available, c.availableRight);
    }
}

// A monitor counts as out only if the work area misses it wholly and no dock's band explains the
// gap. The inner-edge dock ends the work area at 3200 - 1312 = 1888, so stopping there keeps the
// second monitor in, while stopping at 608 does not. A work area lying only in the gap below the
// shorter monitor touches neither monitor, so both stay in.
TEST(MonitorInWorkArea, AMonitorTheWorkAreaMissesWhollyIsLeftOutUnlessTheDocksOrNothingExplainIt)
{
    const QSize root(3200, 1080);
    const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024);
    // A dock along the first monitor's right edge: its band reaches from the root's right edge
    // across the whole second monitor.
    const QVector<quint32> innerRightOfLeft{0, 1312, 0, 0, 0, 0, 0, 1079, 0, 0, 0, 0};
    const QVector<quint32> bottomOfLeft{0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 1919};
    struct Case
    {
        const char* what;
        QRect workArea;
        QVector<QVector<quint32>> struts;
        bool leftIn, rightIn;
    };
    const Case cases[] = {
        {"the whole root", QRect(0, 0, 3200, 1080), {}, true, true},
        {"the first monitor only, as a window manager that sees only it publishes", QRect(0, 0, 1920, 1080), {},
         true, false},
        {"the first monitor less its dock", QRect(0, 0, 1920, 1048), {bottomOfLeft}, true, false},
        {"the second monitor only", QRect(1920, 0, 1280, 1024), {}, false, true},
        {"one column into the second monitor", QRect(0, 0, 1921, 1080), {}, true, true},
        {"up to a dock on an inner edge, whose band covers the second monitor", QRect(0, 0, 1888, 1080),
         {innerRightOfLeft}, true, true},
        {"less than that dock leaves", QRect(0, 0, 608, 1080), {innerRightOfLeft}, true, false},
        {"only the gap below the shorter monitor: says nothing", QRect(1920, 1024, 1280, 56), {}, true, true},
        {"off the root", QRect(3200, 0, 100, 1054), {}, true, true},
        {"empty", QRect(0, 0, 0, 0), {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both monitors are judged against the same monitor list and struts, and an empty or
        // off-root work area leaves each of them in.
        EXPECT_EQ(MonitorInWorkArea(left, {left, right}, c.workArea, c.struts, root), c.leftIn);
        EXPECT_EQ(MonitorInWorkArea(right, {left, right}, c.workArea, c.struts, root), c.rightIn);
    }
}

} // namespace
