// The stock controls: values from mouse gestures, and what they draw
// (probed on bitmaps made here).
#include "GuiTestSupport.h"

#include <cmath>

using namespace guitest;

namespace {
// Opaque primaries that differ by 255 in at least one channel, so the tolerance of 2 in same()
// cannot mistake one for another.
const CColor kRed = {255, 0, 0, 255};
const CColor kBlue = {0, 0, 255, 255};
const CColor kWhite = {255, 255, 255, 255};
const CColor kYellow = {255, 255, 0, 255};
const CColor kGreen = {0, 255, 0, 255};

// Gives the controls the knob mode a test picks and logs the edit brackets with the control's tag:
// a drag on the knob with tag 7 leaves "begin 7", "end 7".
struct Editor : VSTGUIEditorInterface {
    long mode = kLinearMode;
    std::vector<std::string> edits;
    long getKnobMode() const override { return mode; }
    void beginEdit(long index) override { edits.push_back("begin " + std::to_string(index)); }
    void endEdit(long index) override { edits.push_back("end " + std::to_string(index)); }
};

// Keeps the reported values in order. The value is stored before the hook runs, so a hook may
// change or rebuild the control without spoiling the record.
struct Listener : CControlListener {
    std::vector<float> values;
    std::function<void(CControl*)> also;
    void valueChanged(CControl* c) override
    {
        values.push_back(c->getValue());
        if (also)
            also(c);
    }
};

// Member order matters. The leak check is built first, so it counts before the frame exists, and
// is destroyed last, after the destructor body has deleted the frame with its views. The editor
// comes before the frame because the frame is given its address.
struct ControlTest : ::testing::Test {
    LeakCheck leaks;
    Editor editor;
    Listener listener;
    CFrame* frame = new CFrame(CRect(0, 0, 200, 200), kHeadlessWindow, &editor);
    ~ControlTest() override { delete frame; }

    // The frame takes over the reference the view was created with, so a test does not forget what
    // it adds; deleting the frame releases it.
    template <class T> T* add(T* view)
    {
        frame->addView(view);
        return view;
    }
    // Has to stay below the frame member: it copies that pointer when it is initialised.
    Mouse mouse{frame};
    void down(CCoord x, CCoord y, long buttons = kLButton) { mouse.down(x, y, buttons); }
    void move(CCoord x, CCoord y, long buttons = kLButton) { mouse.move(x, y, buttons); }
    void up(CCoord x, CCoord y) { mouse.up(x, y); }
    void click(CCoord x, CCoord y, long buttons = kLButton) { mouse.click(x, y, buttons); }
    CColor at(CCoord x, CCoord y)
    {
        // Changed views are only painted on an idle, so one runs before the pixel is read;
        // otherwise the probe would see the previous picture.
        frame->idle();
        return pixel(frame, x, y);
    }
};
} // namespace

TEST_F(ControlTest, LinearKnobFollowsTravelAndRestoresDefault)
{
    auto* knob = add(new CKnob(CRect(0, 0, 40, 40), &listener, 7, nullptr, nullptr));
    knob->setDefaultValue(0.3f);
    down(20, 20);
    move(20, -80); // 100 pixels up: half the range
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-4);
    // Pressing Shift without moving sets a new anchor at 0.5. The next 100 pixels would normally
    // add 0.5 and here add a tenth of that, 0.05.
    move(20, -80, kLButton | kShift);
    move(20, -180, kLButton | kShift); // fine: a tenth as much
    EXPECT_NEAR(knob->getValue(), 0.55f, 1e-4);
    move(20, -180); // leaving fine mode re-anchors: no jump
    EXPECT_NEAR(knob->getValue(), 0.55f, 1e-4);
    move(20, -1000);
    EXPECT_FLOAT_EQ(knob->getValue(), 1.f) << "clamped";
    up(20, -1000);
    // However many moves a drag has, it is one edit: one begin at the press and one end at the
    // release.
    EXPECT_EQ(editor.edits, (std::vector<std::string>{"begin 7", "end 7"}));
    // Control with a click bypasses dragging: the knob jumps to the default set above, and the
    // listener hears of it like any other change.
    click(20, 20, kLButton | kControl);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f);
    EXPECT_FLOAT_EQ(listener.values.back(), 0.3f);
}

