// The fake desktop: windows, screens, processes and hotkeys in memory, acting as the platform does.
#include "desktop/fake/FakeWindowSystem.h"

#include <QPainter>

namespace {
// Formats a handle in lowercase hexadecimal with a "0x" prefix, so 256 logs as "0x100" and the
// call texts match what tests expect, such as "SetWindowPos(0x100, ...)".
QString Hex(WindowHandle handle)
{
    return QStringLiteral("0x") + QString::number(handle, 16);
}

// A QRect's right and bottom are its last pixel, so one is added to each; QRect(0, 0, 1920, 1040)
// has right 1919 and bottom 1039 and becomes {0, 0, 1920, 1040}.
PlatformRect FromQRect(const QRect& r)
{
    return PlatformRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}
} // namespace

FakeWindowSystem::FakeWindowSystem() = default;
FakeWindowSystem::~FakeWindowSystem() = default;

void FakeWindowSystem::AddScreen(const QRect& geometry, const QRect& available)
{
    screens.append(ScreenInfo{geometry, available});
}

WindowHandle FakeWindowSystem::AddWindow(FakeWindow window)
{
    // Handle 0 asks for the next free handle; handles already given explicitly are skipped, so
    // after an explicit 0x100 the next assigned one is 0x101.
    if (window.hwnd == 0) {
        while (windows.contains(nextHandle))
            ++nextHandle;
        window.hwnd = nextHandle++;
    }
    // An unset restored rectangle copies `rect` only for a normal window; a window added minimised
    // or maximised keeps an empty one until it is shown normal or placed.
    if (window.normalRect == PlatformRect{})
        window.normalRect = window.showState == kShowNormal ? window.rect : PlatformRect{};
    // A minimised window always sits at the parking place, whatever rectangle it was given.
    if (window.showState == kShowMinimized)
        window.rect = kParking;
    windows.insert(window.hwnd, window);
    // Adding an existing handle replaces that window, and the removal keeps the z-order free of
    // duplicates before the handle goes to the top.
    zOrder.removeAll(window.hwnd);
    zOrder.prepend(window.hwnd);
    return window.hwnd;
}

void FakeWindowSystem::RemoveWindow(WindowHandle window)
{
    windows.remove(window);
    zOrder.removeAll(window);
    // Emitted even for a handle that was never added.
    emit WindowDestroyed(window);
}

void FakeWindowSystem::AddProcess(quint32 pid, const QString& executable)
{
    processes.insert(pid, executable);
}

void FakeWindowSystem::AddLaunchable(const QString& executable, const FakeWindow& window,
                                     int enumerationsUntilShown)
{
    launchables.insert(executable, Launchable{window, enumerationsUntilShown});
}

void FakeWindowSystem::SetKeyDown(int virtualKey, bool down)
{
    if (down)
        keysDown.insert(virtualKey);
    else
        keysDown.remove(virtualKey);
}

void FakeWindowSystem::SetKeyTaken(int virtualKey, int modifiers)
{
    keysTaken.insert(qMakePair(virtualKey, modifiers));
}

const FakeWindow* FakeWindowSystem::Find(WindowHandle window) const
{
    auto it = windows.constFind(window);
    return it == windows.constEnd() ? nullptr : &it.value();
}

FakeWindow* FakeWindowSystem::Find(WindowHandle window)
{
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : &it.value();
}

QStringList FakeWindowSystem::CallsMatching(const QStringList& prefixes) const
{
    QStringList matching;
    for (const QString& call : calls) {
        for (const QString& prefix : prefixes) {
            // The break keeps a call that matches several prefixes from being listed twice; the
            // result keeps the order of `calls`.
            if (call.startsWith(prefix)) {
                matching.append(call);
                break;
            }
        }
    }
    return matching;
}

void FakeWindowSystem::PressHotKey(int virtualKey, quint32 modifiers)
{
    // Only the virtual key is compared, not the modifiers; hotkeys is ordered by id, so the lowest
    // matching id is reported, together with the modifiers given here. With no match nothing is
    // emitted.
    for (auto it = hotkeys.cbegin(); it != hotkeys.cend(); ++it) {
        if (it.value().second == virtualKey) {
            emit HotkeyMessage(quint32(it.key()), modifiers);
            return;
        }
    }
}

