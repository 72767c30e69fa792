// The Model's own operations (the snapshot list, status and shape, settings values) and its
// hand-over to the placement commands, the configuration file and the hotkey registration.
#include "snapshots/Model.h"

#include "Version.h"
#include "arrange/Position.h"
#include "desktop/AutostartEntry.h"
#include "desktop/DesktopWindows.h"
#include "desktop/Geometry.h"
#include "desktop/Window.h"
#include "desktop/WindowSystem.h"

namespace {
// Height of every snapshot picture. The width follows the virtual desktop: its width divided by
// (height / 180) in integer division, so that a 1920x1080 desktop gives 320x180.
constexpr int kThumbnailHeight = 180;

QSize ThumbnailSizeFor(const QRect& desktop)
{
    // The divisor is the desktop height divided by 180 in integer division, so the aspect ratio is
    // only approximate. For example, 1920x1200 gives 1200 / 180 = 6 and 1920 / 6 = 320, so
    // 320x180; a 500x300 desktop gives 300 / 180 = 1 and keeps its full width, 500x180.
    if (desktop.height() >= kThumbnailHeight)
        return QSize(int(desktop.width() / double(desktop.height() / kThumbnailHeight)), kThumbnailHeight);
    // A desktop lower than the picture: keep its aspect ratio instead of dividing by zero.
    if (desktop.height() > 0)
        return QSize(qMax(1, int(qint64(desktop.width()) * kThumbnailHeight / desktop.height())), kThumbnailHeight);
    // A zero or negative height falls back to 320x180, the size a 1920x1080 desktop would give.
    return QSize(320, kThumbnailHeight);
}
} // namespace

Model& Model::Instance()
{
    // A function-local static is built once, on the first call, and the pointer is never deleted,
    // so no destructor runs at exit.
    static Model* instance = new Model();
    return *instance;
}

// The thumbnail size is fixed from the virtual desktop at construction; nothing in the Model
// recomputes it afterwards.
Model::Model() : thumbnailSize(ThumbnailSizeFor(VirtualDesktopRect()))
{
    // Registering these types by name lets them travel through queued signal connections and
    // QVariant.
    qRegisterMetaType<ModelStatus>("ModelStatus");
    qRegisterMetaType<Shape>("Shape");
    qRegisterMetaType<Snapshot>("Snapshot");
    hotkeys = HotKeyConfiguration::Default();
}

WindowHandle Model::MainWindowHandle() const
{
    // Without a host there is no main window, and 0 is returned to the callers that compare or
    // record against it.
    return application ? application->MainWindowHandle() : 0;
}

// ---- Snapshot list ------------------------------------------------------------------------------

bool Model::AddSnapshot(const Snapshot& snapshot)
{
    // A full list refuses the snapshot before anything is appended or announced.
    if (snapshots.size() >= maximumSnapshots)
        return false;
    snapshots.append(snapshot);
    emit SnapshotAdded(snapshot);
    // The limit signal fires only on the add that reaches the maximum exactly, not on later
    // refused adds.
    if (snapshots.size() == maximumSnapshots)
        emit SnapshotsMaximunNumberReached();
    return true;
}

void Model::RemoveSnapshot(int index)
{
    if (index < 0 || index >= snapshots.size())
        return;
    snapshots.removeAt(index);
    emit SnapshotRemoved(index);
    // Only the removal that takes the list from full to one below it announces that room was left,
    // for example 8 to 7.
    if (snapshots.size() == maximumSnapshots - 1)
        emit SnapshotsMaximunNumberLeft();
}

bool Model::TakeSnapshot()
{
    // Checked before capturing, so a full list costs no capture work.
    if (IsFull())
        return false;
    // The list records the program's own windows as the user sees them; only the picture is taken
    // with them out of the way.
    Snapshot snapshot;
    snapshot.CaptureWindows();
    // The shape is saved and put back around the picture; SetShape ignores a call with the current
    // shape, so an already invisible Model stays so.
    const Shape previous = shape;
    SetShape(ShapeInvisible);
    snapshot.CapturePicture(thumbnailSize);
    SetShape(previous);
    return AddSnapshot(snapshot);
}

RestoreResult Model::RestoreSnapshot(int index)
{
    RestoreResult result;
    if (index >= 0 && index < snapshots.size()) {
        // Undo is recorded only where the window manager does not tile, the same rule the
        // placement commands follow.
        if (!WindowSystem::Current().TilesWindows())
            undo.Record(MainWindowHandle());
        result = snapshots[index].Restore(MainWindowHandle());
    }
    // The raise, the idle status and its signal happen even for an index out of range.
    RaiseMainWindowIfOnTop();
    status = StatusIdle;
    emit StatusChanged(status);
    return result;
}

