// The preset menu, the name display, the preset buttons and the setup
// menu's actions, with the plug-in (its bank filled from the factory
// presets) and its editor built in the test: the menu by category, a choice
// that switches the program and its sound, next and previous at the ends of
// the bank, save and load through the file dialog (a stand-in on PATH), and
// random and deviated presets that stay in range and sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "CButtons.h"
#include "CDisplay.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "CPlectrane.h"
#include "CSkinHelper.h"
#include "MessageBox.h"
#include "ParamId.h"
#include "PresetFile.h"
#include "SetupActions.h"
#include "SkinFolders.h"
#include "myEditor.h"
#include "support/VstEventList.h"
#include "xmlReader.h"

namespace {

namespace fs = std::filesystem;
using skintest::DataFolder;
using skintest::writePng;

// A file that cannot be opened gives an empty string instead of an error, so a comparison with
// expected text simply fails.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own data folder, plug-in and editor. SetUp does not open the editor: a test
// changes the bank first where the menu must be built from those changes, then calls open().
// Dialogs are answered by answer(), pop-ups by choose(), and message boxes are collected in shown.
class PresetActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file dialog is a stand-in that answers with the text of
        // dialog.answer (an empty answer is a cancel).
        bin = data.path() + "bin/";
        fs::create_directories(bin);
        // The script takes one line of dialog.answer and fails when there is none or it is empty.
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is made executable.
        std::ofstream(bin + "zenity") << "#!/bin/sh\nread -r answer < '" << bin << "dialog.answer' || exit 1\n"
                                      << "[ -n \"$answer\" ] || exit 1\necho \"$answer\"\n";
        chmod((bin + "zenity").c_str(), 0755);
        answer("");
        setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
        // Installed before the plug-in is built, so that messages during construction are recorded
        // as well. An entry reads "File error|/path/Old.xml": caption, bar, text.
        MessageBoxRecorder::install(
            [this](const std::string& text, const std::string& caption, int) { shown.push_back(caption + "|" + text); });
        plug.reset(new CPlectrane(nullptr, &myEditor::create));
        plug->setSampleRate(44100.f);
        plug->setBlockSize(kBlock);
        plug->resume();
        // Drops whatever construction reported, so the tests can take an empty list to mean that
        // their own actions raised no message.
        shown.clear();
        data.skin("s");
        writePng(data.path() + "s/back.png", 771, 500);
        writePng(data.path() + "s/onoff.png", 10, 20);
    }
    void TearDown() override
    {
        // The editor is closed while the plug-in that owns the hooks still exists. The recorder
        // goes last because its lambda holds this fixture's address and must not outlive it.
        COptionMenu::setPopupHook(nullptr);
        editor().close();
        MessageBoxRecorder::install(nullptr);
    }
    // The cast holds because SetUp hands the plug-in myEditor::create as its editor factory.
    myEditor& editor() { return *static_cast<myEditor*>(plug->getEditorHooks()); }
    // Replaces the earlier answer, which otherwise stays valid for later dialogs. The line end
    // matters: without it the script's read reports failure and even a full path would count as a
    // cancel.
    void answer(const std::string& text) { std::ofstream(bin + "dialog.answer") << text << "\n"; }

    // Builds the smallest skin the tests need, a background and the name display, from text in
    // memory. The parsed tree is freed on return, after openSkin has used it. Callers assert the
    // result because the menus and the frame are used right afterwards.
    bool open()
    {
        const std::string xml = "<GUI><background filename=\"back.png\"/>"
                                "<PresetsDisplay x=\"300\" y=\"1\" w=\"160\" h=\"15\" fontcolor=\"E8A33D\"/></GUI>";
        std::unique_ptr<xmltag_tag, void (*)(xmltag_tag*)> tree(readXMLMemory(xml.data(), xml.size()), freeTag);
        CSkinHelper helper(kHeadlessWindow, false, data.path(), 1);
        return editor().openSkin(kHeadlessWindow, tree.get(), helper);
    }
    // A click on a button of the editor's with this tag.
    void press(long tag)
    {
        // The button is never put into the frame. Only its tag and its value of 1 matter, since
        // valueChanged is called directly with it, without a mouse event.
        COnOffButton button(CRect(0, 0, 10, 10), &editor(), tag, nullptr);
        button.setValue(1.f);
        editor().valueChanged(nullptr, &button);
    }
    // The next pop-up chooses entry `index` of the submenu titled `title`
    // (or of the menu itself when title is null).
    void choose(const char* title, long index)
    {
        // The title is copied into a string that the hook keeps. The hook stays installed until
        // the next choose() or TearDown, so it must be set before the action that opens the
        // pop-up.
        const std::string wanted = title ? title : "";
        COptionMenu::setPopupHook([wanted, index](COptionMenu* menu, COptionMenu*& chosen, long& at) {
            chosen = menu;
            for (long i = 0; !wanted.empty() && i < menu->getNbEntries(); ++i)
                if (menu->getSubMenu(i) && wanted == menu->getEntry(i)->getTitle())
                    chosen = menu->getSubMenu(i);
            at = index;
            // False when a submenu was asked for but no entry with that title has one, so a
            // misspelt title does not choose from the top menu by accident.
            return chosen != menu || wanted.empty();
        });
    }
    // A null menu gives an empty list, which lets the result of submenu() be passed on unchecked.
    std::vector<std::string> titles(COptionMenu* menu)
    {
        std::vector<std::string> out;
        for (long i = 0; menu && i < menu->getNbEntries(); ++i)
            out.push_back(menu->getEntry(i)->getTitle());
        return out;
    }
    // Asks the editor for its menu at every call, so the answer follows a rebuild. The title must
    // match exactly, and an unknown one gives null.
    COptionMenu* submenu(const std::string& title)
    {
        COptionMenu* menu = editor().getPresetMenu();
        for (long i = 0; i < menu->getNbEntries(); ++i)
            if (title == menu->getEntry(i)->getTitle())
                return menu->getSubMenu(i);
        return nullptr;
    }
    // The menu is looked up among the frame's views by type and tag, so it is found only after
    // open().
    COptionMenu* setupMenu()
    {
        CFrame* frame = editor().getFrame();
        for (long i = 0; i < frame->getNbViews(); ++i)
            if (auto* c = dynamic_cast<COptionMenu*>(frame->getView(i)))
                if (c->getTag() == EditorTags::kSetupMenu)
                    return c;
        return nullptr;
    }
    const char* shownName() { return editor().getNameDisplay()->getString(); }

    // A held middle C of a quarter second, then a release: the output.
    std::vector<float> render()
    {
        // The stop and start before the first event give every render the same beginning, which
        // the comparison of two programs relies on.
        plug->suspend();
        plug->resume();
        std::vector<float> out;
        std::vector<float> left(kBlock), right(kBlock);
        float* outputs[2] = {left.data(), right.data()};
        // 40 blocks of 512 are 20480 samples, about 0.46 s at 44100 Hz. The release comes at block
        // 20, after 10240 samples or about 0.23 s, so the second half holds the note's tail. The
        // event list is new in each block, so no event is sent twice.
        for (int b = 0; b < kBlocks; ++b) {
            VstEventList events;
            if (b == 0)
                events.add(0, 0x90, 60, 100);
            if (b == kBlocks / 2)
                events.add(0, 0x80, 60, 0);
            plug->processEvents(events.events());
            plug->processReplacing(nullptr, outputs, kBlock);
            // Only the left channel is kept; the right one is rendered because the plug-in writes
            // two outputs.
            out.insert(out.end(), left.begin(), left.end());
        }
        return out;
    }
    static double rms(const std::vector<float>& s)
    {
        double sum = 0;
        for (float x : s)
            sum += (double)x * x;
        return std::sqrt(sum / (double)s.size());
    }

    static constexpr int kBlock = 512;
    static constexpr int kBlocks = 40;
    DataFolder data;
    std::string bin;
    std::vector<std::string> shown;
    // Declared last and so destroyed first, while the data folder and the message list still
    // exist.
    std::unique_ptr<CPlectrane> plug;
};

