/*
 * Takes an exclusive flock on a descriptor and stores it in fd_ only once the lock is had, so that
 * every early return leaves held() false and a reason in error_.
 */
#include "FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FileLock::FileLock(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error_ = strerror(errno);
        return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "not a regular file";
        close(fd);
        return;
    }
    // A signal only interrupts the wait, which then begins again.
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            error_ = strerror(errno);
            close(fd);
            return;
        }
    }
    fd_ = fd;
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        close(fd_); // drops the lock
}
