// brivanectl's arrangement commands: a window to one of the nine positions, to the next screen,
// tiling, and undo. While the program runs on the session bus they go to it, so that its undo
// covers them as it covers its buttons; otherwise they run through a Model of their own as the
// buttons and hotkeys run them in the program.
#include "app/ctl/ArrangeCommands.h"

#include "app/ctl/CtlSupport.h"
#include "desktop/WindowSystem.h"
#include "snapshots/Model.h"
#include "snapshots/Snapshot.h"

#include <algorithm>

namespace {
/// The window a placement command acts on; 0 with the exit code in `rc`. The program never places
/// its own window, and neither does this.
WindowHandle TargetWindow(const QString& text, const QString& usage, int& rc)
{
    const WindowHandle window = ResolveWindow(text, usage, rc);
    if (window != 0 && ProgramWindows().contains(window)) {
        rc = CtlFail(QStringLiteral("0x%1 is Brivane's own window, which Brivane does not place").arg(window, 0, 16));
        return 0;
    }
    return window;
}

/// Success when the window is still there after the command acted on it.
int StillThere(WindowHandle handle)
{
    return IsLiveWindow(handle) ? kCtlSuccess : CtlFail(QStringLiteral("window 0x%1 vanished").arg(handle, 0, 16));
}

int Move(const QStringList& args)
{
    const QString usage = QStringLiteral("move WINDOW POSITION");
    if (args.size() != 2)
        return CtlUsage(QStringLiteral("expected a window and a position"), usage);
    const int position = ParsePosition(args[1]);
    if (position == 0)
        return CtlUsage(QStringLiteral("\"%1\" is no position; try: brivanectl help move").arg(args[1]), usage);
    int rc = kCtlSuccess;
    const WindowHandle window = TargetWindow(args[0], usage, rc);
    if (window == 0)
        return rc;
    if (ProgramOnBus()) {
        QVariantList answer;
        if (!CallProgram(QStringLiteral("MoveWindow"), {qulonglong(window), position}, answer, rc))
            return rc;
        return StillThere(window);
    }
    if (LeftToWindowManager(rc))
        return rc;
    // A fresh Model has no cycle yet: the window gets the first cell of the position.
    Model model;
    model.OnForegroundChanged(window);
    model.MoveSelectedWindow(position);
    return StillThere(window);
}

int NextScreen(const QStringList& args)
{
    const QString usage = QStringLiteral("next-screen WINDOW");
    if (args.size() != 1)
        return CtlUsage(QStringLiteral("expected one window"), usage);
    int rc = kCtlSuccess;
    const WindowHandle window = TargetWindow(args[0], usage, rc);
    if (window == 0)
        return rc;
    if (WindowSystem::Current().Screens().size() < 2)
        return CtlFail(QStringLiteral("there is no other screen"));
    if (ProgramOnBus()) {
        QVariantList answer;
        if (!CallProgram(QStringLiteral("MoveWindowToNextScreen"), {qulonglong(window)}, answer, rc))
            return rc;
        return StillThere(window);
    }
    if (LeftToWindowManager(rc))
        return rc;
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
    if (ProgramOnBus()) {
        QVariantList answer;
        int rc = kCtlSuccess;
        CallProgram(QStringLiteral("Arrange"), {}, answer, rc);
        return rc;
    }
    if (int rc = kCtlSuccess; LeftToWindowManager(rc))
        return rc;
    // The program keeps a snapshot to return to; a one-shot command has nowhere to keep it, so it
    // tiles the current windows directly, leaving the running program's own windows where they are
    // as its own arrange button does.
    Model model;
    Snapshot current;
    current.CaptureWindows();
    const QVector<WindowHandle> own = ProgramWindows();
    current.GetWindows().erase(std::remove_if(current.GetWindows().begin(), current.GetWindows().end(),
                                              [&](const Window& w) { return own.contains(w.GetHwnd()); }),
                               current.GetWindows().end());
    model.ArrangeWindows(current);
    return kCtlSuccess;
}

int Undo(const QStringList& args)
{
    if (!args.isEmpty())
        return CtlUsage(QStringLiteral("undo takes no arguments"), QStringLiteral("undo"));
    QVariantList answer;
    int rc = kCtlSuccess;
    if (!CallProgram(QStringLiteral("Undo"), {}, answer, rc,
                     QStringLiteral("undo keeps to the changes of the running program")))
        return rc;
    CtlOut() << "put back " << answer.value(0).toInt() << Qt::endl;
    return kCtlSuccess;
}
} // namespace

const CtlCommandGroup& ArrangeCommands()
{
    static const CtlCommandGroup group = {
        {"move", "WINDOW POSITION", "send a window to one of nine screen positions",
         "Sends the window to the position's first cell on its screen, as the placement hotkeys do.\n"
         "While Brivane runs on the session bus, this and the other arrangement commands go to it,\n"
         "and undo puts their windows back.\n",
         &Move},
        {"next-screen", "WINDOW", "send a window to the next monitor",
         "Moves the window to the next monitor, keeping its place relative to the work area.\n", &NextScreen},
        {"arrange", "", "tile every managed window",
         "Tiles the managed windows over the work areas as the arrange button does; windows that cannot\n"
         "be resized are minimised. The running Brivane's own window is left where it is.\n",
         &Arrange},
        {"undo", "", "put back what the last change moved",
         "Asks the running Brivane to put the windows back as they were before its last arrange,\n"
         "restore, placement or snap, its buttons', hotkeys' and these commands' alike (several steps\n"
         "deep, kept in memory while it runs); prints \"put back N\", the number of windows. Fails\n"
         "when there is nothing to undo or Brivane does not run on this session's bus.\n",
         &Undo},
    };
    return group;
}
