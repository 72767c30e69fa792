// A named lock held for the life of the process that another process can test; a lock left by a
// crashed holder is taken over.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

class InstanceLock
{
public:
    /// The lock file for `name` in the user's runtime directory.
    static QString PathFor(const QString& name);

    explicit InstanceLock(const QString& name);

    /// Takes the lock unless a live process holds it. True when this process holds it now.
    bool TryAcquire();
    /// Whether a live process (this one or another) holds the lock named `name`. Only reads the
    /// lock, so asking never disturbs a program that is taking it.
    static bool IsHeld(const QString& name);

private:
    std::unique_ptr<QLockFile> lock;
};