TEST_F(PresetActions, TheMenuListsTheBankByCategoryInPrefixOrderWithOthersLast)
{
    // Names at the edges of a category, beside the factory bank.
    const struct {
        int program;
        const char* name;
        const char* submenu;
    } cases[] = {
        {123, "Bell", "OTHERS"},   {124, "pad soft", "OTHERS"}, {125, "PADS Wide", "PAD"},
        {126, "LE", "OTHERS"},     {127, "Bell", "OTHERS"},     {128, "KEYnote", "KEY"},
    };
    for (const auto& c : cases) {
        plug->setProgram(c.program);
        plug->setProgramName(const_cast<char*>(c.name));
    }
    plug->setProgram(0);
    ASSERT_TRUE(open());
    EXPECT_EQ(titles(editor().getPresetMenu()),
              (std::vector<std::string>{"AMP", "BAS", "BLN", "BOW", "ENS", "FXS", "HBR", "HRN", "LED", "KBD", "KEY",
                                        "PAD", "PLK", "PRC", "TUN", "OTHERS"}));
    for (const auto& c : cases) {
        char text[40];
        snprintf(text, sizeof text, "%03d %s", c.program, c.name);
        const std::vector<std::string> entries = titles(submenu(c.submenu));
        EXPECT_NE(std::find(entries.begin(), entries.end(), text), entries.end()) << text;
    }
    // Every factory program once, in program order within its category.
    size_t listed = 0;
    for (long i = 0; i < editor().getPresetMenu()->getNbEntries(); ++i) {
        const std::vector<std::string> entries = titles(editor().getPresetMenu()->getSubMenu(i));
        EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
        listed += entries.size();
    }
    EXPECT_EQ(listed, 64u + std::size(cases)); // the factory bank and the cases
    EXPECT_EQ(titles(submenu("AMP"))[0], "000 AMP Clean Ballad");
    EXPECT_STREQ(shownName(), "000 AMP Clean Ballad");

    // A bank of empty names: one empty OTHERS.
    for (int p = 0; p < CPlectrane::kNumPrograms; ++p)
        plug->programs[p].name[0] = 0;
    editor().updateMenu();
    EXPECT_EQ(titles(editor().getPresetMenu()), std::vector<std::string>{"OTHERS"});
    EXPECT_TRUE(titles(submenu("OTHERS")).empty());
}

