// Snapshot and restore on a real X server with openbox and real clients, read back from the
// server through the test bed's own connection.
#include "RealDesktopTest.h"

#include "desktop/DesktopWindows.h"
#include "desktop/Placement.h"
#include "desktop/Window.h"
#include "snapshots/Snapshot.h"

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

    // The clock was started again and its new window adopted in place of the closed one.
    const int clockIndex = recorded.indexOf(entryOf(clock));
    const WindowHandle newClock = snapshot.GetWindows()[clockIndex].GetHwnd();
    EXPECT_NE(newClock, clock);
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

} // namespace
