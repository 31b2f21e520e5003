/*
 * Answers questions about paths and reads, writes and moves files through direct system calls,
 * reporting failure as false plus an optional reason that fail or failWithErrno fills in. Writing
 * goes through replaceable, then a temporary file, then a rename. Where a close or unlink follows
 * a system error, errno is saved first, as those calls may overwrite it.
 */
#include "Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool failWithErrno(std::string* error)
{
    return fail(error, strerror(errno));
}

const char* const kNotRegular = "not a regular file";

} // namespace

bool Files::isDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool Files::createDirectories(const std::string& path, std::string* error)
{
    if (path.empty())
        return fail(error, "empty path");
    // The search starts at index 1, so a leading "/" is not cut off as an empty part. "/a/b" gives
    // "/a", then, with pos at npos, the whole "/a/b", which ends the loop.
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (part.empty() || isDirectory(part))
            continue;
        // Another process may create the folder between the check and mkdir; EEXIST is then fine
        // as long as a folder is there.
        if (mkdir(part.c_str(), 0755) != 0 && !(errno == EEXIST && isDirectory(part)))
            return fail(error, part + ": " + strerror(errno));
    }
    return true;
}

bool Files::read(const std::string& path, std::string& contents, std::string* error)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failWithErrno(error);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int reason = errno;
        close(fd);
        return fail(error, strerror(reason));
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return fail(error, S_ISDIR(st.st_mode) ? strerror(EISDIR) : kNotRegular);
    }
    // The caller's contents stay as they were until the file has been opened and found regular; a
    // read error after this leaves the part read so far.
    contents.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            contents.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const int reason = errno;
            close(fd);
            return fail(error, strerror(reason));
        }
    }
    close(fd);
    return true;
}

bool Files::replaceable(const std::string& path, std::string* error)
{
    struct stat st;
    // lstat judges a link itself, so one that points nowhere or at a folder is still replaceable.
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? true : failWithErrno(error);
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        return true;
    return fail(error, S_ISDIR(st.st_mode) ? strerror(EISDIR) : kNotRegular);
}

bool Files::writeAtomically(const std::string& path, const std::string& contents, std::string* error)
{
    if (!replaceable(path, error))
        return false;
    // The temporary name is this process's own; whatever a crash left there
    // goes first, and the new file is created afresh (never opened through
    // a FIFO or a link someone put in its place).
    const std::string temp = path + ".part" + std::to_string(getpid());
    unlink(temp.c_str());
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return failWithErrno(error);
    // Holds the first error only. A short write goes on from done, and an error that shows up at
    // close counts too, so the rename happens only with every byte written.
    int reason = 0;
    size_t done = 0;
    while (!reason && done < contents.size()) {
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            reason = errno;
    }
    if (close(fd) != 0 && !reason)
        reason = errno;
    if (!reason && rename(temp.c_str(), path.c_str()) == 0)
        return true;
    if (!reason)
        reason = errno;
    unlink(temp.c_str());
    return fail(error, strerror(reason));
}

bool Files::moveWithoutReplacing(const std::string& from, const std::string& to, std::string* error)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return failWithErrno(error);
    // A file system without the no-replace rename: a new link fails when
    // the name is taken, then the old name goes.
    if (link(from.c_str(), to.c_str()) != 0)
        return failWithErrno(error);
    // For a moment the file has both names. If the old one cannot be removed, the new one is taken
    // back, so that a failed move leaves the file where it was.
    if (unlink(from.c_str()) != 0) {
        const int reason = errno;
        unlink(to.c_str());
        return fail(error, strerror(reason));
    }
    return true;
}

std::string Files::parentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
