// The application object: single-instance guard, the program's long-lived objects, start-up and
// the wiring between the widgets, the Controller and the Model.
#pragma once

#include "desktop/InstanceLock.h"
#include "desktop/TerminationSignals.h"
#include "arrange/QScreenOverlay.h"
#include "ui/Controller.h"
#include "ui/FocusedButtonKeys.h"
#include "ui/MainWindowHost.h"
#include "ui/MyMainWindow.h"
#include "ui/QDialogSettings.h"
#include "ui/WindowManagerReminder.h"

#include "ui_DialogSettings.h"
#include "ui_MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QString>
#include <QSystemTrayIcon>

#include <memory>

class BrivaneDBus;
class WindowSystem;

class Application : public QApplication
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
    /// The Controller; exists from `Init` on.
    Controller& GetController() { return *controller; }
    MyMainWindow& GetMainWindow() { return mainWindow; }
    Ui::MainWindow& GetMainUi() { return mainUi; }
    Ui::DialogSettings& GetSettingsUi() { return settingsUi; }
    QDialogSettings& GetSettingsDialog() { return settingsDialog; }
    QScreenOverlay& GetScreenOverlay() { return screenOverlay; }
    QSystemTrayIcon& GetTrayIcon() { return trayIcon; }
    QAction& GetExpandAction() { return expandAction; }
    QAction& GetQuitAction() { return quitAction; }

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
    FocusedButtonKeys buttonKeys; // Space and Enter on a focused button click that button only
    WindowManagerReminder mainWindowManaged{mainWindow}; // a window manager starting with us can lose it

    // Made in Init, once the Model exists; gone before the widgets they work on.
    std::unique_ptr<MainWindowHost> host; // how the Model reaches the widgets
    std::unique_ptr<Controller> controller;

    std::unique_ptr<TerminationSignals> terminationSignals;
#ifdef BRIVANE_DBUS
    std::unique_ptr<BrivaneDBus> scripting; // null without a session bus
#endif
};
