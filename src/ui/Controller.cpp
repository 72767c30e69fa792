// The Controller's slots: from the widgets to the Model and from the Model back to the widgets.
#include "ui/Controller.h"

#include "app/Application.h"
#include "desktop/Geometry.h"
#include "desktop/WindowSystem.h"
#include "snapshots/Model.h"
#include "ui_DialogSettings.h"
#include "ui_MainWindow.h"

#include <QDebug>
#include <QDesktopServices>
#include <QUrlQuery>

namespace {
const QString kProductName = QStringLiteral("Brivane");
} // namespace

// ---- Links --------------------------------------------------------------------------------------

QUrl Controller::HomeUrl()
{
    return QUrl(QStringLiteral("https://www.varnelstudio.com/"));
}

QUrl Controller::HelpUrl()
{
    QUrl url = HomeUrl();
    url.setPath(QStringLiteral("/brivane/help"));
    return url;
}

QUrl Controller::ShareUrl()
{
    QUrl url(QStringLiteral("https://www.facebook.com/sharer/sharer.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("u"), HomeUrl().toString(QUrl::FullyEncoded));
    query.addQueryItem(QStringLiteral("t"), kProductName + QStringLiteral(" Virtual Desktop"));
    url.setQuery(query);
    return url;
}

void Controller::OnButtonHelp()
{
    QDesktopServices::openUrl(HelpUrl());
}

void Controller::OnVisitWebsite()
{
    QDesktopServices::openUrl(HomeUrl());
    application->GetSettingsDialog().hide();
}

void Controller::OnFacebookShare()
{
    QDesktopServices::openUrl(ShareUrl());
    application->GetSettingsDialog().hide();
}

void Controller::OnContextHelpChanged(const QString& text)
{
    application->GetMainUi().labelContextHelp->setText(text);
}

// ---- Snapshots ----------------------------------------------------------------------------------

void Controller::OnTakeSnapshot()
{
    Model::Instance().TakeSnapshot();
}

void Controller::OnRestoreSnapshot()
{
    Model::Instance().RestoreSnapshot(application->GetMainUi().pictureflowSnapshots->centerIndex());
    application->GetMainWindow().update();
}

void Controller::OnRemoveSnapshot()
{
    Model::Instance().RemoveSnapshot(application->GetMainUi().pictureflowSnapshots->centerIndex());
}

void Controller::OnSnapshotAdded(const Snapshot& snapshot)
{
    PictureFlow* flow = application->GetMainUi().pictureflowSnapshots;
    flow->addSlide(snapshot.GetThumbnail());
    flow->showSlide(flow->slideCount() - 1);
    UpdateSnapshotsCounter();
}

void Controller::OnSnapshotRemoved(int index)
{
    PictureFlow* flow = application->GetMainUi().pictureflowSnapshots;
    flow->removeSlide(index);
    flow->triggerRender();
    UpdateSnapshotsCounter();
}

void Controller::OnNext()
{
    application->GetMainUi().pictureflowSnapshots->showNext();
}

void Controller::OnPrevious()
{
    application->GetMainUi().pictureflowSnapshots->showPrevious();
}

void Controller::OnSnapshotMaximunNumberReached()
{
    application->GetMainUi().pushButtonTakeSnapshot->setEnabled(false);
}

void Controller::OnSnapshotMaximunNumberLeft()
{
    application->GetMainUi().pushButtonTakeSnapshot->setEnabled(true);
}

void Controller::UpdateSnapshotsCounter()
{
    const Model& model = Model::Instance();
    application->GetMainUi().labelSnapshotCounter->setText(
        QStringLiteral("%1/%2").arg(model.GetSnapshotCount()).arg(model.GetMaximumSnapshots()));
}

// ---- Arrangement --------------------------------------------------------------------------------

void Controller::OnArrange()
{
    Model::Instance().Arrange();
}

void Controller::OnArrangePool()
{
    const bool on = application->GetMainUi().pushButtonArrangePool->isChecked();
    Model::Instance().SetPoolArranging(on);
    if (on)
        arrangeModeSource = 1;
}

void Controller::OnManualArrangementSwitchOn(bool keysHeld)
{
    if (arrangeModeSource == 2 && !keysHeld) {
        Model::Instance().SetPoolArranging(false);
    } else if (keysHeld) {
        Model::Instance().SetPoolArranging(true);
        arrangeModeSource = 2;
    }
}

void Controller::OnModelStatusChanged(ModelStatus status)
{
    application->GetMainUi().pushButtonArrangePool->setChecked(status == StatusPoolArranging);
    if (status != StatusPoolArranging)
        application->GetScreenOverlay().hide();
}

void Controller::OnEscPressed() {}

// ---- Drags of other windows ---------------------------------------------------------------------

void Controller::OnEnterResizingHook(WindowHandle)
{
    hookStarting = true;
}

void Controller::OnMovingHook(WindowHandle window)
{
    Model& model = Model::Instance();
    // The next placement command for a window the user moved starts with its first cell again.
    if (hookStarting)
        model.ForgetPositionCycle(window);
    if (model.GetStatus() != StatusPoolArranging)
        return;
    if (!IsResizableWindow(window))
        return; // fixed-size windows are never snapped
    QScreenOverlay& overlay = application->GetScreenOverlay();
    if (hookStarting) {
        hookStarting = false;
        hookMode = 2;
        overlay.show();
    }
    const QPoint pointer = WindowSystem::Current().CursorPosition();
    const Layout cells = model.CellsAtPoint(pointer.x(), pointer.y());
    if (cells.GetCells().isEmpty())
        return; // e.g. over the task bar: the overlay keeps what it showed
    PlatformRect rect;
    if (!WindowSystem::Current().GetWindowRect(window, rect))
        return;
    overlay.SetLayout(cells);
    overlay.repaint();
}

void Controller::OnResizingHook(const ResizingInfo& info)
{
    if (!hookStarting)
        return;
    hookStarting = false;
    hookMode = 1;
    Model::Instance().ForgetPositionCycle(info.hwnd);
}

void Controller::OnExitResizingHook(WindowHandle window)
{
    if (hookMode == 2) {
        application->GetScreenOverlay().hide();
        Model::Instance().SnapMovedWindow(window);
    }
    hookMode = 0;
}

// ---- Placement ----------------------------------------------------------------------------------

void Controller::OnUpLeftPressed() { Model::Instance().MoveSelectedWindow(1); }
void Controller::OnUpPressed() { Model::Instance().MoveSelectedWindow(2); }
void Controller::OnUpRightPressed() { Model::Instance().MoveSelectedWindow(3); }
void Controller::OnLeftPressed() { Model::Instance().MoveSelectedWindow(4); }
void Controller::OnCenterPressed() { Model::Instance().MoveSelectedWindow(5); }
void Controller::OnRightPressed() { Model::Instance().MoveSelectedWindow(6); }
void Controller::OnDownLeftPressed() { Model::Instance().MoveSelectedWindow(7); }
void Controller::OnDownPressed() { Model::Instance().MoveSelectedWindow(8); }
void Controller::OnDownRightPressed() { Model::Instance().MoveSelectedWindow(9); }

void Controller::OnChangeScreenPressed()
{
    Model::Instance().ChangeScreen();
}

void Controller::OnHotkeyPressed(quint32 id)
{
    Model::Instance().ExecuteHotkey(int(id));
}

// ---- Main window and tray -----------------------------------------------------------------------

void Controller::OnMouseEnters(QEvent*)
{
    Model& model = Model::Instance();
    if (model.GetShape() != ShapeCompact)
        model.SetShape(lastExpandedShape);
}

void Controller::OnMouseLeaves(QEvent*)
{
    switch (application->GetMainWindow().DockedEdge()) {
    case MyMainWindow::EdgeNone:
        return;
    case MyMainWindow::EdgeTop:
        Model::Instance().SetShape(ShapeTabTop);
        break;
    case MyMainWindow::EdgeBottom:
        Model::Instance().SetShape(ShapeTabBottom);
        break;
    case MyMainWindow::EdgeLeft:
        Model::Instance().SetShape(ShapeTabLeft);
        break;
    default:
        Model::Instance().SetShape(ShapeTabRight);
        break;
    }
}

void Controller::OnShapeChanged(Shape shape)
{
    if (shape == ShapeFull || shape == ShapeCompact)
        lastExpandedShape = shape;
}

void Controller::OnButtonClose()
{
    if (Model::Instance().SendToSystemTray())
        Model::Instance().SetShape(ShapeTray);
    else
        QApplication::closeAllWindows();
}

void Controller::OnIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::MiddleClick:
        Model::Instance().SetShape(ShapeFull);
        break;
    default:
        break; // the context menu opens by itself
    }
}

