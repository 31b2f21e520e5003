// A MacSystem for POSIX systems: the user's folders live in a given home
// folder, the bundle is a folder with a version, tasks really run (rsync
// included), and the log lines, alerts, preferences, dialogs and workspace
// requests are recorded for the tests to read.
#pragma once

#include "MacSystem.h"
#include "MacSystemRecords.h"

#include <mutex>
#include <thread>

class PosixMacSystem : public MacSystem, public MacSystemRecords {
public:
    // home ends in "/"; its "Library/" stands for the user's Library.
    explicit PosixMacSystem(std::string home);

    // The preferences as written, by key.
    std::map<std::string, std::string> preferences;

    // Runs the jobs that other threads left for the main thread.
    void runPendingJobs();

    MAC_SYSTEM_OVERRIDES

private:
    std::string home_;
    std::thread::id mainThread_;
    std::mutex mutex_; // jobs are left from any thread
    std::vector<std::function<void()>> pending_;
};
