// The Mac build's Platform operations on the Cocoa body, as the plug-in
// calls them: a bundle laid out as the Mac deliverable is (the shipped
// Info.plist, the factory data in its Resources), found by the build's
// bundle identifier, installs into the user's folders.
#include "Platform.h"
#include "TestFolder.h"
#include "mac/CocoaTestSystem.h"

#import <Foundation/Foundation.h>

#include <gtest/gtest.h>

#include <dirent.h>

namespace {

std::vector<std::string> fileNames(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(MacBuildTest, InitInstallsTheFactoryDataOfTheBundleWithTheShippedInfoPlist)
{
    TestFolder root;
    const std::string home = macTestHome(root);
    const std::string source = TESSARINE_SOURCE_DIR;
    const std::string contents = root.path() + "Tessarine.component/Contents";
    ASSERT_EQ(std::system(("mkdir -p " + shellQuoted(contents + "/Resources") + " && cp " +
                           shellQuoted(source + "/resources/mac/Info.plist") + " " + shellQuoted(contents) +
                           " && cp -R " + shellQuoted(source + "/resources/factory") + "/. " +
                           shellQuoted(contents + "/Resources"))
                              .c_str()),
              0);

    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    // GNUstep: the bundle is opened at its Contents folder (the Mac opens
    // the .component), as the host does before it calls the plug-in.
    ASSERT_NE([NSBundle bundleWithPath:[NSString stringWithUTF8String:contents.c_str()]], nil);
    Platform::init();
    [pool release];

    const std::string data = Platform::getAppDataDirectory();
    const std::string presets = Platform::getPresetsDirectory();
    EXPECT_EQ(data, home + macApplicationSupport() + "/Kestrune Data/Tessarine/");
    EXPECT_EQ(presets, home + "Library/Audio/Presets/Tessarine/");
    EXPECT_EQ(fileNames(data), [&] {
        std::vector<std::string> names = fileNames(source + "/resources/factory/Kestrune Data/Tessarine");
        names.push_back("installCheck.plist");
        names.push_back("installLock");
        std::sort(names.begin(), names.end());
        return names;
    }());
    EXPECT_EQ(fileNames(presets), fileNames(source + "/resources/factory/Presets/Tessarine"));

    pool = [[NSAutoreleasePool alloc] init];
    NSDictionary* record =
        [NSDictionary dictionaryWithContentsOfFile:[NSString stringWithUTF8String:(data + "installCheck.plist").c_str()]];
    const char* version = [[record objectForKey:@"installVersion"] UTF8String];
    EXPECT_STREQ(version ? version : "(none)", TESSARINE_VERSION);
    [pool release];
}

} // namespace
