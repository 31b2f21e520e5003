/*
 * Turns ten band magnitudes into a 19-point curve and paints it over a tinted background. draw
 * fills the first ten entries of points with heights, and doGoertzelCurveSmoothing then spreads
 * them over 19 entries of the same array, so it must run once after each fill. The mouse handler
 * draws nothing and only notifies the effect's editor hooks.
 */
#include "ShowMagnitude.h"

#include "CPlectrane.h"
#include "EditorTags.h"

#include <algorithm>
#include <cmath>

namespace {
const CColor kOverZeroBack = {255, 102, 102, 144};
const CColor kBack = {97, 120, 201, 38};
const CColor kMidLine = {30, 102, 102, 102};
const CColor kMarkers = {30, 102, 102, 255};
const CColor kCurve = {30, 4, 4, 255};

// A height measured up from the bottom edge, as a whole pixel row; held far
// enough from the view that a magnitude of 0 or a broken one stays a
// number the frame can clip.
CCoord rowAbove(CCoord bottom, float height)
{
    // Written as a negation so that NaN, which fails every comparison, also lands on the lower
    // bound; converting it to int would be undefined.
    if (!(height > -1e6f))
        height = -1e6f;
    if (height > 1e6f)
        height = 1e6f;
    return (CCoord)(int)((float)bottom - height);
}
} // namespace

// Members initialise in declaration order, so width is ready for pointCount, and pointCount for
// the array. A view 10 pixels wide gets 19 entries, one 100 wide gets 102.
ShowMagnitude::ShowMagnitude(AudioEffect* effect, const CRect& size, long tag, CBitmap* background)
    : CControl(size, nullptr, tag, background), width((long)size.width()), height((long)size.height()),
      effect(static_cast<CPlectrane*>(effect)), pointCount(std::max<long>(width + 2, kCurvePoints)),
      points(new float[(size_t)pointCount]())
{
    if (this->effect)
        this->effect->eqPlotHidden = 0;
}

// The copy needs an array of its own, since each destructor deletes the one it holds; the effect
// pointer is shared.
ShowMagnitude::ShowMagnitude(const ShowMagnitude& o)
    : CControl(o), width(o.width), height(o.height), effect(o.effect), pointCount(o.pointCount),
      points(new float[(size_t)o.pointCount]), overZero(o.overZero)
{
    std::copy(o.points, o.points + o.pointCount, points);
}

ShowMagnitude::~ShowMagnitude()
{
    delete[] points;
}

void ShowMagnitude::draw(CDrawContext* context)
{
    if (!points || !context)
        return;
    const float H = (float)height;
    // The ten curve heights: 20 log10 of each magnitude, H / 90 pixels per dB.
    overZero = false;
    for (int k = 0; k < CPlectrane::kEqPlotPoints; ++k) {
        const float m = effect ? effect->eqPlotMagnitudes[k] : 0.f;
        // The 1e-9 keeps the logarithm finite: magnitude 0 gives -180 dB. With H = 90, one dB is
        // one pixel, so magnitude 1 reaches 90, the top edge, and 0.5 about 84.
        const float g = (float)(20.0 * std::log10((double)m + 1e-9));
        points[k] = H + g * (H / 90.f);
        if (points[k] > H)
            overZero = true;
    }
    context->setFillColor(overZero ? kOverZeroBack : kBack);
    context->setFrameColor(kMidLine);
    context->setLineWidth(1);
    context->setDrawMode(kAntialias);
    context->fillRect(size);
    const CCoord mid = size.top + (CCoord)(height / 2);
    context->drawLine(CPoint(size.left, mid), CPoint(size.right, mid));

    context->setFrameColor(kMarkers);
    doGoertzelCurveSmoothing(context);

    // The caption in the context's font, resized for this drawing only.
    const CFontRef font = context->getFont();
    const long fontSize = context->getFontSize();
    context->setFont(font, 9);
    context->setFontColor(kMarkers);
    context->drawString("low - - - - frequency - - - - high",
                        CRect(size.left, size.bottom - 10, size.left + width - 1, size.bottom), false, kCenterText);
    context->setFont(font, fontSize);
    setDirty(false);
}

void ShowMagnitude::doGoertzelCurveSmoothing(CDrawContext* context)
{
    // The ten magnitudes at the even places, their midpoints between them.
    float curve[kCurvePoints];
    curve[0] = points[0];
    // For example, u = 4 takes points[2] as it is, u = 5 averages points[2] and points[3], and the
    // last, u = 18, takes points[9].
    for (int u = 1; u < kCurvePoints; ++u) {
        const float a = points[u / 2];
        curve[u] = u % 2 ? (a + points[u / 2 + 1]) * 0.5f : a;
    }
    // Built in a local array first, because writing curve[1] straight into points[1] would destroy
    // a magnitude that u = 2 still reads.
    std::copy(curve, curve + kCurvePoints, points);

    // Whole-pixel division: a width of 200 gives a step of 10 and a curve from 10 to 190. Below 19
    // pixels the step is 0 and the curve collapses onto the left edge.
    const CCoord step = (CCoord)(width / kCurvePoints);
    const CCoord left = size.left, bottom = size.bottom;
    context->drawLine(CPoint(left + step, bottom), CPoint(left + step, size.top));
    context->drawLine(CPoint(left + kCurvePoints * step, bottom), CPoint(left + kCurvePoints * step, size.top));

    context->setFrameColor(kCurve);
    context->moveTo(CPoint(left + step, rowAbove(bottom, points[0])));
    for (int u = 1; u < kCurvePoints; ++u)
        context->lineTo(CPoint(left + (u + 1) * step, rowAbove(bottom, points[u])));
}

CMouseEventResult ShowMagnitude::onMouseDown(CPoint&, const long& buttons)
{
    if ((buttons & kLButton) && effect && effect->getEditorHooks())
        effect->getEditorHooks()->userSetParameter(EditorTags::kEqCurveView, 1.0f);
    return kMouseEventNotHandled;
}
