// The Win32 backend on real windows of another process (brivane-win32-testwindow), under Wine on
// a private X server or on Windows itself.
#include "TestWindowProcess.h"
#include "desktop/DragReportKind.h"
#include "desktop/win32/Win32WindowSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

WindowHandle Handle(HWND hwnd)
{
    return WindowHandle(reinterpret_cast<quintptr>(hwnd));
}

PlatformRect RectOf(HWND hwnd)
{
    RECT r = {};
    ::GetWindowRect(hwnd, &r);
    return PlatformRect{r.left, r.top, r.right, r.bottom};
}

int IndexOf(const QVector<WindowHandle>& windows, HWND hwnd)
{
    return windows.indexOf(Handle(hwnd));
}

// The z-order as the system's own window list gives it, topmost first.
QVector<WindowHandle> ZOrderFromTheTop()
{
    QVector<WindowHandle> order;
    for (HWND hwnd = GetTopWindow(nullptr); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT))
        order.append(Handle(hwnd));
    return order;
}

// Wine reports a minimised or maximised window's current rectangle as its restored one.
bool UnderWine()
{
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Starts xdotool, a program of the X server's side, from inside the Windows process: Wine runs a
// Unix program detached, without a handle to wait on, so callers wait for what its keys cause. Its
// commands run in order within one start; two starts may overtake each other.
bool StartXdoTool(const QString& arguments)
{
    const std::wstring program = L"Z:\\usr\\bin\\xdotool";
    std::wstring commandLine = (QStringLiteral("xdotool ") + arguments).toStdWString();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    if (process.hThread)
        CloseHandle(process.hThread);
    if (process.hProcess)
        CloseHandle(process.hProcess);
    return true;
}

class Win32WindowSystemTest : public ::testing::Test
{
protected:
    Win32WindowSystem ws;
};

TEST_F(Win32WindowSystemTest, EnumeratesAnotherProcesssWindowsWithTitlesClassesAndOwners)
{
    const QString className = TestWindowProcess::UniqueClassName();
    TestWindowProcess program(className, {QStringLiteral("--title"), QStringLiteral("Målaren – ünïcode"),
                                          QStringLiteral("--owned"), QStringLiteral("Owned tool")});
    const HWND owner = program.MainWindow();
    const HWND owned = program.OwnedWindow();
    ASSERT_TRUE(owner && owned);

    const QVector<WindowHandle> windows = ws.TopLevelWindows();
    EXPECT_EQ(windows, ZOrderFromTheTop());
    EXPECT_EQ(windows.count(Handle(owner)), 1);
    EXPECT_EQ(windows.count(Handle(owned)), 1);
    // An owned window stays above its owner.
    EXPECT_LT(IndexOf(windows, owned), IndexOf(windows, owner));
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);

    EXPECT_EQ(ws.WindowText(Handle(owner)), QStringLiteral("Målaren – ünïcode"));
    EXPECT_EQ(ws.WindowText(Handle(owned)), QStringLiteral("Owned tool"));
    EXPECT_EQ(ws.ClassName(Handle(owner)), className);
    EXPECT_EQ(ws.ClassName(Handle(owned)), className + QStringLiteral("Owned"));
    EXPECT_TRUE(ws.IsWindowVisible(Handle(owner)));

    const quint32 pid = ws.ProcessIdOf(Handle(owner));
    EXPECT_EQ(pid, program.ProcessId());
    EXPECT_EQ(ws.ProcessIdOf(Handle(owned)), pid);
    EXPECT_EQ(QDir::fromNativeSeparators(ws.ExecutablePathOfProcess(pid))
                  .compare(TestWindowProcess::ProgramPath(), Qt::CaseInsensitive),
              0)
        << ws.ExecutablePathOfProcess(pid).toStdString();
    EXPECT_TRUE(ws.OwnExecutablePath().endsWith(QStringLiteral("win32_backend_tests.exe"), Qt::CaseInsensitive));

    // Once the program has ended its handles name nothing.
    ASSERT_TRUE(program.Kill());
    EXPECT_FALSE(ws.TopLevelWindows().contains(Handle(owner)));
    PlatformRect untouched{1, 2, 3, 4};
    EXPECT_FALSE(ws.GetWindowRect(Handle(owner), untouched));
    EXPECT_EQ(untouched, (PlatformRect{1, 2, 3, 4}));
    EXPECT_EQ(ws.WindowText(Handle(owner)), QString());
    EXPECT_EQ(ws.ClassName(Handle(owner)), QString());
    EXPECT_EQ(ws.ProcessIdOf(Handle(owner)), 0u);
    EXPECT_FALSE(ws.ShowWindow(Handle(owner), kShowNormal));
}

