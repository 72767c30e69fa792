// Restoring a snapshot: which live window each entry finds, what is launched, how long restore
// waits, where windows end up and in which stacking, and what is never touched.
#include "desktop/DesktopWindows.h"
#include "snapshots/Snapshot.h"
#include "snapshots/SnapshotsSerializer.h"

#include "support/FakeDesktopTest.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kXterm = QStringLiteral("/usr/bin/xterm");
const QString kXclock = QStringLiteral("/usr/bin/xclock");
const QString kOwn = QStringLiteral("/opt/brivane/bin/brivane"); // the fake desktop's own executable

class RestoreTest : public FakeDesktopTest
{
protected:
    void SetUp() override { AddPrimaryScreen(); }

    Snapshot Record()
    {
        Snapshot snapshot;
        snapshot.CaptureWindows();
        return snapshot;
    }

    /// Restores with a wait that only counts, so the test never sleeps.
    void Restore(Snapshot& snapshot, WindowHandle own = 0)
    {
        desktop.ClearCalls();
        enumerationsBefore = desktop.EnumerationCount();
        result = snapshot.Restore(own, [this] {
            ++waits;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            busyDuringWait = cursor && cursor->shape() == Qt::WaitCursor;
        });
    }

    QStringList Launches() const { return desktop.CallsMatching({QStringLiteral("StartProcess")}); }
    int Passes() const { return desktop.EnumerationCount() - enumerationsBefore - 1; } // less the live list
    QStringList ActingOn(WindowHandle w) const
    {
        const QString h = QStringLiteral("0x") + QString::number(w, 16);
        QStringList acting;
        for (const QString& call : desktop.CallsMatching({QStringLiteral("SetWindowPos("), QStringLiteral("ShowWindow(")}))
            if (call.contains(QStringLiteral("(") + h + QStringLiteral(",")))
                acting.append(call);
        return acting;
    }
    const FakeWindow& W(WindowHandle w) const { return *desktop.Find(w); }

    RestoreResult result; // what the last restore reported
    int waits = 0;
    bool busyDuringWait = false;
    int enumerationsBefore = 0;
};

TEST_F(RestoreTest, AllPresentReturnToTheirStateAndEverythingElseIsMinimised)
{
    const WindowHandle clock = AddAppWindow(QStringLiteral("xclock"), PlatformRect{700, 100, 900, 300}, kXclock);
    desktop.ShowWindow(clock, kShowMaximized);
    const WindowHandle term = AddAppWindow(QStringLiteral("xterm"), PlatformRect{10, 20, 610, 420}, kXterm);
    Snapshot snapshot = Record();

    desktop.SetWindowPos(term, kInsertAfterTop, 300, 300, 200, 200);
    desktop.ShowWindow(clock, kShowMinimized);
    const WindowHandle other = AddAppWindow(QStringLiteral("eyes"), PlatformRect{0, 0, 100, 100});
    Restore(snapshot);

    EXPECT_TRUE(Launches().isEmpty());
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(W(term).rect, (PlatformRect{10, 20, 610, 420}));
    EXPECT_EQ(W(term).showState, kShowNormal);
    EXPECT_EQ(W(clock).showState, kShowMaximized);
    EXPECT_EQ(W(other).showState, kShowMinimized);
    EXPECT_EQ(result.placed, 2);
    EXPECT_EQ(result.started, 0);
    EXPECT_EQ(result.minimized, 1);
    // The recorded windows at the bottom in recorded order, below the ones outside the snapshot.
    EXPECT_EQ(desktop.ZOrder(), (QVector<WindowHandle>{other, term, clock}));
}

