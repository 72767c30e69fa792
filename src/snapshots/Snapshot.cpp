// Capturing the desktop into a snapshot.
#include "snapshots/Snapshot.h"

#include "desktop/DesktopWindows.h"

Snapshot::Snapshot()
{
    InitOwnExecutableName();
}

// Placeholder bodies; capture and restore replace them.
void Snapshot::Capture(const QSize&) {}
void Snapshot::CaptureWindows() {}
bool Snapshot::AddWindow(const Window& window)
{
    if (windows.contains(window))
        return false;
    windows.append(window);
    return true;
}
void Snapshot::Restore(WindowHandle) {}
