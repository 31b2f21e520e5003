// Linear segment envelope with five states: 0 attack, 1 decay, 2 sustain,
// 3 release, 4 idle. Each state has a segment {count, increment, start};
// the value moves by the increment each tick and, when a segment's count
// runs out, the next state's segment is loaded (its start replaces the
// running value). A segment entered with count 0 never ends by itself.
// Counts are 64-bit, so they never overflow, and idle is final.
#pragma once

#include <cstdint>

struct EnvSegment {
    int64_t count;
    float increment;
    float start;
};

class AdsrEnvelope {
public:
    enum { kAttack = 0, kDecay = 1, kSustain = 2, kRelease = 3, kIdle = 4 };
    static constexpr int64_t kHold = 2147483647;

    AdsrEnvelope();

    // Times in milliseconds; counts are ms * rate / 1000 rounded half up.
    // A zero attack starts in decay at 1; a zero decay holds 1 in decay
    // (the sustain level becomes 1).
    void configure(float attackMs, float decayMs, float sustain, float releaseMs, float rate, float start);

    // Returns the value before the step.
    float step()
    {
        float v = value;
        value += increment;
        if (--count == 0 && state < kIdle) {
            state++;
            load();
        }
        return v;
    }

    // Note-off: release from the current value at the release slope, so it
    // lasts value times the release time, at least one tick.
    void release();
    // Release in n ticks (at least one).
    void fastRelease(int64_t n);
    // From release or idle: climb back to the peak at the attack slope, a
    // full climb taking at least 23 ticks.
    void retrigger();

    int32_t getState() const { return state; }
    float getValue() const { return value; }
    int64_t getCount() const { return count; }
    float getIncrement() const { return increment; }
    const EnvSegment& segment(int i) const { return segments[i]; }

private:
    // Steps many envelopes side by side (segment ends stay with step()).
    friend class VoiceLanes;

    void load()
    {
        count = segments[state].count;
        increment = segments[state].increment;
        value = segments[state].start;
    }

    int64_t count;
    float increment;
    int32_t state;
    float value;
    float peak;
    EnvSegment segments[5];
};
