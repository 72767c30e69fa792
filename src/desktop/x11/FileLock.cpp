// An flock(2) on the file: the kernel releases it when the last descriptor of the open file closes,
// so a killed holder never leaves it locked.
#include "desktop/FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::~FileLock()
{
    Release();
}

FileLock::Outcome FileLock::TryLock(const QString& path)
{
    Release();
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Outcome::Failed;
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Outcome::Busy : Outcome::Failed;
    }
    handle = fd;
    return Outcome::Locked;
}

void FileLock::Release()
{
    if (handle != -1)
        ::close(int(handle)); // closing the only descriptor of the open file releases the lock
    handle = -1;
}
