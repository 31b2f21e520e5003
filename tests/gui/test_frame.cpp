// The frame's rules: reference counts, mouse and key dispatch, modal and
// focus views, and redrawing by region.
#include "GuiTestSupport.h"

#include <atomic>
#include <thread>

using namespace guitest;

namespace {
// Builds small scenes of views in headless frames, sends them mouse, key and redraw calls, and
// compares what the frame did with what was expected. RecordingView entries in a shared log show
// who received an event and in which order. For drawing, idle() or an explicit context paints
// first, and single pixels are read back after that. The fixture tests share one 100 by 80 frame;
// the plain tests make their own.
const CColor kRed = {255, 0, 0, 255};
const CColor kBlue = {0, 0, 255, 255};
const CColor kBlack = {0, 0, 0, 255};

// The leak check is declared first, so it exists before the frame and is destroyed last. The
// destructor body deletes the frame while the log, which the views point to, is still alive.
struct FrameTest : ::testing::Test {
    LeakCheck leaks;
    std::vector<std::string> log;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 80), kHeadlessWindow, nullptr);
    ~FrameTest() override { delete frame; }
    // Hands the new view to the frame and returns a borrowed pointer: a caller must not forget()
    // it unless it has taken a reference or removed the view without releasing it.
    RecordingView* add(const CRect& r, const char* name, CMouseEventResult answer = kMouseEventHandled,
                       CColor c = kRed)
    {
        auto* v = new RecordingView(r, c, &log, name, answer);
        frame->addView(v);
        return v;
    }
    // Must stay below the frame, because members are initialised in declaration order and this one
    // takes the pointer.
    Mouse mouse{frame};
    void down(CCoord x, CCoord y, long buttons = kLButton) { mouse.down(x, y, buttons); }
    void move(CCoord x, CCoord y, long buttons = kLButton) { mouse.move(x, y, buttons); }
    void up(CCoord x, CCoord y) { mouse.up(x, y); }
};
} // namespace

TEST_F(FrameTest, ReferencesFollowTheKitRules)
{
    auto* kept = add(CRect(0, 0, 10, 10), "kept");
    auto* gone = add(CRect(0, 0, 10, 10), "gone");
    EXPECT_EQ(kept->getNbReference(), 1); // the frame took the creator's reference
    // With false the frame gives its reference back instead of releasing it. The count stays at 1,
    // now held by the test, and the next addView passes it to the frame again.
    EXPECT_TRUE(frame->removeView(kept, false));
    EXPECT_EQ(kept->getNbReference(), 1);
    EXPECT_FALSE(kept->isAttached());
    EXPECT_TRUE(frame->addView(kept));
    EXPECT_FALSE(frame->addView(kept)) << "a view is in one frame once";
    // The extra reference makes the count 2, so the object is still there to be asked for its
    // count after the frame has released its own.
    gone->remember();
    EXPECT_TRUE(frame->removeView(gone)); // releases the frame's reference
    EXPECT_EQ(gone->getNbReference(), 1);
    gone->forget();
    CBitmap* bmp = solidBitmap(4, 4, kRed);
    kept->setBackground(bmp);
    EXPECT_EQ(bmp->getNbReference(), 2);
    // Leaves the view as the only holder of the bitmap.
    bmp->forget();
    // The frame's destructor (in the fixture) releases kept and its bitmap.
}

TEST_F(FrameTest, MouseDownGoesTopDownAndFallsThrough)
{
    add(CRect(0, 0, 50, 50), "bottom");
    add(CRect(0, 0, 50, 50), "declines", kMouseEventNotHandled);
    // This view and the disabled one lie above the first two and would answer the click, so their
    // absence from the log shows that they were skipped.
    auto* hidden = add(CRect(0, 0, 50, 50), "hidden");
    hidden->setVisible(false);
    auto* disabled = add(CRect(0, 0, 50, 50), "disabled");
    disabled->setMouseEnabled(false);
    add(CRect(60, 0, 90, 50), "elsewhere");
    down(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"declines:down", "bottom:down"}));
}

