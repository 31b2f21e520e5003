#include "LfoSmallViews.h"

#include "CPlectrane.h"
#include "Wavetables.h"

namespace {
const CColor kTraceColor = {136, 171, 192, 255};

// One LFO as the voices run it: a phase over a 256-step table, read with
// linear interpolation; a one-shot LFO stops at its limit.
struct LfoTrace {
    const float* table;
    float phase = 0.f;

    explicit LfoTrace(const float* t) : table(t) {}

    // The last entry reached by a one-shot run of the table.
    int oneShotLimit() const { return table == g_sqr_lfo ? 255 : 128; }

    float read(float increment)
    {
        if (!table)
            return 0.f;
        const int i = (int)phase;
        const float f = phase - (float)i;
        const int j = i >= 0 && i <= 255 ? i : 0;
        const float sample = table[j] + (table[j + 1] - table[j]) * f;
        phase += increment;
        if (i > 255)
            phase -= 256.f;
        return sample;
    }
    float readOnce(float increment)
    {
        if (!table || (int)phase >= oneShotLimit())
            return 0.f;
        return read(increment);
    }
};

enum class Run { kFree, kOneShot, kOneShotNegated, kSilent };

// How mode m runs the LFO of view which (modes 0 to 4; 5 is averaged).
Run runOf(int32_t which, int32_t mode)
{
    static const Run kRuns[2][5] = {
        {Run::kFree, Run::kOneShotNegated, Run::kOneShot, Run::kFree, Run::kFree},
        {Run::kFree, Run::kFree, Run::kFree, Run::kOneShotNegated, Run::kOneShot},
    };
    if (mode < 0 || mode > 4)
        return Run::kSilent;
    return kRuns[which - 1][mode];
}
} // namespace

myEditor::cLFOSmallViews::cLFOSmallViews(const CRect& size, CPlectrane* effect, int32_t which,
                                         std::mutex& memoryLock, long tag, CControlListener* listener)
    : CControl(size, listener, tag, nullptr), effect(effect), which(which), memoryLock(&memoryLock)
{
}

myEditor::cLFOSmallViews::~cLFOSmallViews() = default;

void myEditor::cLFOSmallViews::draw(CDrawContext* context)
{
    const CCoord left = size.left, top = size.top, bottom = size.bottom;
    const long W = (long)size.width(), H = (long)size.height();
    context->setDrawMode(kCopyMode);
    context->setLineWidth(1);
    context->moveTo(CPoint(left - 1, top + H / 2));
    context->setFrameColor(kTraceColor);
    if (W - 1 < 1 || !effect) {
        setDirty(false);
        return;
    }
    // Table entries per pixel: the W - 1 pixels cover two periods. A view
    // two pixels wide has one pixel, read at the start of the table.
    const float step = W > 2 ? 256.f / ((float)(W - 2) * 0.5f) : 0.f;
    const int32_t mode = effect->params.lfoMode;
    LfoTrace lfo1(effect->params.lfoTable1), lfo2(effect->params.lfoTable2);
    LfoTrace& own = which == 2 ? lfo2 : lfo1;

    auto plot = [&](long k, float n) {
        context->lineTo(CPoint(left + k, (CCoord)(int)((float)bottom - n * (float)(H - 4) - 2.f)));
    };
    if (mode == 5) {
        std::lock_guard<std::mutex> lock(*memoryLock);
        float& memory1 = effect->lfoViewMemory1;
        float& memory2 = effect->lfoViewMemory2;
        for (long k = 0; k <= W - 2; ++k) {
            // Both LFOs share one phase, each advancing it by half a step.
            lfo1.phase = lfo2.phase;
            memory1 = lfo1.read(step * 0.5f);
            const float out1 = (memory1 + memory2) * 0.5f;
            lfo2.phase = lfo1.phase;
            memory2 = lfo2.read(step * 0.5f);
            const float out2 = (memory2 + memory1) * 0.5f;
            plot(k, (out1 + out2) * 0.25f + 0.5f);
        }
    } else {
        const Run run = which == 1 || which == 2 ? runOf(which, mode) : Run::kSilent;
        for (long k = 0; k <= W - 2; ++k) {
            float sample = 0.f;
            switch (run) {
            case Run::kFree: sample = own.read(step); break;
            case Run::kOneShot: sample = own.readOnce(step); break;
            case Run::kOneShotNegated: sample = -own.readOnce(step); break;
            case Run::kSilent: break;
            }
            plot(k, sample * 0.5f + 0.5f);
        }
    }
    setDirty(false);
}
