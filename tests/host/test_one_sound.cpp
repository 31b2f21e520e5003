// One patch, one sound: through the binary, the plug-in sounds the same at
// the common host rates as at 44.1 kHz (low notes at their pitch, a
// noise-driven preset at its level, the reverb's tail as long), and the
// host's block size changes not a bit of what it renders.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ParamId.h"
#include "PlayFixture.h"
#include "PresetFiles.h"
#include "support/AudibleLowpass.h"

namespace {

using namespace ParamIds;

const float kRates[] = {44100.f, 48000.f, 88200.f, 96000.f, 176400.f, 192000.f};

using Note = TimedNote;

using Patch = std::function<void(PluginHost&)>;

// The playable patch (the table's start values, the init patch's octave
// down among them) with some values on top.
Patch playable(std::vector<std::pair<int, float>> values = {})
{
    return [values](PluginHost& host) {
        applyPlayablePatch(host);
        for (auto [id, v] : values)
            host.setParameter(id, v);
    };
}

// Opens the plug-in at a rate and block size, sets the patch, lets it
// settle (unless `settleFirst` is false) and plays the notes.
Rendered play(float rate, int block, const Patch& patch, const std::vector<Note>& notes, double seconds,
              bool settleFirst = true)
{
    auto host = openPlugin(rate, block);
    EXPECT_TRUE(host);
    if (!host)
        return {};
    patch(*host);
    if (settleFirst)
        settle(*host, (int64_t)rate, block);
    return renderBlocks(*host, (int64_t)(seconds * rate), block, notesAt(rate, notes, 127));
}

std::vector<double> monoOf(const Rendered& r)
{
    std::vector<double> m(r.left.size());
    for (size_t i = 0; i < m.size(); i++)
        m[i] = (double)r.left[i] + (double)r.right[i];
    return m;
}

// The fundamental's frequency in Hz, searched near `expectedHz`: the lag of
// the highest normalised autocorrelation over three periods from `from`
// seconds on, between 0.7 and 1.4 times the expected period, refined by a
// parabola through its neighbours.
double fundamentalHz(const Rendered& r, float rate, double from, double expectedHz)
{
    const std::vector<double> x = monoOf(r);
    const double expected = rate / expectedHz;
    const int lo = (int)(0.7 * expected), hi = (int)(1.4 * expected) + 2;
    const size_t start = (size_t)(from * rate), n = (size_t)(3.0 * expected);
    if (start + n + (size_t)hi >= x.size())
        return 0.0;
    double e0 = 0.0;
    for (size_t i = start; i < start + n; i++)
        e0 += x[i] * x[i];
    std::vector<double> c(hi + 1, 0.0);
    for (int lag = lo - 1; lag <= hi; lag++) {
        double s = 0.0, e1 = 0.0;
        for (size_t i = start; i < start + n; i++) {
            s += x[i] * x[i + lag];
            e1 += x[i + lag] * x[i + lag];
        }
        c[lag] = s / std::sqrt(e0 * e1 + 1e-30);
    }
    int best = lo;
    for (int lag = lo; lag < hi; lag++)
        if (c[lag] > c[best])
            best = lag;
    const double a = c[best - 1], b = c[best], d = c[best + 1];
    const double shift = (a - 2.0 * b + d) != 0.0 ? 0.5 * (a - d) / (a - 2.0 * b + d) : 0.0;
    return rate / (best + shift);
}

double cents(double f, double reference)
{
    return 1200.0 * std::log2(f / reference);
}

// The level a listener hears (AudibleLowpass.h), RMS in dB from `from` to
// `to` seconds.
double audibleDb(const Rendered& r, double from, double to, float rate)
{
    double s = 0.0;
    const size_t a = (size_t)(from * rate), b = std::min(r.left.size(), (size_t)(to * rate));
    for (const std::vector<float>* ch : {&r.left, &r.right}) {
        AudibleLowpass heard(rate);
        for (size_t i = 0; i < b; i++) {
            const double x = heard.process((*ch)[i]);
            if (i >= a)
                s += x * x;
        }
    }
    return 10.0 * std::log10(s / (2.0 * (double)(b - a)) + 1e-30);
}

// Seconds from `from` until the last 20 ms window whose energy lies within
// 40 dB of the loudest window.
double tailTo40dB(const Rendered& r, float rate, double from)
{
    const size_t window = (size_t)(0.02 * rate);
    std::vector<double> e;
    for (size_t a = 0; a + window <= r.left.size(); a += window) {
        double s = 0.0;
        for (size_t i = a; i < a + window; i++)
            s += (double)r.left[i] * r.left[i] + (double)r.right[i] * r.right[i];
        e.push_back(s);
    }
    const double peak = *std::max_element(e.begin(), e.end());
    double last = 0.0;
    for (size_t w = 0; w < e.size(); w++)
        if (e[w] > peak * 1e-4)
            last = (double)(w + 1) * 0.02;
    return last - from;
}

} // namespace