TEST_F(ControlTest, CircularKnobTakesThePointersAngle)
{
    editor.mode = kCircularMode;
    auto* knob = add(new CKnob(CRect(0, 0, 40, 40), &listener, 1, nullptr, nullptr));
    down(20, 2); // straight up: the middle of the range
    EXPECT_NEAR(knob->getValue(), 0.5f, 0.01f);
    move(38, 20); // right: three quarters of the way along 270 degrees... of 0.5 + 90/270
    EXPECT_NEAR(knob->getValue(), 0.5f + 1.f / 3.f, 0.01f);
    move(20, 39); // in the gap below: the nearer end
    // Straight below the centre both ends of the 270 degree arc are equally near, so either is
    // accepted.
    EXPECT_TRUE(knob->getValue() == 0.f || knob->getValue() == 1.f);
    up(20, 39);
}

TEST_F(ControlTest, AnimKnobDrawsTheImageOfItsValue)
{
    CBitmap* strip = stripBitmap(10, 10, {kRed, kGreen, kBlue});
    auto* knob = add(new CAnimKnob(CRect(5, 5, 15, 15), &listener, 1, 3, 10, strip, CPoint(5, 5)));
    // The knob holds its own reference to the strip, so the test can drop the one it got from
    // stripBitmap() and the drawing below still works.
    strip->forget();
    // With images 0 to 2, the value 0.8 is the telling case: cutting 0.8 * 2 = 1.6 down to 1 would
    // show green, but the last image is expected.
    for (auto [v, c] : {std::pair<float, CColor>{0.f, kRed}, {0.5f, kGreen}, {0.8f, kBlue}}) {
        knob->setValue(v);
        EXPECT_COLOR(at(10, 10), c) << v;
    }
}

TEST_F(ControlTest, SliderMovesItsHandle)
{
    CBitmap* back = solidBitmap(200, 200, kBlue);
    CBitmap* handle = solidBitmap(10, 10, kRed);
    // Horizontal, travel of the handle's left edge from 0 to 90.
    auto* h = add(new CSlider(CRect(0, 0, 100, 10), &listener, 2, 0, 90, handle, back));
    h->setValue(0.f);
    EXPECT_COLOR(at(5, 5), kRed);
    EXPECT_COLOR(at(50, 5), kBlue);
    click(95, 5); // beside the handle: its centre goes to the pointer (clamped)
    EXPECT_FLOAT_EQ(h->getValue(), 1.f);
    EXPECT_COLOR(at(95, 5), kRed);
    down(95, 5); // on the handle: dragged from where it was taken
    // The press at 95 was 5 pixels inside the handle, whose left edge stood at 90. That offset is
    // kept, so the pointer at 50 puts the edge at 45, and 45 / 90 = 0.5.
    move(50, 5);
    EXPECT_NEAR(h->getValue(), 0.5f, 1e-4);
    up(50, 5);
    // Vertical grows upward.
    auto* v = add(new CSlider(CRect(150, 0, 160, 100), &listener, 3, 0, 90, handle, back, CPoint(150, 0),
                              kVertical | kLeft));
    // Value 1 puts the handle at the top, covering y 0 to 10, and value 0 at the bottom, covering
    // 90 to 100; the probes at 5 and 95 hit its middle.
    v->setValue(1.f);
    EXPECT_COLOR(at(155, 5), kRed);
    v->setValue(0.f);
    EXPECT_COLOR(at(155, 95), kRed);
    EXPECT_COLOR(at(155, 5), kBlue);
    click(155, 5);
    EXPECT_FLOAT_EQ(v->getValue(), 1.f);
    // Released only here because both sliders are built from the same two bitmaps.
    handle->forget();
    back->forget();
}

