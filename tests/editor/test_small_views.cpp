// The LFO views in every mode, the scaled switch and the about box.
#include "ViewFixture.h"

#include "CAbout.h"
#include "LfoSmallViews.h"
#include "VerticalSwitchScaled.h"
#include "Wavetables.h"
#include "WebAddress.h"

#include <cmath>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace viewtest;

namespace {
const CColor kTrace = {136, 171, 192, 255};

// Views 130 pixels wide: 129 pixels over two periods, 4 table entries per
// pixel. 54 high: the trace runs from row top + 2 (1) to bottom - 2 (-1),
// the centre on bottom - 27.
class LfoViewTest : public ViewTest {
protected:
    // Declared ahead of the views because their initialisers pass it on. A std::mutex cannot be
    // copied, so both views work with this very object, and a test that locks it can hold up their
    // averaged drawing.
    std::mutex lock;
    myEditor::cLFOSmallViews* lfo1 = add(new myEditor::cLFOSmallViews(CRect(0, 0, 130, 54), plug.get(), 1, lock));
    // Same size and x as the first view but 60 rows lower, so row y of one matches row 60 + y of
    // the other.
    myEditor::cLFOSmallViews* lfo2 = add(new myEditor::cLFOSmallViews(CRect(0, 60, 130, 114), plug.get(), 2, lock));

    // Stores only the table pointers, so the tables must outlive later drawings. The redraw comes
    // last, or the pixels would still show the old mode.
    void set(int mode, const float* t1, const float* t2)
    {
        plug->params.lfoMode = mode;
        plug->params.lfoTable1 = t1;
        plug->params.lfoTable2 = t2;
        redraw();
    }
    // The trace of a view at pixel k: 1 (top), 0 (centre) or -1 (bottom).
    bool traceAt(CCoord top, CCoord k, int level)
    {
        // For the view with its top at 60 the three rows are 62, 87 and 112.
        const CCoord row = level > 0 ? top + 2 : level < 0 ? top + 54 - 2 : top + 54 - 27;
        return guitest::same(shown(k, row), kTrace);
    }
};
} // namespace

