// The tuning bars, the held-note list and the note display.
#include "ViewFixture.h"

#include "CNoteDisplay.h"
#include "CParamDisplay.h"
#include "CTuningControl.h"
#include "HeldNotes.h"
#include "ParamId.h"
#include "myEditor.h"
#include "support/VstEventList.h"

#include <cmath>
#include <cstring>

using namespace viewtest;

namespace {
// Checks the path from mouse or MIDI input to what the tuning and note views show. Dragging on the
// bars writes plug-in parameters numbered from kFirst, one per bar, and the tests read them back
// from the plug-in. Held notes live in a plain array with a count: HeldNotes::watch changes both
// for each MIDI message and says whether a redraw is due, and CNoteDisplay::noteText turns the
// same pair into a name. The last test joins the ends by sending events to the plug-in and reading
// the list its editor kept.
constexpr int kFirst = ParamIds::kStringTuningFirst;
constexpr int kBars = 37;
const CColor kBarBack = {30, 32, 33, 255};
const CColor kFlat = {192, 171, 111, 255};
const CColor kSharp = {136, 171, 192, 255};

// 37 bars of 4 pixels from x = 10, 100 pixels high from y = 20.
class TuningTest : public ViewTest {
protected:
    CTuningControl* bars = nullptr;
    void SetUp() override { bars = add(new CTuningControl(plug.get(), kFirst, kBars, CRect(10, 20, 158, 120), nullptr, 11000)); }
    // A pixel in the middle of the bar: bar 5 covers 30 to 33, and this gives 32.
    static CCoord barX(int i) { return 10 + 4 * i + 2; }
    float value(int i) { return plug->_getParam(kFirst + i); }
};
} // namespace

TEST_F(TuningTest, BarsShowTheirValuesTheHeldNoteAndTheDraggedBar)
{
    // Level lines at int(v x 98 + 1.5) below the top.
    const struct {
        // Values grow downwards. The lines fall at int(1.5) = 1, int(50.5) = 50 and int(99.5) = 99
        // below the top. The exact centre, 0.5, still has the flat colour.
        float v;
        CCoord line;
        CColor colour;
        // A row counted from the top of the frame, well away from the level line, where the bar's
        // background must show.
        CCoord emptyRow;
    } cases[] = {{0.f, 20 + 1, kFlat, 100}, {0.5f, 20 + 50, kFlat, 30}, {1.f, 20 + 99, kSharp, 50}};
    for (int i = 0; i < 3; ++i)
        plug->_setParam(kFirst + i, cases[i].v);
    redraw();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("value " + std::to_string(cases[i].v));
        EXPECT_COLOR(shown(barX(i), cases[i].line), cases[i].colour);
        EXPECT_COLOR(shown(barX(i), cases[i].emptyRow), kBarBack);
    }
    // The held note raises the background's blue by 72, from 33 to 105, and a dragged bar raises
    // the green by the same amount, from 32 to 104. Passing -1 means no note and restores the
    // plain colour.
    bars->setNoteBar(4);
    EXPECT_COLOR(at(barX(4), 40), (CColor{30, 32, 105, 255}));
    bars->setNoteBar(-1);
    EXPECT_COLOR(at(barX(4), 40), kBarBack);
}

TEST_F(TuningTest, DraggingSetsTheBarUnderThePointer)
{
    mouse.down(barX(5), 70); // half way down: in tune
    EXPECT_FLOAT_EQ(value(5), 0.5f);
    ASSERT_NE(bars->getPopup(), nullptr);
    EXPECT_TRUE(frame->isChild(bars->getPopup()));
    EXPECT_COLOR(at(barX(5), 40), (CColor{30, 104, 33, 255})) << "the dragged bar lights";
    // The mean is 45, which is 25 of the 100 pixels below the top, so 0.25. Without the averaging
    // this move would give 0.
    mouse.move(barX(5), 20); // the mean of 70 and 20: a quarter down
    EXPECT_FLOAT_EQ(value(5), 0.25f);
    mouse.move(barX(6), -500);
    mouse.move(barX(6), -500);
    EXPECT_FLOAT_EQ(value(6), 0.f) << "above the view";
    mouse.move(barX(7), 900);
    mouse.move(barX(7), 900);
    EXPECT_FLOAT_EQ(value(7), 1.f) << "below the view";
    EXPECT_FLOAT_EQ(value(5), 0.25f) << "other bars keep their values";
    mouse.up(barX(7), 900);
    EXPECT_EQ(bars->getPopup(), nullptr);
    EXPECT_EQ(frame->getNbViews(), 1);
    EXPECT_COLOR(at(barX(5), 100), kBarBack);
    // Three bars changed, yet there is one begin and one end, both under the control's tag and not
    // the parameters' numbers.
    EXPECT_EQ(editor.edits, (std::vector<std::string>{"begin 11000", "end 11000"}));

    // A new drag starts from the pointer, not from where the last one ended.
    mouse.down(barX(8), 45);
    // Averaged with the last drag's 900, this press would land below the view and give 1.
    EXPECT_FLOAT_EQ(value(8), 0.25f);
    // Leaving sideways ends the edit once, as a mouse-up would.
    mouse.move(200, 45);
    EXPECT_EQ(bars->getPopup(), nullptr);
    const float before = value(9);
    mouse.move(barX(9), 90);
    EXPECT_FLOAT_EQ(value(9), before) << "no edit after the end";
    mouse.up(200, 45);
    // Two pairs in total, so neither the later move nor the mouse-up added an edit.
    EXPECT_EQ(editor.edits.size(), 4u);
}