TEST_F(ControlTest, ButtonsActOnThePress)
{
    CBitmap* twoImages = stripBitmap(10, 10, {kRed, kGreen});
    auto* onOff = add(new COnOffButton(CRect(0, 0, 10, 10), &listener, 4, twoImages));
    add(new CKickButton(CRect(20, 0, 30, 10), &listener, 5, twoImages));
    twoImages->forget();
    EXPECT_COLOR(at(5, 5), kRed);
    down(5, 5);
    EXPECT_FLOAT_EQ(onOff->getValue(), 1.f);
    // Checked before the release: the button toggles and reports on the press alone.
    EXPECT_EQ(listener.values, (std::vector<float>{1.f}));
    up(5, 5);
    EXPECT_COLOR(at(5, 5), kGreen);
    // A value that is neither on nor off also serves the right click below, since a toggle would
    // have to replace it with 0 or 1.
    onOff->setValue(0.5f);
    EXPECT_COLOR(at(5, 5), kGreen) << "0.5 shows on";
    click(5, 5, kRButton);
    EXPECT_FLOAT_EQ(onOff->getValue(), 0.5f) << "right clicks are not taken";
    listener.values.clear();
    down(25, 5);
    EXPECT_COLOR(at(25, 5), kGreen);
    move(50, 50);
    move(25, 5);
    up(25, 5);
    // Press gives 1, sliding off gives 0, coming back with the button still held gives 1 again,
    // and the release gives 0. A kick button never stays on.
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f, 1.f, 0.f}));
    EXPECT_COLOR(at(25, 5), kRed);
}

TEST_F(ControlTest, SwitchesTakeThePositionUnderThePointer)
{
    CBitmap* strip = stripBitmap(10, 20, {kRed, kGreen, kBlue, kYellow, kWhite});
    auto* vs = add(new CVerticalSwitch(CRect(0, 0, 10, 20), &listener, 6, 5, 20, 5, strip));
    auto* hs = add(new CHorizontalSwitch(CRect(50, 0, 100, 20), &listener, 8, 5, 20, 5, strip));
    strip->forget();
    click(5, 9); // 20 pixels for 5 positions: 4 each, position 2
    // Positions count from 0 to 4, so position 2 is the value 2 / 4 = 0.5 and shows the third
    // image.
    EXPECT_FLOAT_EQ(vs->getValue(), 0.5f);
    EXPECT_COLOR(at(5, 5), kBlue);
    down(5, 1);
    // The switch follows a drag as well: y 19 at 4 pixels each is position 4, the last, which is
    // the value 1.
    move(5, 19);
    up(5, 19);
    EXPECT_FLOAT_EQ(vs->getValue(), 1.f);
    EXPECT_COLOR(at(5, 5), kWhite);
    click(50 + 35, 5); // 10 pixels each: position 3
    EXPECT_FLOAT_EQ(hs->getValue(), 0.75f);
    // The strip is 10 pixels wide while this switch is 50, so the probe stays in the part the
    // image covers, x 50 to 60.
    EXPECT_COLOR(at(55, 5), kYellow);
}

TEST_F(ControlTest, KnobModeSwitchStepsWithVerticalTravel)
{
    CBitmap* strip = stripBitmap(30, 30, {kRed, kGreen, kBlue, kYellow, kWhite});
    auto* vs = add(new CVerticalSwitch(CRect(0, 50, 30, 80), &listener, 28, 5, 30, 5, strip));
    strip->forget();
    vs->setModeKnob(true);
    vs->setValue(0.5f);
    // Anchor at 50 + 15 = 65; 5 positions step every 230 / 5 + 1 = 47 pixels.
    down(15, 65); // the dead zone: nothing changes
    EXPECT_FLOAT_EQ(vs->getValue(), 0.5f);
    move(2, 65 - 47);
    EXPECT_FLOAT_EQ(vs->getValue(), 0.5f) << "exactly pix pixels is not enough";
    // One pixel past the threshold of 47 moves a single position, and with five positions a step
    // is 1 / 4: from 0.5 to 0.75.
    move(2, 65 - 48);
    EXPECT_FLOAT_EQ(vs->getValue(), 0.75f) << "upward raises";
    // The pointer goes from y 17 to y 66, 49 pixels down, which is more than one step and less
    // than two, so the value falls by one position.
    move(2, 65 - 48 + 1 + 48);
    EXPECT_FLOAT_EQ(vs->getValue(), 0.5f);
    up(2, 0);
}