bool FakeWindowSystem::ReportDrag(int kind, const ResizingInfo& info)
{
    if (!dragWatcherInstalled)
        return false;
    emit HookReport(kind, info);
    return true;
}

QVector<WindowHandle> FakeWindowSystem::TopLevelWindows()
{
    Log(QStringLiteral("TopLevelWindows()"));
    ++enumerations;
    // Each enumeration counts every pending launch down once, so a window that needs 2
    // enumerations appears during the second call and is already in the list that call returns; a
    // count of 0 or less appears on the first call.
    for (int i = 0; i < pending.size();) {
        if (--pending[i].enumerationsLeft <= 0) {
            FakeWindow window = pending[i].window;
            // A fresh handle and a new process id make each launch a separate window of its own
            // process, even when one executable is launched twice.
            window.hwnd = 0;
            window.pid = nextPid++;
            processes.insert(window.pid, pending[i].executable);
            AddWindow(window);
            // After removeAt the same index holds the next entry, so `i` is not advanced.
            pending.removeAt(i);
        } else {
            ++i;
        }
    }
    return zOrder;
}

bool FakeWindowSystem::IsWindowVisible(WindowHandle window)
{
    Log(QStringLiteral("IsWindowVisible(%1)").arg(Hex(window)));
    const FakeWindow* w = Find(window);
    // A window on another workspace counts as hidden even when its visible flag is set.
    return w && w->visible && !w->elsewhere;
}

QString FakeWindowSystem::WindowText(WindowHandle window)
{
    Log(QStringLiteral("WindowText(%1)").arg(Hex(window)));
    const FakeWindow* w = Find(window);
    // The title is cut to 255 characters and the class name below to 63.
    return w ? w->title.left(255) : QString();
}

QString FakeWindowSystem::ClassName(WindowHandle window)
{
    Log(QStringLiteral("ClassName(%1)").arg(Hex(window)));
    const FakeWindow* w = Find(window);
    return w ? w->className.left(63) : QString();
}

bool FakeWindowSystem::GetWindowRect(WindowHandle window, PlatformRect& rect)
{
    Log(QStringLiteral("GetWindowRect(%1)").arg(Hex(window)));
    const FakeWindow* w = Find(window);
    if (!w)
        return false;
    rect = w->rect;
    return true;
}

bool FakeWindowSystem::GetWindowPlacement(WindowHandle window, WindowPlacement& placement)
{
    Log(QStringLiteral("GetWindowPlacement(%1)").arg(Hex(window)));
    const FakeWindow* w = Find(window);
    if (!w)
        return false;
    // Only the show state and the restored rectangle carry information; both stored positions are
    // reported as -1, -1.
    placement.length = WindowPlacement::kLength;
    placement.flags = 0;
    placement.showCmd = w->showState;
    placement.ptMinPosition = PlatformPoint{-1, -1};
    placement.ptMaxPosition = PlatformPoint{-1, -1};
    placement.rcNormalPosition = w->normalRect;
    return true;
}

quint32 FakeWindowSystem::WindowStates(WindowHandle window)
{
    Log(QStringLiteral("WindowStates(%1)").arg(Hex(window)));
    const FakeWindow* w = Find(window);
    return w ? w->states : 0;
}

bool FakeWindowSystem::IsOnOtherWorkspace(WindowHandle window)
{
    Log(QStringLiteral("IsOnOtherWorkspace(%1)").arg(Hex(window)));
    const FakeWindow* w = Find(window);
    return w && w->elsewhere;
}

bool FakeWindowSystem::IsResizable(WindowHandle window)
{
    Log(QStringLiteral("IsResizable(%1)").arg(Hex(window)));
    const FakeWindow* w = Find(window);
    return w && w->resizable;
}

quint32 FakeWindowSystem::ProcessIdOf(WindowHandle window)
{
    Log(QStringLiteral("ProcessIdOf(%1)").arg(Hex(window)));
    const FakeWindow* w = Find(window);
    return w ? w->pid : 0;
}

