// The knobs and records that the bodies of MacSystem which the tests drive
// share (the POSIX body, and the Cocoa body as the tests wrap it): the
// bundle the plug-in is found in and the user's answers, set by a test; the
// log lines, tasks, alerts, dialogs and workspace requests the services
// asked for, read back by it.
#pragma once

#include "MacSystem.h"

#include <mutex>
#include <string>
#include <vector>

struct MacSystemRecords {
    // The bundle the plug-in is found in.
    bool bundlePresent = true;
    std::string bundleResources;
    std::string bundleVersion;

    // What the services asked for.
    struct Alert {
        std::string message, informativeText;
        bool yesNo;
        std::vector<std::string> buttons; // their titles, where the body builds them (Cocoa)
    };
    std::vector<std::string> logLines;
    std::vector<Alert> alerts;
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

protected:
    // The services log from any thread.
    void recordLogLine(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(logMutex_);
        logLines.push_back(line);
    }
    // The task as it is recorded: tool, then the arguments.
    std::vector<std::string> recordTask(const std::string& tool, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv{tool};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        tasks.push_back(argv);
        return argv;
    }

private:
    std::mutex logMutex_;
};
