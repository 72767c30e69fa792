// The test bed itself: server, window manager, clients and the frame it reads back.
#include "XTestBed.h"

#include <gtest/gtest.h>

TEST(XTestBed, FramesATestClientWithOpenboxExtents)
{
    XTestBed bed;
    QString error;
    ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
    const xcb_window_t w = bed.StartTestClient(QStringLiteral("Bed check"), {"--size", "300x200"});
    ASSERT_NE(w, 0u);
    const QRect client = bed.ClientGeometry(w);
    const QRect frame = bed.FrameGeometry(w);
    EXPECT_EQ(client.size(), QSize(300, 200));
    EXPECT_EQ(frame, client.adjusted(-1, -20, 1, 5));
}
TEST(XTestBed, TwoMonitorsWithADockOnTheSecond)
{
    XTestBed::Options options;
    options.twoMonitors = true;
    options.dock = true;
    options.dockMonitor = 1;
    XTestBed bed(options);
    QString error;
    ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
    QString out;
    ASSERT_EQ(bed.Run(QStringLiteral("xrandr"), {"--listmonitors"}, &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("1280/338x1024/270+1920+0"))) << out.toStdString();

    // The dock lies along the bottom of the second monitor, and its strut, counted from the root's
    // bottom edge, reaches over the 56 rows below that monitor into it.
    xcb_window_t dock = 0;
    for (xcb_window_t w : bed.StackingTopFirst()) {
        if (bed.Cardinals(w, "_NET_WM_WINDOW_TYPE").contains(bed.Atom("_NET_WM_WINDOW_TYPE_DOCK")))
            dock = w;
    }
    ASSERT_NE(dock, 0u);
    EXPECT_EQ(bed.FrameGeometry(dock), QRect(1920, 992, 1280, 32));
    EXPECT_EQ(bed.Cardinals(dock, "_NET_WM_STRUT_PARTIAL"),
              (QVector<quint32>{0, 0, 0, 1080 - 1024 + 32, 0, 0, 0, 0, 0, 0, 1920, 3199}));
}
