// The MIDI link page driven in-process through its frame: what the fields
// take, the opening and closing with the editor's hook and the release of
// the page, the overview of all links, and the page's link moving its
// parameter from MIDI through the plug-in binary.
#include "LinkPageFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "gui/GuiTestSupport.h"
#include "LinkOverviewRows.h"
#include "WavReader.h"
#include "host/RunTool.h"
#include "host/SmfBuilder.h"

using linktest::LinkPageTest;

namespace {

enum Field { kCc, kMin, kMax };

struct Typed {
    Field field;
    const char* text;
    int32_t stored; // after the page drew twice
    const char* shown;
};

CTextEdit* fieldOf(CMidiSplash* page, Field f)
{
    return f == kCc ? page->getCcEdit() : f == kMin ? page->getMinEdit() : page->getMaxEdit();
}

int32_t wordOf(const MidiLink& link, Field f)
{
    return f == kCc ? link.source : f == kMin ? link.min : link.max;
}

} // namespace

TEST_F(LinkPageTest, TextsLeftWithReturnAreStoredAndShownAsStored)
{
    ASSERT_TRUE(open());
    CMidiSplash* page = openPage(ParamIds::kMasterGain);
    ASSERT_NE(page, nullptr);
    settle();
    const Typed cases[] = {
        {kCc, "7", 7, "7"},
        {kCc, "at", MidiLink::kAftertouch, "AT"},
        {kCc, "a", MidiLink::kAftertouch, "AT"},
        {kCc, "AT", MidiLink::kAftertouch, "AT"},
        {kCc, "v", MidiLink::kVelocity, "Velo"},
        {kCc, "velo", MidiLink::kVelocity, "Velo"},
        {kCc, "Velo", MidiLink::kVelocity, "Velo"},
        {kCc, "At", 0, "0"},       // the words are case-sensitive: no number is 0
        {kCc, "-1", MidiLink::kNone, "-1"},
        {kCc, "200", 127, "127"},
        {kCc, "-9", MidiLink::kVelocity, "Velo"}, // below the lowest source
        {kCc, " +12x", 12, "12"},
        {kCc, "99999999999", 127, "127"},
        {kMin, "300", 127, "127"},
        {kMin, "-4", 0, "0"},
        {kMin, "100", 100, "100"},
        {kMax, "42abc", 42, "42"}, // min above max stays
        {kMax, "", 0, "0"},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.text);
        CTextEdit* field = fieldOf(page, c.field);
        type(field, c.text);
        settle();
        EXPECT_EQ(wordOf(link(ParamIds::kMasterGain), c.field), c.stored);
        EXPECT_STREQ(field->getText(), c.shown);
    }
    EXPECT_EQ(link(ParamIds::kMasterGain).min, 100);
    EXPECT_EQ(link(ParamIds::kMasterGain).max, 0);
    for (int32_t id = 0; id < CPlectrane::kNumParams; ++id) {
        if (id != ParamIds::kMasterGain) {
            EXPECT_EQ(link(id).source, MidiLink::kNone) << "id " << id;
        }
    }
}

TEST_F(LinkPageTest, TextLeftWithoutReturnIsNotTaken)
{
    ASSERT_TRUE(open());
    CMidiSplash* page = openPage(ParamIds::kMasterGain);
    settle();
    type(page->getCcEdit(), "33");
    settle();
    type(page->getMinEdit(), "55", false);
    click(CRect(5, 5, 6, 6)); // elsewhere on the page
    settle();
    EXPECT_EQ(link(ParamIds::kMasterGain).source, 33);
    EXPECT_EQ(link(ParamIds::kMasterGain).min, 0);
    EXPECT_STREQ(page->getMinEdit()->getText(), "0");
}

TEST_F(LinkPageTest, AStoredLinkOutOfRangeIsShownAndStoredClamped)
{
    plug->currentProgram().links[ParamIds::kLegato] = {500, -7, 1000};
    ASSERT_TRUE(open());
    CMidiSplash* page = openPage(ParamIds::kLegato);
    settle();
    EXPECT_STREQ(page->getCcEdit()->getText(), "127");
    const MidiLink l = link(ParamIds::kLegato);
    EXPECT_EQ(l.source, 127);
    EXPECT_EQ(l.min, 0);
    EXPECT_EQ(l.max, 127);
}

