// An exclusive lock on a file (flock), held from construction to
// destruction. It excludes other processes as well as other open files of
// this one; the system drops it when its holder ends, however it ends.
#pragma once

#include <string>

class FileLock {
public:
    // Creates the file when it is missing and waits until the lock is had.
    // A path that holds no regular file (a FIFO, a folder) is refused, never
    // opened for waiting.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};
