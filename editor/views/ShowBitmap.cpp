#include "ShowBitmap.h"

#include "CFrame.h"
#include "CPlectrane.h"
#include "ParamId.h"

#include <algorithm>

namespace {
const CColor kShapeColor = {40, 40, 43, 128};
const CColor kShapeHighlight = {30, 150, 150, 128};
const CColor kFloorShade = {120, 120, 120, 111};

// A flank from (from, bottom) up to (to, top): the height at x, or top where
// the flank is vertical (from == to: no slope to divide by).
int flankHeight(float x, float from, float to, int top, int bottomLine)
{
    if (from == to)
        return top;
    const float slope = (float)(bottomLine - top) / (from - to);
    return (int)(slope * x + (float)top - slope * to);
}
} // namespace

ShowBitmap::ShowBitmap(AudioEffect* effect, const CRect& size, CControlListener* listener, long tag, CBitmap*)
    : CControl(size, listener, tag, nullptr), effect(static_cast<CPlectrane*>(effect)),
      width((long)size.width()), height((long)size.height())
{
}

ShowBitmap::~ShowBitmap() = default;

void ShowBitmap::draw(CDrawContext* context)
{
    using namespace ParamIds;
    if (effect) {
        where = effect->_getParam(kPluckSymm);
        floor = effect->_getParam(kPluckFloor);
        pluckWidth = effect->_getParam(kPluckWidth);
        level = effect->_getParam(kPluckGain);
    }
    floor *= 0.96f;
    const int W = (int)width, H = (int)height;
    if (W <= 0 || H <= 0 || !context) {
        setDirty(false);
        return;
    }
    COffscreenContext off(getFrame(), W, H, CColor{0, 0, 0, 0});
    const int bottomLine = H - 2;
    const int top = (int)((float)H - (0.91f * level + 0.03f) * (float)H);
    const int pw = (int)(pluckWidth * 0.5f * (float)W);
    const float half = (float)pw * 0.5f;
    const int peak = (int)(0.5f * (float)(int)((float)(W - pw) * where + half));

    // Left flank: the rise from L1 to the plateau's start L2.
    const float L2 = std::max((float)peak - half, 0.f);
    const float L1 = std::max(L2 - L2 * (1.f - floor), 0.f);
    // Right flank: the fall from the plateau's end R2 to R1.
    const float R2 = half + (float)peak;
    const float R1 = (1.f - floor) * ((float)W - R2) + R2;

    auto plot = [&](int x, int y) {
        if (x == 0 || y == 0)
            return;
        off.drawPoint(CPoint(x, y), kShapeColor);
        off.drawPoint(CPoint(x, y - 1), kShapeHighlight);
    };
    for (int x = 0; x < peak && x < W; ++x) {
        int y = (float)x > L2 ? top : flankHeight((float)x, L1, L2, top, bottomLine);
        if ((float)x < L1)
            y = bottomLine;
        plot(x, y);
    }
    for (int x = std::max(peak, 0); x < W; ++x) {
        int y = (float)x < R2 ? top : flankHeight((float)x, R1, R2, top, bottomLine);
        if ((float)x > R1)
            y = bottomLine;
        plot(x, y);
    }

    // Lines over the flanks, so that steep ones show no gaps.
    off.setFrameColor(kShapeColor);
    off.setLineWidth(1);
    off.setDrawMode(kCopyMode);
    off.drawLine(CPoint((int)L1, bottomLine), CPoint((int)L2, top));
    off.drawLine(CPoint((int)R1, bottomLine), CPoint((int)R2, top));
    // The floor zones.
    off.setFillColor(kFloorShade);
    off.fillRect(CRect(0, 0, (int)L1, H));
    off.fillRect(CRect((int)R1, 0, W, H));

    off.copyFrom(context, size);
    setDirty(false);
}
