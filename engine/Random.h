// The engine's pseudo-random sources. Each plug-in instance owns its own, so
// two instances never disturb each other and a render is reproducible.
#pragma once

#include <cstdint>

// The shared noise generator of the voices and the audio callback: a 32-bit
// linear congruential state, x = 214013 x + 2531011 (wrapping), each draw
// giving ((x >> 16) & 0x7FFF) - 16384, that is -16384 to 16383.
class NoiseLcg {
public:
    static constexpr uint32_t kStartValue = 482748734u;

    explicit NoiseLcg(uint32_t seed = kStartValue) : state(seed) {}
    void seed(uint32_t s) { state = s; }
    uint32_t getState() const { return state; }

    int32_t next()
    {
        state = 214013u * state + 2531011u;
        return (int32_t)((state >> 16) & 0x7FFFu) - 16384;
    }

private:
    uint32_t state;
};

// Uniform draws of 15 bits, in place of the C library's rand(): draw()
// gives 0 to kMax, unit() gives draw() / (kMax + 1), in [0, 1).
class UniformRandom {
public:
    static constexpr int32_t kMax = 32767;

    explicit UniformRandom(uint32_t seed = 1u) : state(seed) {}
    void seed(uint32_t s) { state = s; }

    int32_t draw()
    {
        state = 1103515245u * state + 12345u;
        return (int32_t)((state >> 16) & 0x7FFFu);
    }
    double unit() { return draw() / (kMax + 1.0); }

private:
    uint32_t state;
};
