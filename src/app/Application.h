// The application object: single-instance guard, the program's long-lived objects and start-up.
#pragma once

#include "app/InstanceLock.h"
#include "app/TerminationSignals.h"
#include "snapshots/ModelHost.h"
#include "ui/MyMainWindow.h"

#include <QApplication>
#include <QString>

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
    /// The start-up sequence; called once, only when no other instance runs. False when the
    /// program cannot run here (no desktop to work on); the reason is on stderr.
    bool Init();

    /// The per-user data folder, ending with a separator.
    static QString DataFolderPath();
    /// Creates the data folder with any missing parents.
    static void MakeDataFolder();
    /// Takes the lock by which an installer sees that the program runs.
    void CreateInstallerMutex();

    /// The main window.
    MyMainWindow& GetMainWindow() { return mainWindow; }

    // ---- ModelHost ------------------------------------------------------------------------------
    /// The main window's X window id.
    WindowHandle MainWindowHandle() const override;
    /// Shows, hides or fades the main window for `shape`.
    void ApplyShape(Shape shape, Shape leaving) override;
    /// Sets or clears the main window's stay-on-top hint and shows it.
    void ApplyAlwaysOnTop(bool onTop) override;

private:
    /// Points the Model at the store in the data folder and loads it; takes a first snapshot when
    /// it held none.
    void LoadStoredSnapshots();
    /// The session is ending (the X connection closed, SIGTERM or SIGHUP): saves the snapshots as
    /// the confirmed exit does, then ends the event loop.
    void SaveSnapshotsAndQuit();
    /// Every connection between the window system, the main window and the Model, in one place.
    void ConnectSignals();

    InstanceLock instanceLock;
    InstanceLock installerMutex;
    std::unique_ptr<WindowSystem> windowSystem;
    MyMainWindow mainWindow;
    std::unique_ptr<TerminationSignals> terminationSignals;
};