TEST_F(TuningTest, ControlResetsBarsToTheCentre)
{
    for (int i = 0; i < kBars; ++i)
        plug->_setParam(kFirst + i, 0.9f);
    // Pressing with Control resets the whole set, although the pointer is on bar 3 alone.
    mouse.click(barX(3), 50, kLButton | kControl);
    for (int i = 0; i < kBars; ++i)
        ASSERT_FLOAT_EQ(value(i), 0.5f) << i;
    EXPECT_EQ(frame->getNbViews(), 1) << "no pop-up for a reset";

    for (int i = 0; i < kBars; ++i)
        plug->_setParam(kFirst + i, 0.9f);
    // Pressed without Control, and row 110 stands for 0.9, so bar 0 keeps its value. The moves
    // then hold Control, which resets just the bar under the pointer, and bar 1 is skipped.
    mouse.down(barX(0), 110);
    mouse.move(barX(2), 110, kLButton | kControl);
    mouse.move(barX(3), 110, kLButton | kControl);
    mouse.up(barX(3), 110);
    EXPECT_FLOAT_EQ(value(0), 0.9f);
    EXPECT_FLOAT_EQ(value(1), 0.9f) << "not passed over";
    EXPECT_FLOAT_EQ(value(2), 0.5f);
    EXPECT_FLOAT_EQ(value(3), 0.5f);
}

TEST_F(TuningTest, BarsNarrowerThanAPixelIgnoreTheMouse)
{
    // The narrow control takes the fixture's place, so the view count of 1 below still shows that
    // no pop-up was added.
    frame->removeView(bars);
    // 37 bars share 20 pixels, about 0.54 each. Cut to whole pixels that is 0, which cannot be
    // used to work out the bar under the pointer.
    bars = add(new CTuningControl(plug.get(), kFirst, kBars, CRect(10, 20, 30, 120), nullptr, 11000));
    plug->_setParam(kFirst, 0.3f);
    redraw();
    mouse.down(12, 40);
    mouse.move(13, 100);
    mouse.up(13, 100);
    EXPECT_FLOAT_EQ(value(0), 0.3f);
    EXPECT_EQ(frame->getNbViews(), 1);
}

TEST(TuningPopup, ShowsSignedCents)
{
    const struct {
        float cents;
        const char* text;
    } cases[] = {{-50.f, "cent -50"}, {50.f, "cent 50"}, {0.f, "cent 0"}, {-1.f, "cent -1"}, {12.f, "cent 12"}};
    for (const auto& c : cases) {
        char text[256];
        CTuningControl::cPopUp(c.cents, text);
        EXPECT_STREQ(text, c.text);
    }
}

