// The widget kit's redraw on an editor-sized frame (771 x 500, a full
// background, 180 strip knobs and 178 invisible covers on top): one knob
// moved (what the idle does after a parameter change), and a full redraw
// (opening the editor, closing a modal page).
#include <benchmark/benchmark.h>

#include "vstgui.h"

namespace {

struct EditorFrame {
    CFrame* frame = new CFrame(CRect(0, 0, 771, 500), kHeadlessWindow, nullptr);
    std::vector<CAnimKnob*> knobs;
    EditorFrame()
    {
        COffscreenContext back(frame, 771, 500, CColor{40, 60, 80, 255});
        frame->setBackground(back.getBitmap());
        COffscreenContext strip(frame, 32, 32 * 64, CColor{200, 200, 200, 128});
        for (int i = 0; i < 180; ++i) {
            const CCoord x = 10 + (i % 20) * 37, y = 10 + (i / 20) * 52;
            auto* k = new CAnimKnob(CRect(x, y, x + 32, y + 32), nullptr, i, 64, 32, strip.getBitmap());
            frame->addView(k);
            knobs.push_back(k);
        }
        for (int i = 0; i < 178; ++i) // covers that draw nothing, as the MIDI-learn wrappers
            frame->addView(new CControl(knobs[(size_t)i]->getViewSize()));
        frame->idle();
    }
    ~EditorFrame() { delete frame; }
};

void BM_RedrawOneKnob(benchmark::State& state)
{
    EditorFrame e;
    float v = 0.f;
    for (auto _ : state) {
        v = v > 0.9f ? 0.f : v + 0.05f;
        e.knobs[77]->setValue(v);
        e.frame->idle();
    }
}
BENCHMARK(BM_RedrawOneKnob);

void BM_RedrawWholeFrame(benchmark::State& state)
{
    EditorFrame e;
    for (auto _ : state) {
        e.frame->invalid();
        e.frame->idle();
    }
}
BENCHMARK(BM_RedrawWholeFrame)->Unit(benchmark::kMillisecond);

} // namespace
