// What the Mac platform services need from Cocoa, Foundation and Core
// Foundation, as a thin interface: the Cocoa body wraps NSBundle,
// NSSearchPathForDirectoriesInDomains, NSFileManager, NSDictionary, NSTask,
// NSUserDefaults, NSLog, NSAlert, the kit's file selector and NSWorkspace.
// posix/PosixMacSystem is a body for POSIX systems that the tests use.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class CFrame;

struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::string defaultFileName; // saving only
    std::string extension;       // without the dot
    std::string description;     // of the extension
    std::string initialDir;
    CFrame* frame = nullptr;
};

class MacSystem {
public:
    virtual ~MacSystem() = default;

    // The plug-in's bundle (found by its identifier): false when there is
    // none. resourcePath is its Resources folder and version its
    // CFBundleVersion; either may come back empty.
    virtual bool bundle(std::string& resourcePath, std::string& version) = 0;
    // The user domain's folders, without a final "/"; empty when unknown.
    virtual std::string applicationSupportFolder() = 0;
    virtual std::string libraryFolder() = 0;

    virtual bool fileExists(const std::string& path) = 0;
    virtual bool isDirectory(const std::string& path) = 0;
    // Creates the folder with any missing parents; error describes a failure.
    virtual bool createDirectories(const std::string& path, std::string& error) = 0;
    // A property list holding one dictionary of strings: false when the file
    // is missing or holds no dictionary.
    virtual bool readDictionary(const std::string& path, std::map<std::string, std::string>& entries) = 0;
    virtual bool writeDictionaryAtomically(const std::string& path, const std::map<std::string, std::string>& entries) = 0;
    // Launches tool (an absolute path) with the arguments and waits: its
    // exit status, or -1 when it could not run.
    virtual int runTask(const std::string& tool, const std::vector<std::string>& arguments) = 0;

    // The application's preferences, written with synchronisation.
    virtual bool readPreference(const std::string& key, std::string& value) = 0;
    virtual bool writePreference(const std::string& key, const std::string& value) = 0;

    // One line to the system log, taken literally.
    virtual void log(const std::string& line) = 0;

    virtual bool isMainThread() = 0;
    // Runs job on the main thread later; returns at once.
    virtual void runOnMainThread(std::function<void()> job) = 0;
    // A modal alert with the message and the informative text shown
    // literally; "Yes" and "No" when yesNo, else one OK button. True when
    // the first button was chosen.
    virtual bool runAlert(const std::string& message, const std::string& informativeText, bool yesNo) = 0;
    // A modal file selector: true with the chosen paths, false when cancelled.
    virtual bool runFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen) = 0;
    virtual bool openURL(const std::string& address) = 0;
    // Shows the folder in a file-viewer window, selecting nothing.
    virtual bool showFolder(const std::string& path) = 0;
};

// The declarations in a body that implements every call above (the Cocoa
// body and the POSIX one), written once beside the calls they override.
#define MAC_SYSTEM_OVERRIDES                                                                            \
    bool bundle(std::string& resourcePath, std::string& version) override;                              \
    std::string applicationSupportFolder() override;                                                    \
    std::string libraryFolder() override;                                                               \
    bool fileExists(const std::string& path) override;                                                  \
    bool isDirectory(const std::string& path) override;                                                 \
    bool createDirectories(const std::string& path, std::string& error) override;                       \
    bool readDictionary(const std::string& path, std::map<std::string, std::string>& entries) override; \
    bool writeDictionaryAtomically(const std::string& path,                                             \
                                   const std::map<std::string, std::string>& entries) override;         \
    int runTask(const std::string& tool, const std::vector<std::string>& arguments) override;           \
    bool readPreference(const std::string& key, std::string& value) override;                           \
    bool writePreference(const std::string& key, const std::string& value) override;                    \
    void log(const std::string& line) override;                                                         \
    bool isMainThread() override;                                                                       \
    void runOnMainThread(std::function<void()> job) override;                                           \
    bool runAlert(const std::string& message, const std::string& informativeText, bool yesNo) override; \
    bool runFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen) override;    \
    bool openURL(const std::string& address) override;                                                  \
    bool showFolder(const std::string& path) override;
