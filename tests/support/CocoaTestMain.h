// The body of the Cocoa test programs' mains: the shared application is
// made first, as a host has it before it opens a plug-in, then the tests
// run (after prepare, when given, succeeded) in an autorelease pool.
#pragma once

#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

#include <functional>

inline int runWithSharedApplication(int argc, char** argv, const std::function<bool()>& prepare = {})
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [NSApplication sharedApplication];
    ::testing::InitGoogleTest(&argc, argv);
    const int result = !prepare || prepare() ? RUN_ALL_TESTS() : 1;
    [pool release];
    return result;
}
