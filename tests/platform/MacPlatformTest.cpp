// The Mac services' logic on a body of its system interface (the POSIX one
// here, the Cocoa one in the GNUstep build), with the real rsync copying a
// read-only bundle into a home folder.
#include "MacPlatform.h"
#include "MacTestSystem.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Builds a plug-in bundle and an empty home inside one temporary folder, then lets the tests start
// MacPlatform on a recording system and check both what it asked for and what landed on disk.
// Constructing a MacPlatform and calling init() stands for one start of the plug-in. The system
// object outlives those starts, so its tasks, log lines and write count pile up until a test
// clears them, while the installed files and the version record carry the state from one start to
// the next. Tests simulate an update by changing bundleVersion between two starts.
class MacPlatformTest : public ::testing::Test {
protected:
    MacPlatformTest() : home(macTestHome(root)), system(home)
    {
        const std::string res = resources();
        // The bundle has to be filled before the chmod below, which takes write permission from
        // its folders as well as its files.
        makeBundleFile("Kestrune Data/Tessarine/Read Me.txt", "factory read me\n");
        makeBundleFile("Kestrune Data/Tessarine/skin/skin.xml", "<GUI/>\n");
        makeBundleFile("Presets/Tessarine/Factory.xml", "<SETTINGS>factory</SETTINGS>\n");
        // A bundle is read-only to its user.
        EXPECT_EQ(system_("chmod -R a-w " + shellQuoted(res)), 0);
        // The system gets the folder without its final slash, so "/Contents/Resources/" becomes
        // "/Contents/Resources"; resources() keeps the slash for joining paths.
        this->system.bundleResources = res.substr(0, res.size() - 1);
        this->system.bundleVersion = "1.0.0";
    }

    // Inside this class the plain name system means the member below, so the C function needs its
    // :: and a wrapper with another name. The result is the raw status, where 0 means that the
    // command succeeded.
    static int system_(const std::string& command) { return ::system(command.c_str()); }
    std::string resources() const { return root.path() + "Tessarine.component/Contents/Resources/"; }
    std::string appSupport() const { return home + macApplicationSupport(); }
    std::string data() const { return appSupport() + "/Kestrune Data/Tessarine/"; }
    std::string presets() const { return home + "Library/Audio/Presets/Tessarine/"; }
    std::string recordedVersion()
    {
        // Reads the record through the same system the platform uses. An unreadable file gives
        // "(no record)", whereas a readable one without the key gives an empty string, since
        // operator[] adds a missing entry.
        std::map<std::string, std::string> entries;
        if (!system.readDictionary(data() + "installCheck.plist", entries))
            return "(no record)";
        return entries["installVersion"];
    }
    void makeBundleFile(const std::string& relative, const std::string& text)
    {
        const std::string path = resources() + relative;
        // Cutting at the last slash leaves the parent, so ".../skin/skin.xml" creates ".../skin".
        // A failed ASSERT leaves only this helper; its caller runs on with the failure noted.
        ASSERT_EQ(system_("mkdir -p " + shellQuoted(path.substr(0, path.rfind('/')))), 0);
        writeText(path, text);
    }
    // The copy of a first start, or of a start after version from.
    std::vector<std::string> rsync(const std::string& sub, const std::string& dest,
                                   const std::string& from = "unknown version") const
    {
        // The slash after the source makes rsync copy the folder's contents instead of the folder
        // itself. -a would carry the bundle's read-only modes over, hence u+w. -b moves a file
        // about to be replaced into the backup folder, which is relative to dest: with from
        // "1.0.0" an old Factory.xml ends up in dest/_Backup/1.0.0/.
        return {"/usr/bin/rsync", "-qab", "--backup-dir=_Backup/" + from, "--chmod=u+w",
                resources() + sub + "/Tessarine/", dest};
    }
    // Gives the bundle's factory preset new text.
    void changeFactoryPreset(const std::string& text)
    {
        // writeText reports no error, so a preset left read-only would silently keep its old text.
        // The last step restores the read-only state that the copies are tested against.
        ASSERT_EQ(system_("chmod -R u+w " + shellQuoted(resources())), 0);
        writeText(resources() + "Presets/Tessarine/Factory.xml", text);
        ASSERT_EQ(system_("chmod -R a-w " + shellQuoted(resources())), 0);
    }

    // Members are initialised in this order: home is built from root's path and system from home.
    // In reverse, root is destroyed last and clears the files from disk.
    TestFolder root;
    std::string home;
    MacTestSystem system;
};

