// Start-up of the running program.
#include "app/Application.h"

#include "app/Constants.h"
#include "desktop/PlatformWindowSystem.h"
#include "desktop/WindowSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace {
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
    connect(windowSystem.get(), &WindowSystem::ConnectionLost, this, [] { QCoreApplication::exit(0); });

    MakeDataFolder();
    return true;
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
