// Golden renders: the exact float bits of the voice's outputs, and of the
// whole engine with every effect on, for a table of configurations, hashed
// and compared with values recorded from this code before its speed work. Any
// change to the voice's arithmetic (precision, order of operations, flush
// points) shows here; speed work must leave every hash as it is.
//
// Set TESSARINE_GOLDEN_PRINT=1 to print the hashes of the current build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "VoiceLanes.h"
#include "VoicePatch.h"
#include "support/VstEventList.h"

namespace P = ParamIds;

namespace {

// The recorded bits depend on the C library's sin, pow and the like, which
// pick their code by processor: the hashes were recorded on x86-64 with FMA
// and AVX2, and are only compared there.
bool recordedMathPaths()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    return __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// FNV-1a over 32-bit words.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void word(uint32_t w)
    {
        for (int i = 0; i < 4; i++) {
            h ^= (w >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    }
    void bits(float x)
    {
        uint32_t w;
        std::memcpy(&w, &x, sizeof(w));
        word(w);
    }
};

bool printing()
{
    const char* e = std::getenv("TESSARINE_GOLDEN_PRINT");
    return e && *e && *e != '0';
}

// What happens to the voice over a render.
enum Script {
    kPlain,       // note, release, a second note while the first rings, release
    kLegato,      // a legato phrase of three notes
    kBend,        // a note bent down two semitones and back
    kFastRelease, // a note cut by a fast release, then restarted
};

constexpr long kTicks = 30000;

struct VoiceCase {
    const char* name;
    float rate;
    int note;
    Script script;
    std::function<void(VoiceRig&)> apply;
    uint64_t expected;
};

// Every LFO routing on, so the LFO modes matter.
void lfoRouting(VoiceRig& r)
{
    r[P::kLfo1Rate] = 0.6f;
    r[P::kLfo2Rate] = 0.5f;
    for (int id = P::kLfo1ToLfo2; id <= P::kEnv1ToAm2; id++)
        r[id] = 0.3f;
    r[P::kLfo1ToAm2] = 0.6f;
    r[P::kNoiseHorn] = 0.5f;
    r[P::kLipsPe] = 0.8f;
    r[P::kLipsBr] = 0.5f;
    r[P::kHornBr] = 0.3f;
    r.derive();
}

void lfoMode(VoiceRig& r, int mode)
{
    lfoRouting(r);
    r.p.lfoMode = mode;
    r.p.lfoTable1 = mode == 2 ? g_sqr_lfo : g_tri_lfo;
    r.p.lfoTable2 = mode == 4 ? g_sqr_lfo : g_ramp_do_lfo;
}

void wave(VoiceRig& r, float w)
{
    r[P::kWaveToNoise] = w;
    r[P::kNoiseHorn] = 0.4f;
    r.derive();
}

void bend(VoiceRig& r, double semis)
{
    r.p.bendPitchRatio = (float)pow(2.0, semis / 12.0);
    r.p.bendPeriodRatio = 1.f / r.p.bendPitchRatio;
}

// The voice's own render, or the lanes (one voice in them) with the
// instruction set given.
enum class Path { kVoice, kLanesSse2, kLanesAvx2 };

// The ticks at which the script does something.
bool scriptEvent(Script s, long t)
{
    switch (s) {
    case kPlain:
        return t == 0 || t == 10000 || t == 11000 || t == 24000;
    case kLegato:
        return t == 0 || t == 7000 || t == 14000 || t == 22000;
    case kBend:
        return t == 0 || t == 5000 || t == 15000 || t == 23000;
    case kFastRelease:
        return t == 0 || t == 6000 || t == 9000 || t == 20000;
    }
    return false;
}

struct VoiceRender {
    uint64_t hash;
    float hornPeak; // largest horn output: shows whether the patch's horn sounds
};

VoiceRender renderVoice(const VoiceCase& c, Path path = Path::kVoice)
{
    VoiceRig r(c.rate);
    c.apply(r);
    if (c.script == kLegato)
        r[P::kLegato] = 1.f;
    Hash hash;
    float hornPeak = 0.f;
    CVoice& v = *r.voice;
    const bool legato = isLegato(r.p);
    // The lanes render legato voices on their own path, the voice's.
    const bool lanes = path != Path::kVoice && VoiceLanes::renders(r.p);
    if (lanes)
        VoiceLanes::useIsa(path == Path::kLanesAvx2 ? VoiceLanes::Isa::kAvx2 : VoiceLanes::Isa::kSse2);
    auto renderer = std::make_unique<VoiceLanes>();
    std::vector<float> sums(2 * kTicks);
    for (long t = 0; t < kTicks;) {
        switch (c.script) {
        case kPlain:
            if (t == 0)
                v.on_note_on(c.note, 100, true);
            else if (t == 10000 || t == 24000)
                v.on_note_off();
            else if (t == 11000)
                v.on_note_on(c.note + 7, 70, !legato);
            break;
        case kLegato:
            if (t == 0)
                v.on_note_on(c.note, 100, true);
            else if (t == 7000)
                v.on_note_on(c.note + 5, 90, false);
            else if (t == 14000)
                v.on_note_on(c.note - 3, 110, false);
            else if (t == 22000)
                v.on_note_off();
            break;
        case kBend:
            if (t == 0)
                v.on_note_on(c.note, 100, true);
            else if (t == 5000)
                bend(r, -2.0);
            else if (t == 15000)
                bend(r, 0.0);
            else if (t == 23000)
                v.on_note_off();
            break;
        case kFastRelease:
            if (t == 0)
                v.on_note_on(c.note, 127, true);
            else if (t == 6000)
                v.on_fast_release(c.rate);
            else if (t == 9000)
                v.on_note_on(c.note, 1, true);
            else if (t == 20000)
                v.on_note_off();
            break;
        }
        if (!lanes) {
            float s = 0.f, h = 0.f;
            uint32_t flags = r.tick(s, h);
            hash.bits(s);
            hash.bits(h);
            hash.word(flags);
            hornPeak = std::max(hornPeak, std::fabs(h));
            t++;
            continue;
        }
        // A run up to the next event; the flags word stays as it was until
        // its last tick.
        long run = 1;
        while (t + run < kTicks && !scriptEvent(c.script, t + run))
            run++;
        CVoice* list[1] = {&v};
        const uint32_t before = v.flags;
        uint32_t flags = 0;
        const int32_t done = renderer->render(list, 1, &sums[0], &sums[kTicks], (int32_t)run, flags);
        for (int32_t k = 0; k < done; k++) {
            hash.bits(sums[k]);
            hash.bits(sums[kTicks + k]);
            hash.word(k == done - 1 ? flags : before);
            hornPeak = std::max(hornPeak, std::fabs(sums[kTicks + k]));
        }
        t += done;
    }
    VoiceLanes::useIsa(VoiceLanes::Isa::kAuto);
    return {hash.h, hornPeak};
}

const VoiceCase kVoiceCases[] = {
    {"StringOnly", 44100.f, 60, kPlain, [](VoiceRig& r) { r[P::kHornGain] = 0.f; }, 0xfc13e842251d740cull},
    {"HornOn", 44100.f, 60, kPlain, [](VoiceRig& r) { r[P::kNoiseHorn] = 0.5f; }, 0xee9db7388870f12full},
    {"HornOn48k", 48000.f, 55, kPlain, [](VoiceRig& r) { r[P::kNoiseHorn] = 0.5f; }, 0x01f2a906de27a571ull},
    {"HornOn96k", 96000.f, 67, kPlain, [](VoiceRig& r) { r[P::kNoiseHorn] = 0.5f; }, 0x436f91477fdc8b27ull},
    {"CoupledString", 44100.f, 48, kPlain, [](VoiceRig& r) { r[P::kStringCp] = 1.f; }, 0xcbb935c81edcc3b6ull},
    {"Legato", 44100.f, 60, kLegato, [](VoiceRig&) {}, 0xbdb1f42a5be3c644ull},
    {"LegatoCoupledLp", 48000.f, 57, kLegato,
        [](VoiceRig& r) {
            r[P::kStringCp] = 1.f;
            r[P::kStringLp] = 0.5f;
            r[P::kHornLp] = 0.5f;
            r[P::kLipsPe] = 0.8f;
            r[P::kLipsBr] = 0.4f;
        },
        0x093cb2c55bdd13ecull},
    {"LegatoStiff96k", 96000.f, 50, kLegato,
        [](VoiceRig& r) {
            r[P::kStringStiffness] = 0.3f;
            r[P::kSaAlgo] = 1.f;
        },
        0x8f2abf6e82e66896ull},
    {"SaAlgo", 44100.f, 60, kPlain, [](VoiceRig& r) { r[P::kSaAlgo] = 1.f; }, 0xdffcb7502542ec42ull},
    {"Stiffness", 44100.f, 64, kPlain, [](VoiceRig& r) { r[P::kStringStiffness] = 0.5f; }, 0xc59b6c12ffa0704bull},
    {"WaveType0", 44100.f, 60, kPlain, [](VoiceRig& r) { wave(r, 0.5f); }, 0x0ef450dc082440fcull},
    {"WaveType1", 44100.f, 60, kPlain, [](VoiceRig& r) { wave(r, 0.93f); }, 0x50ff3f1b65bf624aull},
    {"WaveType2", 44100.f, 60, kPlain, [](VoiceRig& r) { wave(r, 0.945f); }, 0x8cadb68f3a6ff774ull},
    {"WaveType3", 48000.f, 76, kPlain, [](VoiceRig& r) { wave(r, 0.96f); }, 0x5bcdf56e9dc7a85eull},
    {"WaveType4", 44100.f, 60, kPlain, [](VoiceRig& r) { wave(r, 0.975f); }, 0x9f10c31e19bcc867ull},
    {"WaveType5", 96000.f, 60, kPlain, [](VoiceRig& r) { wave(r, 0.99f); }, 0x0636f948fd82c111ull},
    {"WaveBeyond1", 44100.f, 60, kPlain, [](VoiceRig& r) { wave(r, 1.5f); }, 0x07702d46f8b37581ull},
    {"SubOsc", 44100.f, 45, kPlain, [](VoiceRig& r) { r.p.subOscOn = 1; }, 0x1ff199888fd64bd2ull},
    {"HornSm04", 44100.f, 60, kPlain,
        [](VoiceRig& r) {
            r[P::kHornSm] = 0.4f;
            r[P::kLipsPe] = 0.8f;
            r[P::kLipsBr] = 0.5f;
        },
        0x130a8a030b7224b9ull},
    {"HornSm07", 44100.f, 60, kPlain,
        [](VoiceRig& r) {
            r[P::kHornSm] = 0.7f;
            r[P::kLipsPe] = 1.f;
            r[P::kLipsResonance] = 0.5f;
            r[P::kLipsBr] = 0.5f;
        },
        0xe652b42418b968f5ull},
    {"HornSm07Sounding", 48000.f, 52, kPlain,
        [](VoiceRig& r) {
            r[P::kHornSm] = 0.7f;
            r[P::kLipsPe] = 0.8f;
            r[P::kLipsBr] = 0.5f;
            r[P::kHornBr] = 0.4f;
        },
        0xd7387819d9b216e4ull},
    {"HornSounding", 44100.f, 60, kPlain,
        [](VoiceRig& r) {
            r[P::kNoiseHorn] = 0.5f;
            r[P::kLipsPe] = 0.3f;
            r[P::kLipsBr] = 0.5f;
            r[P::kHornBr] = 0.3f;
        },
        0x7b3ca61de4907eafull},
    {"HornPeHighAmBoost", 44100.f, 62, kPlain,
        [](VoiceRig& r) {
            r[P::kLipsPe] = 0.8f;
            r[P::kLipsMoreAm] = 1.f;
            r[P::kLipsAm1] = 0.7f;
            r[P::kLipsAm2] = 0.3f;
            r[P::kLipsResonance] = 0.4f;
            r[P::kLipsKtk] = 0.8f;
            r.derive();
        },
        0xd573e0f60cea812bull},
    {"HornOnPluckLpHp", 44100.f, 60, kPlain,
        [](VoiceRig& r) {
            r[P::kPluckGain] = 0.8f;
            r[P::kStringLp] = 0.5f;
            r[P::kStringHp] = 0.5f;
            r[P::kHornXm] = 0.2f;
            r[P::kNoiseHorn] = 0.3f;
        },
        0x0f54a750dd194d9bull},
    {"PluckHpNoXm", 44100.f, 60, kPlain,
        [](VoiceRig& r) {
            r[P::kPluckGain] = 0.8f;
            r[P::kStringHp] = 0.5f;
            r[P::kPluckSymm] = 0.4f;
            r[P::kPluckWidth] = 0.3f;
            r[P::kPluckFloor] = 0.2f;
            r[P::kPluckRand] = 0.5f;
        },
        0x4ca9cbd68dca5ca6ull},
    {"InversionsXm", 44100.f, 60, kPlain,
        [](VoiceRig& r) {
            r[P::kStringWi] = 1.f;
            r[P::kHornWi] = 1.f;
            r[P::kStringXm] = 0.5f;
            r[P::kStringSm] = 0.5f;
            r[P::kHornXm] = 0.3f;
            r[P::kStringDc] = 1.f;
        },
        0x7910a1d6bd1e9f99ull},
    {"HornFixedNoteTuned", 44100.f, 80, kPlain,
        [](VoiceRig& r) {
            r.p.hornFixedNote = 72.f;
            r[96 + 11] = 0.7f;
            r[133 + 11] = 0.3f;
            r[P::kLipsPe] = 0.8f;
            r[P::kLipsBr] = 0.5f;
        },
        0xbf3bccca212c034aull},
    {"TunedNote", 48000.f, 80, kPlain,
        [](VoiceRig& r) {
            r[96 + 11] = 0.9f;
            r[133 + 11] = 0.1f;
        },
        0x35f78adbbde87608ull},
    {"LowNote", 44100.f, 20, kPlain,
        [](VoiceRig& r) {
            r[P::kLipsPe] = 0.8f;
            r[P::kLipsBr] = 0.5f;
        },
        0x00db8db11e331d66ull},
    {"HighNote", 44100.f, 120, kPlain,
        [](VoiceRig& r) {
            r[P::kLipsPe] = 0.8f;
            r[P::kLipsBr] = 0.5f;
        },
        0x03721d5a4cd35a71ull},
    {"Envelopes", 44100.f, 60, kPlain,
        [](VoiceRig& r) {
            r[P::kEnvA] = 0.2f;
            r[P::kEnvR] = 0.3f;
            r[P::kLipsA] = 0.2f;
            r[P::kLipsR] = 0.3f;
            r[P::kLipsPe] = 0.8f;
            r[P::kLipsBr] = 0.5f;
        },
        0x0113ac0e2d607c0bull},
    {"Bend", 44100.f, 60, kBend,
        [](VoiceRig& r) {
            r[P::kLipsPe] = 0.8f;
            r[P::kLipsBr] = 0.5f;
        },
        0xb04f22b9bc4e91b8ull},
    {"BendLegato", 96000.f, 60, kBend,
        [](VoiceRig& r) {
            r[P::kLegato] = 1.f;
            r[P::kStringCp] = 1.f;
        },
        0x24fea72ff929cde1ull},
    {"FastRelease", 48000.f, 60, kFastRelease, [](VoiceRig& r) { r[P::kEnvR] = 0.4f; }, 0x560eb85676bc38e8ull},
    {"LfoMode0", 44100.f, 60, kPlain, [](VoiceRig& r) { lfoMode(r, 0); }, 0x7d42777f229b1432ull},
    {"LfoMode1", 44100.f, 60, kPlain, [](VoiceRig& r) { lfoMode(r, 1); }, 0x4c00a58d325f93e9ull},
    {"LfoMode2", 44100.f, 60, kPlain, [](VoiceRig& r) { lfoMode(r, 2); }, 0xfa5e3a20410ac38eull},
    {"LfoMode3", 48000.f, 60, kPlain, [](VoiceRig& r) { lfoMode(r, 3); }, 0x3d51f217e24b534cull},
    {"LfoMode4", 44100.f, 60, kPlain, [](VoiceRig& r) { lfoMode(r, 4); }, 0x3a33b182cc976f74ull},
    {"LfoMode5", 96000.f, 60, kPlain, [](VoiceRig& r) { lfoMode(r, 5); }, 0x052588972a8ae259ull},
    {"LfoMode5Legato", 44100.f, 60, kLegato,
        [](VoiceRig& r) {
            lfoMode(r, 5);
            r[P::kStringStiffness] = 0.2f;
        },
        0xf51a550938eb4128ull},
};

} // namespace

TEST(VoiceGolden, EveryConfigurationRendersTheRecordedBits)
{
    bool print = printing();
    if (!print && !recordedMathPaths())
        GTEST_SKIP() << "hashes recorded with the FMA/AVX2 paths of the math library";
    for (const VoiceCase& c : kVoiceCases) {
        const VoiceRender out = renderVoice(c);
        if (print) {
            std::printf("%s 0x%016" PRIx64 "ull horn peak %g\n", c.name, out.hash, out.hornPeak);
        } else {
            EXPECT_EQ(out.hash, c.expected) << c.name;
        }
    }
}

// A row named after the horn tests the horn only if its patch makes the
// horn sound; one whose horn stays silent hashes the string alone.
TEST(VoiceGolden, HornRowsSoundTheirHorn)
{
    for (const VoiceCase& c : kVoiceCases) {
        if (std::strncmp(c.name, "Horn", 4) == 0) {
            EXPECT_GT(renderVoice(c).hornPeak, 1e-3f) << c.name;
        }
    }
}

// The lanes give the voice's bits on both instruction sets.
TEST(VoiceGolden, TheLanesRenderTheRecordedBits)
{
    if (!recordedMathPaths())
        GTEST_SKIP() << "hashes recorded with the FMA/AVX2 paths of the math library";
    for (Path path : {Path::kLanesSse2, Path::kLanesAvx2})
        for (const VoiceCase& c : kVoiceCases)
            EXPECT_EQ(renderVoice(c, path).hash, c.expected) << c.name << (path == Path::kLanesAvx2 ? " AVX2" : " SSE2");
}

namespace {

// The engine directly, with the start values, a pluck, a sustained horn,
// the output levels up and every effect on: body EQ with wobble, reverb,
// chorus and the output section.
uint64_t renderEngine(float rate, int block, bool legato)
{
    MessageRecorder quiet;
    CPlectrane plug(nullptr);
    plug.setSampleRate(rate);
    plug.setBlockSize(block);
    for (int id = 0; id < 178; id++)
        if (paramHasDefault(id))
            plug.setParameter(id, paramDefault(id));
    const std::pair<int, float> patch[] = {{7, 0.5f},  {8, 0.3f},  {9, 0.3f}, {10, 0.8f}, {33, 0.7f},
                                           {59, 0.8f}, {53, 1.f},  {57, 1.f}, {87, 1.f},  {177, 1.f},
                                           {86, 0.5f}, {50, 0.5f}, {49, 1.f}, {58, 1.f},
                                           {20, 1.f},  {19, 0.5f}, {21, 0.5f}, {37, 0.5f}, {16, 0.3f},
                                           {0, 0.4f},  {3, 0.3f},  {65, 0.2f}, {71, 0.2f}, {88, legato ? 1.f : 0.f}};
    for (auto [id, v] : patch)
        plug.setParameter(id, v);
    plug.resume();

    std::vector<float> l(block), r(block);
    float* out[2] = {l.data(), r.data()};
    Hash hash;
    const int blocks = (int)(0.4f * rate) / block;
    for (int b = 0; b < blocks; b++) {
        VstEventList ev;
        if (b == 0)
            for (int n = 0; n < 16; n++)
                ev.add(n * 3 % block, 0x90, (uint8_t)(36 + 3 * n), (uint8_t)(40 + 5 * n));
        if (b == blocks / 4)
            ev.add(5, 0xE0, 0x00, 0x30); // pitch bend down
        if (b == blocks / 2) {
            ev.add(0, 0xE0, 0x00, 0x40);
            for (int n = 0; n < 16; n += 2)
                ev.add(n % block, 0x80, (uint8_t)(36 + 3 * n), 0);
        }
        if (b == 3 * blocks / 4)
            ev.add(1, 0x90, 70, 100);
        if (ev.size())
            plug.processEvents(ev.events());
        plug.processReplacing(nullptr, out, block);
        for (int i = 0; i < block; i++) {
            hash.bits(l[i]);
            hash.bits(r[i]);
        }
    }
    return hash.h;
}

struct EngineCase {
    const char* name;
    float rate;
    int block;
    bool legato;
    uint64_t expected;
};

const EngineCase kEngineCases[] = {
    {"Poly44k", 44100.f, 64, false, 0xc03b330593187b63ull},
    {"Poly96k", 96000.f, 512, false, 0x050257b0cbf11dd6ull},
    {"Legato48k", 48000.f, 32, true, 0x6a533f6a57395757ull},
};

} // namespace

TEST(VoiceGolden, TheWholeEngineRendersTheRecordedBits)
{
    bool print = printing();
    if (!print && !recordedMathPaths())
        GTEST_SKIP() << "hashes recorded with the FMA/AVX2 paths of the math library";
    for (const EngineCase& c : kEngineCases) {
        uint64_t h = renderEngine(c.rate, c.block, c.legato);
        if (print)
            std::printf("%s 0x%016" PRIx64 "ull\n", c.name, h);
        else
            EXPECT_EQ(h, c.expected) << c.name;
    }
    if (print)
        return;
    // The engine's voices in lanes on the other instruction set.
    VoiceLanes::useIsa(VoiceLanes::Isa::kSse2);
    for (const EngineCase& c : kEngineCases)
        EXPECT_EQ(renderEngine(c.rate, c.block, c.legato), c.expected) << c.name << " SSE2";
    VoiceLanes::useIsa(VoiceLanes::Isa::kAuto);
}