TEST_F(MacPlatformTest, FirstStartCopiesBothFoldersWithRsyncAndRecordsTheVersion)
{
    MacPlatform p(system);
    p.init();
    // The whole list is compared, so order counts: the data folder first, then the presets, and no
    // further task.
    EXPECT_EQ(system.tasks, (std::vector<std::vector<std::string>>{rsync("Kestrune Data", data()), rsync("Presets", presets())}));
    EXPECT_EQ(readText(data() + "Read Me.txt"), "factory read me\n");
    EXPECT_EQ(readText(data() + "skin/skin.xml"), "<GUI/>\n");
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>factory</SETTINGS>\n");
    EXPECT_EQ(recordedVersion(), "1.0.0");
    // Copies of the read-only bundle can be saved over.
    EXPECT_TRUE(userWritable(presets() + "Factory.xml"));
    // A folder needs the write bit too, or the user could not add or replace files in it.
    EXPECT_TRUE(userWritable(data() + "skin"));
    EXPECT_EQ(system.logLines,
              (std::vector<std::string>{"Tessarine: using app data directory " + data(),
                                        "Tessarine: Installing resources from " + resources() + "Kestrune Data/Tessarine/ to " + data(),
                                        "Tessarine: Installing resources from " + resources() + "Presets/Tessarine/ to " + presets()}));
    // init() has already reported the data folder, so asking for it again logs nothing. The
    // presets folder is first reported when it is asked for.
    system.logLines.clear();
    EXPECT_EQ(p.appDataDirectory(), data());
    EXPECT_EQ(p.presetsDirectory(), presets());
    EXPECT_EQ(system.logLines, (std::vector<std::string>{"Tessarine: using presets directory " + presets()}));
}

TEST_F(MacPlatformTest, SameVersionCopiesNothingUntilAFolderIsMissing)
{
    MacPlatform(system).init();
    system.tasks.clear();
    system.dictionaryWrites = 0;
    // A new object on the same home remembers nothing in its own members, so the decision to copy
    // nothing has to come from what is on disk.
    MacPlatform(system).init();
    EXPECT_TRUE(system.tasks.empty());
    EXPECT_EQ(system.dictionaryWrites, 0);

    ASSERT_EQ(system_("rm -rf " + shellQuoted(presets())), 0);
    MacPlatform(system).init();
    // Only the missing folder is copied. The version is unchanged, but the backup folder is named
    // after the recorded 1.0.0, not "unknown version", because a record exists this time.
    EXPECT_EQ(system.tasks, (std::vector<std::vector<std::string>>{rsync("Presets", presets(), "1.0.0")}));
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>factory</SETTINGS>\n");
    // The count was set to zero before the second start, which wrote nothing, so this one write
    // belongs to the repair.
    EXPECT_EQ(system.dictionaryWrites, 1);
}

TEST_F(MacPlatformTest, UpdateKeepsTheUsersChangedPresetInBackupAndTheirOwnFiles)
{
    MacPlatform(system).init();
    writeText(presets() + "Factory.xml", "my changes, longer than the factory text");
    writeText(presets() + "Mine.xml", "my own preset");
    system.bundleVersion = "1.1.0";
    system.logLines.clear();
    MacPlatform(system).init();
    ASSERT_GE(system.logLines.size(), 2u);
    EXPECT_EQ(system.logLines[1], "Tessarine: Installed Tessarine version has changed from 1.0.0 to 1.1.0");
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>factory</SETTINGS>\n");
    EXPECT_EQ(readText(presets() + "_Backup/1.0.0/Factory.xml"), "my changes, longer than the factory text");
    // rsync runs without a delete option, so a file that the bundle does not have stays in place.
    EXPECT_EQ(readText(presets() + "Mine.xml"), "my own preset");
    EXPECT_EQ(recordedVersion(), "1.1.0");
}