TEST_F(LinkPageTest, ThePageEditsTheLinkOfTheProgramInUse)
{
    ASSERT_TRUE(open());
    CMidiSplash* page = openPage(ParamIds::kMasterGain);
    settle();
    plug->setProgram(3);
    type(page->getCcEdit(), "21");
    settle();
    EXPECT_EQ(plug->programs[3].links[ParamIds::kMasterGain].source, 21);
    EXPECT_EQ(plug->programs[0].links[ParamIds::kMasterGain].source, MidiLink::kNone);
}

TEST_F(LinkPageTest, OkClosesAndReleasesThePageAndTellsTheEditor)
{
    ASSERT_TRUE(open());
    const long viewsBefore = frame()->getNbViews();
    const long objectsBefore = CBaseObject::getLiveObjectCount();
    CMidiSplash* page = openPage(0);
    ASSERT_NE(page, nullptr);
    const int32_t tag = EditorTags::kMidiLinkBase + 0;
    EXPECT_EQ(page->getTag(), tag);
    EXPECT_STREQ(page->getTitle(), "LFO1 rate");
    EXPECT_TRUE(frame()->isChild(page));
    EXPECT_TRUE(page->getViewSize() == CRect(0, 0, kWidth, kHeight));
    settle();

    // The page takes every click: the knob under it does not move, with
    // either button.
    CControl* knob = dynamic_cast<CControl*>(frame()->getView(0));
    ASSERT_NE(knob, nullptr);
    const float knobValue = knob->getValue();
    for (long buttons : {(long)kLButton, (long)kRButton}) {
        CPoint p(50, 50);
        frame()->onMouseDown(p, buttons);
        frame()->onMouseMoved(p.offset(0, 30), buttons);
        frame()->onMouseUp(p, buttons);
    }
    EXPECT_EQ(knob->getValue(), knobValue);

    // Edited fields are attached to the frame; closing with one of them
    // being edited still releases everything.
    type(page->getMaxEdit(), "9", false);
    click(page->getOkRect());
    EXPECT_EQ(frame()->getNbViews(), viewsBefore);
    EXPECT_EQ(CBaseObject::getLiveObjectCount(), objectsBefore) << "the closed page is released";
    const std::vector<std::pair<int32_t, float>> calls = {{tag, 1.f}, {tag, 0.f}};
    EXPECT_EQ(editor->pageCalls, calls);
    settle();
}

TEST_F(LinkPageTest, ClosingTheEditorReleasesAnOpenPage)
{
    const long objectsBefore = CBaseObject::getLiveObjectCount();
    ASSERT_TRUE(open());
    CMidiSplash* page = openPage(ParamIds::kMasterGain);
    settle();
    type(page->getCcEdit(), "5", false); // a field being edited holds the focus
    editor->close();
    EXPECT_EQ(CBaseObject::getLiveObjectCount(), objectsBefore);
}

TEST_F(LinkPageTest, ACopyIsAPageOfItsOwn)
{
    ASSERT_TRUE(open());
    CMidiSplash* page = openPage(ParamIds::kMasterGain);
    settle();
    CMidiSplash* copy = static_cast<CMidiSplash*>(page->newCopy());
    EXPECT_STREQ(copy->getTitle(), page->getTitle());
    EXPECT_TRUE(copy->getOkRect() == page->getOkRect());
    EXPECT_NE(copy->getCcEdit(), page->getCcEdit());
    EXPECT_STREQ(copy->getCcEdit()->getText(), page->getCcEdit()->getText());
    copy->forget();
}

