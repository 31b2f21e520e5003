// The generator of the Mac wrapper's configuration, run as a build runs it,
// on factory preset folders made by the test.
#include "platform/TestFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Returns the generator's exit code, or -1 when it did not end normally. The paths are quoted for
// the shell, mode is not, so it must be a plain word. Error output is dropped because some tests
// provoke failures.
int generate(const std::string& mode, const std::string& out, const std::string& presets)
{
    const std::string command = shellQuoted(TESSARINE_MAC_WRAPPER_CONFIG) + " " + mode + " " + shellQuoted(out) + " "
                                + shellQuoted(presets) + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The name goes in unescaped, so it must not hold characters special to XML.
std::string preset(const std::string& name)
{
    return "<SETTINGS>\n<PRESET name=\"" + name + "\">\n<SET param=\"a\"   value=\"0.5\" />\n</PRESET>\n</SETTINGS>\n";
}

// root is declared first because out and presets are built from its path.
struct MacWrapperConfigTest : ::testing::Test {
    TestFolder root;
    std::string out = root.path() + "out";
    std::string presets = root.path() + "Presets";
    MacWrapperConfigTest()
    {
        mkdir(out.c_str(), 0700);
        mkdir(presets.c_str(), 0700);
    }
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    std::string factoryList()
    {
        EXPECT_EQ(generate("write", out, presets), 0);
        return readText(out + "/SYFactoryPresets.txt");
    }
};

TEST_F(MacWrapperConfigTest, FactoryProgramsFollowTheStartUpRules)
{
    // Five files or more: file k fills program k, in file-name order, with
    // the name of its last preset cut to 23 characters; other entries do
    // not count.
    writeText(presets + "/b.xml", preset("Bright Pluck"));
    // Written after b.xml but listed before it: the name decides, not the time of writing.
    writeText(presets + "/a.xml", preset("Airy Horn"));
    // Extension and tags may be in either case; the last preset counts, and of its two names the
    // second.
    writeText(presets + "/c.XML", "<settings><preset name=\"First\"/><preset name=\"x\" name=\"Second\"/></settings>");
    writeText(presets + "/d.xml", preset("A name much longer than the bank keeps"));
    // A tab separates the fields of the list, so one inside a name becomes a blank.
    writeText(presets + "/e.xml", preset("Tab\tin name"));
    writeText(presets + "/notes.txt", "not a preset");
    mkdir((presets + "/folder.xml").c_str(), 0700);
    EXPECT_EQ(factoryList(), "0\tAiry Horn\n1\tBright Pluck\n2\tSecond\n3\tA name much longer than\n4\tTab in name\n");

    // Fewer: every file goes into program 0 in turn, the last one stays.
    for (const char* gone : {"/c.XML", "/d.xml", "/e.xml"})
        ASSERT_EQ(remove((presets + gone).c_str()), 0);
    EXPECT_EQ(factoryList(), "0\tBright Pluck\n");

    for (const char* gone : {"/a.xml", "/b.xml"})
        ASSERT_EQ(remove((presets + gone).c_str()), 0);
    EXPECT_EQ(factoryList(), "");
}

TEST_F(MacWrapperConfigTest, BrokenPresetsAndStaleFilesFail)
{
    // No name, a wrong root element, an element left open, and no preset at all.
    const char* broken[] = {"<SETTINGS><PRESET></PRESET></SETTINGS>", "<PRESETS><PRESET name=\"x\"/></PRESETS>",
                            "<SETTINGS><PRESET name=\"x\">", "<SETTINGS></SETTINGS>"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        writeText(presets + "/broken.xml", text);
        EXPECT_EQ(generate("write", out, presets), 1);
    }
    // One broken file fails the whole run, so it must go before the successes below.
    ASSERT_EQ(remove((presets + "/broken.xml").c_str()), 0);

    writeText(presets + "/a.xml", preset("Airy Horn"));
    EXPECT_EQ(generate("check", out, presets), 1) << "nothing written yet";
    EXPECT_EQ(generate("write", out, presets), 0);
    EXPECT_EQ(generate("check", out, presets), 0);
    // The preset now differs from the list written before, which check must report as stale.
    writeText(presets + "/a.xml", preset("Renamed"));
    EXPECT_EQ(generate("check", out, presets), 1);

    const std::string parameters = readText(out + "/SYParameters.txt");
    // Fourteen characters cover row 0, with its empty third field, and the first digit of row 1.
    EXPECT_EQ(parameters.compare(0, 14, "0\tLFO1 rate\t\n1"), 0);
    // The rows end at 177. The leading line break ties the number to the start of a row.
    EXPECT_NE(parameters.find("\n177\t"), std::string::npos);
    EXPECT_EQ(parameters.find("\n178\t"), std::string::npos);
}

} // namespace