TEST_F(RestoreTest, StackingFollowsTheSnapshotWhateverTheCurrentOrder)
{
    const WindowHandle a = AddAppWindow(QStringLiteral("a"), PlatformRect{0, 0, 100, 100}, QStringLiteral("/bin/a"));
    const WindowHandle b = AddAppWindow(QStringLiteral("b"), PlatformRect{0, 0, 100, 100}, QStringLiteral("/bin/b"));
    const WindowHandle c = AddAppWindow(QStringLiteral("c"), PlatformRect{0, 0, 100, 100}, QStringLiteral("/bin/c"));
    Snapshot snapshot = Record(); // c, b, a
    desktop.BringToFront(a);
    desktop.BringToFront(b);
    Restore(snapshot);
    EXPECT_EQ(desktop.ZOrder(), (QVector<WindowHandle>{c, b, a}));
}

TEST_F(RestoreTest, ClosedWindowAdoptsAnUnrecordedWindowOfTheSameExecutable)
{
    const WindowHandle old = AddAppWindow(QStringLiteral("xterm"), PlatformRect{10, 20, 610, 420}, kXterm);
    Snapshot snapshot = Record();
    desktop.RemoveWindow(old);
    const WindowHandle fresh = AddAppWindow(QStringLiteral("xterm"), PlatformRect{500, 500, 700, 700}, kXterm);
    Restore(snapshot);

    EXPECT_TRUE(Launches().isEmpty());
    EXPECT_EQ(snapshot.GetWindows()[0].GetHwnd(), fresh);
    EXPECT_EQ(W(fresh).rect, (PlatformRect{10, 20, 610, 420}));
    EXPECT_EQ(W(fresh).showState, kShowNormal);
}

TEST_F(RestoreTest, StatesComeBackOnTheRecordedRectangleWhereTheDesktopOffersThem)
{
    // Each window was placed elsewhere since, which took it out of its state.
    struct Case
    {
        const char* name;
        quint32 states;
        quint32 offered; // the states the desktop can put a window into
        bool complete;   // every recorded state came back
    };
    const quint32 all = kStateMaximizedVert | kStateMaximizedHorz | kStateFullscreen | kStateShaded;
    const Case cases[] = {
        {"half-maximised vertically", kStateMaximizedVert, all, true},
        {"half-maximised horizontally", kStateMaximizedHorz, all, true},
        {"fullscreen", kStateFullscreen, all, true},
        {"shaded and half-maximised", kStateShaded | kStateMaximizedVert, all, true},
        {"shaded where nothing shades", kStateShaded | kStateMaximizedVert, all & ~kStateShaded, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.SetSupportedStates(c.offered);
        const WindowHandle w = AddAppWindow(QStringLiteral("w"), PlatformRect{0, 0, 960, 1040}, kXterm);
        desktop.Find(w)->states = c.states;
        Snapshot snapshot = Record();
        ASSERT_EQ(snapshot.GetWindows()[0].GetStates(), c.states);
        desktop.SetWindowPos(w, kInsertAfterTop, 300, 300, 200, 200);
        ASSERT_EQ(W(w).states, 0u);
        Restore(snapshot);

        EXPECT_EQ(W(w).rect, (PlatformRect{0, 0, 960, 1040}));
        EXPECT_EQ(W(w).states, c.states & c.offered);
        // Placed first, since a placement leaves every state; then the states.
        const QStringList calls =
            desktop.CallsMatching({QStringLiteral("SetWindowPos("), QStringLiteral("SetWindowStates(")});
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.last(), QStringLiteral("SetWindowStates(0x%1, %2)").arg(w, 0, 16).arg(c.states));
        EXPECT_EQ(snapshot.GetWindows()[0].Restore(kInsertAfterBottom), c.complete);
        desktop.RemoveWindow(w);
    }
}

