// The name of the folder inside "_Backup" that keeps the user's files an
// update replaces: the version they came from, when it makes a plain
// folder name (anything read from a record could hold "/" or ".."), else
// "unknown version". A taken name gets " (2)", " (3)", ... so that no
// backup ever replaces another.
#pragma once

#include <string>

inline std::string backupFolderName(bool versionKnown, const std::string& version)
{
    const bool plain = versionKnown && !version.empty() && version.size() <= 64 && version[0] != '.'
                       && version.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.+-_")
                              == std::string::npos;
    return plain ? version : "unknown version";
}

// How many names a backup tries, from the name itself on, before it gives up.
constexpr int kBackupFolderAttempts = 1000;

// The attempt-th name for a backup folder (attempt 1 is the name itself).
inline std::string backupFolderCandidate(const std::string& name, int attempt)
{
    return attempt == 1 ? name : name + " (" + std::to_string(attempt) + ")";
}
