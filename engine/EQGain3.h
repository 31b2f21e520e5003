// The output EQ of one channel: a low shelf, a smoothed main gain and a high
// shelf. update() moves the gains a tenth of the way to their targets at 44.1
// kHz (the engine calls it every 64 frames; at other run rates the fraction
// keeps the glide's time in seconds), process() runs one sample. The shelf
// corners are computed for 44100 Hz and, at a higher run rate, held where
// they are at 44.1 kHz (RateHeld.h).
#pragma once

#include "ShelfHighLow.h"

class EQGain3 {
public:
    // dB values are held within +-kMaxDb, so that a stray setting cannot
    // overflow the gains; the one-pole coefficients are held within 0..1.
    static constexpr float kMaxDb = 60.f;
    static constexpr float kMaxCoef = 1.f;

    virtual ~EQGain3() = default;

    // The balance lowers the low shelf and raises the high shelf by the same
    // number of dB. A call with any argument that is not finite changes
    // nothing.
    void update(float balanceDb, float lowDb, float lowHz, float mainDb, float highDb, float highHz);
    float process(float x);

    // The rate the shelf corners are computed for; 44100 from construction
    // on, and the plug-in keeps it there. A rate that is not a finite
    // positive number is refused.
    void setSampleRate(float rate);
    // The host rate the EQ runs at: it sets the glide's fraction per update,
    // and a rate above 44.1 kHz holds the corners (see above).
    void setRunRate(float rate);

    const ShelfHighLow& getLowShelf() const { return lowShelf; }
    const ShelfHighLow& getHighShelf() const { return highShelf; }
    float getMainGain() const { return mainGain; }
    float getLastOutput() const { return lastOutput; }

private:
    ShelfHighLow lowShelf, highShelf;
    float mainGain = 0.f;
    float lastOutput = 0.f;
    float lowDbSmoothed = 0.f, highDbSmoothed = 0.f;
    float mainGainState = 0.f;
    double heldRatio = 1.0; // 44.1 kHz over the run rate above it, else 1
    float smoothing = 0.1f; // the glide's fraction per update at the run rate
};
