#include "CocoaTestSystem.h"

#import <Foundation/Foundation.h>

#include <cstdlib>

namespace {

NSString* ns(const std::string& s)
{
    return [NSString stringWithUTF8String:s.c_str()];
}

std::string str(NSString* s)
{
    return s ? std::string([s UTF8String]) : std::string("(nil)");
}

std::string scratch(const char* sub)
{
    const char* base = getenv("TESSARINE_COCOA_SCRATCH");
    return std::string(base ? base : "/nonexistent") + "/" + sub;
}

} // namespace

std::string macTestHome(const TestFolder&)
{
    const std::string home = scratch("home dir");
    std::system(("rm -rf " + shellQuoted(home) + " && mkdir -p " + shellQuoted(home)).c_str());
    return home + "/";
}

const char* macApplicationSupport()
{
    // GNUstep: the user's Application Support folder is Library/ApplicationSupport.
    return "Library/ApplicationSupport";
}

std::string storedPreference(CocoaTestSystem& system, const std::string& key)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    // GNUstep: each preferences domain is a property list of its own in the
    // defaults folder (the Mac keeps it in ~/Library/Preferences).
    NSDictionary* domain = [NSDictionary
        dictionaryWithContentsOfFile:ns(scratch("Defaults") + "/" + system.bundleIdentifier() + ".plist")];
    id value = [domain objectForKey:ns(key)];
    const std::string found = [value isKindOfClass:[NSString class]] ? str(value) : std::string("(none)");
    [pool release];
    return found;
}

CocoaTestSystem::CocoaTestSystem(const std::string&) : CocoaSystem("com.kestrune.tessarine.test") {}

bool CocoaTestSystem::bundle(std::string& resourcePath, std::string& version)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    if (bundlePresent && !bundleResources.empty() && bundleResources[0] == '/') {
        std::string contents = bundleResources;
        while (contents.size() > 1 && contents.back() == '/')
            contents.pop_back();
        contents = contents.substr(0, contents.rfind('/'));
        NSMutableDictionary* info = [NSMutableDictionary dictionary];
        [info setObject:ns(bundleIdentifier()) forKey:@"CFBundleIdentifier"];
        [info setObject:@"BNDL" forKey:@"CFBundlePackageType"];
        if (!bundleVersion.empty())
            [info setObject:ns(bundleVersion) forKey:@"CFBundleVersion"];
        [info writeToFile:ns(contents + "/Info.plist") atomically:YES];
        // GNUstep: the bundle is the folder that holds Info.plist and
        // Resources, the Mac's "Contents"; on the Mac the host opens the
        // .component folder above it.
        [NSBundle bundleWithPath:ns(contents)];
    }
    const bool found = CocoaSystem::bundle(resourcePath, version);
    [pool release]; // the bundle is released: the next lookup reads it anew
    return found;
}

bool CocoaTestSystem::writeDictionaryAtomically(const std::string& path, const std::map<std::string, std::string>& entries)
{
    ++dictionaryWrites;
    return CocoaSystem::writeDictionaryAtomically(path, entries);
}

int CocoaTestSystem::runTask(const std::string& tool, const std::vector<std::string>& arguments)
{
    recordTask(tool, arguments);
    return CocoaSystem::runTask(tool, arguments);
}

bool CocoaTestSystem::runFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen)
{
    dialogs.push_back(request);
    return CocoaSystem::runFileDialog(request, chosen);
}

void CocoaTestSystem::runPendingJobs()
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [[NSRunLoop currentRunLoop] runUntilDate:[NSDate dateWithTimeIntervalSinceNow:0.3]];
    [pool release];
}

void CocoaTestSystem::writeLog(NSString* line)
{
    recordLogLine(str(line));
}

NSInteger CocoaTestSystem::runModalAlert(NSAlert* alert)
{
    Alert seen{str([alert messageText]), str([alert informativeText]), false, {}};
    for (NSButton* button in [alert buttons])
        seen.buttons.push_back(str([button title]));
    seen.yesNo = seen.buttons == std::vector<std::string>{"Yes", "No"};
    alerts.push_back(seen);
    return alertAnswer ? NSAlertDefaultReturn : NSAlertAlternateReturn;
}

NSArray* CocoaTestSystem::runModalPanel(NSSavePanel* panel)
{
    Panel seen{[panel isKindOfClass:[NSOpenPanel class]] != NO, str([panel title]), str([panel nameFieldStringValue]),
               str([[panel directoryURL] path]), {}};
    for (NSString* type in [panel allowedFileTypes])
        seen.fileTypes.push_back(str(type));
    panels.push_back(seen);
    if (!dialogAnswer)
        return nil;
    NSMutableArray* urls = [NSMutableArray array];
    for (const std::string& path : dialogChoice)
        [urls addObject:[NSURL fileURLWithPath:ns(path)]];
    return urls;
}

BOOL CocoaTestSystem::workspaceOpenURL(NSURL* url)
{
    openedURLs.push_back(str([url absoluteString]));
    return workspaceAnswer;
}

BOOL CocoaTestSystem::workspaceShowFolder(NSString* path)
{
    shownFolders.push_back(str(path));
    return workspaceAnswer;
}
