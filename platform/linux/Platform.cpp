// The process's platform services: the data folders under the XDG data
// home, the settings under the XDG config home, the factory data built into
// the plug-in.
#include "Platform.h"

#include "LinuxPlatform.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#ifndef TESSARINE_VERSION
#error "TESSARINE_VERSION must name the plug-in's version"
#endif

namespace {

std::string homeDirectory()
{
    const char* home = getenv("HOME");
    if (home && home[0] == '/')
        return home;
    struct passwd* pw = getpwuid(getuid());
    return (pw && pw->pw_dir && pw->pw_dir[0] == '/') ? pw->pw_dir : "/tmp";
}

std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

// An XDG base folder: the variable when it holds an absolute path (relative
// ones are invalid by the XDG rules), else the given folder in the home.
std::string xdgFolder(const char* variable, const char* fallback)
{
    const char* value = getenv(variable);
    if (value && value[0] == '/')
        return withSlash(value);
    return withSlash(homeDirectory()) + fallback;
}

LinuxPlatform& platform()
{
    static LinuxPlatform instance([] {
        LinuxPlatform::Config config;
        config.dataHome = xdgFolder("XDG_DATA_HOME", ".local/share/");
        config.configHome = xdgFolder("XDG_CONFIG_HOME", ".config/");
        const char* path = getenv("PATH");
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

bool Platform::readSetting(const char* name, std::string& value)
{
    return name && platform().readSetting(name, value);
}

bool Platform::writeSetting(const char* name, const std::string& value)
{
    return name && platform().writeSetting(name, value);
}
