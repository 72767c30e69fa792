// Atomic replacement on Windows: a temporary file beside the target, flushed to disk, then moved
// over the target with write-through.
#include "desktop/AtomicFile.h"

#include <QUuid>

#include <windows.h>

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QString target = QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString temporary = target + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(8);
    const auto wide = [](const QString& s) { return reinterpret_cast<LPCWSTR>(s.utf16()); };
    // No sharing while it is written; a new file in the user's profile gets the user's rights only.
    HANDLE file = CreateFileW(wide(temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    qint64 done = 0;
    while (ok && done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = DWORD(qMin<qint64>(bytes.size() - done, 1 << 30));
        ok = WriteFile(file, bytes.constData() + done, chunk, &written, nullptr) && written > 0;
        done += written;
    }
    ok = ok && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    ok = ok && MoveFileExW(wide(temporary), wide(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(wide(temporary));
    return ok;
}
