// The Linux platform services: factory install into the user's folders,
// settings, preset dialogs through zenity or kdialog, and the shell actions.
#include "LinuxPlatform.h"
#include "MessageBox.h"
#include "Platform.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

const unsigned char kReadMe[] = "factory read me\n";
const unsigned char kSkin[] = "<GUI/>\n";
const unsigned char kPreset[] = "<SETTINGS>factory</SETTINGS>\n";

const FactoryFile kFactory[] = {
    {"Kestrune Data/Tessarine/Read Me.txt", kReadMe, sizeof kReadMe - 1},
    {"Kestrune Data/Tessarine/skin/skin.xml", kSkin, sizeof kSkin - 1},
    {"Presets/Tessarine/Factory.xml", kPreset, sizeof kPreset - 1},
};

class LinuxPlatformTest : public ::testing::Test {
protected:
    LinuxPlatformTest()
    {
        mkdir((home.path() + "bin").c_str(), 0755);
    }

    LinuxPlatform::Config config(const std::string& version = "1.0.0")
    {
        LinuxPlatform::Config c;
        c.dataHome = home.path() + "share/";
        c.configHome = home.path() + "config/";
        c.toolSearchPath = "relative/bin:" + bin();
        c.version = version;
        c.files = kFactory;
        c.fileCount = sizeof kFactory / sizeof kFactory[0];
        c.log = [this](const std::string& line) { logLines.push_back(line); };
        return c;
    }

    std::string bin() const { return home.path() + "bin/"; }
    std::string data() const { return home.path() + "share/Kestrune Data/Tessarine/"; }
    std::string presets() const { return home.path() + "share/Kestrune Data/Presets/Tessarine/"; }
    std::string record() const { return readText(data() + "installCheck"); }
    std::vector<std::string> toolArgs(const std::string& tool) const
    {
        std::vector<std::string> lines;
        std::istringstream in(readText(bin() + tool + ".args"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TestFolder home;
    std::vector<std::string> logLines;
};

TEST_F(LinuxPlatformTest, FirstStartInstallsBothFoldersAndRecordsTheVersion)
{
    LinuxPlatform p(config());
    EXPECT_EQ(p.appDataDirectory(), data());
    EXPECT_EQ(p.presetsDirectory(), presets());
    p.init();
    EXPECT_EQ(readText(data() + "Read Me.txt"), "factory read me\n");
    EXPECT_EQ(readText(data() + "skin/skin.xml"), "<GUI/>\n");
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>factory</SETTINGS>\n");
    EXPECT_EQ(record(), "installVersion=1.0.0\n");
    EXPECT_TRUE(userWritable(presets() + "Factory.xml"));
    EXPECT_EQ(logLines, (std::vector<std::string>{"Tessarine: Installing resources to " + data(),
                                                 "Tessarine: Installing resources to " + presets()}));
}

TEST_F(LinuxPlatformTest, SameVersionLeavesPresentFoldersAloneAndRestoresAMissingOne)
{
    LinuxPlatform(config()).init();
    writeText(data() + "Read Me.txt", "edited by the user");
    writeText(presets() + "Factory.xml", "edited by the user");
    writeText(data() + "installCheck", "installVersion=1.0.0\n# kept\n");

    logLines.clear();
    LinuxPlatform(config()).init();
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(readText(presets() + "Factory.xml"), "edited by the user");
    EXPECT_EQ(record(), "installVersion=1.0.0\n# kept\n") << "not rewritten when nothing was copied";

    ASSERT_EQ(system(("rm -rf " + shellQuoted(presets())).c_str()), 0);
    LinuxPlatform(config()).init();
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>factory</SETTINGS>\n");
    EXPECT_EQ(readText(data() + "Read Me.txt"), "edited by the user");
    EXPECT_EQ(record(), "installVersion=1.0.0\n");
}

TEST_F(LinuxPlatformTest, VersionChangeBacksUpChangedUserFilesAndKeepsTheUsersOwn)
{
    LinuxPlatform(config("1.0.0")).init();
    writeText(presets() + "Factory.xml", "my changes");
    chmod((presets() + "Factory.xml").c_str(), 0444);
    writeText(presets() + "Mine.xml", "my own preset");

    logLines.clear();
    LinuxPlatform(config("1.1.0")).init();
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines[0], "Tessarine: Installed Tessarine version has changed from 1.0.0 to 1.1.0");
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>factory</SETTINGS>\n");
    EXPECT_TRUE(userWritable(presets() + "Factory.xml"));
    EXPECT_EQ(readText(presets() + "_Backup/Factory.xml"), "my changes");
    EXPECT_EQ(readText(presets() + "Mine.xml"), "my own preset");
    EXPECT_FALSE(isFile(data() + "_Backup/Read Me.txt")) << "unchanged files need no backup";
    EXPECT_EQ(record(), "installVersion=1.1.0\n");
}

TEST_F(LinuxPlatformTest, RecordWithoutVersionCountsAsAChange)
{
    LinuxPlatform(config()).init();
    writeText(data() + "installCheck", "something else\n");
    logLines.clear();
    LinuxPlatform(config()).init();
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines[0], "Tessarine: Installed Tessarine version has changed from  to 1.0.0");
    EXPECT_EQ(record(), "installVersion=1.0.0\n");
}

TEST_F(LinuxPlatformTest, FailedCopyWritesNoRecordAndIsRetriedNextStart)
{
    // A folder where a factory file belongs: that copy fails, the other
    // files still arrive.
    ASSERT_EQ(system(("mkdir -p " + shellQuoted(presets() + "Factory.xml")).c_str()), 0);
    LinuxPlatform(config()).init();
    EXPECT_EQ(readText(data() + "Read Me.txt"), "factory read me\n");
    EXPECT_FALSE(isFile(data() + "installCheck"));

    rmdir((presets() + "Factory.xml").c_str());
    LinuxPlatform(config()).init();
    EXPECT_EQ(readText(presets() + "Factory.xml"), "<SETTINGS>factory</SETTINGS>\n");
    EXPECT_EQ(record(), "installVersion=1.0.0\n");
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
        readMe |= path.rfind("Kestrune Data/Tessarine/", 0) == 0;
        preset |= path.rfind("Presets/Tessarine/", 0) == 0;
    }
    EXPECT_TRUE(readMe && preset);
}