TEST_F(LfoViewTest, EachModeRunsEachLfoAsTheVoicesDo)
{
    // Sine: peaks at pixels 16 and 80, troughs at 48 and 112.
    const struct {
        const char* name;
        int mode;
        const float* table;
        // At 4 entries per pixel, pixel 16 reads entry 64, a quarter of the way through the sine,
        // and pixel 80 reads the same point one period later. The pixels from 64 on tell the modes
        // apart: a one-shot LFO rests on the centre there, while the other LFO is still swinging.
        std::vector<std::pair<CCoord, int>> lfo1, lfo2; // pixel, level
    } cases[] = {
        {"free", 0, g_sin_lfo, {{16, 1}, {48, -1}, {80, 1}, {112, -1}}, {{16, 1}, {48, -1}, {80, 1}, {112, -1}}},
        {"LFO 1 one-shot negated", 1, g_sin_lfo, {{16, -1}, {48, 0}, {80, 0}, {112, 0}}, {{80, 1}, {112, -1}}},
        {"LFO 1 one-shot", 2, g_sin_lfo, {{16, 1}, {48, 0}, {80, 0}}, {{80, 1}, {112, -1}}},
        {"LFO 2 one-shot negated", 3, g_sin_lfo, {{80, 1}, {112, -1}}, {{16, -1}, {48, 0}, {80, 0}}},
        {"LFO 2 one-shot", 4, g_sin_lfo, {{80, 1}, {112, -1}}, {{16, 1}, {48, 0}, {112, 0}}},
        // The square runs all but its last entry once: high to pixel 31,
        // low to pixel 63, then silent.
        {"square one-shot", 2, g_sqr_lfo, {{10, 1}, {50, -1}, {70, 0}, {120, 0}}, {{70, 1}, {100, -1}}},
        {"square free", 0, g_sqr_lfo, {{10, 1}, {50, -1}, {70, 1}, {100, -1}}, {{70, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set(c.mode, c.table, c.table);
        for (auto [k, level] : c.lfo1)
            EXPECT_TRUE(traceAt(0, k, level)) << "LFO 1 at pixel " << k << " level " << level;
        for (auto [k, level] : c.lfo2)
            EXPECT_TRUE(traceAt(60, k, level)) << "LFO 2 at pixel " << k << " level " << level;
    }
}

TEST_F(LfoViewTest, AveragedModeShowsOneCurveInBothViews)
{
    // LFO 1 a sine, LFO 2 a square: both views plot the mean of the two.
    set(5, g_sin_lfo, g_sqr_lfo);
    set(5, g_sin_lfo, g_sqr_lfo); // again: the first pixels use the memories
    int traced = 0;
    // Starts at 2 because the first pixels depend on the memories, which may differ between the
    // two drawings.
    for (CCoord k = 2; k < 129; ++k)
        for (CCoord y = 0; y < 54; ++y) {
            const bool a = guitest::same(shown(k, y), kTrace), b = guitest::same(shown(k, 60 + y), kTrace);
            // An assertion rather than an expectation, so a mismatch stops the test at once
            // instead of reporting thousands of pixels.
            ASSERT_EQ(a, b) << "pixel " << k << " row " << y;
            traced += a;
        }
    // The loop scans 127 columns, so one pixel in each would give exactly 127. Asking for more
    // needs steep runs in the curve too, and keeps two blank views from passing as equal.
    EXPECT_GT(traced, 127);
    // A sine and a square in phase: the first quarter well above the centre.
    EXPECT_FALSE(traceAt(0, 16, 0));
    EXPECT_NE(plug->lfoViewMemory2, 0.f) << "the memories are kept";
}

// The averaged mode's memories are only touched under the lock: a drawing
// started while another thread holds it leaves them alone until release.
TEST_F(LfoViewTest, AveragedModeWaitsForTheLockBeforeTouchingItsMemories)
{
    plug->params.lfoMode = 5;
    plug->params.lfoTable1 = plug->params.lfoTable2 = g_sqr_lfo;
    std::unique_lock<std::mutex> hold(lock);
    // The trace runs from -1 to 1, so 7 cannot come from a sample and an early write would show.
    plug->lfoViewMemory1 = plug->lfoViewMemory2 = 7.f;
    std::atomic<bool> started{false};
    // The thread uses locals by reference and must be joined before they go. Up to the join only
    // EXPECT is used: an ASSERT would return with the thread still joinable, and its destructor
    // would end the program.
    std::thread drawer([&] {
        COffscreenContext context(frame, 320, 240);
        // Set after the context is built, so that the pause below is spent on the drawing and not
        // on the set-up.
        started = true;
        lfo1->draw(&context);
    });
    while (!started)
        std::this_thread::yield();
    // The flag only says that the drawing is about to start. The pause gives it time to reach the
    // lock; a slow thread can hide an early write here but cannot cause a false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(plug->lfoViewMemory1, 7.f);
    EXPECT_EQ(plug->lfoViewMemory2, 7.f);
    // Must come before the join, since the drawer cannot finish while this thread holds the lock.
    hold.unlock();
    drawer.join();
    EXPECT_EQ(plug->lfoViewMemory1, 1.f) << "the square's last sample";
}

TEST_F(LfoViewTest, TinyViewsDrawAtMostTheirOnePixel)
{
    // The fixture's first view covers column 50, where the tiny views go, and its trace would be
    // read as theirs.
    frame->removeView(lfo1);
    frame->removeView(lfo2);
    for (CCoord w : {1, 2, 3}) {
        // One mode of each kind: free, one-shot and averaged.
        for (int mode : {0, 1, 5}) {
            SCOPED_TRACE("width " + std::to_string((int)w) + " mode " + std::to_string(mode));
            auto* v = add(new myEditor::cLFOSmallViews(CRect(50, 0, 50 + w, 54), plug.get(), 1, lock));
            plug->lfoViewMemory1 = plug->lfoViewMemory2 = 0.f;
            set(mode, g_sin_lfo, g_sin_lfo);
            // The one segment ends on the table's start, at the centre.
            for (CCoord y = 0; y < 54; ++y) {
                // Row 27 is the centre (54 - 27). It may hold the trace or not, so it is left out.
                if (y == 27)
                    continue;
                ASSERT_FALSE(guitest::same(shown(50, y), kTrace)) << "row " << y;
            }
            // A view 1 pixel wide has 0 pixels to spread the two periods over, so a division by
            // that count would show up here as infinity or NaN.
            EXPECT_TRUE(std::isfinite(plug->lfoViewMemory1) && std::isfinite(plug->lfoViewMemory2));
            frame->removeView(v);
        }
    }
}

TEST_F(ViewTest, ScaledSwitchCoversTheTopOfItsParameter)
{
    const CColor colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    CBitmap* strip = guitest::stripBitmap(10, 10, {colours[0], colours[1], colours[2]});
    struct Listener : CControlListener {
        std::vector<float> values;
        void valueChanged(CControl* c) override { values.push_back(c->getValue()); }
    } listener;
    auto* sw = add(new myEditor::CVerticalSwitchScaled(CRect(0, 0, 10, 10), &listener, 95, 3, 10, 3, strip));
    strip->forget();
    // The three images share the stretch from about 0.92 to 1: 0.96 lies halfway and gives image
    // 1. Lower values stay on image 0, and 2 is held at the last image.
    const struct {
        float parameter;
        int image;
    } cases[] = {{0.f, 0}, {0.5f, 0}, {0.9201f, 0}, {0.96f, 1}, {1.f, 2}, {2.f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        sw->setValue(c.parameter);
        EXPECT_COLOR(at(5, 5), colours[c.image]);
    }
    sw->setValue(0.9201f);
    // The way into the switch's scale and back is not exact, so the value expected differs
    // slightly from the one set.
    EXPECT_NEAR(sw->getValue(), 0.92019f, 1e-5f);
    sw->setValue(1.f);
    EXPECT_NEAR(sw->getValue(), 1.f, 1e-5f);
    mouse.click(5, 1); // position 0 under the pointer
    // A single entry also shows that the setValue calls above did not reach the listener.
    EXPECT_EQ(listener.values, (std::vector<float>{0.9201f}));
}

TEST_F(ViewTest, SwitchesWithOneOrNoPositionStayFinite)
{
    CBitmap* strip = guitest::stripBitmap(10, 10, {{255, 0, 0, 255}});
    // With 1 position there are 0 steps between positions, and with 0 there are -1, so scaling by
    // that count is the risk.
    for (long positions : {0L, 1L}) {
        for (bool knob : {false, true}) {
            SCOPED_TRACE(std::to_string(positions) + (knob ? " knob" : " plain"));
            auto* sw = add(new myEditor::CVerticalSwitchScaled(CRect(0, 0, 10, 10), nullptr, 95, positions, 10,
                                                                positions, strip));
            sw->setModeKnob(knob);
            sw->setValue(1.f);
            mouse.down(1, 9);
            // Far outside the 10-pixel switch on both sides, to push the value past either end.
            mouse.move(1, 300);
            mouse.move(1, -300);
            mouse.up(1, -300);
            EXPECT_TRUE(std::isfinite(sw->getValue()));
            redraw();
            frame->removeView(sw);
        }
    }
    // Released only here because the loops hand the same strip to each new switch.
    strip->forget();
}

namespace {
// Global because the about box takes a plain function pointer, which cannot carry a reference to
// the fixture.
std::vector<std::string> g_opened;
bool recordAddress(const char* address)
{
    g_opened.push_back(address);
    return true;
}

class AboutTest : public ViewTest {
protected:
    struct Closer : CControlListener {
        int closes = 0;
        void valueChanged(CControl*) override { ++closes; }
    } closer;
    CAbout* about = nullptr;
    void SetUp() override
    {
        // The list outlives each test, so entries from an earlier one must go.
        g_opened.clear();
        CBitmap* picture = guitest::solidBitmap(200, 180, {200, 200, 200, 255});
        CRect r(60, 30, 260, 210);
        about = add(new CAbout(r, picture));
        picture->forget();
        about->setListener(&closer);
        about->setOpenAddress(&recordAddress);
    }
    // Calls the box directly, not through the frame, to get at its result. The point is still in
    // frame coordinates, and the box's corner is at (60, 30).
    CMouseEventResult click(CCoord x, CCoord y, long buttons = kLButton)
    {
        CPoint p(x, y);
        return about->onMouseDown(p, buttons);
    }
};
} // namespace

TEST_F(AboutTest, HotZoneOpensTheWebSiteAndElsewhereCloses)
{
    EXPECT_EQ(click(80, 45), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(closer.closes, 1) << "before the first drawing the hot zone is empty";
    EXPECT_TRUE(g_opened.empty());

    // Reading a pixel draws the box, which sets the hot zone. Without this step the inside cases
    // below would close the box, as the click at (80, 45) just did.
    EXPECT_COLOR(at(150, 205), (CColor{200, 200, 200, 255})) << "the picture below the rows";
    const struct {
        CCoord x, y;
        // The edges count as inside: (70, 40) and (256, 54) are the zone's own corners, while 69,
        // 257 and row 55 are one pixel out.
        bool inside;
    } cases[] = {{70, 40, true}, {256, 54, true}, {160, 47, true}, {69, 47, false}, {257, 47, false},
                 {160, 55, false}, {150, 150, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string((int)c.x) + "," + std::to_string((int)c.y));
        g_opened.clear();
        const int before = closer.closes;
        CPoint p(c.x, c.y);
        about->onMouseMoved(p, 0);
        EXPECT_EQ(about->isHovered(), c.inside);
        click(c.x, c.y);
        EXPECT_EQ(g_opened, c.inside ? std::vector<std::string>{CAbout::kWebAddress} : std::vector<std::string>{});
        EXPECT_EQ(closer.closes, before + (c.inside ? 0 : 1));
    }
    EXPECT_EQ(about->getHotZone(), CRect(70, 40, 256, 54)) << "186 x 14 from the box's corner";
    // The point is inside the hot zone, so it is the button alone that makes the box decline the
    // click.
    EXPECT_EQ(click(160, 47, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(isWebAddress(CAbout::kWebAddress));
}

TEST(About, NamesTheProductFormatAndVersion)
{
    char text[128];
    CAbout::titleRow(text, sizeof text);
    EXPECT_STREQ(text, "Tessarine Synthesizer VST Version 2.014");
}