bool Model::LoadSnapshots()
{
    // Removing one at a time announces each removal; a full list also emits the room-left signal
    // on its first removal.
    while (!snapshots.isEmpty())
        RemoveSnapshot(0);
    // The lock's result is not checked here; SaveSnapshots asks for it again and refuses to write
    // without it.
    storeLock.Lock(snapshotsPath); // held from this read to the last save
    QVector<Snapshot> loaded;
    // On a failed read the list stays empty, since it was cleared above.
    if (!serializer.Load(loaded, snapshotsPath, maximumSnapshots))
        return false;
    // AddSnapshot stops at the maximum, which the serializer was also given as its limit.
    for (const Snapshot& snapshot : loaded)
        AddSnapshot(snapshot);
    return true;
}

bool Model::SaveSnapshots()
{
    // The lock is tried first; the serializer writes nothing when another process holds the store.
    return storeLock.Lock(snapshotsPath) && serializer.Save(snapshots, snapshotsPath);
}

PlacementCommands::TileResult Model::Arrange()
{
    // The tiling check comes before TakeSnapshot, so nothing is captured where nothing would be
    // arranged.
    if (WindowSystem::Current().TilesWindows())
        return {};
    if (snapshots.isEmpty())
        TakeSnapshot();
    Snapshot current;
    // A fresh capture of windows and picture is tiled, not the stored snapshot.
    current.Capture(thumbnailSize);
    return ArrangeWindows(current);
}

void Model::RaiseMainWindowIfOnTop()
{
    const WindowHandle own = MainWindowHandle();
    if (alwaysOnTop && own != 0)
        WindowSystem::Current().BringToFront(own);
}

// ---- Status and shape ---------------------------------------------------------------------------

void Model::SetPoolArranging(bool on)
{
    // The status is announced even when it does not change.
    status = on ? StatusPoolArranging : StatusIdle;
    emit StatusChanged(status);
}

void Model::SetShape(Shape newShape)
{
    if (newShape == shape)
        return;
    // ApplyShape receives the old shape because the member is updated only afterwards; a shape
    // outside ShapeFull..ShapeTray is stored and announced but not applied to the host.
    if (application && newShape >= ShapeFull && newShape <= ShapeTray)
        application->ApplyShape(newShape, shape);
    shape = newShape;
    emit ShapeChanged(shape);
}

void Model::SetAlwaysOnTop(bool onTop)
{
    alwaysOnTop = onTop;
    if (application)
        application->ApplyAlwaysOnTop(onTop);
}

// ---- Configuration ------------------------------------------------------------------------------

bool Model::RunAtStartup() const
{
    return AutostartEntry::Exists();
}

void Model::SetRunAtStartup(bool on)
{
    if (on)
        AutostartEntry::Write(OwnExecutablePath());
    else
        AutostartEntry::Remove();
}

QString Model::VersionText()
{
    return tr("Varnel Studio Brivane version %1 - Copyright (C) Varnel Studio. All rights reserved.")
        .arg(QStringLiteral(BRIVANE_VERSION));
}

void Model::WriteDefaultConfiguration()
{
    // The write's result is ignored, and the autostart entry is written either way.
    configuration.Write(ConfigurationFile::FirstStart());
    SetRunAtStartup(true);
}

bool Model::LoadConfiguration()
{
    ConfigurationFile::Values values;
    // A failed read applies nothing, so every current value stays.
    if (!configuration.Read(values))
        return false;
    SetAlwaysOnTop(values.alwaysOnTop);
    // The overlay opacity lives only in the host; without one, the read value is dropped.
    if (application)
        application->SetOverlayOpacity(values.overlayOpacity);
    SetTransparencyNotActive(values.notActiveOpacity);
    SetSendToSystemTray(values.sendToSystemTray);
    hotkeys = values.hotkeys;
    return true;
}

bool Model::SaveConfiguration()
{
    // Without a host, the initial overlay opacity is written in its place.
    const float overlay = application ? application->OverlayOpacity() : ModelHost::kInitialOverlayOpacity;
    // The braced values follow the field order of ConfigurationFile::Values.
    return configuration.Write({alwaysOnTop, overlay, transparencyNotActive, sendToSystemTray, hotkeys});
}

// ---- Layout and arrangement ---------------------------------------------------------------------

Layout Model::CellsAtPoint(int x, int y) const
{
    return placement.CellsAtPoint(QPoint(x, y));
}