TEST_F(Win32WindowSystemTest, TellsResizableWindowsFromFixedOnes)
{
    const QString sizable = TestWindowProcess::UniqueClassName();
    const QString fixed = TestWindowProcess::UniqueClassName();
    TestWindowProcess a(sizable);
    TestWindowProcess b(fixed, {QStringLiteral("--fixed")});
    ASSERT_TRUE(a.MainWindow() && b.MainWindow());
    EXPECT_TRUE(ws.IsResizable(Handle(a.MainWindow())));
    EXPECT_FALSE(ws.IsResizable(Handle(b.MainWindow())));
    EXPECT_FALSE(ws.IsResizable(0));
}

TEST_F(Win32WindowSystemTest, PlacesAnotherProcesssWindowExactlyWithoutActivatingIt)
{
    TestWindowProcess program(TestWindowProcess::UniqueClassName());
    const HWND hwnd = program.MainWindow();
    ASSERT_TRUE(hwnd);
    const HWND foreground = GetForegroundWindow();

    struct Case
    {
        int x, y, width, height;
    };
    const Case cases[] = {
        {10, 20, 400, 300},
        {-50, -30, 200, 150},  // partly above and left of the screen
        {900, 700, 500, 400},  // partly beyond the right and bottom edges
        {333, 222, 123, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        EXPECT_TRUE(ws.SetWindowPos(Handle(hwnd), kInsertAfterTop, c.x, c.y, c.width, c.height));
        const PlatformRect expected{c.x, c.y, c.x + c.width, c.y + c.height};
        PlatformRect rect;
        ASSERT_TRUE(ws.GetWindowRect(Handle(hwnd), rect));
        EXPECT_EQ(rect, expected);
        EXPECT_EQ(RectOf(hwnd), expected);
    }
    EXPECT_EQ(GetForegroundWindow(), foreground);
}

TEST_F(Win32WindowSystemTest, MinimisesMaximisesAndRestoresKeepingTheNormalRectangle)
{
    TestWindowProcess program(TestWindowProcess::UniqueClassName());
    const HWND hwnd = program.MainWindow();
    ASSERT_TRUE(hwnd);
    const PlatformRect normal{150, 120, 550, 420};
    ASSERT_TRUE(ws.SetWindowPos(Handle(hwnd), kInsertAfterTop, 150, 120, 400, 300));

    struct Case
    {
        quint32 command;
        quint32 showState;
    };
    const Case cases[] = {{kShowMinimized, kShowMinimized}, {kShowNormal, kShowNormal}, {kMinimize, kShowMinimized},
                          {kShowMaximized, kShowMaximized}, {kShowNormal, kShowNormal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command);
        EXPECT_TRUE(ws.ShowWindow(Handle(hwnd), c.command)); // it was visible before
        WindowPlacement placement;
        ASSERT_TRUE(ws.GetWindowPlacement(Handle(hwnd), placement));
        EXPECT_EQ(placement.length, WindowPlacement::kLength);
        EXPECT_EQ(placement.showCmd, c.showState);
        if (c.showState == kShowNormal || !UnderWine()) {
            EXPECT_EQ(placement.rcNormalPosition, normal);
        }
        EXPECT_EQ(bool(IsIconic(hwnd)), c.showState == kShowMinimized);
        EXPECT_EQ(bool(IsZoomed(hwnd)), c.showState == kShowMaximized);
        EXPECT_TRUE(ws.IsWindowVisible(Handle(hwnd))); // a minimised window is still visible
    }
    PlatformRect rect;
    ASSERT_TRUE(ws.GetWindowRect(Handle(hwnd), rect));
    EXPECT_EQ(rect, normal);

    // Brought to the front from the task bar's minimised state: restored, on top, the foreground.
    ASSERT_TRUE(ws.ShowWindow(Handle(hwnd), kShowMinimized));
    EXPECT_TRUE(ws.BringToFront(Handle(hwnd)));
    EXPECT_FALSE(IsIconic(hwnd));
    EXPECT_EQ(GetForegroundWindow(), hwnd);
    const QVector<WindowHandle> windows = ws.TopLevelWindows();
    for (int i = 0; i < IndexOf(windows, hwnd); ++i) // only always-on-top windows stay above it
        EXPECT_TRUE(GetWindowLongW(reinterpret_cast<HWND>(quintptr(windows[i])), GWL_EXSTYLE) & WS_EX_TOPMOST);
    ASSERT_TRUE(ws.GetWindowRect(Handle(hwnd), rect));
    EXPECT_EQ(rect, normal);
    EXPECT_FALSE(ws.BringToFront(0));
}

TEST_F(Win32WindowSystemTest, StacksAtTheTopAndAtTheBottom)
{
    TestWindowProcess first(TestWindowProcess::UniqueClassName());
    TestWindowProcess second(TestWindowProcess::UniqueClassName());
    const HWND a = first.MainWindow();
    const HWND b = second.MainWindow();
    ASSERT_TRUE(a && b);

    // Places `window` and answers whether the stacking took. Wine now and then keeps a window of
    // another process where it was although the request succeeds and its move is done (about one
    // request in twenty here, and the same request again always took): under Wine a request whose
    // stacking did not take is made once more. On Windows one request must do.
    const auto stack = [&](HWND window, WindowHandle insertAfter, int x, int y) {
        const auto took = [&] {
            const QVector<WindowHandle> windows = ws.TopLevelWindows();
            const HWND other = window == a ? b : a;
            return insertAfter == kInsertAfterTop ? IndexOf(windows, window) < IndexOf(windows, other)
                                                  : windows.last() == Handle(window);
        };
        return ws.SetWindowPos(Handle(window), insertAfter, x, y, 300, 200) &&
               (took() || (UnderWine() && ws.SetWindowPos(Handle(window), insertAfter, x, y, 300, 200) && took()));
    };

    ASSERT_TRUE(stack(a, kInsertAfterTop, 100, 100));
    QVector<WindowHandle> windows = ws.TopLevelWindows();
    EXPECT_LT(IndexOf(windows, a), IndexOf(windows, b));
    EXPECT_EQ(windows, ZOrderFromTheTop());

    EXPECT_TRUE(stack(a, kInsertAfterBottom, 120, 110));
    windows = ws.TopLevelWindows();
    EXPECT_GT(IndexOf(windows, a), IndexOf(windows, b));
    EXPECT_EQ(RectOf(a), (PlatformRect{120, 110, 420, 310}));

    EXPECT_TRUE(stack(b, kInsertAfterBottom, 100, 100));
    windows = ws.TopLevelWindows();
    EXPECT_LT(IndexOf(windows, a), IndexOf(windows, b));
    EXPECT_EQ(windows, ZOrderFromTheTop());
}

TEST_F(Win32WindowSystemTest, ReadsTheScreenAndGrabsWhatAWindowShows)
{
    const QVector<ScreenInfo> screens = ws.Screens();
    ASSERT_FALSE(screens.isEmpty());
    const int primary = ws.PrimaryScreen();
    ASSERT_GE(primary, 0);
    ASSERT_LT(primary, screens.size());
    EXPECT_EQ(screens[primary].geometry,
              QRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    for (const ScreenInfo& screen : screens)
        EXPECT_TRUE(screen.geometry.contains(screen.available)) << screen.available.width();

    TestWindowProcess program(TestWindowProcess::UniqueClassName(), {QStringLiteral("--colour"), QStringLiteral("d02090")});
    const HWND hwnd = program.MainWindow();
    ASSERT_TRUE(hwnd);
    ASSERT_TRUE(ws.SetWindowPos(Handle(hwnd), kInsertAfterTop, 200, 150, 300, 200));
    RECT client;
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    POINT origin{client.left, client.top};
    ClientToScreen(hwnd, &origin);
    const QRect area(origin.x + 10, origin.y + 10, 40, 30);
    // The window paints in its own time: wait for its colour.
    QImage grab;
    const bool painted = QTest::qWaitFor(
        [&] {
            grab = ws.GrabDesktop(area);
            if (grab.size() != area.size())
                return false;
            for (int y = 0; y < grab.height(); ++y)
                for (int x = 0; x < grab.width(); ++x)
                    if (grab.pixel(x, y) != qRgb(0xd0, 0x20, 0x90))
                        return false;
            return true;
        },
        30000);
    EXPECT_TRUE(painted) << std::hex << (grab.isNull() ? 0u : grab.pixel(0, 0));
    EXPECT_EQ(grab.format(), QImage::Format_RGB32);
    EXPECT_TRUE(ws.GrabDesktop(QRect()).isNull());
}

TEST_F(Win32WindowSystemTest, ReadsThePointer)
{
    for (const QPoint p : {QPoint(17, 23), QPoint(640, 400)}) {
        ASSERT_TRUE(SetCursorPos(p.x(), p.y()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ws.CursorPosition() == p; }, 10000)) << p.x() << "," << p.y();
    }
}

TEST_F(Win32WindowSystemTest, ReportsADragOfAnotherProcesssWindowFromItsWinEvents)
{
    TestWindowProcess program(TestWindowProcess::UniqueClassName());
    const HWND hwnd = program.MainWindow();
    ASSERT_TRUE(hwnd);
    ASSERT_TRUE(ws.SetWindowPos(Handle(hwnd), kInsertAfterTop, 200, 100, 300, 200));
    ASSERT_TRUE(ws.InstallDragWatcher());
    EXPECT_TRUE(ws.InstallDragWatcher()); // once is enough; asking again keeps the watch

    struct Report
    {
        int kind;
        ResizingInfo info;
    };
    std::vector<Report> reports;
    QObject::connect(&ws, &WindowSystem::HookReport,
                     [&](int kind, const ResizingInfo& info) { reports.push_back({kind, info}); });
    // One step at a time, each awaited: the notifications arrive after the fact, and the window's
    // rectangle is read when they do. The caret's location change of step 1 is not the window's:
    // the move is reported with the window's own change in step 2, which comes later by the same way.
    const struct
    {
        int step;
        int kind;
        PlatformRect rect;
    } expected[] = {{0, DragBegins, {200, 100, 500, 300}},
                    {2, DragMoveStep, {220, 110, 520, 310}},
                    {3, DragResizeStep, {220, 110, 550, 350}},
                    {4, DragEnds, {220, 110, 550, 350}}};
    ASSERT_TRUE(PostMessageW(hwnd, WM_APP + 1, 2, 0)); // before the drag: nothing
    int step = 0;
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        for (; step <= expected[i].step; ++step)
            ASSERT_TRUE(PostMessageW(hwnd, WM_APP + 1, WPARAM(step), 0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() > i; }, 30000));
        ASSERT_EQ(reports.size(), i + 1);
        EXPECT_EQ(reports[i].kind, expected[i].kind);
        EXPECT_EQ(reports[i].info.rect, expected[i].rect);
        EXPECT_EQ(reports[i].info.hwnd, Handle(hwnd));
    }
    // A location change after the end belongs to no drag; the next start begins a new one.
    ASSERT_TRUE(PostMessageW(hwnd, WM_APP + 1, 1, 0));
    ASSERT_TRUE(PostMessageW(hwnd, WM_APP + 1, 2, 0));
    ASSERT_TRUE(PostMessageW(hwnd, WM_APP + 1, 0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports.size() > std::size(expected); }, 30000));
    EXPECT_EQ(reports.size(), std::size(expected) + 1);
    EXPECT_EQ(reports.back().kind, DragBegins);
    EXPECT_EQ(reports.back().info.rect, (PlatformRect{240, 120, 570, 360}));
}

