// A MacSystem for POSIX systems: the user's folders live in a given home
// folder, the bundle is a folder with a version, tasks really run (rsync
// included), and the log lines, alerts, preferences, dialogs and workspace
// requests are recorded for the tests to read.
#pragma once

#include "MacSystem.h"

#include <mutex>
#include <thread>

class PosixMacSystem : public MacSystem {
public:
    // home ends in "/"; its "Library/" stands for the user's Library.
    explicit PosixMacSystem(std::string home);

    // The bundle the plug-in is found in.
    bool bundlePresent = true;
    std::string bundleResources;
    std::string bundleVersion;

    // What the services asked for.
    struct Alert {
        std::string message, informativeText;
        bool yesNo;
    };
    std::vector<std::string> logLines;
    std::vector<Alert> alerts;
    std::map<std::string, std::string> preferences;
    std::vector<std::vector<std::string>> tasks; // tool, then the arguments
    std::vector<FileDialogRequest> dialogs;
    std::vector<std::string> openedURLs;
    std::vector<std::string> shownFolders;
    int dictionaryWrites = 0;

    // Answers of the user interface.
    bool alertAnswer = true;
    bool dialogAnswer = false;
    std::vector<std::string> dialogChoice;
    bool workspaceAnswer = true;

    // Runs the jobs that other threads left for the main thread.
    void runPendingJobs();

    bool bundle(std::string& resourcePath, std::string& version) override;
    std::string applicationSupportFolder() override;
    std::string libraryFolder() override;
    bool fileExists(const std::string& path) override;
    bool isDirectory(const std::string& path) override;
    bool createDirectories(const std::string& path, std::string& error) override;
    bool readDictionary(const std::string& path, std::map<std::string, std::string>& entries) override;
    bool writeDictionaryAtomically(const std::string& path, const std::map<std::string, std::string>& entries) override;
    int runTask(const std::string& tool, const std::vector<std::string>& arguments) override;
    bool readPreference(const std::string& key, std::string& value) override;
    bool writePreference(const std::string& key, const std::string& value) override;
    void log(const std::string& line) override;
    bool isMainThread() override;
    void runOnMainThread(std::function<void()> job) override;
    bool runAlert(const std::string& message, const std::string& informativeText, bool yesNo) override;
    bool runFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen) override;
    bool openURL(const std::string& address) override;
    bool showFolder(const std::string& path) override;

private:
    std::string home_;
    std::thread::id mainThread_;
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};
