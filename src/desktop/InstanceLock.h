// A named lock held for the life of the process that another process can test; a lock left by a
// crashed holder is taken over. A lock file on POSIX, a named mutex on Windows.
#pragma once

#include <QString>

#include <memory>

class InstanceLock
{
public:
    /// Where the lock for `name` lives: a lock file in the user's runtime directory (POSIX), the
    /// name of the mutex in the log-on session's namespace (Windows).
    static QString PathFor(const QString& name);

    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    /// Takes the lock unless a live process holds it. True when this process holds it now.
    bool TryAcquire();
    /// Whether a live process (this one or another) holds the lock named `name`. Only reads the
    /// lock, so asking never disturbs a program that is taking it.
    static bool IsHeld(const QString& name);

private:
    struct Held;
    QString name;
    std::unique_ptr<Held> held;
};