TEST_F(MacPlatformTest, NoUpdateReplacesAnEarlierBackup)
{
    // Factory texts and edits differ in size, as rsync compares sizes and
    // times.
    const UpdateStart starts[] = {
        {"1.0.0", "<v1/>", nullptr, {}},
        {"1.1.0", "<v22/>", "edit A, by the user", {{"1.0.0/Factory.xml", "edit A, by the user"}}},
        // 1.1.0's factory file goes to a backup of its own; the edit stays.
        {"1.2.0", "<v333/>", nullptr, {{"1.0.0/Factory.xml", "edit A, by the user"}, {"1.1.0/Factory.xml", "<v22/>"}}},
        // Back to 1.1.0, and 1.1.0 again after its record was lost to an
        // older one: a second folder for the same version.
        {"1.1.0", "<v22/>", "edit B, also by the user",
         {{"1.0.0/Factory.xml", "edit A, by the user"}, {"1.1.0/Factory.xml", "<v22/>"}, {"1.2.0/Factory.xml", "edit B, also by the user"}}},
    };
    // Backups are named after the version being replaced, not the one arriving. When 1.1.0 starts
    // over 1.0.0, edit A goes to 1.0.0/; when 1.2.0 follows with no edit, the untouched <v22/>
    // goes to 1.1.0/. The edit must be written before init(), as a user would have made it under
    // the previous version.
    for (const UpdateStart& start : starts) {
        SCOPED_TRACE(start.version);
        changeFactoryPreset(start.factory);
        if (start.edit)
            writeText(presets() + "Factory.xml", start.edit);
        system.bundleVersion = start.version;
        MacPlatform(system).init();
        EXPECT_EQ(readText(presets() + "Factory.xml"), start.factory);
        // Comparing the whole map catches a lost or altered backup as well as an unexpected extra
        // one. Before the first backup there is no such folder, and filesUnder then returns an
        // empty map.
        EXPECT_EQ(filesUnder(presets() + "_Backup"), start.backups);
    }
    // Sets the record back to 1.0.0 while the bundle stays at 1.1.0, so the next start is again an
    // update from 1.0.0. _Backup/1.0.0 already holds edit A, so edit C must go to "1.0.0 (2)".
    system.writeDictionaryAtomically(data() + "installCheck.plist", {{"installVersion", "1.0.0"}});
    writeText(presets() + "Factory.xml", "edit C, a longer one");
    system.tasks.clear();
    MacPlatform(system).init();
    ASSERT_EQ(system.tasks.size(), 2u);
    EXPECT_EQ(system.tasks[1], rsync("Presets", presets(), "1.0.0 (2)"));
    EXPECT_EQ(readText(presets() + "_Backup/1.0.0 (2)/Factory.xml"), "edit C, a longer one");
    EXPECT_EQ(readText(presets() + "_Backup/1.0.0/Factory.xml"), "edit A, by the user");
}

#if !defined(TESSARINE_COCOA_TESTS)
// The first process holds on after noticing the update until the second
// one has started.
class PausingSystem : public MacTestSystem {
public:
    // An empty started turns the pause off, which is how the second process runs straight through.
    PausingSystem(const std::string& home, std::string started) : MacTestSystem(home), started_(std::move(started)) {}
    void log(const std::string& line) override
    {
        // The log call serves as a hook into the middle of init(): the line about the changed
        // version shows that this process has seen the old record but not yet finished installing.
        // Holding it here gives the second process time to arrive during the install.
        MacTestSystem::log(line);
        if (!started_.empty() && line.find("version has changed") != std::string::npos)
            waitForTheSecondProcess(started_);
    }

private:
    std::string started_;
};

TEST_F(MacPlatformTest, TwoProcessesStartingTogetherInstallOnce)
{
    // Installs 1.0.0 in the parent first, so both children face an update with an edited preset to
    // protect.
    MacPlatform(system).init();
    writeText(presets() + "Factory.xml", "my changes, longer than the factory text");
    changeFactoryPreset("<SETTINGS>1.1.0</SETTINGS>\n");
    const std::string started = root.path() + "second started";
    const std::vector<int> copies = runTwoProcesses(started, [&](int i) {
        // Built after the fork, so each child has its own task list. The parent cannot see that
        // memory, and the count comes back as the exit code instead.
        PausingSystem child(home, i == 0 ? started : std::string());
        child.bundleResources = system.bundleResources;
        child.bundleVersion = "1.1.0";
        MacPlatform(child).init();
        return static_cast<int>(child.tasks.size()); // the copies it ran
    });
    EXPECT_EQ(copies[0], 2);
    EXPECT_EQ(copies[1], 0) << "the second process finds the install done";
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>1.1.0</SETTINGS>\n");
    // The user's edit is the only backup. A second install running over the first could add an
    // entry of its own here.
    EXPECT_EQ(filesUnder(presets() + "_Backup"),
              (std::map<std::string, std::string>{{"1.0.0/Factory.xml", "my changes, longer than the factory text"}}));
    EXPECT_EQ(recordedVersion(), "1.1.0");
}
#endif

