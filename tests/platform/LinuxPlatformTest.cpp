// The Linux platform services: factory install into the user's folders,
// settings, preset dialogs through zenity or kdialog, and the shell actions.
#include "ChildProcess.h"
#include "support/CiSkip.h"
#include "Files.h"
#include "InstallRecord.h"
#include "LinuxPlatform.h"
#include "MessageBox.h"
#include "Platform.h"
#include "TestFolder.h"
#include "UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Default preset text of config(). Two starts with this text differ only in the version they
// carry, so tests that rely on it separate the effect of a version change from that of new
// content.
const char* const kFactoryPreset = "<SETTINGS>factory</SETTINGS>\n";

// Gives each test its own home folder with data, settings and tool folders below it. A temporary
// LinuxPlatform(config(...)).init() stands for one start of the program. Successive starts share
// only what is on disk under home, while their log lines collect in logLines until a test clears
// them.
class LinuxPlatformTest : public ::testing::Test {
protected:
    LinuxPlatformTest()
    {
        mkdir((home.path() + "bin").c_str(), 0755);
    }

    // The factory table of a version whose preset holds presetText.
    LinuxPlatform::Config config(const std::string& version = "1.0.0", const std::string& presetText = kFactoryPreset)
    {
        // The factory table holds bare pointers, and presetText may be a temporary of the caller,
        // so the fixture keeps its own copy for as long as the test runs.
        texts.push_back(presetText);
        const std::string& preset = texts.back();
        // Each row is a path, its bytes and their count without the terminating zero: "<GUI/>\n"
        // is 7. The preset row has to stay last, because FactoryTableWithoutFilesRecordsNothing
        // sets fileCount to 2 to leave just that row out.
        tables.push_back({
            {"Kestrune Data/Tessarine/Read Me.txt", bytes("factory read me\n"), 16},
            {"Kestrune Data/Tessarine/skin/skin.xml", bytes("<GUI/>\n"), 7},
            {"Presets/Tessarine/Factory.xml", bytes(preset.c_str()), preset.size()},
        });
        LinuxPlatform::Config c;
        c.dataHome = home.path() + "share/";
        c.configHome = home.path() + "config/";
        // The relative entry comes first, so a test whose tool is found also shows that the search
        // goes on to the absolute folder after it.
        c.toolSearchPath = "relative/bin:" + bin();
        c.version = version;
        c.files = tables.back().data();
        c.fileCount = tables.back().size();
        // The callback writes into this fixture, so a platform made from the config must not log
        // after the test has ended. A child process would fill only its own copy of the list.
        c.log = [this](const std::string& line) { logLines.push_back(line); };
        return c;
    }
    static const unsigned char* bytes(const char* text) { return reinterpret_cast<const unsigned char*>(text); }