PlacementCommands::TileResult Model::ArrangeWindows(const Snapshot& snapshot)
{
    // A tiling window manager has laid the windows out already, and keeps them in their tiles.
    if (WindowSystem::Current().TilesWindows())
        return {};
    const WindowHandle own = MainWindowHandle();
    QVector<QPair<WindowHandle, QRect>> windows;
    for (const Window& window : snapshot.GetWindows()) {
        // The program's main window is never tiled.
        if (window.GetHwnd() == own)
            continue;
        const PlatformRect& r = window.GetRect();
        windows.append({window.GetHwnd(), QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom))});
    }
    PlacementCommands::TileResult result;
    // Undo is recorded only when there are windows and at least one screen to tile them on.
    if (!windows.isEmpty() && !WindowSystem::Current().Screens().isEmpty())
        undo.Record(own);
    // The main window is raised only when TileWindows reports success.
    if (placement.TileWindows(windows, &result))
        RaiseMainWindowIfOnTop();
    return result;
}

// ---- Manual arrangement -------------------------------------------------------------------------

void Model::SnapMovedWindow(WindowHandle window)
{
    // Snapping happens only during pool arranging, for resizable windows, and where the window
    // manager does not tile.
    if (status != StatusPoolArranging || !IsResizableWindow(window) || WindowSystem::Current().TilesWindows())
        return;
    undo.Record(MainWindowHandle());
    placement.SnapToCellUnderPointer(window);
}

// ---- Placement commands -------------------------------------------------------------------------

namespace {
bool WindowExists(WindowHandle window)
{
    PlatformRect rect;
    return window != 0 && WindowSystem::Current().GetWindowRect(window, rect);
}
} // namespace

bool Model::HasSelectedWindow() const
{
    return WindowExists(selectedWindow);
}

QString Model::SelectedWindowTitle() const
{
    return HasSelectedWindow() ? WindowSystem::Current().WindowText(selectedWindow) : QString();
}

bool Model::MoveSelectedWindow(int position)
{
    const bool live = HasSelectedWindow();
    // The move is made even for a window that is gone; the answer is its liveness before the move.
    MoveWindowToPosition(selectedWindow, position); // a closed window's cycle still advances
    return live;
}

void Model::MoveWindowToPosition(WindowHandle window, int position)
{
    if (window == 0 || window == MainWindowHandle() || WindowSystem::Current().TilesWindows())
        return;
    // A vanished window adds no undo entry, but placement still advances its cycle.
    if (WindowExists(window))
        undo.Record(MainWindowHandle());
    placement.MoveToPosition(window, position);
}

bool Model::ChangeScreen()
{
    return SendWindowToNextScreen(selectedWindow);
}

bool Model::SendWindowToNextScreen(WindowHandle window)
{
    if (!WindowExists(window) || window == MainWindowHandle() || WindowSystem::Current().TilesWindows())
        return false;
    // With one screen, nothing moves and no undo entry is added, yet the call still answers true.
    if (WindowSystem::Current().Screens().size() >= 2) {
        undo.Record(MainWindowHandle());
        placement.SendToNextScreen(window);
    }
    return true;
}

int Model::Undo()
{
    const int restored = undo.Undo();
    // A result of 0, an undo that put back no window, still raises the main window; only -1 skips
    // it.
    if (restored >= 0)
        RaiseMainWindowIfOnTop();
    return restored;
}

void Model::ForgetPositionCycle(WindowHandle window)
{
    placement.ForgetCycle(window);
}

bool Model::PositionCycleOf(WindowHandle window, QPair<int, int>& cycle) const
{
    return placement.CycleOf(window, cycle);
}

void Model::OnForegroundChanged(WindowHandle window)
{
    // No foreground window at all (the desktop was clicked, or the window manager clears the
    // active window before naming the next) keeps the last selection.
    if (window != 0 && window != MainWindowHandle())
        selectedWindow = window;
}

void Model::OnWindowDestroyed(WindowHandle window)
{
    placement.ForgetCycle(window);
}

void Model::OnExit() {}

// ---- Hotkeys ------------------------------------------------------------------------------------

bool Model::RegisterHotkeys()
{
    return registration.Register(MainWindowHandle(), hotkeys);
}

void Model::RevertHotkeys()
{
    // The registered assignment is copied back over the edited one.
    hotkeys = registration.Registered();
}

bool Model::ExecuteHotkey(int key)
{
    const int action = hotkeys.ActionForKey(key);
    // Actions UpLeft through DownRight are the nine placement positions; ActionForKey answers 0
    // for an unassigned key.
    if (action >= UpLeft && action <= DownRight)
        return MoveSelectedWindow(action);
    if (action == HotKeyConfiguration::kNextScreenAction)
        return ChangeScreen();
    // An unassigned key, or any other action, counts as success.
    return true;
}

bool Model::CtrlAltHeld()
{
    WindowSystem& ws = WindowSystem::Current();
    // Both kVkControl and kVkMenu must read as held at the moment of the call.
    return ws.IsKeyDown(kVkControl) && ws.IsKeyDown(kVkMenu);
}
