// Cost per host sample of the output chain's pieces: decimators, reverb,
// chorus, output EQ (both channels) and look-ahead limiter, each fed with a
// steady test signal at 44100 Hz; and of the whole chain in the engine
// (BM_OutputChain), every effect on, with no voice listed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CDuskChorus.h"
#include "CPlectrane.h"
#include "EQGain3.h"
#include "FullEffectPatch.h"
#include "MessageBox.h"
#include "downsampler.h"
#include "Random.h"
#include "limiter.h"
#include "revmodel.h"

namespace {

constexpr int kBlock = 512;

// Reports the time per host sample (shown as seconds with an SI prefix, so
// "120n" is 120 ns) beside the items per second.
void perSample(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["per_sample"] = benchmark::Counter(
        kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One block of a decaying noise burst and a sine, so that no state sits in
// the subnormal range or at exactly 0.
std::vector<float> testSignal()
{
    std::vector<float> x(kBlock);
    UniformRandom r(99u);
    for (int i = 0; i < kBlock; i++)
        x[i] = 0.3f * std::sin(i * 0.0627f) + 0.1f * (float)(r.unit() - 0.5);
    return x;
}

void BM_Reverb(benchmark::State& state)
{
    auto rev = std::make_unique<revmodel>();
    rev->mute();
    rev->updateSamplerate(true, 44100.f);
    rev->setroomsize(0.7f);
    rev->setdamp(0.5f);
    rev->setwet(0.3f);
    rev->setdry(0.7f);
    const std::vector<float> x = testSignal();
    float l = 0.f, r = 0.f;
    for (auto _ : state) {
        for (int i = 0; i < kBlock; i++) {
            rev->setwidth(0.6f);
            rev->processmix(x[i], -x[i], l, r);
        }
        benchmark::DoNotOptimize(l);
        benchmark::DoNotOptimize(r);
    }
    perSample(state);
}
BENCHMARK(BM_Reverb);

void BM_Chorus(benchmark::State& state)
{
    UniformRandom random;
    auto chorus = std::make_unique<CDuskChorus>(&random);
    chorus->updateSampleRate(44100);
    chorus->setDefault();
    const std::vector<float> x = testSignal();
    // As the chain runs it: the draws and the LFO of a chunk first.
    constexpr int kChunk = 64;
    float draws[kChunk], lfo[kChunk];
    const float* out = nullptr;
    for (auto _ : state) {
        for (int first = 0; first < kBlock; first += kChunk) {
            for (int i = 0; i < kChunk; i++)
                draws[i] = chorus->draw();
            chorus->lfoAhead(lfo, kChunk);
            for (int i = 0; i < kChunk; i++)
                out = chorus->tickWith(x[first + i], -x[first + i], draws[i], lfo[i]);
        }
        benchmark::DoNotOptimize(out[0]);
    }
    perSample(state);
}
BENCHMARK(BM_Chorus);

// Both channels, with the once-per-block update.
void BM_OutputEq(benchmark::State& state)
{
    EQGain3 eqL, eqR;
    const std::vector<float> x = testSignal();
    float l = 0.f, r = 0.f;
    for (auto _ : state) {
        eqL.update(2.f, 6.f, 400.f, -3.f, 4.f, 3000.f);
        eqR.update(2.f, 6.f, 400.f, -3.f, 4.f, 3000.f);
        for (int i = 0; i < kBlock; i++) {
            l = eqL.process(x[i]);
            r = eqR.process(-x[i]);
        }
        benchmark::DoNotOptimize(l);
        benchmark::DoNotOptimize(r);
    }
    perSample(state);
}
BENCHMARK(BM_OutputEq);

void BM_Limiter(benchmark::State& state)
{
    auto lim = std::make_unique<Limiter>();
    lim->setRelease(1000.f, 44100.f);
    lim->setDelay(4.f, 44100.f);
    lim->setThres(0.35f, 0.001f, 4.0f);
    lim->flush();
    std::vector<float> x = testSignal();
    for (float& v : x)
        v *= 3.f; // loud enough to limit
    float l = 0.f, r = 0.f;
    for (auto _ : state) {
        for (int i = 0; i < kBlock; i++) {
            l = x[i];
            r = -x[i];
            lim->process(l, r);
        }
        benchmark::DoNotOptimize(l);
        benchmark::DoNotOptimize(r);
    }
    perSample(state);
}
BENCHMARK(BM_Limiter);

// Both decimators, each host sample from two double-rate samples.
void BM_Decimators(benchmark::State& state)
{
    downsampler strings, horns;
    const std::vector<float> x = testSignal();
    float s = 0.f, h = 0.f;
    for (auto _ : state) {
        for (int i = 0; i < kBlock; i += 2) {
            s = strings.process(x[i], x[i + 1]);
            h = horns.process(-x[i], 0.5f * x[i + 1]);
        }
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(h);
    }
    state.SetItemsProcessed(state.iterations() * kBlock / 2);
    state.counters["per_sample"] = benchmark::Counter(
        kBlock / 2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Decimators);

// The engine's whole chain after the voices, per host sample: decimators,
// high-pass, gains and DC blockers, body EQ with its wobble, pans, reverb,
// chorus, master gain and the output section, at 96 kHz in blocks of
// range(0) frames. A note wakes the engine and is then taken off the list,
// so the voices cost nothing (the empty double-rate loop remains); the
// reverb is kept from going idle.
void BM_OutputChain(benchmark::State& state)
{
    const int block = (int)state.range(0);
    MessageBoxRecorder::install([](const std::string&, const std::string&, int) {});
    auto plug = std::make_unique<CPlectrane>(nullptr);
    plug->setSampleRate(96000.f);
    plug->setBlockSize(block);
    setFullEffectPatch(*plug);
    plug->resume();
    std::vector<float> l(block), r(block);
    float* out[2] = {l.data(), r.data()};
    plug->on_note_on(0, 60, 100);
    plug->processReplacing(nullptr, out, block);
    for (int32_t i = 0; i < plug->activeCount; i++)
        plug->activeVoices[i]->end();
    plug->activeCount = 0;
    for (auto _ : state) {
        plug->reverb->setNotIdle();
        plug->processReplacing(nullptr, out, block);
        benchmark::DoNotOptimize(l.data());
    }
    if (plug->engineIdle)
        state.SkipWithError("the engine went idle");
    state.SetItemsProcessed(state.iterations() * block);
    state.counters["per_sample"] = benchmark::Counter(
        block, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    MessageBoxRecorder::install(nullptr);
}
BENCHMARK(BM_OutputChain)->Arg(64)->Arg(512);

} // namespace
