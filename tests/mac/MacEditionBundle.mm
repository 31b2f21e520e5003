#include "MacEditionBundle.h"

#import <Foundation/Foundation.h>

#include <cstdlib>

namespace {
std::string quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
} // namespace

bool openMacEditionBundle(const std::string& folder, std::string* error)
{
    const std::string source = TESSARINE_SOURCE_DIR;
    const std::string contents = folder + "/Tessarine.component/Contents";
    const std::string lay = "mkdir -p " + quoted(contents + "/Resources") + " && cp " +
                            quoted(source + "/resources/mac/Info.plist") + " " + quoted(contents) + " && cp -R " +
                            quoted(source + "/resources/factory") + "/. " + quoted(contents + "/Resources");
    if (std::system(lay.c_str()) != 0) {
        *error = "the bundle could not be laid out in " + folder;
        return false;
    }
    // GNUstep: the bundle is opened at its Contents folder (the Mac opens
    // the .component).
    if (![NSBundle bundleWithPath:[NSString stringWithUTF8String:contents.c_str()]]) {
        *error = "the bundle at " + contents + " could not be opened";
        return false;
    }
    return true;
}

std::string factorySkinFolder() { return std::string(TESSARINE_SOURCE_DIR) + "/resources/factory/Kestrune Data/Tessarine/"; }
