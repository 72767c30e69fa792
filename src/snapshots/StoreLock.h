// The advisory lock that makes one process at a time the writer of a snapshot store.
#pragma once

#include "desktop/FileLock.h"

#include <QString>

class StoreLock
{
public:
    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    /// Makes this object the writer of the store at `storePath`, without waiting; true when it
    /// already is. False when another process holds the store or its lock file cannot be made.
    /// A lock held for another store is let go first. The system releases the lock when the
    /// process ends, however it ends, so a killed writer never leaves the store locked.
    bool Lock(const QString& storePath);
    /// Lets go of the store, if held.
    void Unlock();
    /// Whether another process holds the lock of the store at `storePath` now.
    static bool IsHeldElsewhere(const QString& storePath);
    /// The lock file beside the store: the store itself cannot carry the lock, as every save
    /// replaces it with a new file.
    static QString LockFileOf(const QString& storePath);

private:
    FileLock file;
    QString lockedStore;
};
