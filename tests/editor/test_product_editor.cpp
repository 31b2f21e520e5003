// The product editor over a plug-in built here, on layouts read from memory:
// what open adds after the skin (covers, setup menu, LFO views, macro
// knobs), the product's skin elements and their faults, the choice between
// the two controls of id 95, the tuning panel, the engine's redraw
// requests, the held notes, and the in-window dialogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "CFrame.h"
#include "CKnob.h"
#include "CMidiLearn.h"
#include "CMidiSplash.h"
#include "CNoteDisplay.h"
#include "COptionMenu.h"
#include "CPlectrane.h"
#include "CSkinHelper.h"
#include "CTuningBackground.h"
#include "CTuningControl.h"
#include "CubicDelay.h"
#include "LfoSmallViews.h"
#include "ParamId.h"
#include "ShowBitmap.h"
#include "ShowMagnitude.h"
#include "VerticalSwitchScaled.h"
#include "SkinFolders.h"
#include "cCustomDialogue.h"
#include "myEditor.h"
#include "xmlReader.h"

namespace {

using skintest::DataFolder;
using skintest::Messages;
using skintest::writePng;

// The parameters the host was told about (audioMasterAutomate).
std::vector<std::pair<int32_t, float>> g_automation;

// The callback the plug-in is built with. It answers 0 to whatever it is asked and keeps
// automation calls in the order they come, so a test can compare both the values and their
// sequence. Other opcodes leave no trace.
VstIntPtr recordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt)
{
    if (opcode == audioMasterAutomate)
        g_automation.push_back({index, opt});
    return 0;
}

// Makes the frame reachable from the fixture, which has to look through the views and send mouse
// events to them. Everything else is the real editor with its inherited constructors.
class TestEditor : public myEditor {
public:
    using myEditor::myEditor;
    CFrame* getFrame() override { return frame; }
};

// The parts of a layout the cases share: knobs of a 20 x 20 strip.
std::string knob(int id, int x = 0, int y = 0)
{
    // The strip is the 20 x 200 picture that SetUp writes, so a 20 x 20 knob has ten images'
    // height to take from. The same id may be used for several knobs at different places.
    return "<knob x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" w=\"20\" h=\"20\" id=\""
           + std::to_string(id) + "\" stackbmp=\"y\" bitmap_handle=\"strip.png\"/>";
}
// The knob and the switcher both stand for id 95 and take turns being visible, while the on/off
// button with id 190 picks between them. The 5 entries are the positions that the scaled switch
// test counts.
const std::string kSubOscViews = knob(ParamIds::kWaveToNoise, 100, 10)
                                 + "<onoff x=\"130\" y=\"10\" id=\"190\" bitmap_handle=\"onoff.png\"/>"
                                   "<Sub_Osc_Switcher x=\"100\" y=\"40\" entries=\"5\"/>";
// The two bar views cover neighbouring id ranges without a gap: 96 to 132 for the first (96 + 37 =
// 133) and 133 to 169 for the second. The redraw test relies on this when it sets ids 100 and 140.
// The bars overlap the EQ display's place, as the two panels are never shown together.
const std::string kPanelViews = "<AP_EQ_Display x=\"0\" y=\"300\" w=\"200\" h=\"100\" id=\"1\"/>" + knob(179, 210, 300)
                                + knob(180, 240, 300)
                                + "<Tuning x=\"0\" y=\"300\" w=\"200\" h=\"40\" id=\"11000\" base=\"96\" count=\"37\" "
                                  "bitmap_bk=\"tuning.png\"/>"
                                  "<Tuning x=\"0\" y=\"350\" w=\"200\" h=\"40\" id=\"11001\" base=\"133\" count=\"37\"/>";

