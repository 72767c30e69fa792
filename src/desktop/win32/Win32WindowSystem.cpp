// Win32 calls behind the window-system interface. Window handles travel as 32-bit values: the
// system keeps user handles within 32 bits and sign-extends them on the way back to 64.
#include "desktop/win32/Win32WindowSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
Win32WindowSystem* instance = nullptr;

HWND ToHwnd(WindowHandle window)
{
    return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<qint32>(window)));
}

WindowHandle FromHwnd(HWND hwnd)
{
    return WindowHandle(reinterpret_cast<quintptr>(hwnd));
}

PlatformRect FromRect(const RECT& r)
{
    return PlatformRect{qint32(r.left), qint32(r.top), qint32(r.right), qint32(r.bottom)};
}

QRect ToQRect(const RECT& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

LPCWSTR Wide(const QString& s)
{
    return reinterpret_cast<LPCWSTR>(s.utf16());
}

struct MonitorList
{
    QVector<ScreenInfo> screens;
    int primary = 0;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context)
{
    auto* list = reinterpret_cast<MonitorList*>(context);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        if (info.dwFlags & MONITORINFOF_PRIMARY)
            list->primary = list->screens.size();
        list->screens.append(ScreenInfo{ToQRect(info.rcMonitor), ToQRect(info.rcWork)});
    }
    return TRUE;
}

// The whole rectangle of the monitor that holds most of the window.
bool MonitorRectOf(HWND hwnd, RECT& rect)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    const HMONITOR monitor = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !GetMonitorInfoW(monitor, &info))
        return false;
    rect = info.rcMonitor;
    return true;
}

BOOL CALLBACK AddWindow(HWND hwnd, LPARAM context)
{
    reinterpret_cast<QVector<WindowHandle>*>(context)->append(FromHwnd(hwnd));
    return TRUE; // always visit every window
}
} // namespace

Win32WindowSystem::Win32WindowSystem()
{
    instance = this;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
    foregroundHook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, OnWinEvent, 0, 0,
                                     WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
}

Win32WindowSystem::~Win32WindowSystem()
{
    for (HWINEVENTHOOK hook : {foregroundHook, moveSizeHook, locationHook})
        if (hook)
            UnhookWinEvent(hook);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    instance = nullptr;
}

// ---- Enumeration and window queries -------------------------------------------------------------

