// The X11 backend against a real X server, openbox and real clients, read back from the server.
#include "RealDesktopTest.h"
#include "support/QtPrinters.h"

#include "desktop/DesktopWindows.h"
#include "desktop/Geometry.h"
#include "desktop/Placement.h"
#include "desktop/Window.h"
#include "desktop/x11/X11EventPump.h"
#include "desktop/x11/X11WindowSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <xcb/xcb_icccm.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <iostream>

#include <unistd.h>

namespace {
class X11DesktopTest : public RealDesktopTest
{
protected:
    PlatformRect Rect(WindowHandle w)
    {
        PlatformRect r;
        desktop->GetWindowRect(w, r);
        return r;
    }
    // Index of a window in the backend's enumeration, -1 when absent.
    int StackIndex(WindowHandle w) { return desktop->TopLevelWindows().indexOf(w); }
    // A request to the window manager as a pager sends it (to the root, about `window`).
    void AskWindowManager(xcb_window_t window, const char* type, quint32 d0, quint32 d1 = 0, quint32 d2 = 0,
                          quint32 d3 = 0)
    {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = window;
        m.type = bed->Atom(type);
        m.data.data32[0] = d0;
        m.data.data32[1] = d1;
        m.data.data32[2] = d2;
        m.data.data32[3] = d3;
        xcb_send_event(bed->Connection(), 0, bed->Root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(bed->Connection());
    }
};

// The room the window manager's own panels leave on `monitor` beside a dock on `dockEdge` of
// `dockMonitor`, as far as its one work-area rectangle for the whole root can show them. A dock on
// the shorter monitor's bottom reserves more from the root's bottom than a panel along it there,
// which the rectangle then hides; icewm adds a dock along the top of one monitor to its work area's
// height, which then reaches past the root's bottom and shows no panel there.
QRect PanelFreeBesideDock(XTestBed& bed, int monitor, Qt::Edge dockEdge, int dockMonitor)
{
    QRect free = bed.PanelFreeArea(monitor);
    const bool hiddenBelow = (dockEdge == Qt::BottomEdge && dockMonitor == 1 && monitor == 0) ||
                             (dockEdge == Qt::TopEdge && dockMonitor == 1 && bed.WindowManager() == "icewm");
    if (hiddenBelow)
        free.setBottom(bed.Monitors()[monitor].bottom());
    return free;
}

class X11TwoMonitorTest : public X11DesktopTest
{
protected:
    void SetUp() override
    {
        XTestBed::Options options;
        options.twoMonitors = true;
        options.dock = true;
        options.dockMonitor = 0;
        XTestBed chosen(options);
        SKIP_WHERE_THE_WINDOW_MANAGER_TILES(chosen, "it lists no docks, and work areas serve only placement");
        StartDesktop(options);
    }
};
} // namespace

TEST_F(X11DesktopTest, EnumerationIsTopmostFirstAndFollowsRestacking)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "it stacks its tiles itself");
    const xcb_window_t a = bed->StartTestClient(QStringLiteral("A"));
    const xcb_window_t b = bed->StartTestClient(QStringLiteral("B"));
    ASSERT_TRUE(a && b);
    for (xcb_window_t top : {a, b, a}) {
        const xcb_window_t other = top == a ? b : a;
        bed->Activate(top);
        ASSERT_TRUE(bed->WaitUntil([&] { return bed->StackingTopFirst().value(0) == top; }));
        EXPECT_LT(StackIndex(top), StackIndex(other));
        EXPECT_EQ(ManagedWindows().value(0), top);
    }
}

TEST_F(X11DesktopTest, RealClientsReportTitleClassAndExecutable)
{
    struct Case
    {
        QString program;
        QStringList args;
        QString title, className;
    };
    const Case cases[] = {
        {"/usr/bin/xterm", {"-T", "e2e xterm"}, "e2e xterm", "XTerm"},
        {"/usr/bin/xclock", {}, "xclock", "XClock"},
        {"/usr/bin/xeyes", {}, "xeyes", "XEyes"}, // no _NET_WM_PID: found through X-Resource
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        const xcb_window_t w = bed->LaunchAndWait(c.program, c.args, c.title);
        ASSERT_NE(w, 0u);
        EXPECT_EQ(desktop->WindowText(w), c.title);
        EXPECT_EQ(desktop->ClassName(w), c.className);
        EXPECT_EQ(ExecutablePathOf(w), c.program);
        EXPECT_TRUE(IsManagedWindow(w));
    }
}

TEST_F(X11DesktopTest, ATilingWindowManagerIsKnownFromWhatItAdvertises)
{
    EXPECT_EQ(desktop->TilesWindows(), bed->Tiles()) << bed->WindowManager().toStdString();
}

TEST_F(X11DesktopTest, UntitledWindowsAndDocksAreNotManaged)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "it lists no docks");
    XTestBed::Options options;
    options.dock = true;
    StartDesktop(options);
    bed->Launch(XTestBed::TestClientPath(), {"--title", "", "--class", "untitled"});
    xcb_window_t untitled = 0, dock = 0;
    ASSERT_TRUE(bed->WaitUntil([&] {
        for (xcb_window_t w : bed->StackingTopFirst()) {
            if (desktop->ClassName(w) == QLatin1String("untitled"))
                untitled = w;
            if (desktop->ClassName(w) == QLatin1String("Shell_TrayWnd"))
                dock = w;
        }
        return untitled && dock && bed->IsManaged(untitled);
    }));
    EXPECT_TRUE(desktop->IsWindowVisible(untitled));
    EXPECT_FALSE(IsManagedWindow(untitled));
    EXPECT_FALSE(IsManagedWindow(dock));
    EXPECT_FALSE(ManagedWindows().contains(dock));

    bed->SetTitle(untitled, QStringLiteral("Now titled"));
    EXPECT_TRUE(IsManagedWindow(untitled));
}