// Each test gets a fresh plug-in, an editor attached to it and a skin folder with small generated
// pictures. A test calls open with the elements it wants, drives the editor or the frame, and
// calls close before opening another layout. Leaving the last one open is allowed, since TearDown
// destroys the editor.
class ProductEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list is global and outlives a test, so it is emptied before the plug-in exists.
        // Whatever the set-up itself reports stays in it, which is why a test that compares the
        // list clears it again first.
        g_automation.clear();
        plug.reset(new CPlectrane(&recordingHost));
        editor.reset(new TestEditor(plug.get()));
        // Without this the plug-in would not know the editor, and its redraw requests and
        // parameter changes from the host would not arrive there.
        plug->setEditorHooks(editor.get());
        data.skin("s");
        const std::string s = data.path() + "s/";
        writePng(s + "back.png", 771, 500);
        writePng(s + "tall.png", 771, 580);
        writePng(s + "strip.png", 20, 200);
        writePng(s + "onoff.png", 10, 20);
        // None of the layouts names this picture. Its 50 rows are the limit meant by the switch
        // case with 51 entries, one more than there are rows.
        writePng(s + "x5vswitch.png", 30, 50);
        writePng(s + "tuning.png", 400, 120);
        // Drops what was reported while building, so that later comparisons see the test's own
        // messages and nothing else.
        messages.take();
    }
    void TearDown() override
    {
        // The order matters: the plug-in lets go of the editor before the editor is destroyed, and
        // the editor goes before the plug-in it was built on. Otherwise one of them could call
        // through a pointer to an object already gone.
        plug->setEditorHooks(nullptr);
        editor.reset(); // closes an open editor
        plug.reset();
    }
    bool open(const std::string& elements, const char* background = "back.png")
    {
        // The background comes first because a product element placed before it is refused with a
        // message. One case therefore builds its own text instead of calling this.
        const std::string xml = "<GUI><background filename=\"" + std::string(background) + "\"/>" + elements + "</GUI>";
        // The tree and the helper below both end with this function while the editor stays open,
        // so nothing the editor keeps may point into them.
        std::unique_ptr<xmltag_tag, void (*)(xmltag_tag*)> tree(readXMLMemory(xml.data(), xml.size()), freeTag);
        CSkinHelper helper(kHeadlessWindow, false, data.path(), 1);
        return editor->openSkin(kHeadlessWindow, tree.get(), helper);
    }
    CFrame* frame() { return editor->getFrame(); }
    // Gives the frame's direct children of one type in frame order, or an empty list when no frame
    // is open. The cast is unchecked, so T must be the class that the type name stands for, or a
    // base of it such as CView.
    template <class T>
    std::vector<T*> viewsOf(const char* type)
    {
        std::vector<T*> out;
        for (long i = 0; frame() && i < frame()->getNbViews(); ++i)
            if (frame()->getView(i)->isTypeOf(type))
                out.push_back(static_cast<T*>(frame()->getView(i)));
        return out;
    }
    // Returns the first control with the tag, or null; views that are not controls are passed over
    // by the dynamic cast. A cover has its own tag, the link base plus the id, so asking for 3
    // finds the knob and not its cover. Needs an open frame.
    CControl* tagged(long tag)
    {
        for (long i = 0; i < frame()->getNbViews(); ++i) {
            CControl* c = dynamic_cast<CControl*>(frame()->getView(i));
            if (c && c->getTag() == tag)
                return c;
        }
        return nullptr;
    }
    // A higher index means a view added later, which lies over the earlier ones. The result is -1
    // when the view is not a direct child of the frame.
    long indexOf(CView* v)
    {
        for (long i = 0; i < frame()->getNbViews(); ++i)
            if (frame()->getView(i) == v)
                return i;
        return -1;
    }

    // Members are destroyed from last to first, so the skin folder and the message recorder
    // outlast the plug-in and the editor that may still use them.
    DataFolder data;
    Messages messages;
    std::unique_ptr<CPlectrane> plug;
    std::unique_ptr<TestEditor> editor;
};

