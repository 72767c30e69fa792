// Snapshot and restore on a real X server with openbox and real clients, read back from the
// server through the test bed's own connection.
#include "RealDesktopTest.h"
#include "support/QtPrinters.h"

#include "desktop/DesktopWindows.h"
#include "desktop/Placement.h"
#include "desktop/Window.h"
#include "snapshots/Snapshot.h"

#include <iostream>

namespace {

class SnapshotRestoreTest : public RealDesktopTest
{
protected:
    /// The recorded entries' handles in the order the server stacks them, topmost first.
    QVector<WindowHandle> StackingOf(const Snapshot& snapshot)
    {
        QVector<WindowHandle> recorded, stacked;
        for (const Window& w : snapshot.GetWindows())
            recorded.append(w.GetHwnd());
        for (xcb_window_t w : bed->StackingTopFirst())
            if (recorded.contains(w))
                stacked.append(w);
        return stacked;
    }

    int CountTitled(const QString& title)
    {
        int count = 0;
        for (xcb_window_t w : bed->StackingTopFirst())
            count += bed->Title(w) == title ? 1 : 0;
        return count;
    }
};

TEST_F(SnapshotRestoreTest, MovedMinimisedAndClosedWindowsComeBack)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "there is no placement to check");
    const xcb_window_t term = bed->LaunchAndWait(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("term")},
                                                QStringLiteral("term"));
    const xcb_window_t client = bed->StartTestClient(QStringLiteral("client"));
    const qint64 clockPid = bed->Launch(QStringLiteral("xclock"), {QStringLiteral("-title"), QStringLiteral("clock")});
    xcb_window_t clock = 0;
    ASSERT_TRUE(bed->WaitUntil([&] { return (clock = bed->FindWindow(QStringLiteral("clock"))) && bed->IsManaged(clock); },
                              10000));
    ASSERT_TRUE(term && client);
    PlaceWindow(clock, PlatformRect{1200, 100, 1400, 300}, kInsertAfterTop);
    bed->SetMaximized(client, true);
    // Openbox publishes the maximised frame extents a moment after the state: wait until what the
    // backend reads agrees with the frames on the server. The maximised frame is the window
    // manager's: icewm keeps a band for its taskbar and lays the borders off the monitor. Openbox
    // passes through a frame that still has its borders (one pixel off the monitor) before it ends
    // on the monitor exactly: recording that one would expect it back.
    const bool endsOnTheMonitor = bed->WindowManager() == QLatin1String("openbox");
    ASSERT_TRUE(bed->WaitUntil([&] {
        const QRect frame = bed->FrameGeometry(client);
        return bed->State(client).maximized && frame.width() >= 1920 &&
               (!endsOnTheMonitor || frame == QRect(0, 0, 1920, 1080)) &&
               bed->FrameGeometry(clock) == QRect(1200, 100, 200, 200) &&
               ToQRect(Window(client).GetRect()) == bed->FrameGeometry(client);
    }));

    Snapshot snapshot;
    snapshot.Capture(QSize(320, 180));
    ASSERT_EQ(snapshot.WindowCount(), 3);
    EXPECT_EQ(snapshot.GetThumbnail().size(), QSize(320, 180));
    const QVector<Window> recorded = snapshot.GetWindows();
    const QVector<WindowHandle> order = StackingOf(snapshot);
    auto entryOf = [&](WindowHandle h) {
        return *std::find_if(recorded.begin(), recorded.end(), [&](const Window& w) { return w.GetHwnd() == h; });
    };
    EXPECT_EQ(entryOf(client).GetShowState(), kShowMaximized);
    EXPECT_EQ(entryOf(clock).GetExecutablePath(), QStringLiteral("/usr/bin/xclock"));

    // The user moves the terminal, minimises the client, closes the clock and opens other windows.
    PlaceWindow(term, PlatformRect{700, 500, 1100, 800}, kInsertAfterTop);
    MinimizeWindow(client);
    bed->Kill(clockPid);
    // The next client may get the killed one's window ids: let the window manager finish first.
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->IsForgotten(clock); }));
    // A window that takes the focus: KWin minimises no other kind (xeyes, say).
    const xcb_window_t eyes = bed->StartTestClient(QStringLiteral("eyes"));
    ASSERT_TRUE(eyes);
    ASSERT_TRUE(bed->WaitUntil([&] {
        return bed->State(client).hidden && !bed->FindWindow(QStringLiteral("clock")) &&
               bed->FrameGeometry(term) != ToQRect(entryOf(term).GetRect());
    }));

    snapshot.Restore(0);

    // The clock was started again and its new window adopted in place of the closed one. The
    // server may give the new client the closed one's ids, and so the same window id: the process
    // and the title (the closed one was "clock") tell the windows apart.
    const int clockIndex = recorded.indexOf(entryOf(clock));
    const WindowHandle newClock = snapshot.GetWindows()[clockIndex].GetHwnd();
    EXPECT_NE(qint64(desktop->ProcessIdOf(newClock)), clockPid);
    EXPECT_EQ(bed->Title(newClock), QStringLiteral("xclock"));
    EXPECT_EQ(CountTitled(QStringLiteral("xclock")), 1);
    QVector<WindowHandle> expectedOrder = order;
    expectedOrder[order.indexOf(clock)] = newClock;

    const bool settled = bed->WaitUntil(
        [&] {
            return bed->FrameGeometry(term) == ToQRect(entryOf(term).GetRect()) && !bed->State(term).hidden &&
                   bed->State(client).maximized && !bed->State(client).hidden &&
                   bed->FrameGeometry(client) == ToQRect(entryOf(client).GetRect()) &&
                   bed->FrameGeometry(newClock) == ToQRect(entryOf(clock).GetRect()) && bed->State(eyes).hidden &&
                   StackingOf(snapshot) == expectedOrder;
        },
        10000);
    EXPECT_TRUE(settled);
    EXPECT_EQ(bed->FrameGeometry(term), ToQRect(entryOf(term).GetRect()));
    EXPECT_EQ(bed->FrameGeometry(client), ToQRect(entryOf(client).GetRect()));
    EXPECT_TRUE(bed->State(client).maximized);
    EXPECT_FALSE(bed->State(client).hidden);
    EXPECT_EQ(bed->FrameGeometry(newClock), ToQRect(entryOf(clock).GetRect()));
    EXPECT_TRUE(bed->State(eyes).hidden);
    EXPECT_EQ(StackingOf(snapshot), expectedOrder);

    // Everything is found by handle now: a second restore starts nothing.
    snapshot.Restore(0);
    EXPECT_EQ(CountTitled(QStringLiteral("xclock")), 1);
    EXPECT_EQ(snapshot.GetWindows()[clockIndex].GetHwnd(), newClock);
}

