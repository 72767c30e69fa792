// An in-memory desktop that behaves like the real platform and logs every call, for tests.
#pragma once

#include "desktop/WindowSystem.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

/// One window of the fake desktop.
struct FakeWindow
{
    WindowHandle hwnd = 0; // 0: the desktop assigns the next free handle
    QString title;
    QString className = QStringLiteral("FakeClass");
    PlatformRect rect;       // outer rectangle now
    PlatformRect normalRect; // restored-state rectangle; defaults to `rect`
    quint32 showState = kShowNormal;
    bool visible = true;
    bool resizable = true;
    quint32 pid = 0;
    // The smallest outer size the window accepts; a request for less gets this.
    int minimumWidth = 0;
    int minimumHeight = 0;
    quint32 states = 0;     // `kState…` bits; a placement clears them
    bool elsewhere = false; // on another workspace: not visible until moved to the one shown
};

class FakeWindowSystem : public WindowSystem
{
    Q_OBJECT

public:
    /// Where a minimised window is parked, far outside every screen.
    static constexpr PlatformRect kParking{-32000, -32000, -31840, -31972};

    FakeWindowSystem();
    ~FakeWindowSystem() override;

    // ---- Building the desktop ---------------------------------------------------------------
    void AddScreen(const QRect& geometry, const QRect& available);
    void SetPrimaryScreen(int index) { primary = index; }
    /// Adds a window at the top of the z-order and answers its handle.
    WindowHandle AddWindow(FakeWindow window);
    void RemoveWindow(WindowHandle window);
    /// A process and its executable; an empty path is a process that cannot be inspected.
    void AddProcess(quint32 pid, const QString& executable);
    /// Starting `executable` succeeds and, after `enumerationsUntilShown` further enumerations,
    /// makes `window` appear (owned by a new process of that executable). Several launches queue
    /// several windows.
    void AddLaunchable(const QString& executable, const FakeWindow& window, int enumerationsUntilShown = 1);
    void SetOwnExecutablePath(const QString& path) { ownPath = path; }
    /// The `kState…` bits windows can be put into (all at first); others are refused.
    void SetSupportedStates(quint32 states) { supportedStates = states; }
    void SetKeyDown(int virtualKey, bool down);
    /// A tray host starts or ends; reported when it changes. There is one at first.
    void SetSystemTray(bool available)
    {
        if (available != systemTray)
            emit SystemTrayChanged(systemTray = available);
    }
    /// A compositing manager starts or ends; reported when it changes. There is none at first.
    void SetCompositor(bool running)
    {
        if (running != compositor)
            emit CompositorChanged(compositor = running);
    }
    /// The window manager lays the windows out itself (`TilesWindows`); not at first. The fake still
    /// carries out every call: tests see from `Calls` what the program asked.
    void SetTiling(bool on) { tiling = on; }
    /// A hotkey that another client holds: registering it fails.
    void SetKeyTaken(int virtualKey, int modifiers);
    void SetDesktopPicture(const QImage& picture) { desktopPicture = picture; }
    void SetCursorPosition(const QPoint& position) { cursor = position; }

    // ---- Inspecting -------------------------------------------------------------------------
    const FakeWindow* Find(WindowHandle window) const;
    FakeWindow* Find(WindowHandle window);
    /// Handles topmost first.
    QVector<WindowHandle> ZOrder() const { return zOrder; }
    /// Every call with its arguments, oldest first, e.g. "SetWindowPos(0x10, 1, 0, 0, 800, 600)".
    QStringList Calls() const { return calls; }
    /// The calls whose text starts with one of `prefixes`.
    QStringList CallsMatching(const QStringList& prefixes) const;
    void ClearCalls() { calls.clear(); }
    int EnumerationCount() const { return enumerations; }
    /// Registered hotkeys: id -> (modifiers, virtual key).
    QMap<int, QPair<int, int>> RegisteredHotKeys() const { return hotkeys; }
    /// Simulates the platform delivering a hotkey press (as the real one does on a key press).
    void PressHotKey(int virtualKey, quint32 modifiers);
    /// Simulates the platform reporting a drag of another window (kinds as `HookReport`), once
    /// `InstallDragWatcher` was called; false (and nothing emitted) before.
    bool ReportDrag(int kind, const ResizingInfo& info);

    // ---- WindowSystem -----------------------------------------------------------------------
    QVector<WindowHandle> TopLevelWindows() override;
    bool IsWindowVisible(WindowHandle window) override;
    QString WindowText(WindowHandle window) override;
    QString ClassName(WindowHandle window) override;
    bool GetWindowRect(WindowHandle window, PlatformRect& rect) override;
    bool GetWindowPlacement(WindowHandle window, WindowPlacement& placement) override;
    quint32 WindowStates(WindowHandle window) override;
    bool IsOnOtherWorkspace(WindowHandle window) override;
    bool IsResizable(WindowHandle window) override;
    quint32 ProcessIdOf(WindowHandle window) override;
    QString ExecutablePathOfProcess(quint32 pid) override;
    QString OwnExecutablePath() override;
    bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                      int height) override;
    bool ShowWindow(WindowHandle window, quint32 command) override;
    bool SetWindowStates(WindowHandle window, quint32 states) override;
    bool MoveToCurrentWorkspace(WindowHandle window) override;
    bool BringToFront(WindowHandle window) override;
    bool StartProcess(const QString& path) override;
    QVector<ScreenInfo> Screens() override;
    int PrimaryScreen() override;
    QImage GrabDesktop(const QRect& area) override;
    QPoint CursorPosition() override { return cursor; }
    bool IsKeyDown(int virtualKey) override;
    bool RegisterHotKey(WindowHandle window, int id, int modifiers, int virtualKey) override;
    bool UnregisterHotKey(WindowHandle window, int id) override;
    /// Logs the call and answers true; `ReportDrag` delivers reports from then on.
    bool InstallDragWatcher() override;
    bool HasSystemTray() override { return systemTray; }
    bool HasCompositor() override { return compositor; }
    bool TilesWindows() override { return tiling; }

private:
    struct PendingLaunch
    {
        QString executable;
        FakeWindow window;
        int enumerationsLeft = 0;
    };
    struct Launchable
    {
        FakeWindow window;
        int enumerationsUntilShown = 1;
    };

    void Log(const QString& call) { calls.append(call); }
    void Raise(WindowHandle window, WindowHandle insertAfter);
    QRect WorkAreaFor(const PlatformRect& rect) const;

    QVector<ScreenInfo> screens;
    int primary = 0;
    QHash<WindowHandle, FakeWindow> windows;
    QVector<WindowHandle> zOrder; // topmost first
    QHash<quint32, QString> processes;
    QHash<QString, Launchable> launchables;
    QVector<PendingLaunch> pending;
    QString ownPath = QStringLiteral("/opt/brivane/bin/brivane");
    QSet<int> keysDown;
    QSet<QPair<int, int>> keysTaken;
    QMap<int, QPair<int, int>> hotkeys;
    QImage desktopPicture;
    QPoint cursor;
    bool dragWatcherInstalled = false;
    QStringList calls;
    WindowHandle nextHandle = 0x100;
    quint32 nextPid = 5000;
    int enumerations = 0;
    quint32 supportedStates = kStateMaximizedVert | kStateMaximizedHorz | kStateFullscreen | kStateShaded;
    bool systemTray = true;
    bool compositor = false;
    bool tiling = false;
};
