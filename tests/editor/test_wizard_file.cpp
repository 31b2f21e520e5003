// The wizard file: presets and their settings, defaults, and broken files
// that leave nothing behind.
#include <gtest/gtest.h>

#include "KetCalc.h"
#include "SkinFolders.h"
#include "WizardFile.h"

namespace {

using skintest::DataFolder;
using skintest::Messages;

// Reads small wizard files written for each case and compares the presets, settings and messages
// that result. The reader fills a WizardContent, which this function flattens to one line: names
// in brackets, then each setting as entry:param=value, where the entry is the index of its preset.
// Expressions in the files go through a KetCalc that the test has given a constant beforehand. A
// file with a fault must leave the content empty, even where valid presets came before the fault.
std::string dump(const WizardContent& c)
{
    std::string s;
    for (const std::string& n : c.names)
        s += "[" + n + "]";
    for (const WizardSetting& w : c.settings) {
        char buf[64];
        snprintf(buf, sizeof buf, " %d:%d=%g", w.entry, w.paramId, (double)w.value);
        s += buf;
    }
    return s;
}

// An empty message list also means that the read must succeed, and any message means that it must
// fail. A message starting with @ gets the file's path put in its place, since the folder is known
// only at run time.
struct WizardCase {
    const char* what;
    const char* file; // null: no file at all
    const char* content;
    std::vector<std::string> messages;
};

TEST(WizardFile, PresetsSettingsAndFaults)
{
    // In the expression case GAIN is 59, so GAIN+1 gives param 60. The huge value is about 1e40,
    // past the largest float, and is held at that limit, 3.40282e+38.
    const WizardCase cases[] = {
        {"presets in file order, settings with their entry",
         "<settings><PRESET name=\"One\"><SET param=\"26\" value=\"0.25\"/><SET param=\"27\" value=\"1\"/></PRESET>"
         "<preset name=\"Two\"><set param=\"59\" value=\"0.5\"/></preset></settings>",
         "[One][Two] 0:26=0.25 0:27=1 1:59=0.5", {}},
        {"defaults: a SET without param is ignored, without value sets 0.5",
         "<settings><PRESET name=\"P\"><SET value=\"0.1\"/><SET param=\"5\"/></PRESET></settings>",
         "[P] 0:5=0.5", {}},
        {"the last name counts; other children are ignored",
         "<settings><note/><PRESET name=\"a\" NAME=\"b\"><x param=\"1\"/><SET param=\"2\" value=\"0\"/></PRESET>"
         "</settings>",
         "[b] 0:2=0", {}},
        {"expressions and constants of the reading",
         "<settings><PRESET name=\"P\"><SET param=\"GAIN+1\" value=\"1/4\"/></PRESET></settings>",
         "[P] 0:60=0.25", {}},
        {"a huge value stays finite in single precision",
         "<settings><PRESET name=\"P\"><SET param=\"1\" value=\"9999999999*9999999999*9999999999*9999999999\"/></PRESET></settings>",
         "[P] 0:1=3.40282e+38", {}},
        {"a missing file", nullptr, "", {"@|Error reading wizard file:"}},
        {"a first element that is not settings", "<presets><PRESET name=\"P\"/></presets>", "",
         {"Skin error|Missing <settings> tag in wizard file"}},
        {"a preset without a name drops what came before it",
         "<settings><PRESET name=\"ok\"><SET param=\"1\" value=\"0\"/></PRESET><PRESET/></settings>", "",
         {"Skin error|Missing wizard preset name"}},
        {"an empty name is no name", "<settings><PRESET name=\"\"/></settings>", "",
         {"Skin error|Missing wizard preset name"}},
        {"a param that does not evaluate",
         "<settings><PRESET name=\"ok\"><SET param=\"1\" value=\"0\"/><SET param=\"NOPE\" value=\"0\"/></PRESET>"
         "</settings>",
         "", {"Error evaluating wizard parameter|NOPE"}},
        {"a value that does not evaluate",
         "<settings><PRESET name=\"ok\"><SET param=\"1\" value=\"nothing\"/></PRESET></settings>", "",
         {"Error evaluating wizard value|nothing"}},
    };
    for (const WizardCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so the missing file is not found as a leftover of the case
        // before.
        DataFolder data;
        const std::string path = data.path() + "sound wizard.xml";
        if (c.file)
            data.write("sound wizard.xml", c.file);
        // Has to exist before the read, so that the messages are collected for the comparison at
        // the end.
        Messages messages;
        KetCalc calc;
        int pos = 0;
        double v;
        // The calculator keeps the constant after this call, which is how the file's expressions
        // can use it.
        ASSERT_TRUE(calc.evaluate("GAIN=59", &pos, &v));
        WizardContent content;
        // Something for the reader to clear: a name left here would show up in the dump, on
        // success as well as on failure.
        content.names.push_back("left over");
        EXPECT_EQ(readWizardFile(path.c_str(), calc, content), c.messages.empty());
        EXPECT_EQ(dump(content), c.content);
        std::vector<std::string> expected = c.messages;
        for (std::string& m : expected)
            if (m[0] == '@')
                m = path + m.substr(1);
        EXPECT_EQ(messages.take(), expected);
    }
}

TEST(WizardFile, PresetsPastTheEntryRangeAreIgnored)
{
    DataFolder data;
    std::string file = "<settings>";
    // Two presets more than fit, each with the same name, so this also shows that repeated names
    // are kept as separate entries.
    for (int i = 0; i < kMaxWizardPresets + 2; ++i)
        file += "<PRESET name=\"p\"><SET param=\"1\" value=\"0\"/></PRESET>";
    file += "</settings>";
    data.write("w.xml", file);
    KetCalc calc;
    WizardContent content;
    // Too many presets is not an error: the read succeeds and the surplus is dropped.
    ASSERT_TRUE(readWizardFile((data.path() + "w.xml").c_str(), calc, content));
    EXPECT_EQ(content.names.size(), static_cast<size_t>(kMaxWizardPresets));
    // Each preset has one setting, so two extra here would mean that settings of dropped presets
    // were kept.
    EXPECT_EQ(content.settings.size(), static_cast<size_t>(kMaxWizardPresets));
    // Entries count from 0, so the last preset kept has the index one below the limit.
    EXPECT_EQ(content.settings.back().entry, kMaxWizardPresets - 1);
}

} // namespace
