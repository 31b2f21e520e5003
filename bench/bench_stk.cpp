// The comparison runs with STK. BM_StkVoices: STK's plucked string and brass
// instrument side by side as one voice, ticked at the voice rate (twice the
// host rate) like the plug-in's voices, for 1, 4 and 16 voices, without
// effects. BM_StkAnchor: the same work as the plug-in's whole path, per
// voice a stiff string and a brass instrument at twice the host rate, their
// sum through a reverb and a chorus at the host rate. Their
// ns_per_voice_tick against BM_Plugin's and BM_PluginVoices' at the same
// rate and voice count, taken in one run, gives the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include <stk/Brass.h>
#include <stk/Chorus.h>
#include <stk/FreeVerb.h>
#include <stk/Plucked.h>
#include <stk/StifKarp.h>
#include <stk/Stk.h>

namespace {

// Voice ticks in units of 1e9, so the inverted rate reads in ns.
void countVoiceTicks(benchmark::State& state, double voiceTicks)
{
    state.counters["ns_per_voice_tick"] =
        benchmark::Counter(voiceTicks * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// `voices` string and horn pairs at the current rate, playing notes 36,
// 37, ... at amplitude 0.8; later rate changes leave them as they are.
template <typename String>
void startVoices(int voices, std::vector<std::unique_ptr<String>>& strings,
                 std::vector<std::unique_ptr<stk::Brass>>& horns)
{
    for (int v = 0; v < voices; v++) {
        const double f = 440.0 * std::pow(2.0, (36 + v - 69) / 12.0);
        strings.push_back(std::make_unique<String>(20.0));
        horns.push_back(std::make_unique<stk::Brass>(20.0));
        strings.back()->ignoreSampleRateChange();
        horns.back()->ignoreSampleRateChange();
        strings.back()->noteOn(f, 0.8);
        horns.back()->noteOn(f, 0.8);
    }
}

void BM_StkVoices(benchmark::State& state)
{
    const double rate = (double)state.range(0);
    const int voices = (int)state.range(1);
    stk::Stk::setSampleRate(2.0 * rate);
    std::vector<std::unique_ptr<stk::Plucked>> strings;
    std::vector<std::unique_ptr<stk::Brass>> horns;
    startVoices(voices, strings, horns);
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
    countVoiceTicks(state, (double)state.iterations() * kTicks * voices);
}

// The anchor's instruments and effects for one host rate and voice count.
// STK keeps one global rate: the instruments are made at the voice rate,
// the effects at the host rate, each told to ignore later changes. Each set
// is made once per process and kept: made anew for every trial of the
// benchmark library, the sets made the process grow by gigabytes over a
// run.
struct Anchor {
    std::vector<std::unique_ptr<stk::StifKarp>> strings;
    std::vector<std::unique_ptr<stk::Brass>> horns;
    std::unique_ptr<stk::FreeVerb> reverb;
    std::unique_ptr<stk::Chorus> chorus;

    Anchor(double rate, int voices)
    {
        stk::Stk::setSampleRate(2.0 * rate);
        startVoices(voices, strings, horns);
        stk::Stk::setSampleRate(rate);
        reverb = std::make_unique<stk::FreeVerb>();
        chorus = std::make_unique<stk::Chorus>();
        reverb->ignoreSampleRateChange();
        chorus->ignoreSampleRateChange();
        reverb->setEffectMix(0.5);
        chorus->setEffectMix(0.5);
    }

    static Anchor& of(double rate, int voices)
    {
        static std::map<std::pair<double, int>, std::unique_ptr<Anchor>> made;
        std::unique_ptr<Anchor>& a = made[{rate, voices}];
        if (!a)
            a = std::make_unique<Anchor>(rate, voices);
        return *a;
    }
};

// range(0): host rate, range(1): voices. Blocks of 512 host samples, as
// BM_PluginVoices renders them.
void BM_StkAnchor(benchmark::State& state)
{
    const int voices = (int)state.range(1);
    Anchor& a = Anchor::of((double)state.range(0), voices);
    constexpr int kFrames = 512;
    for (auto _ : state) {
        double l = 0.0, r = 0.0;
        for (int i = 0; i < kFrames; i++) {
            // Two voice ticks per host sample; the second of each pair goes
            // on at the host rate.
            double sum = 0.0;
            for (int t = 0; t < 2; t++) {
                sum = 0.0;
                for (int v = 0; v < voices; v++)
                    sum += a.strings[v]->tick() + a.horns[v]->tick();
            }
            // The sum through the chorus, its stereo output through the
            // reverb.
            const double c = a.chorus->tick(sum);
            l += a.reverb->tick(c, a.chorus->lastOut(1));
            r += a.reverb->lastOut(1);
        }
        benchmark::DoNotOptimize(l);
        benchmark::DoNotOptimize(r);
    }
    countVoiceTicks(state, (double)state.iterations() * kFrames * 2 * voices);
}

} // namespace

BENCHMARK(BM_StkAnchor)->ArgsProduct({{44100, 96000}, {1, 4, 16}});
BENCHMARK(BM_StkVoices)->ArgsProduct({{44100, 48000, 96000}, {1, 4, 16}});
