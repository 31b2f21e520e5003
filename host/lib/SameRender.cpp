/*
 * Compares two loaded renders, first by format and length and then by the bits of their samples,
 * and puts the first difference into words. An empty description means that they agree. Both
 * sample vectors must hold frames times channels values, as b is indexed by a's size.
 */
#include "WavReader.h"

#include <cstdio>
#include <cstring>

bool sameRender(const WavData& a, const WavData& b, std::string* difference)
{
    std::string d;
    if (a.sampleRate != b.sampleRate)
        d = "the sample rates differ: " + std::to_string(a.sampleRate) + " and " + std::to_string(b.sampleRate) + " Hz";
    else if (a.channels != b.channels)
        d = "the channel counts differ: " + std::to_string(a.channels) + " and " + std::to_string(b.channels);
    else if (a.frames != b.frames)
        d = "the lengths differ: " + std::to_string(a.frames) + " and " + std::to_string(b.frames) + " frames";
    else {
        // Bit patterns, so that a -0 for a 0 or two different NaNs count too.
        for (size_t i = 0; i < a.samples.size(); i++) {
            uint32_t x, y;
            memcpy(&x, &a.samples[i], 4);
            memcpy(&y, &b.samples[i], 4);
            if (x != y) {
                char text[160];
                // In a stereo file sample 7 is frame 3, channel 1. Nine significant digits tell
                // any two different finite floats apart.
                snprintf(text, sizeof text, "frame %zu, channel %zu differs first: %.9g and %.9g", i / (size_t)a.channels,
                         i % (size_t)a.channels, a.samples[i], b.samples[i]);
                d = text;
                break;
            }
        }
    }
    if (difference)
        *difference = d;
    return d.empty();
}
