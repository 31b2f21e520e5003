// The system body the Mac logic tests run on: the POSIX body in the main
// build, the Cocoa body (over GNUstep) in the build with TESSARINE_COCOA.
// Both offer the same knobs (the bundle, the user's answers) and records
// (log lines, tasks, alerts, dialogs, workspace requests): MacSystemRecords.
#pragma once

#include "TestFolder.h"

#include <string>

#if defined(TESSARINE_COCOA_TESTS)
#include "mac/CocoaTestSystem.h"
using MacTestSystem = CocoaTestSystem;
#else
#include "PosixMacSystem.h"
using MacTestSystem = PosixMacSystem;

// The home folder a test's system works under, emptied, ending in "/".
inline std::string macTestHome(const TestFolder& root)
{
    return root.path() + "home/";
}

// The Application Support folder inside the home folder.
inline const char* macApplicationSupport()
{
    return "Library/Application Support";
}

// What the body stored for a preference, as a later start would read it.
inline std::string storedPreference(PosixMacSystem& system, const std::string& key)
{
    const auto found = system.preferences.find(key);
    return found == system.preferences.end() ? std::string("(none)") : found->second;
}
#endif