TEST_F(MacPlatformTest, BrokenBundlesAreRefusedAndNothingIsRecorded)
{
    struct Case {
        const char* what;
        bool present;
        std::string resources;
        std::string version;
        size_t copies;
    };
    // Kept in a copy because the loop overwrites system.bundleResources.
    const std::string res = system.bundleResources;
    const Case cases[] = {
        {"no bundle", false, res, "1.0.0", 0},
        {"no resource folder", true, "", "1.0.0", 0},
        {"relative resource folder", true, "Contents/Resources", "1.0.0", 0},
        {"missing resources", true, root.path() + "elsewhere", "1.0.0", 0},
        {"no version", true, res, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's copies and any record, so that every case begins as a first
        // start.
        system_("rm -rf " + shellQuoted(home));
        system.tasks.clear();
        system.bundlePresent = c.present;
        system.bundleResources = c.resources;
        system.bundleVersion = c.version;
        MacPlatform(system).init();
        // The first four cases stop before rsync runs. Without a version both copies still run,
        // but there is nothing to record.
        EXPECT_EQ(system.tasks.size(), c.copies);
        EXPECT_FALSE(isFile(data() + "installCheck.plist"));
    }
}

TEST_F(MacPlatformTest, HalfInstalledFactoryDataIsCopiedAgainNextStart)
{
    // The bundle lacks its presets: the data folder arrives, the record
    // does not, and the next start with a complete bundle copies again.
    const std::string presetsInBundle = resources() + "Presets";
    ASSERT_EQ(system_("mv " + shellQuoted(presetsInBundle) + " " + shellQuoted(root.path() + "aside")), 0);
    MacPlatform(system).init();
    EXPECT_EQ(readText(data() + "Read Me.txt"), "factory read me\n");
    EXPECT_EQ(recordedVersion(), "(no record)");

    ASSERT_EQ(system_("mv " + shellQuoted(root.path() + "aside") + " " + shellQuoted(presetsInBundle)), 0);
    system.tasks.clear();
    MacPlatform(system).init();
    // Without a record the whole install counts as undone, so the data folder is copied again
    // although it had already arrived.
    EXPECT_EQ(system.tasks.size(), 2u);
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>factory</SETTINGS>\n");
    EXPECT_EQ(recordedVersion(), "1.0.0");
}

TEST_F(MacPlatformTest, FailedCopyAndUnwritableRecordAreLogged)
{
    // A file where the data folder's parent belongs: the folder cannot be
    // made, rsync fails, no record.
    ASSERT_EQ(system_("mkdir -p " + shellQuoted(appSupport())), 0);
    writeText(appSupport() + "/Kestrune Data", "in the way");
    MacPlatform(system).init();
    bool creationLogged = false, failureLogged = false;
    for (const std::string& line : system.logLines) {
        // rfind with position 0 tests for a prefix. The rest of the line is left open here, and |=
        // keeps a hit from an earlier line.
        creationLogged |= line.rfind("Tessarine: Error creating user directory: ", 0) == 0;
        failureLogged |= line.find("failed (rsync status") != std::string::npos;
    }
    EXPECT_TRUE(creationLogged);
    EXPECT_TRUE(failureLogged);
    EXPECT_EQ(system.dictionaryWrites, 0);

    // A folder where the record belongs: both copies work, the write fails.
    ASSERT_EQ(system_("rm -rf " + shellQuoted(home)), 0);
    // Making the record's path a folder also creates the data folder, so only the write of the
    // record is blocked.
    ASSERT_EQ(system_("mkdir -p " + shellQuoted(data() + "installCheck.plist")), 0);
    system.logLines.clear();
    MacPlatform(system).init();
    ASSERT_GE(system.logLines.size(), 2u);
    EXPECT_EQ(system.logLines[system.logLines.size() - 2],
              "Tessarine: Failed to write install check file " + data() + "installCheck.plist.");
    EXPECT_EQ(system.logLines.back(),
              "           This means Tessarine will keep syncing factory presets to the user presets folder.");
}

TEST_F(MacPlatformTest, FolderCallsBeforeInitWarnAndStillAnswer)
{
    // init() is left out on purpose: both calls must work out their folder by themselves, and each
    // logs a warning before its usual line.
    MacPlatform p(system);
    EXPECT_EQ(p.appDataDirectory(), data());
    EXPECT_EQ(p.presetsDirectory(), presets());
    EXPECT_EQ(system.logLines,
              (std::vector<std::string>{"Tessarine: attempting to get app data directory before being initialised.",
                                        "Tessarine: using app data directory " + data(),
                                        "Tessarine: attempting to get presets directory before being initialised.",
                                        "Tessarine: using presets directory " + presets()}));
}

TEST_F(MacPlatformTest, AlertsShowTextLiterallyAndWaitForTheMainThread)
{
    MacPlatform p(system);
    // The text holds printf conversions and must come out unchanged. The title becomes the alert's
    // message and the text its informativeText. Type 0 shows a plain alert and type 1 a yes/no
    // question, with 1 returned for yes and 0 for no.
    EXPECT_EQ(p.messageBox("100% sure? %s %n", "Warning!", 0), 1);
    system.alertAnswer = false;
    EXPECT_EQ(p.messageBox("Replace?", "Question", 1), 0);
    ASSERT_EQ(system.alerts.size(), 2u);
    EXPECT_EQ(system.alerts[0].message, "Warning!");
    EXPECT_EQ(system.alerts[0].informativeText, "100% sure? %s %n");
    EXPECT_FALSE(system.alerts[0].yesNo);
    EXPECT_TRUE(system.alerts[1].yesNo);

    int result = -1;
    // Off the main thread the call must return 0 without waiting for an answer. The join would
    // hang if it waited, as this thread runs no jobs meanwhile. The alert appears only once
    // runPendingJobs() is called, and starting from -1 shows that result was really set.
    std::thread audio([&] { result = p.messageBox("from elsewhere", "Later", 0); });
    audio.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(system.alerts.size(), 2u);
    system.runPendingJobs();
    ASSERT_EQ(system.alerts.size(), 3u);
    EXPECT_EQ(system.alerts[2].informativeText, "from elsewhere");
}

TEST_F(MacPlatformTest, PresetDialogsStartInThePresetsFolderUnlessToldOtherwise)
{
    MacPlatform p(system);
    system.dialogAnswer = true;
    // Two files are offered to show that the first one is returned.
    system.dialogChoice = {"/Users/me/first.xml", "/Users/me/second.xml"};
    EXPECT_EQ(p.presetFileName(true, nullptr, nullptr), "/Users/me/first.xml");
    EXPECT_EQ(p.presetFileName(false, "/start here", nullptr), "/Users/me/first.xml");
    system.dialogChoice.clear();
    EXPECT_EQ(p.presetFileName(false, "", nullptr), "") << "nothing selected";
    system.dialogAnswer = false;
    // The choice is filled although the dialog is cancelled, to show that the answer decides and
    // the leftover choice is ignored.
    system.dialogChoice = {"/ignored.xml"};
    EXPECT_EQ(p.presetFileName(false, nullptr, nullptr), "") << "cancelled";

    // The four requests match the four calls above in order, so index 0 is the save dialog and the
    // others are load dialogs.
    ASSERT_EQ(system.dialogs.size(), 4u);
    const FileDialogRequest& save = system.dialogs[0];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.title, "Save Tessarine Preset");
    EXPECT_EQ(save.defaultFileName, "Tessarine_Preset");
    EXPECT_EQ(save.extension, "xml");
    EXPECT_EQ(save.description, "Tessarine Preset");
    EXPECT_EQ(save.initialDir, presets());
    EXPECT_FALSE(system.dialogs[1].save);
    EXPECT_EQ(system.dialogs[1].title, "Load Tessarine Preset");
    EXPECT_EQ(system.dialogs[1].initialDir, "/start here");
    EXPECT_EQ(system.dialogs[2].initialDir, presets());
}

