// The sine and the five LFO shapes: 258 floats each, one cycle over 256
// steps. Readers interpolate between entries k and k + 1 for k = 0..255.
#pragma once

constexpr int kWavetableSize = 258;

extern float g_sine_table[kWavetableSize];
extern float g_sin_lfo[kWavetableSize];
extern float g_tri_lfo[kWavetableSize];
extern float g_sqr_lfo[kWavetableSize];
extern float g_ramp_up_lfo[kWavetableSize];
extern float g_ramp_do_lfo[kWavetableSize];

// Fills all six tables. Every plug-in constructor calls it; the tables are
// filled once per process, so a second instance never writes them while a
// first one reads them.
void fillWavetables();