// The layout in pixels: the buttons are filled in their colours, the
// fields show their black backgrounds, and the title's rectangle lies to
// the right of its prompt.
TEST_F(LinkPageTest, ThePageDrawsItsButtonsAndFields)
{
    ASSERT_TRUE(open());
    CMidiSplash* page = openPage(ParamIds::kMasterGain);
    settle();
    // 600 x 400.
    EXPECT_TRUE(page->getOkRect() == CRect(418, 250, 455, 266));
    EXPECT_TRUE(page->getAllLinksRect() == CRect(115, 145, 151, 162));
    EXPECT_TRUE(page->getCcEdit()->getViewSize() == CRect(221, 200, 257, 216));
    EXPECT_TRUE(page->getMaxEdit()->getViewSize() == CRect(297, 200, 333, 216));
    EXPECT_TRUE(page->getNameRect() == CRect(317, 155, 444, 167));
    EXPECT_COLOR(guitest::pixel(frame(), 419, 251), (CColor{0, 128, 0, 255}));
    EXPECT_COLOR(guitest::pixel(frame(), 116, 146), (CColor{128, 128, 0, 255}));
    EXPECT_COLOR(guitest::pixel(frame(), 222, 201), (CColor{0, 0, 0, 255}));
    // Outside the box the editor shows through the page's half-white veil.
    const CColor veiled = guitest::pixel(frame(), 5, 5);
    EXPECT_GT(veiled.red, 0x40 + 40);
    EXPECT_LT(veiled.red, 250);
}

namespace {
struct Row {
    int32_t id;
    MidiLink link;
    CColor colour;
};
} // namespace

TEST_F(LinkPageTest, AllLinksShowsEveryRowInTheColourOfItsLink)
{
    const CColor grey = {200, 200, 200, 255}, white = {255, 255, 255, 255}, cyan = {120, 255, 255, 255},
                 magenta = {255, 120, 255, 255};
    // Rows are laid at alpha 210 over the overview's white at alpha 210,
    // which lies over the editor's grey background (0x40).
    auto overRows = [](double c) {
        const double under = 255 * 210 / 255.0 + 0x40 * 45 / 255.0;
        return c * 210 / 255.0 + under * 45 / 255.0;
    };
    // The first rows are ids 0, 1, 2 and 84; the last ones (of 104) are the
    // macros, after id 93.
    const Row rows[] = {
        {0, {MidiLink::kNone, 0, 127}, grey},
        {1, {12, 0, 127}, white},
        {2, {MidiLink::kAftertouch, 3, 90}, cyan},
        {84, {MidiLink::kVelocity, 0, 127}, magenta},
        {3, {900, 0, 127}, magenta}, // no valid source: the colour of the row before
    };
    for (const Row& r : rows)
        plug->currentProgram().links[r.id] = r.link;
    ASSERT_TRUE(open());
    CMidiSplash* page = openPage(ParamIds::kMasterGain);
    settle();
    click(page->getAllLinksRect());
    settle();
    EXPECT_TRUE(page->isOverview());
    // 400 / 19 = 21 rows a column of 150 pixels: row k lies in column k / 21.
    auto probe = [&](int row) {
        const int x = (row / 21) * 150 + 146, y = 1 + (row % 21) * 18 + 2;
        CColor c = guitest::pixel(frame(), x, y);
        c.alpha = 255;
        return c;
    };
    for (size_t k = 0; k < sizeof rows / sizeof rows[0]; ++k) {
        SCOPED_TRACE(k);
        const CColor got = probe((int)k);
        EXPECT_NEAR(got.red, overRows(rows[k].colour.red), 3);
        EXPECT_NEAR(got.green, overRows(rows[k].colour.green), 3);
        EXPECT_NEAR(got.blue, overRows(rows[k].colour.blue), 3);
    }
    // Four columns of 21 rows hold 84 of the 104 rows: the macro rows are
    // not shown in a window of this height; a taller one shows them.
    EXPECT_NEAR(probe(83).red, overRows(200), 3);
    click(CRect(300, 300, 301, 301));
    settle();
    EXPECT_FALSE(page->isOverview()) << "any click returns to the page";
}

