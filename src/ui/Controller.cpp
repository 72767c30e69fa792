// The Controller's slots: from the widgets to the Model and from the Model back to the widgets.
#include "ui/Controller.h"

#include "arrange/Position.h"
#include "arrange/QScreenOverlay.h"
#include "desktop/Geometry.h"
#include "desktop/WindowSystem.h"
#include "desktop/AutostartEntry.h"
#include "snapshots/Model.h"
#include "ui/ContextHelp.h"
#include "ui/HelpWindow.h"
#include "ui/MyMainWindow.h"
#include "ui/QDialogSettings.h"
#include "ui_DialogSettings.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QSignalBlocker>
#include <QUrlQuery>

namespace {
// Only used at the start of the title sent with the share link.
const QString kProductName = QStringLiteral("Brivane");
// Functions rather than constants: a translation is looked up when the text is shown, after the
// translator is installed.
QString NoWindowMessage()
{
    // Sent when a placement command finds no selected window to act on.
    return Controller::tr("No window selected: click the window to move, then try again");
}

QString NoBrowserMessage()
{
    // OnButtonHelp sends this, then shows the local help window instead.
    return Controller::tr("No browser could open the help: here it is in a window");
}

QString NothingToUndoMessage()
{
    return Controller::tr("Nothing to undo");
}

QString Windows(int count)
{
    // Only exactly one is singular: 0 reads "0 windows", 3 reads "3 windows".
    return count == 1 ? Controller::tr("1 window") : Controller::tr("%1 windows").arg(count);
}

QString StoreFullText(int maximum)
{
    // Both placeholders take the same number: a maximum of 8 reads "(8 of 8)". The text serves
    // both as a message and as the disabled camera button's tool tip.
    return Controller::tr("The store is full (%1 of %1): delete a snapshot to take another").arg(maximum);
}
} // namespace

// The camera tool tip is captured here, before anything changes it, so OnSnapshotMaximunNumberLeft
// can put it back.
Controller::Controller(Model& model, MyMainWindow& mainWindow, Ui::MainWindow& mainUi, QDialogSettings& settingsDialog,
                       Ui::DialogSettings& settingsUi, QScreenOverlay& overlay)
    : model(model), mainWindow(mainWindow), mainUi(mainUi), settingsDialog(settingsDialog), settingsUi(settingsUi),
      overlay(overlay), cameraToolTip(mainUi.pushButtonTakeSnapshot->toolTip())
{
    // The nine placement pads and the change-screen button get this filter, so hovering any of
    // them tells which window a press would send.
    for (QWidget* pad : {mainUi.pushButton_UpLeft, mainUi.pushButton_Up, mainUi.pushButton_UpRight,
                         mainUi.pushButton_Left, mainUi.pushButton_Center, mainUi.pushButton_Right,
                         mainUi.pushButton_DownLeft, mainUi.pushButton_Down, mainUi.pushButton_DownRight,
                         mainUi.pushButton_ChangeScreen})
        pad->installEventFilter(this);
}

Controller::~Controller() = default;

// ---- Messages -----------------------------------------------------------------------------------

QString Controller::RestoredMessage(int placed, int started, int minimized)
{
    // Only the placed count goes through Windows; the started and minimised counts are bare
    // numbers.
    return tr("Restored: %1 placed, %2 started again, %3 minimised")
        .arg(Windows(placed))
        .arg(started)
        .arg(minimized);
}

QString Controller::ArrangedMessage(int tiled, int minimized)
{
    return tr("Arranged: %1 tiled, %2 minimised").arg(Windows(tiled)).arg(minimized);
}

QString Controller::UndoneMessage(int restored)
{
    // A negative count means the model had nothing to undo; 0 still reads "Undone: 0 windows put
    // back".
    return restored < 0 ? NothingToUndoMessage() : tr("Undone: %1 put back").arg(Windows(restored));
}

