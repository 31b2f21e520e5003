// The Mac platform services over a MacSystem: the install check and copy of
// the factory data out of the bundle (with rsync, keeping every user file
// that a copy replaces in "_Backup/<the version it came from>"), the data
// and presets folders, the preset dialogs, the shell actions, alerts and
// per-user settings.
#pragma once

#include "MacSystem.h"

#include <mutex>
#include <string>

class MacPlatform {
public:
    explicit MacPlatform(MacSystem& system);

    void init();
    std::string appDataDirectory();
    std::string presetsDirectory();
    std::string presetFileName(bool save, const char* initialDir, CFrame* frame);
    bool launchBrowser(const char* address);
    bool exploreDirectory(const char* path);
    // The MessageBox body: 1 when the first button was chosen. Off the main
    // thread the alert is shown later on it and 0 is returned.
    int messageBox(const char* text, const char* caption, int type);
    bool readSetting(const std::string& name, std::string& value);
    bool writeSetting(const std::string& name, const std::string& value);

private:
    enum class Copy { Skipped, Done, Failed };
    Copy installResources(const std::string& sub, const std::string& base, const std::string& resourcePath, bool force,
                          const std::string& backupName);
    std::string dataFolderLocked();
    std::string presetsFolderLocked();

    MacSystem& system_;
    std::mutex mutex_; // the folder caches and the install step
    bool initialised_ = false;
    std::string dataFolder_;
    std::string presetsFolder_;
};