TEST_F(SnapshotRestoreTest, HalfMaximisedFullscreenAndShadedWindowsComeBackInTheirState)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "there is no placement to check");
    struct Case
    {
        const char* state;
        quint32 bit;
        QRect normal; // where the window was before it took the state
    };
    const Case cases[] = {
        {"_NET_WM_STATE_MAXIMIZED_VERT", kStateMaximizedVert, QRect(100, 200, 600, 400)},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", kStateMaximizedHorz, QRect(300, 250, 500, 300)},
        {"_NET_WM_STATE_FULLSCREEN", kStateFullscreen, QRect(400, 300, 500, 400)},
        {"_NET_WM_STATE_SHADED", kStateShaded, QRect(900, 400, 500, 300)},
    };
    const QRect monitor = bed->Monitors().value(0);
    struct Taken
    {
        const Case* c;
        xcb_window_t window;
        QRect before; // the frame with the state, as recorded
        int bottom;   // the frame's bottom border before shading, which the extents may hide
    };
    QVector<Taken> taken;
    for (const Case& c : cases) {
        if (!bed->Supports(c.state)) {
            std::cout << "skipped: " << bed->WindowManager().toStdString() << " does not support " << c.state
                      << std::endl;
            continue;
        }
        const xcb_window_t w = bed->StartTestClient(QString::fromLatin1(c.state));
        ASSERT_NE(w, 0u);
        ASSERT_TRUE(PlaceWindow(
            w, PlatformRect{c.normal.left(), c.normal.top(), c.normal.right() + 1, c.normal.bottom() + 1},
            kInsertAfterTop));
        const QVector<quint32> extents = bed->Cardinals(w, "_NET_FRAME_EXTENTS");
        bed->SetState(w, c.state, true);
        // The frame follows the state: stretched both ways in one direction, or over the monitor;
        // shading may leave the frame that the client's geometry gives.
        ASSERT_TRUE(bed->WaitUntil([&] {
            const QRect frame = bed->FrameGeometry(w);
            const bool stretched = c.bit == kStateMaximizedVert
                                       ? frame.top() < c.normal.top() && frame.bottom() > c.normal.bottom()
                                   : c.bit == kStateMaximizedHorz
                                       ? frame.left() < c.normal.left() && frame.right() > c.normal.right()
                                   : c.bit == kStateFullscreen ? frame == monitor
                                                               : true;
            return bed->Cardinals(w, "_NET_WM_STATE").contains(bed->Atom(c.state)) && stretched;
        })) << c.state
            << ": " << testing::PrintToString(bed->FrameGeometry(w));
        // Openbox then drops the borders on the stretched sides, which brings the frame onto the
        // monitor; icewm keeps them beyond it, so the frame may stay as it is.
        bed->WaitUntil([&] { return monitor.contains(bed->FrameGeometry(w)); }, 2000);
        // Some window managers (marco, fluxbox) drop the bottom border from the frame extents of a
        // shaded window, at a moment of their choosing, although the frame keeps it: nothing tells
        // the border's height then, and the window may come back that much shorter.
        const int bottom = c.bit == kStateShaded && extents.size() == 4 ? int(extents[3]) : 0;
        taken.append(Taken{&c, w, bed->FrameGeometry(w), bottom});
    }
    if (taken.isEmpty())
        GTEST_SKIP() << bed->WindowManager().toStdString() << " offers none of the states";

    Snapshot snapshot;
    snapshot.CaptureWindows();
    for (const Taken& t : taken) {
        SCOPED_TRACE(t.c->state);
        const auto entry = std::find_if(snapshot.GetWindows().begin(), snapshot.GetWindows().end(),
                                        [&](const Window& w) { return w.GetHwnd() == t.window; });
        ASSERT_NE(entry, snapshot.GetWindows().end());
        EXPECT_EQ(entry->GetStates(), t.c->bit);
        EXPECT_EQ(entry->GetShowState(), kShowNormal);
        EXPECT_EQ(ToQRect(entry->GetRect()), t.before);
    }

    // Each is placed somewhere else, which takes it out of its state.
    for (const Taken& t : taken) {
        ASSERT_TRUE(PlaceWindow(t.window, PlatformRect{40, 60, 440, 360}, kInsertAfterTop));
        EXPECT_FALSE(bed->Cardinals(t.window, "_NET_WM_STATE").contains(bed->Atom(t.c->state))) << t.c->state;
    }

    const RestoreResult result = snapshot.Restore(0);
    EXPECT_EQ(result.started, 0);
    for (const Taken& t : taken) {
        SCOPED_TRACE(t.c->state);
        const xcb_atom_t state = bed->Atom(t.c->state);
        const auto shorter = [&] {
            const QVector<quint32> extents = bed->Cardinals(t.window, "_NET_FRAME_EXTENTS");
            const int hidden = extents.size() == 4 ? t.bottom - int(extents[3]) : 0;
            return hidden > 0 ? t.before.adjusted(0, 0, 0, -hidden) : t.before;
        };
        const auto back = [&] {
            const QRect frame = bed->FrameGeometry(t.window);
            return frame == t.before || frame == shorter();
        };
        EXPECT_TRUE(bed->WaitUntil([&] { return bed->Cardinals(t.window, "_NET_WM_STATE").contains(state) && back(); }));
        EXPECT_TRUE(bed->Cardinals(t.window, "_NET_WM_STATE").contains(state));
        EXPECT_TRUE(back()) << testing::PrintToString(bed->FrameGeometry(t.window)) << " recorded "
                            << testing::PrintToString(t.before);
        if (bed->FrameGeometry(t.window) != t.before)
            std::cout << bed->WindowManager().toStdString() << " hid the bottom border of the shaded window: "
                      << t.before.height() - bed->FrameGeometry(t.window).height() << " pixels lost" << std::endl;
        // Not minimised: some window managers mark a shaded window hidden as well.
        EXPECT_TRUE(!bed->State(t.window).hidden || t.c->bit == kStateShaded);
    }
}