TEST_F(ControlTest, VuMeterLightsFromTheBottom)
{
    CBitmap* on = solidBitmap(10, 40, kGreen);
    CBitmap* off = solidBitmap(10, 40, kRed);
    auto* vu = add(new CVuMeter(CRect(0, 0, 10, 40), on, off, 4));
    on->forget();
    off->forget();
    vu->setValue(0.5f);
    EXPECT_COLOR(at(5, 5), kRed);
    EXPECT_COLOR(at(5, 35), kGreen);
    // Half of four lights is two, 20 of the 40 pixels, so the border lies at y 20; this probe and
    // the next sit on either side of it.
    EXPECT_COLOR(at(5, 21), kGreen);
    EXPECT_COLOR(at(5, 19), kRed);
}

TEST_F(ControlTest, ParamDisplayPaintsItsColoursAndConvertsItsValue)
{
    auto* d = add(new CParamDisplay(CRect(0, 0, 50, 20)));
    d->setBackColor(kBlue);
    d->setFrameColor(kYellow);
    // Without text the probe at the centre sees the plain back colour and cannot land on a glyph.
    d->setStyle(kNoTextStyle);
    EXPECT_COLOR(at(10, 10), kBlue);
    EXPECT_COLOR(at(0, 0), kYellow);
    d->setTextTransparency(true);
    d->setDirty();
    EXPECT_COLOR(at(10, 10), (CColor{0, 0, 0, 255})) << "transparent text paints no back colour";
    // Static so that the lambda below can write to it without a capture.
    static std::string converted;
    d->setStringConvert([](float v, char* s) {
        // Adding 0.5 before the cast rounds to the nearest whole number: 12.4 becomes 12.9 and is
        // cut to 12.
        snprintf(s, 256, "cent %d", (int)(v + 0.5f));
        converted = s;
    });
    d->setValue(12.4f);
    frame->idle();
    EXPECT_EQ(converted, "cent 12");
}

TEST_F(ControlTest, TextEditIsEditedWithKeys)
{
    auto* edit = add(new CTextEdit(CRect(0, 0, 60, 20), &listener, 9, "CC"));
    // Only here as a second view to click on, away from the field.
    auto* other = add(new CParamDisplay(CRect(100, 100, 120, 120)));
    (void)other;
    // Printable keys pass a character, editing keys pass 0 and a virtual code. The result is the
    // frame's answer, -1 when nobody took the key.
    auto key = [&](int character, unsigned char virt = 0) {
        VstKeyCode k{character, virt, 0};
        return frame->onKeyDown(k);
    };
    EXPECT_EQ(key('1'), -1) << "not editing yet";
    click(10, 10);
    EXPECT_TRUE(edit->isEditing());
    EXPECT_EQ(frame->getFocusView(), edit);
    // Editing starts with the caret after the old text, so two backspaces empty "CC". Then 4 and 2
    // are typed, Left puts the caret between them, and the 0 goes in there: "402".
    key(0, VKEY_BACK);
    key(0, VKEY_BACK);
    key('4');
    key('2');
    key(0, VKEY_LEFT);
    key('0');
    EXPECT_STREQ(edit->getText(), "CC") << "the text changes when editing ends";
    key(0, VKEY_RETURN);
    EXPECT_STREQ(edit->getText(), "402");
    EXPECT_FALSE(edit->isEditing());
    EXPECT_TRUE(edit->getWasReturnPressed());
    EXPECT_EQ(listener.values.size(), 1u);
    // Cleared by hand, or the check after the next edit would read the state left by this Return.
    edit->setWasReturnPressed(false);
    // A click elsewhere ends editing without the Return state.
    click(10, 10);
    // The caret starts at the end again, so the 7 is appended to "402".
    key('7');
    click(110, 110);
    EXPECT_FALSE(edit->isEditing());
    EXPECT_FALSE(edit->getWasReturnPressed());
    EXPECT_STREQ(edit->getText(), "4027");
    EXPECT_EQ(listener.values.size(), 2u);
    // Escape keeps the old text.
    click(10, 10);
    key('9');
    key(0, VKEY_ESCAPE);
    EXPECT_STREQ(edit->getText(), "4027");
    EXPECT_EQ(frame->getFocusView(), nullptr);
}

