// Preset files into the bank: the editor's load of one file into the
// current program, and the start-up fill of programs 0, 1, 2 ... from the
// presets folder, with the plug-in and its editor built in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "CPlectrane.h"
#include "MessageBox.h"
#include "PresetFile.h"
#include "PresetLoading.h"
#include "PresetSaving.h"
#include "myEditor.h"

namespace {

namespace fs = std::filesystem;

class Loading : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* home = getenv("TESSARINE_TEST_HOME");
        std::string pattern = std::string(home ? home : "/tmp") + "/loading-XXXXXX";
        folder = std::string(mkdtemp(pattern.data())) + "/";
        MessageBoxRecorder::install(
            [this](const std::string& text, const std::string& caption, int) { shown.push_back(caption + "|" + text); });
        plugin.reset(new CPlectrane(nullptr, &myEditor::create));
        plugin->setSampleRate(44100.f);
        shown.clear();
    }
    void TearDown() override
    {
        MessageBoxRecorder::install(nullptr);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    myEditor& editor() { return *static_cast<myEditor*>(plugin->getEditorHooks()); }

    // A preset file of the writer's with id i at base + i / 1000 and the
    // given links (none when null).
    std::string preset(const std::string& name, float base, const MidiLink* links = nullptr)
    {
        ProgramRecord r;
        memset(&r, 0, sizeof(r));
        for (int id = 0; id < ParamIds::kHostCount; id++) {
            r.values[id] = base + id / 1000.f;
            r.links[id] = {MidiLink::kNone, 0, 127};
        }
        const std::string path = folder + name + ".xml";
        EXPECT_TRUE(PresetFile::write(path.c_str(), r, name.c_str(), links ? links : r.links));
        return path;
    }
    std::string text(const std::string& name, const std::string& content)
    {
        std::ofstream(folder + name, std::ios::binary) << content;
        return folder + name;
    }

    std::string folder;
    std::vector<std::string> shown;
    std::unique_ptr<CPlectrane> plugin;
};

// The factory bank filled the plug-in made here (its home folder got the
// factory presets): program 0 is the first file by name, and sounds.
TEST_F(Loading, StartUpFillsTheBankFromTheFactoryPresets)
{
    std::vector<std::string> names;
    const fs::path factory = fs::path(TESSARINE_SOURCE_DIR) / "resources/factory/Presets/Tessarine";
    for (const auto& e : fs::directory_iterator(factory))
        names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    for (size_t k = 0; k < names.size(); k++)
        EXPECT_STREQ(plugin->programs[k].name, names[k].c_str()) << k;
    EXPECT_EQ(plugin->programs[names.size()].name[0], 0);
    EXPECT_EQ(plugin->getProgram(), 0);
    EXPECT_GT(plugin->_getParam(ParamIds::kMasterGain), 0.f);
    EXPECT_EQ(plugin->isLoading, 0);
}

TEST_F(Loading, OneFileIntoTheCurrentProgram)
{
    MidiLink links[ParamIds::kHostCount];
    for (MidiLink& l : links)
        l = {MidiLink::kNone, 0, 127};
    links[59] = {1, 20, 90};
    const std::string path = preset("Loaded", 0.3f, links);
    plugin->setProgram(400); // empty: values take effect only once it has a name
    std::vector<char> writable(path.begin(), path.end());
    writable.push_back(0);
    editor().filePresetParser(writable.data(), 1);

    EXPECT_EQ(plugin->getProgram(), 400);
    EXPECT_STREQ(plugin->programs[400].name, "Loaded");
    for (int id : {0, 33, 59, 95, 170, 177})
        EXPECT_FLOAT_EQ(plugin->programs[400].values[id], 0.3f + id / 1000.f) << id;
    EXPECT_FLOAT_EQ(plugin->_getParam(ParamIds::kMasterGain), 0.359f);
    EXPECT_EQ(plugin->programs[400].links[59].source, 1);
    EXPECT_EQ(plugin->programs[400].links[59].max, 90);
    // The macros work from what was loaded, not from the program before.
    EXPECT_EQ(memcmp(&plugin->snapshot, &plugin->programs[400], sizeof(ProgramRecord)), 0);
    EXPECT_EQ(plugin->isLoading, 0);
    EXPECT_TRUE(shown.empty());
}

