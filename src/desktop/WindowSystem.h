// The one interface through which the program reads and acts on the desktop's windows, screens, keys
// and processes. Backends: X11 (the real desktop) and Fake (an in-memory desktop for tests).
#pragma once

#include "desktop/PlatformRect.h"
#include "desktop/ResizingInfo.h"
#include "desktop/ScreenInfo.h"
#include "desktop/WindowDescription.h"
#include "desktop/WindowHandle.h"
#include "desktop/WindowPlacement.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class WindowSystem : public QObject
{
    Q_OBJECT

public:
    ~WindowSystem() override;

    /// The backend in use. Exactly one is installed for the life of the program (or of a test).
    static WindowSystem& Current();
    /// Installs `backend` as the current one (not owned; null uninstalls).
    static void SetCurrent(WindowSystem* backend);
    /// True when a backend is installed.
    static bool HasCurrent();

    // ---- Enumeration and window queries -------------------------------------------------------
    /// Every top-level window once, topmost first. Windows of every kind: the caller filters.
    virtual QVector<WindowHandle> TopLevelWindows() = 0;
    /// The window's own visibility flag (a minimised window still counts as visible).
    virtual bool IsWindowVisible(WindowHandle window) = 0;
    /// The window's title, at most 255 characters; empty for no title or no window.
    virtual QString WindowText(WindowHandle window) = 0;
    /// The window's class name, at most 63 characters; empty for no window.
    virtual QString ClassName(WindowHandle window) = 0;
    /// The outer rectangle the user sees. False (and `rect` untouched) when the window is gone.
    virtual bool GetWindowRect(WindowHandle window, PlatformRect& rect) = 0;
    /// The placement record (show command, restored rectangle). False when the window is gone.
    virtual bool GetWindowPlacement(WindowHandle window, WindowPlacement& placement) = 0;
    /// The `kState…` bits the window shows beside its show state; 0 when it has none or is gone.
    virtual quint32 WindowStates(WindowHandle window) = 0;
    /// Whether the window is on a workspace other than the one shown (and not on all of them). Such
    /// a window counts as not visible: the program leaves it alone unless a snapshot asks for it.
    virtual bool IsOnOtherWorkspace(WindowHandle window) = 0;
    /// Whether the window has a sizing border. False when it has none or is gone.
    virtual bool IsResizable(WindowHandle window) = 0;
    /// The id of the process owning the window; 0 when unknown.
    virtual quint32 ProcessIdOf(WindowHandle window) = 0;
    /// Full path of a process's executable; empty when the process cannot be inspected.
    virtual QString ExecutablePathOfProcess(quint32 pid) = 0;
    /// Full path of this program's own executable; empty on failure.
    virtual QString OwnExecutablePath() = 0;
    /// Reads everything the single queries above answer, for each of `windows`, in their order.
    /// Backends read them together (the default asks one query at a time).
    virtual QVector<WindowDescription> DescribeWindows(const QVector<WindowHandle>& windows);

    // ---- Acting on windows (never activates them) ---------------------------------------------
    /// Moves and sizes the outer frame to (x, y, width, height) and restacks it at the top
    /// (`kInsertAfterTop`) or the bottom (`kInsertAfterBottom`). False when the window is gone.
    virtual bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                              int height) = 0;
    /// Applies a show command (`kShowNormal`, `kShowMinimized`, `kShowMaximized`, `kMinimize`).
    /// Answers whether the window was visible before; false for a handle that names no window.
    virtual bool ShowWindow(WindowHandle window, quint32 command) = 0;
    /// Puts the window into the `kState…` bits `states` as well (it keeps its show state) and
    /// answers whether it shows all of them now. A state the platform or window manager does not
    /// offer is left out, and makes the answer false.
    virtual bool SetWindowStates(WindowHandle window, quint32 states) = 0;
    /// Moves a window of another workspace onto the one shown, and answers whether it is there now.
    virtual bool MoveToCurrentWorkspace(WindowHandle window) = 0;
    /// Brings a window to the front of the stacking order.
    virtual bool BringToFront(WindowHandle window) = 0;

    // ---- Processes ----------------------------------------------------------------------------
    /// Starts exactly the executable file at `path`, without arguments, shell or word splitting,
    /// detached from this program. Answers whether it started.
    virtual bool StartProcess(const QString& path) = 0;

    // ---- Screens ------------------------------------------------------------------------------
    /// The monitors in the platform's order.
    virtual QVector<ScreenInfo> Screens() = 0;
    /// Index of the primary monitor in `Screens()`.
    virtual int PrimaryScreen() = 0;
    /// A picture of `area` of the virtual desktop, in virtual-desktop coordinates; null on failure.
    virtual QImage GrabDesktop(const QRect& area) = 0;
    /// The mouse pointer's position on the virtual desktop now.
    virtual QPoint CursorPosition() = 0;

    // ---- Keys ---------------------------------------------------------------------------------
    /// Whether the key with this virtual-key code is held now.
    virtual bool IsKeyDown(int virtualKey) = 0;
    /// Registers a global hotkey: `modifiers` (kModAlt | kModControl) plus `virtualKey`, reported
    /// through `HotkeyMessage` with `id`. False when the key cannot be grabbed (another client holds it).
    virtual bool RegisterHotKey(WindowHandle window, int id, int modifiers, int virtualKey) = 0;
    /// Releases a hotkey registered with `id`. False when none was registered.
    virtual bool UnregisterHotKey(WindowHandle window, int id) = 0;

    // ---- Watching other windows ---------------------------------------------------------------
    /// Starts reporting the user's moves and resizes of other applications' windows through
    /// `HookReport`: for each drag one `DragBegins`, its `DragMoveStep` or `DragResizeStep` reports
    /// with the window's outer rectangle, and one `DragEnds`. False when the platform cannot watch drags.
    virtual bool InstallDragWatcher() { return false; }

    // ---- The system tray ------------------------------------------------------------------------
    /// Whether a system tray is there to hold the program's icon now; `SystemTrayChanged` reports
    /// when that changes.
    virtual bool HasSystemTray() { return true; }

    // ---- Composition --------------------------------------------------------------------------
    /// Whether a compositing manager draws the screen now, so that window opacity and per-pixel
    /// translucency take effect; `CompositorChanged` reports when that changes.
    virtual bool HasCompositor() { return false; }

    // ---- The window manager's layout ----------------------------------------------------------
    /// Whether the window manager lays out the windows itself (a tiling one): it keeps the windows
    /// of other programs where it put them, so moving, sizing and minimising them is its job.
    virtual bool TilesWindows() { return false; }

    // ---- The window manager's hold on this program's windows ------------------------------------
    /// For a top-level window of this program that it shows now: when a window manager runs and has
    /// not taken the window on, asks it again (one that was starting in the same instant can lose
    /// the first request, and the window then stays unseen). Answers whether the window still waits
    /// for the window manager; false when it is managed, gone, or no window manager runs. Platforms
    /// whose windows need no window manager have nothing to ask.
    virtual bool RemindWindowManager(WindowHandle ownWindow)
    {
        Q_UNUSED(ownWindow);
        return false;
    }

signals:
    /// A registered hotkey was pressed; `modifiers` carries the held modifier bits.
    void HotkeyMessage(quint32 id, quint32 modifiers);
    /// A window of another process became the foreground window.
    void ForegroundChanged(WindowHandle window);
    /// A window of another application is dragged; `kind` is a `DragReportKind`.
    void HookReport(int kind, const ResizingInfo& info);
    /// The connection to the desktop was lost; the program should end in an orderly way.
    void ConnectionLost();
    /// A window was destroyed; X11 may give its handle to the next new window at once, so
    /// nothing remembered about it may carry over.
    void WindowDestroyed(WindowHandle window);
    /// A system tray appeared (`available`) or went away.
    void SystemTrayChanged(bool available);
    /// A compositing manager started (`running`) or ended.
    void CompositorChanged(bool running);
    /// A window manager took the screen on (the first one, or one that replaced another).
    void WindowManagerChanged();

protected:
    WindowSystem() = default;
};