namespace {
// A menu with three entries: 0 is a title, 1 a separator, and only 2 can be chosen. The tests
// below rely on these indexes.
struct MenuTest : ControlTest {
    COptionMenu* menu = nullptr;
    void SetUp() override
    {
        menu = add(new COptionMenu(CRect(0, 0, 80, 20), &listener, 182, nullptr, nullptr, kCheckStyle | kNoDrawStyle));
        menu->addEntry("Setup Options", -1, CMenuItem::kDisabled | CMenuItem::kTitle);
        menu->addEntry(" only shows a line ", -1, CMenuItem::kSeparator);
        menu->addEntry("Open preset folder");
    }
    // The hook is static and outlives the test. Left in place, it would answer a later test's menu
    // with a pointer to one that has been deleted.
    void TearDown() override { COptionMenu::setPopupHook(nullptr); }
    // Replaces the popup with an instant answer: the menu that was chosen from, which may be a
    // submenu, the entry's index, and true. A hook that returns false stands for a dismissal.
    void choose(COptionMenu* m, long index)
    {
        COptionMenu::setPopupHook([m, index](COptionMenu*, COptionMenu*& chosen, long& i) {
            chosen = m;
            i = index;
            return true;
        });
    }
};
} // namespace

TEST_F(MenuTest, ChoosingAndDismissing)
{
    choose(menu, 2);
    click(10, 10);
    EXPECT_EQ(menu->getLastResult(), 2);
    EXPECT_EQ(menu->getCurrent(), 2);
    EXPECT_EQ(listener.values, (std::vector<float>{2.f}));
    EXPECT_TRUE(menu->isEntryShownChecked(2));
    for (long refused : {0L, 1L, 7L}) { // a title, a separator, no entry: as dismissed
        choose(menu, refused);
        // Opens the popup directly, with no mouse event, and comes back once the hook has
        // answered.
        menu->takeFocus();
        EXPECT_EQ(menu->getLastResult(), -1) << refused;
    }
    COptionMenu::setPopupHook([](COptionMenu*, COptionMenu*&, long&) { return false; });
    menu->takeFocus();
    EXPECT_EQ(menu->getLastResult(), -1);
    EXPECT_EQ(listener.values.size(), 1u) << "a dismissal tells nobody";
}

TEST_F(MenuTest, ASubmenuOf512EntriesAndAListenerThatRebuildsTheMenu)
{
    // Its rectangle is empty because a submenu is not placed on the frame; it is only reached
    // through its parent.
    auto* sub = new COptionMenu(CRect(), &listener, 182, nullptr, nullptr, kCheckStyle | kNoDrawStyle);
    char name[32];
    for (int i = 0; i < 512; ++i) {
        snprintf(name, sizeof name, "%03d Preset", i);
        sub->addEntry(name);
    }
    menu->addEntry(sub, "AMP");
    EXPECT_EQ(sub->getNbReference(), 2) << "the menu took its own reference";
    // Gives up the creator's reference; from here the parent menu's keeps the submenu alive.
    sub->forget();
    // The last of the 512 entries, so an index limited to fewer would show up in the text.
    choose(sub, 511);
    std::string chosenText;
    listener.also = [&](CControl* c) {
        // The listener is handed the top menu even when the choice was made in a submenu;
        // getLastItemMenu() gives the submenu and the index within it.
        auto* m = static_cast<COptionMenu*>(c);
        long idx = -1;
        COptionMenu* in = m->getLastItemMenu(idx);
        char txt[256];
        in->getEntry(idx, txt);
        // Copied before the rebuild, since removing the entries also releases the menu's hold on
        // the submenu that the text came from.
        chosenText = txt;
        m->removeAllEntry(); // the editor rebuilds the very menu it was told about
        m->addEntry("rebuilt");
    };
    menu->takeFocus();
    EXPECT_EQ(chosenText, "511 Preset");
    EXPECT_EQ(menu->getNbEntries(), 1);
}

