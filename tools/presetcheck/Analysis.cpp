/*
 * Measures a sound held as float samples: its pitch against a key, its level, spectral shape,
 * decay and harmonics, its mean, and samples that jump out of line. Two ways lead to a spectrum:
 * magnitudeAt correlates the signal with one freely chosen frequency, which pitch and harmonics
 * need for steps of a few cents, while fft gives evenly spaced bins for the bands and the
 * centroid. The functions share no state, so they can be called in any order.
 */
#include "Analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

namespace Analysis {
namespace {

// The magnitude of the windowed signal's spectrum at one frequency.
double magnitudeAt(const std::vector<double>& x, double hz, double rate)
{
    const std::complex<double> step = std::polar(1.0, -2.0 * M_PI * hz / rate);
    std::complex<double> phasor = 1.0, sum = 0.0;
    for (size_t n = 0; n < x.size(); n++) {
        sum += x[n] * phasor;
        phasor *= step;
        // Rounding slowly moves the phasor's length away from 1, so it is scaled back every 1024
        // samples.
        if ((n & 1023) == 0)
            phasor /= std::abs(phasor);
    }
    return std::abs(sum);
}

// Needs length of at least 2, as the window divides by length - 1, and start + length within the
// signal, which both callers check first.
std::vector<double> hann(const std::vector<float>& mono, size_t start, size_t length)
{
    std::vector<double> x(length);
    for (size_t n = 0; n < length; n++)
        x[n] = mono[start + n] * (0.5 - 0.5 * cos(2.0 * M_PI * (double)n / (double)(length - 1)));
    return x;
}

// In-place radix-2 transform without scaling; the length must be a power of two, as spectrumSize
// gives it.
void fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    // Bit-reversal order: j counts with its bits mirrored, so for n = 8 index 1 pairs with 4 and 3
    // with 6. Swapping just when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; i++) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / (double)len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1.0;
            for (size_t k = 0; k < len / 2; k++) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

double decibels(double power)
{
    // The small addend keeps log10 finite: zero power gives -120 dB.
    return 10.0 * log10(power + 1e-12);
}

// The spectra are taken over this many samples at 44.1 kHz, and over the
// same length of time at other rates.
size_t spectrumSize(double rate)
{
    size_t n = 32768;
    // Doubling keeps the size a power of two for fft. 48 kHz stays at 32768, 96 kHz takes 65536,
    // and rates below 44.1 kHz keep 32768.
    while ((double)n < 32768.0 * rate / 44100.0 * 0.75)
        n <<= 1;
    return n;
}
} // namespace

// Searches within about 50 cents of the key's frequency and of the octaves up to two below and
// above it. A signal that ends before from + seconds, or is silent there, returns the Pitch as
// constructed.
Pitch measurePitch(const std::vector<float>& mono, double rate, double from, double seconds, int key)
{
    Pitch result;
    const size_t start = (size_t)(from * rate), length = (size_t)(seconds * rate);
    if (mono.size() < start + length)
        return result;
    const std::vector<double> x = hann(mono, start, length);
    const double played = 440.0 * pow(2.0, (key - 69) / 12.0);
    struct Peak {
        double cents = 0.0, magnitude = 0.0, neighbourhood = 0.0;
    };
    std::vector<Peak> peaks;
    double strongest = 0.0;
    for (int octave = -2; octave <= 2; octave++) {
        const double centre = played * pow(2.0, octave);
        Peak best;
        // An octave out of range still gets an empty peak, because the index in peaks is later
        // turned back into the octave.
        if (centre < 25.0 || centre > rate / 3.0) {
            peaks.push_back(best);
            continue;
        }
        double sum = 0.0;
        int count = 0;
        for (int c = -50; c <= 50; c += 2, count++) {
            const double m = magnitudeAt(x, centre * pow(2.0, c / 1200.0), rate);
            sum += m;
            if (m > best.magnitude)
                best = {(double)c, m, 0.0};
        }
        // Golden-section refinement around the coarse peak.
        double lo = best.cents - 2.0, hi = best.cents + 2.0;
        // Each pass keeps 0.618 of the interval, so 24 passes narrow the 4 cents to far below a
        // thousandth of a cent.
        for (int i = 0; i < 24; i++) {
            const double a = hi - (hi - lo) * 0.618, b = lo + (hi - lo) * 0.618;
            if (magnitudeAt(x, centre * pow(2.0, a / 1200.0), rate) > magnitudeAt(x, centre * pow(2.0, b / 1200.0), rate))
                hi = b;
            else
                lo = a;
        }
        best.cents = 0.5 * (lo + hi);
        best.magnitude = magnitudeAt(x, centre * pow(2.0, best.cents / 1200.0), rate);
        best.neighbourhood = sum / count;
        peaks.push_back(best);
        strongest = std::max(strongest, best.magnitude);
    }
    if (!(strongest > 0.0))
        return result;
    // The lowest octave with a tenth of the strongest magnitude wins, not the strongest itself, so
    // a loud overtone does not hide a weaker fundamental. With magnitudes 0, 0.05, 0.3, 1 and 0.2
    // the result is index 2, octave 0.
    for (size_t i = 0; i < peaks.size(); i++)
        if (peaks[i].magnitude >= 0.1 * strongest) {
            result.found = true;
            result.octave = (int)i - 2;
            result.cents = peaks[i].cents;
            result.prominence = peaks[i].magnitude / (peaks[i].neighbourhood + 1e-30);
            return result;
        }
    return result;
}

// Times past the end are cut to the signal's length; an empty range reads as -120 dB.
double levelDb(const std::vector<float>& mono, double rate, double from, double to)
{
    const size_t a = std::min(mono.size(), (size_t)(from * rate)), b = std::min(mono.size(), (size_t)(to * rate));
    double power = 0.0;
    for (size_t i = a; i < b; i++)
        power += (double)mono[i] * mono[i];
    return decibels(b > a ? power / (double)(b - a) : 0.0);
}

// Returns 26 third-octave bands relative to their total, then the 50 ms block levels relative to
// the loudest block, all floored at -60 dB. Both parts are ratios, so overall loudness hardly
// counts. The number of blocks follows the signal's length; a last partial block is dropped.
std::vector<double> features(const std::vector<float>& mono, double rate)
{
    std::vector<double> f;
    const size_t n = spectrumSize(rate);
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; i++)
        a[i] = (i < mono.size() ? mono[i] : 0.f) * (0.5 - 0.5 * cos(2.0 * M_PI * (double)i / (double)(n - 1)));
    fft(a);
    std::vector<double> bands;
    double total = 0.0;
    for (double lo = 40.0; lo < 16000.0; lo *= pow(2.0, 1.0 / 3.0)) {
        const size_t b0 = (size_t)(lo * n / rate), b1 = (size_t)(lo * pow(2.0, 1.0 / 3.0) * n / rate);
        double power = 0.0;
        for (size_t b = b0; b <= b1 && b < n / 2; b++)
            power += std::norm(a[b]);
        bands.push_back(power);
        total += power;
    }
    for (double p : bands)
        f.push_back(std::max(-60.0, decibels(p / (total + 1e-30))));
    std::vector<double> levels;
    const size_t step = (size_t)(0.05 * rate);
    double loudest = 0.0;
    for (size_t i = 0; i + step <= mono.size(); i += step) {
        double power = 0.0;
        for (size_t k = i; k < i + step; k++)
            power += (double)mono[k] * mono[k];
        levels.push_back(power / (double)step);
        loudest = std::max(loudest, power / (double)step);
    }
    for (double p : levels)
        f.push_back(std::max(-60.0, decibels(p / (loudest + 1e-30))));
    return f;
}

