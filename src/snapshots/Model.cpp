// The Model's own operations: the snapshot list, status and shape, the placement commands, the
// automatic arrangement of a captured desktop and the hotkey tables.
#include "snapshots/Model.h"

#include "app/Constants.h"
#include "desktop/AutostartEntry.h"
#include "desktop/DesktopWindows.h"
#include "desktop/Geometry.h"
#include "desktop/Placement.h"
#include "desktop/Window.h"
#include "desktop/WindowSystem.h"

#include <QFileInfo>
#include <QSettings>

namespace {
// Height of every snapshot picture. The width follows the virtual desktop: its width divided by
// (height / 180) in integer division, so that a 1920x1080 desktop gives 320x180.
constexpr int kThumbnailHeight = 180;

QSize ThumbnailSizeFor(const QRect& desktop)
{
    if (desktop.height() >= kThumbnailHeight)
        return QSize(int(desktop.width() / double(desktop.height() / kThumbnailHeight)), kThumbnailHeight);
    // A desktop lower than the picture: keep its aspect ratio instead of dividing by zero.
    if (desktop.height() > 0)
        return QSize(qMax(1, int(qint64(desktop.width()) * kThumbnailHeight / desktop.height())), kThumbnailHeight);
    return QSize(320, kThumbnailHeight);
}
} // namespace

Model& Model::Instance()
{
    static Model* instance = new Model();
    return *instance;
}

Model::Model() : thumbnailSize(ThumbnailSizeFor(VirtualDesktopRect()))
{
    qRegisterMetaType<ModelStatus>("ModelStatus");
    qRegisterMetaType<Shape>("Shape");
    qRegisterMetaType<Snapshot>("Snapshot");
    BuildLayout();
    hotkeys = HotKeyConfiguration::Default();
}

void Model::BuildLayout()
{
    layout = Layout::BuildDefault();
}

WindowHandle Model::MainWindowHandle() const
{
    return application ? application->MainWindowHandle() : 0;
}

// ---- Snapshot list ------------------------------------------------------------------------------

bool Model::AddSnapshot(const Snapshot& snapshot)
{
    if (snapshots.size() >= maximumSnapshots)
        return false;
    snapshots.append(snapshot);
    emit SnapshotAdded(snapshot);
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
    if (snapshots.size() == maximumSnapshots - 1)
        emit SnapshotsMaximunNumberLeft();
}

void Model::TakeSnapshot()
{
    const Shape previous = shape;
    SetShape(ShapeInvisible);
    Snapshot snapshot;
    snapshot.Capture(thumbnailSize);
    SetShape(previous);
    AddSnapshot(snapshot);
}

RestoreResult Model::RestoreSnapshot(int index)
{
    RestoreResult result;
    if (index >= 0 && index < snapshots.size())
        result = snapshots[index].Restore(MainWindowHandle());
    RaiseMainWindowIfOnTop();
    status = StatusIdle;
    emit StatusChanged(status);
    return result;
}

bool Model::LoadSnapshots()
{
    while (!snapshots.isEmpty())
        RemoveSnapshot(0);
    QVector<Snapshot> loaded;
    if (!serializer.Load(loaded, snapshotsPath, maximumSnapshots))
        return false;
    for (const Snapshot& snapshot : loaded)
        AddSnapshot(snapshot);
    return true;
}

bool Model::SaveSnapshots()
{
    return serializer.Save(snapshots, snapshotsPath);
}

void Model::Arrange()
{
    if (snapshots.isEmpty())
        TakeSnapshot();
    Snapshot current;
    current.Capture(thumbnailSize);
    ArrangeWindows(current);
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
    status = on ? StatusPoolArranging : StatusIdle;
    emit StatusChanged(status);
}

void Model::SetShape(Shape newShape)
{
    if (newShape == shape)
        return;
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

namespace {
// Qt writes a group named "general", whatever its case, as "[%General]" and reads that section
// back as "General"; "general" would not find its own keys after a restart (keys are case
// sensitive here), so the group is named as Qt reads it. The file is the same either way.
const QString kGeneralGroup = QStringLiteral("General");
const QString kAlwaysOnTopKey = QStringLiteral("always_on_top");
const QString kOverlayKey = QStringLiteral("transparency_overlay");
const QString kNotActiveKey = QStringLiteral("transparency_not_active");
const QString kSendToTrayKey = QStringLiteral("send_to_system_tray");
} // namespace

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
    return QStringLiteral("Varnel Studio Brivane version ") + versionString +
           QStringLiteral(" - Copyright (C) Varnel Studio. All rights reserved.");
}