TEST_F(ControlTest, SplashScreenShowsAModalPicture)
{
    CBitmap* picture = solidBitmap(40, 40, kYellow);
    auto* splash = add(new CSplashScreen(CRect(0, 0, 10, 10), &listener, 1020, picture, CRect(50, 50, 90, 90)));
    picture->forget();
    click(5, 5);
    EXPECT_NE(frame->getModalView(), nullptr);
    EXPECT_COLOR(at(60, 60), kYellow);
    click(150, 150); // anywhere closes it
    EXPECT_EQ(frame->getModalView(), nullptr);
    // The splash reports 1 when it opens and 0 when it closes.
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));
    // Closing must also repaint what the picture covered: the frame's black shows again.
    EXPECT_COLOR(at(60, 60), (CColor{0, 0, 0, 255}));
    click(5, 5); // shown again while the frame is deleted: nothing leaks
    EXPECT_TRUE(splash->isSplashShown());
}

TEST_F(ControlTest, SplashScreenInViewModeIsClosedByItsView)
{
    // The view shown by the splash. A press on it only tells its listener, which is the splash,
    // and that closes it.
    struct Content : CControl {
        using CControl::CControl;
        CMouseEventResult onMouseDown(CPoint&, const long&) override
        {
            listener->valueChanged(this);
            // The view is no longer shown once the splash has reacted, so it asks for no move or
            // release events.
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        }
    };
    auto* content = new Content(CRect(50, 50, 90, 90));
    auto* splash = add(new CSplashScreen(CRect(0, 0, 10, 10), &listener, 1020, content));
    // Can only be wired now: the splash needs the content to be built, and the content needs the
    // finished splash as its listener.
    content->setListener(splash);
    content->forget();
    click(5, 5);
    EXPECT_EQ(frame->getModalView(), content);
    click(60, 60);
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_FALSE(splash->isSplashShown());
}

TEST(EditorLifeCycle, OpenCloseReleasesEverything)
{
    // Declared before the editor, so the count is compared after the editor is gone too.
    LeakCheck leaks;
    struct MyEditor : AEffGUIEditor {
        MyEditor() : AEffGUIEditor(nullptr) {}
        bool open(void* ptr) override
        {
            AEffGUIEditor::open(ptr);
            frame = new CFrame(CRect(0, 0, 100, 100), ptr, this);
            auto* menu = new COptionMenu(CRect(0, 0, 50, 20), nullptr, 1);
            auto* sub = new COptionMenu(CRect(), nullptr, 1);
            sub->addEntry("x");
            menu->addEntry(sub, "sub");
            sub->forget();
            frame->addView(menu);
            frame->addView(new CKnob(CRect(0, 30, 20, 50), nullptr, 2, nullptr, nullptr));
            return true;
        }
        void close() override
        {
            // The frame goes while the base editor is still open, and the pointer is cleared so
            // that nothing uses it before the next open() makes a new frame.
            delete frame;
            frame = nullptr;
            AEffGUIEditor::close();
        }
    } editor;
    // Twice, so that anything left over from the first close would disturb the second opening.
    for (int i = 0; i < 2; ++i) {
        editor.open(kHeadlessWindow);
        editor.idle();
        EXPECT_TRUE(editor.isOpen());
        editor.close();
    }
}

