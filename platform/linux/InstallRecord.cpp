/*
 * Turns the install record into text and back, and compares a file's contents with the fingerprint
 * stored for its path. The writer and the parser must agree on the keys and on exactly 16
 * lower-case digits; a file line that does not fit is dropped, and without a fingerprint its file
 * counts as changed by the user.
 */
#include "InstallRecord.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

const char* const kVersionKey = "installVersion=";
const char* const kFileKey = "factoryFile=";
const size_t kDigits = 16;

bool startsWith(const std::string& s, const char* prefix, size_t& length)
{
    length = std::char_traits<char>::length(prefix);
    return s.compare(0, length, prefix) == 0;
}

bool isHex(const std::string& s)
{
    return s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

// These values are kept on disk between versions: another hash would make untouched factory files
// look changed.
uint64_t fingerprint(const std::string& contents)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : contents) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

InstallRecord InstallRecord::parse(const std::string& text)
{
    InstallRecord record;
    std::istringstream in(text);
    std::string line;
    size_t length = 0;
    while (std::getline(in, line)) {
        if (startsWith(line, kVersionKey, length)) {
            // The first version line counts; later ones are ignored.
            if (!record.hasVersion) {
                record.hasVersion = true;
                record.version = line.substr(length);
            }
        } else if (startsWith(line, kFileKey, length)) {
            const std::string digits = line.substr(length, kDigits);
            // The key has 12 characters, so the digits fill 12 to 27, the space is at 28 and a
            // path of at least one character starts at 29.
            if (digits.size() == kDigits && isHex(digits) && line.size() > length + kDigits + 1
                && line[length + kDigits] == ' ')
                record.fingerprints[line.substr(length + kDigits + 1)] = strtoull(digits.c_str(), nullptr, 16);
        }
    }
    return record;
}

std::string InstallRecord::text() const
{
    std::string out = std::string(kVersionKey) + version + "\n";
    for (const auto& file : fingerprints) {
        if (file.first.find_first_of("\r\n") != std::string::npos)
            continue; // such a path cannot be written as a line; its file then counts as changed
        char digits[kDigits + 1];
        snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(file.second));
        out += std::string(kFileKey) + digits + " " + file.first + "\n";
    }
    return out;
}

bool InstallRecord::installed(const std::string& path, const std::string& contents) const
{
    const auto found = fingerprints.find(path);
    return found != fingerprints.end() && found->second == fingerprint(contents);
}