TEST_F(SnapshotRestoreTest, ARecordedWindowOnAnotherWorkspaceIsBroughtBackNotStartedAgain)
{
    if (!bed->EnsureDesktops(2))
        GTEST_SKIP() << bed->WindowManager().toStdString() << " keeps a single workspace";
    const xcb_window_t term = bed->LaunchAndWait(
        QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("term")}, QStringLiteral("term"));
    const xcb_window_t client = bed->StartTestClient(QStringLiteral("client"));
    ASSERT_TRUE(term && client);
    ASSERT_TRUE(PlaceWindow(term, PlatformRect{100, 100, 700, 500}, kInsertAfterTop));
    ASSERT_TRUE(PlaceWindow(client, PlatformRect{800, 200, 1200, 500}, kInsertAfterTop));
    Snapshot snapshot;
    snapshot.CaptureWindows();
    const auto recorded = [&](xcb_window_t w) {
        return std::any_of(snapshot.GetWindows().begin(), snapshot.GetWindows().end(),
                           [&](const Window& entry) { return entry.GetHwnd() == w; });
    };
    ASSERT_TRUE(recorded(term) && recorded(client));
    const QRect termFrame = bed->FrameGeometry(term);

    // The user sends the terminal to the other workspace and leaves an unrecorded window there too.
    const quint32 current = bed->Cardinals(bed->Root(), "_NET_CURRENT_DESKTOP").value(0);
    const quint32 other = current == 0 ? 1 : 0;
    const xcb_window_t stranger = bed->StartTestClient(QStringLiteral("stranger"));
    ASSERT_NE(stranger, 0u);
    for (xcb_window_t w : {term, stranger})
        bed->SetDesktop(w, other);
    ASSERT_TRUE(bed->WaitUntil([&] {
        return bed->Cardinals(term, "_NET_WM_DESKTOP").value(0) == other &&
               bed->Cardinals(stranger, "_NET_WM_DESKTOP").value(0) == other;
    }));
    const int windowsBefore = bed->Cardinals(bed->Root(), "_NET_CLIENT_LIST").size();

    const RestoreResult result = snapshot.Restore(0);

    EXPECT_EQ(result.started, 0);
    EXPECT_TRUE(recorded(term));
    EXPECT_EQ(CountTitled(QStringLiteral("term")), 1);
    EXPECT_TRUE(bed->WaitUntil([&] {
        return bed->Cardinals(term, "_NET_WM_DESKTOP").value(0) == current &&
               bed->FrameGeometry(term) == termFrame && !bed->State(term).hidden;
    }));
    EXPECT_EQ(bed->Cardinals(term, "_NET_WM_DESKTOP").value(0), current);
    EXPECT_EQ(bed->FrameGeometry(term), termFrame);
    // The window nobody recorded stays on its workspace, as it was.
    EXPECT_EQ(bed->Cardinals(stranger, "_NET_WM_DESKTOP").value(0), other);
    EXPECT_FALSE(bed->State(stranger).hidden);
    EXPECT_EQ(bed->Cardinals(bed->Root(), "_NET_CLIENT_LIST").size(), windowsBefore);
}

} // namespace