TEST_F(RestoreTest, RecordedWindowsOnOtherWorkspacesAreBroughtHereAndOthersThereLeftAlone)
{
    const WindowHandle term = AddAppWindow(QStringLiteral("xterm"), PlatformRect{10, 20, 610, 420}, kXterm);
    const WindowHandle clock =
        AddAppWindow(QStringLiteral("xclock"), PlatformRect{700, 100, 900, 300}, kXclock);
    const WindowHandle gone =
        AddAppWindow(QStringLiteral("editor"), PlatformRect{50, 500, 650, 900}, QStringLiteral("/bin/ed"));
    Snapshot snapshot = Record();
    desktop.AddLaunchable(kXterm, FakeWindow{});
    desktop.AddLaunchable(QStringLiteral("/bin/ed"), FakeWindow{});

    // The user sends the terminal to another workspace, closes the editor (another editor window
    // is open on another workspace), and leaves an unrecorded window on another one.
    desktop.Find(term)->elsewhere = true;
    desktop.RemoveWindow(gone);
    const WindowHandle editorThere =
        AddAppWindow(QStringLiteral("editor 2"), PlatformRect{0, 0, 10, 10}, QStringLiteral("/bin/ed"));
    desktop.Find(editorThere)->elsewhere = true;
    const WindowHandle away =
        AddAppWindow(QStringLiteral("away"), PlatformRect{5, 5, 300, 300}, QStringLiteral("/bin/away"));
    desktop.Find(away)->elsewhere = true;
    Restore(snapshot);

    EXPECT_TRUE(Launches().isEmpty());
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(snapshot.GetWindows()[2].GetHwnd(), term);
    EXPECT_EQ(snapshot.GetWindows()[0].GetHwnd(), editorThere);
    const QStringList calls = desktop.Calls();
    for (WindowHandle w : {term, editorThere}) {
        EXPECT_FALSE(W(w).elsewhere);
        // Brought here before it is placed.
        const int moved = calls.indexOf(QStringLiteral("MoveToCurrentWorkspace(0x%1)").arg(w, 0, 16));
        EXPECT_GE(moved, 0);
        EXPECT_LT(moved,
                  calls.indexOf(QRegularExpression(QStringLiteral("SetWindowPos\\(0x%1,.*").arg(w, 0, 16))));
    }
    EXPECT_EQ(W(term).rect, (PlatformRect{10, 20, 610, 420}));
    EXPECT_EQ(W(editorThere).rect, (PlatformRect{50, 500, 650, 900}));
    EXPECT_EQ(W(clock).rect, (PlatformRect{700, 100, 900, 300}));
    EXPECT_TRUE(W(away).elsewhere);
    EXPECT_EQ(W(away).showState, kShowNormal);
    EXPECT_TRUE(ActingOn(away).isEmpty());
    EXPECT_EQ(result.placed, 3);
    EXPECT_EQ(result.minimized, 0);

    // A window of the recorded executable here is adopted before one on another workspace.
    desktop.RemoveWindow(editorThere);
    const WindowHandle editorHere =
        AddAppWindow(QStringLiteral("editor 3"), PlatformRect{0, 0, 10, 10}, QStringLiteral("/bin/ed"));
    const WindowHandle editorAway =
        AddAppWindow(QStringLiteral("editor 4"), PlatformRect{0, 0, 10, 10}, QStringLiteral("/bin/ed"));
    desktop.Find(editorAway)->elsewhere = true;
    Restore(snapshot);
    EXPECT_EQ(snapshot.GetWindows()[0].GetHwnd(), editorHere);
    EXPECT_TRUE(W(editorAway).elsewhere);
    EXPECT_TRUE(Launches().isEmpty());
}

