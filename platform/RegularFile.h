// Opening a file the plug-in reads (skins, bitmaps, wizard files): only a
// regular file is opened, and the open never waits. A FIFO without a
// writer, a device or a folder named where a file is expected is refused
// at once instead of holding the host's thread.
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

// A descriptor open for reading in blocking mode, or -1 when the path
// cannot be opened or is not a regular file.
inline int openRegularFile(const char* path)
{
    if (!path)
        return -1;
#if defined(_WIN32)
    const int fd = _open(path, _O_RDONLY | _O_BINARY);
#else
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
#endif
    if (fd < 0)
        return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
#if !defined(_WIN32)
    // Reads of a regular file never wait for a writer; blocking mode keeps
    // the ordinary read semantics.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#endif
    return fd;
}

// The same as a stream (binary mode), or null.
inline FILE* openRegularFileStream(const char* path)
{
    const int fd = openRegularFile(path);
    if (fd < 0)
        return nullptr;
    FILE* f = fdopen(fd, "rb");
    if (!f)
        close(fd);
    return f;
}
