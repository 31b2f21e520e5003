// Where a user's data and settings live: the XDG data and config homes.
// An XDG variable counts when it holds an absolute path (relative ones are
// invalid by the XDG rules); else the folder lies in the home folder, which
// is HOME when absolute, else the user database's entry. With neither
// there is no folder: nothing falls back to a place other users share.
#pragma once

#include <functional>
#include <string>

struct UserFolders {
    std::string dataHome;   // ends in "/"; empty when unknown
    std::string configHome; // ends in "/"; empty when unknown
};

// environment gives a variable's value or null; passwdHome is the home
// folder of the user database's entry, or null when there is none.
UserFolders userFolders(const std::function<const char*(const char*)>& environment, const char* passwdHome);
