// Small file helpers on POSIX paths; none of them throws. Where an error
// string is taken, a failure fills it with the system's reason.
#pragma once

#include <string>

namespace Files {
bool isDirectory(const std::string& path);
bool exists(const std::string& path);
// Creates the folder and any missing parents (mode 0755 before the umask);
// on failure error tells why.
bool createDirectories(const std::string& path, std::string* error = nullptr);
// Reads a regular file. It is opened without blocking and checked before it
// is read, so a FIFO or a device in its place is refused instead of
// hanging the caller.
bool read(const std::string& path, std::string& contents, std::string* error = nullptr);
// True when writeAtomically may put a file at path: nothing is there, or a
// regular file, or a symbolic link (the link itself is replaced). A folder,
// a FIFO, a socket or a device is refused.
bool replaceable(const std::string& path, std::string* error = nullptr);
// Writes through a temporary file in the same folder that is then renamed
// over path, so readers see the old or the new file, never half of one.
// The new file is readable and writable by the user (mode 0644 before
// the umask), whatever the mode of the file it replaces.
bool writeAtomically(const std::string& path, const std::string& contents, std::string* error = nullptr);
// Renames from to to, unless something is already at to: an existing file
// is never replaced (error then holds the system's "File exists").
bool moveWithoutReplacing(const std::string& from, const std::string& to, std::string* error = nullptr);
// The folder part of path, with its final "/" ("" when there is none).
std::string parentOf(const std::string& path);
} // namespace Files
