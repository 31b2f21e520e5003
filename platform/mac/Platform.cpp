// The Mac build's Platform operations and MessageBox: the logic of
// MacPlatform over the Cocoa body of MacSystem (CocoaSystem.mm, built with
// the macOS SDK only).
#include "Platform.h"

#include "MacPlatform.h"
#include "MessageBox.h"

MacSystem& cocoaSystem();

namespace {

// Built on first use. The MacPlatform keeps a reference to the object cocoaSystem returns, so that
// object has to live as long as this one.
MacPlatform& platform()
{
    static MacPlatform instance(cocoaSystem());
    return instance;
}

// Empty until install is called, and then shared by install and MessageBox.
MessageBoxRecorder::Hook& recorder()
{
    static MessageBoxRecorder::Hook hook;
    return hook;
}

} // namespace

void Platform::init() { platform().init(); }
std::string Platform::getAppDataDirectory() { return platform().appDataDirectory(); }
std::string Platform::getPresetsDirectory() { return platform().presetsDirectory(); }

std::string Platform::getPresetFileNameForSaving(const char* initialDir, CFrame* frame)
{
    return platform().presetFileName(true, initialDir, frame);
}

std::string Platform::getPresetFileNameForLoading(const char* initialDir, CFrame* frame)
{
    return platform().presetFileName(false, initialDir, frame);
}

bool Platform::launchBrowser(const char* address) { return platform().launchBrowser(address); }
bool Platform::exploreDirectory(const char* path) { return platform().exploreDirectory(path); }
bool Platform::readSetting(const char* name, std::string& value) { return name && platform().readSetting(name, value); }
bool Platform::writeSetting(const char* name, const std::string& value) { return name && platform().writeSetting(name, value); }
std::string Platform::settingPlace(const char* name) { return std::string("the preference ") + name + " of the host application"; }

void MessageBoxRecorder::install(Hook hook) { recorder() = std::move(hook); }

int MessageBox(int /*owner*/, const char* text, const char* caption, int type)
{
    // An installed hook takes the message in place of the alert, with null strings made empty, and
    // the result is 1, as if the first button had been chosen.
    if (recorder()) {
        recorder()(text ? text : "", caption ? caption : "", type);
        return 1;
    }
    return platform().messageBox(text, caption, type);
}