TEST_F(LinuxPlatformTest, ProcessServicesUseTheXdgFoldersAndTheEmbeddedData)
{
    setenv("XDG_DATA_HOME", (home.path() + "share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "config").c_str(), 1);
    Platform::init();
    EXPECT_EQ(Platform::getAppDataDirectory(), data());
    EXPECT_EQ(Platform::getPresetsDirectory(), presets());
    EXPECT_EQ(record(), "installVersion=1.0.0\n");
    size_t count = 0;
    const FactoryFile* files = factoryFiles(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string path = files[i].path;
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
    EXPECT_EQ(readText(home.path() + "config/Kestrune/Tessarine.conf"), "skin=4\nother=a = b\n");
    EXPECT_TRUE(p.readSetting("other", value));
    EXPECT_EQ(value, "a = b");
    EXPECT_FALSE(p.writeSetting("skin", "1\nskin=9"));
    EXPECT_FALSE(p.writeSetting("", "1"));
    EXPECT_FALSE(p.writeSetting("a=b", "1"));
    EXPECT_TRUE(p.readSetting("skin", value));
    EXPECT_EQ(value, "4");
}

TEST_F(LinuxPlatformTest, ZenityRunsWithAnArgumentArray)
{
    LinuxPlatform p(config());
    writeFakeTool(bin(), "zenity", "/chosen folder/My Pad");
    EXPECT_EQ(p.presetFileName(true, nullptr), "/chosen folder/My Pad.xml");
    EXPECT_EQ(toolArgs("zenity"),
              (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite", "--title=Save Tessarine Preset",
                                        "--filename=" + presets() + "Tessarine_Preset.xml",
                                        "--file-filter=Tessarine Preset | *.xml"}));

    writeFakeTool(bin(), "zenity", "/a/b.xml");
    EXPECT_EQ(p.presetFileName(false, (home.path() + "start").c_str()), "/a/b.xml");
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
    EXPECT_EQ(p.presetFileName(false, nullptr), "/k/one.xml");
    EXPECT_EQ(toolArgs("kdialog"), (std::vector<std::string>{"--title", "Load Tessarine Preset", "--getopenfilename",
                                                             presets(), "Tessarine Preset (*.xml)"}));

    unlink((bin() + "kdialog").c_str());
    std::vector<std::string> shown;
    MessageBoxRecorder::install([&](const std::string& text, const std::string&, int) { shown.push_back(text); });
    EXPECT_EQ(p.presetFileName(true, nullptr), "");
    MessageBoxRecorder::install(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("zenity or kdialog"), std::string::npos);
}

TEST_F(LinuxPlatformTest, BrowserOpensOnlyWebAddresses)
{
    LinuxPlatform p(config());
    writeFakeTool(bin(), "xdg-open", "");
    EXPECT_TRUE(p.launchBrowser("https://example.org/tessarine?a=1&b=%s"));
    EXPECT_EQ(toolArgs("xdg-open"), (std::vector<std::string>{"https://example.org/tessarine?a=1&b=%s"}));
    EXPECT_TRUE(p.launchBrowser("HTTP://example.org"));
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "-http://x", "ftp://example.org",
                                "http://a b", "http://a\nb", "", static_cast<const char*>(nullptr)}) {
        unlink((bin() + "xdg-open.args").c_str());
        EXPECT_FALSE(p.launchBrowser(refused)) << (refused ? refused : "null");
        EXPECT_FALSE(isFile(bin() + "xdg-open.args"));
    }
    writeFakeTool(bin(), "xdg-open", "", 4);
    EXPECT_FALSE(p.launchBrowser("http://example.org")) << "the opener's failure";
}

TEST_F(LinuxPlatformTest, ExploreOpensOnlyExistingFolders)
{
    LinuxPlatform p(config());
    writeFakeTool(bin(), "xdg-open", "");
    EXPECT_TRUE(p.exploreDirectory((home.path() + "bin/../bin").c_str()));
    EXPECT_EQ(toolArgs("xdg-open"), (std::vector<std::string>{home.path() + "bin"}));
    writeText(home.path() + "file", "x");
    EXPECT_FALSE(p.exploreDirectory((home.path() + "file").c_str()));
    EXPECT_FALSE(p.exploreDirectory((home.path() + "missing").c_str()));
    EXPECT_FALSE(p.exploreDirectory(nullptr));
    unlink((bin() + "xdg-open").c_str());
    EXPECT_FALSE(p.exploreDirectory(home.path().c_str())) << "no opener installed";
}

} // namespace