// The high half of the status byte gives the kind of message and the low half the channel, so 0x9F
// and 0x90 are both note-ons. A true result asks for a redraw.
TEST(HeldNotes, FollowNoteOnsAndOffsOnEveryChannel)
{
    uint8_t notes[HeldNotes::kSlots] = {};
    int32_t count = 0;
    auto list = [&] { return std::vector<int>(notes, notes + count); };
    EXPECT_TRUE(HeldNotes::watch(notes, count, 0x90, 60, 100));
    EXPECT_TRUE(HeldNotes::watch(notes, count, 0x9F, 64, 1));
    EXPECT_TRUE(HeldNotes::watch(notes, count, 0x93, 60, 90)) << "struck again: listed twice";
    EXPECT_EQ(list(), (std::vector<int>{60, 64, 60}));
    EXPECT_FALSE(HeldNotes::watch(notes, count, 0x80, 61, 0)) << "not held: no redraw";
    EXPECT_FALSE(HeldNotes::watch(notes, count, 0xB0, 60, 0)) << "a controller";
    EXPECT_FALSE(HeldNotes::watch(notes, count, 0xE0, 64, 0)) << "a bend";
    EXPECT_TRUE(HeldNotes::watch(notes, count, 0x85, 60, 64)) << "one note-off removes both";
    EXPECT_EQ(list(), (std::vector<int>{64}));
    EXPECT_TRUE(HeldNotes::watch(notes, count, 0x90, 64, 0)) << "velocity 0 is a note-off";
    EXPECT_EQ(count, 0);

    // The list is empty at this point, so these notes, 40 to 71, fill it exactly.
    for (int n = 0; n < 32; ++n)
        HeldNotes::watch(notes, count, 0x90, (uint8_t)(40 + n), 100);
    EXPECT_TRUE(HeldNotes::watch(notes, count, 0x90, 100, 100)) << "a 33rd note still redraws";
    EXPECT_EQ(count, 32) << "but is not recorded";
    // Note 100 was never recorded, so its release finds nothing to remove.
    HeldNotes::watch(notes, count, 0x80, 100, 0);
    EXPECT_EQ(count, 32);
    HeldNotes::watch(notes, count, 0x80, 40, 0);
    EXPECT_EQ(count, 31);
    // Removing the first note moves the others down, so the list keeps the order of playing
    // without a gap.
    EXPECT_EQ(notes[0], 41);
}

TEST(NoteDisplay, NamesTheOneHeldNote)
{
    // The octave is the note divided by 12, less 2, and the remainder picks the name: 60 is 5 x 12
    // + 0, hence C 3, and 127 is 10 x 12 + 7, hence G 8.
    const struct {
        std::vector<uint8_t> held;
        const char* text;
    } cases[] = {
        {{}, "OFF"},         {{60}, "C 3"},       {{0}, "C -2"},      {{127}, "G 8"},
        {{69}, "A 3"},       {{60, 64}, "Chord"}, {{255}, "D# 19"}, // a byte no keyboard sends
    };
    for (const auto& c : cases) {
        uint8_t notes[HeldNotes::kSlots] = {};
        std::copy(c.held.begin(), c.held.end(), notes);
        const int32_t count = (int32_t)c.held.size();
        char text[16];
        CNoteDisplay::noteText(notes, count, text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST_F(ViewTest, NoteDisplayPaintsItsBackgroundAtEveryDrawing)
{
    uint8_t notes[HeldNotes::kSlots] = {60};
    int32_t count = 1;
    const CColor back = {10, 200, 30, 255};
    add(new CNoteDisplay(CRect(0, 0, 80, 20), nullptr, 0, notes, count, back, CColor{255, 255, 255, 255}));
    // This pixel and the next lie by opposite corners, clear of centred text, so the whole area
    // must have been filled.
    EXPECT_COLOR(at(1, 1), back);
    EXPECT_COLOR(at(78, 18), back);
}

// The plug-in's MIDI input reaches the editor's held-note list, with data
// bytes read as the engine plays them.
TEST(HeldNotes, TheEditorKeepsThemFromThePluginsMidiInput)
{
    // Derives from the editor to reach its list, which the test could not read from outside.
    struct Editor : myEditor {
        using myEditor::myEditor;
        std::vector<int> held() const { return std::vector<int>(heldNotes, heldNotes + heldNoteCount); }
    };
    // Static so that the lambda can assign it without a capture, which a conversion to a plain
    // function pointer would not allow.
    static Editor* made = nullptr;
    std::unique_ptr<CPlectrane> plug(new CPlectrane(nullptr, [](CPlectrane* p) -> EditorHooks* {
        made = new Editor(p);
        return made;
    }));
    ASSERT_NE(made, nullptr);
    VstEventList events;
    // The second note is 0xC0, which becomes 64 without its high bit. The third has velocity 0
    // after the same cut, so it acts as a note-off for 67, which is not held.
    events.add(0, 0x90, 60, 100).add(0, 0x91, 0x80 | 64, 100).add(0, 0x90, 67, 0x80);
    plug->processEvents(events.events());
    EXPECT_EQ(made->held(), (std::vector<int>{60, 64})) << "high bits dropped; velocity 0x80 is 0";
    VstEventList offs;
    offs.add(0, 0x80, 60, 0);
    plug->processEvents(offs.events());
    EXPECT_EQ(made->held(), (std::vector<int>{64}));
}