TEST_F(X11DesktopTest, PlaceWindowPutsTheVisibleFrameExactlyOnTarget)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "there is no placement to check");
    struct Case
    {
        const char* name;
        QStringList args;
        QMargins shadow; // invisible margins around the visible frame
    };
    const Case cases[] = {
        {"decorated", {}, QMargins()},
        {"client-side decorated", {"--csd", "12,14,8,20"}, QMargins(12, 8, 14, 20)},
    };
    const PlatformRect target{300, 200, 1100, 800};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const xcb_window_t w = bed->StartTestClient(QString::fromLatin1(c.name), c.args);
        ASSERT_NE(w, 0u);
        EXPECT_TRUE(PlaceWindow(w, target, kInsertAfterTop));
        const QRect visible = c.shadow.isNull() ? bed->FrameGeometry(w) : bed->ClientGeometry(w) - c.shadow;
        EXPECT_EQ(visible, QRect(300, 200, 800, 600));
        EXPECT_EQ(Rect(w), target);
    }
}

TEST_F(X11DesktopTest, PlacedXtermStopsAtItsSizeIncrements)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "there is no placement to check");
    // xterm sizes itself in character cells: its frame lands on the target's position, with a size
    // that falls short of the target's by less than one cell, and PlaceWindow returns only then.
    const xcb_window_t term = bed->LaunchAndWait(QStringLiteral("xterm"), {"-T", "cells"}, QStringLiteral("cells"));
    ASSERT_NE(term, 0u);
    xcb_size_hints_t hints{};
    ASSERT_TRUE(xcb_icccm_get_wm_normal_hints_reply(bed->Connection(),
                                                    xcb_icccm_get_wm_normal_hints(bed->Connection(), term), &hints,
                                                    nullptr));
    ASSERT_TRUE(hints.flags & XCB_ICCCM_SIZE_HINT_P_RESIZE_INC);
    ASSERT_GT(hints.width_inc, 1);
    ASSERT_GT(hints.height_inc, 1);

    struct Case
    {
        const char* name;
        PlatformRect target;
        bool maximizedFirst; // the frame extents change while the placement is under way
    };
    const Case cases[] = {
        {"between cells", {300, 200, 943, 601}, false},
        {"smaller, elsewhere", {1000, 600, 1333, 822}, false},
        {"same target again", {1000, 600, 1333, 822}, false},
        {"out of the maximised state", {50, 40, 950, 540}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.maximizedFirst) {
            bed->SetMaximized(term, true);
            // Maximised as the window manager does it (icewm's taskbar keeps a band and its borders
            // lie off the monitor, KWin keeps to the cells), and read back as the server has it.
            ASSERT_TRUE(bed->WaitUntil([&] {
                const QRect r = ToQRect(Rect(term));
                return bed->State(term).maximized && r.width() > 1920 - hints.width_inc - 16 &&
                       r == bed->FrameGeometry(term);
            }));
        }
        EXPECT_TRUE(PlaceWindow(term, c.target, kInsertAfterTop));
        const QRect frame = bed->FrameGeometry(term);
        EXPECT_EQ(frame.topLeft(), QPoint(c.target.left, c.target.top));
        EXPECT_LE(frame.width(), c.target.Width());
        EXPECT_GT(frame.width(), c.target.Width() - hints.width_inc);
        EXPECT_LE(frame.height(), c.target.Height());
        EXPECT_GT(frame.height(), c.target.Height() - hints.height_inc);
        EXPECT_EQ(ToQRect(Rect(term)), frame);
        EXPECT_FALSE(bed->State(term).maximized);
    }
}

TEST_F(X11DesktopTest, MaximisedWindowIsUnmaximisedThenPlaced)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "there is no placement to check");
    const xcb_window_t w = bed->StartTestClient(QStringLiteral("Max"));
    ASSERT_NE(w, 0u);
    bed->SetMaximized(w, true);
    // The frame and then its extents follow the state: the whole monitor, less what a taskbar keeps.
    ASSERT_TRUE(bed->WaitUntil([&] {
        const QRect frame = bed->FrameGeometry(w);
        return bed->State(w).maximized && frame.width() >= 1920 && ToQRect(Rect(w)) == frame;
    }));
    EXPECT_EQ(Window(w).GetShowState(), kShowMaximized);

    EXPECT_TRUE(PlaceWindow(w, PlatformRect{100, 50, 700, 450}, kInsertAfterTop));
    EXPECT_FALSE(bed->State(w).maximized);
    EXPECT_EQ(bed->FrameGeometry(w), QRect(100, 50, 600, 400));
}

TEST_F(X11DesktopTest, ShowCommandsChangeStateWithoutActivating)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "there is no placement to check");
    const xcb_window_t other = bed->StartTestClient(QStringLiteral("Other"));
    const xcb_window_t w = bed->StartTestClient(QStringLiteral("Shown"));
    ASSERT_TRUE(other && w);
    bed->Activate(other);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->ActiveWindow() == other; }));
    const QRect normal = bed->FrameGeometry(w);

    // Mutter ignores both the state message and the mapping of a minimised client: it brings back
    // only what it activates, so there the window leaving the minimised state takes the focus.
    // Fluxbox focuses a window it brings back, as it focuses a new one.
    const bool activatesToUnminimise =
        bed->WindowManager() == QLatin1String("mutter") || bed->WindowManager() == QLatin1String("fluxbox");
    struct Step
    {
        quint32 command, state;
    };
    const Step steps[] = {{kMinimize, kShowMinimized}, {kShowNormal, kShowNormal}, {kShowMaximized, kShowMaximized},
                          {kShowMinimized, kShowMinimized}, {kShowNormal, kShowNormal}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.command);
        const bool wasMinimized = bed->State(w).hidden;
        EXPECT_TRUE(desktop->ShowWindow(w, s.command));
        WindowPlacement placement;
        ASSERT_TRUE(desktop->GetWindowPlacement(w, placement));
        EXPECT_EQ(placement.showCmd, s.state);
        EXPECT_EQ(bed->State(w).hidden, s.state == kShowMinimized);
        if (s.state != kShowMinimized) { // a minimised maximised window keeps MAXIMIZED
            EXPECT_EQ(bed->State(w).maximized, s.state == kShowMaximized);
        }
        EXPECT_TRUE(desktop->IsWindowVisible(w));
        EXPECT_TRUE(IsManagedWindow(w));
        if (activatesToUnminimise && wasMinimized && s.state != kShowMinimized) {
            EXPECT_TRUE(bed->WaitUntil([&] { return bed->ActiveWindow() == w; }, 3000));
            bed->Activate(other);
            ASSERT_TRUE(bed->WaitUntil([&] { return bed->ActiveWindow() == other; }));
            continue;
        }
        // Openbox may pass through "no active window" while it iconifies, and fluxbox gives the
        // focus to a window of its own: what counts is that no other client gets it, least of all
        // the one we changed.
        EXPECT_TRUE(bed->WaitUntil(
            [&] {
                const xcb_window_t active = bed->ActiveWindow();
                return active == other || (active != w && !bed->StackingTopFirst().contains(active));
            },
            3000))
            << "active: " << bed->ActiveWindow();
    }
    // Leaving a minimised maximised window returns once the frame has its normal size back.
    EXPECT_EQ(bed->FrameGeometry(w), normal);
}

