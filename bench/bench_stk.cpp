// The comparison run: STK's plucked string and brass instrument side by
// side as one voice, ticked at the voice rate (twice the host rate) like the
// plug-in's voices, for 1, 4 and 16 voices. Its ns_per_voice_tick against
// BM_Plugin's at the same rate and voice count gives the ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <stk/Brass.h>
#include <stk/Plucked.h>
#include <stk/Stk.h>

namespace {

void BM_StkVoices(benchmark::State& state)
{
    const double rate = (double)state.range(0);
    const int voices = (int)state.range(1);
    stk::Stk::setSampleRate(2.0 * rate);
    std::vector<std::unique_ptr<stk::Plucked>> strings;
    std::vector<std::unique_ptr<stk::Brass>> horns;
    for (int v = 0; v < voices; v++) {
        const double f = 440.0 * std::pow(2.0, (36 + v - 69) / 12.0);
        strings.push_back(std::make_unique<stk::Plucked>(20.0));
        horns.push_back(std::make_unique<stk::Brass>(20.0));
        strings.back()->noteOn(f, 0.8);
        horns.back()->noteOn(f, 0.8);
    }
    constexpr int kTicks = 128; // a block of 64 frames at twice the rate
    for (auto _ : state) {
        double s = 0.0, h = 0.0;
        for (int t = 0; t < kTicks; t++)
            for (int v = 0; v < voices; v++) {
                s += strings[v]->tick();
                h += horns[v]->tick();
            }
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(h);
    }
    const double voiceTicks = (double)state.iterations() * kTicks * voices;
    state.counters["ns_per_voice_tick"] =
        benchmark::Counter(voiceTicks * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_StkVoices)->ArgsProduct({{44100, 48000, 96000}, {1, 4, 16}});