// Compares the four edges, not a size: an element at x 10 with width 100 has its right edge at
// 110. The checks do not stop the test, so a wrong rectangle reports each edge that is off.
void expectRect(const CRect& r, CCoord left, CCoord top, CCoord right, CCoord bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST_F(ProductEditorTest, OpenPlacesTheLfoViewsAndTheSetupMenuByTheFramesSize)
{
    // With no elements at all, whatever is found in the frame was added by open itself.
    ASSERT_TRUE(open(""));
    auto lfo = viewsOf<myEditor::cLFOSmallViews>("cLFOSmallViews");
    ASSERT_EQ(lfo.size(), 2u);
    // Both views are 47 wide and 11 high, and the second lies 142 to the right of the first.
    expectRect(lfo[0]->getViewSize(), 50, 5, 97, 16);
    expectRect(lfo[1]->getViewSize(), 192, 5, 239, 16);
    EXPECT_EQ(lfo[0]->getTag(), EditorTags::kLfoViews);
    editor->close();

    // Under the wizard menu, by a 116th of the frame's height.
    ASSERT_TRUE(open("<wizard x=\"10\" y=\"20\" w=\"100\" h=\"20\" source=\"sound wizard.xml\"/>", "tall.png"));
    // A null result stays null through the cast, so the check below still catches a missing menu
    // before it is used.
    COptionMenu* setup = static_cast<COptionMenu*>(tagged(EditorTags::kSetupMenu));
    ASSERT_NE(setup, nullptr);
    // The wizard menu ends at 20 + 20 = 40 and the gap is 580 / 116 = 5, which gives the top of
    // 45. Left edge, width and height are the wizard menu's own.
    expectRect(setup->getViewSize(), 10, 45, 110, 65);
    // Has to stop the test on failure, because entry 8 is read below and exists only with nine
    // entries.
    ASSERT_EQ(setup->getNbEntries(), 9);
    EXPECT_TRUE(setup->getEntry(0)->isTitle());
    EXPECT_TRUE(setup->getEntry(1)->isSeparator());
    EXPECT_STREQ(setup->getEntry(8)->getTitle(), "Reset Tuning table");
}

TEST_F(ProductEditorTest, EveryParameterControlGetsACoverOnTopThatPassesTheLeftButtonOn)
{
    // Set before opening, so the check on the macro knob further down shows that open copies the
    // current value into it.
    plug->_setParam(ParamIds::kGainMacro, 0.25f);
    ASSERT_TRUE(open(knob(37, 10, 40) + knob(37, 40, 40) + knob(3, 70, 40) + knob(179, 100, 40)
                     + knob(EditorTags::kMidiLinkBase + 5, 130, 40)));
    auto covers = viewsOf<CMidiLearn>("CMidiLearn");
    // The three are the two knobs with id 37, which get a cover each, and the knob with id 3.
    ASSERT_EQ(covers.size(), 3u); // none for the macro knob or the stray link tag
    // The cover for id 3 comes first although its knob is third in the skin, so the order of
    // covers must not be taken for the order of the elements.
    EXPECT_EQ(covers[0]->getTag(), EditorTags::kMidiLinkBase + 3);
    for (CMidiLearn* cover : covers) {
        CControl* covered = cover->getWrappedControl();
        ASSERT_NE(covered, nullptr);
        EXPECT_EQ(cover->getTag(), EditorTags::kMidiLinkBase + covered->getTag());
        EXPECT_EQ(cover->getViewSize(), covered->getViewSize());
        // A cover below its control would never be asked about a click, since the topmost view at
        // a point comes first.
        EXPECT_GT(indexOf(cover), indexOf(covered));
    }
    EXPECT_FLOAT_EQ(editor->getGainMacroKnob()->getValue(), 0.25f);

    // A left drag works the knob under the cover; a right click does not.
    CControl* k3 = covers[0]->getWrappedControl();
    // Parameter and knob both start from 0, so that a drag upwards is bound to raise the value and
    // the right click can be seen to leave it alone.
    plug->_setParam(3, 0.f);
    k3->setValue(0.f);
    // The press is inside the knob, which spans 70 to 90 by 40 to 60, and the release at y 30 is
    // above it. The drag must therefore go on after the pointer has left the knob.
    CPoint down(72, 58), up(78, 30);
    long right = kRButton, left = kLButton;
    frame()->onMouseDown(down, right);
    frame()->onMouseUp(down, right);
    EXPECT_FLOAT_EQ(plug->_getParam(3), 0.f);
    // It opens the knob's link page instead, which "OK" closes.
    auto pages = viewsOf<CMidiSplash>("CMidiSplash");
    ASSERT_EQ(pages.size(), 1u);
    CPoint ok = pages[0]->getOkRect().getTopLeft();
    frame()->onMouseDown(ok, left);
    frame()->onMouseUp(ok, left);
    EXPECT_TRUE(viewsOf<CMidiSplash>("CMidiSplash").empty());
    frame()->onMouseDown(down, left);
    frame()->onMouseMoved(up, left);
    frame()->onMouseUp(up, left);
    EXPECT_GT(plug->_getParam(3), 0.f);
    EXPECT_EQ(frame()->getFocusView(), k3);

    // The link pages open and close through the editor: only covers change,
    // the skin's knob with a link tag is left alone.
    editor->userSetParameter(EditorTags::kMidiLinkBase + 3, 1.f);
    for (CMidiLearn* cover : covers)
        EXPECT_TRUE(cover->isPageOpen());
    editor->userSetParameter(EditorTags::kMidiLinkBase + 3, 0.f);
    for (CMidiLearn* cover : covers)
        EXPECT_FALSE(cover->isPageOpen());
    // A click on the EQ curve (its tag shares the wrappers' bit) opens no page.
    editor->userSetParameter(EditorTags::kEqCurveView, 1.f);
    for (CMidiLearn* cover : covers)
        EXPECT_FALSE(cover->isPageOpen());

    // A hidden control's cover lets clicks through.
    k3->setVisible(false);
    EXPECT_FALSE(covers[0]->hitTest(down, left));
}

// One layout element and its expected outcome. The messages are the full list in order, so an
// empty list means that nothing may be reported.
struct ProductElementCase {
    const char* what;
    std::string elements;
    std::vector<std::string> messages;
    const char* view; // the type the element adds, or null when it adds none
};

TEST_F(ProductEditorTest, ProductElementsAreBuiltOrDroppedWithTheirMessageAndTheRestOpens)
{
    const ProductElementCase cases[] = {
        {"a pluck display", "<PluckDisplay x=\"1\" y=\"1\" w=\"50\" h=\"40\" id=\"7\"/>", {}, "ShowBitmap"},
        {"a pluck display without id", "<PluckDisplay x=\"1\" y=\"1\" w=\"50\" h=\"40\"/>",
         {"Skin Error|Missing tag id for object PluckDisplay"}, nullptr},
        {"a pluck display on a missing bitmap",
         "<PluckDisplay x=\"1\" y=\"1\" w=\"50\" h=\"40\" id=\"7\" bitmap_bk=\"nope.png\"/>",
         {"Bitmap not found|nope.png"}, nullptr},
        {"an EQ display", "<ap_eq_display x=\"1\" y=\"1\" w=\"50\" h=\"40\" id=\"3\"/>", {}, "ShowMagnitude"},
        {"an EQ display without h", "<AP_EQ_Display x=\"1\" y=\"1\" w=\"50\" id=\"3\"/>",
         {"Skin Error|Missing tag h for object AP_EQ_Display"}, nullptr},
        {"a note display", "<NoteDisplay x=\"1\" y=\"1\" w=\"50\" h=\"15\" id=\"4\" fontcolor=\"FFFFFF\" backcolor=\"0\"/>",
         {}, "CNoteDisplay"},
        {"a note display without its back colour",
         "<NoteDisplay x=\"1\" y=\"1\" w=\"50\" h=\"15\" id=\"4\" fontcolor=\"FFFFFF\"/>",
         {"Skin Error|Missing tag backcolor for object NoteDisplay"}, nullptr},
        {"a presets display", "<PresetsDisplay x=\"1\" y=\"1\" w=\"100\" h=\"15\" fontcolor=\"E8A33D\"/>", {},
         "CDisplay"},
        {"a presets display without colour", "<PresetsDisplay x=\"1\" y=\"1\" w=\"100\" h=\"15\"/>",
         {"Skin Error|Missing tag fontcolor for object PresetsDisplay"}, nullptr},
        {"a sub-oscillator switch", "<Sub_Osc_Switcher x=\"1\" y=\"1\" entries=\"5\"/>", {}, "CVerticalSwitchScaled"},
        {"a sub-oscillator switch of no entries", "<Sub_Osc_Switcher x=\"1\" y=\"1\" entries=\"0\"/>",
         {"Skin Error|Error calculating value of tag entries for object Sub_Osc_Switcher"}, nullptr},
        {"a sub-oscillator switch of more entries than rows", "<Sub_Osc_Switcher x=\"1\" y=\"1\" entries=\"51\"/>",
         {"Skin Error|Error calculating value of tag entries for object Sub_Osc_Switcher"}, nullptr},
        {"tuning bars of no bars",
         "<Tuning x=\"1\" y=\"1\" w=\"100\" h=\"40\" id=\"11000\" base=\"96\" count=\"0\"/>",
         {"Skin Error|Error calculating value of tag count for object Tuning"}, nullptr},
        {"tuning bars past the last parameter",
         "<Tuning x=\"1\" y=\"1\" w=\"100\" h=\"40\" id=\"11000\" base=\"170\" count=\"37\"/>",
         {"Skin Error|Error calculating value of tag count for object Tuning"}, nullptr},
        {"tuning bars without base", "<Tuning x=\"1\" y=\"1\" w=\"100\" h=\"40\" id=\"11000\" count=\"37\"/>",
         {"Skin Error|Missing tag base for object Tuning"}, nullptr},
        {"a product element before the background", "!<PluckDisplay x=\"1\" y=\"1\" w=\"50\" h=\"40\" id=\"7\"/>",
         {"Skin Error|Element PluckDisplay comes before the background: background must be the first element"}, nullptr},
    };
    for (const ProductElementCase& c : cases) {
        SCOPED_TRACE(c.what);
        bool opened;
        if (c.elements[0] == '!') {
            const std::string xml = "<GUI>" + c.elements.substr(1) + "<background filename=\"back.png\"/>" + knob(3)
                                    + "</GUI>";
            std::unique_ptr<xmltag_tag, void (*)(xmltag_tag*)> tree(readXMLMemory(xml.data(), xml.size()), freeTag);
            CSkinHelper helper(kHeadlessWindow, false, data.path(), 1);
            opened = editor->openSkin(kHeadlessWindow, tree.get(), helper);
        } else {
            opened = open(c.elements + knob(3));
        }
        ASSERT_TRUE(opened);
        EXPECT_EQ(messages.take(), c.messages);
        EXPECT_NE(tagged(3), nullptr) << "the rest of the skin is there";
        for (const char* type : {"ShowBitmap", "ShowMagnitude", "CNoteDisplay", "CDisplay", "CVerticalSwitchScaled"})
            EXPECT_EQ(viewsOf<CView>(type).size(), c.view && !strcmp(c.view, type) ? 1u : 0u) << type;
        editor->idle();
        editor->close();
    }
}

// Views that a skin leaves out are null in the editor, so each request has to cope with that. The
// value 0.95 is one for which the switcher would be shown if there were one.
TEST_F(ProductEditorTest, ASkinWithoutProductViewsOpensIdlesAndClosesAndTheRequestsDoNothing)
{
    messages.take();
    ASSERT_TRUE(open(knob(3)));
    editor->set_string_tuner_dirty();
    editor->set_horn_tuner_dirty();
    editor->set_magnitude_plot_dirty();
    editor->midi_watcher(0x90, 60, 100);
    editor->userSetParameter(ParamIds::kPanelSwitchTag, 1.f);
    editor->userSetParameter(ParamIds::kWaveToNoise, 0.95f);
    editor->idle();
    EXPECT_EQ(editor->getTuner(EditorTags::kStringTuner), nullptr);
    EXPECT_EQ(editor->getSubOscSwitcher(), nullptr);
    editor->close();
    EXPECT_TRUE(messages.take().empty());
}

TEST_F(ProductEditorTest, TheSwitcherShowsForWaveTypesAndTheAmountControlOtherwise)
{
    struct {
        float value;
        // The border itself still counts as an amount: 0.92 shows the knob, while 0.95 and 1 show
        // the switcher.
        bool switcher;
    } const atOpen[] = {{0.95f, true}, {0.92f, false}, {0.3f, false}, {1.f, true}};
    for (const auto& c : atOpen) {
        SCOPED_TRACE(c.value);
        // The parameter is set before open, so these rounds test the first choice made from the
        // stored value, not a later change.
        plug->_setParam(ParamIds::kWaveToNoise, c.value);
        ASSERT_TRUE(open(kSubOscViews));
        ASSERT_NE(editor->getSubOscSwitcher(), nullptr);
        EXPECT_EQ(editor->getSubOscSwitcher()->isVisible(), c.switcher);
        EXPECT_EQ(editor->getWaveToNoiseControl()->isVisible(), !c.switcher);
        EXPECT_FLOAT_EQ(editor->getSubOscToggle()->getValue(), c.switcher ? 1.f : 0.f);
        editor->close();
    }

    // From the host: the choice follows by idle.
    plug->_setParam(ParamIds::kWaveToNoise, 0.3f);
    ASSERT_TRUE(open(kSubOscViews));
    // Uses the host's entry point with the editor already open. The views are looked at after
    // idle, because that is when the change has to be visible.
    plug->setParameter(ParamIds::kWaveToNoise, 0.95f);
    editor->idle();
    EXPECT_TRUE(editor->getSubOscSwitcher()->isVisible());
    EXPECT_FALSE(editor->getWaveToNoiseControl()->isVisible());
    plug->setParameter(ParamIds::kWaveToNoise, 0.3f);
    editor->idle();
    EXPECT_FALSE(editor->getSubOscSwitcher()->isVisible());
    EXPECT_FLOAT_EQ(editor->getWaveToNoiseControl()->getValue(), 0.3f);

    // From the user: edits of id 95 reach the host; the toggle picks the
    // first wave type or the middle amount.
    g_automation.clear();
    CControl* amount = editor->getWaveToNoiseControl();
    amount->setValue(0.6f);
    // Setting a control's value does not tell the editor, so the call a mouse edit would cause is
    // made by hand. The same holds for the toggle below.
    editor->valueChanged(amount);
    CControl* toggle = editor->getSubOscToggle();
    toggle->setValue(1.f);
    editor->valueChanged(toggle);
    EXPECT_FLOAT_EQ(plug->_getParam(ParamIds::kWaveToNoise), myEditor::kFirstWaveType);
    toggle->setValue(0.f);
    editor->valueChanged(toggle);
    EXPECT_FLOAT_EQ(plug->_getParam(ParamIds::kWaveToNoise), 0.5f);
    // The toggle has its own tag, 190, but the host must be told about id 95. An entry under the
    // toggle's tag, a repeated one or a different order would fail the comparison.
    const std::vector<std::pair<int32_t, float>> told = {
        {ParamIds::kWaveToNoise, 0.6f}, {ParamIds::kWaveToNoise, myEditor::kFirstWaveType},
        {ParamIds::kWaveToNoise, 0.5f}};
    EXPECT_EQ(g_automation, told);
}

// What the rules after each element decide, wherever in the skin the views
// come: the tuning switches (and only they) step like knobs; the first
// control of id 95 is the amount control unless it is the switcher (then
// there is none, and the switcher stays hidden), and the first control of
// id 190 is the toggle, with second controls of both ids anywhere.
TEST_F(ProductEditorTest, TheRulesAfterTheElementsDecideAsTheirOrderInTheSkinSays)
{
    auto vswitch = [](int id, int x) {
        return "<vswitch x=\"" + std::to_string(x) + "\" y=\"200\" w=\"30\" h=\"10\" id=\"" + std::to_string(id) +
               "\" entries=\"5\" bitmap_handle=\"x5vswitch.png\"/>";
    };
    const std::string amount = knob(ParamIds::kWaveToNoise, 100, 10);
    const std::string secondAmount = knob(ParamIds::kWaveToNoise, 160, 10);
    const std::string toggle = "<onoff x=\"130\" y=\"10\" id=\"190\" bitmap_handle=\"onoff.png\"/>";
    const std::string secondToggle = "<onoff x=\"190\" y=\"10\" id=\"190\" bitmap_handle=\"onoff.png\"/>";
    const std::string switcher = "<Sub_Osc_Switcher x=\"100\" y=\"40\" entries=\"5\"/>";
    const std::string switches = vswitch(ParamIds::kStringCoarse, 0) + vswitch(ParamIds::kStringFine, 40) +
                                 vswitch(ParamIds::kHornCoarse, 80) + vswitch(ParamIds::kHornFine, 120) +
                                 vswitch(ParamIds::kPbRange, 160);
    struct {
        const char* order;
        std::string layout;
        int amountX, toggleX; // the left edge of the chosen amount control and toggle; -1: none
    } const cases[] = {
        {"switches first", switches + amount + toggle + switcher, 100, 130},
        {"switches last", amount + toggle + switcher + switches, 100, 130},
        {"seconds between", amount + switches + secondToggle + switcher + secondAmount + toggle, 100, 190},
        {"second amount first", secondAmount + amount + knob(1) + toggle + switcher, 160, 130},
        {"switcher first", switcher + amount + secondAmount + toggle + secondToggle, -1, 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        plug->_setParam(ParamIds::kWaveToNoise, 0.95f);
        ASSERT_TRUE(open(c.layout));
        for (auto* sw : viewsOf<CVerticalSwitch>("CVerticalSwitch")) {
            if (sw == (CView*)editor->getSubOscSwitcher())
                continue;
            const long tag = sw->getTag();
            const bool tuning = tag == ParamIds::kStringCoarse || tag == ParamIds::kStringFine ||
                                tag == ParamIds::kHornCoarse || tag == ParamIds::kHornFine;
            EXPECT_EQ(sw->getModeKnob(), tuning) << tag;
        }
        ASSERT_NE(editor->getSubOscToggle(), nullptr);
        EXPECT_EQ(editor->getSubOscToggle()->getViewSize().left, c.toggleX);
        ASSERT_NE(editor->getSubOscSwitcher(), nullptr);
        if (c.amountX < 0) {
            EXPECT_EQ(editor->getWaveToNoiseControl(), nullptr);
            EXPECT_FALSE(editor->getSubOscSwitcher()->isVisible());
        } else {
            ASSERT_NE(editor->getWaveToNoiseControl(), nullptr);
            EXPECT_EQ(editor->getWaveToNoiseControl()->getViewSize().left, c.amountX);
            // A wave type at open shows the switcher in the amount's place.
            EXPECT_FALSE(editor->getWaveToNoiseControl()->isVisible());
            EXPECT_TRUE(editor->getSubOscSwitcher()->isVisible());
            EXPECT_FLOAT_EQ(editor->getSubOscToggle()->getValue(), 1.f);
        }
        editor->close();
    }
    EXPECT_TRUE(messages.take().empty());
}

// The wave choice only asks the audio thread to clear the horn rings: the
// ring of a held horn note keeps its contents through the editor's call and
// idle, and the next block starts from an empty ring, so all it holds after
// that block is what the block wrote.
TEST_F(ProductEditorTest, TheWaveChoiceClearsTheHornRingAtTheAudioThreadsNextBlock)
{
    constexpr int kBlock = 64;
    plug->setSampleRate(44100.f);
    plug->setBlockSize(kBlock);
    plug->resume();
    // The sound is set up before the note starts, so the voice has a blown horn and full sustain
    // from its first block and stays active until the end.
    plug->_setParam(ParamIds::kHornGain, 0.4f);
    plug->_setParam(ParamIds::kNoiseHorn, 0.5f); // noise blows the horn
    plug->_setParam(ParamIds::kEnvS, 1.f); // the note holds
    plug->_setParam(ParamIds::kWaveToNoise, 0.3f);
    ASSERT_TRUE(open(kSubOscViews));
    std::vector<float> l(kBlock), r(kBlock);
    float* out[2] = {l.data(), r.data()};
    auto block = [&] { plug->processReplacing(nullptr, out, kBlock); };
    plug->on_note_on(0, 60, 100);
    // Renders twice as many samples as the ring has places, long enough for its contents to pass
    // the half-full mark checked below.
    for (int b = 0; b < 2 * CubicDelay::kSize / kBlock; ++b)
        block();
    ASSERT_GT(plug->activeCount, 0);
    // A reference into the live voice, usable here because the note is never released and no other
    // note is played.
    const CubicDelay& ring = plug->activeVoices[0]->getHornLine();
    auto filled = [&] {
        // Counts the places that are not exactly 0. A sounding ring may hold a few zeros by
        // chance, so the checks ask for more than half and not for a full ring.
        return (int)std::count_if(std::begin(ring.buffer), std::end(ring.buffer), [](float v) { return v != 0.f; });
    };
    const int before = filled();
    ASSERT_GT(before, CubicDelay::kSize / 2);

    // Both directions are tried, to the first wave type and back to the amount, as each must clear
    // the ring.
    for (float choice : {1.f, 0.f}) {
        SCOPED_TRACE(choice);
        CControl* toggle = editor->getSubOscToggle();
        toggle->setValue(choice);
        editor->valueChanged(toggle);
        editor->idle();
        // Had the editor cleared the ring itself, the count would already have dropped to 0 here,
        // before any block was rendered.
        EXPECT_GT(filled(), CubicDelay::kSize / 2);
        const int32_t from = ring.writeIndex;
        block();
        // The write position wraps around, which can make the plain difference negative. Starting
        // 10 places before the end, 64 writes stop at position 54; the difference is 64 minus the
        // ring's size, and the mask turns it back into 64.
        const int written = (ring.writeIndex - from) & CubicDelay::kMask;
        EXPECT_GT(written, 0);
        // More non-zero places than were written would mean that old samples survived. The check
        // above rules out the empty case in which nothing was written.
        EXPECT_LE(filled(), written);
        // Later blocks fill the ring again.
        for (int b = 0; b < 2 * CubicDelay::kSize / kBlock; ++b)
            block();
        EXPECT_GT(filled(), CubicDelay::kSize / 2);
    }
}

TEST_F(ProductEditorTest, TheScaledSwitchCoversTheTopOfTheRange)
{
    ASSERT_TRUE(open(kSubOscViews));
    myEditor::CVerticalSwitchScaled* sw = editor->getSubOscSwitcher();
    sw->setValue(0.9201f);
    // The qualified call reads the plain switch value from 0 to 1, where five positions lie 0.25
    // apart, so a tolerance of 0.01 cannot mix them up.
    EXPECT_NEAR(sw->CVerticalSwitch::getValue(), 0.f, 0.01); // position 0 of 5
    // Position 0 reads back as slightly more than 0.92, which keeps the first entry on the wave
    // type side of the border.
    EXPECT_NEAR(sw->getValue(), 0.92019f, 1e-5);
    sw->setValue(1.f);
    EXPECT_NEAR(sw->CVerticalSwitch::getValue(), 1.f, 1e-5);
}

TEST_F(ProductEditorTest, ThePanelSwitchTradesTheEqViewsForTheTuningViews)
{
    ASSERT_TRUE(open(kPanelViews, "tall.png"));
    CTuningControl* strings = editor->getTuner(EditorTags::kStringTuner);
    CTuningControl* horn = editor->getTuner(EditorTags::kHornTuner);
    // The test stops if one of these is missing, as they are used as pointers from here on.
    ASSERT_TRUE(strings && horn && editor->getTuningBackground() && editor->getMagnitudePlot());
    EXPECT_EQ(horn->getBarCount(), 37);
    // The background sits at the bottom of the frame: 580 - 120.
    expectRect(editor->getTuningBackground()->getViewSize(), 0, 460, 400, 580);
    // The tuning views exist from the start but are outside the frame. Being returned by the
    // getter therefore does not mean being shown; isChild tells that.
    EXPECT_FALSE(frame()->isChild(strings));

    // Views are taken out of the frame and put back. Repeating the trade brings out a reference
    // lost or gained on each pass, which a single round could hide.
    for (int round = 0; round < 3; ++round) {
        editor->userSetParameter(ParamIds::kPanelSwitchTag, 1.f);
        EXPECT_TRUE(frame()->isChild(strings) && frame()->isChild(horn));
        EXPECT_TRUE(frame()->isChild(editor->getTuningBackground()));
        EXPECT_FALSE(frame()->isChild(editor->getMagnitudePlot()));
        EXPECT_FALSE(frame()->isChild(editor->getGainMacroKnob()));
        editor->userSetParameter(ParamIds::kPanelSwitchTag, 0.f);
        EXPECT_FALSE(frame()->isChild(strings));
        EXPECT_TRUE(frame()->isChild(editor->getMagnitudePlot()) && frame()->isChild(editor->getXmModifKnob()));
    }
    // Closed with the tuning panel shown, opened again on the EQ panel (the
    // sanitizer build checks that nothing leaks or is freed twice).
    editor->userSetParameter(ParamIds::kPanelSwitchTag, 1.f);
    editor->close();
    ASSERT_TRUE(open(kPanelViews, "tall.png"));
    EXPECT_TRUE(frame()->isChild(editor->getMagnitudePlot()));
    EXPECT_FALSE(frame()->isChild(editor->getTuner(EditorTags::kStringTuner)));
}

TEST_F(ProductEditorTest, TheEnginesRedrawRequestsMarkTheirViewsFromAnyThread)
{
    ASSERT_TRUE(open(kPanelViews + "<NoteDisplay x=\"300\" y=\"1\" w=\"50\" h=\"15\" id=\"4\" fontcolor=\"FFFFFF\" "
                                   "backcolor=\"0\"/>",
                     "tall.png"));
    // The tuning views have to be in the frame for this, and the idle call below then clears the
    // marks left by opening and switching. Without that start the checks after the thread would
    // prove nothing.
    editor->userSetParameter(ParamIds::kPanelSwitchTag, 1.f);
    auto lfo = viewsOf<myEditor::cLFOSmallViews>("cLFOSmallViews");
    CTuningControl* strings = editor->getTuner(EditorTags::kStringTuner);
    CTuningControl* horn = editor->getTuner(EditorTags::kHornTuner);
    editor->idle();
    ASSERT_FALSE(lfo[0]->isDirty() || strings->isDirty() || horn->isDirty());

    // The audio thread sets the parameters: a tuning cell, an LFO shape.
    std::thread audio([&] {
        // Id 100 lies in the first bar view's range, 96 to 132, and id 140 in the second's, 133 to
        // 169. The one LFO shape is expected to mark both small views.
        plug->_setParam(100, 0.7f);
        plug->_setParam(140, 0.7f);
        plug->_setParam(ParamIds::kLfo1Type, 0.5f);
    });
    // Waiting for the thread to end puts its writes before the checks, so the marks are read
    // without a race.
    audio.join();
    EXPECT_TRUE(strings->isDirty());
    EXPECT_TRUE(horn->isDirty());
    EXPECT_TRUE(lfo[0]->isDirty() && lfo[1]->isDirty());
    editor->idle();
    EXPECT_FALSE(lfo[0]->isDirty());

    // The EQ plot is marked only while it is shown.
    editor->userSetParameter(ParamIds::kPanelSwitchTag, 0.f);
    editor->idle();
    plug->_setParam(ParamIds::kEqBalance, 0.3f);
    EXPECT_TRUE(editor->getMagnitudePlot()->isDirty());
}

TEST_F(ProductEditorTest, HeldNotesReachTheNoteDisplayAndTheTuningBars)
{
    ASSERT_TRUE(open(kPanelViews + "<NoteDisplay x=\"300\" y=\"1\" w=\"50\" h=\"15\" id=\"4\" fontcolor=\"FFFFFF\" "
                                   "backcolor=\"0\"/>",
                     "tall.png"));
    struct {
        int status, data1, data2;
        // The note expected from firstHeldNote after the row's message, or -1 when none is held.
        // Rows build on each other: the release in row six gives 64 because the second row's note
        // is still down.
        int firstHeld;
    } const messagesInTurn[] = {
        {0x90, 60, 100, 60},  // note on
        {0x91, 64, 90, 60},   // a second note, any channel
        {0x90, 0x80 | 60, 100, 60}, // the high bit of a data byte is dropped
        {0x90, 61, 0x80, 60},       // velocity 0x80 reads as 0: a release
        {0xB0, 1, 64, 60},   // a controller
        {0x80, 60, 0, 64},   // note off, of both
        {0x90, 64, 0, -1},   // note on of velocity 0 releases
        {0x80, 64, 0, -1},   // releasing a note not held changes nothing
    };
    CTuningControl* strings = editor->getTuner(EditorTags::kStringTuner);
    for (const auto& m : messagesInTurn) {
        // The trace number joins status and note: 0x90 with note 60 shows as 144060.
        SCOPED_TRACE(m.status * 1000 + m.data1);
        editor->midi_watcher(m.status, m.data1, m.data2);
        EXPECT_EQ(editor->firstHeldNote(), m.firstHeld);
        editor->idle();
        // True for the first row alone, since the third sends 0x80 | 60 as its data byte. Bars
        // count from note 69, so note 60 is bar -9.
        if (m.status == 0x90 && m.data1 == 60) {
            EXPECT_EQ(strings->getNoteBar(), 60 - 69);
        }
    }
    // With no note held the bars keep the last one.
    EXPECT_EQ(strings->getNoteBar(), 64 - 69);
    // Forty notes are held at once. The answer 0 is then a real note and must not be confused with
    // -1 for none.
    for (int n = 0; n < 40; ++n)
        editor->midi_watcher(0x90, n, 100);
    EXPECT_EQ(editor->firstHeldNote(), 0);
}

TEST_F(ProductEditorTest, TheDialogueIsModalInTheWindowAndClosesOnItsButton)
{
    // Without a frame there is nowhere to show the text, which the result says.
    EXPECT_FALSE(showDialogue(nullptr, "text", "title", nullptr));
    ASSERT_TRUE(open(knob(3, 10, 10)));
    const long before = frame()->getNbViews();
    ASSERT_TRUE(showDialogue(frame(), "All MIDI CC, Aftertouch and Velocity links cleared.", "Done", nullptr));
    auto* shown = dynamic_cast<cCustomDialogue*>(frame()->getModalView());
    ASSERT_NE(shown, nullptr);
    // The dialogue spans the whole 771 x 500 frame, which is how it comes to lie over each
    // control.
    expectRect(shown->getViewSize(), 0, 0, 771, 500);
    EXPECT_STREQ(shown->getTitleText(), "Done");
    // A second one shows nothing while the first is there.
    EXPECT_TRUE(showDialogue(frame(), "other", "Other", "lower"));
    EXPECT_EQ(frame()->getModalView(), shown);
    EXPECT_EQ(frame()->getNbViews(), before + 1);
    frame()->idle(); // it draws

    // The controls under it get no clicks; the right button does nothing.
    const float v = plug->_getParam(3);
    // The point is inside the knob with id 3, which spans 10 to 30 both ways, so a click that got
    // through would reach that knob.
    CPoint where(15, 15);
    long right = kRButton, left = kLButton;
    frame()->onMouseDown(where, right);
    EXPECT_EQ(frame()->getModalView(), shown);
    frame()->onMouseDown(where, left);
    frame()->onMouseUp(where, left);
    EXPECT_EQ(frame()->getModalView(), nullptr);
    EXPECT_EQ(frame()->getNbViews(), before);
    EXPECT_FLOAT_EQ(plug->_getParam(3), v);
    editor->close();
    // A closed editor has no window for it, so the answer is the same as for a null frame.
    EXPECT_FALSE(showDialogue(frame(), "text", "title", nullptr));
}

// The views of a skin hold their own bitmaps: a hundred open and close
// cycles leave nothing behind (the sanitizer build checks the heap).
TEST_F(ProductEditorTest, OpenAndCloseAHundredTimesOnEveryProductView)
{
    const std::string all = kSubOscViews + kPanelViews
                            + "<PluckDisplay x=\"1\" y=\"1\" w=\"50\" h=\"40\" id=\"7\" bitmap_bk=\"tuning.png\"/>"
                              "<PresetsDisplay x=\"300\" y=\"1\" w=\"100\" h=\"15\" fontcolor=\"E8A33D\"/>"
                              "<NoteDisplay x=\"300\" y=\"20\" w=\"50\" h=\"15\" id=\"4\" fontcolor=\"FFFFFF\" "
                              "backcolor=\"0\"/>";
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(open(all, "tall.png"));
        // Odd rounds close with the tuning panel shown and even ones with the EQ panel, so each
        // group of views is released both from inside the frame and from outside it.
        if (i % 2)
            editor->userSetParameter(ParamIds::kPanelSwitchTag, 1.f);
        frame()->idle();
        editor->close();
        // After close the editor must have forgotten its views, as a pointer kept from the last
        // round would lead to a destroyed one.
        ASSERT_EQ(editor->getSubOscSwitcher(), nullptr);
    }
    // Looked at once for the whole run, so a picture that failed to load in a single round would
    // still show up here.
    EXPECT_TRUE(messages.take().empty());
}

} // namespace