TEST_F(X11DesktopTest, HalfMaximisedFullscreenAndShadedWindowsLeaveTheirStateToBePlaced)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "there is no placement to check");
    // Edge tiling leaves a window maximised in one direction only: it counts as normal, and like a
    // fullscreen or shaded one it must leave that state, or the window manager holds the frame.
    struct Case
    {
        const char* first;
        quint32 bit; // as the window system reports it
    };
    const Case cases[] = {
        {"_NET_WM_STATE_MAXIMIZED_VERT", kStateMaximizedVert},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", kStateMaximizedHorz},
        {"_NET_WM_STATE_FULLSCREEN", kStateFullscreen},
        {"_NET_WM_STATE_SHADED", kStateShaded},
    };
    const PlatformRect target{200, 150, 900, 650};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        if (!bed->Supports(c.first)) {
            std::cout << "skipped: " << bed->WindowManager().toStdString() << " does not support " << c.first << std::endl;
            continue;
        }
        const xcb_window_t w = bed->StartTestClient(QString::fromLatin1(c.first));
        ASSERT_NE(w, 0u);
        const xcb_atom_t state = bed->Atom(c.first);
        AskWindowManager(w, "_NET_WM_STATE", 1 /* add */, state, 0, 2 /* from a pager */);
        if (!bed->WaitUntil([&] { return bed->Cardinals(w, "_NET_WM_STATE").contains(state); }, 3000)) {
            std::cout << "skipped: " << bed->WindowManager().toStdString() << " does not set " << c.first
                      << " on this client" << std::endl;
            continue;
        }
        EXPECT_EQ(Window(w).GetShowState(), kShowNormal);
        EXPECT_EQ(Window(w).GetStates(), c.bit);
        EXPECT_EQ(desktop->DescribeWindows({w}).value(0).states, c.bit);
        EXPECT_TRUE(PlaceWindow(w, target, kInsertAfterTop));
        EXPECT_FALSE(bed->Cardinals(w, "_NET_WM_STATE").contains(state));
        EXPECT_EQ(desktop->WindowStates(w), 0u);
        EXPECT_EQ(bed->FrameGeometry(w), QRect(200, 150, 700, 500));
        EXPECT_EQ(Rect(w), target);
    }
}

TEST_F(X11DesktopTest, OnlyTheCurrentWorkspacesAndStickyWindowsAreManaged)
{
    const xcb_window_t here = bed->StartTestClient(QStringLiteral("Here"));
    const xcb_window_t away = bed->StartTestClient(QStringLiteral("Away"));
    const xcb_window_t sticky = bed->StartTestClient(QStringLiteral("Sticky"));
    ASSERT_TRUE(here && away && sticky);
    // The test bed's openbox has one workspace: ask for a second one as a pager would.
    const auto desktops = [&] { return bed->Cardinals(bed->Root(), "_NET_NUMBER_OF_DESKTOPS").value(0); };
    if (desktops() < 2) {
        AskWindowManager(bed->Root(), "_NET_NUMBER_OF_DESKTOPS", 2);
        bed->WaitUntil([&] { return desktops() >= 2; }, 3000);
    }
    if (desktops() < 2)
        GTEST_SKIP() << bed->WindowManager().toStdString() << " keeps a single workspace";
    const quint32 current = bed->Cardinals(bed->Root(), "_NET_CURRENT_DESKTOP").value(0);
    const quint32 other = current == 0 ? 1 : 0;
    constexpr quint32 kAll = 0xFFFFFFFF;
    AskWindowManager(away, "_NET_WM_DESKTOP", other, 2);
    AskWindowManager(sticky, "_NET_WM_DESKTOP", kAll, 2);
    ASSERT_TRUE(bed->WaitUntil([&] {
        return bed->Cardinals(away, "_NET_WM_DESKTOP").value(0) == other &&
               bed->Cardinals(sticky, "_NET_WM_DESKTOP").value(0) == kAll;
    }));

    const QVector<WindowHandle> managed = ManagedWindows();
    EXPECT_TRUE(managed.contains(here));
    EXPECT_TRUE(managed.contains(sticky));
    EXPECT_FALSE(managed.contains(away));
    EXPECT_FALSE(desktop->IsWindowVisible(away));
    // The batch answers as the single query does.
    const QVector<WindowDescription> described = desktop->DescribeWindows({here, away, sticky});
    EXPECT_TRUE(described[0].visible);
    EXPECT_FALSE(described[1].visible);
    EXPECT_TRUE(described[2].visible);
    // Only the window of the other workspace is there, and it can be fetched.
    for (int i = 0; i < described.size(); ++i) {
        EXPECT_EQ(described[i].elsewhere, i == 1);
        EXPECT_EQ(desktop->IsOnOtherWorkspace(described[i].handle), i == 1);
    }
    EXPECT_TRUE(desktop->MoveToCurrentWorkspace(away));
    EXPECT_EQ(bed->Cardinals(away, "_NET_WM_DESKTOP").value(0), current);
    EXPECT_TRUE(desktop->IsWindowVisible(away));
    EXPECT_EQ(bed->Cardinals(sticky, "_NET_WM_DESKTOP").value(0), kAll);
}

