// One saved arrangement of the desktop: the managed windows in z-order (topmost first) and a
// small picture of the whole virtual desktop.
#pragma once

#include "desktop/Window.h"
#include "desktop/WindowHandle.h"
#include "snapshots/RestoreResult.h"

#include <QImage>
#include <QSize>
#include <QVector>

#include <functional>

class Snapshot
{
public:
    /// What restore does between two passes that look for the windows of relaunched applications.
    using PassWait = std::function<void()>;
    /// Most passes restore makes looking for relaunched windows.
    static constexpr int kRestorePasses = 50;
    /// The pause between two of those passes, in milliseconds.
    static constexpr int kRestorePassIntervalMs = 100;

    /// An empty snapshot; also sets the program's own executable name on first use.
    Snapshot();
    virtual ~Snapshot() = default;
    Snapshot(const Snapshot&) = default;
    Snapshot& operator=(const Snapshot&) = default;

    /// Replaces the content with the current desktop: the managed windows first, then the picture
    /// of the virtual desktop scaled to `thumbnailSize` (aspect ratio ignored, smooth filtering).
    /// A failed grab leaves a null picture.
    void Capture(const QSize& thumbnailSize);
    /// Replaces the picture only, as `Capture` takes it.
    void CapturePicture(const QSize& thumbnailSize);
    /// Replaces the windows with the managed windows now on the desktop, topmost first, each with
    /// its owning executable (no picture).
    void CaptureWindows();
    /// Appends a copy unless a window with the same handle is already recorded. A path that
    /// cannot be stored (`IsStorablePath`) is recorded empty: such a window is never relaunched.
    bool AddWindow(const Window& window);
    /// Whether `path` fits on the one line the store gives it: no line break.
    static bool IsStorablePath(const QString& path);
    int WindowCount() const { return windows.size(); }
    QVector<Window>& GetWindows() { return windows; }
    const QVector<Window>& GetWindows() const { return windows; }
    QImage& GetThumbnail() { return thumbnail; }
    const QImage& GetThumbnail() const { return thumbnail; }

    /// Puts the arrangement back on the workspace shown: recorded windows return to their
    /// rectangles, show states, further states and stacking, and those on other workspaces are
    /// brought to this one; recorded windows that are gone adopt an unrecorded window of the same
    /// executable (one on this workspace first, else one on another), or their application is
    /// started again and its new window adopted; every other managed window is minimised, and the
    /// windows of other workspaces that no entry holds stay where they are. `own` (the main
    /// window) is never moved or minimised, and the program never starts itself. Entries get the
    /// handles of the windows they found; an entry that found none is left with the null handle,
    /// so no two entries ever share a window. Answers how many windows were placed, applications
    /// started and windows minimised. Where the window manager tiles the windows itself, only the
    /// applications are started again and their windows adopted.
    /// `wait` runs between the passes that look for relaunched windows; empty means
    /// `WaitBetweenPasses`. A busy cursor shows while restore waits.
    RestoreResult Restore(WindowHandle own, const PassWait& wait = PassWait());

    /// The program's pause between restore passes: `kRestorePassIntervalMs` during which the
    /// application repaints but takes neither user input nor socket events, so that nothing can
    /// start another operation on the snapshots meanwhile.
    static void WaitBetweenPasses();

private:
    QVector<Window> windows;
    QImage thumbnail;
};
