// Named locks on QLockFile, judged stale only when their holder is gone.
#include "desktop/InstanceLock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>

QString InstanceLock::PathFor(const QString& name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

struct InstanceLock::Held
{
    QLockFile file;
};

InstanceLock::InstanceLock(const QString& name) : name(name), held(new Held{QLockFile(PathFor(name))})
{
    // A running holder keeps its lock however old it is; only a dead holder's lock is stale.
    held->file.setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::TryAcquire()
{
    return held->file.isLocked() || held->file.tryLock(0);
}

bool InstanceLock::IsHeld(const QString& name)
{
    // Only read the lock: taking it, even for a moment, could make a program that is starting at
    // that very moment believe another instance runs.
    QLockFile probe(PathFor(name));
    qint64 pid = 0;
    QString hostname, appname;
    if (!probe.getLockInfo(&pid, &hostname, &appname) || pid <= 0)
        return false;
    return kill(pid_t(pid), 0) == 0 || errno == EPERM;
}