TEST_F(RestoreTest, TwoClosedWindowsOfOneApplicationStartItTwiceThenNeverAgain)
{
    const WindowHandle first = AddAppWindow(QStringLiteral("xclock"), PlatformRect{0, 0, 200, 200}, kXclock);
    const WindowHandle second = AddAppWindow(QStringLiteral("xclock"), PlatformRect{300, 0, 500, 200}, kXclock);
    Snapshot snapshot = Record();
    desktop.RemoveWindow(first);
    desktop.RemoveWindow(second);
    FakeWindow started;
    started.title = QStringLiteral("xclock");
    started.rect = PlatformRect{50, 50, 150, 150};
    desktop.AddLaunchable(kXclock, started);
    Restore(snapshot);

    EXPECT_EQ(Launches(), QStringList(2, QStringLiteral("StartProcess(/usr/bin/xclock)")));
    const WindowHandle a = snapshot.GetWindows()[0].GetHwnd();
    const WindowHandle b = snapshot.GetWindows()[1].GetHwnd();
    ASSERT_TRUE(desktop.Find(a) && desktop.Find(b));
    EXPECT_NE(a, b);
    EXPECT_EQ(W(a).rect, snapshot.GetWindows()[0].GetRect());
    EXPECT_EQ(W(b).rect, snapshot.GetWindows()[1].GetRect());
    EXPECT_EQ(result.started, 2);
    EXPECT_EQ(result.placed, 2);
    EXPECT_EQ(result.minimized, 0);

    // The new handles are in the snapshot now: a second restore finds both and starts nothing.
    Restore(snapshot);
    EXPECT_TRUE(Launches().isEmpty());
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(snapshot.GetWindows()[0].GetHwnd(), a);
}

TEST_F(RestoreTest, OnATilingDesktopOnlyTheClosedApplicationsComeBack)
{
    const WindowHandle term = AddAppWindow(QStringLiteral("xterm"), PlatformRect{10, 20, 610, 420}, kXterm);
    const WindowHandle clock = AddAppWindow(QStringLiteral("xclock"), PlatformRect{700, 100, 900, 300}, kXclock);
    Snapshot snapshot = Record();
    desktop.SetTiling(true);
    desktop.RemoveWindow(clock);
    desktop.SetWindowPos(term, kInsertAfterTop, 0, 0, 960, 1040); // its tile now
    const WindowHandle other = AddAppWindow(QStringLiteral("eyes"), PlatformRect{960, 0, 1920, 1040});
    FakeWindow started;
    started.title = QStringLiteral("xclock");
    started.rect = PlatformRect{960, 520, 1920, 1040};
    desktop.AddLaunchable(kXclock, started);
    Restore(snapshot);

    EXPECT_EQ(Launches(), QStringList{QStringLiteral("StartProcess(/usr/bin/xclock)")});
    // Topmost first: the clock's entry, then the terminal's.
    const WindowHandle back = snapshot.GetWindows()[0].GetHwnd();
    ASSERT_TRUE(desktop.Find(back));
    EXPECT_EQ(snapshot.GetWindows()[1].GetHwnd(), term);
    // The window manager keeps each window in its tile: nothing is moved, restacked or minimised.
    for (WindowHandle w : {term, back, other})
        EXPECT_TRUE(ActingOn(w).isEmpty()) << ActingOn(w).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(result.started, 1);
    EXPECT_EQ(result.placed, 0);
    EXPECT_EQ(result.minimized, 0);
}

TEST_F(RestoreTest, WaitsPassByPassUntilTheStartedWindowAppears)
{
    const WindowHandle old = AddAppWindow(QStringLiteral("xclock"), PlatformRect{0, 0, 200, 200}, kXclock);
    Snapshot snapshot = Record();
    desktop.RemoveWindow(old);
    FakeWindow started;
    started.title = QStringLiteral("xclock");
    desktop.AddLaunchable(kXclock, started, 3);
    Restore(snapshot);

    EXPECT_EQ(Passes(), 3);
    EXPECT_EQ(waits, 2);
    EXPECT_TRUE(busyDuringWait);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(W(snapshot.GetWindows()[0].GetHwnd()).rect, (PlatformRect{0, 0, 200, 200}));
}

TEST_F(RestoreTest, EntryThatFindsNothingWaitsEveryPassAndIsLeftAlone)
{
    // A process that could not be inspected: empty path, nothing to adopt, nothing to start. Its
    // old handle now names some other client's hidden window, which must stay hidden.
    FakeWindow reused;
    reused.title = QStringLiteral("hidden helper");
    reused.visible = false;
    const WindowHandle stale = desktop.AddWindow(reused);
    Snapshot snapshot;
    Window entry;
    entry.SetHwnd(stale);
    entry.SetShowState(kShowMaximized);
    entry.SetRect(PlatformRect{0, 0, 800, 600});
    snapshot.AddWindow(entry);
    Restore(snapshot);

    EXPECT_EQ(Passes(), Snapshot::kRestorePasses);
    EXPECT_EQ(waits, Snapshot::kRestorePasses - 1);
    EXPECT_TRUE(busyDuringWait);
    EXPECT_TRUE(ActingOn(stale).isEmpty());
    EXPECT_FALSE(W(stale).visible);
}

