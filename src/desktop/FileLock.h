// An exclusive lock on a file that the system lets go of when its holder ends, however it ends.
#pragma once

#include <QString>
#include <QtGlobal>

class FileLock
{
public:
    enum class Outcome
    {
        Locked, // this object holds the lock now
        Busy,   // another holder has it: another process, or another FileLock of this one
        Failed, // the file could not be opened or made
    };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// Locks the file at `path`, made (readable and writable by the user only) when missing, without
    /// waiting. A lock this object already holds is let go first.
    Outcome TryLock(const QString& path);
    /// Lets go of the lock, if held.
    void Release();
    bool IsLocked() const { return handle != -1; }

private:
    qintptr handle = -1; // the open file (descriptor or handle) carrying the lock
};