TEST_F(FrameTest, TheHandlerOfADownGetsMovesAndUp)
{
    add(CRect(0, 0, 50, 50), "a");
    // This answer takes the click but declines what follows, so the later move and release inside
    // b must leave no entry.
    auto* b = add(CRect(60, 0, 90, 50), "b", kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    down(10, 10);
    // The pointer is now inside b, but a handled the press and keeps the drag until the button is
    // released.
    move(70, 10);
    up(70, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:moved", "a:up"}));
    log.clear();
    down(70, 10);
    move(71, 10);
    up(71, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"b:down"}));
    (void)b;
    log.clear();
    move(70, 10, 0); // no button: the view under the pointer
    EXPECT_EQ(log, (std::vector<std::string>{"b:moved"}));
}

TEST_F(FrameTest, HitTestAndMouseableAreaDecide)
{
    auto* v = add(CRect(0, 0, 50, 50), "v");
    v->setMouseableArea(CRect(0, 0, 10, 10));
    down(20, 20);
    EXPECT_TRUE(log.empty());
    // Row 9 is inside the area and column 49 is not, so the horizontal bound alone must reject
    // this click.
    down(49, 9);
    EXPECT_TRUE(log.empty()) << "outside the mouseable area";
    down(5, 5);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(FrameTest, AModalViewReceivesEveryEvent)
{
    add(CRect(0, 0, 100, 80), "under");
    auto* modal = new RecordingView(CRect(10, 10, 20, 20), kBlue, &log, "modal");
    // The modal view is attached by this call, without an addView.
    EXPECT_TRUE(frame->setModalView(modal));
    auto* other = new RecordingView(CRect(0, 0, 5, 5), kBlue, &log, "other");
    EXPECT_FALSE(frame->setModalView(other)) << "one modal view at a time";
    // A refused view was not taken over, so the test still holds the creator's reference and has
    // to release it.
    other->forget();
    down(90, 70); // outside the modal view's rectangle
    up(90, 70);
    move(50, 50, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"modal:down", "modal:up", "modal:moved"}));
    EXPECT_TRUE(frame->setModalView(nullptr));
    EXPECT_FALSE(modal->isAttached()) << "clearing the modal view removes it";
    EXPECT_EQ(modal->getNbReference(), 1) << "without releasing it";
    modal->forget();
}

