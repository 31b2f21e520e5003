// The pluck display and the EQ-curve display, probed on the shapes they
// draw over a black frame.
#include "ViewFixture.h"

#include "ParamId.h"
#include "ShowBitmap.h"
#include "ShowMagnitude.h"

using namespace viewtest;
using namespace ParamIds;

namespace {
const CColor kShape = overBlack({40, 40, 43, 128});
const CColor kHighlight = overBlack({30, 150, 150, 128});
const CColor kShade = overBlack({120, 120, 120, 111});

struct Probe {
    CCoord x, y;
    CColor colour;
};

// The row of column x closest to the curve's colour, in rows top .. top + 79
// (above the caption).
CCoord curveRow(CFrame* frame, CCoord x, CCoord top)
{
    const CColor curve = {30, 4, 4, 255};
    CCoord best = -1;
    int bestDistance = 1 << 30;
    for (CCoord y = top; y < top + 80; ++y) {
        const CColor c = guitest::pixel(frame, x, y);
        const int d = (c.red - curve.red) * (c.red - curve.red) + (c.green - curve.green) * (c.green - curve.green) +
                      (c.blue - curve.blue) * (c.blue - curve.blue);
        if (d < bestDistance) {
            bestDistance = d;
            best = y;
        }
    }
    return best;
}

class DisplayViewTest : public ViewTest {};
} // namespace

// A 100 x 50 view at (20, 10). Plateau height int(H - (0.91 gain + 0.03) H),
// plateau centre int(0.5 int((W - pw) symm + pw / 2)) with pw = int(width W / 2).
TEST_F(DisplayViewTest, PluckShapeFollowsTheFourParameters)
{
    const struct {
        const char* name;
        float symm, width, floor, gain;
        std::vector<Probe> probes; // in view coordinates
    } cases[] = {
        // pw 20, peak 25, plateau 15..35 at row 3; rise from 7.2, fall to 68.8
        {"centred, full gain",
         0.5f, 0.4f, 0.5f, 1.f,
         {{25, 3, kShape}, {25, 2, kHighlight}, {3, 25, kShade}, {90, 25, kShade}, {50, 10, kBlack}, {25, 20, kBlack}}},
        // gain 0: the plateau on row int(0.97 H) = 48, the floor line
        {"no gain", 0.5f, 0.4f, 0.5f, 0.f, {{25, 48, kShape}, {25, 47, kHighlight}, {25, 20, kBlack}}},
        // symmetry 0: the plateau starts at the left edge (a vertical rise)
        {"symmetry 0, full width",
         0.f, 1.f, 0.5f, 1.f,
         {{1, 3, kShape}, {5, 3, kShape}, {12, 3, kShape}, {30, 3, kShape}, {5, 20, kBlack}, {90, 25, kShade}}},
        // symmetry 1: the centre at int(0.5 int(50 + 25)) = 37, never past the middle
        {"symmetry 1, full width", 1.f, 1.f, 0.f, 1.f, {{37, 3, kShape}, {60, 3, kShape}, {70, 20, kBlack}}},
        // width 0: a single point of plateau, floor 1 (0.96) shades almost all
        {"no width, full floor", 0.5f, 0.f, 1.f, 1.f, {{5, 25, kShade}, {95, 25, kShade}}},
    };
    auto* view = add(new ShowBitmap(plug.get(), CRect(20, 10, 120, 60), nullptr, 0, nullptr));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plug->_setParam(kPluckSymm, c.symm);
        plug->_setParam(kPluckWidth, c.width);
        plug->_setParam(kPluckFloor, c.floor);
        plug->_setParam(kPluckGain, c.gain);
        redraw();
        for (const Probe& p : c.probes) {
            SCOPED_TRACE("probe " + std::to_string((int)p.x) + "," + std::to_string((int)p.y));
            EXPECT_COLOR(shown(20 + p.x, 10 + p.y), p.colour);
        }
        EXPECT_COLOR(shown(20 + 50, 9), kBlack) << "nothing above the view";
        EXPECT_COLOR(shown(19, 30), kBlack) << "nothing left of the view";
    }
    EXPECT_FALSE(view->isDirty());
}

