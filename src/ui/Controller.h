// Gives every control of the main window, the settings dialog and the tray its behaviour, and keeps
// the widgets in step with the Model.
#pragma once

#include "desktop/ResizingInfo.h"
#include "desktop/WindowHandle.h"
#include "snapshots/ModelStatus.h"
#include "snapshots/Shape.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <QUrl>

#include <memory>

class HelpWindow;
class Model;
class MyMainWindow;
class QDialogSettings;
class QLabel;
class QScreenOverlay;
class Snapshot;
namespace Ui {
class DialogSettings;
class MainWindow;
}

class Controller : public QObject
{
    Q_OBJECT

public:
    /// What a drag under way does: nothing yet, a resize, or a move the overlay follows.
    enum Hook { HookNone = 0, HookResizing = 1, HookMoving = 2 };
    /// What switched manual arrangement on last: the pencil button or Ctrl+Alt held during a drag
    /// (only the keys' mode ends by itself when they are let go).
    enum ArrangeSource { ArrangeModeNone = 0, ArrangeModeButton = 1, ArrangeModeKeys = 2 };

    /// The slots work on these; they all outlive the Controller.
    Controller(Model& model, MyMainWindow& mainWindow, Ui::MainWindow& mainUi, QDialogSettings& settingsDialog,
               Ui::DialogSettings& settingsUi, QScreenOverlay& overlay);
    ~Controller() override;

    /// Starts listening to the keys pressed in the settings dialog.
    void StartShortcutCapture();
    /// Stops listening to the settings dialog's keys.
    void StopShortcutCapture();
    /// Prompts on `label` for a new key of `action` (a position, or the next screen) and starts
    /// capturing; a null label does nothing.
    void BeginShortcutChange(QLabel* label, int action);
    /// Shows each action's key, or "Not assigned", in the settings dialog.
    void RefreshShortcutLabels();
    /// Fills the settings dialog from the settings in force.
    void LoadSettingsDialog();
    /// Puts the settings dialog's values into force and registers the edited hotkeys.
    void ApplySettingsDialog();

    // Drag-following state, readable for tests.
    bool HookStarting() const { return hookStarting; }
    Hook HookMode() const { return hookMode; }
    ArrangeSource ArrangeModeSource() const { return arrangeModeSource; }
    Shape LastExpandedShape() const { return lastExpandedShape; }
    bool CapturingShortcut() const { return capturingShortcut; }

    /// The online help page.
    static QUrl HelpUrl();
    /// The maker's home page.
    static QUrl HomeUrl();
    /// The share page for the maker's home page, titled with the product's name.
    static QUrl ShareUrl();
    /// The help window, once the help had to be shown without a browser; null before.
    HelpWindow* GetHelpWindow() const { return helpWindow.get(); }
    /// Shows the program's own help in its window.
    void ShowHelpWindow();

    // The short messages of the help line.
    static QString RestoredMessage(int placed, int started, int minimized);
    static QString ArrangedMessage(int tiled, int minimized);
    static QString UndoneMessage(int restored);
    static QString PadHint(const QString& selectedTitle);

public slots:
    // ---- Snapshots ------------------------------------------------------------------------------
    /// Takes a snapshot of the desktop.
    void OnTakeSnapshot();
    /// Restores the snapshot shown in the middle of the cover flow.
    void OnRestoreSnapshot();
    /// Deletes the snapshot shown in the middle of the cover flow.
    void OnRemoveSnapshot();
    /// Adds the new snapshot's picture as the last slide and shows it.
    void OnSnapshotAdded(const Snapshot& snapshot);
    /// Removes the slide of the removed snapshot.
    void OnSnapshotRemoved(int index);
    /// The next slide.
    void OnNext();
    /// The previous slide.
    void OnPrevious();
    /// The list is full: no more snapshots can be taken.
    void OnSnapshotMaximunNumberReached();
    /// The list has room again.
    void OnSnapshotMaximunNumberLeft();
    /// Shows "held/maximum", e.g. "3/8".
    void UpdateSnapshotsCounter();

    // ---- Arrangement ----------------------------------------------------------------------------
    /// Tiles the desktop's windows.
    void OnArrange();
    /// The pencil button switches manual arrangement on or off.
    void OnArrangePool();
    /// Sent before every drag report: Ctrl+Alt held switches manual arrangement on; a mode the
    /// keys switched on ends at the first report without them.
    void OnManualArrangementSwitchOn(bool keysHeld);
    /// The pencil button mirrors the status; leaving manual arrangement hides the overlay.
    void OnModelStatusChanged(ModelStatus status);
    /// The Escape hotkey: nothing to cancel in any status the program enters.
    void OnEscPressed();
    /// Ctrl+Z: puts the other windows back as they were before the last change the program made.
    void OnUndo();