void Model::WriteDefaultConfiguration()
{
    QSettings settings(configPath, QSettings::IniFormat);
    settings.beginGroup(kGeneralGroup);
    settings.setValue(kAlwaysOnTopKey, true);
    settings.setValue(kOverlayKey, 0.3f);
    settings.setValue(kNotActiveKey, 0.3f);
    SetRunAtStartup(true);
    settings.setValue(kSendToTrayKey, false);
    settings.endGroup();
}

bool Model::LoadConfiguration()
{
    // A file that is not there (the defaults could not be written) would read as all false and
    // 0.0: an invisible window. It counts as unreadable instead.
    if (!QFileInfo(configPath).isFile())
        return false;
    QSettings settings(configPath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.beginGroup(kGeneralGroup);
    SetAlwaysOnTop(settings.value(kAlwaysOnTopKey).toBool());
    const float overlay = settings.value(kOverlayKey).toFloat();
    if (application)
        application->SetOverlayOpacity(overlay);
    SetTransparencyNotActive(settings.value(kNotActiveKey).toFloat());
    SetSendToSystemTray(settings.value(kSendToTrayKey).toBool());
    settings.endGroup();
    return true;
}

bool Model::SaveConfiguration()
{
    QSettings settings(configPath, QSettings::IniFormat);
    settings.beginGroup(kGeneralGroup);
    settings.setValue(kAlwaysOnTopKey, alwaysOnTop);
    settings.setValue(kOverlayKey, application ? application->OverlayOpacity() : ModelHost::kInitialOverlayOpacity);
    settings.setValue(kNotActiveKey, transparencyNotActive);
    settings.setValue(kSendToTrayKey, sendToSystemTray);
    settings.endGroup();
    settings.sync();
    // A format error is the old content's; Qt still writes the file, so only access counts.
    return settings.status() != QSettings::AccessError;
}

// ---- Layout and arrangement ---------------------------------------------------------------------

Layout Model::CellsAtPoint(int x, int y) const
{
    const QPoint point(x, y);
    return layout.CellsContaining(point, AvailableRectAt(point));
}

void Model::ArrangeWindows(const Snapshot& snapshot)
{
    QList<QRect> workAreas;
    for (const ScreenInfo& screen : WindowSystem::Current().Screens())
        workAreas.append(screen.available);
    if (workAreas.isEmpty())
        return; // nowhere to tile: the arranger would hand back the windows' own rectangles

    const WindowHandle own = MainWindowHandle();
    QVector<ArrangeItem> items;
    QVector<WindowHandle> toMinimize;
    for (const Window& window : snapshot.GetWindows()) {
        if (window.GetHwnd() == own)
            continue;
        if (IsResizableWindow(window.GetHwnd())) {
            const PlatformRect& r = window.GetRect();
            items.append(ArrangeItem{QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)),
                                     QVariant(qint64(window.GetHwnd()))});
        } else {
            toMinimize.append(window.GetHwnd());
        }
    }

    arranger.Arrange(items, workAreas);

    for (const ArrangeItem& item : items) {
        const QRect& tile = item.rect;
        // The corner (x + w, y + h) becomes the exclusive edge, so the frame covers the tile exactly.
        const QRect target(tile.topLeft(), QPoint(tile.left() + tile.width(), tile.top() + tile.height()));
        PlaceWindow(WindowHandle(item.data.toLongLong()), target, kInsertAfterTop);
    }
    for (WindowHandle window : toMinimize)
        PlaceWindow(window, QRect(0, 0, 0, 0), kInsertAfterTop);
    RaiseMainWindowIfOnTop();
}

// ---- Manual arrangement -------------------------------------------------------------------------

void Model::SnapMovedWindow(WindowHandle window)
{
    if (status != StatusPoolArranging || !IsResizableWindow(window))
        return;
    const QPoint pointer = WindowSystem::Current().CursorPosition();
    const QVector<LayoutCell> cells = CellsAtPoint(pointer.x(), pointer.y()).GetCells();
    if (cells.isEmpty())
        return; // over the task bar, or outside every work area
    PlaceWindow(window, cells.first().rect, kInsertAfterTop);
}