TEST_F(MacPlatformTest, WorkspaceOpensOnlyWebAddressesAndExistingFolders)
{
    MacPlatform p(system);
    EXPECT_TRUE(p.launchBrowser("https://example.org/a?b=%20"));
    EXPECT_FALSE(p.launchBrowser("file:///etc"));
    EXPECT_FALSE(p.launchBrowser(nullptr));
    EXPECT_TRUE(p.exploreDirectory(root.path().c_str()));
    EXPECT_FALSE(p.exploreDirectory((root.path() + "missing").c_str()));
    // Refused requests must not reach the system at all, so just the accepted address is listed,
    // with its %20 unchanged.
    EXPECT_EQ(system.openedURLs, (std::vector<std::string>{"https://example.org/a?b=%20"}));
    EXPECT_EQ(system.shownFolders, (std::vector<std::string>{root.path()}));
    // An acceptable address still gives false when the workspace itself fails to open it.
    system.workspaceAnswer = false;
    EXPECT_FALSE(p.launchBrowser("http://example.org"));
}

TEST_F(MacPlatformTest, SettingsAreApplicationPreferences)
{
    MacPlatform p(system);
    std::string value;
    EXPECT_FALSE(p.readSetting("skin", value));
    EXPECT_TRUE(p.writeSetting("skin", "3"));
    EXPECT_TRUE(p.readSetting("skin", value));
    EXPECT_EQ(value, "3");
    // Looks into the system's own store instead of asking p again, which shows where the value was
    // really kept.
    EXPECT_EQ(storedPreference(system, "skin"), "3");
}

} // namespace