QString Controller::PadHint(const QString& selectedTitle)
{
    // An empty title stands for no selection, and the hint says to click a window first.
    return selectedTitle.isEmpty() ? tr("Sends: no window yet, click the window to move first")
                                   : tr("Sends: %1").arg(selectedTitle);
}

void Controller::NoWindowSelected()
{
    emit Message(NoWindowMessage());
}

bool Controller::LeftToWindowManager()
{
    // Under a tiling window manager each placement command stops here with the tiling message;
    // true tells the caller to do nothing more.
    if (!WindowSystem::Current().TilesWindows())
        return false;
    emit Message(ContextHelp::TilingMessage());
    return true;
}

bool Controller::eventFilter(QObject* watched, QEvent* event)
{
    // The title is read once on Enter and not refreshed while the pointer stays; the empty hint
    // sent on Leave is what clears it.
    if (event->type() == QEvent::Enter)
        emit Hint(PadHint(model.HasSelectedWindow() ? model.SelectedWindowTitle() : QString()));
    else if (event->type() == QEvent::Leave)
        emit Hint(QString());
    // The event is passed on, so the buttons still get their own enter and leave handling.
    return QObject::eventFilter(watched, event);
}

// ---- Links --------------------------------------------------------------------------------------

QUrl Controller::HomeUrl()
{
    return QUrl(QStringLiteral("https://www.varnelstudio.com/"));
}

QUrl Controller::HelpUrl()
{
    QUrl url = HomeUrl();
    // setPath replaces the whole path of the home link, keeping its scheme and host.
    url.setPath(QStringLiteral("/brivane/help"));
    return url;
}

QUrl Controller::ShareUrl()
{
    QUrl url(QStringLiteral("https://www.facebook.com/sharer/sharer.php"));
    QUrlQuery query;
    // The home link is fully encoded so that it can sit as one query value; QUrlQuery adds the
    // second item, the title.
    query.addQueryItem(QStringLiteral("u"), HomeUrl().toString(QUrl::FullyEncoded));
    query.addQueryItem(QStringLiteral("t"), kProductName + QStringLiteral(" Virtual Desktop"));
    url.setQuery(query);
    return url;
}

void Controller::OnButtonHelp()
{
    // openUrl returns false when nothing could open the link; only then the message and the local
    // window follow.
    if (QDesktopServices::openUrl(HelpUrl()))
        return;
    emit Message(NoBrowserMessage());
    ShowHelpWindow();
}

void Controller::ShowHelpWindow()
{
    // Built on first use and kept; the stays-on-top flag is read only here, so changing that
    // setting later does not reach a window that already exists.
    if (!helpWindow) {
        helpWindow = std::make_unique<HelpWindow>();
        helpWindow->setWindowFlag(Qt::WindowStaysOnTopHint, model.AlwaysOnTop());
    }
    // Paths and hotkeys are refreshed on every show, so a window kept open from before reflects
    // the current settings.
    HelpWindow::Files files;
    files.snapshots = model.GetSnapshotsPath();
    files.configuration = model.GetConfigurationFile();
    files.autostart = AutostartEntry::FilePath();
    helpWindow->SetContent(model.GetHotKeyConfiguration(), files, HelpUrl());
    helpWindow->show();
    // raise and activate bring a window that was already open to the front.
    helpWindow->raise();
    helpWindow->activateWindow();
}

void Controller::OnVisitWebsite()
{
    QDesktopServices::openUrl(HomeUrl());
    settingsDialog.hide();
}

void Controller::OnFacebookShare()
{
    QDesktopServices::openUrl(ShareUrl());
    settingsDialog.hide();
}

void Controller::OnContextHelpChanged(const QString& text)
{
    mainUi.labelContextHelp->setText(text);
}

// ---- Snapshots ----------------------------------------------------------------------------------

void Controller::OnTakeSnapshot()
{
    // TakeSnapshot false is read as a full store; the message gives the maximum.
    if (!model.TakeSnapshot())
        emit Message(StoreFullText(model.GetMaximumSnapshots()));
}

