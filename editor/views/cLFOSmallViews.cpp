#include "cLFOSmallViews.h"

#include "CDrawContext.h"
#include "CPlectrane.h"
#include "Wavetables.h"

namespace {
// One LFO's table as the plot walks it: p counts table entries, 256 to a
// period, with one guard entry after the period for the interpolation.
struct TableWalk {
    const float* table;
    // One-shot LFOs stop at this entry: the square table runs its whole
    // period but the last entry, the others half a period.
    int32_t oneShotLimit() const { return table == g_sqr_lfo ? 255 : 128; }

    float read(float p) const
    {
        const int32_t i = (int32_t)p;
        const float f = p - (float)i;
        const int32_t j = (i >= 0 && i <= 255) ? i : 0;
        return table[j] + (table[j + 1] - table[j]) * f;
    }
    static void advance(float& p, float increment)
    {
        const int32_t i = (int32_t)p;
        p += increment;
        if (i > 255)
            p -= 256.f;
    }
    float freeRunning(float& p, float increment) const
    {
        const float s = read(p);
        advance(p, increment);
        return s;
    }
    float oneShot(float& p, float increment) const
    {
        if ((int32_t)p >= oneShotLimit())
            return 0.f;
        return freeRunning(p, increment);
    }
};
} // namespace

myEditor::cLFOSmallViews::cLFOSmallViews(const CRect& size, CControlListener* listener, long tag,
                                         CBitmap* background, CPlectrane* effect, int32_t which)
    : CControl(size, listener, tag, background), effect(effect), which(which)
{
}

void myEditor::cLFOSmallViews::draw(CDrawContext* context)
{
    const CCoord left = size.left, top = size.top, bottom = size.bottom;
    const int32_t W = (int32_t)(size.right - size.left), H = (int32_t)(size.bottom - size.top);
    context->setDrawMode(kCopyMode);
    context->setLineWidth(1);
    context->moveTo(CPoint(left - 1, top + H / 2));
    context->setFrameColor(MakeCColor(136, 171, 192, 255));
    if (W - 1 < 1 || !effect) {
        setDirty(false);
        return;
    }
    const Params& params = effect->params;
    const TableWalk lfo1{params.lfoTable1 ? params.lfoTable1 : g_sin_lfo};
    const TableWalk lfo2{params.lfoTable2 ? params.lfoTable2 : g_sin_lfo};
    const int32_t mode = params.lfoMode;
    const float step = 256.f / ((float)(W - 2) * 0.5f); // two periods over W - 1 pixels
    float p = 0.f;
    for (int32_t k = 0; k <= W - 2; k++) {
        float n = 0.5f;
        if (mode == 5) {
            const float s1 = lfo1.freeRunning(p, step * 0.5f);
            effect->lfoViewMemory1 = s1;
            const float out1 = (s1 + effect->lfoViewMemory2) * 0.5f;
            const float s2 = lfo2.freeRunning(p, step * 0.5f);
            effect->lfoViewMemory2 = s2;
            const float out2 = (s2 + effect->lfoViewMemory1) * 0.5f;
            n = (out1 + out2) * 0.25f + 0.5f;
        } else if (which == 1 || which == 2) {
            const TableWalk& lfo = which == 1 ? lfo1 : lfo2;
            // LFO 1 runs free in modes 0, 3 and 4 and is a one-shot in 1
            // (inverted) and 2; LFO 2 the other way round.
            const int32_t invertedOneShot = which == 1 ? 1 : 3, oneShot = which == 1 ? 2 : 4;
            float s = 0.f;
            if (mode == invertedOneShot)
                s = -lfo.oneShot(p, step);
            else if (mode == oneShot)
                s = lfo.oneShot(p, step);
            else if (mode >= 0 && mode <= 4)
                s = lfo.freeRunning(p, step);
            n = s * 0.5f + 0.5f;
        }
        context->lineTo(CPoint(left + k, (CCoord)(int32_t)((float)bottom - n * (float)(H - 4) - 2.f)));
    }
    setDirty(false);
}
