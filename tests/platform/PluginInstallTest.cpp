// The plug-in binary itself: loading it in a fresh home folder installs the
// factory data; a change of version merges it again, keeping the user's
// changed files in _Backup.
#include "ChildProcess.h"
#include "support/CiSkip.h"
#include "InstallRecord.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

namespace {

std::string hostTool()
{
    const std::string plugin = TESSARINE_PLUGIN_PATH;
    return plugin.substr(0, plugin.rfind('/') + 1) + "tessarine-host";
}

// Loads the plug-in with the headless host, with nothing of this process's
// environment but the home folder.
int loadPlugin(const std::string& home)
{
    return ChildProcess::run({"/usr/bin/env", "-i", "HOME=" + home, "PATH=/usr/bin:/bin", hostTool(), "info",
                              TESSARINE_PLUGIN_PATH});
}

TEST(PluginInstall, FreshHomeGetsTheFactoryDataAndAnUpdateKeepsTheUsersChanges)
{
    if (!isFile(hostTool()))
        SKIP_UNLESS_CI("no headless host built");
    TestFolder home;
    const std::string data = home.path() + ".local/share/Kestrune Data/Tessarine/";
    const std::string presets = home.path() + ".local/share/Kestrune Data/Presets/Tessarine/";
    const std::string factory = std::string(TESSARINE_SOURCE_DIR) + "/resources/factory/";

    ASSERT_EQ(loadPlugin(home.path()), 0);
    EXPECT_EQ(readText(data + "Read Me.txt"), readText(factory + "Kestrune Data/Tessarine/Read Me.txt"));
    EXPECT_EQ(readText(presets + "KEY Tine Piano.xml"), readText(factory + "Presets/Tessarine/KEY Tine Piano.xml"));
    EXPECT_EQ(InstallRecord::parse(readText(data + "installCheck")).version, "1.0.0");

    // An older version was installed and the user changed a factory preset.
    writeText(data + "installCheck", "installVersion=0.9.0\n");
    writeText(presets + "KEY Tine Piano.xml", "<SETTINGS>changed by the user</SETTINGS>\n");
    ASSERT_EQ(loadPlugin(home.path()), 0);
    EXPECT_EQ(readText(presets + "_Backup/0.9.0/KEY Tine Piano.xml"), "<SETTINGS>changed by the user</SETTINGS>\n");
    EXPECT_EQ(readText(presets + "KEY Tine Piano.xml"), readText(factory + "Presets/Tessarine/KEY Tine Piano.xml"));
    EXPECT_EQ(InstallRecord::parse(readText(data + "installCheck")).version, "1.0.0");
}

} // namespace
