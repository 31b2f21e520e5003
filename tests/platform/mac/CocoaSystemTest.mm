// What the Cocoa body builds for the user and asks of the system, checked
// on the Cocoa objects themselves; one alert is really shown.
#include "CocoaTestSystem.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

// Ends the modal alert once it is shown, noting what it shows.
@interface TessarineAlertWatcher : NSObject {
@public
    std::vector<std::string> texts;
    std::vector<std::string> buttons;
    bool visible;
    NSString* choice;
}
- (void)look:(NSTimer*)timer;
@end

@implementation TessarineAlertWatcher
- (void)look:(NSTimer*)timer
{
    NSWindow* window = [NSApp modalWindow];
    if (!window)
        return;
    visible = [window isVisible];
    texts.clear();
    buttons.clear();
    NSButton* chosen = nil;
    for (NSView* view in [[window contentView] subviews]) {
        NSString* title = nil;
        if ([view isKindOfClass:[NSButton class]] && (title = [(NSButton*)view title])) {
            buttons.push_back([title UTF8String]);
            if ([title isEqualToString:choice])
                chosen = (NSButton*)view;
        }
        else if ([view isKindOfClass:[NSTextField class]] && (title = [(NSTextField*)view stringValue]))
            texts.push_back([title UTF8String]);
    }
    [chosen performClick:nil];
    // The modal loop looks at the stop request when its next event comes.
    [NSApp postEvent:[NSEvent otherEventWithType:NSApplicationDefined location:NSZeroPoint modifierFlags:0 timestamp:0
                                    windowNumber:0 context:nil subtype:0 data1:0 data2:0]
             atStart:NO];
}
@end

namespace {

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

struct CocoaSystemTest : ::testing::Test {
    TestFolder root;
    CocoaTestSystem system{macTestHome(root)};
};

TEST_F(CocoaSystemTest, AlertsHaveOneOkButtonOrYesAndNo)
{
    EXPECT_TRUE(system.runAlert("Caption", "Text", false));
    system.alertAnswer = false;
    EXPECT_FALSE(system.runAlert("Question", "Sure?", true));
    ASSERT_EQ(system.alerts.size(), 2u);
    EXPECT_EQ(system.alerts[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(system.alerts[1].buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(system.alerts[1].message, "Question");
    EXPECT_EQ(system.alerts[1].informativeText, "Sure?");
}

TEST_F(CocoaSystemTest, AnAlertIsShownOnScreenUntilItsSessionEnds)
{
    CocoaSystem plain(system.bundleIdentifier());
    for (const bool first : {false, true}) {
        TessarineAlertWatcher* watcher = [[TessarineAlertWatcher alloc] init];
        watcher->choice = first ? @"Yes" : @"No";
        NSTimer* timer = [NSTimer timerWithTimeInterval:0.3 target:watcher selector:@selector(look:) userInfo:nil
                                                repeats:YES];
        [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSModalPanelRunLoopMode];
        EXPECT_EQ(plain.runAlert("Preset error", "50% done: %s", true), first);
        [timer invalidate];
        EXPECT_TRUE(watcher->visible);
        EXPECT_TRUE(contains(watcher->texts, "Preset error"));
        EXPECT_TRUE(contains(watcher->texts, "50% done: %s"));
        EXPECT_TRUE(contains(watcher->buttons, "Yes"));
        EXPECT_TRUE(contains(watcher->buttons, "No"));
        [watcher release];
    }
}

TEST_F(CocoaSystemTest, PresetPanelsAreSetUpAndGiveBackThePathsChosen)
{
    const std::string dir = root.path() + "Presets \xc3\xbc";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0); // a panel starts only in a folder that exists
    FileDialogRequest save;
    save.save = true;
    save.title = "Save Tessarine Preset";
    save.defaultFileName = "Tessarine_Preset";
    save.extension = "xml";
    save.initialDir = dir;
    system.dialogAnswer = true;
    system.dialogChoice = {dir + "/Mine.xml"};
    std::vector<std::string> chosen;
    EXPECT_TRUE(system.runFileDialog(save, chosen));
    EXPECT_EQ(chosen, system.dialogChoice);

    FileDialogRequest load = save;
    load.save = false;
    load.title = "Load Tessarine Preset";
    system.dialogAnswer = false;
    chosen.clear();
    EXPECT_FALSE(system.runFileDialog(load, chosen));
    EXPECT_TRUE(chosen.empty());

    ASSERT_EQ(system.panels.size(), 2u);
    const CocoaTestSystem::Panel& s = system.panels[0];
    EXPECT_FALSE(s.open);
    EXPECT_EQ(s.title, "Save Tessarine Preset");
    EXPECT_EQ(s.nameField, "Tessarine_Preset");
    EXPECT_EQ(s.fileTypes, std::vector<std::string>{"xml"});
    EXPECT_EQ(s.directory, dir);
    EXPECT_TRUE(system.panels[1].open);
    EXPECT_EQ(system.panels[1].title, "Load Tessarine Preset");
}

TEST_F(CocoaSystemTest, PropertyListsThatAreNoDictionaryOrNoFileAreRefused)
{
    const std::string fifo = root.path() + "record.plist";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    writeText(root.path() + "array.plist", "<plist version=\"1.0\"><array><string>a</string></array></plist>");
    writeText(root.path() + "broken.plist", "<plist version=\"1.0\"><dict><key>a</key>");
    std::map<std::string, std::string> entries{{"kept", "as it was"}};
    for (const char* name : {"record.plist", "array.plist", "broken.plist", "missing.plist"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(system.readDictionary(root.path() + name, entries)); // a FIFO would block here
    }
    EXPECT_EQ(entries.size(), 1u);

    const std::string file = root.path() + "check.plist";
    ASSERT_TRUE(system.writeDictionaryAtomically(file, {{"installVersion", "1.0 <&> \xc3\xbc"}}));
    ASSERT_TRUE(system.readDictionary(file, entries));
    EXPECT_EQ(entries, (std::map<std::string, std::string>{{"installVersion", "1.0 <&> \xc3\xbc"}}));
}

TEST_F(CocoaSystemTest, TasksGiveTheirExitStatusOrMinusOne)
{
    EXPECT_EQ(system.runTask("/bin/sh", {"-c", "exit 3"}), 3);
    EXPECT_EQ(system.runTask("/bin/sh", {"-c", "kill -9 $$"}), -1);
    EXPECT_EQ(system.runTask(root.path() + "missing-tool", {}), -1);
    EXPECT_EQ(system.runTask("sh", {"-c", "exit 0"}), -1) << "only absolute paths run";
}

TEST_F(CocoaSystemTest, TheWorkspaceIsAskedOnlyForARealUrl)
{
    EXPECT_FALSE(system.openURL("http://exa mple.org/"));
    EXPECT_TRUE(system.openURL("https://example.org/a?b=%20"));
    EXPECT_EQ(system.openedURLs, std::vector<std::string>{"https://example.org/a?b=%20"});
}

} // namespace