TEST(OneSound, EveryRateSoundsAsAt44kHz)
{
    // The lowest notes of the sound a fresh plug-in plays (program 0), an
    // octave down (id 81): 16.35, 23.1 and 32.7 Hz, whose periods at twice
    // 96 kHz outgrew the voices' lines.
    const Patch programZero = [](PluginHost& host) { host.setParameter(kOctaveTranspose, 1.f); };
    const struct {
        uint8_t key;
        double hz;
    } kLowNotes[] = {{24, 16.352}, {30, 23.125}, {36, 32.703}};
    // A noise-driven factory sound, held C4.
    const std::string windTunnel =
        std::string(TESSARINE_SOURCE_DIR) + "/resources/factory/Presets/Tessarine/FXS Wind Tunnel.xml";
    const Patch wind = [&](PluginHost& host) {
        std::string error;
        EXPECT_TRUE(loadPresetFile(host, windTunnel, &error)) << error;
    };
    // A loud chord into a large room (chorus off), released at 0.3 s.
    const Patch room = playable({{kFxOn, 1.f}, {kFxAb, 0.f}, {kStringFx, 1.f}, {kFx1, 0.9f}});
    const std::vector<Note> chord = {{48, 0.0, 0.3}, {55, 0.0, 0.3}, {60, 0.0, 0.3}, {64, 0.0, 0.3}};

    struct Measure {
        double hz[3];
        double windDb;
        double tail;
    };
    auto measure = [&](float rate) {
        Measure m{};
        for (int k = 0; k < 3; k++) {
            const Rendered r = play(rate, 512, programZero, {{kLowNotes[k].key, 0.0, 2.0}}, 1.0);
            m.hz[k] = fundamentalHz(r, rate, 0.3, kLowNotes[k].hz);
        }
        m.windDb = audibleDb(play(rate, 512, wind, {{60, 0.0, 4.0}}, 3.0), 1.0, 3.0, rate);
        m.tail = tailTo40dB(play(rate, 512, room, chord, 3.5), rate, 0.3);
        return m;
    };

    const Measure ref = measure(44100.f);
    for (int k = 0; k < 3; k++)
        EXPECT_NEAR(cents(ref.hz[k], kLowNotes[k].hz), 0.0, 5.0) << "note " << (int)kLowNotes[k].key << " at 44.1 kHz";
    ASSERT_GT(ref.windDb, -45.0);
    EXPECT_GT(ref.tail, 0.5);
    for (float rate : kRates) {
        if (rate == 44100.f)
            continue;
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        const Measure m = measure(rate);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(cents(m.hz[k], ref.hz[k]), 0.0, 5.0) << "note " << (int)kLowNotes[k].key << ": " << m.hz[k] << " Hz";
        EXPECT_NEAR(m.windDb, ref.windDb, 0.5) << "FXS Wind Tunnel";
        EXPECT_NEAR(m.tail, ref.tail, 0.05 * ref.tail) << "reverb tail";
    }
}

TEST(OneSound, EveryBlockSizeRendersTheSame)
{
    // Every stage on (body EQ with its wobble, reverb, chorus, the output
    // section), loud chords over the whole keyboard from the first frame
    // after the rate is set: the output section's glides and the high-pass
    // start there too. The voices and the callback's denormal guard draw
    // from one noise generator in block order, so renders at two block
    // sizes differ by that guard's +-1e-5 noise, which the gains and the
    // effects carry on: the difference stays below -90 dB of full scale
    // (RMS). (The patch's noise into the string is off:
    // with it on, the notes' noise is another draw of the same noise.)
    const Patch all = playable({{kNoiseString, 0.f}, {kEqOn, 1.f}, {kEqAb, 1.f}, {kFxOn, 1.f}, {kFxAb, 1.f},
                                {kStringFx, 0.6f}, {kOutputEqOn, 1.f}, {kMasterGain, 1.f}});
    const std::vector<Note> phrase = {{24, 0.0, 0.5}, {43, 0.0, 0.5}, {64, 0.0, 0.5}, {84, 0.01, 0.5},
                                      {108, 0.02, 0.5}, {36, 0.5, 1.0}, {55, 0.5, 1.0}, {72, 0.5, 1.0},
                                      {96, 0.5, 1.0}};
    for (float rate : kRates) {
        const Rendered first = play(rate, 32, all, phrase, 1.2, false);
        ASSERT_TRUE(first.finite()) << rate;
        ASSERT_GT(first.rms(), 1e-2) << rate;
        for (int block : {512, 8192}) {
            const Rendered r = play(rate, block, all, phrase, 1.2, false);
            double sum = 0.0;
            for (size_t i = 0; i < r.left.size(); i++) {
                const double dl = (double)r.left[i] - first.left[i], dr = (double)r.right[i] - first.right[i];
                sum += dl * dl + dr * dr;
            }
            const double differenceDb = 10.0 * std::log10(sum / (2.0 * (double)r.left.size()) + 1e-30);
            EXPECT_LT(differenceDb, -90.0) << rate << " Hz, blocks of " << block;
        }
    }
}
