// Folders for the fuzz builds of the engine: no factory install, and a
// presets folder that does not exist, so nothing outside the run is read.
#include "Platform.h"

void Platform::init() {}
std::string Platform::getAppDataDirectory()
{
    return "/nonexistent/tessarine-fuzz/";
}
std::string Platform::getPresetsDirectory()
{
    return "/nonexistent/tessarine-fuzz/presets/";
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
bool Platform::readSetting(const char*, std::string&)
{
    return false;
}
bool Platform::writeSetting(const char*, const std::string&)
{
    return false;
}
std::string Platform::settingPlace(const char* name)
{
    return name;
}
