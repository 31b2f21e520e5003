// The skin editor over a plug-in built here, on layouts read from memory: a
// table of broken skins, the parameter routing both ways, the ring of dirty
// ids, calls from other threads, wizard menus, hover texts and the skin
// selector.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <thread>

#include "CAbout.h"
#include "CButtons.h"
#include "CDisplay.h"
#include "CFrame.h"
#include "CKnob.h"
#include "COptionMenu.h"
#include "CParamDisplayLink.h"
#include "CPlectrane.h"
#include "CSkinHelper.h"
#include "CSplashScreen.h"
#include "MessageBox.h"
#include "Platform.h"
#include "SkinFolders.h"
#include "xmlGuiEditor.h"
#include "xmlReader.h"

namespace {

using skintest::DataFolder;
using skintest::Messages;
using skintest::writePng;

// The skin engine with its hooks recorded and its inner state in view.
class TestEditor : public xmlGuiEditor {
public:
    using xmlGuiEditor::xmlGuiEditor;
    // Records the call only when onFrameThread lets it through. A call from another thread leaves
    // userCalls alone and is recorded when idle replays it on the frame's thread, so the vector
    // needs no lock.
    void userSetParameter(int32_t id, float value) override
    {
        if (onFrameThread(EditorCall::kUserSetParameter, id, value))
            userCalls.push_back({id, value});
    }
    void userValueChanged(CDrawContext*, CControl* control) override { userChanges.push_back(control->getTag()); }
    // Number of ids queued in the ring but not yet taken by idle.
    uint32_t waiting() const
    {
        // Adding kSize before the subtraction keeps the count right once the write index has
        // wrapped behind the read index: write 2 and read kSize - 3 give 5. The result stays
        // between 0 and kSize - 1, and equal indices count as empty.
        return (dirtyRing.writeIndex + ParamDirtyRing::kSize - dirtyRing.readIndex) % ParamDirtyRing::kSize;
    }
    // Null while no skin is open, which is what views() and the close test rely on.
    CFrame* getFrame() override { return frame; }
    bool rotatePending() const { return rotateRequest; }

    // Id and value of each call, in the order they arrived. Tests that compare the whole list
    // clear it first when earlier steps may have added to it.
    std::vector<std::pair<int32_t, float>> userCalls;
    std::vector<long> userChanges;
};

// A plug-in (no editor of its own) and a skin editor on it, opened headless
// on layouts over a skin folder with a few bitmaps.
class SkinEditorTest : public ::testing::Test {
protected:
    // Builds the plug-in first, because the editor is constructed on a raw pointer to it. The
    // bitmap sizes below are part of the tests: many expected results are worked out from them.
    void SetUp() override
    {
        plug.reset(new CPlectrane(nullptr));
        editor.reset(new TestEditor(plug.get()));
        data.skin("s");
        const std::string s = data.path() + "s/";
        // As the background this gives the editor its size of 200 x 100, which the centring and
        // mouse tests count on.
        writePng(s + "back.png", 200, 100);
        // Larger than back.png in both directions, so a second background that was wrongly taken
        // would show in the frame's size.
        writePng(s + "big.png", 300, 300);
        writePng(s + "strip.png", 20, 200); // ten knob images of 20 x 20
        writePng(s + "onoff.png", 10, 20);
        // 50 rows: a switch of 51 entries would have less than one row for each.
        writePng(s + "five.png", 10, 50);
        writePng(s + "handle.png", 8, 8);
        writePng(s + "pop.png", 50, 30);
        writePng(s + "meter.png", 10, 40);
        // Drops whatever was shown during construction, so a test sees the messages of its own
        // layouts alone.
        messages.take();
    }
    // The editor is closed and destroyed before the plug-in it points to. Close also runs for
    // tests that have already closed the editor, so a second close has to do no harm.
    void TearDown() override
    {
        editor->close();
        editor.reset();
        plug.reset();
    }