void Controller::OnTrayMenuExpand()
{
    Model::Instance().SetShape(ShapeFull);
}

void Controller::OnTrayMenuQuit()
{
    // Only visible windows are asked to close, and the main window's close asks for confirmation.
    application->GetMainWindow().show();
    QApplication::closeAllWindows();
}

void Controller::OnApplicationClosing()
{
    Model& model = Model::Instance();
    model.SaveSnapshots();
    model.OnExit();
}

// ---- Settings dialog ----------------------------------------------------------------------------

void Controller::StartShortcutCapture()
{
    capturingShortcut = true;
    connect(&application->GetSettingsDialog(), &QDialogSettings::VirtualKeyPressed, this,
            &Controller::OnVirtualKeyPressed, Qt::UniqueConnection);
}

void Controller::StopShortcutCapture()
{
    capturingShortcut = false;
    disconnect(&application->GetSettingsDialog(), &QDialogSettings::VirtualKeyPressed, this,
               &Controller::OnVirtualKeyPressed);
}

void Controller::BeginShortcutChange(QLabel* label, int action)
{
    if (!label)
        return;
    label->setText(QStringLiteral("< Press the new shortcut key on keyboard >"));
    shortcutAction = action;
    StartShortcutCapture();
}

QLabel* Controller::ShortcutLabel(int action) const
{
    Ui::DialogSettings& ui = application->GetSettingsUi();
    QLabel* const labels[] = {ui.labelUpLeft,   ui.labelUp,       ui.labelUpRight, ui.labelLeft,
                              ui.labelCenter,   ui.labelRight,    ui.labelDownLeft, ui.labelDown,
                              ui.labelDownRight, ui.labelChangeScreen};
    return action >= 1 && action <= 10 ? labels[action - 1] : nullptr;
}

