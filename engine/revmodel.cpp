#include "revmodel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Delay length per unit of sample rate (the 44100 Hz lengths divided by
// 44100, in single precision): the eight combs, then the four all-passes.
constexpr float kLengthFactors[revmodel::kNumCombs + revmodel::kNumAllpasses] = {
    0.025306122f, 0.026938776f, 0.028956916f, 0.030748298f,
    0.0322449f, 0.033809524f, 0.035306122f, 0.036666665f,
    0.0126077095f, 0.01f, 0.0077324263f, 0.0051020407f,
};

// Outputs above this count as sound, inputs (after the gain) above
// kLoudInput restart the silence count too.
constexpr float kQuietOutput = 0.0001f;
constexpr float kLoudInput = 0.1f;

// The largest rate the lengths are computed for (the plug-in's highest), so
// that the lines stay a few megabytes at most.
constexpr float kMaxRate = 768000.f;

// A NaN passes through unchanged, since both comparisons are false; the setters therefore reject
// non-finite values before calling this.
float clampTo(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

revmodel::revmodel()
{
    std::memset(lengths, 0, sizeof(lengths));
    updateSamplerate(false, kTunedRate);
    silentCount = 0;
    for (int j = 0; j < kNumAllpasses; j++) {
        allpassL[j].setfeedback(kAllpassFeedback);
        allpassR[j].setfeedback(kAllpassFeedback);
    }
    wet = 1.0f;
    update();
    roomsize = 0.84f;
    update();
    dry = 0.f;
    damp = 0.2f;
    update();
    width = 1.0f;
    update();
    output[0] = output[1] = 0.f;
    std::fill(storage.begin(), storage.end(), 0.f);
}

// Hands each line its part of the storage, growing the storage (cleared)
// when the longest line needs more than a line has.
void revmodel::placeLines()
{
    int longest = kLineCapacity;
    for (int len : lengths)
        longest = len > longest ? len : longest;
    if (longest > capacity) {
        std::vector<float>((size_t)kNumLines * (size_t)longest, 0.f).swap(storage);
        capacity = longest;
    }
    auto line = [this](int k) { return storage.data() + (size_t)k * (size_t)capacity; };
    for (int i = 0; i < kNumCombs; i++) {
        combL[i].setbuffer(line(2 * i), lengths[2 * i]);
        combR[i].setbuffer(line(2 * i + 1), lengths[2 * i + 1]);
    }
    const int base = 2 * kNumCombs;
    for (int j = 0; j < kNumAllpasses; j++) {
        allpassL[j].setbuffer(line(base + 2 * j), lengths[base + 2 * j]);
        allpassR[j].setbuffer(line(base + 2 * j + 1), lengths[base + 2 * j + 1]);
    }
}

void revmodel::mute()
{
    for (int i = 0; i < kNumCombs; i++) {
        combL[i].mute();
        combR[i].mute();
    }
    for (int j = 0; j < kNumAllpasses; j++) {
        allpassL[j].mute();
        allpassR[j].mute();
    }
}

void revmodel::updateSamplerate(bool clear, float rate)
{
    if (std::isfinite(rate) && rate > 0.f) {
        const float r = rate < kMaxRate ? rate : kMaxRate;
        // The spread in time too; at least one sample apart.
        int spread = kStereoSpread;
        if (r != kTunedRate) {
            const long s = std::lround((double)kStereoSpread * r / kTunedRate);
            spread = s > 1 ? (int)s : 1;
        }
        for (int k = 0; k < kNumCombs + kNumAllpasses; k++) {
            const int left = (int)(r * kLengthFactors[k]);
            lengths[2 * k] = left > 1 ? left : 1;
            lengths[2 * k + 1] = lengths[2 * k] + spread;
        }
        silentLimit = (int64_t)r;
        dampExponent = r == kTunedRate ? 1.0 : (double)kTunedRate / r;
        placeLines();
        update();
    }
    if (clear)
        mute();
}

void revmodel::update()
{
    gain = kFixedGain;
    combFeedback = roomsize;
    // The damping is a one-pole pole per sample: at another rate the pole
    // that falls as fast per second.
    combDamp = dampExponent == 1.0 ? damp : (float)std::pow((double)damp, dampExponent);
    wetDirect = wet * (width * 0.5f + 0.5f);
    wetCross = wet * (1.f - width) * 0.5f;
    for (int i = 0; i < kNumCombs; i++) {
        combL[i].setfeedback(combFeedback);
        combR[i].setfeedback(combFeedback);
        combL[i].setdamp(combDamp);
        combR[i].setdamp(combDamp);
    }
}

// The setters refuse values that are not finite numbers.
void revmodel::setroomsize(float v)
{
    if (!std::isfinite(v))
        return;
    // An input of 0.5 gives 0.84, the constructor's value; the upper clamp takes hold above about
    // 1.036.
    roomsize = clampTo(v * 0.28f + 0.7f, 0.f, kMaxRoomFeedback);
    update();
}

void revmodel::setdamp(float v)
{
    if (!std::isfinite(v))
        return;
    damp = clampTo(v * 0.4f, 0.f, kMaxDamp);
    update();
}

void revmodel::setwet(float v)
{
    if (!std::isfinite(v))
        return;
    wet = v * 3.f;
    update();
}

void revmodel::setdry(float v)
{
    // No update() here: dry enters no derived coefficient and processmix reads it directly.
    if (std::isfinite(v))
        dry = v;
}

void revmodel::setwidth(float v)
{
    if (!std::isfinite(v))
        return;
    width = v;
    update();
}

const float* revmodel::processmix(const float* input, long, long)
{
    const float iL = input[0], iR = input[1];
    float outL = 0.f, outR = 0.f;
    // With a gain of 0.015, iL + iR must exceed about 6.7 in magnitude to pass kLoudInput.
    const float x = (iL + iR) * gain;
    if (std::fabs(x) > kLoudInput)
        silentCount = 0;

    for (int i = 0; i < kNumCombs; i++) {
        outL += combL[i].process(x);
        outR += combR[i].process(x);
    }
    for (int j = 0; j < kNumAllpasses; j++) {
        outL = allpassL[j].process(outL);
        outR = allpassR[j].process(outR);
    }
    // Both outputs need both wet signals, so these are saved before outL is overwritten.
    const float cL = outL, cR = outR;
    outL = cL * wetDirect + cR * wetCross + iL * dry;
    outR = cR * wetDirect + cL * wetCross + iR * dry * kRightDryGain;

    // A non-finite input would stay in the lines for good: clear them.
    if (!std::isfinite(outL) || !std::isfinite(outR)) {
        mute();
        outL = outR = 0.f;
    }

    // A loud input whose output is still quiet leaves the count at 1, not 0, because this step
    // follows the reset above.
    if (std::fabs(outL) > kQuietOutput)
        silentCount = 0;
    else
        silentCount++;
    output[0] = outL;
    output[1] = outR;
    return output;
}