QString FakeWindowSystem::ExecutablePathOfProcess(quint32 pid)
{
    Log(QStringLiteral("ExecutablePathOfProcess(%1)").arg(pid));
    return processes.value(pid);
}

QString FakeWindowSystem::OwnExecutablePath()
{
    return ownPath;
}

void FakeWindowSystem::Raise(WindowHandle window, WindowHandle insertAfter)
{
    // When `insertAfter` is an unknown handle, or the window itself (already removed here),
    // indexOf gives -1 and the window goes to the top.
    zOrder.removeAll(window);
    if (insertAfter == kInsertAfterTop) {
        zOrder.prepend(window);
    } else if (insertAfter == kInsertAfterBottom) {
        zOrder.append(window);
    } else {
        const int at = zOrder.indexOf(insertAfter);
        zOrder.insert(at < 0 ? 0 : at + 1, window);
    }
}

bool FakeWindowSystem::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                                    int height)
{
    Log(QStringLiteral("SetWindowPos(%1, %2, %3, %4, %5, %6)")
            .arg(Hex(window))
            .arg(insertAfter)
            .arg(x)
            .arg(y)
            .arg(width)
            .arg(height));
    FakeWindow* w = Find(window);
    if (!w)
        return false;
    // The minimum size wins over a smaller request: a width of 100 at x 10, with minimumWidth 300,
    // gives a right edge of 310.
    const PlatformRect target{x, y, x + qMax(width, w->minimumWidth), y + qMax(height, w->minimumHeight)};
    w->states = 0; // as a window manager's placement does, the states go first
    // A maximised window moves to the target but keeps its restored rectangle, so a later restore
    // returns it to where it was before maximising.
    if (w->showState == kShowMinimized) {
        w->normalRect = target; // an iconic window keeps its parking place
    } else {
        w->rect = target;
        if (w->showState == kShowNormal)
            w->normalRect = target;
    }
    // The z-order changes on every successful call, even when only the size was asked for.
    Raise(window, insertAfter);
    return true;
}

QRect FakeWindowSystem::WorkAreaFor(const PlatformRect& rect) const
{
    // The screen is chosen by the rectangle's top-left corner; when several screens contain it,
    // the last one in the list wins.
    const QPoint corner(rect.left, rect.top);
    // With no screen containing the corner, the primary screen's work area is used, and an empty
    // QRect when the primary index is past the end of the list.
    QRect area = primary < screens.size() ? screens[primary].available : QRect();
    for (const ScreenInfo& screen : screens) {
        if (screen.geometry.contains(corner))
            area = screen.available;
    }
    return area;
}

bool FakeWindowSystem::ShowWindow(WindowHandle window, quint32 command)
{
    Log(QStringLiteral("ShowWindow(%1, %2)").arg(Hex(window)).arg(command));
    FakeWindow* w = Find(window);
    if (!w)
        return false;
    const bool wasVisible = w->visible;
    // Every command makes the window visible, and the previous visibility is returned; an unknown
    // command changes nothing else.
    w->visible = true;
    switch (command) {
    case kShowNormal:
        // Restoring from minimised or maximised puts back the saved restored rectangle; a normal
        // window stays where it is.
        if (w->showState != kShowNormal)
            w->rect = w->normalRect;
        w->showState = kShowNormal;
        break;
    case kShowMinimized:
    case kMinimize:
        if (w->showState == kShowNormal)
            w->normalRect = w->rect;
        w->rect = kParking;
        w->showState = kShowMinimized;
        break;
    case kShowMaximized:
        if (w->showState == kShowNormal)
            w->normalRect = w->rect;
        // A minimised window's rect is the parking place, outside every screen, so the restored
        // rectangle is used to pick its screen.
        w->rect = FromQRect(WorkAreaFor(w->showState == kShowMinimized ? w->normalRect : w->rect));
        w->showState = kShowMaximized;
        break;
    default:
        break;
    }
    return wasVisible;
}

