// The application object: single-instance guard, the program's long-lived objects and start-up.
#pragma once

#include "app/InstanceLock.h"

#include <QApplication>
#include <QString>

#include <memory>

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
    /// The start-up sequence; called once, only when no other instance runs. False when the
    /// program cannot run here (no desktop to work on); the reason is on stderr.
    bool Init();

    /// The per-user data folder, ending with a separator.
    static QString DataFolderPath();
    /// Creates the data folder with any missing parents.
    static void MakeDataFolder();
    /// Takes the lock by which an installer sees that the program runs.
    void CreateInstallerMutex();

private:
    InstanceLock instanceLock;
    InstanceLock installerMutex;
    std::unique_ptr<WindowSystem> windowSystem;
};
