// Named locks on QLockFile, judged stale only when their holder is gone.
#include "app/InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

QString InstanceLock::PathFor(const QString& name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

InstanceLock::InstanceLock(const QString& name) : lock(std::make_unique<QLockFile>(PathFor(name)))
{
    // A running holder keeps its lock however old it is; only a dead holder's lock is stale.
    lock->setStaleLockTime(0);
}

bool InstanceLock::TryAcquire()
{
    return lock->isLocked() || lock->tryLock(0);
}

bool InstanceLock::IsHeld(const QString& name)
{
    QLockFile probe(PathFor(name));
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    return probe.error() == QLockFile::LockFailedError;
}
