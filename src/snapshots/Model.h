// The program's single store of state and the one entry point to its operations: snapshots,
// arranging status, main-window shape and settings values live here; placing windows, the
// configuration file and the hotkey registration are handed to their own classes.
#pragma once

#include "arrange/Layout.h"
#include "arrange/PlacementCommands.h"
#include "arrange/UndoHistory.h"
#include "desktop/HotKeyConfiguration.h"
#include "desktop/HotKeyRegistration.h"
#include "desktop/WindowHandle.h"
#include "snapshots/ConfigurationFile.h"
#include "snapshots/ModelHost.h"
#include "snapshots/ModelStatus.h"
#include "snapshots/Shape.h"
#include "snapshots/Snapshot.h"
#include "snapshots/SnapshotsSerializer.h"
#include "snapshots/StoreLock.h"

#include <QObject>
#include <QPair>
#include <QSize>
#include <QVector>

class Model : public QObject
{
    Q_OBJECT

public:
    /// The one Model, created on first call (on the GUI thread, with a window-system backend
    /// installed) and never destroyed.
    static Model& Instance();
    /// The program uses `Instance`; tests build their own Models on a fake desktop.
    Model();

    // ---- Snapshot list ----------------------------------------------------------------------
    int GetSnapshotCount() const { return snapshots.size(); }
    int GetMaximumSnapshots() const { return maximumSnapshots; }
    const QVector<Snapshot>& GetSnapshots() const { return snapshots; }
    /// Appends a copy and announces it; false (and silent) when the list is full.
    bool AddSnapshot(const Snapshot& snapshot);
    /// Removes the snapshot at `index` and announces it; out of range does nothing.
    void RemoveSnapshot(int index);
    /// Whether the list holds as many snapshots as it can.
    bool IsFull() const { return snapshots.size() >= maximumSnapshots; }
    /// Captures the desktop (its picture with the program's own windows out of it) and adds it. False, with nothing
    /// captured, when the list is full.
    bool TakeSnapshot();
    /// Restores the snapshot at `index` (if any), raises the main window if on top, goes idle.
    /// Answers what the restore did (nothing for an index out of range).
    RestoreResult RestoreSnapshot(int index);
    /// Replaces the list with the store's content and, when no other process holds the store,
    /// becomes its writer until the Model ends. False when the store could not be read.
    bool LoadSnapshots();
    /// Writes the list to the store. False when it could not be written or another process
    /// holds it.
    bool SaveSnapshots();
    /// Tiles the desktop's windows; takes a first snapshot when none is held. Answers how many
    /// windows were tiled and minimised (none where the window manager tiles them itself).
    PlacementCommands::TileResult Arrange();
    QSize GetThumbnailSize() const { return thumbnailSize; }
    void SetSnapshotsPath(const QString& path) { snapshotsPath = path; }
    QString GetSnapshotsPath() const { return snapshotsPath; }
    void SetApplication(ModelHost* host) { application = host; }
    ModelHost* GetApplication() const { return application; }
    /// Brings the main window to the front when it is set to stay on top.
    void RaiseMainWindowIfOnTop();

    // ---- Status and shape -------------------------------------------------------------------
    ModelStatus GetStatus() const { return status; }
    /// Pool arranging on or off; announces the status every time.
    void SetPoolArranging(bool on);
    Shape GetShape() const { return shape; }
    /// Applies and stores a new shape and announces it; the current shape does nothing.
    void SetShape(Shape newShape);
    QSize GetFullSize() const { return fullSize; }
    void SetFullSize(const QSize& size) { fullSize = size; }
    QSize GetHorizontalTabSize() const { return horizontalTabSize; }
    QSize GetVerticalTabSize() const { return verticalTabSize; }
    QSize GetCompactSize() const { return compactSize; }

    // ---- Settings values --------------------------------------------------------------------
    bool AlwaysOnTop() const { return alwaysOnTop; }
    void SetAlwaysOnTop(bool onTop);
    float TransparencyNotActive() const { return transparencyNotActive; }
    void SetTransparencyNotActive(float value) { transparencyNotActive = value; }
    bool SendToSystemTray() const { return sendToSystemTray; }
    void SetSendToSystemTray(bool on) { sendToSystemTray = on; }
    /// Whether the program's autostart entry exists.
    bool RunAtStartup() const;
    /// On: writes the autostart entry for this program's executable (replacing one); off:
    /// removes it.
    void SetRunAtStartup(bool on);
    /// "Varnel Studio Brivane version " with the version and the rights notice, on one line.
    static QString VersionText();

    // ---- Configuration file -----------------------------------------------------------------
    /// Remembers the configuration file's path.
    void SetConfigurationFile(const QString& path) { configuration.SetPath(path); }
    QString GetConfigurationFile() const { return configuration.Path(); }
    /// Writes the first-start values to the file and enters the program in the autostart list.
    void WriteDefaultConfiguration();
    /// Reads the file and applies its values (a missing key reads as false or 0.0). False, with
    /// every value left as it was, when the file is missing, unreadable or malformed.
    bool LoadConfiguration();
    /// Writes the current values, the overlay's opacity from the host. False when the file could
    /// not be written.
    bool SaveConfiguration();