// A program switch on another thread (a host's audio thread, a chunk
// restored from a worker) leaves the menu's entries alone: the editor's next
// idle rebuilds them and shows the new name, on its own thread.
TEST_F(PresetActions, ASwitchFromAnotherThreadRebuildsTheMenuAtTheNextIdle)
{
    ASSERT_TRUE(open());
    const std::vector<std::string> before = titles(submenu("AMP"));
    ASSERT_FALSE(before.empty());
    const int program = std::atoi(before[0].substr(0, 3).c_str());
    std::strcpy(plug->programs[program].name, "AMP Renamed Elsewhere");
    std::thread([&] { plug->setProgram(program); }).join();
    EXPECT_EQ(titles(submenu("AMP")), before);
    editor().idle();
    char renamed[40];
    snprintf(renamed, sizeof renamed, "%03d AMP Renamed Elsewhere", program);
    const std::vector<std::string> after = titles(submenu("AMP"));
    EXPECT_NE(std::find(after.begin(), after.end(), renamed), after.end());
    EXPECT_STREQ(shownName(), renamed);
}

TEST_F(PresetActions, ClickingTheNameAndChoosingAnEntrySelectsItsProgramAndItsSound)
{
    ASSERT_TRUE(open());
    const std::vector<float> before = render();
    const std::string entry = titles(submenu("PAD"))[0];
    // The program number is the first three characters of the entry; atoi reads "012" as decimal
    // 12.
    const int program = std::atoi(entry.substr(0, 3).c_str());
    // Set before the click, because the pop-up opens and is answered inside the call that follows.
    choose("PAD", 0);
    editor().userSetParameter(EditorTags::kPresetNameDisplay, 1.f); // the name display's click
    EXPECT_EQ(plug->getProgram(), program);
    EXPECT_EQ(shownName(), entry);
    const std::vector<float> after = render();
    EXPECT_GT(rms(after), 1e-3);
    double difference = 0;
    // The mean absolute difference, sample by sample. Both renders have the same length, so the
    // index fits both.
    for (size_t i = 0; i < after.size(); ++i)
        difference += std::fabs(after[i] - before[i]);
    EXPECT_GT(difference / (double)after.size(), 1e-3) << "the PAD program sounds as program 0 did";
}

TEST_F(PresetActions, NextAndPreviousStopAtTheEndsOfTheBank)
{
    // The last program of the bank holds a sound too; the one after the
    // factory bank plays the start values.
    constexpr int kLast = CPlectrane::kNumPrograms - 1;
    // The whole record is copied, name included, and then renamed, so that the last program can be
    // recognised in the display.
    plug->programs[kLast] = plug->programs[3];
    strcpy(plug->programs[kLast].name, "TUN Last");
    ASSERT_TRUE(open());
    const struct {
        int from;
        long tag;
        int to;
    } cases[] = {
        {0, ParamIds::kNextProgramTag, 1},      {5, ParamIds::kPrevProgramTag, 4},
        {kLast, ParamIds::kNextProgramTag, kLast}, {0, ParamIds::kPrevProgramTag, 0},
    };
    for (const auto& c : cases) {
        plug->setProgram(c.from);
        press(c.tag);
        EXPECT_EQ(plug->getProgram(), c.to) << c.from << " by tag " << c.tag;
        char expected[40];
        snprintf(expected, sizeof expected, "%03d %s", c.to, plug->programs[c.to].name);
        EXPECT_STREQ(shownName(), expected);
    }
}