bool FakeWindowSystem::SetWindowStates(WindowHandle window, quint32 states)
{
    Log(QStringLiteral("SetWindowStates(%1, %2)").arg(Hex(window)).arg(states));
    FakeWindow* w = Find(window);
    if (!w)
        return false;
    // Bits are only ever added here; unsupported ones are dropped. With Shaded unsupported, asking
    // for Shaded and Fullscreen sets Fullscreen and returns false, because true needs every
    // requested bit set.
    w->states |= states & supportedStates;
    return (w->states & states) == states;
}

bool FakeWindowSystem::MoveToCurrentWorkspace(WindowHandle window)
{
    Log(QStringLiteral("MoveToCurrentWorkspace(%1)").arg(Hex(window)));
    FakeWindow* w = Find(window);
    if (!w)
        return false;
    w->elsewhere = false;
    return true;
}

bool FakeWindowSystem::BringToFront(WindowHandle window)
{
    Log(QStringLiteral("BringToFront(%1)").arg(Hex(window)));
    if (!Find(window))
        return false;
    Raise(window, kInsertAfterTop);
    return true;
}

bool FakeWindowSystem::StartProcess(const QString& path)
{
    Log(QStringLiteral("StartProcess(%1)").arg(path));
    auto it = launchables.constFind(path);
    if (it == launchables.constEnd())
        return false;
    // Each start queues its own launch, so two starts make two windows appear, each after its own
    // countdown.
    pending.append(PendingLaunch{path, it->window, it->enumerationsUntilShown});
    return true;
}

QVector<ScreenInfo> FakeWindowSystem::Screens()
{
    return screens;
}

int FakeWindowSystem::PrimaryScreen()
{
    return primary;
}

QImage FakeWindowSystem::GrabDesktop(const QRect& area)
{
    Log(QStringLiteral("GrabDesktop(%1, %2, %3, %4)")
            .arg(area.left())
            .arg(area.top())
            .arg(area.width())
            .arg(area.height()));
    // A set picture is cut to the area and returned as is; the window painting below is used only
    // without one.
    if (!desktopPicture.isNull())
        return desktopPicture.copy(area);
    if (area.isEmpty())
        return QImage();
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(QColor(40, 80, 120));
    QPainter painter(&picture);
    painter.translate(-area.topLeft());
    // Painting runs from the bottom of the z-order up, so upper windows cover lower ones; the hue
    // comes from the handle, 0x100 giving 256 × 37 % 360 = 112.
    for (int i = zOrder.size() - 1; i >= 0; --i) {
        const FakeWindow& w = windows[zOrder[i]];
        // Only minimised windows are left out of the picture.
        if (w.showState != kShowMinimized)
            painter.fillRect(QRect(w.rect.left, w.rect.top, w.rect.Width(), w.rect.Height()),
                             QColor::fromHsv(int(w.hwnd * 37 % 360), 120, 220));
    }
    return picture;
}

bool FakeWindowSystem::IsKeyDown(int virtualKey)
{
    return keysDown.contains(virtualKey);
}

bool FakeWindowSystem::RegisterHotKey(WindowHandle window, int id, int modifiers, int virtualKey)
{
    Log(QStringLiteral("RegisterHotKey(%1, %2, %3, %4)").arg(Hex(window)).arg(id).arg(modifiers).arg(virtualKey));
    // Taken keys are stored as (key, modifiers) while registrations are stored as (modifiers,
    // key); registering an id that is already in use replaces its earlier key.
    if (keysTaken.contains(qMakePair(virtualKey, modifiers)))
        return false;
    hotkeys.insert(id, qMakePair(modifiers, virtualKey));
    return true;
}

bool FakeWindowSystem::UnregisterHotKey(WindowHandle window, int id)
{
    Log(QStringLiteral("UnregisterHotKey(%1, %2)").arg(Hex(window)).arg(id));
    // False when the id was not registered.
    return hotkeys.remove(id) > 0;
}

bool FakeWindowSystem::InstallDragWatcher()
{
    Log(QStringLiteral("InstallDragWatcher()"));
    // From here on, ReportDrag emits its reports instead of returning false.
    dragWatcherInstalled = true;
    return true;
}
