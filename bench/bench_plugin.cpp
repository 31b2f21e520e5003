// The whole plug-in through its binary interface: held notes and a burst of
// 32 voices with every effect on, at several rates and block sizes, 1 to 16
// voices in one table, and block sizes from 16 to 1024. Reports the
// real-time factor (seconds of audio per second of CPU), the cost per voice
// tick (CPU time / (sounding voices x ticks at twice the rate)) and per
// host sample, the output chain included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FullEffectPatch.h"
#include "PluginHost.h"
#include "support/VstEventList.h"

namespace {

// Events of one block, all at its start.
struct Events : VstEventList {
    void add(uint8_t b0, uint8_t b1, uint8_t b2) { VstEventList::add(0, b0, b1, b2); }
    VstEvents* get() { return events(); }
};

std::unique_ptr<PluginHost> loaded(float rate, int block)
{
    std::string error;
    auto host = PluginHost::load(TESSARINE_PLUGIN_PATH, &error);
    if (!host)
        return host;
    host->open();
    host->setSampleRate(rate);
    host->setBlockSize(block);
    setFullEffectPatch(*host);
    host->resume();
    return host;
}

// Holds `notes` notes (36, 37, ...) and renders blocks of `block` frames at
// `rate`, reporting the real-time factor (rtf), ns per voice tick of the
// `sounding` voices and ns per host sample.
void playHeld(benchmark::State& state, float rate, int block, int notes, int sounding)
{
    auto host = loaded(rate, block);
    if (!host) {
        state.SkipWithError("plug-in not loaded");
        return;
    }
    Events on;
    for (int n = 0; n < notes; n++)
        on.add(0x90, (uint8_t)(36 + n), 100);
    std::vector<float> l(block), r(block);
    float* out[2] = {l.data(), r.data()};
    host->sendEvents(on.get());
    host->process(out, block);
    Events none;
    VstEvents* empty = none.get();
    int64_t frames = 0;
    for (auto _ : state) {
        host->sendEvents(empty);
        host->process(out, block);
        frames += block;
        benchmark::DoNotOptimize(l.data());
    }
    state.counters["rtf"] = benchmark::Counter((double)frames / rate, benchmark::Counter::kIsRate);
    // Counts in units of 1e9, so the inverted rates read in ns.
    const double voiceTicks = (double)frames * 2.0 * sounding;
    state.counters["ns_per_voice_tick"] =
        benchmark::Counter(voiceTicks * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_host_sample"] =
        benchmark::Counter((double)frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// state.range(0): rate, (1): block size, (2): notes held (1, 4, 16, or 32
// for a burst at the full voice count with polyphony 16 stealing as it
// goes). The polyphony limit is 16: a burst of 32 notes steals down to 16
// voices (plus the ones fading out), so 16 sounding voices are counted.
void BM_Plugin(benchmark::State& state)
{
    const int notes = (int)state.range(2);
    playHeld(state, (float)state.range(0), (int)state.range(1), notes, std::min(notes, 16));
}

// One table of 1 to 16 held voices at 96 kHz in blocks of 512 frames: the
// cost per voice tick as the voice count grows, and its steps.
void BM_PluginVoices(benchmark::State& state)
{
    const int voices = (int)state.range(0);
    playHeld(state, 96000.f, 512, voices, voices);
}

// 16 held voices at 96 kHz in blocks of 16 to 1024 frames: what the block
// size costs.
void BM_PluginBlocks(benchmark::State& state)
{
    playHeld(state, 96000.f, (int)state.range(0), 16, 16);
}

void PluginArgs(benchmark::internal::Benchmark* b)
{
    for (int rate : {44100, 48000, 96000}) {
        for (int notes : {1, 4})
            b->Args({rate, 64, notes});
        for (int block : {32, 64, 512})
            for (int notes : {16, 32})
                b->Args({rate, block, notes});
    }
}

} // namespace

BENCHMARK(BM_Plugin)->Apply(PluginArgs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PluginVoices)->DenseRange(1, 16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PluginBlocks)->RangeMultiplier(2)->Range(16, 1024)->Unit(benchmark::kMicrosecond);

namespace {

// The cost of silence: after a phrase has been played and every voice and
// the reverb tail have died, processing must cost no more than at the start
// (no state may sink into the slow denormal range). Compare with /0, which
// measures silence right after loading.
void BM_PluginSilence(benchmark::State& state)
{
    const bool afterPhrase = state.range(0) != 0;
    const float rate = 48000.f;
    const int block = 512;
    auto host = loaded(rate, block);
    if (!host) {
        state.SkipWithError("plug-in not loaded");
        return;
    }
    std::vector<float> l(block), r(block);
    float* out[2] = {l.data(), r.data()};
    Events none;
    if (afterPhrase) {
        Events on, off;
        for (int n = 0; n < 16; n++) {
            on.add(0x90, (uint8_t)(40 + n), 100);
            off.add(0x80, (uint8_t)(40 + n), 0);
        }
        host->sendEvents(on.get());
        for (int b = 0; b < 2 * 48000 / block; b++) {
            host->process(out, block);
            host->sendEvents(none.get());
        }
        host->sendEvents(off.get());
        for (int b = 0; b < 30 * 48000 / block; b++) {
            host->process(out, block);
            host->sendEvents(none.get());
        }
    }
    VstEvents* empty = none.get();
    for (auto _ : state) {
        host->sendEvents(empty);
        host->process(out, block);
        benchmark::DoNotOptimize(l.data());
    }
}

} // namespace

BENCHMARK(BM_PluginSilence)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
