// The main of the Cocoa body's tests: they run in a scratch user domain
// (GnustepScratch.h). The child creates the shared application, as a host
// does before it opens a plug-in.
#import <AppKit/AppKit.h>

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
    const int result = RUN_ALL_TESTS();
    [pool release];
    return result;
}