// A file that fails part-way changes nothing, says why, and never
// leaves the output muted; a file without a block keeps the links.
TEST_F(Loading, BrokenFileKeepsWhatCameBefore)
{
    plugin->setProgram(0);
    const ProgramRecord before = plugin->programs[0];
    plugin->programs[0].links[3] = {5, 0, 127};
    struct Case {
        const char* what;
        std::string content;
        const char* message;
        bool renamed;
        float value0;
    } cases[] = {
        {"bad value", "<SETTINGS><PRESET name=\"Half\"><SET value=\"0.25\"/><SET value=\"1/0\"/></PRESET></SETTINGS>",
         "Error evaluating setting value|1/0", false, before.values[0]},
        {"no name", "<SETTINGS><PRESET><SET value=\"0.75\"/></PRESET></SETTINGS>",
         "File error|Missing suitable preset name", false, before.values[0]},
        {"garbage", "\x01\x02 not xml", nullptr, false, before.values[0]},
    };
    for (const Case& c : cases) {
        plugin->programs[0] = before;
        plugin->programs[0].links[3] = {5, 0, 127};
        plugin->setProgram(0);
        shown.clear();
        std::string path = text("broken.xml", c.content);
        editor().filePresetParser(path.data(), 1);
        ASSERT_EQ(shown.size(), 1u) << c.what;
        if (c.message) {
            EXPECT_EQ(shown[0], c.message) << c.what;
        }
        EXPECT_EQ(std::string(plugin->programs[0].name) == "Half", c.renamed) << c.what;
        EXPECT_FLOAT_EQ(plugin->programs[0].values[0], c.value0) << c.what;
        EXPECT_EQ(plugin->programs[0].links[3].source, 5) << c.what;
        EXPECT_EQ(plugin->isLoading, 0) << c.what;
    }
}

// File k fills program k whatever the number of files; a bad file is
// reported and skipped, the files after it still load, and nothing is
// applied until the program is selected.
TEST_F(Loading, StartUpFileKFillsProgramK)
{
    for (int count : {1, 3, 6}) {
        memset(plugin->programs, 0, sizeof(plugin->programs));
        std::vector<std::string> paths;
        for (int k = 0; k < count; k++)
            paths.push_back(k == 1 ? text("bad.xml", "<SETTINGS><PRESET name=\"x\"><SET value=\"?\"/>")
                                   : preset("P" + std::to_string(k), 0.1f * k));
        std::vector<const char*> pointers;
        for (const std::string& p : paths)
            pointers.push_back(p.c_str());
        shown.clear();
        const float live = plugin->_getParam(ParamIds::kMasterGain);
        static_cast<EditorHooks&>(editor()).filePresetParser(pointers.data(), count);
        for (int k = 0; k < count; k++) {
            if (k == 1) {
                EXPECT_EQ(plugin->programs[1].name[0], 0) << count;
                continue;
            }
            EXPECT_STREQ(plugin->programs[k].name, ("P" + std::to_string(k)).c_str()) << count;
            EXPECT_FLOAT_EQ(plugin->programs[k].values[59], 0.1f * k + 0.059f) << count;
            EXPECT_EQ(plugin->programs[k].links[0].source, MidiLink::kNone);
        }
        EXPECT_EQ(shown.size(), count > 1 ? 1u : 0u) << count;
        EXPECT_EQ(plugin->_getParam(ParamIds::kMasterGain), live) << count;
        EXPECT_EQ(plugin->isLoading, 0);
    }
}

// The save writes the copy's values under the chosen name with the links
// the program has at that moment; a failed write says "File error".
TEST_F(Loading, SaveWritesTheCopyOrSaysFileError)
{
    plugin->setProgram(0);
    ProgramRecord copy = plugin->currentProgram();
    copy.values[59] = 0.125f;
    plugin->currentProgram().links[7] = {MidiLink::kAftertouch, 3, 4};
    const std::string path = folder + "Saved Now.xml";
    ASSERT_TRUE(savePresetFile(*plugin, copy, path.c_str(), "Saved Now"));
    const PresetFile::Content c = PresetFile::read(path.c_str());
    EXPECT_STREQ(c.name, "Saved Now");
    EXPECT_FLOAT_EQ(c.values[59], 0.125f);
    ASSERT_TRUE(c.hasLinks);
    EXPECT_EQ(c.links[7].source, MidiLink::kAftertouch);
    EXPECT_TRUE(shown.empty());

    const std::string nowhere = folder + "no folder/x.xml";
    EXPECT_FALSE(savePresetFile(*plugin, copy, nowhere.c_str(), "x"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "File error|" + nowhere);
}

TEST_F(Loading, StringToolNamesOrWarns)
{
    char name[24] = "unchanged";
    std::string path = "/any/Soft Pad.xml";
    editor().stringTool(path.data(), name);
    EXPECT_STREQ(name, "Soft Pad");
    std::string longPath = "/" + std::string(2100, 'a') + ".xml";
    editor().stringTool(longPath.data(), name);
    EXPECT_STREQ(name, "Soft Pad");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Warning|Path too long!");
}

} // namespace
