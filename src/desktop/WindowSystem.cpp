// The installed window-system backend.
#include "desktop/WindowSystem.h"

#include <QtGlobal>

namespace {
// The installed backend is not owned here; `SetCurrent` only stores the pointer.
WindowSystem* current = nullptr;
}

WindowSystem::~WindowSystem()
{
    // Only the installed backend clears the pointer, so destroying some other instance leaves the
    // installed one in place.
    if (current == this)
        current = nullptr;
}

WindowSystem& WindowSystem::Current()
{
    // `Q_ASSERT_X` checks only in debug builds; callers that may run without a backend ask
    // `HasCurrent` first.
    Q_ASSERT_X(current, "WindowSystem::Current", "no window-system backend installed");
    return *current;
}

void WindowSystem::SetCurrent(WindowSystem* backend)
{
    current = backend;
}

bool WindowSystem::HasCurrent()
{
    return current != nullptr;
}

QVector<WindowDescription> WindowSystem::DescribeWindows(const QVector<WindowHandle>& windows)
{
    QVector<WindowDescription> descriptions;
    descriptions.reserve(windows.size());
    for (WindowHandle window : windows) {
        WindowDescription d;
        d.handle = window;
        d.visible = IsWindowVisible(window);
        d.elsewhere = IsOnOtherWorkspace(window);
        d.title = WindowText(window);
        d.className = ClassName(window);
        // `d` is fresh, so a window that is gone keeps a zero rectangle and placement.
        GetWindowRect(window, d.rect);
        // The length is set before reading, as in `Window`'s constructor.
        d.placement.length = WindowPlacement::kLength;
        GetWindowPlacement(window, d.placement);
        d.states = WindowStates(window);
        d.processId = ProcessIdOf(window);
        // A process id of 0 means unknown: the path lookup is skipped and the path stays empty.
        if (d.processId != 0)
            d.executablePath = ExecutablePathOfProcess(d.processId);
        descriptions.append(d);
    }
    return descriptions;
}
