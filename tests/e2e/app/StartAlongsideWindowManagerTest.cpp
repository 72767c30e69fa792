// The program started in the same instant as the window manager, as a session starts both: its main
// window must end up managed, also when its request to show the window reaches the window manager in
// the middle of the window manager's own start (openbox then sleeps on it and never shows it).
#include "XTestBed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {
struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};

// The program's main window among the root's children, managed or not; 0 when it has none yet.
xcb_window_t MainWindow(XTestBed& bed)
{
    xcb_connection_t* c = bed.Connection();
    std::unique_ptr<xcb_query_tree_reply_t, FreeDeleter> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, bed.Root()), nullptr));
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (bed.Title(children[i]) == QLatin1String("Brivane") && bed.HasProperty(children[i], "WM_HINTS"))
            return children[i];
    }
    return 0;
}

// Whether the window is shown on the screen (a frameless window need not get a frame).
bool Viewable(XTestBed& bed, xcb_window_t w)
{
    xcb_connection_t* c = bed.Connection();
    std::unique_ptr<xcb_get_window_attributes_reply_t, FreeDeleter> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Whether the program has asked to show its main window: Qt puts the window's states (always on top)
// on it right before it maps it, in the same batch of requests.
bool ShowRequested(XTestBed& bed)
{
    const xcb_window_t w = MainWindow(bed);
    if (w == 0 || !bed.HasProperty(w, "_NET_WM_STATE"))
        return false;
    bed.Sync();
    return true;
}

TEST(StartAlongsideWindowManager, TheMainWindowIsManagedWhicheverOfTheTwoIsQuicker)
{
    // The program's windows must be X11 windows (the test process itself runs offscreen).
    qunsetenv("QT_QPA_PLATFORM");
    struct Case
    {
        const char* what;
        bool hold; // the window manager stopped until the program asked to show its window
        int runs;
    };
    const Case cases[] = {
        {"both started at once", false, 4},
        {"the window shown while the window manager is still starting", true, 3},
    };
    for (const Case& c : cases) {
        for (int run = 1; run <= c.runs; ++run) {
            SCOPED_TRACE(testing::Message() << c.what << ", run " << run);
            XTestBed::Options options;
            options.alongside = XTestBed::BrivanePath();
            if (c.hold)
                options.holdWindowManagerUntil = ShowRequested;
            XTestBed bed(options);
            QString error;
            ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
            xcb_window_t managed = 0;
            EXPECT_TRUE(bed.WaitUntil(
                [&] {
                    managed = bed.FindWindow(QStringLiteral("Brivane"));
                    return managed != 0 && bed.HasProperty(managed, "WM_STATE") && Viewable(bed, managed);
                },
                20000))
                << bed.WindowManager().toStdString() << " left the main window 0x" << std::hex << MainWindow(bed)
                << " unmanaged; WM_STATE " << bed.HasProperty(MainWindow(bed), "WM_STATE") << ", listed window 0x"
                << managed << std::dec << ", viewable " << Viewable(bed, MainWindow(bed));
        }
    }
}

} // namespace
