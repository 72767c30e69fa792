// The managed-window filter and the owning-executable lookup.
#include "desktop/DesktopWindows.h"

#include "desktop/WindowSystem.h"

namespace {
QString ownExecutableName;

// Window classes of the task bar and of the desktop itself; the backend reports docks and
// desktop windows under these names.
bool IsShellClass(const QString& className)
{
    return className.compare(QLatin1String("shell_traywnd"), Qt::CaseInsensitive) == 0 ||
           className.compare(QLatin1String("progman"), Qt::CaseInsensitive) == 0;
}
} // namespace

bool IsManagedWindow(WindowHandle window)
{
    if (window == 0)
        return false;
    WindowSystem& ws = WindowSystem::Current();
    if (!ws.IsWindowVisible(window))
        return false;
    if (ws.WindowText(window).isEmpty())
        return false;
    return !IsShellClass(ws.ClassName(window));
}

QVector<WindowHandle> ManagedWindows()
{
    QVector<WindowHandle> managed;
    for (WindowHandle window : WindowSystem::Current().TopLevelWindows()) {
        if (IsManagedWindow(window))
            managed.append(window);
    }
    return managed;
}

QString ExecutablePathOf(WindowHandle window)
{
    if (window == 0)
        return QString();
    WindowSystem& ws = WindowSystem::Current();
    const quint32 pid = ws.ProcessIdOf(window);
    if (pid == 0)
        return QString();
    return ws.ExecutablePathOfProcess(pid);
}

QString OwnExecutablePath()
{
    return WindowSystem::Current().OwnExecutablePath();
}

const QString& OwnExecutableName()
{
    return ownExecutableName;
}

void InitOwnExecutableName()
{
    if (!ownExecutableName.isEmpty())
        return;
    const QString path = OwnExecutablePath();
    const int cut = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    ownExecutableName = cut < 0 ? path : path.mid(cut + 1);
}
