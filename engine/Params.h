// The live parameter block: the value of every parameter id and the values
// worked out from them. CPlectrane::_setParam writes it; the voices, the
// audio callback and the MIDI handlers read it.
#pragma once

#include <cstdint>

#include "ParamId.h"
#include "ParamTable.h"


struct Params {
    float cells[ParamIds::kCellCount]; // ids 0..169 (the cell of id 84 is unused)
    float gainMacro;                   // id 179
    float am1Ratio;                    // lip AM oscillator 1 frequency ratio (id 17)
    float am2Ratio;                    // lip AM oscillator 2 frequency ratio (id 18)
    float hornPitchRatio;              // ids 39, 40, 82
    float hornPeriodRatio;             // 1 / hornPitchRatio
    float bendPeriodRatio;             // pitch bend on delay lengths
    float bendPitchRatio;              // 1 / bendPeriodRatio
    float lfo1Increment;               // wavetable steps per voice tick
    float lfo2Increment;
    const float* lfoTable1;            // one of the five LFO wavetables
    const float* lfoTable2;
    float stringPeriodRatio;           // ids 28, 29, 82
    float hornFixedNote;               // 0, 72 or 96 (id 94)
    float lfoModeValue;                // id 84
    int32_t lfoMode;                   // 0..5
    float xmModif;                     // id 180
    float apEqOn;                      // id 177
    float apEqMode;                    // id 176
    float apEqHighFreq;                // id 173
    float apEqBalance;                 // id 175
    float apEqLowGain;                 // id 170
    float apEqMainGain;                // id 174
    float apEqHighGain;                // id 172
    float apEqLowFreq;                 // id 171
    float masterPitchRatio;            // id 82
    float waveToNoise;                 // copy of id 95
    int32_t subOscOn;                  // trunc of id 181
    int32_t bendRange;                 // semitones, id 83
    float hostTempo;                   // beats per minute
    float lastHostTempo;

    float operator[](int id) const { return cells[id]; }
};

// Legato (id 88) is one predicate everywhere: on from 0.5 up.
inline bool isLegato(const Params& p)
{
    return isLegatoValue(p.cells[ParamIds::kLegato]);
}