TEST_F(FrameTest, AViewMayReleaseItselfInItsOwnHandler)
{
    // The answer asks for no further events, so the frame has no reason to keep the removed view
    // as the target of a drag.
    auto* v = add(CRect(0, 0, 50, 50), "selfish", kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    // The frame holds the only reference, so this drops it while the view's own handler is still
    // running. The dispatch must keep the view alive until the handler has returned. Afterwards v
    // may dangle, which is why only the frame and the log are examined.
    v->onDown = [this](RecordingView* me) { frame->removeView(me); };
    down(10, 10);
    EXPECT_EQ(frame->getNbViews(), 0);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(FrameTest, FocusFollowsTheClickAndKeysGoToIt)
{
    auto* field = add(CRect(0, 0, 40, 20), "field");
    field->setWantsFocus(true);
    auto* plain = add(CRect(50, 0, 90, 20), "plain");
    down(10, 10);
    up(10, 10);
    EXPECT_EQ(frame->getFocusView(), field);
    VstKeyCode key{'x', 0, 0};
    EXPECT_EQ(frame->onKeyDown(key), 1);
    // 120 is the character code of 'x'. The press and release were logged before it, so only the
    // last entry is compared.
    EXPECT_EQ(log.back(), "field:key 120");
    down(60, 10);
    EXPECT_EQ(frame->getFocusView(), nullptr) << "a click elsewhere ends the focus";
    (void)plain;
    // With no focus view to take the key the frame answers -1, against 1 for a handled key.
    EXPECT_EQ(frame->onKeyDown(key), -1);
}

TEST_F(FrameTest, RedrawsDirtyViewsClippedAndInZOrder)
{
    CBitmap* bg = solidBitmap(100, 80, CColor{0, 128, 0, 255});
    frame->setBackground(bg);
    bg->forget();
    auto* low = add(CRect(10, 10, 40, 40), "low", kMouseEventHandled, kRed);
    auto* high = add(CRect(30, 30, 60, 60), "high", kMouseEventHandled, CColor{0, 0, 255, 128});
    frame->idle();
    EXPECT_COLOR(pixel(frame, 5, 5), (CColor{0, 128, 0, 255}));   // background
    // The red view starts at 10, so a red pixel at 8 would mean that it drew outside its
    // rectangle.
    EXPECT_COLOR(pixel(frame, 8, 8), (CColor{0, 128, 0, 255}));   // view painted past its edge: clipped
    EXPECT_COLOR(pixel(frame, 15, 15), kRed);
    // Alpha 128 leaves 127/255 of what lies below: red 255 becomes 127, and blue adds 128. Over
    // the green background, 128 * 127 / 255 gives 64.
    EXPECT_COLOR(pixel(frame, 35, 35), (CColor{127, 0, 128, 255})); // half blue over red
    EXPECT_COLOR(pixel(frame, 50, 50), (CColor{0, 64, 128, 255}));  // half blue over the background
    // Later counts are compared with these, so the test does not depend on how often the first
    // idle drew.
    const int lowDraws = low->draws, highDraws = high->draws;
    frame->idle();
    EXPECT_EQ(low->draws, lowDraws) << "nothing dirty, nothing drawn";
    high->setDirty();
    frame->idle();
    EXPECT_EQ(high->draws, highDraws + 1);
    // The two views overlap from 30 to 40 in both directions. Without repainting the lower one,
    // the second blend would start from the already mixed colour and red would fall from 127 to
    // about 63.
    EXPECT_EQ(low->draws, lowDraws + 1) << "the region of the dirty view is redrawn with what lies under it";
    EXPECT_COLOR(pixel(frame, 35, 35), (CColor{127, 0, 128, 255})) << "alpha is not applied twice";
    frame->setDirty();
    frame->idle();
    EXPECT_EQ(low->draws, lowDraws + 2) << "a dirty frame draws everything";
    // No setDirty follows: hiding the view must itself cause its old area to be repainted.
    low->setVisible(false);
    frame->idle();
    EXPECT_COLOR(pixel(frame, 15, 15), (CColor{0, 128, 0, 255})) << "hidden views are not drawn";
}

TEST_F(FrameTest, AMarkSetWhileDrawingSurvives)
{
    // Marks itself dirty during its first drawing only, so a second redraw can end clean.
    struct Again : CView {
        using CView::CView;
        int draws = 0;
        void draw(CDrawContext*) override
        {
            if (++draws == 1)
                setDirty(true); // as if another thread changed it during the drawing
        }
    };
    auto* v = new Again(CRect(0, 0, 10, 10));
    frame->addView(v);
    frame->idle();
    // The frame has to clear the mark before it calls draw(). Clearing it afterwards would wipe
    // out the one set meanwhile, and that change would not be shown.
    EXPECT_TRUE(v->isDirty());
    frame->idle();
    EXPECT_EQ(v->draws, 2);
    EXPECT_FALSE(v->isDirty());
}

TEST_F(FrameTest, ControlIsDirtyWhenItsValueMoved)
{
    auto* c = new CControl(CRect(0, 0, 10, 10));
    frame->addView(c);
    frame->idle();
    EXPECT_FALSE(c->isDirty());
    c->setValue(0.25f);
    EXPECT_TRUE(c->isDirty());
    frame->idle();
    EXPECT_FALSE(c->isDirty());
    // The same value again is no change, so the control stays clean; an explicit setDirty() still
    // marks it.
    c->setValue(0.25f);
    EXPECT_FALSE(c->isDirty());
    c->setDirty();
    EXPECT_TRUE(c->isDirty());
}

TEST(DrawContext, PixelConventions)
{
    LeakCheck leaks;
    CFrame frame(CRect(0, 0, 20, 20), kHeadlessWindow, nullptr);
    CDrawContext* c = frame.createDrawContext();
    c->setFillColor(kRed);
    // The right and bottom edges are exclusive: 5 - 2 by 4 - 2 gives 3 by 2 pixels. Hence (4, 3)
    // is the last one painted, and (5, 3) and (4, 4) stay empty.
    c->fillRect(CRect(2, 2, 5, 4)); // covers x 2..4, y 2..3
    c->setFrameColor(kBlue);
    c->moveTo(CPoint(10, 10));
    c->lineTo(CPoint(15, 10)); // one row of pixels
    // With exclusive edges the outline's last column is 7 and its last row 17. Column 8 and the
    // inside, such as (4, 14), stay untouched.
    c->drawRect(CRect(2, 12, 8, 18)); // outline inside the rectangle
    c->forget();
    EXPECT_COLOR(pixel(&frame, 2, 2), kRed);
    EXPECT_COLOR(pixel(&frame, 4, 3), kRed);
    EXPECT_COLOR(pixel(&frame, 5, 3), (CColor{0, 0, 0, 0}));
    EXPECT_COLOR(pixel(&frame, 4, 4), (CColor{0, 0, 0, 0}));
    EXPECT_COLOR(pixel(&frame, 12, 10), kBlue);
    EXPECT_COLOR(pixel(&frame, 12, 9), (CColor{0, 0, 0, 0}));
    EXPECT_COLOR(pixel(&frame, 12, 11), (CColor{0, 0, 0, 0}));
    EXPECT_COLOR(pixel(&frame, 2, 12), kBlue);
    EXPECT_COLOR(pixel(&frame, 7, 17), kBlue);
    EXPECT_COLOR(pixel(&frame, 8, 17), (CColor{0, 0, 0, 0}));
    EXPECT_COLOR(pixel(&frame, 4, 14), (CColor{0, 0, 0, 0}));
}

// Skins and preset files may hold texts in a single-byte code page: bytes
// that are no UTF-8 are drawn as Latin-1, and the context draws on after.
TEST(DrawContext, TextThatIsNoUtf8IsDrawnAsLatin1AndDrawingGoesOn)
{
    LeakCheck leaks;
    CFrame frame(CRect(0, 0, 60, 20), kHeadlessWindow, nullptr);
    CDrawContext* c = frame.createDrawContext();
    // A lone E9 opens a UTF-8 sequence that is not continued, so it is read as the Latin-1 letter,
    // whose UTF-8 form is C3 A9.
    EXPECT_EQ(c->getStringWidth("caf\xE9"), c->getStringWidth("caf\xC3\xA9"));
    // FF cannot occur in UTF-8, and C3 at the end lacks its second byte. As Latin-1 they are
    // U+00FF and U+00C3, which the right-hand string spells in UTF-8.
    EXPECT_EQ(c->getStringWidth("\xFF\xC3"), c->getStringWidth("\xC3\xBF\xC3\x83"));
    // Mixes three kinds of bad input: lone lead bytes, a lead byte followed by a plain character,
    // and an encoded surrogate (U+D800).
    c->drawString("\xE9t\xE9 \xC3\x28 \xED\xA0\x80", CRect(0, 0, 60, 10));
    c->setFillColor(kRed);
    // The real check on the bad text: a context that had stopped working would leave this area
    // unpainted.
    c->fillRect(CRect(0, 12, 60, 20));
    c->forget();
    EXPECT_COLOR(pixel(&frame, 30, 15), kRed);
}

// Text stands where its alignment puts it, the same on every backend, and
// an underline runs in the font colour just below the letters.
TEST(DrawContext, TextIsAlignedAndUnderlined)
{
    LeakCheck leaks;
    // The ink of "WW" drawn into a frame of its own: its columns and rows,
    // and a row of the font colour as wide as the text.
    struct Ink {
        // 1000 lies beyond the last column, so the first inked pixel replaces it; -1 means that
        // nothing was found.
        CCoord first = 1000, last = -1, top = -1, bottom = -1, fullRow = -1;
    };
    auto draw = [](CHoriTxtAlign align, long style) {
        CFrame frame(CRect(0, 0, 100, 30), kHeadlessWindow, nullptr);
        CDrawContext* c = frame.createDrawContext();
        c->setFont(kNormalFont, 16, style);
        c->setFontColor(kRed);
        // Measured after setFont, since the width depends on the size and style chosen there.
        const CCoord width = c->getStringWidth("WW");
        c->drawString("WW", CRect(0, 0, 100, 30), false, align);
        c->forget();
        // Also guards the row test below: with a width of 1 or less, an empty row would count as
        // full.
        EXPECT_GT(width, 10);
        Ink ink;
        for (CCoord y = 0; y < 30; y++) {
            CCoord run = 0;
            for (CCoord x = 0; x < 100; x++) {
                const CColor p = pixel(&frame, x, y);
                // The frame has no background, so an alpha of 0 marks a pixel that the text did
                // not touch.
                if (p.alpha == 0)
                    continue;
                ink.first = std::min(ink.first, x);
                ink.last = std::max(ink.last, x);
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
                // Adds 1 only for solid pixels of the font colour; the soft edges of letters do
                // not count.
                run += p.red == 255 && p.alpha == 255;
            }
            // One column of tolerance. The gaps between the strokes of the letters keep their rows
            // below this, so only an underline should qualify.
            if (run >= width - 1)
                ink.fullRow = y;
        }
        return ink;
    };
    const Ink left = draw(kLeftText, 0);
    EXPECT_LE(left.first, 3);
    EXPECT_LT(left.last, 50);
    // The box is 30 high, so the middle of the ink should lie near row 15.
    EXPECT_NEAR((left.top + left.bottom) / 2.0, 15, 5) << "centred vertically";
    EXPECT_EQ(left.fullRow, -1);
    const Ink right = draw(kRightText, 0);
    EXPECT_GE(right.last, 96);
    EXPECT_GT(right.first, 50);
    const Ink centre = draw(kCenterText, 0);
    EXPECT_NEAR((centre.first + centre.last) / 2.0, 50, 2.5);
    const Ink underlined = draw(kLeftText, kUnderlineFace);
    // Compared with the bottom of the plain text, because the bottom of the underlined text would
    // include the line itself.
    EXPECT_GT(underlined.fullRow, left.bottom) << "the underline runs just below the letters";
    EXPECT_LE(underlined.fullRow, left.bottom + 4);
}

// An off-screen context starts filled with its background and is copied
// from an offset; drawing into a keyed bitmap through a context of its own
// keys the new pixels.
TEST(DrawContext, OffscreenContextsFillCopyAndRekeyTheirBitmap)
{
    LeakCheck leaks;
    CFrame frame(CRect(0, 0, 40, 10), kHeadlessWindow, nullptr);
    CDrawContext* c = frame.createDrawContext();
    {
        COffscreenContext off(&frame, 10, 10, kBlue);
        EXPECT_EQ(off.getWidth(), 10);
        off.setFillColor(kRed);
        off.fillRect(CRect(2, 2, 4, 4));
        // Copies the whole bitmap to the frame's corner, so frame and bitmap coordinates agree
        // here.
        off.copyFrom(c, CRect(0, 0, 10, 10));
        // The offset names the source pixel for the rectangle's corner: frame (10, 0) shows (2,
        // 2), which is red, and frame (12, 2) shows (4, 4), just past the red square and so blue.
        off.copyFrom(c, CRect(10, 0, 15, 5), CPoint(2, 2));
    }
    CBitmap* b = makeBitmap(10, 10, [](int, int) { return CColor{0, 255, 0, 255}; });
    b->setTransparentColor(kGreenCColor);
    b->draw(c, CRect(20, 0, 30, 10)); // all keyed away
    {
        // Draws into the bitmap's own pixels. The block ends before the bitmap is drawn again, so
        // the context is finished by then.
        COffscreenContext into(b);
        into.setFillColor(kBlue);
        into.fillRect(CRect(0, 0, 5, 10));
    }
    // The bitmap's left half is now blue and its right half still the key colour: frame x 32 shows
    // column 2, and x 37 shows column 7, which must stay transparent.
    b->draw(c, CRect(30, 0, 40, 10));
    b->forget();
    c->forget();
    EXPECT_COLOR(pixel(&frame, 0, 0), kBlue) << "the background";
    EXPECT_COLOR(pixel(&frame, 3, 3), kRed);
    EXPECT_COLOR(pixel(&frame, 4, 4), kBlue);
    EXPECT_COLOR(pixel(&frame, 10, 0), kRed) << "copied from the offset";
    EXPECT_COLOR(pixel(&frame, 12, 2), kBlue);
    EXPECT_COLOR(pixel(&frame, 25, 5), (CColor{0, 0, 0, 0}));
    EXPECT_COLOR(pixel(&frame, 32, 5), kBlue) << "the new pixels are drawn";
    EXPECT_COLOR(pixel(&frame, 37, 5), (CColor{0, 0, 0, 0})) << "and the key still holds";
}

TEST(Bitmap, AlphaColourKeyAndOffsets)
{
    LeakCheck leaks;
    CFrame frame(CRect(0, 0, 20, 10), kHeadlessWindow, nullptr);
    // Left half green (the key), right half half-transparent red.
    CBitmap* b = makeBitmap(10, 10, [](int x, int) {
        return x < 5 ? CColor{0, 255, 0, 255} : CColor{255, 0, 0, 128};
    });
    EXPECT_EQ(b->getWidth(), 10);
    b->setTransparentColor(kGreenCColor);
    CDrawContext* c = frame.createDrawContext();
    c->setFillColor(kBlue);
    c->fillRect(CRect(0, 0, 20, 10));
    b->draw(c, CRect(0, 0, 10, 10));
    // Column 5 of the bitmap lands on x 10, so x 12 shows column 7, the same colour as x 7 in the
    // first drawing.
    b->draw(c, CRect(10, 0, 15, 10), CPoint(5, 0)); // the right half only
    // Affects only the drawing that follows; what is already in the frame keeps its blend.
    b->setNoAlpha(true);
    b->draw(c, CRect(15, 0, 20, 10), CPoint(5, 0));
    c->forget();
    EXPECT_COLOR(pixel(&frame, 2, 2), kBlue) << "the key colour is transparent";
    // Red at alpha 128 gives 128, and the blue below keeps 127 of its 255.
    EXPECT_COLOR(pixel(&frame, 7, 2), (CColor{128, 0, 127, 255}));
    EXPECT_COLOR(pixel(&frame, 12, 2), (CColor{128, 0, 127, 255}));
    EXPECT_COLOR(pixel(&frame, 17, 2), kRed) << "no-alpha draws opaque";
    b->forget();
    CBitmap missing;
    EXPECT_FALSE(missing.loadFromPath("/nonexistent/x.png"));
    EXPECT_FALSE(missing.isLoaded());
}

namespace {
struct Host {
    // Static because the host callback is a plain function without a pointer to a test object. The
    // list therefore outlives a single effect and must be cleared before use.
    static std::vector<std::pair<int, int>> calls;
    static VstIntPtr VSTCALLBACK master(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float)
    {
        if (opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit)
            calls.push_back({opcode, index});
        // Other opcodes are answered too but not recorded, so they cannot disturb the comparison.
        return 1;
    }
};
std::vector<std::pair<int, int>> Host::calls;

struct Effect : AudioEffectX {
    // One program and 178 parameters, so the valid indices run from 0 to 177.
    Effect() : AudioEffectX(&Host::master, 1, 178) {}
    void processReplacing(float**, float**, VstInt32) override {}
};
} // namespace

TEST(GuiEditor, EditGesturesReachTheHostOnlyForParameters)
{
    Effect fx;
    AEffGUIEditor editor(&fx);
    // Drops whatever was recorded while the effect and the editor were being built.
    Host::calls.clear();
    // Both ends of the valid range, the first index past it, one far beyond and a negative one.
    // Only 0 and 177 may reach the host, each as a begin followed by an end.
    for (long id : {0L, 177L, 178L, 999L, -1L}) {
        editor.beginEdit(id);
        editor.endEdit(id);
    }
    EXPECT_EQ(Host::calls, (std::vector<std::pair<int, int>>{{audioMasterBeginEdit, 0},
                                                           {audioMasterEndEdit, 0},
                                                           {audioMasterBeginEdit, 177},
                                                           {audioMasterEndEdit, 177}}));
    EXPECT_FALSE(editor.isOpen());
    editor.open(kHeadlessWindow);
    EXPECT_TRUE(editor.isOpen());
    editor.setKnobMode(kCircularMode);
    EXPECT_EQ(editor.getKnobMode(), kCircularMode);
    editor.setKnobMode(kLinearMode);
    editor.close();
    EXPECT_FALSE(editor.isOpen());
}

// Another thread sets values and dirty marks (as the audio thread does
// through the editor) while the user-interface thread redraws; every last
// change is drawn.
TEST(FrameThreads, ValuesAndMarksFromAnotherThreadAreDrawn)
{
    LeakCheck leaks;
    CFrame frame(CRect(0, 0, 200, 20), kHeadlessWindow, nullptr);
    std::vector<CParamDisplay*> displays;
    for (int i = 0; i < 20; ++i) {
        // Twenty displays, each 10 wide, fill the frame's 200 pixels without overlapping.
        auto* d = new CParamDisplay(CRect(i * 10, 0, i * 10 + 10, 20));
        d->setStyle(kNoTextStyle);
        // The frame owns the displays, and the thread is joined before the frame goes, so the
        // plain pointers stay valid for both threads.
        frame.addView(d);
        displays.push_back(d);
    }
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        for (int n = 0; !stop.load(); ++n)
            for (auto* d : displays) {
                d->setValue((float)(n % 100) / 100.f);
                d->setDirty();
            }
    });
    for (int i = 0; i < 200; ++i)
        frame.idle();
    stop = true;
    // The join must come before the last idle(). Otherwise a mark set after that redraw would
    // remain and the final check would fail by chance.
    audio.join();
    frame.idle();
    for (auto* d : displays)
        EXPECT_FALSE(d->isDirty());
}