    // Opens on a layout: GUI around the elements, after a background
    // unless the layout gives its own root.
    bool open(const std::string& elements, bool withBackground = true)
    {
        // rfind with position 0 is a starts-with test. A layout with its own root is passed on
        // unchanged and withBackground then has no effect, which is how a root other than GUI
        // reaches the loader.
        const std::string xml = elements.rfind("<GUI", 0) == 0 || elements.rfind("<SKIN", 0) == 0
                                    ? elements
                                    : "<GUI>" + std::string(withBackground ? "<background filename=\"back.png\"/>" : "")
                                          + elements + "</GUI>";
        // The tree is freed and the helper destroyed when open returns, so the editor must not
        // keep pointers into either of them after openSkin.
        std::unique_ptr<xmltag_tag, void (*)(xmltag_tag*)> tree(readXMLMemory(xml.data(), xml.size()), freeTag);
        // SetUp made "s" the one skin in the data folder, so setting 1 picks it.
        CSkinHelper helper(kHeadlessWindow, false, data.path(), 1);
        return editor->openSkin(kHeadlessWindow, tree.get(), helper);
    }
    CFrame* frame() { return editor->getFrame(); }
    // Counts 0 when no frame exists, so a layout that failed to open can be compared like the
    // others.
    long views() { return frame() ? frame()->getNbViews() : 0; }
    // Views are numbered in the order of their elements in the layout, without the background.
    // Null if the view is not a CControl; a frame must be open.
    CControl* view(long i) { return dynamic_cast<CControl*>(frame()->getView(i)); }
    // Stands in for a user's change: the control gets its new value first, because valueChanged
    // reads it from there. The value is in the control's own terms, an entry index for a menu and
    // 0 to 1 for a knob.
    void click(CControl* c, float value)
    {
        c->setValue(value);
        editor->valueChanged(c);
    }

