// A small Win32 program whose windows the backend tests act on from another process.
//   brivane-win32-testwindow [--class NAME] [--title TEXT] [--owned TITLE] [--fixed]
//                            [--rect X Y W H] [--colour RRGGBB] [--mutex NAME] [--lock-file PATH]
// Shows a top-level window of class NAME (default "BrivaneTestWindow") without activating it,
// painted in one colour; --owned adds a second window owned by the first (class NAME + "Owned");
// --fixed leaves out the sizing border; --mutex holds a named mutex and --lock-file an exclusive
// LockFileEx lock on the file at PATH (made when missing) while the program runs. The
// program ends when its main window is closed. Posted WM_APP + 1 with a step number, the window
// goes through a drag as the system's move/size loop reports it to WinEvent hooks: 0 the start,
// 1 a move by (20, 10) told only as a location change of its caret (which is no window), 2 the
// window's location change, 3 a resize by (30, 40) with its location change, 4 the end. (Wine's own move/size loop reports none of these.)
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>

namespace {
COLORREF colour = RGB(40, 160, 90);
HWND mainWindow = nullptr;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_APP + 1: {
        // One step of a drag per message, so that a watcher can look at the window after each.
        RECT r;
        GetWindowRect(hwnd, &r);
        switch (wParam) {
        case 0:
            NotifyWinEvent(EVENT_SYSTEM_MOVESIZESTART, hwnd, OBJID_WINDOW, CHILDID_SELF);
            break;
        case 1: // moved, but only the caret's location change is told
            SetWindowPos(hwnd, nullptr, r.left + 20, r.top + 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, OBJID_CARET, CHILDID_SELF);
            break;
        case 2:
            NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, OBJID_WINDOW, CHILDID_SELF);
            break;
        case 3:
            SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left + 30, r.bottom - r.top + 40,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, hwnd, OBJID_WINDOW, CHILDID_SELF);
            break;
        default:
            NotifyWinEvent(EVENT_SYSTEM_MOVESIZEEND, hwnd, OBJID_WINDOW, CHILDID_SELF);
            break;
        }
        return 0;
    }
    case WM_DESTROY:
        if (hwnd == mainWindow)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

ATOM RegisterClassNamed(HINSTANCE instance, const std::wstring& name)
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = name.c_str();
    return RegisterClassExW(&windowClass);
}
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring className = L"BrivaneTestWindow";
    std::wstring title = L"Brivane test window";
    std::wstring ownedTitle;
    std::wstring mutexName;
    std::wstring lockFile;
    DWORD style = WS_OVERLAPPEDWINDOW;
    int x = 100, y = 100, width = 300, height = 200;
    for (int i = 1; i < argc; ++i) {
        const std::wstring option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == L"--class" && hasValue)
            className = argv[++i];
        else if (option == L"--title" && hasValue)
            title = argv[++i];
        else if (option == L"--owned" && hasValue)
            ownedTitle = argv[++i];
        else if (option == L"--fixed")
            style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        else if (option == L"--colour" && hasValue) {
            const unsigned long rgb = std::wcstoul(argv[++i], nullptr, 16);
            colour = RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
        } else if (option == L"--mutex" && hasValue)
            mutexName = argv[++i];
        else if (option == L"--lock-file" && hasValue)
            lockFile = argv[++i];
        else if (option == L"--rect" && i + 4 < argc) {
            x = _wtoi(argv[++i]);
            y = _wtoi(argv[++i]);
            width = _wtoi(argv[++i]);
            height = _wtoi(argv[++i]);
        }
    }
    LocalFree(argv);

    if (!mutexName.empty() && !CreateMutexW(nullptr, FALSE, mutexName.c_str()))
        return 2;
    if (!lockFile.empty()) {
        const HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        OVERLAPPED at = {};
        if (file == INVALID_HANDLE_VALUE ||
            !LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return 2; // held until the process ends
    }
    const std::wstring ownedClass = className + L"Owned";
    if (!RegisterClassNamed(instance, className) || !RegisterClassNamed(instance, ownedClass))
        return 2;
    mainWindow = CreateWindowExW(0, className.c_str(), title.c_str(), style, x, y, width, height, nullptr, nullptr,
                                 instance, nullptr);
    if (!mainWindow)
        return 2;
    ShowWindow(mainWindow, SW_SHOWNOACTIVATE);
    if (!ownedTitle.empty()) {
        HWND owned = CreateWindowExW(0, ownedClass.c_str(), ownedTitle.c_str(), WS_OVERLAPPEDWINDOW, x + 40, y + 40,
                                     width / 2, height / 2, mainWindow, nullptr, instance, nullptr);
        if (!owned)
            return 2;
        ShowWindow(owned, SW_SHOWNOACTIVATE);
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