TEST_F(Win32WindowSystemTest, HotkeysTypedOnTheXServerArriveOnceEach)
{
    if (!UnderWine())
        GTEST_SKIP() << "the keys are typed on the X server that Wine draws on";
    // Keys reach the Windows side only while one of its windows has the X keyboard focus, which
    // without a window manager nobody gives it: every xdotool start first focuses this window.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brivane hotkey window"));
    window.resize(200, 100);
    window.show();
    const HWND hwnd = reinterpret_cast<HWND>(window.winId());
    ASSERT_TRUE(ws.BringToFront(Handle(hwnd)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return GetForegroundWindow() == hwnd; }, 30000));
    const auto type = [](const char* keys) {
        return StartXdoTool(QStringLiteral("search --name \"^Brivane hotkey window$\" windowfocus key ") +
                            QLatin1String(keys));
    };

    std::map<quint32, int> presses;
    quint32 lastModifiers = 0;
    QObject::connect(&ws, &WindowSystem::HotkeyMessage, [&](quint32 id, quint32 modifiers) {
        ++presses[id];
        lastModifiers = modifiers;
    });
    const struct
    {
        int virtualKey;
        const char* xKeys;
    } keys[] = {{'7', "ctrl+alt+7"}, {'B', "ctrl+alt+b"}, {VK_HOME, "ctrl+alt+Home"}}; // Ctrl+Alt+F-keys switch the X server's console
    for (const auto& key : keys)
        ASSERT_TRUE(ws.RegisterHotKey(Handle(hwnd), key.virtualKey, kModAlt | kModControl, key.virtualKey));

    for (const auto& key : keys) {
        SCOPED_TRACE(key.xKeys);
        ASSERT_TRUE(type(key.xKeys));
        EXPECT_TRUE(QTest::qWaitFor([&] { return presses[quint32(key.virtualKey)] > 0; }, 30000));
        EXPECT_EQ(lastModifiers, quint32(kModAlt | kModControl));
    }
    // Each press arrived once, even though Qt sees a window's message twice; a key without Ctrl
    // and Alt is no hotkey. The last press is awaited again after the plain one, typed before it
    // by the same start, so a stray report would have arrived by then.
    ASSERT_TRUE(type("7 ctrl+alt+Home"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses[VK_HOME] == 2; }, 30000));
    EXPECT_EQ(presses['7'], 1);
    EXPECT_EQ(presses['B'], 1);

    // Released keys are keys again.
    EXPECT_TRUE(ws.UnregisterHotKey(Handle(hwnd), 'B'));
    EXPECT_FALSE(ws.UnregisterHotKey(Handle(hwnd), 'B'));
    ASSERT_TRUE(type("ctrl+alt+b ctrl+alt+7"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses['7'] == 2; }, 30000));
    EXPECT_EQ(presses['B'], 1);
    // The same combination twice is refused.
    EXPECT_FALSE(ws.RegisterHotKey(Handle(hwnd), 1000, kModAlt | kModControl, '7'));
    for (const int key : {int('7'), VK_HOME})
        EXPECT_TRUE(ws.UnregisterHotKey(Handle(hwnd), key));
}