TEST_F(FrameTest, AClickedControlBecomesTheFocusViewWhileItIsDragged)
{
    // Nothing asks for focus here, unlike the field in the focus test: being a control is enough
    // to receive it on a click.
    auto* knob = new CKnob(CRect(0, 0, 40, 40), nullptr, 5, nullptr, nullptr);
    frame->addView(knob);
    auto* plain = add(CRect(50, 0, 90, 20), "plain");
    down(20, 20);
    EXPECT_EQ(frame->getFocusView(), knob) << "the editor's hover text names the control being dragged";
    move(20, 30);
    EXPECT_EQ(frame->getFocusView(), knob);
    up(20, 30);
    down(60, 10);
    EXPECT_EQ(frame->getFocusView(), nullptr) << "a view that is no control and wants no focus takes none";
    (void)plain;
}

TEST(FrameThreads, TheFrameIsOwnedByTheThreadThatMadeIt)
{
    LeakCheck leaks;
    CFrame* frame = new CFrame(CRect(0, 0, 10, 10), kHeadlessWindow, nullptr);
    EXPECT_TRUE(frame->isOwnerThread());
    // Starts as true, so only the answer from the other thread can make the check below pass.
    bool elsewhere = true;
    // Joined at once, which makes the captured local safe to read on the next line.
    std::thread([&] { elsewhere = frame->isOwnerThread(); }).join();
    EXPECT_FALSE(elsewhere);
    CFrame* other = nullptr;
    std::thread([&] { other = new CFrame(CRect(0, 0, 10, 10), kHeadlessWindow, nullptr); }).join();
    EXPECT_FALSE(other->isOwnerThread());
    // The second frame's thread has already ended, but the ids still differ: this thread has been
    // running all along, so its id could not be given out again.
    EXPECT_NE(other->getOwnerThread(), frame->getOwnerThread());
    delete other;
    delete frame;
}

