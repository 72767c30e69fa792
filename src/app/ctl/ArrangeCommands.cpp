// brivanectl's arrangement commands, run through a Model of their own as the buttons and hotkeys
// run them in the program: a window to one of the nine positions, to the next screen, or tiling.
#include "app/ctl/ArrangeCommands.h"

#include "app/ctl/CtlSupport.h"
#include "arrange/Position.h"
#include "desktop/WindowSystem.h"
#include "snapshots/Model.h"
#include "snapshots/Snapshot.h"

namespace {
const char* const kPositionNames[] = {"UpLeft", "Up",       "UpRight", "Left",     "Center",
                                      "Right",  "DownLeft", "Down",    "DownRight"};

/// 1 to 9, or a position's name in any letter case. 0 for anything else.
int ParsePosition(const QString& text)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber)
        return number >= UpLeft && number <= DownRight ? number : 0;
    for (int i = 0; i < 9; ++i) {
        if (text.compare(QLatin1String(kPositionNames[i]), Qt::CaseInsensitive) == 0)
            return UpLeft + i;
    }
    return 0;
}

/// Reads the window of a command whose first argument is HANDLE; 0 with an exit code in `rc`.
WindowHandle TargetWindow(const QString& text, const QString& usage, int& rc)
{
    WindowHandle handle = 0;
    if (!ParseHandle(text, handle)) {
        rc = text == QLatin1String("active") ? CtlFail(QStringLiteral("no active window"))
                                             : CtlUsage(QStringLiteral("expected a window handle"), usage);
        return 0;
    }
    if (!IsLiveWindow(handle)) {
        rc = CtlFail(QStringLiteral("no window 0x%1").arg(handle, 0, 16));
        return 0;
    }
    rc = kCtlSuccess;
    return handle;
}

/// Success when the window is still there after the command acted on it.
int StillThere(WindowHandle handle)
{
    return IsLiveWindow(handle) ? kCtlSuccess : CtlFail(QStringLiteral("window 0x%1 vanished").arg(handle, 0, 16));
}

int Move(const QStringList& args)
{
    const QString usage = QStringLiteral("move HANDLE POSITION");
    if (args.size() != 2)
        return CtlUsage(QStringLiteral("expected a window handle and a position"), usage);
    const int position = ParsePosition(args[1]);
    if (position == 0)
        return CtlUsage(QStringLiteral("a position is 1 to 9 or UpLeft, Up, UpRight, Left, Center, Right, "
                                       "DownLeft, Down, DownRight"),
                        usage);
    int rc = kCtlSuccess;
    const WindowHandle window = TargetWindow(args[0], usage, rc);
    if (window == 0)
        return rc;
    // A fresh Model has no cycle yet: the window gets the first cell of the position.
    Model model;
    model.OnForegroundChanged(window);
    model.MoveSelectedWindow(position);
    return StillThere(window);
}

int NextScreen(const QStringList& args)
{
    const QString usage = QStringLiteral("next-screen HANDLE");
    if (args.size() != 1)
        return CtlUsage(QStringLiteral("expected one window handle"), usage);
    int rc = kCtlSuccess;
    const WindowHandle window = TargetWindow(args[0], usage, rc);
    if (window == 0)
        return rc;
    if (WindowSystem::Current().Screens().size() < 2)
        return CtlFail(QStringLiteral("there is no other screen"));
    Model model;
    model.OnForegroundChanged(window);
    model.ChangeScreen();
    return StillThere(window);
}

int Arrange(const QStringList& args)
{
    if (!args.isEmpty())
        return CtlUsage(QStringLiteral("arrange takes no arguments"), QStringLiteral("arrange"));
    if (WindowSystem::Current().Screens().isEmpty())
        return CtlFail(QStringLiteral("no screen to arrange the windows on"));
    // The program keeps a snapshot to return to; a one-shot command has nowhere to keep it, so it
    // tiles the current windows directly.
    Model model;
    Snapshot current;
    current.CaptureWindows();
    model.ArrangeWindows(current);
    return kCtlSuccess;
}
} // namespace

const CtlCommandGroup& ArrangeCommands()
{
    static const CtlCommandGroup group = {
        {"move", "HANDLE POSITION", &Move},
        {"next-screen", "HANDLE", &NextScreen},
        {"arrange", "", &Arrange},
    };
    return group;
}
