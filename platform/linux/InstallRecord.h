// The install check file of the Linux plug-in: the version whose factory
// data was last installed, and a fingerprint of every factory file it
// installed, so that the next update can tell a factory file the user
// never touched (replaced without a backup) from one the user changed
// (kept in a backup). Text lines:
//   installVersion=1.1.0
//   factoryFile=<16 hex digits> <path in the factory table>
// Other lines are ignored; a record without fingerprints (from an earlier
// build) makes every changed file count as the user's.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct FactoryFile;

struct InstallRecord {
    bool hasVersion = false;
    std::string version;
    std::map<std::string, uint64_t> fingerprints; // by factory path

    static InstallRecord parse(const std::string& text);
    std::string text() const;
    // True when contents are exactly what this record says was installed
    // at path.
    bool installed(const std::string& path, const std::string& contents) const;
};

// FNV-1a, 64 bits: a change by the user shows with near certainty.
uint64_t fingerprint(const std::string& contents);