TEST_F(RestoreTest, AHandleNowNamingAnotherApplicationsWindowIsNotTheRecordedWindow)
{
    // The clock closed and the server gave its id to the next client's window.
    const WindowHandle clock = AddAppWindow(QStringLiteral("xclock"), PlatformRect{0, 0, 200, 200}, kXclock);
    Snapshot snapshot = Record();
    desktop.RemoveWindow(clock);
    FakeWindow eyes;
    eyes.hwnd = clock;
    eyes.title = QStringLiteral("xeyes");
    eyes.rect = PlatformRect{500, 500, 600, 600};
    eyes.pid = 77;
    desktop.AddProcess(77, QStringLiteral("/usr/bin/xeyes"));
    desktop.AddWindow(eyes);
    FakeWindow started;
    started.title = QStringLiteral("xclock");
    desktop.AddLaunchable(kXclock, started);
    Restore(snapshot);

    EXPECT_EQ(Launches(), QStringList{QStringLiteral("StartProcess(/usr/bin/xclock)")});
    const WindowHandle newClock = snapshot.GetWindows()[0].GetHwnd();
    EXPECT_NE(newClock, clock);
    EXPECT_EQ(W(newClock).rect, (PlatformRect{0, 0, 200, 200}));
    EXPECT_EQ(W(clock).showState, kShowMinimized); // the other window is outside the snapshot
}

TEST_F(RestoreTest, NoTwoEntriesShareAHandleAndSaveThenLoadKeepsEveryEntry)
{
    // The clock and one xeyes window are recorded; both close, and the server gives the clock's
    // id to a new xeyes window. The recorded xeyes adopts it; the clock, not startable, finds
    // nothing and must not keep the id as well.
    const WindowHandle clock = AddAppWindow(QStringLiteral("xclock"), PlatformRect{0, 0, 200, 200}, kXclock);
    const WindowHandle eyes = AddAppWindow(QStringLiteral("xeyes"), PlatformRect{300, 0, 400, 100}, QStringLiteral("/usr/bin/xeyes"));
    const WindowHandle term = AddAppWindow(QStringLiteral("xterm"), PlatformRect{0, 300, 400, 600}, kXterm);
    Snapshot snapshot = Record();
    desktop.RemoveWindow(clock);
    desktop.RemoveWindow(eyes);
    FakeWindow reused;
    reused.hwnd = clock;
    reused.title = QStringLiteral("xeyes");
    reused.pid = 90;
    desktop.AddProcess(90, QStringLiteral("/usr/bin/xeyes"));
    desktop.AddWindow(reused);
    Restore(snapshot);

    QHash<WindowHandle, QString> holders;
    for (const Window& entry : snapshot.GetWindows()) {
        if (entry.GetHwnd() != 0) {
            EXPECT_FALSE(holders.contains(entry.GetHwnd())) << "0x" << std::hex << entry.GetHwnd() << " is held twice";
            holders.insert(entry.GetHwnd(), entry.GetExecutablePath());
        }
    }
    EXPECT_EQ(holders.value(clock), QStringLiteral("/usr/bin/xeyes"));
    EXPECT_EQ(holders.value(term), kXterm);
    EXPECT_EQ(holders.size(), 2); // the clock's entry holds no window

    Snapshot loaded;
    SnapshotsSerializer::ParseSnapshot(SnapshotsSerializer::SnapshotToText(snapshot), loaded);
    ASSERT_EQ(loaded.WindowCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.GetWindows()[i].GetExecutablePath(), snapshot.GetWindows()[i].GetExecutablePath());

    // The next restore starts the clock again instead of taking some window for it.
    FakeWindow started;
    started.title = QStringLiteral("xclock");
    desktop.AddLaunchable(kXclock, started);
    Restore(loaded);
    EXPECT_EQ(Launches(), QStringList{QStringLiteral("StartProcess(/usr/bin/xclock)")});
    const auto clockEntry = std::find_if(loaded.GetWindows().cbegin(), loaded.GetWindows().cend(),
                                         [](const Window& w) { return w.GetExecutablePath() == kXclock; });
    ASSERT_NE(clockEntry, loaded.GetWindows().cend());
    EXPECT_NE(clockEntry->GetHwnd(), 0u);
    EXPECT_NE(clockEntry->GetHwnd(), clock);
}