TEST_F(FrameTest, ThePictureIsWrittenAsAPngFile)
{
    add(CRect(10, 10, 30, 30), "red", kMouseEventHandled, kRed);
    frame->idle();
    // The process id keeps test runs at the same time from writing to one file.
    const std::string path = testing::TempDir() + "tessarine_frame_" + std::to_string((long)getpid()) + ".png";
    ASSERT_TRUE(frame->writePicture(path.c_str()));
    CBitmap* back = new CBitmap();
    ASSERT_TRUE(back->loadFromPath(path.c_str()));
    EXPECT_EQ(back->getWidth(), 100);
    EXPECT_EQ(back->getHeight(), 80);
    CColor c;
    // (20, 20) lies inside the red view and (50, 50) outside it, so the pair checks the position
    // as well as the colour.
    ASSERT_TRUE(back->getPixel(20, 20, c));
    EXPECT_COLOR(c, kRed);
    ASSERT_TRUE(back->getPixel(50, 50, c));
    EXPECT_COLOR(c, kBlack);
    back->forget();
    std::remove(path.c_str());
    // A folder that does not exist must give false rather than a crash.
    EXPECT_FALSE(frame->writePicture("/nonexistent-folder/picture.png"));
}

// Images beyond the pixel cap are refused from their header, before any
// decoding; these are real images that would decode.
TEST(Bitmap, ImagesAboveThePixelCapAreRefused)
{
    LeakCheck leaks;
    struct Case {
        int w, h;
        bool loads;
    };
    // 4096 * 4096 is 16777216 pixels and still loads; 4097 * 4096 is 16781312, which is 4096 over
    // the cap, and is refused.
    const Case cases[] = {
        {4096, 4096, true},  // 16 Mi pixels: the cap itself
        {4097, 4096, false}, // one row more
        {1, 1, true},
    };
    const std::string path = testing::TempDir() + "tessarine_cap_" + std::to_string((long)getpid()) + ".png";
    for (const Case& c : cases) {
        {
            // Scoped so that the source picture is freed before the file is loaded, and two images
            // of this size are not held together.
            CBitmap picture(c.w, c.h);
            ASSERT_TRUE(picture.writeToPath(path.c_str()));
        }
        CBitmap* b = new CBitmap();
        EXPECT_EQ(b->loadFromPath(path.c_str()), c.loads) << c.w << " x " << c.h;
        // A refused load must also leave the bitmap unloaded, not just return false.
        EXPECT_EQ(b->isLoaded(), c.loads);
        b->forget();
    }
    // Replaces the last picture with plain text under the same name, so the contents and not the
    // .png ending must decide.
    FILE* f = fopen(path.c_str(), "wb");
    fputs("not a picture at all, but long enough for a header", f);
    // Closing flushes the text to disk; before that the loader might find an empty file.
    fclose(f);
    CBitmap* b = new CBitmap();
    EXPECT_FALSE(b->loadFromPath(path.c_str()));
    b->forget();
    std::remove(path.c_str());
}
