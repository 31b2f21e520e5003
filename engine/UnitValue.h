// Parameter values are 0 to 1 wherever they come from (the host, program
// and bank chunks, old records, preset files, MIDI links): a value beyond
// is held at the nearer end, and one that is not a finite number becomes 0,
// before it is stored or reaches the sound.
#pragma once

#include <cmath>

inline float unitValue(float v)
{
    if (!std::isfinite(v))
        return 0.f;
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}
