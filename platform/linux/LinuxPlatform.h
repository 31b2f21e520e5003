// The platform services of the Linux plug-in. The factory data is built
// into the plug-in; the first start and every change of the plug-in's
// version copy it into the user's data and presets folders, keeping every
// file of the user's that a copy replaces in "_Backup/<version>" inside
// that folder. The install is locked against other processes.
// Platform.cpp holds one instance for the process; tests make their own
// with their own folders.
#pragma once

#include "FactoryFiles.h"
#include "InstallRecord.h"

#include <functional>
#include <mutex>
#include <string>

class LinuxPlatform {
public:
    struct Config {
        std::string dataHome;       // absolute, ends in "/" (the XDG data home); empty: none
        std::string configHome;     // absolute, ends in "/" (the XDG config home); empty: none
        std::string toolSearchPath; // where zenity, kdialog and xdg-open are looked for
        std::string version;        // recorded in the install check file
        const FactoryFile* files = nullptr;
        size_t fileCount = 0;
        // Receives each log line; standard error when empty.
        std::function<void(const std::string&)> log;
    };

    explicit LinuxPlatform(Config config);

    // Install check and copy of the factory data (nothing without a data
    // folder: the folders are then empty).
    void init();
    std::string appDataDirectory();
    std::string presetsDirectory();
    std::string installCheckPath();
    // The file dialog through zenity or kdialog; empty on cancel or when
    // neither is installed (the user is told).
    std::string presetFileName(bool save, const char* initialDir);
    bool launchBrowser(const char* address);
    bool exploreDirectory(const char* path);
    // Per-user settings (name=value lines in a file under the config home).
    bool readSetting(const std::string& name, std::string& value);
    bool writeSetting(const std::string& name, const std::string& value);
    // The settings file; empty when there is no config home.
    std::string settingsPath() const;

private:
    enum class Copy { Skipped, Done, Failed };
    Copy installResources(const std::string& factoryPrefix, const std::string& dest, bool force,
                          const InstallRecord& previous);
    bool installFile(const FactoryFile& file, const std::string& relative, const std::string& dest,
                     const InstallRecord& previous);
    bool backUp(const std::string& target, const std::string& relative, const std::string& dest,
                const InstallRecord& previous);
    bool openWithDesktop(const std::string& target);
    void log(const std::string& line);

    Config config_;
    std::string dataFolder_;
    std::string presetsFolder_;
    std::mutex mutex_; // the folders, the install step and the settings file
};