TEST_F(X11DesktopTest, InsertAfterBottomAndTopRestackWithoutActivating)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "there is no placement to check");
    const xcb_window_t a = bed->StartTestClient(QStringLiteral("A"));
    const xcb_window_t b = bed->StartTestClient(QStringLiteral("B"));
    const xcb_window_t c = bed->StartTestClient(QStringLiteral("C"));
    const xcb_window_t d = bed->StartTestClient(QStringLiteral("D"));
    ASSERT_TRUE(a && b && c && d);
    const auto stacking = [&] {
        QVector<xcb_window_t> ours;
        for (xcb_window_t w : bed->StackingTopFirst())
            if (w == a || w == b || w == c || w == d)
                ours.append(w);
        return ours;
    };
    bed->Activate(d);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->ActiveWindow() == d && stacking().value(0) == d; }));
    const xcb_window_t active = d;

    ASSERT_TRUE(desktop->SetWindowPos(d, kInsertAfterBottom, 10, 10, 300, 200));
    EXPECT_EQ(bed->StackingTopFirst().constLast(), d);
    EXPECT_EQ(bed->FrameGeometry(d), QRect(10, 10, 300, 200));
    // Two windows above the one raised (the later ones): they stay in their order beneath it.
    QVector<xcb_window_t> raised = stacking();
    ASSERT_EQ(raised.indexOf(a), 2);
    raised.move(2, 0);
    ASSERT_TRUE(desktop->SetWindowPos(a, kInsertAfterTop, 400, 10, 300, 200));
    // Marco advertises no restack message, ignores it, and refuses a client's request to raise a
    // window without the focus: there only activation raises, which placing must not do.
    if (bed->WindowManager() != QLatin1String("marco")) {
        EXPECT_EQ(bed->StackingTopFirst().constFirst(), a);
        EXPECT_EQ(stacking(), raised);
    }
    bed->Sync();
    // xfwm4 and icewm hand the focus to the window then on top when the focused one is lowered;
    // what counts everywhere is that raising a window does not activate it.
    const QString wm = bed->WindowManager();
    if (wm.startsWith(QLatin1String("xfwm4")) || wm == QLatin1String("icewm"))
        EXPECT_NE(bed->ActiveWindow(), a);
    else
        EXPECT_EQ(bed->ActiveWindow(), active);
}

TEST_F(X11DesktopTest, LaunchedApplicationAppears)
{
    ASSERT_TRUE(LaunchApplication(QStringLiteral("/usr/bin/xclock")));
    EXPECT_TRUE(bed->WaitUntil([&] { return bed->FindWindow(QStringLiteral("xclock")) != 0; }, 10000));
    EXPECT_FALSE(LaunchApplication(QStringLiteral("/nonexistent/program")));
}

TEST_F(X11DesktopTest, ForegroundChangesAreReported)
{
    const xcb_window_t a = bed->StartTestClient(QStringLiteral("A"));
    const xcb_window_t b = bed->StartTestClient(QStringLiteral("B"));
    ASSERT_TRUE(a && b);
    bed->Activate(b);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->ActiveWindow() == b; }));
    QVector<WindowHandle> reported;
    QObject::connect(desktop.get(), &WindowSystem::ForegroundChanged,
                     [&](WindowHandle window) { reported.append(window); });
    bed->Activate(a);
    ASSERT_TRUE(bed->WaitUntil([&] { return reported.contains(a); }));
    bed->Activate(b);
    ASSERT_TRUE(bed->WaitUntil([&] { return reported.constLast() == b; }));
    EXPECT_FALSE(reported.contains(0u));
}

TEST_F(X11DesktopTest, VanishedWindowsAnswerFailureValues)
{
    // Windows that end while they are enumerated, read and placed.
    QVector<qint64> pids;
    for (int i = 0; i < 6; ++i)
        pids.append(bed->Launch(XTestBed::TestClientPath(), {"--title", QStringLiteral("Gone %1").arg(i)}));
    ASSERT_TRUE(bed->WaitUntil([&] { return ManagedWindows().size() == 6; }, 10000));
    const QVector<WindowHandle> windows = ManagedWindows();
    for (int i = 0; i < windows.size(); ++i) {
        bed->Kill(pids[i]);
        for (WindowHandle w : windows) {
            Window record(w);
            record.SetExecutablePath(ExecutablePathOf(w));
            PlaceWindow(w, PlatformRect{10 * i, 10, 10 * i + 300, 300}, kInsertAfterTop);
        }
    }
    ASSERT_TRUE(bed->WaitUntil([&] { return ManagedWindows().isEmpty(); }));
    const WindowHandle gone = windows.first();
    PlatformRect rect{1, 2, 3, 4};
    WindowPlacement placement;
    EXPECT_FALSE(desktop->GetWindowRect(gone, rect));
    EXPECT_EQ(rect, (PlatformRect{1, 2, 3, 4}));
    EXPECT_FALSE(desktop->GetWindowPlacement(gone, placement));
    EXPECT_FALSE(desktop->ShowWindow(gone, kShowNormal));
    EXPECT_FALSE(desktop->SetWindowPos(gone, kInsertAfterTop, 0, 0, 100, 100));
    EXPECT_FALSE(desktop->IsResizable(gone));
    EXPECT_FALSE(desktop->BringToFront(gone));
    EXPECT_TRUE(desktop->WindowText(gone).isEmpty());
    EXPECT_TRUE(desktop->ClassName(gone).isEmpty());
    EXPECT_EQ(desktop->ProcessIdOf(gone), 0u);
}

TEST_F(X11DesktopTest, ResizabilityFollowsSizeHints)
{
    const xcb_window_t fixed = bed->StartTestClient(QStringLiteral("Fixed"), {"--fixed"});
    const xcb_window_t free = bed->StartTestClient(QStringLiteral("Free"));
    ASSERT_TRUE(fixed && free);
    EXPECT_FALSE(IsResizableWindow(fixed));
    EXPECT_TRUE(IsResizableWindow(free));
}