TEST(LinkOverviewRows, TextsOfTheRows)
{
    using LinkOverview::RowKind;
    const auto& rows = LinkOverview::linkOverviewNames;
    const LinkOverviewRow lfo = rows[0], gainMacro = rows[102], xmModif = rows[103];
    EXPECT_STREQ(rows[3].label, "LFO1 as ENV");
    EXPECT_EQ(rows[3].id, ParamIds::kLfosAsEnv);
    struct Case {
        LinkOverviewRow row;
        const char* label;
        MidiLink link;
        RowKind kind;
        const char* text;
    } cases[] = {
        {lfo, "LFO1 rate", {MidiLink::kNone, 0, 127}, RowKind::kNone, "LFO1 rate: None "},
        {lfo, "LFO1 rate", {12, 5, 99}, RowKind::kController, "LFO1 rate: 12,min:5 max:99 "},
        {lfo, "LFO1 rate", {MidiLink::kAftertouch, 3, 90}, RowKind::kAftertouch, "LFO1 rate: AT,min:3 max:90 "},
        {lfo, "LFO1 rate", {MidiLink::kVelocity, 0, 127}, RowKind::kVelocity, "LFO1 rate: Velo,min:0 max:127 "},
        {lfo, "LFO1 rate", {128, 0, 127}, RowKind::kInvalid, ""},
        {lfo, "LFO1 rate", {-4, 0, 127}, RowKind::kInvalid, ""},
        {gainMacro, "Gain Macro", {7, 1, 2}, RowKind::kMacro, "Gain Macro: 45,min:0 max:127 "},
        {xmModif, "XM Modif", {MidiLink::kNone, 0, 127}, RowKind::kMacro, "XM Modif: 46,min:0 max:127 "},
    };
    for (const Case& c : cases) {
        char text[128];
        EXPECT_EQ(LinkOverview::rowText(c.row, c.label, c.link, text, sizeof text), c.kind) << c.text;
        EXPECT_STREQ(text, c.text);
    }
    // A label as long as the row's text allows is cut, not overrun.
    const std::string longLabel(200, 'x');
    char text[128];
    LinkOverview::rowText(lfo, longLabel.c_str(), {1, 0, 127}, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(127, 'x'));
}

namespace {

// Root-mean-square of the left channel from second a to second b.
double rms(const WavData& w, double a, double b)
{
    const uint64_t from = (uint64_t)(a * w.sampleRate), to = (uint64_t)(b * w.sampleRate);
    double sum = 0;
    for (uint64_t f = from; f < to && f < w.frames; ++f) {
        const double v = w.samples[f * (uint64_t)w.channels];
        sum += v * v;
    }
    return to > from ? std::sqrt(sum / (double)(to - from)) : 0.0;
}

void writeFile(const std::string& path, const void* data, size_t size)
{
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), (std::streamsize)size);
}

} // namespace

// On a factory preset, the page links the master gain to controller 7; the
// program's state, saved as a host saves it, is played through the plug-in
// binary with a held note while controller 7 goes from 0 to 127 and back
// (and controller 8 moves in between): the note is heard only while
// controller 7 is up. The state saved before the edit plays throughout.
TEST_F(LinkPageTest, ALinkWrittenByThePageMovesItsParameterThroughThePluginBinary)
{
    std::string preset = std::string(TESSARINE_SOURCE_DIR) + "/resources/factory/Presets/Tessarine/HRN Bright Trumpet.xml";
    editor->filePresetParser(preset.data(), 1);
    ASSERT_EQ(link(ParamIds::kMasterGain).source, MidiLink::kNone);
    ASSERT_GT(plug->getParameter(ParamIds::kMasterGain), 0.1f);
    ASSERT_TRUE(open());
    void* chunk = nullptr;
    const VstInt32 size = plug->getChunk(&chunk, true);
    ASSERT_GT(size, 0);
    const std::string before = tempPath("link_before.bin");
    writeFile(before, chunk, (size_t)size);

    CMidiSplash* page = openPage(ParamIds::kMasterGain);
    settle();
    type(page->getCcEdit(), "7");
    settle();
    click(page->getOkRect());
    ASSERT_EQ(link(ParamIds::kMasterGain).source, 7);
    chunk = nullptr;
    ASSERT_EQ(plug->getChunk(&chunk, true), size);
    const std::string after = tempPath("link_after.bin");
    writeFile(after, chunk, (size_t)size);

    // 480 ticks a beat at 120 beats a minute: 960 ticks a second. Channel 1.
    const Bytes track = cat({
        {0x00, 0xB0, 7, 0},          // controller 7 at 0
        {0x00, 0x90, 57, 100},       // a held note
        {0x83, 0x60, 0xB0, 7, 127},  // 0.5 s: controller 7 at 127
        {0x83, 0x60, 0xB0, 8, 0},    // 1.0 s: another controller moves nothing
        {0x83, 0x60, 0xB0, 7, 0},    // 1.5 s: controller 7 back at 0
        {0x83, 0x60, 0x80, 57, 0},   // 2.0 s
        endOfTrack(),
    });
    const Bytes midi = smf(0, 480, {track});
    const std::string mid = tempPath("link.mid");
    writeFile(mid, midi.data(), midi.size());

    std::string out;
    const std::string plugin = TESSARINE_PLUGIN_PATH;
    WavData linked, unlinked;
    std::string error;
    for (auto [state, wav] : {std::pair{after, &linked}, std::pair{before, &unlinked}}) {
        const std::string file = tempPath("link.wav");
        ASSERT_EQ(runTool("render " + plugin + " '" + mid + "' '" + file + "' --tail 0 --chunk '" + state + "'", &out),
                  0)
            << out;
        ASSERT_TRUE(readWavFile(file, wav, &error)) << error;
        std::remove(file.c_str());
    }
    const double down = rms(linked, 0.1, 0.45), up = rms(linked, 0.6, 0.95), other = rms(linked, 1.1, 1.45),
                 backDown = rms(linked, 1.7, 1.95);
    EXPECT_LT(down, 1e-4);
    EXPECT_GT(up, 1e-3);
    EXPECT_GT(other, 1e-3) << "controller 8 leaves the gain up";
    EXPECT_LT(backDown, up / 20);
    EXPECT_GT(rms(unlinked, 0.1, 0.45), 1e-3) << "without the link controller 7 moves nothing";
    EXPECT_GT(rms(unlinked, 1.7, 1.95), 1e-3);
    for (const std::string& f : {before, after, mid})
        std::remove(f.c_str());
}

