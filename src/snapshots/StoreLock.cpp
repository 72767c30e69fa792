// An flock(2) on a file beside the store: released by the kernel when its holder exits or dies.
#include "snapshots/StoreLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The lock file's descriptor holding the lock, or -1 when the lock is taken or unavailable.
// `busy` tells the two apart.
int TakeLock(const QString& storePath, bool& busy)
{
    busy = false;
    if (storePath.isEmpty())
        return -1;
    const QByteArray name = QFile::encodeName(StoreLock::LockFileOf(storePath));
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    int result;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        busy = errno == EWOULDBLOCK;
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

StoreLock::~StoreLock()
{
    Unlock();
}

bool StoreLock::Lock(const QString& storePath)
{
    if (fd >= 0 && lockedStore == storePath)
        return true;
    Unlock();
    bool busy = false;
    fd = TakeLock(storePath, busy);
    if (fd >= 0)
        lockedStore = storePath;
    return fd >= 0;
}

void StoreLock::Unlock()
{
    if (fd >= 0)
        ::close(fd); // closing the only descriptor of the open file releases the lock
    fd = -1;
    lockedStore.clear();
}

bool StoreLock::IsHeldElsewhere(const QString& storePath)
{
    bool busy = false;
    const int fd = TakeLock(storePath, busy);
    if (fd >= 0)
        ::close(fd);
    return busy;
}

QString StoreLock::LockFileOf(const QString& storePath)
{
    return storePath + QStringLiteral(".lock");
}
