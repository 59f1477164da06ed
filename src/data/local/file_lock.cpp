#include "data/local/file_lock.h"

#include "data/local/store_error.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace elmaro {

FileLock::~FileLock() {
#ifdef Q_OS_UNIX
    if (fd_ >= 0) ::close(fd_);
#endif
}

std::unique_ptr<FileLock> FileLock::tryTake(const QString& path) {
    std::unique_ptr<FileLock> lock(new FileLock);
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    lock->fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock->fd_ < 0)
        throw StoreError(std::string("Could not create the lock file of the local database: ") +
                         std::strerror(errno));
    // A lock of the open file itself, not of the process: a second holder in this process is refused too.
    while (::flock(lock->fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return nullptr;
        if (errno != EINTR)
            throw StoreError(std::string("Could not lock the local database: ") + std::strerror(errno));
    }
#else
    lock->file_ = std::make_unique<QLockFile>(path);
    // Held for as long as the account is open: only a holder that is gone makes it stale, never its age.
    lock->file_->setStaleLockTime(0);
    if (!lock->file_->tryLock(0)) {
        if (lock->file_->error() == QLockFile::LockFailedError) return nullptr;
        throw StoreError("Could not lock the local database");
    }
#endif
    return lock;
}

} // namespace elmaro
