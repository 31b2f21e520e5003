// Nanoseconds per voice tick (one sample at twice the host rate) for a
// table of patch configurations, and the cost of a voice whose note has
// rung out (no subnormal slow-down may show there).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "../tests/engine/VoicePatch.h"
#include "VoiceLanes.h"

namespace P = ParamIds;

namespace {

struct Config {
    const char* name;
    std::function<void(VoiceRig&)> apply;
};

const Config kConfigs[] = {
    {"StringOnly", [](VoiceRig& r) { r[P::kHornGain] = 0.f; }},
    {"HornOn", [](VoiceRig&) {}},
    {"CoupledString", [](VoiceRig& r) { r[P::kStringCp] = 1.f; }},
    {"Legato", [](VoiceRig& r) { r[P::kLegato] = 1.f; }},
    {"SaAlgo", [](VoiceRig& r) { r[P::kSaAlgo] = 1.f; }},
    {"Stiffness", [](VoiceRig& r) { r[P::kStringStiffness] = 0.5f; }},
    {"WaveType0",
        [](VoiceRig& r) {
            r[P::kWaveToNoise] = 0.5f;
            r.derive();
        }},
    {"SubOsc", [](VoiceRig& r) { r.p.subOscOn = 1; }},
    {"HornSm07", [](VoiceRig& r) { r[P::kHornSm] = 0.7f; }},
    {"HornSounding",
        [](VoiceRig& r) {
            r[P::kNoiseHorn] = 0.5f;
            r[P::kLipsPe] = 0.3f;
            r[P::kLipsBr] = 0.5f;
            r[P::kHornBr] = 0.3f;
        }},
    {"HornOnPluckLpHp",
        [](VoiceRig& r) {
            r[P::kPluckGain] = 0.8f;
            r[P::kStringLp] = 0.5f;
            r[P::kStringHp] = 0.5f;
            r[P::kHornXm] = 0.2f;
        }},
};

constexpr long kTicksPerNote = 88200; // one second at twice 44100 Hz
constexpr int kBlock = 64;          // ticks per benchmark iteration

void BM_VoiceTick(benchmark::State& state)
{
    const Config& c = kConfigs[state.range(0)];
    VoiceRig r;
    c.apply(r);
    int notes[] = {48, 60, 67, 72};
    int k = 0;
    long t = 0;
    float s = 0.f, h = 0.f;
    r.voice->on_note_on(notes[0], 100, true);
    for (auto _ : state) {
        if ((t += kBlock) >= kTicksPerNote) {
            t = 0;
            r.voice->on_note_off();
            r.voice->on_note_on(notes[++k & 3], 100, !isLegato(r.p));
        }
        for (int i = 0; i < kBlock; i++)
            r.tick(s, h);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(h);
    }
    state.SetLabel(c.name);
    state.SetItemsProcessed(state.iterations() * kBlock);
}

// A held string-only note with zero decay (the follower never ends it):
// first second against the same voice 30 s later, rung out.
void BM_VoiceRungOut(benchmark::State& state)
{
    VoiceRig r;
    r[P::kHornGain] = 0.f;
    r[P::kEnvD] = 0.f;
    r[P::kStringKtk] = 0.f; // short ring time for high notes
    r[P::kSaAlgo] = 1.f; // DC trackers: the loop decays towards exact silence
    r.voice->on_note_on(84, 100, true);
    float s = 0.f, h = 0.f;
    const long skip = state.range(0) ? 30 * kTicksPerNote : 0;
    for (long i = 0; i < skip; i++)
        r.tick(s, h);
    long t = 0;
    for (auto _ : state) {
        // The first second is measured again and again; a rung-out note
        // stays rung out.
        if (!skip && (t += kBlock) >= kTicksPerNote) {
            t = 0;
            r.voice->on_note_on(84, 100, true);
        }
        for (int i = 0; i < kBlock; i++)
            r.tick(s, h);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.SetLabel(skip ? "after 30 s" : "first second");
}

} // namespace

// The voices alone in lanes: range(0) voices of one rig holding notes of
// the HornSounding configuration, in runs of 128 ticks (a block of 64
// frames), on the SSE2 stages when range(1) is 1; ns per voice tick
// without the output chain.
void BM_VoiceLanes(benchmark::State& state)
{
    const int count = (int)state.range(0);
    VoiceLanes::useIsa(state.range(1) ? VoiceLanes::Isa::kSse2 : VoiceLanes::Isa::kAuto);
    VoiceRig r;
    r[P::kNoiseHorn] = 0.5f;
    r[P::kLipsPe] = 0.3f;
    r[P::kLipsBr] = 0.5f;
    r[P::kHornBr] = 0.3f;
    VoiceContext ctx;
    ctx.params = &r.p;
    ctx.noise = &r.noise;
    ctx.random = &r.random;
    ctx.legatoVoiceActive = &r.legatoActive;
    std::vector<std::unique_ptr<CVoice>> voices;
    std::vector<CVoice*> list;
    for (int k = 0; k < count; k++) {
        voices.push_back(std::make_unique<CVoice>());
        voices.back()->initialize(2.0 * r.hostRate, ctx);
        voices.back()->on_note_on(36 + 3 * k, 100, true);
        list.push_back(voices.back().get());
    }
    auto lanes = std::make_unique<VoiceLanes>();
    std::vector<float> s(128), h(128);
    for (auto _ : state) {
        for (int t = 0; t < 128;) {
            uint32_t flags = 0;
            t += lanes->render(list.data(), count, &s[t], &h[t], 128 - t, flags);
        }
        benchmark::DoNotOptimize(s.data());
        benchmark::DoNotOptimize(h.data());
    }
    state.SetItemsProcessed(state.iterations() * 128 * count);
    state.SetLabel(VoiceLanes::activeIsa() == VoiceLanes::Isa::kAvx2 ? "AVX2" : "SSE2");
    VoiceLanes::useIsa(VoiceLanes::Isa::kAuto);
}

BENCHMARK(BM_VoiceLanes)->ArgsProduct({{4, 8, 16}, {0, 1}});
BENCHMARK(BM_VoiceTick)->DenseRange(0, (int)(sizeof(kConfigs) / sizeof(kConfigs[0])) - 1);
BENCHMARK(BM_VoiceRungOut)->Arg(0)->Arg(1);
