// One sounding note: a lip-driven horn and a plucked string side by side,
// each on its own delay line (CubicDelay), with two envelopes, a pluck, two
// LFOs and an end-of-voice follower. Runs at the voice rate (twice the host
// rate); one render() call is one tick.
//
// Note-level interface (called on the audio thread by the MIDI handlers and
// the audio callback):
//   initialize(voiceRate, ctx)   set up for a rate; leaves the voice free.
//   on_note_on(note, vel, retrig) start (retrigger, envelope below 0.01, or a
//                                voice the follower ended) or continue a note.
//   on_note_off()                release both envelopes.
//   on_fast_release(rate)        amplitude release in rate/100 ticks; sets
//                                kFastRelease.
//   end()                        the plug-in drops the voice: finished and
//                                left as the follower leaves it, so the
//                                next note restarts it.
//   get_state()                  true in attack, decay and sustain.
//   render(&s, &h)               one tick, adds the two outputs to the sums,
//                                returns the flags word.
//   clearLines()                 zero both delay lines (program switch,
//                                resume).
//   clearHornRing()              zero the horn ring only: the audio thread
//                                runs it when the editor asked for it.
//   flags / note / serial        read by the plug-in; serial is the plug-in's.
#pragma once

#include <cstdint>

#include "AdsrEnvelope.h"
#include "CookbookBandpass3.h"
#include "CookbookHighpass.h"
#include "CubicDelay.h"
#include "PluckEnvelope.h"
#include "RateHeld.h"
#include "Smoother.h"
#include "VoiceContext.h"
#include "parabsat.h"

class CVoice {
public:
    enum : uint32_t { kFinished = 1u, kFastRelease = 2u };
    static constexpr int kControlPeriod = 21;

    CVoice();

    void initialize(double voiceRate, const VoiceContext& ctx);
    // note and velocity are MIDI values (held to 0..127).
    void on_note_on(int note, int velocity, bool retrigger);
    void on_note_off();
    void on_fast_release(float rate);
    void end();
    bool get_state() const { return ampEnv.getState() <= AdsrEnvelope::kSustain; }
    uint32_t render(float* stringSum, float* hornSum);

    void clearLines()
    {
        hornLine.clear();
        stringLine.clear();
    }
    void clearHornRing() { hornLine.clearRing(); }

    int32_t serial = 0;     // note-on serial, written by the plug-in
    uint32_t flags = kFinished;
    uint8_t note = 0;

    // Read-only views for tests and displays.
    double getHornPeriod() const { return hornPeriod; }
    double getStringPeriod() const { return stringPeriod; }
    float getStringLoss() const { return stringLoss; }
    float getStringLpCoef() const { return stringLpCoef; }
    float getHornLpCoef() const { return hornLpCoef; }
    float getFollower() const { return follower; }
    bool isKilled() const { return kill; }
    float getHalfFreq() const { return halfFreq; }
    float getNoiseKeyFactor() const { return noiseKeyFactor; }
    float getRampLevel() const { return rampLevel; }
    const AdsrEnvelope& getAmpEnv() const { return ampEnv; }
    const AdsrEnvelope& getLipEnv() const { return lipEnv; }
    const PluckEnvelope& getPluck() const { return pluckEnv; }
    const CubicDelay& getHornLine() const { return hornLine; }
    const CubicDelay& getStringLine() const { return stringLine; }
    float getLfo2Value() const { return lfo2Value; }
    float getLfo1Phase() const { return lfo1Phase; }
    float getLfo2Phase() const { return lfo2Phase; }

private:
    // The renderer of many voices at once reads and writes the voices'
    // state between its runs of ticks.
    friend class VoiceLanes;

    void controlTick(const Params& p, float env, float lfo1, float lfo2, float bendP, bool legato);
    bool stateIsFinite() const;
    void clearState();
    void setPitch(int n);
    void setNoteValues(int n, float vel);
    void buildPluck(float vel);
    float stepLfo1(const Params& p);
    float stepLfo2(const Params& p, float lfo1, float env);

    const Params* params = nullptr;
    NoiseLcg* noise = nullptr;
    UniformRandom* random = nullptr;
    uint8_t* legatoVoiceActive = nullptr;
    float voiceRate = 0.f;
    float hostRate = 0.f;
    float rateRatio = 0.f;

    // Pitch of the current note.
    double period = 0.0;       // voice rate / note frequency
    double hornPeriod = 0.0;
    double stringPeriod = 0.0;
    float fc = 0.f;            // note frequency, at least 20 Hz
    float ratec = 0.f;         // voice rate, at least 8000 Hz
    float halfFreq = 0.f;
    float normFreq = 0.f;
    float amStep = 0.f;

    AdsrEnvelope ampEnv;
    AdsrEnvelope lipEnv;
    PluckEnvelope pluckEnv;

    // Horn.
    CubicDelay hornLine;
    float amPhase1 = 0.f, amPhase2 = 0.f;
    float hornLpState = 0.f, hornLpCoef = 0.f;
    double hornSmoothK = 0.0;  // 0.001^(1 / (46 halfFreq)), per note
    float hornSmoothState = 0.f;
    parabsat hornSaturator;
    float lipKeyTrack = 0.f, am1Detune = 0.f, am2Detune = 0.f;
    float lipBias = 0.f, lipStart = 0.f, hornLevel = 0.f;
    bool hornLpOn = false;

    // String.
    CubicDelay stringLine;
    float stringLpState = 0.f, stringLpCoef = 0.f;
    float stringLoss = 0.f;
    float lastString = 0.f;
    float coupleDelay = 0.f;
    float coupleCutoff = 0.f;  // coupled-string low-pass cutoff, per note
    float stiffness = 0.f;
    float allpassCoef = 0.f, allpassState = 0.f;
    bool stringLpOn = false, stringHpOn = false;
    CookbookHighpass loopHighpass;

    // Cross-modulation.
    float stringToHorn = 0.f;
    float hornToString = 0.f;

    // Noise and wave excitation.
    CookbookBandpass3 noiseFilter;
    float noiseVelocity = 0.f, noiseKeyFactor = 0.f;
    float wavePhase = 0.f;
    float rampLevel = 0.f;
    float halfWaveStep = 0.f;
    int64_t halfWaveCounter = 0, halfWavePeriod = 0;

    // Sub-oscillator.
    float subOscStep = 0.f;    // 6.28319 / (2 host rate)
    int64_t subOscCounter = 0, subOscPeriod = 0;

    // LFOs and control rate.
    float lfo1Phase = 0.f, lfo2Phase = 0.f;
    float lfo1RateMod = 0.f, lfo2Value = 0.f;
    float lfo1Raw = 0.f, lfo2Raw = 0.f;
    int64_t controlCounter = 0;

    // Glides.
    Smoother bendPitchGlide, hornLpGlide, stringLpGlide, bendPeriodGlide, coupleGlide, coupleLowpass;

    // DC trackers of the SA algorithm.
    double hornDc = 0.0, stringDc = 0.0, stringOutDc = 0.0;
    RateHeld::DcTracker dcTracker; // their factors at the voice rate

    // End of voice.
    bool kill = false;
    bool endedByFollower = false; // by the follower or by end(): the next note restarts
    float follower = 0.f;
};
