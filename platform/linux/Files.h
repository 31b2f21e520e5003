// Small file helpers on POSIX paths; none of them throws.
#pragma once

#include <string>

namespace Files {
bool isDirectory(const std::string& path);
bool exists(const std::string& path);
// Creates the folder and any missing parents (mode 0755 before the umask);
// on failure error tells why.
bool createDirectories(const std::string& path, std::string* error = nullptr);
bool read(const std::string& path, std::string& contents);
// Writes through a temporary file in the same folder that is then renamed
// over path, so readers see the old or the new file, never half of one.
// The new file is readable and writable by the user (mode 0644 before
// the umask), whatever the mode of the file it replaces.
bool writeAtomically(const std::string& path, const std::string& contents);
// The folder part of path, with its final "/" ("" when there is none).
std::string parentOf(const std::string& path);
} // namespace Files