// A view of 190 x 90: one pixel per dB, curve points every 10 pixels.
TEST_F(DisplayViewTest, EqCurveSpansNinetyDecibelsAndTurnsRedAboveZero)
{
    const CColor blue = overBlack({97, 120, 201, 38});
    const CColor red = overBlack({255, 102, 102, 144});
    const struct {
        const char* name;
        float magnitude;
        CColor back;
        CCoord curveRow; // -1: no curve inside the view
    } cases[] = {
        {"-20.5 dB", 0.09440609f, blue, 10 + 20},
        {"0 dB on the top edge", 1.f, blue, 10},
        {"above 0 dB", 1.001f, red, -1},
        {"magnitude 0: far below", 0.f, blue, -1},
    };
    auto* view = add(new ShowMagnitude(plug.get(), CRect(0, 10, 190, 100), 10000000, nullptr));
    auto midLineOver = [](CColor back) {
        const CColor line = {30, 102, 102, 102};
        auto mix = [&](uint8_t l, uint8_t b) { return (uint8_t)((l * 102 + b * (255 - 102) + 127) / 255); };
        return CColor{mix(line.red, back.red), mix(line.green, back.green), mix(line.blue, back.blue), 255};
    };
    EXPECT_EQ(plug->eqPlotHidden.load(), 0) << "the view is shown";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (float& m : plug->eqPlotMagnitudes)
            m = c.magnitude;
        redraw();
        EXPECT_EQ(view->isOverZero(), c.magnitude > 1.f);
        EXPECT_COLOR(shown(100, 75), c.back);
        const CColor midLine = midLineOver(c.back);
        if (c.curveRow >= 0) {
            EXPECT_EQ(curveRow(frame, 100, 10), c.curveRow);
            EXPECT_EQ(curveRow(frame, 185, 10), c.curveRow) << "the last point at left + 19 steps";
        } else {
            for (CCoord y = 10; y < 90; ++y)
                ASSERT_TRUE(guitest::same(shown(100, y), y == 10 + 45 ? midLine : c.back)) << "row " << y;
        }
        EXPECT_COLOR(shown(100, 9), kBlack) << "nothing drawn above the view";
        EXPECT_COLOR(shown(100, 100), kBlack) << "nothing drawn below the view";
    }
}

TEST_F(DisplayViewTest, EqCurveFollowsEachBandWithMidpointsBetween)
{
    add(new ShowMagnitude(plug.get(), CRect(0, 0, 190, 90), 10000000, nullptr));
    // Bands alternate between -9.5 dB (row 9) and -29.5 dB (row 29): band k
    // at x = 10 (2k + 1), the midpoints (-19.5 dB, row 19) between them.
    for (int k = 0; k < 10; ++k)
        plug->eqPlotMagnitudes[k] = k % 2 ? 0.03349654f : 0.33496544f;
    redraw();
    EXPECT_EQ(curveRow(frame, 10, 0), 9);
    EXPECT_EQ(curveRow(frame, 20, 0), 19) << "midpoint";
    EXPECT_EQ(curveRow(frame, 30, 0), 29);
    EXPECT_EQ(curveRow(frame, 50, 0), 9);
    EXPECT_EQ(curveRow(frame, 180, 0), 19) << "midpoint before the last band";
}

// Views too narrow for a step between points: every point, the marker
// lines and the curve fall on the left edge; the 19 points still fit.
TEST_F(DisplayViewTest, NarrowEqCurveDrawsOnItsLeftEdge)
{
    const CColor marker = {30, 102, 102, 255};
    for (CCoord w : {1, 10, 16, 17, 18}) {
        SCOPED_TRACE("width " + std::to_string((int)w));
        auto* view = add(new ShowMagnitude(plug.get(), CRect(100, 0, 100 + w, 90), 10000000, nullptr));
        for (float& m : plug->eqPlotMagnitudes)
            m = 0.f;
        redraw();
        EXPECT_COLOR(shown(100, 5), marker);
        frame->removeView(view);
    }
}