QVector<WindowHandle> Win32WindowSystem::TopLevelWindows()
{
    QVector<WindowHandle> windows;
    EnumWindows(AddWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool Win32WindowSystem::IsWindowVisible(WindowHandle window)
{
    return window && ::IsWindowVisible(ToHwnd(window));
}

QString Win32WindowSystem::WindowText(WindowHandle window)
{
    // For another program's window the system answers from the title it keeps itself, without
    // asking the window, so a hung program cannot hold this one up.
    wchar_t text[256] = {};
    const int length = window ? GetWindowTextW(ToHwnd(window), text, 256) : 0;
    return QString::fromWCharArray(text, qMax(length, 0));
}

QString Win32WindowSystem::ClassName(WindowHandle window)
{
    wchar_t name[64] = {};
    const int length = window ? GetClassNameW(ToHwnd(window), name, 64) : 0;
    return QString::fromWCharArray(name, qMax(length, 0));
}

bool Win32WindowSystem::GetWindowRect(WindowHandle window, PlatformRect& rect)
{
    RECT r;
    if (!window || !::GetWindowRect(ToHwnd(window), &r))
        return false;
    rect = FromRect(r);
    return true;
}

bool Win32WindowSystem::GetWindowPlacement(WindowHandle window, WindowPlacement& placement)
{
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    if (!window || !::GetWindowPlacement(ToHwnd(window), &wp))
        return false;
    placement.length = WindowPlacement::kLength;
    placement.flags = wp.flags;
    placement.showCmd = wp.showCmd;
    placement.ptMinPosition = PlatformPoint{qint32(wp.ptMinPosition.x), qint32(wp.ptMinPosition.y)};
    placement.ptMaxPosition = PlatformPoint{qint32(wp.ptMaxPosition.x), qint32(wp.ptMaxPosition.y)};
    placement.rcNormalPosition = FromRect(wp.rcNormalPosition);
    return true;
}

quint32 Win32WindowSystem::WindowStates(WindowHandle window)
{
    const HWND hwnd = ToHwnd(window);
    if (!window || !IsWindow(hwnd) || IsIconic(hwnd) || IsZoomed(hwnd))
        return 0;
    // A program in its fullscreen mode drops its caption and covers the monitor; a window with a
    // caption that merely has the monitor's size is a normal one.
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    RECT r, monitor;
    if ((style & WS_CAPTION) == WS_CAPTION || !::GetWindowRect(hwnd, &r) || !MonitorRectOf(hwnd, monitor))
        return 0;
    return EqualRect(&r, &monitor) ? kStateFullscreen : 0;
}

bool Win32WindowSystem::IsOnOtherWorkspace(WindowHandle)
{
    return false;
}

bool Win32WindowSystem::IsResizable(WindowHandle window)
{
    WINDOWINFO info = {};
    info.cbSize = sizeof info;
    return window && GetWindowInfo(ToHwnd(window), &info) && (info.dwStyle & WS_THICKFRAME);
}

quint32 Win32WindowSystem::ProcessIdOf(WindowHandle window)
{
    DWORD pid = 0;
    if (window)
        GetWindowThreadProcessId(ToHwnd(window), &pid);
    return pid;
}

QString Win32WindowSystem::ExecutablePathOfProcess(quint32 pid)
{
    // Limited rights suffice for the image name, also for processes of higher integrity and for
    // 32-bit processes, whose modules this 64-bit one cannot read.
    HANDLE process = pid ? OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid) : nullptr;
    if (!process)
        return QString();
    wchar_t path[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH;
    const bool ok = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    return ok ? QString::fromWCharArray(path, int(size)) : QString();
}

QString Win32WindowSystem::OwnExecutablePath()
{
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? QString::fromWCharArray(path, int(length)) : QString();
}

// ---- Acting on windows ----------------------------------------------------------------------------

bool Win32WindowSystem::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                                     int height)
{
    // The interface's insert-after values are the system's own: 0 is HWND_TOP, 1 is HWND_BOTTOM.
    return window && ::SetWindowPos(ToHwnd(window), ToHwnd(insertAfter), x, y, width, height, SWP_NOACTIVATE);
}

bool Win32WindowSystem::ShowWindow(WindowHandle window, quint32 command)
{
    return window && ::ShowWindow(ToHwnd(window), int(command));
}

bool Win32WindowSystem::SetWindowStates(WindowHandle window, quint32 states)
{
    const HWND hwnd = ToHwnd(window);
    if (!window || !IsWindow(hwnd))
        return false;
    // Another program cannot be switched into its own fullscreen mode; the nearest is its window
    // covering the monitor it is on, as it did when it was recorded (without its caption then).
    if ((states & kStateFullscreen) && !IsIconic(hwnd) && !IsZoomed(hwnd)) {
        RECT monitor;
        if (MonitorRectOf(hwnd, monitor))
            ::SetWindowPos(hwnd, nullptr, monitor.left, monitor.top, monitor.right - monitor.left,
                           monitor.bottom - monitor.top, SWP_NOACTIVATE | SWP_NOZORDER);
    }
    return (WindowStates(window) & states) == states;
}

bool Win32WindowSystem::MoveToCurrentWorkspace(WindowHandle window)
{
    return window && IsWindow(ToHwnd(window));
}

bool Win32WindowSystem::BringToFront(WindowHandle window)
{
    const HWND hwnd = ToHwnd(window);
    if (!window || !IsWindow(hwnd))
        return false;
    if (IsIconic(hwnd))
        ::ShowWindow(hwnd, SW_RESTORE);
    ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (SetForegroundWindow(hwnd))
        return true;
    // The system grants the foreground only to the program that has it: share its input state
    // for the moment of the call.
    const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const DWORD ownThread = GetCurrentThreadId();
    const bool attached = foregroundThread && foregroundThread != ownThread &&
                          AttachThreadInput(ownThread, foregroundThread, TRUE);
    const bool ok = SetForegroundWindow(hwnd);
    if (attached)
        AttachThreadInput(ownThread, foregroundThread, FALSE);
    return ok;
}

// ---- Processes ------------------------------------------------------------------------------------

bool Win32WindowSystem::StartProcess(const QString& path)
{
    const QFileInfo info(path);
    // A relative name would be searched for and could start a different program.
    if (path.isEmpty() || !info.isAbsolute() || !info.isFile())
        return false;
    const QString program = QDir::toNativeSeparators(path);
    // The program's name is given on its own, so nothing in the command line can choose another
    // one; the command line is that name quoted, as programs expect to find it in argv[0].
    std::wstring commandLine = (QLatin1Char('"') + program + QLatin1Char('"')).toStdWString();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(Wide(program), commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// ---- Screens --------------------------------------------------------------------------------------

QVector<ScreenInfo> Win32WindowSystem::Screens()
{
    MonitorList list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    return list.screens;
}

int Win32WindowSystem::PrimaryScreen()
{
    MonitorList list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    return list.primary;
}

QImage Win32WindowSystem::GrabDesktop(const QRect& area)
{
    if (area.isEmpty())
        return QImage();
    QImage image(area.size(), QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO bitmapInfo = {};
    bitmapInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bitmapInfo.bmiHeader.biWidth = area.width();
    bitmapInfo.bmiHeader.biHeight = -area.height(); // top-down rows, as QImage keeps them
    bitmapInfo.bmiHeader.biPlanes = 1;
    bitmapInfo.bmiHeader.biBitCount = 32;
    bitmapInfo.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &bitmapInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bitmap && memory) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        // The screen DC's coordinates are the virtual desktop's.
        ok = BitBlt(memory, 0, 0, area.width(), area.height(), screen, area.x(), area.y(), SRCCOPY | CAPTUREBLT);
        GdiFlush();
        SelectObject(memory, previous);
        if (ok) {
            const int rowBytes = area.width() * 4;
            for (int y = 0; y < area.height(); ++y)
                memcpy(image.scanLine(y), static_cast<const uchar*>(bits) + qsizetype(y) * rowBytes, size_t(rowBytes));
        }
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!ok)
        return QImage();
    // The DIB leaves the fourth byte undefined; RGB32 wants it opaque.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return image;
}

QPoint Win32WindowSystem::CursorPosition()
{
    POINT p = {};
    GetCursorPos(&p);
    return QPoint(p.x, p.y);
}

// ---- Keys -----------------------------------------------------------------------------------------

bool Win32WindowSystem::IsKeyDown(int virtualKey)
{
    return GetAsyncKeyState(virtualKey) & 0x8000;
}

bool Win32WindowSystem::RegisterHotKey(WindowHandle window, int id, int modifiers, int virtualKey)
{
    // The interface's modifier bits are the system's: kModAlt is MOD_ALT, kModControl MOD_CONTROL.
    // A key held down is one press, not a stream of them.
    return ::RegisterHotKey(ToHwnd(window), id, UINT(modifiers) | MOD_NOREPEAT, UINT(virtualKey));
}

bool Win32WindowSystem::UnregisterHotKey(WindowHandle window, int id)
{
    return ::UnregisterHotKey(ToHwnd(window), id);
}

bool Win32WindowSystem::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Qt shows a window's message twice, once as the event loop takes it from the queue and once
    // in the window procedure: a hotkey press is handled at its first sight only.
    if (eventType != "windows_generic_MSG" && eventType != "windows_dispatcher_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message != WM_HOTKEY)
        return false;
    if (msg->hwnd == lastHotkey.hwnd && msg->wParam == lastHotkey.wParam && msg->lParam == lastHotkey.lParam &&
        msg->time == lastHotkey.time && msg->pt.x == lastHotkey.pt.x && msg->pt.y == lastHotkey.pt.y)
        return true;
    lastHotkey = *msg;
    const quint32 modifiers = LOWORD(msg->lParam) & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
    emit HotkeyMessage(quint32(msg->wParam), modifiers);
    return true;
}

// ---- Foreground changes and drags of other windows ------------------------------------------------

bool Win32WindowSystem::InstallDragWatcher()
{
    if (moveSizeHook)
        return true;
    const DWORD flags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
    moveSizeHook = SetWinEventHook(EVENT_SYSTEM_MOVESIZESTART, EVENT_SYSTEM_MOVESIZEEND, nullptr, OnWinEvent, 0, 0, flags);
    locationHook = SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, nullptr, OnWinEvent, 0, 0,
                                   flags);
    if (moveSizeHook && locationHook)
        return true;
    for (HWINEVENTHOOK* hook : {&moveSizeHook, &locationHook}) {
        if (*hook)
            UnhookWinEvent(*hook);
        *hook = nullptr;
    }
    return false;
}

void CALLBACK Win32WindowSystem::OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild,
                                            DWORD, DWORD)
{
    if (instance)
        instance->HandleWinEvent(event, hwnd, idObject, idChild);
}

void Win32WindowSystem::HandleWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild)
{
    // Only the windows themselves, not their carets, cursors or other parts.
    if (!hwnd || idObject != OBJID_WINDOW || idChild != CHILDID_SELF)
        return;
    if (event == EVENT_SYSTEM_FOREGROUND) {
        emit ForegroundChanged(FromHwnd(hwnd));
        return;
    }
    RECT r;
    const bool located = ::GetWindowRect(hwnd, &r);
    const WindowHandle window = FromHwnd(hwnd);
    Win32DragTracker::Report report;
    if (event == EVENT_SYSTEM_MOVESIZESTART && located)
        report = drags.Begin(window, FromRect(r));
    else if (event == EVENT_OBJECT_LOCATIONCHANGE && located)
        report = drags.Step(window, FromRect(r));
    else if (event == EVENT_SYSTEM_MOVESIZEEND)
        report = drags.End(window);
    if (report)
        emit HookReport(*report, ResizingInfo{located ? FromRect(r) : PlatformRect(), window});
}
