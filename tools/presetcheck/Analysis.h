// What the preset check measures in a render: pitch against the played
// key, level, the features that tell two presets apart, DC and isolated
// spikes. Every measure takes the render's rate.
#pragma once

#include <string>
#include <vector>

namespace Analysis {

// The pitch of a held note: the lowest octave of the played key whose
// spectral peak within half a semitone is no more than 20 dB below the
// strongest such peak, and that peak's offset from the key in cents
// (refined to a tenth of a cent). prominence is that peak's magnitude
// against the mean of its half-semitone neighbourhood: a pitched sound
// stands well out of it, a noise does not.
struct Pitch {
    bool found = false;
    int octave = 0; // 0: the played octave; -1 an octave below, ...
    double cents = 0.0;
    double prominence = 0.0;
};
Pitch measurePitch(const std::vector<float>& mono, double rate, double from, double seconds, int key);

// The RMS level over [from, to) seconds, in dB relative to full scale.
double levelDb(const std::vector<float>& mono, double rate, double from, double to);

// Spectrum in third-octave bands relative to its total, and level over
// time in 50 ms steps relative to the loudest step, all in dB.
std::vector<double> features(const std::vector<float>& mono, double rate);
// The mean absolute difference of two feature lists, in dB.
double distance(const std::vector<double>& a, const std::vector<double>& b);

// The spectral centroid of the first 32768 samples, and the seconds the
// level takes to fall 20 dB below its loudest 10 ms.
void describe(const std::vector<float>& mono, double rate, double* centroid, double* decay);
// Partials 2 to 8 of a held note against the first, in dB, as text.
std::string harmonicLevels(const std::vector<float>& mono, double rate, int key);

double mean(const std::vector<float>& channel);

// A sample that leaps out of its neighbourhood: its distance from the mean
// of its two neighbours is more than kSpikeRatio times the largest such
// distance within kSpikeNeighbourhood seconds either side (and above
// -60 dBFS). Noise, tones and the corners a bright string brings round
// every period (its last one lies within the neighbourhood down to 50 Hz)
// never do that; a lone bad sample, a step or a click does. Samples within
// `guard` seconds after one of `starts` are not examined (the pluck's own
// attack is a step).
constexpr double kSpikeRatio = 3.0;
constexpr double kSpikeNeighbourhood = 0.02;
struct Spike {
    double seconds;
    double ratio;
};
std::vector<Spike> findSpikes(const std::vector<float>& channel, double rate, const std::vector<double>& starts,
                              double guard);

} // namespace Analysis
