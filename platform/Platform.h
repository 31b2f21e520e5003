// Folders, dialogs and the shell: one body per operating system.
#pragma once

#include <string>

class CFrame;

namespace Platform {
// Install check and copy of the factory data (where the platform has one).
void init();
// Folder paths ending in "/", worked out on the first call and kept.
std::string getAppDataDirectory();
std::string getPresetsDirectory();
// Modal file dialogs; the chosen path, or an empty string on cancel.
std::string getPresetFileNameForSaving(const char* initialDir, CFrame* frame);
std::string getPresetFileNameForLoading(const char* initialDir, CFrame* frame);
bool launchBrowser(const char* address);
bool exploreDirectory(const char* path);
// Per-user settings such as "skin" (the chosen skin's number as text):
// false when the setting is missing or cannot be read or stored.
bool readSetting(const char* name, std::string& value);
bool writeSetting(const char* name, const std::string& value);
// Where the user sets a setting by hand, in words for a message ("the line
// skin=NUMBER in /home/a/.config/Kestrune/Tessarine.conf").
std::string settingPlace(const char* name);
} // namespace Platform