// A page that draws text fields it owns (not children of the frame) and
// hands them the clicks that fall on them; and a modal message that closes
// and releases itself in its own click handler.
TEST_F(ControlTest, FieldsOwnedByAPageAndASelfClosingModalView)
{
    struct Page : CView {
        CTextEdit* field;
        explicit Page(CControlListener* l) : CView(CRect(0, 0, 200, 200))
        {
            field = new CTextEdit(CRect(10, 10, 60, 30), l, 5, "CC");
        }
        // The frame does not know the field as a child and will not release it, so the page does.
        ~Page() override { field->forget(); }
        void draw(CDrawContext* c) override { field->draw(c); }
        CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override
        {
            if (field->getViewSize().pointInside(where)) {
                // The field was never added to a container. Attaching it to the page first ties it
                // to the frame, so that the press can start editing and make it the focus view.
                field->attached(this);
                return field->onMouseDown(where, buttons);
            }
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        }
    };
    auto* page = add(new Page(&listener));
    page->setWantsFocus(true);
    click(20, 20);
    EXPECT_TRUE(page->field->isEditing());
    EXPECT_EQ(frame->getFocusView(), page->field) << "the page's focus wish does not take the field's focus";
    VstKeyCode k{'1', 0, 0};
    frame->onKeyDown(k);
    frame->idle();
    click(100, 100); // elsewhere on the page
    EXPECT_FALSE(page->field->isEditing());
    EXPECT_STREQ(page->field->getText(), "CC1");

    struct Dialogue : CView {
        using CView::CView;
        CMouseEventResult onMouseDown(CPoint&, const long& buttons) override
        {
            if (!(buttons & kLButton) || !getFrame())
                return kMouseEventNotHandled;
            // Kept in a local and used in this order on purpose: focus and modal state are cleared
            // while the view still exists, and forget() comes last because it may destroy the
            // object. Nothing after it touches a member.
            CFrame* f = getFrame();
            f->setFocusView(nullptr);
            f->setModalView(nullptr);
            forget();
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        }
    };
    EXPECT_TRUE(frame->setModalView(new Dialogue(CRect(0, 0, 200, 200))));
    click(150, 150, kRButton);
    EXPECT_NE(frame->getModalView(), nullptr) << "only the left button closes it";
    click(150, 150);
    EXPECT_EQ(frame->getModalView(), nullptr);
    // One more idle with the dialogue gone, when the frame must not refer to it any longer.
    frame->idle();
}

TEST_F(MenuTest, TheValueIsHeldToTheEntries)
{
    struct Case {
        float in, held;
    };
    // The three entries allow 0 to 2: -1 is raised to 0 and 7 lowered to 2. NaN fails every
    // ordering comparison, so plain limits could let it through, yet it must end as 0.
    const Case cases[] = {{-1.f, 0.f}, {1.f, 1.f}, {2.f, 2.f}, {2.5f, 2.f}, {7.f, 2.f}, {std::nanf(""), 0.f}};
    for (const Case& c : cases) {
        menu->setValue(c.in);
        EXPECT_EQ(menu->getValue(), c.held) << c.in;
    }
    // With no entries the highest index would be -1, below the lowest allowed value, so the empty
    // menu is a case of its own.
    menu->removeAllEntry();
    menu->setValue(3.f);
    EXPECT_EQ(menu->getValue(), 0.f) << "a menu without entries holds 0";
}

// A display that sets its own font on the context draws its text in that
// font: a large font covers more of the view than the display's own.
TEST_F(ControlTest, ParamDisplayDrawsInTheFontItsCallerSet)
{
    // Both displays set the same 36 point font before drawing; only the flag decides whether
    // drawText() keeps it or uses the display's own font.
    struct OwnFont : CParamDisplay {
        OwnFont(const CRect& r, bool fromContext) : CParamDisplay(r)
        {
            textFontFromContext = fromContext;
        }
        void draw(CDrawContext* c) override
        {
            c->setFont(kNormalFont, 36, kBoldFace);
            drawText(c, "WW");
            setDirty(false);
        }
    };
    auto* own = add(new OwnFont(CRect(0, 0, 100, 50), true));
    auto* kits = add(new OwnFont(CRect(0, 100, 100, 150), false));
    own->setBackColor(kBlue);
    kits->setBackColor(kBlue);
    frame->idle();
    // Counts the pixels that are not back colour, leaving out 2 pixels at each edge. The wide
    // tolerance of 60 ignores the faint rims of smoothed glyphs.
    auto textPixels = [&](CCoord top) {
        int n = 0;
        for (CCoord y = top + 2; y < top + 48; y++)
            for (CCoord x = 2; x < 98; x++)
                n += !same(pixel(frame, x, y), kBlue, 60);
        return n;
    };
    EXPECT_GT(textPixels(0), 2 * textPixels(100));
    // Without this the comparison above would also pass if the second display drew no text at all.
    EXPECT_GT(textPixels(100), 0);
}
