// LockFileEx on the file: the system releases the lock when its handle closes or its process ends.
// Like flock(2), a second handle on the same file is refused even within one process.
#include "desktop/FileLock.h"

#include <QDir>

#include <windows.h>

FileLock::~FileLock()
{
    Release();
}

FileLock::Outcome FileLock::TryLock(const QString& path)
{
    Release();
    const QString native = QDir::toNativeSeparators(path);
    // Others may open the file (a probe must be able to try the lock); a link is opened as itself,
    // never followed to a file elsewhere.
    const HANDLE file = CreateFileW(reinterpret_cast<LPCWSTR>(native.utf16()), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Outcome::Failed;
    OVERLAPPED at = {}; // the first byte of the file, which need not exist
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Outcome::Busy : Outcome::Failed;
    }
    handle = reinterpret_cast<qintptr>(file);
    return Outcome::Locked;
}

void FileLock::Release()
{
    if (handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(handle));
    handle = -1;
}
