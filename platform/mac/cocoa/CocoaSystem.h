// The Cocoa body of MacSystem, in Objective-C++ over Foundation and AppKit.
// It is written for the Mac and uses nothing that GNUstep lacks, so that it
// is also compiled and tested on Linux; the few places where GNUstep needs
// something else are marked "GNUstep:".
//
// Everything that would wait for the user or hand the user to another
// program (the log, modal alerts and panels, the workspace) goes through one
// protected function each, which the tests replace to record the Cocoa
// object the body built.
#pragma once

#include "MacSystem.h"

#import <AppKit/AppKit.h>

class CocoaSystem : public MacSystem {
public:
    // bundleIdentifier: the identifier by which the plug-in finds its own
    // bundle; its settings are kept in the preferences domain of that name.
    explicit CocoaSystem(std::string bundleIdentifier);

    MAC_SYSTEM_OVERRIDES

    const std::string& bundleIdentifier() const { return identifier_; }

protected:
    virtual void writeLog(NSString* line);
    // NSAlertDefaultReturn when the first button was chosen.
    virtual NSInteger runModalAlert(NSAlert* alert);
    // The file URLs the user chose, or nil when cancelled; panel is an
    // NSOpenPanel when loading.
    virtual NSArray* runModalPanel(NSSavePanel* panel);
    virtual BOOL workspaceOpenURL(NSURL* url);
    virtual BOOL workspaceShowFolder(NSString* path);

private:
    std::string identifier_;
};
