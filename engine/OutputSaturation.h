// The output section's saturation mode: the signal is driven into the soft
// clipper by (main-gain value + 0.5) x 2.1, from 1.05 to 3.15 over the
// value's range, before the limiter and the EQ.
#pragma once

#include "softClip.h"

inline float saturationDrive(float mainGainValue)
{
    return (mainGainValue + 0.5f) * 2.1f;
}

inline float saturate(float x, float drive)
{
    return softClip(drive * x);
}