TEST_F(PresetActions, SaveThenLoadGivesTheSameFileAndTheProgramBack)
{
    ASSERT_TRUE(open());
    plug->setProgram(3);
    // The file's name without .xml becomes the program's name. The spaces also check that the path
    // passes through the dialog whole.
    const std::string path = data.path() + "My Saved Pad.xml";
    answer(path);
    press(ParamIds::kSavePresetTag);
    ASSERT_TRUE(shown.empty()) << shown[0];
    EXPECT_STREQ(plug->programs[3].name, "My Saved Pad");
    EXPECT_STREQ(shownName(), "003 My Saved Pad");
    // "My " is no category, so the renamed program leaves its old submenu and heads OTHERS.
    EXPECT_EQ(titles(submenu("OTHERS"))[0], "003 My Saved Pad");
    const ProgramRecord saved = plug->programs[3];
    const std::string written = readAll(path);

    // Into another program, then saved again: the same bytes.
    plug->setProgram(9);
    // The dialog still answers with the path used for saving, so this loads the file just written.
    press(ParamIds::kLoadPresetTag);
    // Compared bit for bit: a value written with six decimals must read back as the same float.
    EXPECT_EQ(memcmp(plug->programs[9].values, saved.values, sizeof saved.values), 0);
    EXPECT_EQ(memcmp(plug->programs[9].links, saved.links, sizeof saved.links), 0);
    EXPECT_STREQ(plug->programs[9].name, "My Saved Pad");
    // Removed so that the comparison below reads what the second save wrote, not the first file
    // left in place.
    fs::remove(path);
    press(ParamIds::kSavePresetTag);
    EXPECT_EQ(readAll(path), written);
}

TEST_F(PresetActions, RefusedSavesAndBrokenLoadsChangeNothing)
{
    ASSERT_TRUE(open());
    plug->setProgram(2);
    const ProgramRecord program = plug->programs[2];
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(memcmp(&plug->programs[2], &program, sizeof program), 0) << what;
    };

    answer(""); // cancelled
    press(ParamIds::kSavePresetTag);
    press(ParamIds::kLoadPresetTag);
    unchanged("cancelled");
    EXPECT_TRUE(shown.empty());

    answer(data.path() + "A name of twenty-three!.xml");
    press(ParamIds::kSavePresetTag);
    EXPECT_FALSE(fs::exists(data.path() + "A name of twenty-three!.xml"));
    EXPECT_NE(editor().getFrame()->getModalView(), nullptr) << "Name too long! in the window";
    unchanged("long name");

    // A file that cannot be written: "File error", and an old file kept
    // (a locked folder binds all but the superuser; a missing one binds all).
    const std::string locked = data.path() + "locked/";
    fs::create_directories(locked);
    std::ofstream(locked + "Old.xml") << "old";
    chmod(locked.c_str(), 0555);
    const std::string target = geteuid() != 0 ? locked + "Old.xml" : data.path() + "missing/Old.xml";
    answer(target);
    press(ParamIds::kSavePresetTag);
    chmod(locked.c_str(), 0755);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "File error|" + target);
    EXPECT_EQ(readAll(locked + "Old.xml"), "old");
    unchanged("file error");
    shown.clear();

    // A read-only file is refused the same way, root or not.
    const std::string readOnly = data.path() + "Read Only.xml";
    std::ofstream(readOnly) << "old";
    chmod(readOnly.c_str(), 0444);
    answer(readOnly);
    press(ParamIds::kSavePresetTag);
    EXPECT_EQ(shown, std::vector<std::string>{"File error|" + readOnly});
    EXPECT_EQ(readAll(readOnly), "old");
    unchanged("read-only file");
    shown.clear();

    std::ofstream(data.path() + "Broken.xml") << "<SETTINGS><PRESET name=\"Broken\"><SET value=\"0.5\"/><SET value=\"(\"/>";
    answer(data.path() + "Broken.xml");
    press(ParamIds::kLoadPresetTag);
    EXPECT_FALSE(shown.empty());
    unchanged("broken file");
}