struct OwnPathCase
{
    const char* path;
    bool launched;
};

void PrintTo(const OwnPathCase& c, std::ostream* os)
{
    *os << c.path;
}

class OwnExecutableTest : public RestoreTest, public testing::WithParamInterface<OwnPathCase>
{
};

TEST_P(OwnExecutableTest, TheProgramNeverStartsItself)
{
    Snapshot snapshot;
    Window entry;
    entry.SetHwnd(0x9999);
    entry.SetExecutablePath(QString::fromUtf8(GetParam().path));
    snapshot.AddWindow(entry);
    Restore(snapshot);
    EXPECT_EQ(Launches().size(), GetParam().launched ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, OwnExecutableTest,
                         testing::Values(OwnPathCase{"/opt/brivane/bin/brivane", false},
                                         OwnPathCase{"/home/u/build/brivane", false},
                                         OwnPathCase{"/usr/bin/notbrivane", true},
                                         OwnPathCase{"/usr/bin/brivane-helper", true}));

TEST_F(RestoreTest, MainWindowIsNeverMovedOrMinimised)
{
    const WindowHandle term = AddAppWindow(QStringLiteral("xterm"), PlatformRect{10, 20, 610, 420}, kXterm);
    const WindowHandle main = AddAppWindow(QStringLiteral("Brivane"), PlatformRect{100, 100, 860, 400}, kOwn);

    // Recorded in this run (it was transparent, not hidden, during the capture).
    Snapshot thisRun = Record();
    desktop.SetWindowPos(main, kInsertAfterTop, 900, 500, 760, 300);
    Restore(thisRun, main);
    EXPECT_TRUE(ActingOn(main).isEmpty());
    EXPECT_EQ(W(main).rect, (PlatformRect{900, 500, 1660, 800}));
    EXPECT_EQ(result.placed, 1); // the main window is not counted as placed
    EXPECT_EQ(result.minimized, 0);

    // Recorded in an earlier run under a handle that is gone: it adopts the main window by path.
    Snapshot earlierRun = thisRun;
    ASSERT_EQ(earlierRun.GetWindows()[0].GetHwnd(), main);
    earlierRun.GetWindows()[0].SetHwnd(0x7777);
    Restore(earlierRun, main);
    EXPECT_EQ(earlierRun.GetWindows()[0].GetHwnd(), main);
    EXPECT_TRUE(ActingOn(main).isEmpty());
    EXPECT_TRUE(Launches().isEmpty());

    // Not recorded at all (a snapshot taken without the main window): still not minimised.
    desktop.RemoveWindow(main);
    Snapshot withoutMain = Record();
    desktop.AddWindow(FakeWindow{main, QStringLiteral("Brivane"), QStringLiteral("FakeClass"),
                                 PlatformRect{900, 500, 1660, 800}, {}, kShowNormal, true, true, 7});
    desktop.AddProcess(7, kOwn);
    Restore(withoutMain, main);
    EXPECT_TRUE(ActingOn(main).isEmpty());
    EXPECT_EQ(W(main).showState, kShowNormal);
    EXPECT_EQ(W(term).rect, (PlatformRect{10, 20, 610, 420}));
}

} // namespace