// Mean absolute difference over the shared length: {-10, -20} against {-14, -20, -60} gives (4 +
// 0) / 2 = 2.
double distance(const std::vector<double>& a, const std::vector<double>& b)
{
    const size_t n = std::min(a.size(), b.size());
    double sum = 0.0;
    for (size_t i = 0; i < n; i++)
        sum += std::fabs(a[i] - b[i]);
    return n ? sum / (double)n : 0.0;
}

void describe(const std::vector<float>& mono, double rate, double* centroid, double* decay)
{
    const size_t n = spectrumSize(rate);
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n && i < mono.size(); i++)
        a[i] = mono[i];
    fft(a);
    double weighted = 0.0, total = 0.0;
    // Bin 0 is left out so that a constant offset does not pull the centroid down.
    for (size_t b = 1; b < n / 2; b++) {
        weighted += std::norm(a[b]) * (double)b * rate / (double)n;
        total += std::norm(a[b]);
    }
    *centroid = total > 0.0 ? weighted / total : 0.0;
    const size_t step = (size_t)(0.01 * rate);
    std::vector<double> levels;
    for (size_t i = 0; i + step <= mono.size(); i += step) {
        double p = 0.0;
        for (size_t k = i; k < i + step; k++)
            p += (double)mono[k] * mono[k];
        levels.push_back(p);
    }
    size_t top = 0;
    for (size_t i = 0; i < levels.size(); i++)
        if (levels[i] > levels[top])
            top = i;
    // The decay runs from the loudest 10 ms block to the first one at 1% of its power, 20 dB down:
    // blocks 3 to 45 give 0.42 s. A sound that never falls that far counts to its last whole
    // block.
    size_t end = top;
    while (end < levels.size() && levels[end] > 0.01 * levels[top])
        end++;
    *decay = (double)(end - top) * 0.01;
}