void Controller::OnRestoreSnapshot()
{
    const int index = mainUi.pictureflowSnapshots->centerIndex();
    // Checked before restoring, against the carousel's centre: with no slides the index is out of
    // range, and the model is still asked but no message is sent.
    const bool held = index >= 0 && index < model.GetSnapshotCount();
    const RestoreResult result = model.RestoreSnapshot(index);
    // Repainted whatever the restore did.
    mainWindow.update();
    if (held)
        emit Message(RestoredMessage(result.placed, result.started, result.minimized));
}

void Controller::OnRemoveSnapshot()
{
    // The carousel changes only when the model reports the removal through OnSnapshotRemoved.
    model.RemoveSnapshot(mainUi.pictureflowSnapshots->centerIndex());
}

void Controller::OnSnapshotAdded(const Snapshot& snapshot)
{
    PictureFlow* flow = mainUi.pictureflowSnapshots;
    flow->addSlide(snapshot.GetThumbnail());
    // The new slide is the last one, slideCount() - 1, and is brought to the centre.
    flow->showSlide(flow->slideCount() - 1);
    UpdateSnapshotsCounter();
}

void Controller::OnSnapshotRemoved(int index)
{
    PictureFlow* flow = mainUi.pictureflowSnapshots;
    flow->removeSlide(index);
    // A render is requested after the removal so the carousel redraws without the slide.
    flow->triggerRender();
    UpdateSnapshotsCounter();
}

void Controller::OnNext()
{
    mainUi.pictureflowSnapshots->showNext();
}

void Controller::OnPrevious()
{
    mainUi.pictureflowSnapshots->showPrevious();
}

void Controller::OnSnapshotMaximunNumberReached()
{
    // The button is disabled and its tool tip says why, until OnSnapshotMaximunNumberLeft enables
    // it again.
    mainUi.pushButtonTakeSnapshot->setEnabled(false);
    mainUi.pushButtonTakeSnapshot->setToolTip(StoreFullText(model.GetMaximumSnapshots()));
}

void Controller::OnSnapshotMaximunNumberLeft()
{
    mainUi.pushButtonTakeSnapshot->setEnabled(true);
    mainUi.pushButtonTakeSnapshot->setToolTip(cameraToolTip);
}

void Controller::UpdateSnapshotsCounter()
{
    // Count over maximum: 3 snapshots in a store of 8 reads "3/8".
    mainUi.labelSnapshotCounter->setText(
        QStringLiteral("%1/%2").arg(model.GetSnapshotCount()).arg(model.GetMaximumSnapshots()));
}

// ---- Arrangement --------------------------------------------------------------------------------

void Controller::OnArrange()
{
    if (LeftToWindowManager())
        return;
    // The tiled and minimised counts from the model go straight into the message.
    const PlacementCommands::TileResult result = model.Arrange();
    emit Message(ArrangedMessage(result.tiled, result.minimized));
}

void Controller::OnUndo()
{
    emit Message(UndoneMessage(model.Undo()));
}

void Controller::OnArrangePool()
{
    // Read after the click, so it is the state the user just asked for.
    const bool on = mainUi.pushButtonArrangePool->isChecked();
    if (on && LeftToWindowManager()) {
        // The check is undone without a signal, so this slot is not entered again for the undo.
        const QSignalBlocker quiet(mainUi.pushButtonArrangePool);
        mainUi.pushButtonArrangePool->setChecked(false);
        return;
    }
    // The source is recorded only when switching on; switching off by the button leaves it as it
    // was.
    model.SetPoolArranging(on);
    if (on)
        arrangeModeSource = ArrangeModeButton;
}

