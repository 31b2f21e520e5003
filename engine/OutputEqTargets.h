// The output EQ's targets from the live values of ids 170 to 175: gains in
// dB, each (1 - 2 v)(-12), and the two corner frequencies. The block end of
// the audio callback and the EQ curve read the same targets.
#pragma once

#include "Params.h"

struct OutputEqTargets {
    float balanceDb, lowDb, lowHz, mainDb, highDb, highHz;

    static float db(float v) { return (v * -2.f + 1.f) * -12.f; }

    explicit OutputEqTargets(const Params& p)
        : balanceDb(db(p.apEqBalance)),
          lowDb(db(p.apEqLowGain)),
          lowHz(p.apEqLowFreq * p.apEqLowFreq * 2900.f + 50.f),
          mainDb(db(p.apEqMainGain)),
          highDb(db(p.apEqHighGain)),
          highHz(p.apEqHighFreq * p.apEqHighFreq * 6900.f + 100.f)
    {
    }
};
