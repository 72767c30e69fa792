// The store's writer lock: an exclusive lock on a file beside the store, released by the system
// when its holder exits or dies.
#include "snapshots/StoreLock.h"

StoreLock::~StoreLock()
{
    Unlock();
}

bool StoreLock::Lock(const QString& storePath)
{
    if (file.IsLocked() && lockedStore == storePath)
        return true;
    Unlock();
    if (storePath.isEmpty() || file.TryLock(LockFileOf(storePath)) != FileLock::Outcome::Locked)
        return false;
    lockedStore = storePath;
    return true;
}

void StoreLock::Unlock()
{
    file.Release();
    lockedStore.clear();
}

bool StoreLock::IsHeldElsewhere(const QString& storePath)
{
    if (storePath.isEmpty())
        return false;
    FileLock probe;
    return probe.TryLock(LockFileOf(storePath)) == FileLock::Outcome::Busy;
}

QString StoreLock::LockFileOf(const QString& storePath)
{
    return storePath + QStringLiteral(".lock");
}