void Controller::OnManualArrangementSwitchOn(bool keysHeld)
{
    // Keys released after they started the mode hand it back; keys held start it, unless the
    // window manager tiles.
    if (arrangeModeSource == ArrangeModeKeys && !keysHeld) {
        EndKeysArrangement();
    } else if (keysHeld && !WindowSystem::Current().TilesWindows()) {
        // Remembered only on the first report of held keys; later reports would see the mode
        // already on and record true. With the pencil on and then the keys, the mode stays on
        // after the keys.
        if (arrangeModeSource != ArrangeModeKeys)
            arrangingBeforeKeys = model.GetStatus() == StatusPoolArranging;
        model.SetPoolArranging(true);
        arrangeModeSource = ArrangeModeKeys;
    }
}

void Controller::EndKeysArrangement()
{
    // The pencil button and the help line show again what they showed before the keys.
    arrangeModeSource = arrangingBeforeKeys ? ArrangeModeButton : ArrangeModeNone;
    // Pencil on before the keys: the mode stays on with the button as source; otherwise it
    // switches off.
    model.SetPoolArranging(arrangingBeforeKeys);
}

void Controller::OnModelStatusChanged(ModelStatus status)
{
    // Mirrored without a signal: the button's own toggles (a click, a screen reader's toggle) are
    // what switch the mode.
    const QSignalBlocker quiet(mainUi.pushButtonArrangePool);
    // Mirrored under a blocker, so the check does not run OnArrangePool.
    mainUi.pushButtonArrangePool->setChecked(status == StatusPoolArranging);
    // The snap overlay belongs to pool arranging only and goes away with it.
    if (status != StatusPoolArranging)
        overlay.hide();
}

void Controller::OnEscPressed() {}

// ---- Drags of other windows ---------------------------------------------------------------------

void Controller::OnEnterResizingHook(WindowHandle)
{
    // Marks the start of a drag; the first moving or resizing event of that drag claims it.
    hookStarting = true;
}

void Controller::OnMovingHook(WindowHandle window)
{
    // The next placement command for a window the user moved starts with its first cell again.
    if (hookStarting)
        model.ForgetPositionCycle(window);
    if (model.GetStatus() != StatusPoolArranging)
        return;
    if (!IsResizableWindow(window))
        return; // fixed-size windows are never snapped
    // Only the first qualifying event shows the overlay and marks the drag as a move.
    if (hookStarting) {
        hookStarting = false;
        hookMode = HookMoving;
        overlay.show();
    }
    const QPoint pointer = WindowSystem::Current().CursorPosition();
    const Layout cells = model.CellsAtPoint(pointer.x(), pointer.y());
    // An empty cell list leaves the overlay showing its last layout.
    if (cells.GetCells().isEmpty())
        return; // e.g. over the task bar: the overlay keeps what it showed
    PlatformRect rect;
    // A window whose rectangle cannot be read leaves the overlay as it was.
    if (!WindowSystem::Current().GetWindowRect(window, rect))
        return;
    overlay.SetLayout(cells);
    overlay.repaint();
}

void Controller::OnResizingHook(const ResizingInfo& info)
{
    // Only the first resize event of a drag acts; a drag already claimed as a move stays one.
    if (!hookStarting)
        return;
    hookStarting = false;
    hookMode = HookResizing;
    model.ForgetPositionCycle(info.hwnd);
}

void Controller::OnExitResizingHook(WindowHandle window)
{
    // Only a drag that showed the overlay hides it and snaps the window; a resize just resets the
    // mode.
    if (hookMode == HookMoving) {
        overlay.hide();
        model.SnapMovedWindow(window);
    }
    hookMode = HookNone;
    // A mode the keys started ends with the drag.
    if (arrangeModeSource == ArrangeModeKeys)
        EndKeysArrangement();
}

// ---- Placement ----------------------------------------------------------------------------------

void Controller::Place(int position)
{
    // Short-circuit order: under tiling only the tiling message is sent; otherwise a refused move
    // sends the no-window message.
    if (!LeftToWindowManager() && !model.MoveSelectedWindow(position))
        NoWindowSelected();
}