TEST_F(PresetActions, RandomAndDeviatedPresetsStayInRangeAndSoundOverAHundredSeeds)
{
    ASSERT_TRUE(open());
    for (unsigned seed = 1; seed <= 100; ++seed) {
        srand(seed);
        plug->setProgram((int)(seed % 64));
        const bool deviate = seed % 2 == 0;
        const ProgramRecord before = plug->currentProgram();
        float live[ParamIds::kHostCount];
        for (int id = 0; id < ParamIds::kHostCount; ++id)
            live[id] = plug->_getParam(id);
        choose(nullptr, deviate ? SetupActions::kDeviatePreset : SetupActions::kRandomPreset);
        setupMenu()->takeFocus();
        EXPECT_EQ(setupMenu()->getCurrent(), 0) << "the menu shows its title again";
        const ProgramRecord& after = plug->currentProgram();
        for (int id = 0; id < ParamIds::kHostCount; ++id) {
            const float v = after.values[id];
            ASSERT_TRUE(v >= 0.f && v <= 1.f) << "seed " << seed << " id " << id << " = " << v;
            if (id >= ParamIds::kStringTuningFirst && id <= ParamIds::kHornTuningLast)
                EXPECT_EQ(v, before.values[id]) << "tuning id " << id;
            if (deviate && live[id] == 0.f)
                EXPECT_EQ(v, 0.f) << "id " << id;
        }
        if (deviate) {
            EXPECT_STREQ(after.name, before.name);
        } else {
            const std::string name = after.name;
            EXPECT_EQ(name.size(), 10u);
            EXPECT_EQ(name.substr(0, 7), "Random ");
            EXPECT_TRUE(isupper(name[7]) && islower(name[8]) && islower(name[9])) << name;
            EXPECT_EQ(std::string(shownName()).substr(4), name);
            EXPECT_EQ(after.values[ParamIds::kPoly], 0.5f);
            EXPECT_GE(after.values[ParamIds::kMasterGain], 0.34f);
        }
        const std::vector<float> out = render();
        for (float x : out)
            ASSERT_TRUE(std::isfinite(x)) << "seed " << seed;
        // Above -100 dBFS over the held note: quiet random programs exist (the
        // string and horn gains are drawn too, within ranges that keep loud
        // ones below full scale), silent ones must not.
        const std::string which = "seed " + std::to_string(seed) + (deviate ? " deviated " : " random ") + after.name;
        EXPECT_GT(rms(out), 1e-5) << which;
    }
}

TEST_F(PresetActions, TheResetsAndTheLinkClearOfTheSetupMenu)
{
    ASSERT_TRUE(open());
    // A link that differs from the cleared state in source, minimum and maximum, so the delete has
    // something to undo.
    plug->currentProgram().links[5] = {7, 10, 100};
    for (int id = ParamIds::kLfo1ToLfo2; id <= ParamIds::kEnv1ToAm2; ++id)
        plug->_setParam(id, 0.7f);
    for (int id = ParamIds::kStringTuningFirst; id <= ParamIds::kHornTuningLast; ++id)
        plug->_setParam(id, 0.9f);
    // The parameter just behind the modulation range. It must come through both resets unchanged,
    // which catches a range that runs one too far.
    const float before = plug->_getParam(ParamIds::kEnv1ToAm2 + 1);

    choose(nullptr, SetupActions::kResetModulations);
    setupMenu()->takeFocus();
    choose(nullptr, SetupActions::kResetTuning);
    setupMenu()->takeFocus();
    for (int id = ParamIds::kLfo1ToLfo2; id <= ParamIds::kEnv1ToAm2; ++id)
        EXPECT_EQ(plug->_getParam(id), 0.f) << id;
    for (int id = ParamIds::kStringTuningFirst; id <= ParamIds::kHornTuningLast; ++id)
        EXPECT_EQ(plug->_getParam(id), 0.5f) << id;
    EXPECT_EQ(plug->_getParam(ParamIds::kEnv1ToAm2 + 1), before);

    choose(nullptr, SetupActions::kDeleteMidiMap);
    setupMenu()->takeFocus();
    // The cleared state is no source and the full range 0 to 127, checked on every link and not
    // only on the one set above.
    for (const MidiLink& link : plug->currentProgram().links)
        EXPECT_TRUE(link.source == MidiLink::kNone && link.min == 0 && link.max == 127);
    EXPECT_NE(editor().getFrame()->getModalView(), nullptr) << "the links-cleared note";
    EXPECT_EQ(setupMenu()->getCurrent(), 0);
}

} // namespace