    // Members are destroyed in reverse order, so even without TearDown the editor would go before
    // the plug-in, and both before the message recorder and the folder.
    DataFolder data;
    Messages messages;
    std::unique_ptr<CPlectrane> plug;
    std::unique_ptr<TestEditor> editor;
};

// One layout and what opening it must give. A case can open and still have messages: a faulty
// element is dropped while its neighbours stay.
struct BrokenSkin {
    const char* what;
    std::string elements; // after a background, unless they start with "!"
    bool opens;
    // Views in the frame afterwards; the background is not one of them, so a single valid knob
    // gives 1.
    long views;
    // Each as "title|text", in the order shown; empty means that the element is dropped or
    // accepted silently.
    std::vector<std::string> messages;
};

TEST_F(SkinEditorTest, BrokenElementsAreDroppedWithTheirMessageAndTheRestOpens)
{
    // The names count the digit 1 that the table appends: 126 zeros and a 1 make 127 characters.
    // Both texts mean the number 1, so length is the sole difference between the two cases.
    const std::string v127(126, '0'), v128(127, '0');
    // Limits are tried from the bitmap sizes: an image height of 201 on a strip of 200 leaves no
    // whole image, and a slider of length 8 with a handle of 8 has no travel left. Link 178 is
    // accepted and 179 refused, which pins the last id that can be linked.
    const BrokenSkin cases[] = {
        {"a valid knob", "<knob x=\"1\" y=\"2\" w=\"20\" h=\"20\" id=\"3\" stackbmp=\"y\" bitmap_handle=\"strip.png\"/>",
         true, 1, {}},
        {"element and attribute names in any case",
         "<KNOB X=\"1\" Y=\"2\" W=\"20\" H=\"20\" ID=\"3\" StackBmp=\"Y\" Bitmap_Handle=\"strip.png\"/>", true, 1, {}},
        {"a stacked knob of height 0",
         "<knob x=\"1\" y=\"2\" w=\"20\" h=\"0\" id=\"3\" stackbmp=\"y\" bitmap_handle=\"strip.png\"/>", true, 0,
         {"Skin Error|Error calculating value of tag h for object knob"}},
        {"a strip shorter than one image",
         "<knob x=\"1\" y=\"2\" w=\"20\" h=\"201\" id=\"3\" stackbmp=\"1\" bitmap_handle=\"strip.png\"/>", true, 0,
         {"Skin Error|Error calculating value of tag h for object knob"}},
        {"a stacked knob without its strip", "<knob x=\"1\" y=\"2\" w=\"20\" h=\"20\" id=\"3\" stackbmp=\"y\"/>",
         true, 0, {"Skin Error|Missing tag bitmap_handle for object knob"}},
        {"a switch of no entries", "<vswitch x=\"1\" y=\"1\" id=\"4\" entries=\"0\" bitmap_handle=\"five.png\"/>",
         true, 0, {"Skin Error|Error calculating value of tag entries for object vswitch"}},
        {"a switch of more entries than strip rows",
         "<hswitch x=\"1\" y=\"1\" id=\"4\" entries=\"51\" bitmap_handle=\"five.png\"/>", true, 0,
         {"Skin Error|Error calculating value of tag entries for object hswitch"}},
        {"a meter without leds",
         "<vumeter x=\"1\" y=\"1\" id=\"4\" leds=\"0\" style=\"2\" bitmap_off=\"meter.png\" bitmap_on=\"meter.png\"/>",
         true, 0, {"Skin Error|Error calculating value of tag leds for object vumeter"}},
        {"a slider whose handle fills it", "<slider x=\"1\" y=\"1\" len=\"8\" id=\"5\" bitmap_handle=\"handle.png\"/>",
         true, 0, {"Skin Error|Error calculating value of tag len for object slider"}},
        {"a control before the background", "!<knob x=\"1\" y=\"1\" w=\"9\" h=\"9\" id=\"1\"/><background filename=\"back.png\"/>"
         "<knob x=\"1\" y=\"1\" w=\"9\" h=\"9\" id=\"1\"/>",
         true, 1, {"Skin Error|Element knob comes before the background: background must be the first element"}},
        {"no background at all", "!<knob x=\"1\" y=\"1\" w=\"9\" h=\"9\" id=\"1\"/>", false, 0,
         {"Skin Error|Element knob comes before the background: background must be the first element"}},
        {"a background that does not load", "!<background filename=\"nothing.png\"/>", false, 0,
         {"Bitmap not found|nothing.png"}},
        {"an unknown element says nothing", "<gadget x=\"1\"/>", true, 0, {}},
        {"a value of 127 characters", "<update src=\"" + v127 + "1\" dst=\"2\"/>", true, 0, {}},
        {"a value of 128 characters", "<update src=\"" + v128 + "1\" dst=\"2\"/>", true, 0,
         {"Skin Error|Error calculating value of tag src for object update"}},
        {"a display linked past the last id",
         "<autodisp x=\"1\" y=\"1\" w=\"9\" h=\"9\" id=\"1\" link=\"178\"/>"
         "<autodisp x=\"1\" y=\"1\" w=\"9\" h=\"9\" id=\"1\" link=\"179\"/>",
         true, 1, {"Skin Error|Error attempting to link a display to an invalid parameter id"}},
        {"bitmaps that do not load",
         "<onoff x=\"1\" y=\"1\" id=\"2\" bitmap_handle=\"none.png\"/>"
         "<knob x=\"1\" y=\"1\" w=\"9\" h=\"9\" id=\"1\" bitmap_bk=\"none.png\"/>",
         true, 0, {"KETSKIN: Bitmap not found|none.png", "Bitmap not found|none.png"}},
        {"no more than four about screens",
         "<about x=\"0\" y=\"0\" w=\"5\" h=\"5\" bitmap_pop=\"pop.png\"/><about x=\"0\" y=\"0\" w=\"5\" h=\"5\" "
         "bitmap_pop=\"pop.png\"/><about x=\"0\" y=\"0\" w=\"5\" h=\"5\" bitmap_pop=\"pop.png\"/><about x=\"0\" "
         "y=\"0\" w=\"5\" h=\"5\" bitmap_pop=\"pop.png\"/><about x=\"0\" y=\"0\" w=\"5\" h=\"5\" bitmap_pop=\"pop.png\"/>",
         true, 4, {}},
        {"a wizard without its source", "<wizard x=\"1\" y=\"1\" w=\"9\" h=\"9\"/>", true, 0,
         {"Skin error|Source file for wizard not specified"}},
        {"a position past what a frame holds", "<knob x=\"9999999999\" y=\"1\" w=\"9\" h=\"9\" id=\"1\"/>", true, 0,
         {"Skin Error|Error calculating value of tag x for object knob"}},
        {"a root that is not GUI", "<SKIN><background filename=\"back.png\"/></SKIN>", false, 0,
         {"XML error|<GUI> node missing"}},
    };
    for (const BrokenSkin& c : cases) {
        SCOPED_TRACE(c.what);
        // A leading "!" means the layout brings its own background or none. The mark is cut off
        // before opening, and open then adds no background.
        const bool bare = c.elements[0] == '!';
        const bool opened = open(bare ? c.elements.substr(1) : c.elements, !bare);
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(views(), c.views);
        // take also empties the record, so the next case starts with no messages.
        EXPECT_EQ(messages.take(), c.messages);
        // The same editor serves all the cases, so it is closed each time, also after an open that
        // failed.
        editor->close();
    }
}

// The skin loader's errors (a missing or unreadable attribute, a root that
// is not GUI) carry the error icon; the element builders' other messages
// are plain boxes.
TEST_F(SkinEditorTest, TheSkinLoadersErrorsCarryTheErrorIcon)
{
    const struct {
        const char* what;
        std::string layout;
        std::string message;
        int type;
    } cases[] = {
        {"a missing attribute", "<knob x=\"1\" y=\"2\" w=\"20\" h=\"20\" id=\"3\" stackbmp=\"y\"/>",
         "Skin Error|Missing tag bitmap_handle for object knob", kErrorBox},
        {"a value out of range", "<knob x=\"9999999999\" y=\"1\" w=\"9\" h=\"9\" id=\"1\"/>",
         "Skin Error|Error calculating value of tag x for object knob", kErrorBox},
        {"a root that is not GUI", "<SKIN><background filename=\"back.png\"/></SKIN>", "XML error|<GUI> node missing",
         kErrorBox},
        {"a bitmap that does not load", "<knob x=\"1\" y=\"1\" w=\"9\" h=\"9\" id=\"1\" bitmap_bk=\"none.png\"/>",
         "Bitmap not found|none.png", 0},
        {"a display linked past the last id", "<autodisp x=\"1\" y=\"1\" w=\"9\" h=\"9\" id=\"1\" link=\"179\"/>",
         "Skin Error|Error attempting to link a display to an invalid parameter id", 0},
    };
    for (const auto& c : cases) {
        // The result is not checked here because it differs: the wrong root fails to open, while
        // the other layouts open without their faulty element.
        open(c.layout);
        // Reads the lists directly, as the box types are still needed for the next check; take
        // comes after both. An assertion, because a type means little if the message is another
        // one.
        ASSERT_EQ(messages.shown, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(messages.types, std::vector<int>{c.type}) << c.what;
        messages.take();
        editor->close();
    }
}

TEST_F(SkinEditorTest, ASecondBackgroundIsIgnored)
{
    // open puts back.png first, so big.png is the second background and the size must stay that of
    // the first.
    ASSERT_TRUE(open("<background filename=\"big.png\"/>"));
    CRect size;
    frame()->getSize(size);
    EXPECT_EQ(size.width(), 200);
    EXPECT_EQ(size.height(), 100);
}

TEST_F(SkinEditorTest, ControlsFollowParametersAndSendTheirChanges)
{
    ASSERT_TRUE(open("<optionmenu x=\"0\" y=\"0\" w=\"20\" h=\"10\" id=\"1\"><list><entry>a</entry><entry>b</entry>"
                     "<entry>c</entry><entry>d</entry><entry>e</entry></list></optionmenu>"
                     "<optionmenu x=\"0\" y=\"0\" w=\"20\" h=\"10\" id=\"2\"><list><entry>only</entry></list></optionmenu>"
                     "<onoff x=\"0\" y=\"20\" id=\"53\" bitmap_handle=\"onoff.png\"/>"
                     "<knob x=\"0\" y=\"40\" w=\"9\" h=\"9\" id=\"7\"/><knob x=\"0\" y=\"60\" w=\"9\" h=\"9\" id=\"7\"/>"
                     "<knob x=\"0\" y=\"80\" w=\"9\" h=\"9\" id=\"8\"/>"
                     "<optionmenu x=\"30\" y=\"0\" w=\"20\" h=\"10\" id=\"8\"><list><entry>x</entry></list></optionmenu>"));
    CControl* menu5 = view(0);
    // The suffix of the two menus is their number of entries, that of the other controls their
    // parameter id.
    CControl* menu1 = view(1);
    CControl* onoff = view(2);
    CControl* first7 = view(3);
    CControl* second7 = view(4);
    CControl* knob8 = view(5);

    // A menu of five entries: entries 0 to 4 stand for 0, 0.25 .. 1.
    const struct {
        float value, entry;
    } shown[] = {{0.5f, 2}, {0.63f, 3}, {1.f, 4}, {7.f, 4}, {-3.f, 0}};
    for (const auto& s : shown) {
        // With five entries the value is clamped to 0 to 1, multiplied by 4 and rounded to the
        // nearest: 0.63 gives 2.52 and so entry 3, where cutting off would give 2. The values 7
        // and -3 end at the last and first entry.
        editor->setParameter(1, s.value);
        EXPECT_EQ(menu5->getValue(), s.entry) << s.value;
    }
    click(menu5, 3);
    // The way back divides by the last entry's index: 3 / 4 = 0.75.
    EXPECT_FLOAT_EQ(plug->_getParam(1), 0.75f);
    // With one entry the last index is 0, so there is no scale to divide by; the parameter has to
    // keep its value exactly.
    const float before = plug->_getParam(2);
    click(menu1, 0);
    EXPECT_EQ(plug->_getParam(2), before) << "a menu of one entry sends nothing";

    // The switch turns on from 0.5 upwards, with 0.5 itself included.
    for (const auto& [value, on] : std::vector<std::pair<float, float>>{{0.5f, 1}, {0.49f, 0}, {0.9f, 1}}) {
        editor->setParameter(53, value);
        EXPECT_EQ(onoff->getValue(), on) << value;
    }

    // Two controls of one id: both send, only the first follows.
    editor->setParameter(7, 0.3f);
    EXPECT_FLOAT_EQ(first7->getValue(), 0.3f);
    EXPECT_FLOAT_EQ(second7->getValue(), 0.f);
    click(second7, 0.6f);
    EXPECT_FLOAT_EQ(plug->_getParam(7), 0.6f);

    // A knob that shares its id with a menu stays a knob.
    editor->setParameter(8, 0.42f);
    EXPECT_FLOAT_EQ(knob8->getValue(), 0.42f);
    // If the one-entry menu's rule were applied to this id, nothing would be sent; the knob's 0.8
    // must arrive unscaled.
    click(knob8, 0.8f);
    EXPECT_FLOAT_EQ(plug->_getParam(8), 0.8f);

    // Ids without a control reach the hook.
    editor->userCalls.clear();
    editor->setParameter(60, 0.1f);
    editor->setParameter(179, 0.2f);
    EXPECT_EQ(editor->userCalls, (std::vector<std::pair<int32_t, float>>{{60, 0.1f}, {179, 0.2f}}));
}

TEST_F(SkinEditorTest, TheRingHoldsAtMost255IdsAndSkipsARepeat)
{
    ASSERT_TRUE(open(""));
    // Filled with no id at open: id 0 first is queued.
    editor->setParamDirty(0);
    EXPECT_EQ(editor->waiting(), 1u);
    editor->setParamDirty(0);
    EXPECT_EQ(editor->waiting(), 1u) << "the id written last is not written again";
    editor->idle();
    EXPECT_EQ(editor->waiting(), 0u);
    editor->setParamDirty(0);
    EXPECT_EQ(editor->waiting(), 0u) << "not even after idle took it";
    // The ring is empty and 0 was written last, so no id here is skipped as a repeat. Ids 1 to 255
    // fill it and the remaining 45 are dropped without overwriting those that wait.
    for (int i = 1; i <= 300; ++i)
        editor->setParamDirty(i);
    EXPECT_EQ(editor->waiting(), 255u);
    editor->idle();
    EXPECT_EQ(editor->waiting(), 254u) << "one id per idle";
}

TEST_F(SkinEditorTest, CallsFromOtherThreadsWaitForIdle)
{
    ASSERT_TRUE(open("<knob x=\"0\" y=\"0\" w=\"9\" h=\"9\" id=\"11\"/>"));
    CControl* knob = view(0);
    // The thread is joined before anything is checked, so the checks race with nothing and show
    // what the calls alone have changed.
    std::thread([&] {
        editor->setParameter(11, 0.7f);
        editor->setParamDirty(11);
        editor->setParameter(60, 0.5f);
    }).join();
    EXPECT_EQ(knob->getValue(), 0.f);
    // The dirty id is held back as well: it does not enter the ring from the other thread.
    EXPECT_EQ(editor->waiting(), 0u);
    EXPECT_TRUE(editor->userCalls.empty());
    editor->idle();
    EXPECT_FLOAT_EQ(knob->getValue(), 0.7f);
    EXPECT_EQ(editor->userCalls, (std::vector<std::pair<int32_t, float>>{{60, 0.5f}}));

    // More calls than the queue holds: the controls catch up with the
    // plug-in's values.
    plug->setParameter(11, 0.25f);
    std::thread([&] {
        for (uint32_t i = 0; i < OffThreadQueue::kSize + 10; ++i)
            editor->setParameter(11, 0.9f);
    }).join();
    editor->idle();
    EXPECT_FLOAT_EQ(knob->getValue(), 0.9f);
}

TEST_F(SkinEditorTest, AWizardEntryAppliesItsSettingsInOrderAndTheMenuReturnsToItsTitle)
{
    const std::string wizardPath = Platform::getAppDataDirectory() + "sound wizard.xml";
    // Keeps the exact bytes of the existing wizard file, which the test replaces for a while.
    // Binary mode prevents any line end conversion on the way out and back.
    const std::string factory = [&] {
        std::ifstream in(wizardPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // open reads the file.
    std::ofstream(wizardPath, std::ios::binary)
        << "<settings><PRESET name=\"Title\"/><PRESET name=\"Set\"><SET param=\"26\" value=\"0.2\"/>"
           "<SET param=\"26\" value=\"0.4\"/><SET param=\"27\" value=\"K\"/></PRESET></settings>";
    ASSERT_TRUE(open("<CONSTANTS>K=0.9</CONSTANTS><wizard x=\"0\" y=\"0\" w=\"40\" h=\"10\" source=\"x\"/>"
                     "<wizard x=\"0\" y=\"20\" w=\"40\" h=\"10\" source=\"x\"/>"));
    // The file can be put back before the click, because the settings were already copied into the
    // wizard records when the skin opened.
    std::ofstream(wizardPath, std::ios::binary) << factory;
    COptionMenu* first = dynamic_cast<COptionMenu*>(view(0));
    COptionMenu* second = dynamic_cast<COptionMenu*>(view(1));
    ASSERT_TRUE(first && second);
    // Wizard menus are tagged from 1000 in the order of their elements.
    EXPECT_EQ(first->getTag(), 1000);
    EXPECT_EQ(second->getTag(), 1001);
    EXPECT_EQ(second->getNbEntries(), 2);
    // Both wizards load the same three settings, which makes six records; the last one belongs to
    // the second wizard, whose index is 1.
    ASSERT_EQ(editor->getWizardRecords().count(), 6);
    EXPECT_EQ(editor->getWizardRecords()[5].wizard, 1);

    // Entry 0 is the title, so 1 is "Set". It writes parameter 26 twice, 0.2 and then 0.4, so the
    // final value shows the order. The K in the wizard file is resolved through the skin's
    // CONSTANTS.
    click(second, 1);
    EXPECT_FLOAT_EQ(plug->_getParam(26), 0.4f);
    EXPECT_FLOAT_EQ(plug->_getParam(27), 0.9f);
    EXPECT_EQ(second->getValue(), 0.f);
}

TEST_F(SkinEditorTest, TheHoverDisplayNamesTheParameterUnderTheMouse)
{
    ASSERT_TRUE(open("<knob x=\"10\" y=\"10\" w=\"20\" h=\"20\" id=\"47\"/><knob x=\"50\" y=\"10\" w=\"20\" h=\"20\" id=\"179\"/>"
                     "<anydisp x=\"0\" y=\"80\" w=\"200\" h=\"20\"/>"));
    CDisplay* hover = editor->getAnyDisplay();
    ASSERT_NE(hover, nullptr);
    EXPECT_FALSE(hover->getMouseEnabled());
    EXPECT_STREQ(hover->getString(), "init");
    plug->_setParam(47, 0.5f);
    // Inside the first knob, which covers 10 to 30 both ways.
    CPoint over(15, 15);
    frame()->onMouseMoved(over, 0);
    editor->idle();
    EXPECT_STREQ(hover->getString(), "Env A: 500.00 ms");
    // Outside both knobs and above the display, which starts at y = 80.
    CPoint nowhere(150, 50);
    frame()->onMouseMoved(nowhere, 0);
    editor->idle();
    EXPECT_STREQ(hover->getString(), "Env A: 500.00 ms") << "the text stays over no parameter";

    // Dragging the macro knob shows its value text alone, left-aligned.
    CPoint macro(60, 20);
    // The point (60, 20) lies in the knob of id 179, which covers x 50 to 70.
    frame()->onMouseDown(macro, kLButton);
    editor->idle();
    char display[64];
    // The expected text comes from the plug-in itself, so an added parameter name would make the
    // comparison fail.
    plug->_getParamDisplay(179, display);
    EXPECT_STREQ(hover->getString(), display);
    EXPECT_EQ(hover->getHoriAlign(), kLeftText);
    // Ends the drag, so the frame is not closed with the button still held.
    frame()->onMouseUp(macro, kLButton);
}

TEST_F(SkinEditorTest, CloseLeavesNothingOpenAndTheSkinSelectorWaitsForIdle)
{
    ASSERT_TRUE(open("<skinselector x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"));
    EXPECT_TRUE(editor->isOpen());
    EXPECT_NE(editor->getBackgroundBitmap(), nullptr);
    // The selector is itself a view of the frame, so replacing the skin within its own callback
    // would destroy the control being handled. The click therefore leaves just a request.
    click(view(0), 1);
    EXPECT_TRUE(editor->rotatePending());
    EXPECT_NE(frame(), nullptr) << "the switch happens in idle";
    // Closes with the request still pending.
    editor->close();
    EXPECT_FALSE(editor->isOpen());
    EXPECT_FALSE(editor->isGuiOpen());
    EXPECT_EQ(frame(), nullptr);
    EXPECT_EQ(editor->getBackgroundBitmap(), nullptr);
    // These calls can still arrive after close, with no frame and even no control. Nothing is
    // compared: the test passes if they return.
    editor->valueChanged(nullptr);
    editor->setParameter(1, 0.5f);
    editor->idle();
}

} // namespace

// The fixture's unnamed namespace has ended above, but its names stay visible in the rest of the
// same source file.
TEST_F(SkinEditorTest, TheFirstAboutScreenShowsTheAboutBoxWhichClosesItself)
{
    ASSERT_TRUE(open("<about x=\"0\" y=\"0\" w=\"5\" h=\"5\" bitmap_pop=\"pop.png\"/>"
                     "<about x=\"10\" y=\"0\" w=\"5\" h=\"5\" bitmap_pop=\"pop.png\"/>"));
    ASSERT_EQ(views(), 2);
    auto* first = dynamic_cast<CSplashScreen*>(view(0));
    auto* second = dynamic_cast<CSplashScreen*>(view(1));
    ASSERT_TRUE(first && second);
    auto* box = dynamic_cast<CAbout*>(first->getSplashView());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(dynamic_cast<CAbout*>(second->getSplashView()), nullptr) << "later about screens show their picture";
    // Centred in the editor's 200 x 100.
    EXPECT_EQ(box->getViewSize(), CRect(75, 35, 125, 65));
    // Within the first about area of 5 x 5 and left of the second, which starts at x = 10.
    CPoint p(2, 2);
    frame()->onMouseDown(p, kLButton);
    EXPECT_EQ(frame()->getModalView(), box);
    // Outside the box's rectangle, so the frame has to pass the click to its modal view for the
    // box to close.
    CPoint elsewhere(150, 90);
    frame()->onMouseDown(elsewhere, kLButton);
    EXPECT_EQ(frame()->getModalView(), nullptr);
}
