// An exclusive lock on a file (flock, on every POSIX system the plug-in
// runs on), held from construction to destruction. It excludes other
// processes as well as other open files of this one; the system drops it
// when its holder ends, however it ends.
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

class FileLock {
public:
    // Creates the file when it is missing and waits until the lock is had.
    // A path that holds no regular file (a FIFO, a folder) is refused, never
    // opened for waiting.
    explicit FileLock(const std::string& path)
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
        while (flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = strerror(errno);
                close(fd);
                return;
            }
        }
        fd_ = fd;
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            close(fd_); // drops the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};