    // ---- Drags of other windows -----------------------------------------------------------------
    /// A drag begins.
    void OnEnterResizingHook(WindowHandle window);
    /// A move step: in manual arrangement the overlay shows the cells under the pointer.
    void OnMovingHook(WindowHandle window);
    /// A resize step: such a drag is never snapped.
    void OnResizingHook(const ResizingInfo& info);
    /// The drag ended: a window moved in manual arrangement snaps into the cell under the pointer;
    /// a manual arrangement that Ctrl+Alt switched on for this drag ends with it.
    void OnExitResizingHook(WindowHandle window);

    // ---- Placement ------------------------------------------------------------------------------
    void OnUpLeftPressed();
    void OnUpPressed();
    void OnUpRightPressed();
    void OnLeftPressed();
    void OnCenterPressed();
    void OnRightPressed();
    void OnDownLeftPressed();
    void OnDownPressed();
    void OnDownRightPressed();
    /// Sends the selected window to the next screen.
    void OnChangeScreenPressed();
    /// Runs the action of the hotkey `id` (its virtual-key code).
    void OnHotkeyPressed(quint32 id);

    // ---- Main window and tray -------------------------------------------------------------------
    /// Unfolds the window to the shape it had before it folded (not from the compact shape).
    void OnMouseEnters(QEvent* event);
    /// Folds a window docked at an edge into that edge's tab.
    void OnMouseLeaves(QEvent* event);
    /// Remembers the full and compact shapes as the ones to unfold to.
    void OnShapeChanged(Shape shape);
    /// To the tray when the setting says so and a tray is there, else asks to end the program.
    void OnButtonClose();
    /// A tray host came or went: the tray option follows, and a window in a vanished tray comes
    /// back, for nothing else would bring it back.
    void OnSystemTrayChanged(bool available);
    /// A click, double click or middle click on the tray icon brings the window back.
    void OnIconActivated(QSystemTrayIcon::ActivationReason reason);
    /// The tray menu's "Expand".
    void OnTrayMenuExpand();
    /// The tray menu's "Quit": shows the window and asks to end the program.
    void OnTrayMenuQuit();
    /// The user confirmed the exit: saves the snapshots.
    void OnApplicationClosing();

    // ---- Settings dialog ------------------------------------------------------------------------
    /// Fills and shows the settings dialog.
    void OnSettings();
    /// Applies the dialog and hides it.
    void OnSettingsOk();
    /// Hides the dialog.
    void OnSettingsCancel();
    /// Applies the dialog and saves the configuration.
    void OnSettingsApply();
    /// Hidden: ends a key capture and drops unapplied key changes. Shown: refills the dialog.
    void OnSettingsVisibilityChanged(QEvent::Type type);
    /// A key pressed in the dialog becomes the captured action's key; one key ends the capture.
    /// Escape cancels the capture instead (an action on Escape could never run).
    void OnVirtualKeyPressed(quint32 key);
    /// Puts the default keys into the dialog; Ok or Apply puts them into force.
    void OnSettingsDefaultKeys();
    void OnSettingsChangeUpLeft();
    void OnSettingsChangeUp();
    void OnSettingsChangeUpRight();
    void OnSettingsChangeLeft();
    void OnSettingsChangeCenter();
    void OnSettingsChangeRight();
    void OnSettingsChangeDownLeft();
    void OnSettingsChangeDown();
    void OnSettingsChangeDownRight();
    void OnSettingsChangeScreen();

    // ---- Links and help -------------------------------------------------------------------------
    /// Opens the online help; without a browser, shows the program's own help window.
    void OnButtonHelp();
    /// Opens the maker's home page and hides the settings dialog.
    void OnVisitWebsite();
    /// Opens the share page and hides the settings dialog.
    void OnFacebookShare();
    /// Shows the help line's new text.
    void OnContextHelpChanged(const QString& text);

signals:
    /// A short message for the help line, shown for a few seconds.
    void Message(const QString& text);
    /// A hint for the help line while the pointer is over the placement pad; empty clears it.
    void Hint(const QString& text);

protected:
    /// The pointer over the placement pad names the window the pad sends.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// A placement command found no window to move.
    void NoWindowSelected();
    /// Where the window manager tiles the windows, says that placing them is its job and answers
    /// true: the placement commands then do nothing.
    bool LeftToWindowManager();
    /// Sends the selected window to `position`, or says why not.
    void Place(int position);
    /// Ends a manual arrangement that Ctrl+Alt switched on: the mode returns to what it was before.
    void EndKeysArrangement();
    /// The label of `action` (a position, or the next screen) in the settings dialog; null for
    /// any other number.
    QLabel* ShortcutLabel(int action) const;

    Model& model;
    MyMainWindow& mainWindow;
    Ui::MainWindow& mainUi;
    QDialogSettings& settingsDialog;
    Ui::DialogSettings& settingsUi;
    QScreenOverlay& overlay;

    bool hookStarting = true;
    Hook hookMode = HookNone;
    Shape lastExpandedShape = ShapeFull;
    bool capturingShortcut = false;
    int shortcutAction = 0;
    ArrangeSource arrangeModeSource = ArrangeModeNone;
    bool arrangingBeforeKeys = false; // manual arrangement was on when Ctrl+Alt switched it on
    QString cameraToolTip;
    std::unique_ptr<HelpWindow> helpWindow;
};