    std::string bin() const { return home.path() + "bin/"; }
    std::string data() const { return home.path() + "share/Kestrune Data/Tessarine/"; }
    // Factory paths beginning with "Presets/" land below "Kestrune Data" too:
    // "Presets/Tessarine/Factory.xml" becomes share/Kestrune Data/Presets/Tessarine/Factory.xml.
    // Paths that already begin with "Kestrune Data/" go directly below share/.
    std::string presets() const { return home.path() + "share/Kestrune Data/Presets/Tessarine/"; }
    std::string record() const { return readText(data() + "installCheck"); }
    // Tells an absent record from one without a version: the first gives "(no record)", the second
    // whatever the parser found, which may be empty.
    std::string recordedVersion() const
    {
        return isFile(data() + "installCheck") ? InstallRecord::parse(record()).version : "(no record)";
    }
    // Reads the argument list a fake tool left beside itself, one argument per line. Comparing the
    // whole vector therefore checks where each argument ends: one with spaces stays a single
    // element, and one with a line break would show as two.
    std::vector<std::string> toolArgs(const std::string& tool) const
    {
        std::vector<std::string> lines;
        std::istringstream in(readText(bin() + tool + ".args"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Keys are paths below _Backup, so they begin with the folder named after the replaced
    // version, as in "1.0.0/Factory.xml". Comparing the whole map also catches a backup that
    // should not have been made.
    std::map<std::string, std::string> backups() const { return filesUnder(presets() + "_Backup"); }
    // A search limited to position 0 makes this a prefix test, so callers can leave out the end of
    // a message.
    bool logged(const std::string& start) const
    {
        for (const std::string& line : logLines)
            if (line.rfind(start, 0) == 0)
                return true;
        return false;
    }

    TestFolder home;
    std::vector<std::string> logLines;
    // These are deques because adding at the end leaves existing elements where they are. In a
    // vector, growth would move the strings, and a short string keeps its characters inside
    // itself, so the pointers in earlier tables would dangle.
    std::deque<std::string> texts;
    std::deque<std::vector<FactoryFile>> tables;
};

// Both folder paths are checked before init(), so they must be known without an install. The log
// is compared whole: one line per folder, data first, and any further message fails the test.
TEST_F(LinuxPlatformTest, FirstStartInstallsBothFoldersAndRecordsTheVersion)
{
    LinuxPlatform p(config());
    EXPECT_EQ(p.appDataDirectory(), data());
    EXPECT_EQ(p.presetsDirectory(), presets());
    p.init();
    EXPECT_EQ(readText(data() + "Read Me.txt"), "factory read me\n");
    EXPECT_EQ(readText(data() + "skin/skin.xml"), "<GUI/>\n");
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>factory</SETTINGS>\n");
    EXPECT_EQ(recordedVersion(), "1.0.0");
    EXPECT_TRUE(userWritable(presets() + "Factory.xml"));
    EXPECT_EQ(logLines, (std::vector<std::string>{"Tessarine: Installing resources to " + data(),
                                                 "Tessarine: Installing resources to " + presets()}));
}

TEST_F(LinuxPlatformTest, SameVersionLeavesPresentFoldersAloneAndRestoresAMissingOne)
{
    LinuxPlatform(config()).init();
    writeText(data() + "Read Me.txt", "edited by the user");
    writeText(presets() + "Factory.xml", "edited by the user");
    // The extra comment line is a marker. A start that wrote the record anew, even with the same
    // version, would not match the exact text expected below.
    writeText(data() + "installCheck", "installVersion=1.0.0\n# kept\n");

    logLines.clear();
    LinuxPlatform(config()).init();
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(readText(presets() + "Factory.xml"), "edited by the user");
    EXPECT_EQ(record(), "installVersion=1.0.0\n# kept\n") << "not rewritten when nothing was copied";

    // Only the presets folder is removed while the record still says 1.0.0. The start must notice
    // the gap by looking at the folder itself, and must not touch the edited Read Me in the other
    // one.
    ASSERT_EQ(system(("rm -rf " + shellQuoted(presets())).c_str()), 0);
    LinuxPlatform(config()).init();
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>factory</SETTINGS>\n");
    EXPECT_EQ(readText(data() + "Read Me.txt"), "edited by the user");
    EXPECT_EQ(recordedVersion(), "1.0.0");
}

TEST_F(LinuxPlatformTest, VersionChangeBacksUpChangedUserFilesAndKeepsTheUsersOwn)
{
    LinuxPlatform(config("1.0.0")).init();
    writeText(presets() + "Factory.xml", "my changes");
    // A read-only preset must neither stop the update nor pass its mode on: the new factory file
    // has to be writable again.
    chmod((presets() + "Factory.xml").c_str(), 0444);
    writeText(presets() + "Mine.xml", "my own preset");

    logLines.clear();
    LinuxPlatform(config("1.1.0")).init();
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines[0], "Tessarine: Installed Tessarine version has changed from 1.0.0 to 1.1.0");
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>factory</SETTINGS>\n");
    EXPECT_TRUE(userWritable(presets() + "Factory.xml"));
    // The backup folder carries the version being replaced, 1.0.0, not the new one. Mine.xml is
    // not in the factory table, so it stays in place and has no entry here.
    EXPECT_EQ(backups(), (std::map<std::string, std::string>{{"1.0.0/Factory.xml", "my changes"}}));
    EXPECT_EQ(readText(presets() + "Mine.xml"), "my own preset");
    EXPECT_FALSE(isDirectory(data() + "_Backup")) << "unchanged files need no backup";
    EXPECT_EQ(recordedVersion(), "1.1.0");
}

TEST_F(LinuxPlatformTest, AUsersEditSurvivesEveryLaterUpdate)
{
    // The rows run in order on one home folder, so each depends on those before it. Edit B is made
    // on top of 1.2.0's file and is filed under "1.2.0". Edit C is made on 1.0.0 again, whose
    // backup folder already holds edit A, so it goes to "1.0.0 (2)".
    const UpdateStart starts[] = {
        {"1.0.0", "v1", nullptr, {}},
        {"1.1.0", "v2", "edit A", {{"1.0.0/Factory.xml", "edit A"}}},
        // The live file is 1.1.0's untouched factory text: replaced without
        // a backup, and the edit kept.
        {"1.2.0", "v3", nullptr, {{"1.0.0/Factory.xml", "edit A"}}},
        {"1.3.0", "v4", "edit B", {{"1.0.0/Factory.xml", "edit A"}, {"1.2.0/Factory.xml", "edit B"}}},
        // Back to 1.0.0 and up again: the backups of the same version stay
        // apart.
        {"1.0.0", "v1", nullptr, {{"1.0.0/Factory.xml", "edit A"}, {"1.2.0/Factory.xml", "edit B"}}},
        {"1.1.0", "v2", "edit C",
         {{"1.0.0/Factory.xml", "edit A"}, {"1.2.0/Factory.xml", "edit B"}, {"1.0.0 (2)/Factory.xml", "edit C"}}},
    };
    for (const UpdateStart& start : starts) {
        SCOPED_TRACE(start.version + std::string(" ") + (start.edit ? start.edit : ""));
        // The edit comes before the start, so it changes the file that the previous row installed.
        // A null edit leaves that factory text untouched, and no new backup may appear.
        if (start.edit)
            writeText(presets() + "Factory.xml", start.edit);
        LinuxPlatform(config(start.version, start.factory)).init();
        EXPECT_EQ(readText(presets() + "Factory.xml"), start.factory);
        EXPECT_EQ(backups(), start.backups);
        EXPECT_EQ(recordedVersion(), start.version);
    }

    // A record of an earlier build has no fingerprints: a changed file then
    // counts as the user's; so does an unknown previous version.
    writeText(data() + "installCheck", "installVersion=0.9\n");
    LinuxPlatform(config("2.0.0", "v5")).init();
    // The live file is still the untouched "v2" from the last row. With no fingerprint to prove
    // that, it is backed up, under the version the altered record names.
    EXPECT_EQ(backups().at("0.9/Factory.xml"), "v2");
    // As a folder name, "../.." would lead from _Backup out of the presets folder. Such a version
    // must not become part of a path, so the backup goes under a fixed name instead.
    writeText(data() + "installCheck", "installVersion=../..\n");
    writeText(presets() + "Factory.xml", "edit D");
    LinuxPlatform(config("2.1.0", "v6")).init();
    EXPECT_EQ(backups().at("unknown version/Factory.xml"), "edit D");
}

TEST_F(LinuxPlatformTest, TwoProcessesStartingTogetherInstallOnce)
{
    // A large edited preset, and an update that two processes (a host and
    // its plug-in scanner) start at once.
    const std::string edit(4 << 20, 'e');
    const std::string factory = "<SETTINGS>" + std::string(4 << 20, 'f') + "</SETTINGS>\n";
    LinuxPlatform(config("1.0.0")).init();
    writeText(presets() + "Factory.xml", edit);

    // The first process holds on after noticing the update until the second
    // one has started its own install.
    const std::string started = home.path() + "second started";
    const std::vector<int> codes = runTwoProcesses(started, [&](int i) {
        LinuxPlatform::Config c = config("1.1.0", factory);
        const std::string logFile = home.path() + "log" + std::to_string(i);
        // The log callback doubles as the meeting point: process 0 stops inside its own "version
        // has changed" message, in the middle of the update, until process 1 has started. Lines go
        // to one file per process, because the parent cannot see a child's memory.
        c.log = [&, i](const std::string& line) {
            std::ofstream(logFile, std::ios::app) << line << "\n";
            if (i == 0 && line.find("version has changed") != std::string::npos)
                waitForTheSecondProcess(started);
        };
        LinuxPlatform(c).init();
        return 0;
    });
    EXPECT_EQ(codes, (std::vector<int>{0, 0}));
    // Compared with == inside EXPECT_TRUE, so a failure does not print two texts of 4 MiB each.
    EXPECT_TRUE(readText(presets() + "Factory.xml") == factory);
    const auto kept = backups();
    // One backup in total: a second process that also acted on the old record would add another,
    // holding factory text in place of the edit.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept.begin()->second == edit) << "the user's edit is in the backup";
    EXPECT_NE(readText(home.path() + "log0").find("Installing resources"), std::string::npos);
    EXPECT_EQ(readText(home.path() + "log1"), "") << "the second process finds the install done";
    EXPECT_EQ(recordedVersion(), "1.1.0");
}

TEST_F(LinuxPlatformTest, WhatIsNoRegularFileInTheDataFolderIsReportedAndSkipped)
{
    struct Case {
        const char* what;
        std::string path;
        bool fifo; // else a folder
        std::string message;
    };
    // Each obstacle takes the place of one path that the update has to open or replace. Opening a
    // FIFO normally blocks until the other end is opened, so an install that opened these paths
    // without checking would hang here.
    const Case cases[] = {
        {"the install record is a FIFO", data() + "installCheck", true,
         "Tessarine: Failed to write install check file " + data() + "installCheck: not a regular file"},
        {"a preset is a FIFO", presets() + "Factory.xml", true,
         "Tessarine: Cannot replace " + presets() + "Factory.xml: not a regular file"},
        {"a preset is a folder", presets() + "Factory.xml", false,
         "Tessarine: Cannot replace " + presets() + "Factory.xml: Is a directory"},
        {"the lock file is a FIFO", data() + "installLock", true,
         "Tessarine: Cannot lock " + data() + "installLock: not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(system(("rm -rf " + shellQuoted(home.path() + "share")).c_str()), 0);
        LinuxPlatform(config("1.0.0")).init();
        // The edit makes the preset differ from its fingerprint, so the update has a file to back
        // up as well as to replace when it meets the obstacle.
        writeText(presets() + "Factory.xml", "my changes");
        ASSERT_EQ(system(("rm -rf " + shellQuoted(c.path)).c_str()), 0);
        ASSERT_EQ(c.fifo ? mkfifo(c.path.c_str(), 0644) : mkdir(c.path.c_str(), 0755), 0);
        logLines.clear();
        LinuxPlatform(config("1.1.0")).init();
        EXPECT_TRUE(std::find(logLines.begin(), logLines.end(), c.message) != logLines.end())
            << ::testing::PrintToString(logLines);
        struct stat st;
        // lstat looks at the entry itself, so a symbolic link put in its place would not pass for
        // the FIFO or folder.
        ASSERT_EQ(lstat(c.path.c_str(), &st), 0);
        EXPECT_TRUE(c.fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode)) << "left as it was";
        EXPECT_NE(recordedVersion(), "1.1.0") << "not recorded as installed";
    }
}

TEST_F(LinuxPlatformTest, FactoryTableWithoutFilesRecordsNothing)
{
    LinuxPlatform::Config c = config();
    c.fileCount = 0;
    LinuxPlatform(c).init();
    EXPECT_FALSE(isFile(data() + "installCheck"));
    EXPECT_TRUE(logged("Tessarine: The plug-in holds no factory files for " + presets())) << ::testing::PrintToString(logLines);

    // The data files without any preset: the presets folder counts as not
    // installed.
    logLines.clear();
    // The count now ends before the preset row. The data files are still copied, but the record
    // covers both folders and so must not be written.
    c.fileCount = 2;
    LinuxPlatform(c).init();
    EXPECT_EQ(readText(data() + "Read Me.txt"), "factory read me\n");
    EXPECT_FALSE(isFile(data() + "installCheck"));
    EXPECT_TRUE(logged("Tessarine: The plug-in holds no factory files for " + presets()));
}

TEST_F(LinuxPlatformTest, EmbedStepRefusesAMissingOrEmptyFactoryFolder)
{
    const std::string cmake = ChildProcess::find("cmake", "/usr/bin:/usr/local/bin:/bin");
    if (cmake.empty())
        SKIP_UNLESS_CI("no cmake");
    const std::string root = home.path() + "factory";
    mkdir(root.c_str(), 0755);
    struct Case {
        const char* what;
        std::vector<std::string> files;
        const char* folder;
        bool builds;
    };
    // Files stay in place from one case to the next. In the last case the folder holds .keep,
    // .git/x and a.xml, and the expected count of 1 shows that hidden files are left out even
    // beside a visible one.
    const Case cases[] = {
        {"missing folder", {}, "missing", false},
        {"only hidden files", {".keep", ".git/x"}, "factory", false},
        {"one file", {"Presets/Tessarine/a.xml"}, "factory", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& file : c.files) {
            const std::string path = root + "/" + file;
            ASSERT_EQ(system(("mkdir -p " + shellQuoted(Files::parentOf(path))).c_str()), 0);
            writeText(path, "x");
        }
        const std::string out = home.path() + "FactoryFiles.cpp";
        // Output from an earlier case would make a refused run look as if it had built something.
        unlink(out.c_str());
        // The -D definitions have to stand before -P, since cmake hands a script only those given
        // ahead of it.
        const int status = ChildProcess::run({cmake, "-DROOT=" + home.path() + c.folder, "-DOUT=" + out, "-P",
                                              std::string(TESSARINE_SOURCE_DIR) + "/platform/EmbedFolder.cmake"});
        EXPECT_EQ(status == 0, c.builds);
        EXPECT_EQ(isFile(out), c.builds);
        if (c.builds) {
            EXPECT_NE(readText(out).find("count = 1;"), std::string::npos);
        }
    }
}

// Needs no fixture: the environment comes in through a lookup function and the user database entry
// as a plain argument, so the real ones play no part.
TEST(UserFolders, NoHomeMeansNoFolderNeverASharedOne)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> environment;
        const char* passwdHome;
        UserFolders expected;
    };
    // Relative and empty values count as unset: HOME "relative" gives way to "/home/p". Results
    // end in one slash, so "/d" becomes "/d/" and "/c/" stays. Without a home the result is empty,
    // because appending to an empty home would give "/.local/share/", one folder for every user.
    const Case cases[] = {
        {"HOME", {{"HOME", "/home/u"}}, "/elsewhere", {"/home/u/.local/share/", "/home/u/.config/"}},
        {"the user database", {{"HOME", "relative"}}, "/home/p", {"/home/p/.local/share/", "/home/p/.config/"}},
        {"XDG folders without a home", {{"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c/"}}, nullptr, {"/d/", "/c/"}},
        {"one XDG folder without a home", {{"XDG_DATA_HOME", "/d"}}, nullptr, {"/d/", ""}},
        {"no home at all", {{"XDG_DATA_HOME", "relative"}}, nullptr, {"", ""}},
        {"an empty home", {{"HOME", ""}}, "", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UserFolders folders = userFolders(
            [&](const char* name) {
                const auto found = c.environment.find(name);
                // Null for an unset name matches getenv. The returned pointer refers to the case's
                // own map, which outlives the call.
                return found == c.environment.end() ? nullptr : found->second.c_str();
            },
            c.passwdHome);
        EXPECT_EQ(folders.dataHome, c.expected.dataHome);
        EXPECT_EQ(folders.configHome, c.expected.configHome);
    }
}

TEST_F(LinuxPlatformTest, NoDataFolderInstallsNothingAndSaysSo)
{
    LinuxPlatform::Config c = config();
    c.dataHome.clear();
    c.configHome.clear();
    LinuxPlatform p(c);
    p.init();
    EXPECT_EQ(p.appDataDirectory(), "");
    EXPECT_EQ(p.presetsDirectory(), "");
    // The exact list shows that the reason is given once and that no install is tried. Both
    // folders are empty strings, not relative paths that would end up in the current folder.
    EXPECT_EQ(logLines, (std::vector<std::string>{"Tessarine: No data folder can be found: the user has no home folder."}));
    EXPECT_FALSE(p.writeSetting("skin", "1"));
    std::string value;
    EXPECT_FALSE(p.readSetting("skin", value));
}

TEST_F(LinuxPlatformTest, RecordWithoutVersionCountsAsAChange)
{
    LinuxPlatform(config()).init();
    writeText(data() + "installCheck", "something else\n");
    logLines.clear();
    LinuxPlatform(config()).init();
    ASSERT_FALSE(logLines.empty());
    // The two spaces after "from" surround an empty version. A record that is present but names no
    // version is handled as an update, not as a first start.
    EXPECT_EQ(logLines[0], "Tessarine: Installed Tessarine version has changed from  to 1.0.0");
    EXPECT_EQ(recordedVersion(), "1.0.0");
}

TEST_F(LinuxPlatformTest, FailedCopyWritesNoRecordAndIsRetriedNextStart)
{
    // A folder where a factory file belongs: that copy fails, the other
    // files still arrive.
    ASSERT_EQ(system(("mkdir -p " + shellQuoted(presets() + "Factory.xml")).c_str()), 0);
    LinuxPlatform(config()).init();
    EXPECT_EQ(readText(data() + "Read Me.txt"), "factory read me\n");
    EXPECT_FALSE(isFile(data() + "installCheck"));

    // rmdir succeeds because the failed copy left the folder empty. The presets folder already
    // exists by now, so the retry has to come from the absent record.
    rmdir((presets() + "Factory.xml").c_str());
    LinuxPlatform(config()).init();
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>factory</SETTINGS>\n");
    EXPECT_EQ(recordedVersion(), "1.0.0");
}

TEST_F(LinuxPlatformTest, EmbeddedTableHoldsTheFactoryFolder)
{
    size_t count = 0;
    const FactoryFile* files = factoryFiles(count);
    ASSERT_GE(count, 2u);
    bool readMe = false, preset = false;
    for (size_t i = 0; i < count; ++i) {
        const std::string path = files[i].path;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(files[i].data), files[i].size),
                  readText(std::string(TESSARINE_SOURCE_DIR) + "/resources/factory/" + path))
            << path;
        // The two flags show that both install folders get something; a table with files for only
        // one would otherwise pass the comparison above.
        readMe |= path.rfind("Kestrune Data/Tessarine/", 0) == 0;
        preset |= path.rfind("Presets/Tessarine/", 0) == 0;
    }
    EXPECT_TRUE(readMe && preset);
}