void Controller::RefreshShortcutLabels()
{
    const HotKeyConfiguration& hotkeys = Model::Instance().GetHotKeyConfiguration();
    for (int action = 1; action <= 10; ++action) {
        const int key = hotkeys.KeyForAction(action);
        ShortcutLabel(action)->setText(key == 0 ? QStringLiteral("Not assigned") : HotKeyConfiguration::KeyName(key));
    }
}

void Controller::LoadSettingsDialog()
{
    const Model& model = Model::Instance();
    Ui::DialogSettings& ui = application->GetSettingsUi();
    ui.checkBoxAlwaysOnTop->setChecked(model.AlwaysOnTop());
    ui.horizontalSliderTransparencyOverlay->setValue(int(application->GetScreenOverlay().Opacity() * 100));
    ui.horizontalSliderTransparencyNotActive->setValue(int(model.TransparencyNotActive() * 100));
    ui.checkBoxRunAtStartup->setChecked(model.RunAtStartup());
    ui.checkBoxMinimizeToTray->setChecked(model.SendToSystemTray());
    RefreshShortcutLabels();
}

void Controller::ApplySettingsDialog()
{
    Model& model = Model::Instance();
    Ui::DialogSettings& ui = application->GetSettingsUi();
    model.SetAlwaysOnTop(ui.checkBoxAlwaysOnTop->checkState() == Qt::Checked);
    application->GetScreenOverlay().SetOpacity(float(ui.horizontalSliderTransparencyOverlay->value() / 100.0));
    model.SetTransparencyNotActive(float(ui.horizontalSliderTransparencyNotActive->value() / 100.0));
    model.SetRunAtStartup(ui.checkBoxRunAtStartup->checkState() == Qt::Checked);
    model.SetSendToSystemTray(ui.checkBoxMinimizeToTray->checkState() == Qt::Checked);
    model.RegisterHotkeys();
}

void Controller::OnSettings()
{
    LoadSettingsDialog();
    application->GetSettingsDialog().show();
}

void Controller::OnSettingsApply()
{
    ApplySettingsDialog();
    Model::Instance().SaveConfiguration();
}

void Controller::OnSettingsCancel()
{
    const WindowHandle own = WindowHandle(application->GetMainWindow().winId());
    qDebug() << "HWND before: " << own;
    application->GetSettingsDialog().hide();
    qDebug() << "HWND after: " << own;
}

void Controller::OnSettingsOk()
{
    OnSettingsApply();
    OnSettingsCancel();
}

void Controller::OnSettingsVisibilityChanged(QEvent::Type type)
{
    if (type == QEvent::Hide) {
        StopShortcutCapture();
        Model::Instance().RevertHotkeys();
    } else if (type == QEvent::Show) {
        LoadSettingsDialog();
    }
}

void Controller::OnVirtualKeyPressed(quint32 key)
{
    if (capturingShortcut) {
        HotKeyConfiguration& hotkeys = Model::Instance().GetHotKeyConfiguration();
        hotkeys.Reassign(hotkeys.KeyForAction(shortcutAction), int(key), shortcutAction);
        RefreshShortcutLabels();
    }
    shortcutAction = 0;
    StopShortcutCapture();
}

void Controller::OnSettingsChangeUpLeft() { BeginShortcutChange(ShortcutLabel(1), 1); }
void Controller::OnSettingsChangeUp() { BeginShortcutChange(ShortcutLabel(2), 2); }
void Controller::OnSettingsChangeUpRight() { BeginShortcutChange(ShortcutLabel(3), 3); }
void Controller::OnSettingsChangeLeft() { BeginShortcutChange(ShortcutLabel(4), 4); }
void Controller::OnSettingsChangeCenter() { BeginShortcutChange(ShortcutLabel(5), 5); }
void Controller::OnSettingsChangeRight() { BeginShortcutChange(ShortcutLabel(6), 6); }
void Controller::OnSettingsChangeDownLeft() { BeginShortcutChange(ShortcutLabel(7), 7); }
void Controller::OnSettingsChangeDown() { BeginShortcutChange(ShortcutLabel(8), 8); }
void Controller::OnSettingsChangeDownRight() { BeginShortcutChange(ShortcutLabel(9), 9); }
void Controller::OnSettingsChangeScreen() { BeginShortcutChange(ShortcutLabel(10), 10); }
