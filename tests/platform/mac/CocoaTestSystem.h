// The Cocoa body as the Mac logic tests drive it, with the knobs and records
// the POSIX body has too (MacSystemRecords). The calls that reach the system stay real (the bundle
// lookup, the user-domain folders, the property lists, NSTask, the
// preferences); what would wait for the user or start another program is
// recorded from the Cocoa object the body built: the NSAlert, the save or
// open panel, the URL and the folder given to the workspace.
#pragma once

#include "CocoaSystem.h"
#include "MacSystemRecords.h"
#include "TestFolder.h"

class CocoaTestSystem : public CocoaSystem, public MacSystemRecords {
public:
    // home: macTestHome(), the user domain of the whole test process.
    explicit CocoaTestSystem(const std::string& home);

    // The save and open panels the body built, as the user would see them.
    struct Panel {
        bool open;
        std::string title, nameField, directory;
        std::vector<std::string> fileTypes;
    };
    std::vector<Panel> panels;

    // Runs the main thread's run loop until the jobs other threads left for
    // it have run (at most a second).
    void runPendingJobs();

    // The bundle made on disk from bundlePresent, bundleResources and
    // bundleVersion at each lookup (Info.plist beside the Resources folder),
    // opened as a host opens a plug-in's bundle, and released afterwards. A
    // resource folder that is not absolute makes no bundle.
    bool bundle(std::string& resourcePath, std::string& version) override;
    bool writeDictionaryAtomically(const std::string& path, const std::map<std::string, std::string>& entries) override;
    int runTask(const std::string& tool, const std::vector<std::string>& arguments) override;
    bool runFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen) override;

protected:
    void writeLog(NSString* line) override;
    NSInteger runModalAlert(NSAlert* alert) override;
    NSArray* runModalPanel(NSSavePanel* panel) override;
    BOOL workspaceOpenURL(NSURL* url) override;
    BOOL workspaceShowFolder(NSString* path) override;
};

// The user domain of the test process: a scratch home whose GNUstep
// configuration the test main wrote; emptied for each test, ending in "/".
std::string macTestHome(const TestFolder& root);
const char* macApplicationSupport();
std::string storedPreference(CocoaTestSystem& system, const std::string& key);
