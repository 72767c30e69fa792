// The test bed itself: server, window manager, clients and the frame it reads back.
#include "XTestBed.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <iostream>

TEST(XTestBed, StartsTheChosenWindowManager)
{
    XTestBed bed;
    QString error;
    ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
    EXPECT_EQ(bed.WindowManager(), qEnvironmentVariable("BRIVANE_TEST_WM", QStringLiteral("openbox")));
    // The matrix script collects this line.
    std::cout << "window manager " << bed.WindowManager().toStdString() << " ready in " << bed.WindowManagerStartMs()
              << " ms" << std::endl;
    EXPECT_TRUE(bed.Supports("_NET_CLIENT_LIST_STACKING"));
    // xfwm4 runs with or without its compositor as asked; openbox never composites.
    if (bed.WindowManager().startsWith(QStringLiteral("xfwm4")) || bed.WindowManager() == QStringLiteral("openbox")) {
        EXPECT_EQ(bed.HasCompositor(), bed.WindowManager() == QStringLiteral("xfwm4-compositor"));
    }

    XTestBed::Options unknown;
    unknown.windowManager = QStringLiteral("no-such-wm");
    XTestBed other(unknown);
    EXPECT_FALSE(other.Start(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("no-such-wm"))) << error.toStdString();
}

TEST(XTestBed, FramesATestClientAsTheWindowManagerPublishesIt)
{
    XTestBed bed;
    QString error;
    ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
    const xcb_window_t w = bed.StartTestClient(QStringLiteral("Bed check"), {"--size", "300x200"});
    ASSERT_NE(w, 0u);
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(bed, "the client takes the size of its tile");
    const QRect client = bed.ClientGeometry(w);
    const QRect frame = bed.FrameGeometry(w);
    EXPECT_EQ(client.size(), QSize(300, 200));
    EXPECT_TRUE(frame.contains(client)) << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x' << frame.height();
    // Openbox's frame window is exactly the visible frame: the server's own figure.
    if (bed.WindowManager() == QStringLiteral("openbox")) {
        EXPECT_EQ(frame, client.adjusted(-1, -20, 1, 5));
    }
}

TEST(XTestBed, KeycodesAndGrabsAsAnotherClientSeesThem)
{
    XTestBed bed;
    QString error;
    ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
    // KP_4 and KP_Left share one key; an unmapped keysym has none.
    EXPECT_NE(bed.Keycode(XK_KP_4), 0);
    EXPECT_EQ(bed.Keycode(XK_KP_4), bed.Keycode(XK_KP_Left));
    EXPECT_EQ(bed.Keycode(XK_Greek_alpha), 0);

    xcb_connection_t* holder = xcb_connect(bed.Display().toLatin1().constData(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(holder)).data->root;
    // With Shift too: some window managers (xfwm4) hold Ctrl+Alt+keypad themselves.
    const quint16 ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT;
    EXPECT_TRUE(bed.CanGrabKey(XK_KP_5, ctrlAlt));
    xcb_grab_key(holder, 0, root, ctrlAlt, bed.Keycode(XK_KP_5), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    free(xcb_get_input_focus_reply(holder, xcb_get_input_focus(holder), nullptr));
    EXPECT_FALSE(bed.CanGrabKey(XK_KP_5, ctrlAlt));
    EXPECT_TRUE(bed.CanGrabKey(XK_KP_5, XCB_MOD_MASK_CONTROL)); // other modifiers are free
    xcb_disconnect(holder);
    EXPECT_TRUE(bed.WaitUntil([&] { return bed.CanGrabKey(XK_KP_5, ctrlAlt); })); // released with its client
}

TEST(XTestBed, TwoMonitorsWithADockOnTheSecond)
{
    XTestBed::Options options;
    options.twoMonitors = true;
    options.dock = true;
    options.dockMonitor = 1;
    XTestBed bed(options);
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(bed, "it lists no docks");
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
