// brivanectl's commands on the desktop's windows and screens.
#include "app/ctl/DesktopCommands.h"

#include "app/ctl/CtlSupport.h"
#include "desktop/DesktopWindows.h"
#include "desktop/Placement.h"
#include "desktop/Window.h"
#include "desktop/WindowSystem.h"
#include "snapshots/SnapshotsSerializer.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>

namespace {
// Reads the only argument of a command that names one window.
int OneWindow(const QStringList& args, const char* usage, WindowHandle& handle)
{
    // Answers 0 (kCtlSuccess) only when there is exactly one argument and it resolves to a window,
    // so callers can write `if (const int rc = OneWindow(...)) return rc;`. On a wrong argument
    // count, handle is left as the caller set it.
    if (args.size() != 1)
        return CtlUsage(QStringLiteral("expected one window"), QString::fromLatin1(usage));
    int rc = kCtlSuccess;
    handle = ResolveWindow(args[0], QString::fromLatin1(usage), rc);
    return rc;
}

// Any show state other than minimised or maximised, including unknown values, prints as "normal".
QString StateName(quint32 showState)
{
    switch (showState) {
    case kShowMinimized: return QStringLiteral("minimized");
    case kShowMaximized: return QStringLiteral("maximized");
    default: return QStringLiteral("normal");
    }
}

// Prints one of three formats. All three go through DescribeManagedWindows, so the order is the
// same whichever format is chosen.
int Windows(const QStringList& arguments)
{
    QStringList args = arguments;
    const bool json = TakeFlag(args, "--json");
    // The bitwise | runs both TakeFlag calls. With || a short-circuit would leave "--long" in args
    // after "-l --long", and the command would report a usage error.
    const bool longForm = TakeFlag(args, "-l") | TakeFlag(args, "--long");
    // Any word left after the flags, or --json together with -l, is a usage error.
    if (!args.isEmpty() || (json && longForm))
        return CtlUsage(QStringLiteral("windows takes -l or --json"), QStringLiteral("windows [-l | --json]"));
    QJsonArray list;
    for (const WindowDescription& d : DescribeManagedWindows()) {
        const Window window = RecordOf(d);
        const WindowHandle handle = d.handle;
        // RIGHT and BOTTOM are exclusive edges, so right - left is the width: left 10, right 810
        // gives 800.
        const PlatformRect& r = window.GetRect();
        if (json) {
            list.append(QJsonObject{{"handle", qint64(handle)},
                                    {"state", StateName(window.GetShowState())},
                                    {"x", r.left},
                                    {"y", r.top},
                                    {"width", r.right - r.left},
                                    {"height", r.bottom - r.top},
                                    {"class", d.className},
                                    {"title", d.title},
                                    {"executable", window.GetExecutablePath()}});
        } else if (longForm) {
            // Frame geometry is printed as WIDTHxHEIGHT+X+Y. A negative coordinate supplies its
            // own sign, so "+" is written only for values of 0 or more: 800 by 600 at (10, -5)
            // gives "800x600+10-5".
            CtlOut() << "0x" << QString::number(handle, 16) << ' ' << StateName(window.GetShowState()) << ' '
                     << (r.right - r.left) << 'x' << (r.bottom - r.top) << (r.left < 0 ? "" : "+") << r.left
                     << (r.top < 0 ? "" : "+") << r.top << ' ' << d.className << ' '
                     << d.title << Qt::endl;
        } else {
            // In the default format each window is written as the serializer's text, and the block
            // is closed by the "end" line after the loop.
            CtlOut() << SnapshotsSerializer::WindowToText(window);
        }
    }
    if (json)
        return CtlPrintJson(list);
    if (!longForm)
        CtlOut() << "end" << Qt::endl;
    return kCtlSuccess;
}

// The arguments and the area are checked before the window is resolved, so a usage error never
// touches a window. For example, "100 0 100 600" has no width and is refused.
int Place(const QStringList& args)
{
    const QString usage = QStringLiteral("place WINDOW LEFT TOP RIGHT BOTTOM");
    PlatformRect r;
    if (args.size() != 5 || !ParseInt(args[1], r.left) || !ParseInt(args[2], r.top) || !ParseInt(args[3], r.right) ||
        !ParseInt(args[4], r.bottom))
        return CtlUsage(QStringLiteral("expected a window and four edges"), usage);
    // Placing on an empty rectangle would minimise the window, which is not what a script asked for.
    if (r.right <= r.left || r.bottom <= r.top)
        return CtlUsage(QStringLiteral("the rectangle %1 %2 %3 %4 has no area (RIGHT and BOTTOM are exclusive edges)")
                            .arg(r.left)
                            .arg(r.top)
                            .arg(r.right)
                            .arg(r.bottom),
                        usage);
    int rc = kCtlSuccess;
    const WindowHandle handle = ResolveWindow(args[0], usage, rc);
    // A 0 handle means ResolveWindow has already put the exit code in rc.
    if (handle == 0 || LeftToWindowManager(rc))
        return rc;
    // kInsertAfterTop also raises the window, as the help text promises.
    const bool placed = PlaceWindow(handle, r, kInsertAfterTop);
    CtlOut() << (placed ? "true" : "false") << Qt::endl;
    // Prints true or false on stdout, and the exit code agrees with it.
    return placed ? kCtlSuccess : kCtlFailure;
}

int Minimize(const QStringList& args)
{
    WindowHandle handle = 0;
    if (const int rc = OneWindow(args, "minimize WINDOW", handle))
        return rc;
    // The if-initializer keeps this rc local to the check, since the earlier one belongs to the
    // previous if.
    if (int rc = kCtlSuccess; LeftToWindowManager(rc))
        return rc;
    MinimizeWindow(handle);
    return kCtlSuccess;
}

int Restore(const QStringList& args)
{
    WindowHandle handle = 0;
    if (const int rc = OneWindow(args, "restore WINDOW", handle))
        return rc;
    if (int rc = kCtlSuccess; LeftToWindowManager(rc))
        return rc;
    // The window manager alone knows the frame a window maximised or fullscreen before this
    // process saw it returns to: the window leaves those states and comes back from minimised
    // first, then it is raised on the frame it came back to (its normal rectangle).
    WindowSystem& ws = WindowSystem::Current();
    WindowPlacement placement;
    placement.length = WindowPlacement::kLength;
    // The order matters. ShowWindow with kShowNormal makes the window leave the maximised,
    // fullscreen or minimised state first, so the placement read afterwards holds the frame the
    // window manager returned it to.
    if (!ws.ShowWindow(handle, kShowNormal) || !ws.GetWindowPlacement(handle, placement))
        return CtlFail(QStringLiteral("the window was not restored"));
    const PlatformRect& r = placement.rcNormalPosition;
    // Re-applies that normal rectangle and raises the window.
    return ws.SetWindowPos(handle, kInsertAfterTop, r.left, r.top, r.Width(), r.Height())
               ? kCtlSuccess
               : CtlFail(QStringLiteral("the window was not restored"));
}

int Launch(const QStringList& args)
{
    if (args.size() != 1 || args[0].isEmpty())
        return CtlUsage(QStringLiteral("expected one program"), QStringLiteral("launch PROGRAM"));
    // As a shell does: a name with a slash is a path, a bare name is looked up in PATH. The file
    // itself is started, without a shell, so the name's characters mean nothing special.
    QString path = args[0];
    // For example, "./tool" becomes an absolute path against the current directory, while "tool"
    // is searched for in PATH.
    if (!path.contains(QLatin1Char('/'))) {
        path = QStandardPaths::findExecutable(args[0]);
        if (path.isEmpty())
            return CtlFail(QStringLiteral("%1: no such program in PATH").arg(args[0]));
    } else {
        path = QFileInfo(path).absoluteFilePath();
    }
    const QFileInfo file(path);
    // Rejects directories and non-executable files before anything is started.
    if (!file.isFile() || !file.isExecutable())
        return CtlFail(QStringLiteral("%1 is no executable file").arg(args[0]));
    return LaunchApplication(path) ? kCtlSuccess : CtlFail(QStringLiteral("cannot start ") + path);
}

int Screens(const QStringList& arguments)
{
    QStringList args = arguments;
    const bool json = TakeFlag(args, "--json");
    if (!args.isEmpty())
        return CtlUsage(QStringLiteral("screens takes only --json"), QStringLiteral("screens [--json]"));
    const QVector<ScreenInfo> screens = WindowSystem::Current().Screens();
    // Compared with each index for the JSON "primary" field; the text format has no primary
    // column.
    const int primary = WindowSystem::Current().PrimaryScreen();
    QJsonArray list;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect& g = screens[i].geometry;
        const QRect& a = screens[i].available;
        if (json) {
            // Turns one QRect into an {x, y, width, height} object, used for both the monitor
            // geometry and its work area.
            const auto rect = [](const QRect& r) {
                return QJsonObject{{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
            };
            list.append(QJsonObject{{"index", i}, {"primary", i == primary}, {"geometry", rect(g)}, {"available", rect(a)}});
            continue;
        }
        CtlOut() << i << ' ' << g.left() << ' ' << g.top() << ' ' << g.width() << ' ' << g.height() << ' '
                 << a.left() << ' ' << a.top() << ' ' << a.width() << ' ' << a.height() << Qt::endl;
    }
    // Text lines are already printed inside the loop, so only --json has output left to produce
    // here.
    return json ? CtlPrintJson(list) : kCtlSuccess;
}
} // namespace

// The table is built once, on the first call, and each later call answers the same static group.
// Its help text has to match what each run function accepts.
const CtlCommandGroup& DesktopCommands()
{
    static const CtlCommandGroup group = {
        {"windows", "[-l | --json]", "list the managed windows, topmost first",
         "Without options, prints each window as a snapshot store records it (the lines \"window\",\n"
         "LEFT TOP RIGHT BOTTOM, the handle, the show state, the placement record followed by the\n"
         "window's further states (maximized_vert, maximized_horz, fullscreen, shaded), the\n"
         "executable), then \"end\". With -l, one line per window: handle, state (normal,\n"
         "minimized, maximized), WIDTHxHEIGHT+X+Y of its frame, class and title. With --json, one\n"
         "JSON array of objects with handle, state, x, y, width, height, class, title and executable.\n",
         &Windows},
        {"place", "WINDOW LEFT TOP RIGHT BOTTOM", "move and size a window's frame",
         "Puts the window's outer frame on the rectangle (RIGHT and BOTTOM exclusive) and raises it;\n"
         "prints true or false. A rectangle without area is a usage error and leaves the window alone.\n",
         &Place},
        {"minimize", "WINDOW", "minimise a window", "Minimises the window.\n", &Minimize},
        {"restore", "WINDOW", "show a window normally again",
         "Returns a minimised, maximised or fullscreen window to its normal rectangle.\n", &Restore},
        {"launch", "PROGRAM", "start a program",
         "Starts PROGRAM without arguments and without a shell: a name containing '/' is a path, a\n"
         "bare name is looked up in PATH as a shell would.\n",
         &Launch},
        {"screens", "[--json]", "list the monitors",
         "One line per monitor: INDEX X Y WIDTH HEIGHT of the monitor, then X Y WIDTH HEIGHT of its\n"
         "work area. With --json, one JSON array of objects with index, primary, geometry and\n"
         "available.\n",
         &Screens},
    };
    return group;
}
