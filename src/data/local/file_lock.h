#pragma once
// An exclusive lock on a file beside an account's, held while this object lives: no other process (and no
// other holder in this one) takes it meanwhile. The system lets go of it when the process ends, however
// it ends, so a crash never leaves the account shut out.

#include <QString>
#include <memory>

#ifndef Q_OS_UNIX
class QLockFile;
#endif

namespace elmaro {

class FileLock {
public:
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The lock on `path` (created, for its owner only, when missing); none while someone else holds it.
    // Throws StoreError when the file cannot be made or locked at all.
    static std::unique_ptr<FileLock> tryTake(const QString& path);

private:
    FileLock() = default;
#ifdef Q_OS_UNIX
    int fd_ = -1;
#else
    std::unique_ptr<QLockFile> file_;
#endif
};

} // namespace elmaro