TEST_F(X11DesktopTest, LosingTheServerIsReported)
{
    QSignalSpy lost(desktop.get(), &WindowSystem::ConnectionLost);
    bed->Stop();
    EXPECT_TRUE(lost.wait(10000));
    EXPECT_TRUE(desktop->TopLevelWindows().isEmpty());
    EXPECT_FALSE(desktop->SetWindowPos(1, kInsertAfterTop, 0, 0, 10, 10));
}

TEST_F(X11TwoMonitorTest, ScreensWorkAreasAndPicture)
{
    const QVector<ScreenInfo> screens = desktop->Screens();
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(screens[0].geometry, QRect(0, 0, 1920, 1080));
    // The dock's 32 pixels, and what the window manager's own panels take.
    EXPECT_EQ(screens[0].available, QRect(0, 0, 1920, 1080 - 32) & bed->PanelFreeArea(0));
    EXPECT_EQ(screens[1].geometry, QRect(1920, 0, 1280, 1024));
    EXPECT_EQ(screens[1].available, bed->PanelFreeArea(1)); // the dock's band misses it
    EXPECT_EQ(desktop->PrimaryScreen(), 0);

    EXPECT_EQ(ScreenAt(QPoint(2000, 500)).index, 1);
    EXPECT_EQ(ScreenAt(QPoint(2000, 500)).available, bed->PanelFreeArea(1));
    EXPECT_EQ(ScreenAt(QPoint(100, 100)).index, 0);
    EXPECT_EQ(ScreenAt(QPoint(2500, 1050)).index, 0); // below the second monitor: the primary

    const QRect all = VirtualDesktopRect();
    EXPECT_EQ(all, QRect(0, 0, 3200, 1080));
    const QImage picture = desktop->GrabDesktop(all);
    EXPECT_EQ(picture.size(), QSize(3200, 1080));
    EXPECT_EQ(desktop->GrabDesktop(QRect(3000, 1000, 400, 200)).size(), QSize(400, 200));
}

TEST_F(X11DesktopTest, WorkAreasLoseTheStrutsOfDocksOnEveryEdge)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "it lists no docks, and work areas serve only placement");
    XTestBed::Options options;
    options.twoMonitors = true;
    StartDesktop(options);
    // Monitor 0: 1920x1080 at (0,0); monitor 1: 1280x1024 at (1920,0) on a 3200x1080 root. Struts
    // count from the root's edges, so a dock on an inner edge or on the shorter monitor's bottom
    // reserves a band across the other monitor or the gap too: only the monitor the dock is on loses it.
    const QRect whole0(0, 0, 1920, 1080), whole1(1920, 0, 1280, 1024);
    struct Case
    {
        Qt::Edge edge;
        int monitor;
        QRect available0, available1;
    };
    const Case cases[] = {
        {Qt::BottomEdge, 0, QRect(0, 0, 1920, 1048), whole1},
        {Qt::BottomEdge, 1, whole0, QRect(1920, 0, 1280, 992)},
        {Qt::TopEdge, 0, QRect(0, 32, 1920, 1048), whole1},
        {Qt::TopEdge, 1, whole0, QRect(1920, 32, 1280, 992)},
        {Qt::LeftEdge, 0, QRect(32, 0, 1888, 1080), whole1},
        {Qt::LeftEdge, 1, whole0, QRect(1952, 0, 1248, 1024)},
        {Qt::RightEdge, 0, QRect(0, 0, 1888, 1080), whole1},
        {Qt::RightEdge, 1, whole0, QRect(1920, 0, 1248, 1024)},
    };
    // The window manager's own panels (a task bar) keep their room beside each dock.
    const QRect free0 = bed->PanelFreeArea(0), free1 = bed->PanelFreeArea(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge << ", monitor " << c.monitor);
        QRect available0 = c.available0 & PanelFreeBesideDock(*bed, 0, c.edge, c.monitor);
        const QRect available1 = c.available1 & PanelFreeBesideDock(*bed, 1, c.edge, c.monitor);
        // A window manager may keep windows from more than the strut says: xfwm4 measures a strut on
        // an inner edge from its monitor's own edge (1920 - 1312 on the first), maximises windows
        // within the rest and publishes that as its work area, which covers the first monitor only.
        const auto reserved0 = [&] {
            const QRect published = bed->WorkArea();
            return whole0.contains(published) ? available0 & published : available0;
        };
        qint64 pid = 0;
        const xcb_window_t dock = bed->StartDock(c.edge, c.monitor, 32, &pid);
        ASSERT_NE(dock, 0u);
        // The window manager's notices of the dock may still be on their way: wait for them.
        bed->WaitUntil([&] { return desktop->Screens().value(0).available == reserved0() &&
                                    desktop->Screens().value(1).available == available1; }, 3000);
        available0 = reserved0();
        const QVector<ScreenInfo> screens = desktop->Screens();
        ASSERT_EQ(screens.size(), 2);
        EXPECT_EQ(screens[0].geometry, whole0);
        EXPECT_EQ(screens[1].geometry, whole1);
        EXPECT_EQ(screens[0].available, available0);
        EXPECT_EQ(screens[1].available, available1);
        bed->Kill(pid);
        ASSERT_TRUE(bed->WaitUntil([&] { return bed->IsForgotten(dock); }));
    }
    bed->WaitUntil([&] { return desktop->Screens().value(0).available == free0 &&
                                desktop->Screens().value(1).available == free1; }, 3000);
    const QVector<ScreenInfo> undocked = desktop->Screens();
    ASSERT_EQ(undocked.size(), 2);
    EXPECT_EQ(undocked[0].available, free0);
    EXPECT_EQ(undocked[1].available, free1);
}

