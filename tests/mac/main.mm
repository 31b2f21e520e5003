// The main of the Mac edition's editor tests: in a scratch user domain
// (GnustepScratch.h), with the shared application made and the plug-in's
// bundle laid out on disk and opened, as a Cocoa host has them before it
// loads the plug-in.
#import <AppKit/AppKit.h>

#include "MacEditionBundle.h"
#include "support/GnustepScratch.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const int parent = gnustepScratch::runInScratchDomain(argv);
    if (parent >= 0)
        return parent;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [NSApplication sharedApplication];
    ::testing::InitGoogleTest(&argc, argv);
    std::string error;
    if (!openMacEditionBundle(gnustepScratch::folder(), &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    [pool release];
    return result;
}
