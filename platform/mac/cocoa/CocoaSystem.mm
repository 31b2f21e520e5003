#include "CocoaSystem.h"

#import <Foundation/Foundation.h>

#include <utility>

// The body manages its objects by hand (retain, release, autorelease pools).
#if __has_feature(objc_arc)
#error "CocoaSystem.mm is written for manual reference counting: build it without -fobjc-arc"
#endif

// Runs one job that another thread left for the main thread.
@interface TessarineMainThreadJob : NSObject {
    std::function<void()> job_;
}
- (id)initWithJob:(std::function<void()>)job;
- (void)run;
@end

@implementation TessarineMainThreadJob
- (id)initWithJob:(std::function<void()>)job
{
    if ((self = [super init]))
        job_ = std::move(job);
    return self;
}
- (void)run
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    @try {
        if (job_)
            job_();
    } @catch (NSException* e) {
        NSLog(@"Tessarine: a main-thread job failed: %@", [e reason]);
    }
    [pool release];
}
@end

namespace {

// One Cocoa autorelease pool for the scope of a call.
class AutoreleasePool {
public:
    AutoreleasePool()
    {
#if defined(GNUSTEP)
        // GNUstep: a thread that Foundation did not start must be made
        // known to it before it is used; the Mac needs nothing.
        GSRegisterCurrentThread();
#endif
        pool_ = [[NSAutoreleasePool alloc] init];
    }
    ~AutoreleasePool() { [pool_ release]; }
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

private:
    NSAutoreleasePool* pool_;
};

// A text for the user: UTF-8, or byte for byte as Latin-1 when it is not
// valid UTF-8, so that nothing turns into nil.
NSString* text(const std::string& s)
{
    NSString* t = [NSString stringWithUTF8String:s.c_str()];
    return t ? t : [NSString stringWithCString:s.c_str() encoding:NSISOLatin1StringEncoding];
}

// A path in the file system's representation, and back.
NSString* path(const std::string& p)
{
    return [[NSFileManager defaultManager] stringWithFileSystemRepresentation:p.c_str() length:p.size()];
}

std::string fileSystemPath(NSString* p)
{
    if (!p || [p length] == 0)
        return std::string();
    std::string out;
    @try {
        const char* c = [p fileSystemRepresentation];
        out = c ? c : "";
    } @catch (NSException*) {
        out.clear();
    }
    return out;
}

std::string utf8(NSString* s)
{
    const char* c = s ? [s UTF8String] : nullptr;
    return c ? c : "";
}

// The first folder of the kind in the user's domain, without a final "/".
std::string userFolder(NSSearchPathDirectory kind)
{
    NSArray* found = NSSearchPathForDirectoriesInDomains(kind, NSUserDomainMask, YES);
    std::string folder = [found count] ? fileSystemPath([found objectAtIndex:0]) : std::string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool isRegularFile(NSString* p)
{
    NSDictionary* attributes = [[NSFileManager defaultManager] attributesOfItemAtPath:p error:NULL];
    return attributes && [[attributes fileType] isEqualToString:NSFileTypeRegular];
}

} // namespace

CocoaSystem::CocoaSystem(std::string bundleIdentifier) : identifier_(std::move(bundleIdentifier)) {}

bool CocoaSystem::bundle(std::string& resourcePath, std::string& version)
{
    AutoreleasePool pool;
    NSBundle* found = [NSBundle bundleWithIdentifier:text(identifier_)];
    if (!found)
        return false;
    resourcePath = fileSystemPath([found resourcePath]);
    id value = [found objectForInfoDictionaryKey:@"CFBundleVersion"];
    version = [value isKindOfClass:[NSString class]] ? utf8(value) : std::string();
    return true;
}

std::string CocoaSystem::applicationSupportFolder()
{
    AutoreleasePool pool;
    return userFolder(NSApplicationSupportDirectory);
}

std::string CocoaSystem::libraryFolder()
{
    AutoreleasePool pool;
    return userFolder(NSLibraryDirectory);
}

bool CocoaSystem::fileExists(const std::string& p)
{
    AutoreleasePool pool;
    return [[NSFileManager defaultManager] fileExistsAtPath:path(p)];
}

bool CocoaSystem::isDirectory(const std::string& p)
{
    AutoreleasePool pool;
    BOOL directory = NO;
    return [[NSFileManager defaultManager] fileExistsAtPath:path(p) isDirectory:&directory] && directory;
}

bool CocoaSystem::createDirectories(const std::string& p, std::string& error)
{
    AutoreleasePool pool;
    NSError* failure = nil;
    if ([[NSFileManager defaultManager] createDirectoryAtPath:path(p) withIntermediateDirectories:YES attributes:nil
                                                        error:&failure])
        return true;
    error = failure ? utf8([failure localizedDescription]) : std::string("unknown error");
    return false;
}

bool CocoaSystem::readDictionary(const std::string& p, std::map<std::string, std::string>& entries)
{
    AutoreleasePool pool;
    // Only a regular file is read: opening a FIFO or a device would block.
    NSString* file = path(p);
    if (!isRegularFile(file))
        return false;
    NSDictionary* dictionary = nil;
    @try {
        dictionary = [NSDictionary dictionaryWithContentsOfFile:file];
    } @catch (NSException*) {
        dictionary = nil;
    }
    if (![dictionary isKindOfClass:[NSDictionary class]])
        return false;
    entries.clear();
    for (id key in dictionary) {
        id value = [dictionary objectForKey:key];
        if ([key isKindOfClass:[NSString class]] && [value isKindOfClass:[NSString class]])
            entries[utf8(key)] = utf8(value);
    }
    return true;
}

bool CocoaSystem::writeDictionaryAtomically(const std::string& p, const std::map<std::string, std::string>& entries)
{
    AutoreleasePool pool;
    NSMutableDictionary* dictionary = [NSMutableDictionary dictionaryWithCapacity:entries.size()];
    for (const auto& entry : entries)
        [dictionary setObject:text(entry.second) forKey:text(entry.first)];
    @try {
        return [dictionary writeToFile:path(p) atomically:YES];
    } @catch (NSException*) {
        return false;
    }
}

int CocoaSystem::runTask(const std::string& tool, const std::vector<std::string>& arguments)
{
    AutoreleasePool pool;
    NSString* launchPath = path(tool);
    if (tool.empty() || tool[0] != '/' || ![[NSFileManager defaultManager] isExecutableFileAtPath:launchPath])
        return -1;
    NSMutableArray* args = [NSMutableArray arrayWithCapacity:arguments.size()];
    for (const std::string& argument : arguments) {
        NSString* a = path(argument);
        if (!a)
            return -1;
        [args addObject:a];
    }
    NSTask* task = [[[NSTask alloc] init] autorelease];
    [task setLaunchPath:launchPath];
    [task setArguments:args];
    @try {
        [task launch];
    } @catch (NSException* e) {
        return -1;
    }
    [task waitUntilExit];
    // A tool killed by a signal did not finish its work.
    if ([task terminationReason] != NSTaskTerminationReasonExit)
        return -1;
    return [task terminationStatus];
}

bool CocoaSystem::readPreference(const std::string& key, std::string& value)
{
    AutoreleasePool pool;
    // The plug-in's own domain: a host's preferences are never touched.
    NSDictionary* domain = [[NSUserDefaults standardUserDefaults] persistentDomainForName:text(identifier_)];
    id stored = [domain objectForKey:text(key)];
    if (![stored isKindOfClass:[NSString class]])
        return false;
    value = utf8(stored);
    return true;
}

bool CocoaSystem::writePreference(const std::string& key, const std::string& value)
{
    AutoreleasePool pool;
    NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
    NSString* name = text(identifier_);
    NSDictionary* domain = [defaults persistentDomainForName:name];
    NSMutableDictionary* changed = domain ? [[domain mutableCopy] autorelease] : [NSMutableDictionary dictionary];
    [changed setObject:text(value) forKey:text(key)];
    [defaults setPersistentDomain:changed forName:name];
    return [defaults synchronize];
}

void CocoaSystem::log(const std::string& line)
{
    AutoreleasePool pool;
    writeLog(text(line));
}

bool CocoaSystem::isMainThread()
{
    AutoreleasePool pool;
    return [NSThread isMainThread];
}

void CocoaSystem::runOnMainThread(std::function<void()> job)
{
    AutoreleasePool pool;
    TessarineMainThreadJob* pending = [[[TessarineMainThreadJob alloc] initWithJob:std::move(job)] autorelease];
    [pending performSelectorOnMainThread:@selector(run) withObject:nil waitUntilDone:NO];
}

bool CocoaSystem::runAlert(const std::string& message, const std::string& informativeText, bool yesNo)
{
    AutoreleasePool pool;
    // The informative text goes through "%@", so a "%" in it stays as it is.
    NSAlert* alert = [NSAlert alertWithMessageText:text(message)
                                     defaultButton:(yesNo ? @"Yes" : nil)
                                   alternateButton:(yesNo ? @"No" : nil)
                                       otherButton:nil
                         informativeTextWithFormat:@"%@", text(informativeText)];
    return runModalAlert(alert) == NSAlertDefaultReturn;
}

bool CocoaSystem::runFileDialog(const FileDialogRequest& request, std::vector<std::string>& chosen)
{
    AutoreleasePool pool;
    NSSavePanel* panel = nil;
    if (request.save) {
        panel = [NSSavePanel savePanel];
        [panel setNameFieldStringValue:text(request.defaultFileName)];
    } else {
        NSOpenPanel* open = [NSOpenPanel openPanel];
        [open setCanChooseFiles:YES];
        [open setCanChooseDirectories:NO];
        [open setAllowsMultipleSelection:NO];
        panel = open;
    }
    [panel setTitle:text(request.title)];
    if (!request.extension.empty())
        [panel setAllowedFileTypes:[NSArray arrayWithObject:text(request.extension)]];
    if (!request.initialDir.empty())
        [panel setDirectoryURL:[NSURL fileURLWithPath:path(request.initialDir) isDirectory:YES]];
    NSArray* urls = runModalPanel(panel);
    if (!urls)
        return false;
    chosen.clear();
    for (NSURL* url in urls) {
        if ([url isFileURL])
            chosen.push_back(fileSystemPath([url path]));
    }
    return true;
}

bool CocoaSystem::openURL(const std::string& address)
{
    AutoreleasePool pool;
    NSURL* url = [NSURL URLWithString:text(address)];
    return url && workspaceOpenURL(url);
}

bool CocoaSystem::showFolder(const std::string& p)
{
    AutoreleasePool pool;
    return workspaceShowFolder(path(p));
}

void CocoaSystem::writeLog(NSString* line)
{
    NSLog(@"%@", line);
}

NSInteger CocoaSystem::runModalAlert(NSAlert* alert)
{
    return [alert runModal];
}

NSArray* CocoaSystem::runModalPanel(NSSavePanel* panel)
{
    if ([panel runModal] != NSModalResponseOK)
        return nil;
    if ([panel isKindOfClass:[NSOpenPanel class]])
        return [(NSOpenPanel*)panel URLs];
    NSURL* url = [panel URL];
    return url ? [NSArray arrayWithObject:url] : [NSArray array];
}

BOOL CocoaSystem::workspaceOpenURL(NSURL* url)
{
    return [[NSWorkspace sharedWorkspace] openURL:url];
}

BOOL CocoaSystem::workspaceShowFolder(NSString* folder)
{
    return [[NSWorkspace sharedWorkspace] selectFile:nil inFileViewerRootedAtPath:folder];
}