TEST_F(X11DesktopTest, TheTestBedsDockReservesTheBottomOfEitherMonitor)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "it lists no docks, and work areas serve only placement");
    struct Case
    {
        int dockMonitor;
        QRect available0, available1;
    };
    const Case cases[] = {
        {0, QRect(0, 0, 1920, 1048), QRect(1920, 0, 1280, 1024)}, // trayer
        {1, QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 992)},  // our dock: trayer's strut would miss it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dockMonitor);
        XTestBed::Options options;
        options.twoMonitors = true;
        options.dock = true;
        options.dockMonitor = c.dockMonitor;
        StartDesktop(options);
        const QRect available0 = c.available0 & PanelFreeBesideDock(*bed, 0, Qt::BottomEdge, c.dockMonitor),
                    available1 = c.available1 & PanelFreeBesideDock(*bed, 1, Qt::BottomEdge, c.dockMonitor);
        const QVector<ScreenInfo> screens = desktop->Screens();
        ASSERT_EQ(screens.size(), 2);
        EXPECT_EQ(screens[0].available, available0);
        EXPECT_EQ(screens[1].available, available1);
        EXPECT_EQ(ScreenAt(QPoint(2500, 500)).available, available1);
    }
}

TEST_F(X11DesktopTest, TheWorkAreaIsWhereTheWindowManagerMaximisesAWindow)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "it maximises no window");
    // The window manager's own panels (a task bar outside the client list, a tool bar only its
    // work area tells of) and our docks: a maximised window fills exactly the room they leave,
    // and that is the work area. Docks come and go while the window stays maximised.
    const xcb_window_t window = bed->StartTestClient(QStringLiteral("Maximised"));
    ASSERT_NE(window, 0u);
    bed->SetMaximized(window, true);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->State(window).maximized; }));
    // What a maximised frame covers: some window managers (icewm) push its side borders past the
    // edges of the room, so that the title bar and the window meet them.
    const auto covered = [&] {
        const QRect frame = bed->FrameGeometry(window);
        const int border = bed->Cardinals(window, "_NET_FRAME_EXTENTS").value(0);
        const QRect inner = frame.adjusted(border, border, -border, -border);
        return inner.top() == desktop->Screens().value(0).available.top() ? inner : frame;
    };
    const auto agree = [&] { return desktop->Screens().value(0).available == covered(); };
    EXPECT_TRUE(bed->WaitUntil(agree, 5000));
    EXPECT_EQ(desktop->Screens().value(0).available, covered()) << "without a dock";
    for (const Qt::Edge edge : {Qt::TopEdge, Qt::RightEdge}) {
        SCOPED_TRACE(testing::Message() << "dock on edge " << edge);
        qint64 pid = 0;
        const xcb_window_t dock = bed->StartDock(edge, 0, 40, &pid);
        ASSERT_NE(dock, 0u);
        EXPECT_TRUE(bed->WaitUntil(agree, 5000));
        EXPECT_EQ(desktop->Screens().value(0).available, covered());
        EXPECT_NE(desktop->Screens().value(0).available, bed->PanelFreeArea(0));
        bed->Kill(pid);
        ASSERT_TRUE(bed->WaitUntil([&] { return bed->IsForgotten(dock); }));
    }
}

TEST_F(X11DesktopTest, DescribingManyWindowsAnswersWhatTheSingleQueriesAnswer)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "it maximises and minimises no window");
    const xcb_window_t normal = bed->StartTestClient(QStringLiteral("Normal"));
    const xcb_window_t maximised = bed->StartTestClient(QStringLiteral("Maximised"));
    const xcb_window_t minimised = bed->StartTestClient(QStringLiteral("Minimised"));
    const xcb_window_t eyes = bed->LaunchAndWait(QStringLiteral("/usr/bin/xeyes"), {}, QStringLiteral("xeyes"));
    ASSERT_TRUE(normal && maximised && minimised && eyes);
    const qint64 pid = bed->Launch(XTestBed::TestClientPath(), {"--title", "Killed"});
    xcb_window_t killed = 0;
    ASSERT_TRUE(bed->WaitUntil([&] { return (killed = bed->FindWindow(QStringLiteral("Killed"))) != 0; }));
    // A maximised window's placement keeps the normal rectangle seen before.
    WindowPlacement before;
    ASSERT_TRUE(desktop->GetWindowPlacement(maximised, before));
    bed->SetMaximized(maximised, true);
    ASSERT_TRUE(desktop->ShowWindow(minimised, kShowMinimized));
    // Until the frame has settled too (a compositing manager animates it), or the batch and the
    // single queries after it would read two moments of it.
    ASSERT_TRUE(bed->WaitUntil([&] {
        return bed->State(maximised).maximized && ToQRect(Rect(maximised)) == bed->FrameGeometry(maximised);
    }));
    bed->Kill(pid);
    // The window manager drops the window from its stacking list and its client list in two
    // changes, which may arrive apart: wait for the client list, which the backend reads.
    ASSERT_TRUE(bed->WaitUntil([&] { return !bed->StackingTopFirst().contains(killed) && !desktop->IsWindowVisible(killed); }));

    const QVector<WindowHandle> handles{normal, maximised, 0, minimised, eyes, killed};
    const QVector<WindowDescription> described = desktop->DescribeWindows(handles);
    ASSERT_EQ(described.size(), handles.size());
    for (int i = 0; i < handles.size(); ++i) {
        const WindowHandle w = handles[i];
        const WindowDescription& d = described[i];
        SCOPED_TRACE(testing::Message() << "window " << w);
        EXPECT_EQ(d.handle, w);
        EXPECT_EQ(d.visible, desktop->IsWindowVisible(w));
        EXPECT_EQ(d.title, desktop->WindowText(w));
        EXPECT_EQ(d.className, desktop->ClassName(w));
        PlatformRect rect;
        WindowPlacement placement;
        placement.length = WindowPlacement::kLength;
        desktop->GetWindowRect(w, rect);
        desktop->GetWindowPlacement(w, placement);
        EXPECT_EQ(d.rect, rect);
        EXPECT_EQ(d.placement, placement);
        EXPECT_EQ(d.processId, desktop->ProcessIdOf(w));
        EXPECT_EQ(d.executablePath, ExecutablePathOf(w));
    }
    EXPECT_EQ(described[0].placement.showCmd, kShowNormal);
    EXPECT_EQ(described[1].placement.showCmd, kShowMaximized);
    EXPECT_EQ(described[1].placement.rcNormalPosition, before.rcNormalPosition);
    EXPECT_EQ(described[3].placement.showCmd, kShowMinimized);
    EXPECT_EQ(described[4].executablePath, QStringLiteral("/usr/bin/xeyes")); // pid through X-Resource
    for (int none : {2, 5}) {
        EXPECT_FALSE(described[none].visible);
        EXPECT_TRUE(described[none].title.isEmpty());
        EXPECT_EQ(described[none].rect, PlatformRect());
        EXPECT_EQ(described[none].processId, 0u);
    }
}