void Controller::OnUpLeftPressed() { Place(UpLeft); }
void Controller::OnUpPressed() { Place(Up); }
void Controller::OnUpRightPressed() { Place(UpRight); }
void Controller::OnLeftPressed() { Place(Left); }
void Controller::OnCenterPressed() { Place(Center); }
void Controller::OnRightPressed() { Place(Right); }
void Controller::OnDownLeftPressed() { Place(DownLeft); }
void Controller::OnDownPressed() { Place(Down); }
void Controller::OnDownRightPressed() { Place(DownRight); }

void Controller::OnChangeScreenPressed()
{
    // Same order as Place: tiling first, then a refused move gives the no-window message.
    if (!LeftToWindowManager() && !model.ChangeScreen())
        NoWindowSelected();
}

void Controller::OnHotkeyPressed(quint32 id)
{
    // Every hotkey places a window.
    if (!LeftToWindowManager() && !model.ExecuteHotkey(int(id)))
        NoWindowSelected();
}

// ---- Main window and tray -----------------------------------------------------------------------

void Controller::OnMouseEnters(QEvent*)
{
    // Any shape but compact, a docked tab for one, grows back to the last expanded shape, full or
    // compact.
    if (model.GetShape() != ShapeCompact)
        model.SetShape(lastExpandedShape);
}

void Controller::OnMouseLeaves(QEvent*)
{
    // An undocked window keeps its shape; the default branch covers the right edge and any other
    // value.
    switch (mainWindow.DockedEdge()) {
    case MyMainWindow::EdgeNone:
        return;
    case MyMainWindow::EdgeTop:
        model.SetShape(ShapeTabTop);
        break;
    case MyMainWindow::EdgeBottom:
        model.SetShape(ShapeTabBottom);
        break;
    case MyMainWindow::EdgeLeft:
        model.SetShape(ShapeTabLeft);
        break;
    default:
        model.SetShape(ShapeTabRight);
        break;
    }
}

void Controller::OnShapeChanged(Shape shape)
{
    // Only full and compact are remembered, so a tab is never what entering restores.
    if (shape == ShapeFull || shape == ShapeCompact)
        lastExpandedShape = shape;
}

void Controller::OnButtonClose()
{
    // Without a tray the window would be hidden for good: the close button then asks to exit.
    if (model.SendToSystemTray() && WindowSystem::Current().HasSystemTray())
        model.SetShape(ShapeTray);
    else
        QApplication::closeAllWindows();
}

void Controller::OnSystemTrayChanged(bool available)
{
    settingsUi.checkBoxMinimizeToTray->setEnabled(available);
    // The tool tip explains why the box is disabled; it is empty when a tray exists.
    settingsUi.checkBoxMinimizeToTray->setToolTip(
        available ? QString()
                  : QStringLiteral("No system tray runs on this desktop: the close button asks whether to exit."));
    // A window hidden in a tray that has gone is shown full again, so it is not left out of reach.
    if (!available && model.GetShape() == ShapeTray)
        model.SetShape(ShapeFull);
}

void Controller::OnIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Double, single and middle clicks show the full window; other reasons are left alone.
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::MiddleClick:
        model.SetShape(ShapeFull);
        break;
    default:
        break; // the context menu opens by itself
    }
}

void Controller::OnTrayMenuExpand()
{
    model.SetShape(ShapeFull);
}

void Controller::OnTrayMenuQuit()
{
    // Only visible windows are asked to close, and the main window's close asks for confirmation.
    mainWindow.show();
    // Called after show, so the main window is among those asked to close.
    QApplication::closeAllWindows();
}

void Controller::OnApplicationClosing()
{
    // Snapshots are saved before OnExit runs.
    model.SaveSnapshots();
    model.OnExit();
}

// ---- Settings dialog ----------------------------------------------------------------------------