TEST_F(Win32WindowSystemTest, StartsExactlyTheExecutableAtAPathWithSpaces)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder with spaces")));
    const QString program = dir.filePath(QStringLiteral("folder with spaces/test window.exe"));
    ASSERT_TRUE(QFile::copy(TestWindowProcess::ProgramPath(), program));
    // What an unquoted command line would start instead.
    ASSERT_TRUE(QFile::copy(TestWindowProcess::ProgramPath(), dir.filePath(QStringLiteral("folder.exe"))));

    EXPECT_FALSE(ws.StartProcess(QStringLiteral("test window.exe")));          // relative
    EXPECT_FALSE(ws.StartProcess(dir.filePath(QStringLiteral("missing.exe")))); // no file
    EXPECT_FALSE(ws.StartProcess(QString()));

    ASSERT_TRUE(ws.StartProcess(program));
    // Started without arguments, the program shows its default class.
    const HWND hwnd = TestWindowProcess::WaitForWindow(QStringLiteral("BrivaneTestWindow"));
    ASSERT_TRUE(hwnd);
    const quint32 pid = ws.ProcessIdOf(Handle(hwnd));
    EXPECT_EQ(QDir::fromNativeSeparators(ws.ExecutablePathOfProcess(pid)).compare(program, Qt::CaseInsensitive), 0)
        << ws.ExecutablePathOfProcess(pid).toStdString();
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    ASSERT_TRUE(process);
    EXPECT_EQ(WaitForSingleObject(process, 30000), WAIT_OBJECT_0);
    CloseHandle(process);
}

} // namespace
