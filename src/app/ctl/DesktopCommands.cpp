// brivanectl's commands on the desktop's windows and screens.
#include "app/ctl/DesktopCommands.h"

#include "app/ctl/CtlSupport.h"
#include "desktop/DesktopWindows.h"
#include "desktop/Placement.h"
#include "desktop/Window.h"
#include "desktop/WindowSystem.h"
#include "snapshots/SnapshotsSerializer.h"

namespace {
// Reads HANDLE from the only argument of a command that names one window.
int OneWindow(const QStringList& args, const char* usage, WindowHandle& handle)
{
    if (args.size() != 1 || !ParseHandle(args[0], handle)) {
        if (args.size() == 1 && args[0] == QLatin1String("active"))
            return CtlFail(QStringLiteral("no active window"));
        return CtlUsage(QStringLiteral("expected one window handle"), QString::fromLatin1(usage));
    }
    if (!IsLiveWindow(handle))
        return CtlFail(QStringLiteral("no window 0x%1").arg(handle, 0, 16));
    return kCtlSuccess;
}

int Windows(const QStringList& args)
{
    if (!args.isEmpty())
        return CtlUsage(QStringLiteral("windows takes no arguments"), QStringLiteral("windows"));
    for (const Window& window : ReadManagedWindows())
        CtlOut() << SnapshotsSerializer::WindowToText(window);
    CtlOut() << "end" << Qt::endl;
    return kCtlSuccess;
}

int Place(const QStringList& args)
{
    const QString usage = QStringLiteral("place HANDLE LEFT TOP RIGHT BOTTOM");
    WindowHandle handle = 0;
    PlatformRect r;
    if (args.size() != 5 || !ParseInt(args[1], r.left) || !ParseInt(args[2], r.top) || !ParseInt(args[3], r.right) ||
        !ParseInt(args[4], r.bottom))
        return CtlUsage(QStringLiteral("expected a window handle and four edges"), usage);
    if (const int rc = OneWindow(args.mid(0, 1), "place HANDLE LEFT TOP RIGHT BOTTOM", handle))
        return rc;
    const bool placed = PlaceWindow(handle, r, kInsertAfterTop);
    CtlOut() << (placed ? "true" : "false") << Qt::endl;
    return placed ? kCtlSuccess : kCtlFailure;
}

int Minimize(const QStringList& args)
{
    WindowHandle handle = 0;
    if (const int rc = OneWindow(args, "minimize HANDLE", handle))
        return rc;
    MinimizeWindow(handle);
    return kCtlSuccess;
}

int Restore(const QStringList& args)
{
    WindowHandle handle = 0;
    if (const int rc = OneWindow(args, "restore HANDLE", handle))
        return rc;
    // The window's own record, put back in the normal state at its normal rectangle: a minimised or
    // maximised window returns to where it was before.
    Window window(handle);
    window.SetRect(window.GetPlacement().rcNormalPosition);
    window.SetShowState(kShowNormal);
    return window.Restore(kInsertAfterTop) ? kCtlSuccess : CtlFail(QStringLiteral("the window was not restored"));
}

int Launch(const QStringList& args)
{
    if (args.size() != 1)
        return CtlUsage(QStringLiteral("expected one executable path"), QStringLiteral("launch PATH"));
    return LaunchApplication(args[0]) ? kCtlSuccess : CtlFail(QStringLiteral("cannot start ") + args[0]);
}

int Screens(const QStringList& args)
{
    if (!args.isEmpty())
        return CtlUsage(QStringLiteral("screens takes no arguments"), QStringLiteral("screens"));
    const QVector<ScreenInfo> screens = WindowSystem::Current().Screens();
    for (int i = 0; i < screens.size(); ++i) {
        const QRect& g = screens[i].geometry;
        const QRect& a = screens[i].available;
        CtlOut() << i << ' ' << g.left() << ' ' << g.top() << ' ' << g.width() << ' ' << g.height() << ' '
                 << a.left() << ' ' << a.top() << ' ' << a.width() << ' ' << a.height() << Qt::endl;
    }
    return kCtlSuccess;
}
} // namespace

const CtlCommandGroup& DesktopCommands()
{
    static const CtlCommandGroup group = {
        {"windows", "", &Windows},
        {"place", "HANDLE LEFT TOP RIGHT BOTTOM", &Place},
        {"minimize", "HANDLE", &Minimize},
        {"restore", "HANDLE", &Restore},
        {"launch", "PATH", &Launch},
        {"screens", "", &Screens},
    };
    return group;
}
