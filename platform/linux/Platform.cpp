// The process's platform services: the data folders under the XDG data
// home, the settings under the XDG config home, the factory data built into
// the plug-in.
#include "Platform.h"

#include "LinuxPlatform.h"
#include "UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#ifndef TESSARINE_VERSION
#error "TESSARINE_VERSION must name the plug-in's version"
#endif

namespace {

// The home folder of this user's entry in the user database, or null.
const char* passwdHome(std::string& storage)
{
    // getpwuid_r also returns 0 when the user has no entry, with found left null, so both are
    // tested. An entry too large for buffer fails and counts as no home.
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found || !found->pw_dir)
        return nullptr;
    // The entry's strings point into buffer, which ends with this call, so the path is copied; the
    // returned pointer is good as long as storage is left unchanged.
    storage = found->pw_dir;
    return storage.c_str();
}

// The one instance, built on the first call from any operation below. The environment is read at
// that moment, so a later change to HOME, PATH or an XDG variable does not reach its
// configuration.
LinuxPlatform& platform()
{
    static LinuxPlatform instance([] {
        LinuxPlatform::Config config;
        std::string home;
        const UserFolders folders = userFolders([](const char* name) { return getenv(name); }, passwdHome(home));
        config.dataHome = folders.dataHome;
        config.configHome = folders.configHome;
        const char* path = getenv("PATH");
        // An empty PATH counts as unset and gets the three usual folders.
        config.toolSearchPath = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
        config.version = TESSARINE_VERSION;
        config.files = factoryFiles(config.fileCount);
        return config;
    }());
    return instance;
}

} // namespace

void Platform::init()
{
    platform().init();
}

std::string Platform::getAppDataDirectory()
{
    return platform().appDataDirectory();
}

std::string Platform::getPresetsDirectory()
{
    return platform().presetsDirectory();
}

std::string Platform::getPresetFileNameForSaving(const char* initialDir, CFrame*)
{
    return platform().presetFileName(true, initialDir);
}

std::string Platform::getPresetFileNameForLoading(const char* initialDir, CFrame*)
{
    return platform().presetFileName(false, initialDir);
}

bool Platform::launchBrowser(const char* address)
{
    return platform().launchBrowser(address);
}

bool Platform::exploreDirectory(const char* path)
{
    return platform().exploreDirectory(path);
}

// A null name gives false before the instance is touched.
bool Platform::readSetting(const char* name, std::string& value)
{
    return name && platform().readSetting(name, value);
}

bool Platform::writeSetting(const char* name, const std::string& value)
{
    return name && platform().writeSetting(name, value);
}

std::string Platform::settingPlace(const char* name)
{
    const std::string file = platform().settingsPath();
    return std::string("the line ") + name + "=NUMBER in " + (file.empty() ? "Kestrune/Tessarine.conf under ~/.config" : file);
}
