// Capturing the desktop into a snapshot, and putting a snapshot back.
#include "snapshots/Snapshot.h"

#include "desktop/DesktopWindows.h"
#include "desktop/Geometry.h"
#include "desktop/Placement.h"
#include "desktop/WindowSystem.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {
// Whether `path` names this program's own executable: it ends with the own file name, at a
// directory boundary, so that "/usr/bin/notbrivane" is not taken for "brivane".
bool IsOwnExecutable(const QString& path)
{
    const QString& name = OwnExecutableName();
    if (name.isEmpty() || !path.endsWith(name))
        return false;
    if (path.size() == name.size())
        return true;
    const QChar before = path.at(path.size() - name.size() - 1);
    return before == QLatin1Char('/') || before == QLatin1Char('\\');
}

// The wait cursor for as long as restore waits, where there is a GUI to show it.
class BusyCursor
{
public:
    BusyCursor() : active(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (active)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor()
    {
        if (active)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool active;
};
} // namespace

Snapshot::Snapshot()
{
    InitOwnExecutableName();
}

void Snapshot::Capture(const QSize& thumbnailSize)
{
    // The list first: the picture then shows the windows as they were recorded.
    CaptureWindows();
    CapturePicture(thumbnailSize);
}

void Snapshot::CapturePicture(const QSize& thumbnailSize)
{
    const QImage grab = WindowSystem::Current().GrabDesktop(VirtualDesktopRect());
    thumbnail = grab.isNull() ? QImage()
                              : grab.scaled(thumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void Snapshot::CaptureWindows()
{
    windows.clear();
    for (const Window& window : ReadManagedWindows())
        AddWindow(window);
}

bool Snapshot::AddWindow(const Window& window)
{
    if (windows.contains(window))
        return false;
    windows.append(window);
    if (!IsStorablePath(window.GetExecutablePath()))
        windows.last().SetExecutablePath(QString());
    return true;
}

bool Snapshot::IsStorablePath(const QString& path)
{
    return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

void Snapshot::WaitBetweenPasses()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        QThread::msleep(kRestorePassIntervalMs);
        return;
    }
    // Repaints keep the program from looking dead; user input and socket events (hotkeys, drag
    // reports, signals) stay queued until restore is done, so nothing re-enters the snapshots.
    QEventLoop loop;
    QTimer::singleShot(kRestorePassIntervalMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

RestoreResult Snapshot::Restore(WindowHandle own, const PassWait& wait)
{
    RestoreResult result;
    // 1. The managed windows now on the desktop, topmost first, and those on other workspaces: a
    // recorded window the user sent to another workspace is fetched back, not started again.
    QVector<Window> awayRecords;
    Snapshot live, away;
    for (const Window& window : ReadManagedWindows(&awayRecords))
        live.AddWindow(window);
    for (const Window& window : awayRecords)
        away.AddWindow(window);
    QHash<WindowHandle, QString> livePaths;
    for (const Window& window : live.windows)
        livePaths.insert(window.GetHwnd(), window.GetExecutablePath());
    for (const Window& window : away.windows)
        livePaths.insert(window.GetHwnd(), window.GetExecutablePath());

    // An entry still has its window when a live window has its handle and runs the same
    // executable: X11 soon gives a closed window's id to a window of the next client that connects,
    // and that window must not be taken for the closed one.
    QVector<bool> resolved(windows.size(), false); // the entry's handle names its live window
    QSet<WindowHandle> taken;                      // live windows that entries hold
    for (int i = 0; i < windows.size(); ++i) {
        const auto it = livePaths.constFind(windows[i].GetHwnd());
        // Two entries loaded with one handle cannot both hold its window.
        if (it != livePaths.constEnd() && *it == windows[i].GetExecutablePath() && !taken.contains(it.key())) {
            resolved[i] = true;
            taken.insert(windows[i].GetHwnd());
        }
    }

    // 2. Live windows that no entry holds: those here are minimised at the end, those on other
    // workspaces are left where they are unless an entry adopts them.
    QVector<Window> orphans, awayOrphans;
    for (const Window& window : live.windows) {
        if (!taken.contains(window.GetHwnd()))
            orphans.append(window);
    }
    for (const Window& window : away.windows) {
        if (!taken.contains(window.GetHwnd()))
            awayOrphans.append(window);
    }

    // 3. Each entry without its window adopts the first orphan of the same executable, one on this
    // workspace before one on another, or waits for its application to be started again (never
    // this program itself).
    QVector<int> pending;
    for (int i = 0; i < windows.size(); ++i) {
        if (resolved[i])
            continue;
        Window& entry = windows[i];
        for (QVector<Window>* candidates : {&orphans, &awayOrphans}) {
            auto orphan = std::find_if(candidates->begin(), candidates->end(), [&](const Window& w) {
                return w.GetExecutablePath() == entry.GetExecutablePath();
            });
            if (orphan != candidates->end()) {
                entry.SetHwnd(orphan->GetHwnd());
                resolved[i] = true;
                taken.insert(entry.GetHwnd());
                candidates->erase(orphan);
                break;
            }
        }
        if (!resolved[i] && !IsOwnExecutable(entry.GetExecutablePath()))
            pending.append(i);
    }

    // 4. One start per pending entry: two closed windows of one application start it twice.
    for (int i : pending) {
        if (LaunchApplication(windows[i].GetExecutablePath()))
            ++result.started;
    }

    // 5. Look for the new windows; each satisfies the first pending entry of its executable.
    if (!pending.isEmpty()) {
        BusyCursor busy;
        for (int pass = 0; pass < kRestorePasses; ++pass) {
            for (WindowHandle handle : WindowSystem::Current().TopLevelWindows()) {
                if (pending.isEmpty())
                    break;
                // Found, adopted and already matched entries keep their windows.
                if (taken.contains(handle) || !IsManagedWindow(handle))
                    continue;
                const QString path = ExecutablePathOf(handle);
                auto match = std::find_if(pending.begin(), pending.end(),
                                          [&](int i) { return windows[i].GetExecutablePath() == path; });
                if (match != pending.end()) {
                    windows[*match].SetHwnd(handle);
                    resolved[*match] = true;
                    taken.insert(handle);
                    pending.erase(match);
                }
            }
            if (pending.isEmpty())
                break;
            // No pause after the last pass: nothing would look at its result.
            if (pass + 1 < kRestorePasses) {
                if (wait)
                    wait();
                else
                    WaitBetweenPasses();
            }
        }
    }

    // The recorded windows on other workspaces come to the one shown, where the snapshot is put back.
    for (int i = 0; i < windows.size(); ++i) {
        if (resolved[i] && away.windows.contains(windows[i]))
            WindowSystem::Current().MoveToCurrentWorkspace(windows[i].GetHwnd());
    }

    // A tiling window manager keeps every window in its tile, and minimises none: only the
    // applications come back.
    const bool placing = !WindowSystem::Current().TilesWindows();

    // 6. Everything else that is managed here goes out of the way, except the main window. First: some
    // window managers raise and focus another window when the active one is minimised, which would
    // undo a restacking done before.
    for (const Window& orphan : orphans) {
        if (placing && orphan.GetHwnd() != own) {
            MinimizeWindow(orphan.GetHwnd());
            ++result.minimized;
        }
    }

    // 7. Each entry to the bottom in snapshot order rebuilds the recorded stacking beneath the
    // windows outside the snapshot; the minimised entries go first, for the same reason as the
    // orphans. An entry that found no window is left alone: its old handle may by now name some
    // other client's window, which a show call would even map.
    for (const bool minimized : {true, false}) {
        for (int i = 0; i < windows.size(); ++i) {
            if (placing && resolved[i] && windows[i].GetHwnd() != own &&
                (windows[i].GetShowState() == kShowMinimized) == minimized) {
                windows[i].Restore(kInsertAfterBottom);
                ++result.placed;
            }
        }
    }

    // An entry that found no window lets go of its old handle: that id may name, or soon name,
    // a window another entry has adopted, and the store keeps one entry per handle.
    for (int i = 0; i < windows.size(); ++i) {
        if (!resolved[i])
            windows[i].SetHwnd(0);
    }

    return result;
}
