// The Win32 backend of the window system: the user32 calls on top-level windows, monitors, keys
// and processes, with WinEvent hooks and WM_HOTKEY turned into the interface's Qt signals.
#pragma once

#include "desktop/WindowSystem.h"
#include "desktop/win32/Win32DragTracker.h"

#include <QAbstractNativeEventFilter>

#include <windows.h>

class Win32WindowSystem : public WindowSystem, private QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    /// Watches foreground changes from now on. One instance per process.
    Win32WindowSystem();
    ~Win32WindowSystem() override;

    /// Every top-level window in z-order, topmost first (`EnumWindows`).
    QVector<WindowHandle> TopLevelWindows() override;
    bool IsWindowVisible(WindowHandle window) override;
    /// `GetWindowText`: another program's window is not asked, so a hung program cannot block.
    QString WindowText(WindowHandle window) override;
    QString ClassName(WindowHandle window) override;
    bool GetWindowRect(WindowHandle window, PlatformRect& rect) override;
    bool GetWindowPlacement(WindowHandle window, WindowPlacement& placement) override;
    /// Only `kStateFullscreen`, for a window without a caption that covers its whole monitor:
    /// Windows has no half-maximised or shaded state (a snapped window is a normal one).
    quint32 WindowStates(WindowHandle window) override;
    /// Always false: the windows of every virtual desktop count as this desktop's.
    bool IsOnOtherWorkspace(WindowHandle window) override;
    /// Whether the style has the sizing border (`WS_THICKFRAME`).
    bool IsResizable(WindowHandle window) override;
    quint32 ProcessIdOf(WindowHandle window) override;
    /// `QueryFullProcessImageName` with limited query rights.
    QString ExecutablePathOfProcess(quint32 pid) override;
    QString OwnExecutablePath() override;

    /// `SetWindowPos` with `SWP_NOACTIVATE` alone: position, size and z-order together.
    bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height) override;
    bool ShowWindow(WindowHandle window, quint32 command) override;
    /// Fullscreen as far as another program's window can be made so: it covers its monitor. The
    /// other states do not exist here; asked for, they make the answer false.
    bool SetWindowStates(WindowHandle window, quint32 states) override;
    /// Every window is on the desktop shown already: true while the window exists.
    bool MoveToCurrentWorkspace(WindowHandle window) override;
    /// Raises the window and makes it the foreground window, borrowing the foreground window's
    /// input state when the system would refuse a background program.
    bool BringToFront(WindowHandle window) override;

    /// `CreateProcess` with the path as the program's name and as the whole (quoted) command line,
    /// detached from this program's console.
    bool StartProcess(const QString& path) override;

    /// The monitors in the system's enumeration order, with their work areas.
    QVector<ScreenInfo> Screens() override;
    int PrimaryScreen() override;
    QImage GrabDesktop(const QRect& area) override;
    QPoint CursorPosition() override;

    /// The key's physical state now (not this thread's view of it, which lags while another
    /// program has the keyboard).
    bool IsKeyDown(int virtualKey) override;
    bool RegisterHotKey(WindowHandle window, int id, int modifiers, int virtualKey) override;
    bool UnregisterHotKey(WindowHandle window, int id) override;

    /// Out-of-context WinEvent hooks (no library injected into other processes, so 32-bit and
    /// 64-bit programs are watched alike): move/size start and end, and the location changes of
    /// the window being dragged in between. Never reports this program's own windows.
    bool InstallDragWatcher() override;
    /// The desktop window manager composes every window since Windows 8; on Windows 7 it can be
    /// off, and then layered windows are still drawn translucent by the system itself.
    bool HasCompositor() override { return true; }
    /// Windows moves and sizes top-level windows where their programs ask.
    bool TilesWindows() override { return false; }

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    static void CALLBACK OnWinEvent(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG idObject, LONG idChild,
                                    DWORD thread, DWORD time);
    void HandleWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);

    HWINEVENTHOOK foregroundHook = nullptr;
    HWINEVENTHOOK moveSizeHook = nullptr;
    HWINEVENTHOOK locationHook = nullptr;
    Win32DragTracker drags;
    MSG lastHotkey = {}; // the last WM_HOTKEY handled, to skip its second delivery
};