void Controller::StartShortcutCapture()
{
    capturingShortcut = true;
    // UniqueConnection keeps repeated starts from connecting twice, so each key reaches
    // OnVirtualKeyPressed once.
    connect(&settingsDialog, &QDialogSettings::VirtualKeyPressed, this,
            &Controller::OnVirtualKeyPressed, Qt::UniqueConnection);
}

void Controller::StopShortcutCapture()
{
    capturingShortcut = false;
    disconnect(&settingsDialog, &QDialogSettings::VirtualKeyPressed, this,
               &Controller::OnVirtualKeyPressed);
}

void Controller::BeginShortcutChange(QLabel* label, int action)
{
    // A null label, from an action out of range, starts no capture.
    if (!label)
        return;
    label->setText(tr("< Press the new shortcut key on keyboard >"));
    // Kept until a key arrives or the capture is stopped, which sets it to 0.
    shortcutAction = action;
    StartShortcutCapture();
}

QLabel* Controller::ShortcutLabel(int action) const
{
    // The array index is action - UpLeft; the assertion pins the change-screen action right after
    // DownRight, its last label.
    static_assert(HotKeyConfiguration::kNextScreenAction == DownRight + 1, "the labels are in action order");
    Ui::DialogSettings& ui = settingsUi;
    QLabel* const labels[] = {ui.labelUpLeft,   ui.labelUp,       ui.labelUpRight, ui.labelLeft,
                              ui.labelCenter,   ui.labelRight,    ui.labelDownLeft, ui.labelDown,
                              ui.labelDownRight, ui.labelChangeScreen};
    // Any action outside UpLeft to the change-screen action gives no label.
    return action >= UpLeft && action <= HotKeyConfiguration::kNextScreenAction ? labels[action - UpLeft] : nullptr;
}

void Controller::RefreshShortcutLabels()
{
    const HotKeyConfiguration& hotkeys = model.GetHotKeyConfiguration();
    for (int action = UpLeft; action <= HotKeyConfiguration::kNextScreenAction; ++action) {
        // Walks every action the labels cover, so ShortcutLabel never returns null here.
        const int key = hotkeys.KeyForAction(action);
        // Taken: the key this action holds now, refused to the last registration.
        const bool taken = key != 0 && model.GetRegisteredHotkeys().KeyForAction(action) == key &&
                           model.RefusedHotkeys().contains(key);
        ShortcutLabel(action)->setText(key == 0 ? tr("Not assigned")
                                       : taken  ? tr("%1: taken by another program").arg(HotKeyConfiguration::KeyName(key))
                                                : HotKeyConfiguration::KeyName(key));
    }
}

void Controller::LoadSettingsDialog()
{
    Ui::DialogSettings& ui = settingsUi;
    ui.checkBoxAlwaysOnTop->setChecked(model.AlwaysOnTop());
    // Rounded: 0.53f times 100 is 52.99…, which truncation would show as 52.
    ui.horizontalSliderTransparencyOverlay->setValue(qRound(overlay.Opacity() * 100));
    // Rounded for the same reason as the overlay slider.
    ui.horizontalSliderTransparencyNotActive->setValue(qRound(model.TransparencyNotActive() * 100));
    ui.checkBoxRunAtStartup->setChecked(model.RunAtStartup());
    ui.checkBoxMinimizeToTray->setChecked(model.SendToSystemTray());
    // Tray availability is checked again on each load, as a tray can start or stop while the
    // program runs.
    OnSystemTrayChanged(WindowSystem::Current().HasSystemTray());
    RefreshShortcutLabels();
}

void Controller::ApplySettingsDialog()
{
    Ui::DialogSettings& ui = settingsUi;
    model.SetAlwaysOnTop(ui.checkBoxAlwaysOnTop->checkState() == Qt::Checked);
    // Slider percent to fraction: 53 becomes 0.53.
    overlay.SetOpacity(float(ui.horizontalSliderTransparencyOverlay->value() / 100.0));
    model.SetTransparencyNotActive(float(ui.horizontalSliderTransparencyNotActive->value() / 100.0));
    model.SetRunAtStartup(ui.checkBoxRunAtStartup->checkState() == Qt::Checked);
    model.SetSendToSystemTray(ui.checkBoxMinimizeToTray->checkState() == Qt::Checked);
    // The hotkeys are registered again from the configuration the dialog edited; refusals then
    // show in the labels.
    model.RegisterHotkeys();
    RefreshShortcutLabels(); // a key just chosen may be taken
}