// Levels of harmonics 2 to 8 in dB relative to the first, measured from 0.1 s to 0.6 s; half the
// first one's magnitude prints as " -6". A shorter signal gives an empty string.
std::string harmonicLevels(const std::vector<float>& mono, double rate, int key)
{
    const size_t start = (size_t)(0.1 * rate), length = (size_t)(0.5 * rate);
    if (mono.size() < start + length)
        return "";
    const std::vector<double> x = hann(mono, start, length);
    const double f = 440.0 * pow(2.0, (key - 69) / 12.0);
    auto partial = [&](int h) {
        double best = 0.0;
        for (int c = -30; c <= 30; c += 5)
            best = std::max(best, magnitudeAt(x, h * f * pow(2.0, c / 1200.0), rate));
        return best;
    };
    const double first = partial(1);
    std::string out;
    for (int h = 2; h <= 8; h++) {
        char text[16];
        snprintf(text, sizeof(text), " %+.0f", 20.0 * log10((partial(h) + 1e-12) / (first + 1e-12)));
        out += text;
    }
    return out;
}

double mean(const std::vector<float>& channel)
{
    double sum = 0.0;
    for (float x : channel)
        sum += x;
    return channel.empty() ? 0.0 : sum / (double)channel.size();
}

// A sample's distance is how far it lies from the midpoint of its two neighbours. It is a spike
// when that distance exceeds kSpikeRatio times the largest one nearby on either side.
std::vector<Spike> findSpikes(const std::vector<float>& channel, double rate, const std::vector<double>& starts,
                              double guard)
{
    std::vector<Spike> spikes;
    const size_t n = channel.size(), half = (size_t)(kSpikeNeighbourhood * rate);
    if (n < 2 * half + 3 || half < 3)
        return spikes;
    std::vector<double> d(n, 0.0);
    for (size_t k = 1; k + 1 < n; k++)
        d[k] = std::fabs(channel[k] - 0.5 * ((double)channel[k - 1] + channel[k + 1]));
    // The largest distance of the half - 1 samples ending at each sample,
    // with a deque of candidates: the neighbourhood before a sample ends
    // two before it, the one after it ends `half` after it.
    const size_t span = half - 1;
    std::vector<double> largest(n, 0.0);
    std::vector<size_t> queue(n);
    size_t head = 0, tail = 0;
    for (size_t j = 0; j < n; j++) {
        // Candidates no larger than the new distance can never be the maximum again, so the queue
        // stays in falling order with the largest at its head.
        while (tail > head && d[queue[tail - 1]] <= d[j])
            tail--;
        queue[tail++] = j;
        if (queue[head] + span <= j)
            head++;
        largest[j] = d[queue[head]];
    }
    std::vector<char> guarded(n, 0);
    // Samples from each start until guard seconds later are not reported, but their distances
    // still count in the neighbourhood of others.
    for (double s : starts)
        for (size_t k = (size_t)std::max(0.0, s * rate); k < n && (double)k < (s + guard) * rate; k++)
            guarded[k] = 1;
    for (size_t k = half; k + half < n; k++) {
        if (guarded[k] || d[k] < 1e-3)
            continue;
        // The neighbourhood leaves out the sample's two neighbours, whose
        // distances a lone bad sample raises too.
        const double around = std::max(largest[k - 2], largest[k + half]);
        if (d[k] > kSpikeRatio * around) {
            const double ratio = d[k] / (around + 1e-30);
            // Spikes less than 5 ms after the last entry merge into it, keeping its time and the
            // larger ratio.
            if (!spikes.empty() && (double)k / rate - spikes.back().seconds < 0.005)
                spikes.back().ratio = std::max(spikes.back().ratio, ratio);
            else
                spikes.push_back({(double)k / rate, ratio});
        }
    }
    return spikes;
}

} // namespace Analysis