namespace {
CMidiSplash* pageIn(CFrame* frame)
{
    for (long i = 0; i < frame->getNbViews(); ++i)
        if (frame->getView(i)->isTypeOf("CMidiSplash"))
            return static_cast<CMidiSplash*>(frame->getView(i));
    return nullptr;
}
} // namespace

// The link gesture on a control's cover opens the page of its parameter;
// a plain left click still works the control; while a page is open no
// other opens, and after "OK" the gesture opens one again.
TEST_F(LinkPageTest, TheLinkGestureOnAControlOpensItsPage)
{
    ASSERT_TRUE(open());
    const CRect knob(40, 40, 60, 60);
    struct Gesture {
        long buttons;
        bool opens;
    } gestures[] = {
        {kRButton, true},
        {kLButton | kControl, true},
        {kLButton | kApple, true},
        {kLButton, false},
        {kLButton | kShift, false},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.buttons);
        click(knob, g.buttons);
        CMidiSplash* page = pageIn(frame());
        ASSERT_EQ(page != nullptr, g.opens);
        if (!page)
            continue;
        EXPECT_STREQ(page->getTitle(), "Master Gain");
        EXPECT_EQ(page->getTag(), EditorTags::kMidiLinkBase + ParamIds::kMasterGain);
        settle();
        // The covers open no second page while this one is open, even when
        // a gesture reaches one past the page.
        for (long i = 0; i < frame()->getNbViews(); ++i)
            if (frame()->getView(i)->isTypeOf("CMidiLearn")) {
                CPoint p(50, 50);
                frame()->getView(i)->onMouseDown(p, kRButton);
            }
        long pages = 0;
        for (long i = 0; i < frame()->getNbViews(); ++i)
            pages += frame()->getView(i)->isTypeOf("CMidiSplash");
        EXPECT_EQ(pages, 1);
        click(page->getOkRect());
        EXPECT_EQ(pageIn(frame()), nullptr);
    }
    const std::vector<std::pair<int32_t, float>> calls = {
        {EditorTags::kMidiLinkBase + ParamIds::kMasterGain, 1.f}, {EditorTags::kMidiLinkBase + ParamIds::kMasterGain, 0.f}};
    EXPECT_EQ(editor->pageCalls.size(), 6u);
    EXPECT_TRUE(std::equal(calls.begin(), calls.end(), editor->pageCalls.begin()));
}