TEST_F(X11DesktopTest, ScreensFollowADockThatChangesItsStrut)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "it lists no docks, and work areas serve only placement");
    bed.reset();
    XTestBed::Options options;
    options.twoMonitors = true;
    StartDesktop(options);
    const QRect whole0 = bed->PanelFreeArea(0), whole1 = bed->PanelFreeArea(1);
    ASSERT_EQ(desktop->Screens().value(0).available, whole0);
    qint64 pid = 0;
    const xcb_window_t dock = bed->StartDock(Qt::BottomEdge, 0, 32, &pid);
    ASSERT_NE(dock, 0u);
    // The window manager's notices of the new dock may still be on their way: wait for them.
    bed->WaitUntil([&] { return desktop->Screens().value(0).available == (QRect(0, 0, 1920, 1048) & whole0); }, 3000);
    EXPECT_EQ(desktop->Screens().value(0).available, QRect(0, 0, 1920, 1048) & whole0);
    // Another client changes the dock's strut; the cached work area follows.
    xcb_connection_t* c = bed->Connection();
    const quint32 strut[12] = {0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 1919};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, dock, bed->Atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32,
                        12, strut);
    bed->Sync();
    bed->WaitUntil([&] { return desktop->Screens().value(0).available == (QRect(0, 0, 1920, 980) & whole0); }, 3000);
    EXPECT_EQ(desktop->Screens().value(0).available, QRect(0, 0, 1920, 980) & whole0);
    EXPECT_EQ(desktop->Screens().value(1).available, whole1);
    bed->Kill(pid);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->IsForgotten(dock); }));
    bed->WaitUntil([&] { return desktop->Screens().value(0).available == whole0; }, 3000);
    EXPECT_EQ(desktop->Screens().value(0).available, whole0);
}

TEST_F(X11DesktopTest, HotkeysFollowTheirKeysToANewKeyboardMapping)
{
    // Ctrl+Alt+Q, then Q moved to a keycode that had no symbol: the press there must still reach us.
    ASSERT_TRUE(desktop->RegisterHotKey(0, 7, kModAlt | kModControl, 'Q'));
    QSignalSpy pressed(desktop.get(), &WindowSystem::HotkeyMessage);
    ASSERT_EQ(bed->Run(QStringLiteral("xdotool"), {"key", "ctrl+alt+q"}), 0);
    ASSERT_TRUE(pressed.wait(5000));

    xcb_connection_t* c = bed->Connection();
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    std::unique_ptr<xcb_keycode_t, decltype(&::free)> old(xcb_key_symbols_get_keycode(symbols, XK_q), &::free);
    ASSERT_TRUE(old);
    int spare = 0;
    for (int code = 255; code > 8 && !spare; --code) {
        if (xcb_key_symbols_get_keysym(symbols, xcb_keycode_t(code), 0) == XCB_NO_SYMBOL)
            spare = code;
    }
    xcb_key_symbols_free(symbols);
    ASSERT_NE(spare, 0);
    ASSERT_EQ(bed->Run(QStringLiteral("xmodmap"), {"-e", QStringLiteral("keycode %1 = NoSymbol").arg(old.get()[0]),
                                                   "-e", QStringLiteral("keycode %1 = q Q").arg(spare)}),
              0);
    // Grabbed again on the new keycode once the backend saw the mapping change: another client
    // cannot take it then.
    const uint16_t ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    ASSERT_TRUE(bed->WaitUntil([&] {
        std::unique_ptr<xcb_generic_error_t, decltype(&::free)> refused(
            xcb_request_check(c, xcb_grab_key_checked(c, 0, bed->Root(), ctrlAlt, xcb_keycode_t(spare),
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
            &::free);
        if (!refused)
            xcb_ungrab_key(c, xcb_keycode_t(spare), bed->Root(), ctrlAlt);
        return refused != nullptr;
    }));
    pressed.clear();
    ASSERT_EQ(bed->Run(QStringLiteral("xdotool"), {"key", "ctrl+alt+q"}), 0);
    ASSERT_TRUE(pressed.wait(5000));
    EXPECT_EQ(pressed.first().value(0).toUInt(), 7u);
}

namespace {
QStringList* x11Messages = nullptr;

void KeepX11Messages(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (x11Messages && context.category && QLatin1String(context.category) == QLatin1String("brivane.x11"))
        x11Messages->append(message);
}
} // namespace

TEST_F(X11DesktopTest, ErrorsOfRequestsWithoutReplyAreLoggedWithRequestResourceAndCode)
{
    QStringList messages;
    x11Messages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(KeepX11Messages);
    xcb_connection_t* c = xcb_connect(bed->Display().toLatin1().constData(), nullptr);
    {
        X11EventPump pump(c, [](const xcb_generic_event_t*) {}, [](xcb_generic_event_t*) {});
        // ChangeWindowAttributes (request 2) of a window that does not exist: BadWindow (3).
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, 0x1fffff, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        QDeadlineTimer deadline(5000);
        while (messages.isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    xcb_disconnect(c);
    qInstallMessageHandler(previous);
    x11Messages = nullptr;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QLatin1String("X error 3 ")));
    EXPECT_TRUE(messages[0].contains(QLatin1String("request 2.")));
    EXPECT_TRUE(messages[0].contains(QLatin1String("0x1fffff")));
}

// The owner of a window: the server's word before the client's, the executable even after an
// upgrade replaced it, and no local process at all for a client of another machine.
TEST_F(X11DesktopTest, OwnersComeFromTheServerAndOnlyFromThisMachine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("client"));
    ASSERT_TRUE(QFile::copy(XTestBed::TestClientPath(), copy));
    const qint64 pid = bed->Launch(copy, {"--title", "Owned"});
    xcb_window_t w = 0;
    ASSERT_TRUE(bed->WaitUntil([&] { return (w = bed->FindWindow(QStringLiteral("Owned"))) != 0 && bed->IsManaged(w); }));
    // An upgrade: the running file is removed and a new one takes its path.
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_TRUE(QFile::copy(XTestBed::TestClientPath(), copy));

    xcb_connection_t* c = bed->Connection();
    auto setText = [&](xcb_atom_t property, const QByteArray& text) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_STRING, 8, uint32_t(text.size()),
                            text.constData());
        bed->Sync();
    };
    // A stale or lying _NET_WM_PID: this test's own process.
    const uint32_t wrongPid = uint32_t(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, bed->Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &wrongPid);
    bed->Sync();

    const struct {
        const char* machine; // nullptr: no WM_CLIENT_MACHINE
        bool local;
    } cases[] = {
        {nullptr, true},
        {"elsewhere.invalid", false},
        {"localhost", true},
        {"", true}, // the host's own name, set below
    };
    for (const auto& m : cases) {
        const QByteArray machine = m.machine && *m.machine ? QByteArray(m.machine)
                                                           : QSysInfo::machineHostName().toUtf8();
        SCOPED_TRACE(m.machine ? machine.constData() : "(none)");
        if (m.machine)
            setText(XCB_ATOM_WM_CLIENT_MACHINE, machine);
        const QVector<WindowDescription> d = desktop->DescribeWindows({w});
        ASSERT_EQ(d.size(), 1);
        EXPECT_EQ(desktop->ProcessIdOf(w), m.local ? quint32(pid) : 0u);
        EXPECT_EQ(d[0].processId, m.local ? quint32(pid) : 0u);
        EXPECT_EQ(d[0].executablePath, m.local ? copy : QString());
    }
    EXPECT_EQ(desktop->ExecutablePathOfProcess(quint32(pid)), copy);
}

