// Linux folders: the data folder under the XDG data home, the presets in a
// "Presets" folder beside it.
#include "Platform.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string homeDirectory()
{
    const char* home = getenv("HOME");
    if (home && *home)
        return home;
    struct passwd* pw = getpwuid(getuid());
    return (pw && pw->pw_dir) ? pw->pw_dir : "/tmp";
}

std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string dataHome()
{
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return withSlash(xdg);
    return withSlash(homeDirectory()) + ".local/share/";
}

std::mutex g_folderMutex;

} // namespace

void Platform::init() {}

std::string Platform::getAppDataDirectory()
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    static std::string path;
    if (path.empty())
        path = dataHome() + "Kestrune Data/Tessarine/";
    return path;
}

std::string Platform::getPresetsDirectory()
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    static std::string path;
    if (path.empty())
        path = dataHome() + "Kestrune Data/Presets/Tessarine/";
    return path;
}

std::string Platform::getPresetFileNameForSaving(const char*, CFrame*)
{
    return std::string();
}

std::string Platform::getPresetFileNameForLoading(const char*, CFrame*)
{
    return std::string();
}

bool Platform::launchBrowser(const char*)
{
    return false;
}

bool Platform::exploreDirectory(const char*)
{
    return false;
}
