// What a voice reads and writes of its plug-in. The plug-in fills one of
// these from its own members and hands it to every CVoice::initialize; the
// pointers must stay valid for as long as the voices render.
#pragma once

#include <cstdint>

#include "Params.h"
#include "Random.h"

struct VoiceContext {
    // The live parameter block, read afresh at every tick and note start.
    const Params* params = nullptr;
    // The instance's noise generator; every voice advances it once a tick.
    NoiseLcg* noise = nullptr;
    // The instance's uniform generator: one draw per restarted note (the
    // pluck's random scatter).
    UniformRandom* random = nullptr;
    // The plug-in's "voice 0 sounds in legato mode" flag. Each voice writes
    // it at the end of every normal tick (1 while its amplitude envelope is
    // not idle). May be null (tests), then nothing is written.
    uint8_t* legatoVoiceActive = nullptr;
};
// The host sample rate and rateRatio (host rate / 44100) are not carried:
// the plug-in initialises every voice with twice its host rate on each rate
// change, so the voice works them out from its own voice rate.
