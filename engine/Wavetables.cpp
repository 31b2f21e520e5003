#include "Wavetables.h"

#include <cmath>
#include <mutex>

float g_sine_table[kWavetableSize];
float g_sin_lfo[kWavetableSize];
float g_tri_lfo[kWavetableSize];
float g_sqr_lfo[kWavetableSize];
float g_ramp_up_lfo[kWavetableSize];
float g_ramp_do_lfo[kWavetableSize];

namespace {

void fill()
{
    // Entries 256 and 257 of the sine begin the next cycle.
    for (int i = 0; i < kWavetableSize; i++)
        g_sine_table[i] = (float)sin(i * 0.7853981633974483 * 8 * 0.00390625);
    // The LFO shapes are filled up to entry 256, which ends the last
    // segment; entry 257 is never read.
    for (int i = 0; i <= 256; i++) {
        g_sin_lfo[i] = g_sine_table[i];
        float v = i < 128 ? 0.0078125f * i : 1.f - 0.0078125f * (i - 128);
        g_tri_lfo[i] = 2.f * v - 1.f;
        g_sqr_lfo[i] = i < 128 ? 1.f : -1.f;
        g_ramp_up_lfo[i] = 2.f * (0.00390625f * i) - 1.f;
        g_ramp_do_lfo[i] = 2.f * (1.f - 0.00390625f * i) - 1.f;
    }
}

} // namespace

void fillWavetables()
{
    static std::once_flag once;
    std::call_once(once, fill);
}
