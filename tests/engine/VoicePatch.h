// A voice with its own parameter block, noise and random sources, for tests
// and benchmarks. The parameters start from the parameter table's defaults
// and the derived members are worked out as the parameter hub does.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "CVoice.h"
#include "ParamTable.h"
#include "Params.h"
#include "Random.h"
#include "Wavetables.h"

struct VoiceRig {
    Params p{};
    NoiseLcg noise;
    UniformRandom random{12345u};
    uint8_t legatoActive = 0;
    float hostRate = 44100.f;
    std::unique_ptr<CVoice> voice = std::make_unique<CVoice>();

    explicit VoiceRig(float rate = 44100.f) : hostRate(rate)
    {
        fillWavetables();
        for (int i = 0; i < ParamIds::kCellCount; i++)
            p.cells[i] = paramDefault(i); // 0 for the ids init leaves alone
        p.cells[9] = 0.01f; // Pluck Floor is held within 0.01..0.93
        p.cells[82] = 0.5f; // no master detune, so the pitch ratios are 1
        // Horn gain on, so the horn is rendered; it only sounds once a patch
        // excites it (Noise Horn, Lips PE above 0.5 or String XM).
        p.cells[43] = 0.4f;
        p.lfoTable1 = g_sin_lfo;
        p.lfoTable2 = g_sin_lfo;
        p.bendPeriodRatio = p.bendPitchRatio = 1.f;
        p.hornFixedNote = 0.f;
        p.lfoMode = 0;
        p.subOscOn = 0;
        p.bendRange = 4;
        p.hostTempo = p.lastHostTempo = 120.f;
        derive();
        initialize();
    }

    // Works out the derived members from the cells.
    void derive()
    {
        auto amRatio = [&](float v) {
            double x = p.cells[90] >= 0.5f ? 36.0 * v - 18.0 : 0.4 * v - 0.2;
            return (float)pow(2.0, x / 12.0);
        };
        p.am1Ratio = amRatio(p.cells[17]);
        p.am2Ratio = amRatio(p.cells[18]);
        int t = (int)(200.f * p.cells[82] - 100.f);
        int hc = t + 100 * (int)(24.f * p.cells[39] + 0.5f) + (int)(200.f * p.cells[40] + 0.5f) - 1300;
        int sc = t + 100 * (int)(24.f * p.cells[28] + 0.5f) + (int)(200.f * p.cells[29] + 0.5f) - 1300;
        p.hornPitchRatio = (float)pow(2.0, hc / 1200.0);
        p.hornPeriodRatio = 1.f / p.hornPitchRatio;
        p.stringPeriodRatio = 1.f / (float)pow(2.0, sc / 1200.0);
        p.masterPitchRatio = (float)pow(2.0, t / 1200.0);
        auto lfoInc = [&](float r) { return (r * r * 20.99f + 0.01f) * 256.f / (2.f * hostRate); };
        p.lfo1Increment = lfoInc(p.cells[0]);
        p.lfo2Increment = lfoInc(p.cells[3]);
        p.waveToNoise = p.cells[95];
    }

    void initialize()
    {
        VoiceContext ctx;
        ctx.params = &p;
        ctx.noise = &noise;
        ctx.random = &random;
        ctx.legatoVoiceActive = &legatoActive;
        voice->initialize(2.0 * hostRate, ctx);
    }

    float& operator[](int id) { return p.cells[id]; }

    // One tick; returns the flags and adds the outputs to s and h.
    uint32_t tick(float& s, float& h) { return voice->render(&s, &h); }
};
