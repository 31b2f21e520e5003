/*
 * Pins wavetable entries at the points that fix length and phase: the sine peaks at 64 and repeats
 * after 256, the square flips between 127 and 128, the ramps and triangle reach both extremes.
 */
#include <gtest/gtest.h>

#include "Wavetables.h"

TEST(Wavetables, KeyEntries)
{
    fillWavetables();
    EXPECT_FLOAT_EQ(g_sine_table[64], 1.0f);
    EXPECT_NEAR(g_sine_table[256], 0.0f, 1e-6);
    EXPECT_NEAR(g_sine_table[257], g_sine_table[1], 1e-6);
    EXPECT_EQ(g_sqr_lfo[127], 1.0f);
    EXPECT_EQ(g_sqr_lfo[128], -1.0f);
    EXPECT_EQ(g_sqr_lfo[256], -1.0f);
    EXPECT_EQ(g_ramp_up_lfo[0], -1.0f);
    EXPECT_EQ(g_ramp_up_lfo[256], 1.0f);
    EXPECT_EQ(g_ramp_do_lfo[0], 1.0f);
    EXPECT_EQ(g_ramp_do_lfo[256], -1.0f);
    EXPECT_EQ(g_tri_lfo[0], -1.0f);
    EXPECT_EQ(g_tri_lfo[128], 1.0f);
    EXPECT_EQ(g_tri_lfo[256], -1.0f);
    for (int i = 0; i <= 256; i++)
        EXPECT_EQ(g_sin_lfo[i], g_sine_table[i]);
}
