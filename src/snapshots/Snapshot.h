// One saved arrangement of the desktop: the managed windows in z-order (topmost first) and a
// small picture of the whole virtual desktop.
#pragma once

#include "desktop/Window.h"
#include "desktop/WindowHandle.h"

#include <QImage>
#include <QSize>
#include <QVector>

class Snapshot
{
public:
    /// An empty snapshot; also sets the program's own executable name on first use.
    Snapshot();
    virtual ~Snapshot() = default;
    Snapshot(const Snapshot&) = default;
    Snapshot& operator=(const Snapshot&) = default;

    /// Replaces the content with the current desktop: the managed windows first, then the picture
    /// of the virtual desktop scaled to `thumbnailSize`.
    void Capture(const QSize& thumbnailSize);
    /// Replaces the windows with the managed windows now on the desktop (no picture).
    void CaptureWindows();
    /// Appends a copy unless a window with the same handle is already recorded.
    bool AddWindow(const Window& window);
    int WindowCount() const { return windows.size(); }
    QVector<Window>& GetWindows() { return windows; }
    const QVector<Window>& GetWindows() const { return windows; }
    QImage& GetThumbnail() { return thumbnail; }
    const QImage& GetThumbnail() const { return thumbnail; }

    /// Puts the arrangement back: recorded windows return to their rectangles and show states,
    /// closed applications are started again and their new windows adopted, every other managed
    /// window is minimised. `own` (the main window) is never touched.
    void Restore(WindowHandle own);

private:
    QVector<Window> windows;
    QImage thumbnail;
};