    // ---- Layout and arrangement -------------------------------------------------------------
    const Layout& GetLayout() const { return placement.GetLayout(); }
    /// The cells under the screen point, mapped onto that screen's work area, nearest first.
    Layout CellsAtPoint(int x, int y) const;
    /// Tiles the resizable windows of `snapshot` over the work areas, minimises the others (also
    /// those whose minimum size does not fit their tile). Nothing where the window manager tiles.
    PlacementCommands::TileResult ArrangeWindows(const Snapshot& snapshot);
    /// In pool arranging, puts a resizable window the user has just moved on the landing cell under
    /// the pointer (the nearest cell containing it); nothing when no cell contains the pointer.
    void SnapMovedWindow(WindowHandle window);

    // ---- Placement commands -----------------------------------------------------------------
    WindowHandle GetSelectedWindow() const { return selectedWindow; }
    /// Whether the selected window is still a window the commands can move.
    bool HasSelectedWindow() const;
    /// The selected window's title; empty without one.
    QString SelectedWindowTitle() const;
    /// Moves the selected window to the next cell of `position`. False when there is no window
    /// to move.
    bool MoveSelectedWindow(int position);
    /// Moves `window` to the next cell of `position` on the work area of its screen (nothing where
    /// the window manager tiles).
    void MoveWindowToPosition(WindowHandle window, int position);
    /// Sends the selected window to the next screen, scaled with the work areas. False when there
    /// is no window to move.
    bool ChangeScreen();
    /// Sends `window` to the next screen, scaled with the work areas. False when it is no window
    /// the commands can move (every window, where the window manager tiles).
    bool SendWindowToNextScreen(WindowHandle window);
    /// Forgets the cycle of `window`: its next command starts at the first cell again.
    void ForgetPositionCycle(WindowHandle window);
    /// The position and cell index last given to `window`, if any.
    bool PositionCycleOf(WindowHandle window, QPair<int, int>& cycle) const;

    // ---- Undo -------------------------------------------------------------------------------
    /// Puts the other windows' rectangles, states and stacking back as they were before the last
    /// arrange, restore, placement or snap not yet undone. The number of windows put back; -1
    /// when there is nothing to undo.
    int Undo();
    /// Changes that can be undone (in memory only, the last `UndoHistory::kDepth`).
    int UndoDepth() const { return undo.Depth(); }

    // ---- Hotkeys ----------------------------------------------------------------------------
    HotKeyConfiguration& GetHotKeyConfiguration() { return hotkeys; }
    const HotKeyConfiguration& GetRegisteredHotkeys() const { return registration.Registered(); }
    /// The registered keys that another program holds.
    const QList<int>& RefusedHotkeys() const { return registration.Refused(); }
    /// Registers the assignment on the main window, replacing what was registered before. True
    /// when every platform call succeeded.
    bool RegisterHotkeys();
    /// Drops edits to the assignment that were not registered.
    void RevertHotkeys();
    /// Puts the default keys into the assignment being edited (registered on the next
    /// `RegisterHotkeys`, like any edit).
    void UseDefaultHotkeys() { hotkeys = HotKeyConfiguration::Default(); }
    /// Runs the action assigned to `key`. False when the key has a placement action but there is
    /// no window to move.
    bool ExecuteHotkey(int key);
    /// Whether Ctrl and Alt are both held now.
    static bool CtrlAltHeld();

public slots:
    /// Remembers the new foreground window as the selected window, unless it is the main window.
    void OnForegroundChanged(WindowHandle window);
    /// Forgets the position cycle of a destroyed window: its handle may name a new window next.
    void OnWindowDestroyed(WindowHandle window);
    /// Does nothing; connected to the application's last-window-closed signal.
    void OnExit();

signals:
    void SnapshotAdded(const Snapshot& snapshot);
    void SnapshotRemoved(int index);
    void StatusChanged(ModelStatus status);
    void SnapshotsMaximunNumberReached();
    void SnapshotsMaximunNumberLeft();
    void ShapeChanged(Shape shape);

private:
    WindowHandle MainWindowHandle() const;

    QVector<Snapshot> snapshots;
    PlacementCommands placement;
    ModelStatus status = StatusIdle;
    ModelHost* application = nullptr;
    QSize thumbnailSize;
    bool alwaysOnTop = true;
    int maximumSnapshots = 8;
    QString snapshotsPath;
    SnapshotsSerializer serializer;
    StoreLock storeLock;
    WindowHandle selectedWindow = 0;
    QSize fullSize{760, 300};
    QSize horizontalTabSize{100, 20};
    QSize verticalTabSize{20, 100};
    QSize compactSize{80, 80};
    Shape shape = ShapeNone;
    ConfigurationFile configuration;
    float transparencyNotActive = 0.5f;
    bool sendToSystemTray = true;
    HotKeyConfiguration hotkeys; // the assignment in force and being edited
    HotKeyRegistration registration;
    UndoHistory undo;
};