TEST_F(LinuxPlatformTest, ProcessServicesUseTheXdgFoldersAndTheEmbeddedData)
{
    // The variables must be set before Platform::init(), which takes no config and finds its
    // folders through them.
    setenv("XDG_DATA_HOME", (home.path() + "share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "config").c_str(), 1);
    Platform::init();
    EXPECT_EQ(Platform::getAppDataDirectory(), data());
    EXPECT_EQ(Platform::getPresetsDirectory(), presets());
    EXPECT_EQ(recordedVersion(), "1.0.0");
    size_t count = 0;
    const FactoryFile* files = factoryFiles(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string path = files[i].path;
        // 18 and 24 are the lengths of "Presets/Tessarine/" and "Kestrune Data/Tessarine/", which
        // presets() and data() already cover. "Presets/Tessarine/Factory.xml" thus becomes
        // presets() + "Factory.xml".
        const std::string target = path.rfind("Presets/", 0) == 0 ? presets() + path.substr(18) : data() + path.substr(24);
        EXPECT_TRUE(isFile(target)) << target;
    }
    EXPECT_TRUE(Platform::writeSetting("skin", "3"));
    std::string skin;
    EXPECT_TRUE(Platform::readSetting("skin", skin));
    EXPECT_EQ(skin, "3");
    EXPECT_TRUE(isFile(home.path() + "config/Kestrune/Tessarine.conf"));
}

TEST_F(LinuxPlatformTest, SettingsKeepOtherLinesAndRefuseBadNamesAndValues)
{
    LinuxPlatform p(config());
    std::string value = "untouched";
    EXPECT_FALSE(p.readSetting("skin", value));
    EXPECT_EQ(value, "untouched");
    ASSERT_TRUE(p.writeSetting("skin", "2"));
    ASSERT_TRUE(p.writeSetting("other", "a = b"));
    ASSERT_TRUE(p.writeSetting("skin", "4"));
    // The second write of skin replaces its line in place. A line splits at its first "=", so
    // "other=a = b" reads back as "a = b".
    EXPECT_EQ(readText(home.path() + "config/Kestrune/Tessarine.conf"), "skin=4\nother=a = b\n");
    EXPECT_TRUE(p.readSetting("other", value));
    EXPECT_EQ(value, "a = b");
    // A line break in the value would add a second skin line to the file. For a like reason a name
    // may not contain "=": "a=b" with value 1 would read back as name "a" with value "b=1".
    EXPECT_FALSE(p.writeSetting("skin", "1\nskin=9"));
    EXPECT_FALSE(p.writeSetting("", "1"));
    EXPECT_FALSE(p.writeSetting("a=b", "1"));
    EXPECT_TRUE(p.readSetting("skin", value));
    EXPECT_EQ(value, "4");
}

TEST_F(LinuxPlatformTest, ZenityRunsWithAnArgumentArray)
{
    LinuxPlatform p(config());
    // The answer has a space and no extension: the space must survive, and saving adds ".xml".
    writeFakeTool(bin(), "zenity", "/chosen folder/My Pad");
    EXPECT_EQ(p.presetFileName(true, nullptr), "/chosen folder/My Pad.xml");
    EXPECT_EQ(toolArgs("zenity"),
              (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite", "--title=Save Tessarine Preset",
                                        "--filename=" + presets() + "Tessarine_Preset.xml",
                                        "--file-filter=Tessarine Preset | *.xml"}));

    writeFakeTool(bin(), "zenity", "/a/b.xml");
    EXPECT_EQ(p.presetFileName(false, (home.path() + "start").c_str()), "/a/b.xml");
    // Loading passes neither --save nor --confirm-overwrite, so the title moves up to index 1 and
    // the start folder to index 2. The trailing slash marks the latter as a folder, not a
    // suggested file name.
    EXPECT_EQ(toolArgs("zenity")[1], "--title=Load Tessarine Preset");
    EXPECT_EQ(toolArgs("zenity")[2], "--filename=" + home.path() + "start/");

    writeFakeTool(bin(), "zenity", "", 1);
    EXPECT_EQ(p.presetFileName(false, nullptr), "") << "cancelled";

    // A relative start folder is taken from the current folder, so a name
    // with a leading "-" cannot read as an option.
    writeFakeTool(bin(), "zenity", "/x.xml");
    p.presetFileName(false, "-folder");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(toolArgs("zenity")[2], "--filename=" + std::string(cwd) + "/-folder/");
}

TEST_F(LinuxPlatformTest, KdialogIsTheSecondChoiceAndNeitherGivesAMessage)
{
    LinuxPlatform p(config());
    writeFakeTool(bin(), "kdialog", "/k/one.xml");
    // Only kdialog exists in the tool folder here, so the search for zenity has to fail first.
    EXPECT_EQ(p.presetFileName(false, nullptr), "/k/one.xml");
    EXPECT_EQ(toolArgs("kdialog"), (std::vector<std::string>{"--title", "Load Tessarine Preset", "--getopenfilename",
                                                             presets(), "Tessarine Preset (*.xml)"}));

    unlink((bin() + "kdialog").c_str());
    std::vector<std::string> shown;
    MessageBoxRecorder::install([&](const std::string& text, const std::string&, int) { shown.push_back(text); });
    EXPECT_EQ(p.presetFileName(true, nullptr), "");
    // The recorder is removed before the assertions, because a failing ASSERT leaves the test at
    // once and the callback would keep a reference to the destroyed local list.
    MessageBoxRecorder::install(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("zenity or kdialog"), std::string::npos);
}

TEST_F(LinuxPlatformTest, BrowserOpensOnlyWebAddresses)
{
    LinuxPlatform p(config());
    writeFakeTool(bin(), "xdg-open", "");
    EXPECT_TRUE(p.launchBrowser("https://example.org/tessarine?a=1&b=%s"));
    // launchBrowser returns without waiting for the opener, so its argument file may appear a
    // little later. It is deleted before the next launch, so that an old file cannot satisfy the
    // wait.
    ASSERT_TRUE(waitForFile(bin() + "xdg-open.args"));
    EXPECT_EQ(toolArgs("xdg-open"), (std::vector<std::string>{"https://example.org/tessarine?a=1&b=%s"}));
    unlink((bin() + "xdg-open.args").c_str());
    EXPECT_TRUE(p.launchBrowser("HTTP://example.org"));
    ASSERT_TRUE(waitForFile(bin() + "xdg-open.args"));
    // The cast gives the braced list a single element type; a bare nullptr beside string literals
    // would not compile. Besides other schemes, the list covers a leading dash, a space, a line
    // break, an empty text and null.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "-http://x", "ftp://example.org",
                                "http://a b", "http://a\nb", "", static_cast<const char*>(nullptr)}) {
        unlink((bin() + "xdg-open.args").c_str());
        EXPECT_FALSE(p.launchBrowser(refused)) << (refused ? refused : "null");
        EXPECT_FALSE(isFile(bin() + "xdg-open.args"));
    }
    // An opener that cannot be started is reported.
    writeText(bin() + "xdg-open", "#!/nonexistent/interpreter\n");
    EXPECT_FALSE(p.launchBrowser("http://example.org"));
    EXPECT_FALSE(p.exploreDirectory(home.path().c_str()));
}