void Controller::OnSettings()
{
    LoadSettingsDialog();
    settingsDialog.show();
}

void Controller::OnSettingsApply()
{
    ApplySettingsDialog();
    // Applied first, then written out, so the saved configuration holds the values just applied.
    model.SaveConfiguration();
}

void Controller::OnSettingsCancel()
{
    const WindowHandle own = WindowHandle(mainWindow.winId());
    qDebug() << "HWND before: " << own;
    settingsDialog.hide();
    qDebug() << "HWND after: " << own;
}

void Controller::OnSettingsOk()
{
    // Ok is Apply followed by Cancel: apply, save, then hide.
    OnSettingsApply();
    OnSettingsCancel();
}

void Controller::OnSettingsVisibilityChanged(QEvent::Type type)
{
    if (type == QEvent::Hide) {
        StopShortcutCapture();
        // Every hide, after Ok too, stops capture and calls RevertHotkeys.
        model.RevertHotkeys();
    } else if (type == QEvent::Show) {
        // Each show reloads the dialog from the model and the overlay.
        LoadSettingsDialog();
    }
}

void Controller::OnVirtualKeyPressed(quint32 key)
{
    // Escape during capture only redraws the labels, so the action keeps its key.
    if (capturingShortcut && key == quint32(kVkEscape)) {
        RefreshShortcutLabels(); // the prompt gives way to the key the action keeps
    } else if (capturingShortcut) {
        HotKeyConfiguration& hotkeys = model.GetHotKeyConfiguration();
        // The old key of the action is passed with the new one, so the configuration can move the
        // action from one to the other.
        hotkeys.Reassign(hotkeys.KeyForAction(shortcutAction), int(key), shortcutAction);
        RefreshShortcutLabels();
    }
    shortcutAction = 0;
    // One key per capture: any key, Escape included, ends it.
    StopShortcutCapture();
}

void Controller::OnSettingsDefaultKeys()
{
    // A pending capture is cancelled before the default keys replace the configuration.
    shortcutAction = 0;
    StopShortcutCapture();
    model.UseDefaultHotkeys();
    RefreshShortcutLabels();
}

// Each change button starts a capture for its own action, prompting on that action's label.
void Controller::OnSettingsChangeUpLeft() { BeginShortcutChange(ShortcutLabel(UpLeft), UpLeft); }
void Controller::OnSettingsChangeUp() { BeginShortcutChange(ShortcutLabel(Up), Up); }
void Controller::OnSettingsChangeUpRight() { BeginShortcutChange(ShortcutLabel(UpRight), UpRight); }
void Controller::OnSettingsChangeLeft() { BeginShortcutChange(ShortcutLabel(Left), Left); }
void Controller::OnSettingsChangeCenter() { BeginShortcutChange(ShortcutLabel(Center), Center); }
void Controller::OnSettingsChangeRight() { BeginShortcutChange(ShortcutLabel(Right), Right); }
void Controller::OnSettingsChangeDownLeft() { BeginShortcutChange(ShortcutLabel(DownLeft), DownLeft); }
void Controller::OnSettingsChangeDown() { BeginShortcutChange(ShortcutLabel(Down), Down); }
void Controller::OnSettingsChangeDownRight() { BeginShortcutChange(ShortcutLabel(DownRight), DownRight); }
void Controller::OnSettingsChangeScreen() { BeginShortcutChange(ShortcutLabel(HotKeyConfiguration::kNextScreenAction), HotKeyConfiguration::kNextScreenAction); }
