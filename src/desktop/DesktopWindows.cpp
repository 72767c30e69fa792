// The managed-window filter and the owning-executable lookup.
#include "desktop/DesktopWindows.h"

#include "desktop/WindowSystem.h"

#include <algorithm>

namespace {
// Empty until InitOwnExecutableName finds a non-empty path; it is set at most once after that.
QString ownExecutableName;

// Window classes of the task bar and of the desktop itself; the backend reports docks and
// desktop windows under these names.
bool IsShellClass(const QString& className)
{
    // The comparison ignores case, so any capitalisation of these class names matches.
    return className.compare(QLatin1String("shell_traywnd"), Qt::CaseInsensitive) == 0 ||
           className.compare(QLatin1String("progman"), Qt::CaseInsensitive) == 0;
}
} // namespace

// Unlike the description overload, each test here queries the window system separately.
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

bool IsManagedWindow(const WindowDescription& window)
{
    return window.handle != 0 && window.visible && !window.title.isEmpty() && !IsShellClass(window.className);
}

bool IsManagedElsewhere(const WindowDescription& window)
{
    // This requires the window to be invisible, while IsManagedWindow requires it to be visible,
    // so no description passes both filters.
    return window.handle != 0 && !window.visible && window.elsewhere && !window.title.isEmpty() &&
           !IsShellClass(window.className);
}

QVector<WindowDescription> DescribeManagedWindows()
{
    WindowSystem& ws = WindowSystem::Current();
    // All top-level windows are read in one batch. remove_if keeps the relative order of the
    // managed ones, so topmost stays first.
    QVector<WindowDescription> managed = ws.DescribeWindows(ws.TopLevelWindows());
    managed.erase(std::remove_if(managed.begin(), managed.end(),
                                 [](const WindowDescription& d) { return !IsManagedWindow(d); }),
                  managed.end());
    return managed;
}

QVector<WindowHandle> ManagedWindows()
{
    QVector<WindowHandle> managed;
    for (const WindowDescription& d : DescribeManagedWindows())
        managed.append(d.handle);
    return managed;
}

Window RecordOf(const WindowDescription& d)
{
    Window record;
    record.SetHwnd(d.handle);
    record.SetRect(d.rect);
    record.GetPlacement() = d.placement;
    // The show state is taken from the copied placement, so the two always agree.
    record.SetShowState(record.GetPlacement().showCmd);
    record.SetStates(d.states);
    record.SetExecutablePath(d.executablePath);
    return record;
}

QVector<Window> ReadManagedWindows(QVector<Window>* elsewhere)
{
    WindowSystem& ws = WindowSystem::Current();
    QVector<Window> records;
    // The list is cleared first, so the caller's vector holds only this reading.
    if (elsewhere)
        elsewhere->clear();
    // Each description lands in at most one of the two lists.
    for (const WindowDescription& d : ws.DescribeWindows(ws.TopLevelWindows())) {
        if (IsManagedWindow(d))
            records.append(RecordOf(d));
        else if (elsewhere && IsManagedElsewhere(d))
            elsewhere->append(RecordOf(d));
    }
    return records;
}

QString ExecutablePathOf(WindowHandle window)
{
    if (window == 0)
        return QString();
    WindowSystem& ws = WindowSystem::Current();
    const quint32 pid = ws.ProcessIdOf(window);
    // A process id of 0 is treated as not found.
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
    // A failed lookup leaves the name empty, so a later call tries again.
    if (!ownExecutableName.isEmpty())
        return;
    const QString path = OwnExecutablePath();
    // The later of the last backslash and the last slash marks the cut, so both separator kinds
    // work. For example, "C:\dir\app.exe" gives "app.exe" and "/usr/bin/app" gives "app"; a path
    // with no separator is kept whole.
    const int cut = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    ownExecutableName = cut < 0 ? path : path.mid(cut + 1);
}