// X11 gives a destroyed window's id to the next window: the backend says when a window it acted
// on is gone.
TEST_F(X11DesktopTest, ADestroyedWindowIsReported)
{
    const qint64 pid = bed->Launch(XTestBed::TestClientPath(), {"--title", "Short-lived"});
    xcb_window_t w = 0;
    ASSERT_TRUE(bed->WaitUntil([&] { return (w = bed->FindWindow(QStringLiteral("Short-lived"))) != 0 && bed->IsManaged(w); }));
    QSignalSpy destroyed(desktop.get(), &WindowSystem::WindowDestroyed);
    ASSERT_TRUE(desktop->SetWindowPos(w, 0, 50, 60, 300, 200));
    bed->Kill(pid);
    EXPECT_TRUE(bed->WaitUntil([&] {
        for (const QList<QVariant>& args : destroyed)
            if (args.value(0).value<WindowHandle>() == w)
                return true;
        return false;
    }, 10000));
}

// RandR and X-Resource are optional: without them the root is the one monitor and owners come
// from _NET_WM_PID alone; the connection lives on.
TEST_F(X11DesktopTest, AServerWithoutOptionalExtensionsStillServes)
{
    // Mutter reads its monitors only through RandR: without it, it manages no window at all.
    if (bed->WindowManager() == QLatin1String("mutter"))
        GTEST_SKIP() << "mutter cannot run on a server without RandR";
    XTestBed::Options options;
    options.withoutOptionalExtensions = true;
    StartDesktop(options);
    const qint64 pid = bed->Launch(XTestBed::TestClientPath(), {"--title", "With pid"});
    bed->Launch(XTestBed::TestClientPath(), {"--title", "Without pid", "--no-pid"});
    xcb_window_t with = 0, without = 0;
    ASSERT_TRUE(bed->WaitUntil([&] {
        with = bed->FindWindow(QStringLiteral("With pid"));
        without = bed->FindWindow(QStringLiteral("Without pid"));
        return with && without && bed->IsManaged(with) && bed->IsManaged(without);
    }));
    QSignalSpy lost(desktop.get(), &WindowSystem::ConnectionLost);
    const QVector<ScreenInfo> screens = desktop->Screens();
    ASSERT_EQ(screens.size(), 1);
    EXPECT_EQ(screens[0].geometry, QRect(0, 0, 1920, 1080));
    EXPECT_EQ(desktop->ProcessIdOf(with), quint32(pid));
    EXPECT_EQ(desktop->ProcessIdOf(without), 0u);
    const QVector<WindowDescription> d = desktop->DescribeWindows({with, without});
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].processId, quint32(pid));
    EXPECT_EQ(d[1].processId, 0u);
    EXPECT_EQ(desktop->WindowText(with), QStringLiteral("With pid")); // still connected
    QCoreApplication::processEvents();
    EXPECT_EQ(lost.count(), 0);
}

// The tray host is followed: its end and the start of a new one are reported.
TEST_F(X11DesktopTest, TheSystemTrayIsFollowed)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "it lists no docks, and the test bed's tray host is one");
    // Some window managers' panels host a tray of their own (icewm's task bar, fluxbox's tool bar).
    const bool panelTray = bed->HasSystemTray();
    EXPECT_EQ(desktop->HasSystemTray(), panelTray);
    if (panelTray)
        GTEST_SKIP() << "the window manager's panel hosts the tray: a host the test can end cannot take its place";
    XTestBed::Options options;
    options.dock = true; // trayer
    StartDesktop(options);
    ASSERT_TRUE(bed->WaitUntil([&] { return desktop->HasSystemTray(); }));
    QSignalSpy changed(desktop.get(), &WindowSystem::SystemTrayChanged);
    bed->Kill(bed->DockPid());
    ASSERT_TRUE(bed->WaitUntil([&] { return !changed.isEmpty(); }, 10000));
    EXPECT_FALSE(changed.takeFirst().value(0).toBool());
    EXPECT_FALSE(desktop->HasSystemTray());

    bed->Launch(QStringLiteral("trayer"), {"--edge", "top", "--height", "24"});
    ASSERT_TRUE(bed->WaitUntil([&] { return !changed.isEmpty(); }, 10000));
    EXPECT_TRUE(changed.takeFirst().value(0).toBool());
    EXPECT_TRUE(desktop->HasSystemTray());
}