TEST_F(LinuxPlatformTest, ShellActionsReturnWhileTheProgramStillRuns)
{
    // An opener that stays open, as a browser started by xdg-open does,
    // until the test opens its gate.
    const std::string gate = home.path() + "gate";
    const std::string pidFile = bin() + "opener.pid";
    ASSERT_EQ(mkfifo(gate.c_str(), 0644), 0);
    // The script writes its process id to a temporary name and renames it, so the file never
    // appears half written. It then blocks reading the gate, which keeps the opener alive.
    writeText(bin() + "xdg-open", "#!/bin/sh\necho $$ > " + shellQuoted(pidFile + ".tmp") + " && mv " + shellQuoted(pidFile + ".tmp")
                                      + " " + shellQuoted(pidFile) + "\nread line < " + shellQuoted(gate) + "\n");
    chmod((bin() + "xdg-open").c_str(), 0755);
    auto openGate = [&] {
        for (int i = 0; i < 3000; ++i) {
            // With O_NONBLOCK, opening a FIFO for writing fails while nobody reads it, so a
            // success proves that the opener is waiting there. Closing again ends the script's
            // read. The loop tries for about 30 seconds.
            const int fd = open(gate.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                return close(fd) == 0;
            usleep(10000);
        }
        return false;
    };

    LinuxPlatform p(config());
    const std::function<bool()> actions[] = {[&] { return p.launchBrowser("https://example.org"); },
                                             [&] { return p.exploreDirectory(home.path().c_str()); }};
    for (const auto& action : actions) {
        unlink(pidFile.c_str());
        // Should the action wait for the opener after all, the gate opens
        // after a while, so that the test ends and fails.
        std::mutex mutex;
        std::condition_variable returnedSignal;
        bool returned = false, gateOpenedByGuard = false;
        std::thread guard([&] {
            std::unique_lock<std::mutex> lock(mutex);
            // The wait checks the flag as well as the signal, so an action that returns before the
            // guard starts waiting is not missed. The flag is set under the same mutex.
            if (!returnedSignal.wait_for(lock, std::chrono::seconds(20), [&] { return returned; }))
                gateOpenedByGuard = openGate();
        });
        const bool ok = action();
        {
            std::lock_guard<std::mutex> lock(mutex);
            returned = true;
        }
        returnedSignal.notify_one();
        // Joining first makes gateOpenedByGuard ready to read without a lock. It must also precede
        // the ASSERT below, since leaving the scope with an unjoined thread would end the whole
        // test program.
        guard.join();
        EXPECT_TRUE(ok);
        EXPECT_FALSE(gateOpenedByGuard) << "the action waited for the program it started";
        ASSERT_TRUE(waitForFile(pidFile));
        const pid_t opener = static_cast<pid_t>(std::stol(readText(pidFile)));
        // Signal 0 delivers nothing and only checks that the process exists.
        EXPECT_EQ(kill(opener, 0), 0) << "the opener still runs";
        EXPECT_TRUE(openGate());
    }
}

TEST_F(LinuxPlatformTest, ExploreOpensOnlyExistingFolders)
{
    LinuxPlatform p(config());
    writeFakeTool(bin(), "xdg-open", "");
    EXPECT_TRUE(p.exploreDirectory((home.path() + "bin/../bin").c_str()));
    ASSERT_TRUE(waitForFile(bin() + "xdg-open.args"));
    // The opener gets the resolved path: "bin/../bin" arrives as plain "bin", with no trailing
    // slash.
    EXPECT_EQ(toolArgs("xdg-open"), (std::vector<std::string>{home.path() + "bin"}));
    writeText(home.path() + "file", "x");
    EXPECT_FALSE(p.exploreDirectory((home.path() + "file").c_str()));
    EXPECT_FALSE(p.exploreDirectory((home.path() + "missing").c_str()));
    EXPECT_FALSE(p.exploreDirectory(nullptr));
    unlink((bin() + "xdg-open").c_str());
    EXPECT_FALSE(p.exploreDirectory(home.path().c_str())) << "no opener installed";
}

} // namespace
