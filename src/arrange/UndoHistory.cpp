// Recording and putting back the desktop's arrangement.
#include "arrange/UndoHistory.h"

#include "desktop/DesktopWindows.h"
#include "desktop/WindowSystem.h"

#include <QSet>

void UndoHistory::Record(WindowHandle own)
{
    QVector<Window> windows;
    for (WindowHandle handle : ManagedWindows()) {
        if (handle != own)
            windows.append(Window(handle));
    }
    steps.append(windows);
    if (steps.size() > kDepth)
        steps.removeFirst();
}

int UndoHistory::Undo()
{
    if (steps.isEmpty())
        return -1;
    const QVector<Window> windows = steps.takeLast();
    // Only windows that are still there: a closed window's handle may by now name another one.
    const QVector<WindowHandle> live = ManagedWindows();
    const QSet<WindowHandle> present(live.begin(), live.end());
    int restored = 0;
    // Each to the bottom in recorded order, topmost first: the recorded stacking comes back beneath
    // the windows opened since.
    for (const Window& window : windows) {
        if (present.contains(window.GetHwnd()) && window.Restore(kInsertAfterBottom))
            ++restored;
    }
    return restored;
}