// ---- Placement commands -------------------------------------------------------------------------

void Model::MoveSelectedWindow(int position)
{
    MoveWindowToPosition(selectedWindow, position);
}

void Model::MoveWindowToPosition(WindowHandle window, int position)
{
    if (window == 0 || window == MainWindowHandle())
        return;

    auto it = positionCycles.find(window);
    int index = 0;
    if (it == positionCycles.end()) {
        positionCycles.insert(window, qMakePair(position, 0));
    } else if (it->first != position) {
        *it = qMakePair(position, 0);
    } else {
        index = it->second + 1;
        if (index >= layout.CellCount(position))
            index = 0;
        it->second = index;
    }

    LayoutCell cell;
    if (!layout.CellAt(index, position, cell))
        return;

    WindowPlacement placement;
    placement.length = WindowPlacement::kLength;
    if (!WindowSystem::Current().GetWindowPlacement(window, placement))
        return; // the window is gone
    const QPoint corner(placement.rcNormalPosition.left, placement.rcNormalPosition.top);
    const LayoutCell mapped = layout.MapCell(cell, AvailableRectAt(corner));
    PlaceWindow(window, mapped.rect, kInsertAfterTop);
}

void Model::ChangeScreen()
{
    WindowSystem& ws = WindowSystem::Current();
    const QVector<ScreenInfo> screens = ws.Screens();
    if (screens.size() < 2 || selectedWindow == 0)
        return;

    WindowPlacement placement;
    placement.length = WindowPlacement::kLength;
    if (!ws.GetWindowPlacement(selectedWindow, placement))
        return; // the window is gone
    const QPoint corner(placement.rcNormalPosition.left, placement.rcNormalPosition.top);
    const ScreenHit current = ScreenAt(corner);
    const int next = current.index + 1 < screens.size() ? current.index + 1 : 0;
    const QRect nextArea = screens[next].available;

    if (placement.showCmd == kShowMaximized) {
        PlaceWindow(selectedWindow, nextArea, kInsertAfterTop);
        return;
    }
    PlatformRect outer;
    if (!ws.GetWindowRect(selectedWindow, outer))
        return;
    const QRect mapped = Layout::MapRect(RectToQRect(outer), current.available, nextArea);
    PlaceWindow(selectedWindow, mapped, kInsertAfterTop);
}

void Model::ForgetPositionCycle(WindowHandle window)
{
    positionCycles.remove(window);
}

bool Model::PositionCycleOf(WindowHandle window, QPair<int, int>& cycle) const
{
    auto it = positionCycles.constFind(window);
    if (it == positionCycles.constEnd())
        return false;
    cycle = *it;
    return true;
}

void Model::OnForegroundChanged(WindowHandle window)
{
    // No foreground window at all (the desktop was clicked, or the window manager clears the
    // active window before naming the next) keeps the last selection.
    if (window != 0 && window != MainWindowHandle())
        selectedWindow = window;
}

void Model::OnExit() {}

// ---- Hotkeys ------------------------------------------------------------------------------------

bool Model::RegisterHotkeys()
{
    WindowSystem& ws = WindowSystem::Current();
    bool ok = true;
    if (hotkeyWindow != 0) {
        for (int key : registeredHotkeys.Keys())
            ok = ws.UnregisterHotKey(hotkeyWindow, key) && ok;
    }
    hotkeyWindow = MainWindowHandle();
    for (int key : hotkeys.Keys())
        ok = ws.RegisterHotKey(hotkeyWindow, key, hotkeys.GetModifiers(), key) && ok;
    registeredHotkeys = hotkeys;
    return ok;
}

void Model::RevertHotkeys()
{
    hotkeys = registeredHotkeys;
}

void Model::ExecuteHotkey(int key)
{
    const int action = hotkeys.ActionForKey(key);
    if (action >= 1 && action <= 9)
        MoveSelectedWindow(action);
    else if (action == 10)
        ChangeScreen();
}

bool Model::CtrlAltHeld()
{
    WindowSystem& ws = WindowSystem::Current();
    return ws.IsKeyDown(kVkControl) && ws.IsKeyDown(kVkMenu);
}
