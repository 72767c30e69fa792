// The application object: single-instance guard, the program's long-lived objects, start-up and
// the wiring between the widgets, the Controller and the Model.
#pragma once

#include "desktop/InstanceLock.h"
#include "desktop/TerminationSignals.h"
#include "arrange/QScreenOverlay.h"
#include "snapshots/ModelHost.h"
#include "ui/Controller.h"
#include "ui/MyMainWindow.h"
#include "ui/QDialogSettings.h"

#include "ui_DialogSettings.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

class WindowSystem;

class Application : public QApplication, public ModelHost
{
    Q_OBJECT

public:
    /// `argc` and `argv` are main's own; they stay valid for the whole run.
    Application(int& argc, char** argv);
    ~Application() override;

    /// Whether another instance of this executable runs for this user.
    bool IsRunning();
    /// The start-up sequence; called once, only when no other instance runs. Connects to the
    /// desktop unless a window-system backend is installed already (tests install the fake one).
    /// False when the program cannot run here (no desktop to work on); the reason is on stderr.
    bool Init();

    /// The per-user data folder, ending with a separator.
    static QString DataFolderPath();
    /// Creates the data folder with any missing parents.
    static void MakeDataFolder();
    /// Takes the lock by which an installer sees that the program runs.
    void CreateInstallerMutex();

    // ---- The long-lived objects -----------------------------------------------------------------
    Controller& GetController() { return controller; }
    MyMainWindow& GetMainWindow() { return mainWindow; }
    Ui::MainWindow& GetMainUi() { return mainUi; }
    Ui::DialogSettings& GetSettingsUi() { return settingsUi; }
    QDialogSettings& GetSettingsDialog() { return settingsDialog; }
    QScreenOverlay& GetScreenOverlay() { return screenOverlay; }
    QSystemTrayIcon& GetTrayIcon() { return trayIcon; }
    QAction& GetExpandAction() { return expandAction; }
    QAction& GetQuitAction() { return quitAction; }

    // ---- ModelHost ------------------------------------------------------------------------------
    /// The main window's native window id.
    WindowHandle MainWindowHandle() const override;
    /// Carries out the main window's change into `shape`: sizes, the frames shown, the tray icon.
    void ApplyShape(Shape shape, Shape leaving) override;
    /// Sets or clears the main window's stay-on-top hint and shows it.
    void ApplyAlwaysOnTop(bool onTop) override;
    /// The screen overlay's opacity.
    float OverlayOpacity() const override;
    /// Sets the screen overlay's opacity.
    void SetOverlayOpacity(float opacity) override;
    /// Sets the whole main window's opacity through its opacity effect.
    void SetOpacity(float opacity) override;

private:
    /// Gives the main window its full size in the middle of the primary screen's work area.
    void PlaceMainWindowAtStart();
    /// Loads the store in the data folder; takes a first snapshot when it held none. From then on
    /// the end of the session saves the snapshots too.
    void LoadStoredSnapshots();
    /// The session is ending (the X connection closed, SIGTERM or SIGHUP): saves the snapshots as
    /// the confirmed exit does, then ends the event loop.
    void SaveSnapshotsAndQuit();
    /// Every connection between the widgets, the Controller and the Model, in one place.
    void ConnectSignals();

    InstanceLock instanceLock;
    InstanceLock installerMutex;
    std::unique_ptr<WindowSystem> windowSystem; // null when a backend was installed before Init
    bool modelHosted = false;                   // the Model reaches the widgets through this object

    Controller controller;
    MyMainWindow mainWindow;
    Ui::MainWindow mainUi;
    QScreenOverlay screenOverlay;
    Ui::DialogSettings settingsUi;
    QDialogSettings settingsDialog;
    QGraphicsOpacityEffect opacityEffect;
    QSystemTrayIcon trayIcon;
    QMenu trayMenu;
    QAction expandAction;
    QAction quitAction;

    std::unique_ptr<TerminationSignals> terminationSignals;
};
