// Start-up of the running program.
#include "app/Application.h"

#include "app/Constants.h"
#include "desktop/PlatformWindowSystem.h"
#include "desktop/WindowSystem.h"
#include "snapshots/Model.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace {
// Qt ends the process with exit(1) as soon as its own X connection breaks, usually before the
// window system reports the loss; the snapshots are then saved on the way out.
bool saveSnapshotsAtExit = false;

void SaveSnapshotsAtExit()
{
    if (!saveSnapshotsAtExit)
        return;
    saveSnapshotsAtExit = false;
    Model::Instance().SaveSnapshots();
}

// One lock per executable path, so a second start of the same executable finds the first.
QString InstanceLockName()
{
    const QByteArray path = QCoreApplication::applicationFilePath().toUtf8();
    return QStringLiteral("brivane-") +
           QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(16));
}
} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), instanceLock(InstanceLockName()), installerMutex(installerMutexName)
{
}

Application::~Application()
{
    saveSnapshotsAtExit = false;
    WindowSystem::SetCurrent(nullptr);
}

bool Application::IsRunning()
{
    return !instanceLock.TryAcquire();
}

bool Application::Init()
{
    CreateInstallerMutex();

    QString error;
    windowSystem = CreatePlatformWindowSystem(error);
    if (!windowSystem) {
        std::fprintf(stderr, "brivane: %s\n", qPrintable(error));
        return false;
    }
    WindowSystem::SetCurrent(windowSystem.get());
    connect(windowSystem.get(), &WindowSystem::ConnectionLost, this, &Application::SaveSnapshotsAndQuit);

    MakeDataFolder();

    Model& model = Model::Instance();
    model.SetApplication(this);
    ConnectSignals();
    model.SetShape(ShapeFull);
    mainWindow.show();
    model.RegisterHotkeys();
    LoadStoredSnapshots();
    return true;
}

// ---- Snapshot store: loaded at start, saved also when the session ends without a confirmed exit ----

void Application::LoadStoredSnapshots()
{
    Model& model = Model::Instance();
    model.SetSnapshotsPath(DataFolderPath() + snapshotsFileName);
    model.LoadSnapshots();
    if (model.GetSnapshotCount() == 0)
        model.TakeSnapshot();
    terminationSignals = std::make_unique<TerminationSignals>();
    connect(terminationSignals.get(), &TerminationSignals::Received, this, &Application::SaveSnapshotsAndQuit);

    // Exit handlers run in reverse order of registration, interleaved with the destruction of
    // function statics: writing a store once now creates every static a save uses (image writers,
    // codecs) before the handler is registered, so they are still alive when it runs.
    Snapshot probe;
    probe.GetThumbnail() = QImage(1, 1, QImage::Format_RGB32);
    SnapshotsSerializer::ToArchive({probe});
    static const bool registered = std::atexit(SaveSnapshotsAtExit) == 0;
    saveSnapshotsAtExit = registered;
}

void Application::SaveSnapshotsAndQuit()
{
    saveSnapshotsAtExit = false;
    Model::Instance().SaveSnapshots();
    QCoreApplication::exit(0);
}

void Application::ConnectSignals()
{
    Model& model = Model::Instance();
    // The foreground hook: the last active window of another application is the one the
    // placement commands move.
    connect(windowSystem.get(), &WindowSystem::ForegroundChanged, &model, &Model::OnForegroundChanged);
    // Global hotkeys: the platform's message goes through the main window's dispatch, and the
    // hotkey's action runs in the Model.
    connect(windowSystem.get(), &WindowSystem::HotkeyMessage, &mainWindow, &MyMainWindow::OnHotkeyMessage);
    connect(&mainWindow, &MyMainWindow::HotkeyPressed, &model, &Model::ExecuteHotkey);
}

WindowHandle Application::MainWindowHandle() const
{
    return WindowHandle(mainWindow.winId());
}

void Application::ApplyShape(Shape shape, Shape)
{
    switch (shape) {
    case ShapeInvisible:
        mainWindow.setWindowOpacity(0.0);
        break;
    case ShapeTray:
        mainWindow.hide();
        break;
    default:
        mainWindow.setWindowOpacity(1.0);
        if (shape == ShapeFull) {
            mainWindow.setMinimumSize(400, 100);
            mainWindow.resize(Model::Instance().GetFullSize());
        }
        mainWindow.show();
        break;
    }
}

void Application::ApplyAlwaysOnTop(bool onTop)
{
    mainWindow.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    mainWindow.show();
}

QString Application::DataFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QDir::separator() +
           dataFolderName + QDir::separator();
}

void Application::MakeDataFolder()
{
    QDir().mkpath(DataFolderPath());
}

void Application::CreateInstallerMutex()
{
    installerMutex.TryAcquire();
}
