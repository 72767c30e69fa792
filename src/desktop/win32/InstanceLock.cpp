// Named locks as named mutexes in the log-on session's namespace: the system removes a mutex with
// the last handle to it, so a crashed holder's lock disappears by itself.
#include "desktop/InstanceLock.h"

#include <windows.h>

struct InstanceLock::Held
{
    HANDLE mutex = nullptr;
};

QString InstanceLock::PathFor(const QString& name)
{
    return name;
}

InstanceLock::InstanceLock(const QString& name) : name(name), held(std::make_unique<Held>()) {}

InstanceLock::~InstanceLock()
{
    if (held->mutex)
        CloseHandle(held->mutex);
}

bool InstanceLock::TryAcquire()
{
    if (held->mutex)
        return true;
    // Not initially owned: the mutex's existence is the lock, so no thread has to own it.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(PathFor(name).utf16()));
    if (!mutex)
        return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    held->mutex = mutex;
    return true;
}

bool InstanceLock::IsHeld(const QString& name)
{
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, reinterpret_cast<LPCWSTR>(PathFor(name).utf16()));
    if (!mutex)
        return false;
    CloseHandle(mutex);
    return true;
}
