/*
 * Chooses the home once, then runs one lambda for each variable, so the two folders may come from
 * different sources.
 */
#include "UserFolders.h"

namespace {

bool absolute(const char* path)
{
    return path && path[0] == '/';
}

std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

} // namespace

UserFolders userFolders(const std::function<const char*(const char*)>& environment, const char* passwdHome)
{
    const char* home = environment("HOME");
    if (!absolute(home))
        home = absolute(passwdHome) ? passwdHome : nullptr;
    auto xdgFolder = [&](const char* variable, const char* inHome) {
        const char* value = environment(variable);
        if (absolute(value))
            return withSlash(value);
        // With HOME "/home/u" and no XDG_DATA_HOME this gives "/home/u/.local/share/"; "/home/u/"
        // gives the same, as withSlash adds no second slash.
        return home ? withSlash(home) + inHome : std::string();
    };
    return {xdgFolder("XDG_DATA_HOME", ".local/share/"), xdgFolder("XDG_CONFIG_HOME", ".config/")};
}
