// tessarine-presetcheck: renders every preset file of a folder through the
// plug-in binary and checks that each one is fit to ship.
//
//   tessarine-presetcheck PLUGIN.so FOLDER [--verbose] [--note KEY]
//
// --verbose adds the nearest other preset, the held note's spectral
// centroid and decay; --note plays every phrase from that key instead of
// the category's own (for tuning a preset across the keyboard).
//
// Each preset plays three phrases in the register of its category (the
// first three letters of its name): a held note, a chord and a melody.
// A preset passes when
//   - its file gives a name (with a known category prefix, at most 22
//     characters, the file's own name) and all 178 values,
//   - no phrase is silent, none reaches full scale, none gives a sample
//     that is not a number,
//   - the held note sounds the played note, in some octave, within
//     kMaxCents (categories whose sounds are unpitched are not measured),
//   - it sounds unlike every other preset of the folder.
// The exit status is 0 when every preset passes.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include "MidiFile.h"
#include "PluginHost.h"
#include "PresetFile.h"
#include "PresetFiles.h"
#include "Renderer.h"

namespace {

double g_rate = 44100.0; // the host rate the presets play at (--rate)
constexpr double kMaxCents = 5.0;
constexpr float kFullScale = 0.95f;      // peaks must stay below this
constexpr double kSilentRms = 1e-3;      // -60 dBFS: a phrase quieter than this is silent
constexpr double kMinDistanceDb = 1.5;   // mean feature difference between two presets

struct Category {
    const char prefix[4];
    int heldNote;  // also the root of the chord and the melody
    bool pitched;
};

const Category kCategories[] = {
    {"AMP", 57, true}, {"BAS", 40, true}, {"BLN", 57, true}, {"BOW", 55, true}, {"ENS", 57, true},
    {"FXS", 60, false}, {"HBR", 57, true}, {"HRN", 57, true}, {"LED", 69, true}, {"KBD", 60, true},
    {"KEY", 60, true}, {"PAD", 57, true}, {"PLK", 60, true}, {"PRC", 60, false}, {"TUN", 60, true},
};

struct Note {
    double on, off;
    int key, velocity;
};

enum PhraseKind { kHeld, kChord, kMelody, kPhrases };
const char* const kPhraseNames[kPhrases] = {"held note", "chord", "melody"};

std::vector<Note> phrase(PhraseKind kind, int root)
{
    switch (kind) {
    case kHeld:
        return {{0.0, 2.0, root, 100}};
    case kChord:
        return {{0.0, 1.6, root, 90}, {0.0, 1.6, root + 4, 90}, {0.0, 1.6, root + 7, 90}, {0.0, 1.6, root + 12, 90}};
    default: {
        static const int steps[] = {0, 2, 4, 7, 5, 9, 7, 12};
        std::vector<Note> notes;
        for (int i = 0; i < 8; i++)
            notes.push_back({0.25 * i, 0.25 * i + 0.22, root + steps[i], 70 + 7 * (i % 4)});
        return notes;
    }
    }
}

MidiFile midiOf(const std::vector<Note>& notes)
{
    MidiFile file;
    file.ticksPerQuarter = 480;
    file.tempoMap.push_back(MidiTempoSegment());
    for (const Note& n : notes) {
        for (int off = 0; off < 2; off++) {
            MidiFileEvent e;
            e.seconds = off ? n.off : n.on;
            e.size = 3;
            e.bytes[0] = off ? 0x80 : 0x90;
            e.bytes[1] = (uint8_t)n.key;
            e.bytes[2] = off ? 0 : (uint8_t)n.velocity;
            file.events.push_back(e);
            file.durationSeconds = std::max(file.durationSeconds, e.seconds);
        }
    }
    std::stable_sort(file.events.begin(), file.events.end(),
                     [](const MidiFileEvent& a, const MidiFileEvent& b) { return a.seconds < b.seconds; });
    return file;
}

class MonoSink : public FrameSink {
public:
    std::vector<float> mono;
    bool write(const float* interleaved, size_t frames, std::string*) override
    {
        for (size_t i = 0; i < frames; i++)
            mono.push_back(0.5f * (interleaved[2 * i] + interleaved[2 * i + 1]));
        return true;
    }
};

// The magnitude of the windowed signal's spectrum at one frequency.
double magnitudeAt(const std::vector<double>& x, double hz)
{
    const std::complex<double> step = std::polar(1.0, -2.0 * M_PI * hz / g_rate);
    std::complex<double> phasor = 1.0, sum = 0.0;
    for (size_t n = 0; n < x.size(); n++) {
        sum += x[n] * phasor;
        phasor *= step;
        if ((n & 1023) == 0)
            phasor /= std::abs(phasor);
    }
    return std::abs(sum);
}

// The pitch of the held note relative to the played one, in cents from the
// nearest octave of it: the lowest octave whose spectral peak within half
// a semitone is no more than 20 dB below the strongest one, refined to a
// tenth of a cent. False when no peak stands out at all.
bool measureCents(const std::vector<float>& mono, double from, double seconds, int key, double* cents)
{
    const size_t start = (size_t)(from * g_rate), length = (size_t)(seconds * g_rate);
    if (mono.size() < start + length)
        return false;
    std::vector<double> x(length);
    for (size_t n = 0; n < length; n++)
        x[n] = mono[start + n] * (0.5 - 0.5 * cos(2.0 * M_PI * (double)n / (double)(length - 1)));
    const double played = 440.0 * pow(2.0, (key - 69) / 12.0);
    struct Peak {
        double cents = 0.0, magnitude = 0.0;
    };
    std::vector<Peak> peaks;
    double strongest = 0.0;
    for (int octave = -2; octave <= 2; octave++) {
        const double centre = played * pow(2.0, octave);
        Peak best;
        if (centre < 25.0 || centre > g_rate / 3.0) {
            peaks.push_back(best);
            continue;
        }
        for (int c = -50; c <= 50; c += 2) {
            const double m = magnitudeAt(x, centre * pow(2.0, c / 1200.0));
            if (m > best.magnitude)
                best = {(double)c, m};
        }
        // Golden-section refinement around the coarse peak.
        double lo = best.cents - 2.0, hi = best.cents + 2.0;
        for (int i = 0; i < 24; i++) {
            const double a = hi - (hi - lo) * 0.618, b = lo + (hi - lo) * 0.618;
            if (magnitudeAt(x, centre * pow(2.0, a / 1200.0)) > magnitudeAt(x, centre * pow(2.0, b / 1200.0)))
                hi = b;
            else
                lo = a;
        }
        best.cents = 0.5 * (lo + hi);
        best.magnitude = magnitudeAt(x, centre * pow(2.0, best.cents / 1200.0));
        peaks.push_back(best);
        strongest = std::max(strongest, best.magnitude);
    }
    if (!(strongest > 0.0))
        return false;
    for (const Peak& p : peaks)
        if (p.magnitude >= 0.1 * strongest) {
            *cents = p.cents;
            return true;
        }
    return false;
}

void fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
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
    return 10.0 * log10(power + 1e-12);
}

// What a preset sounds like, for telling presets apart: the spectrum of
// each phrase in third-octave bands relative to its total, and its level
// over time in 50 ms steps relative to its loudest step, all in dB.
std::vector<double> features(const std::vector<float>& mono)
{
    std::vector<double> f;
    const size_t n = 32768;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; i++)
        a[i] = (i < mono.size() ? mono[i] : 0.f) * (0.5 - 0.5 * cos(2.0 * M_PI * (double)i / (double)(n - 1)));
    fft(a);
    std::vector<double> bands;
    double total = 0.0;
    for (double lo = 40.0; lo < 16000.0; lo *= pow(2.0, 1.0 / 3.0)) {
        const size_t b0 = (size_t)(lo * n / g_rate), b1 = (size_t)(lo * pow(2.0, 1.0 / 3.0) * n / g_rate);
        double power = 0.0;
        for (size_t b = b0; b <= b1 && b < n / 2; b++)
            power += std::norm(a[b]);
        bands.push_back(power);
        total += power;
    }
    for (double p : bands)
        f.push_back(std::max(-60.0, decibels(p / (total + 1e-30))));
    std::vector<double> levels;
    const size_t step = (size_t)(0.05 * g_rate);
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

// The spectral centroid of the held note's first second, and how long its
// level takes to fall 20 dB below its loudest 10 ms.
void describe(const std::vector<float>& mono, double* centroid, double* decay)
{
    const size_t n = 32768;
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n && i < mono.size(); i++)
        a[i] = mono[i];
    fft(a);
    double weighted = 0.0, total = 0.0;
    for (size_t b = 1; b < n / 2; b++) {
        weighted += std::norm(a[b]) * (double)b * g_rate / (double)n;
        total += std::norm(a[b]);
    }
    *centroid = total > 0.0 ? weighted / total : 0.0;
    const size_t step = (size_t)(0.01 * g_rate);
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
    size_t end = top;
    while (end < levels.size() && levels[end] > 0.01 * levels[top])
        end++;
    *decay = (double)(end - top) * 0.01;
}

// Partials 2 to 8 of the held note against the first, in dB (over 0.1 to
// 0.6 s), for the sound designer's eye.
std::string harmonicLevels(const std::vector<float>& mono, int key)
{
    const size_t start = (size_t)(0.1 * g_rate), length = (size_t)(0.5 * g_rate);
    if (mono.size() < start + length)
        return "";
    std::vector<double> x(length);
    for (size_t n = 0; n < length; n++)
        x[n] = mono[start + n] * (0.5 - 0.5 * cos(2.0 * M_PI * (double)n / (double)(length - 1)));
    const double f = 440.0 * pow(2.0, (key - 69) / 12.0);
    auto partial = [&](int h) {
        double best = 0.0;
        for (int c = -30; c <= 30; c += 5)
            best = std::max(best, magnitudeAt(x, h * f * pow(2.0, c / 1200.0)));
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

double distance(const std::vector<double>& a, const std::vector<double>& b)
{
    const size_t n = std::min(a.size(), b.size());
    double sum = 0.0;
    for (size_t i = 0; i < n; i++)
        sum += std::fabs(a[i] - b[i]);
    return n ? sum / (double)n : 0.0;
}

struct Result {
    std::string file, name;
    std::vector<std::string> faults;
    std::vector<double> sound;
    double cents = NAN;
    double centroid = 0.0, decay = 0.0; // of the held note: Hz, and seconds to 20 dB below its peak level
    std::string harmonics;              // of the held note: partials 2..8 in dB against the first
    float peak = 0.f;
    double rms[kPhrases] = {};
};

const Category* categoryOf(const char* name)
{
    for (const Category& c : kCategories)
        if (strncmp(name, c.prefix, 3) == 0 && name[3] == ' ')
            return &c;
    return nullptr;
}

std::string baseName(const std::string& file)
{
    const size_t dot = file.rfind('.');
    return file.substr(0, dot);
}

// A held note that replaces every category's own (0: none), for tuning.
int g_heldNote = 0;

Result check(const std::string& plugin, const std::string& folder, const std::string& file)
{
    Result r;
    r.file = file;
    const std::string path = folder + "/" + file;
    const PresetFile::Content content = PresetFile::read(path.c_str());
    if (content.error != PresetFile::Error::None) {
        r.faults.push_back(content.messageCaption + ": " + content.messageText);
        return r;
    }
    r.name = content.name;
    if (content.valueCount != ParamIds::kHostCount)
        r.faults.push_back("gives " + std::to_string(content.valueCount) + " values, not 178");
    if (r.name != baseName(file))
        r.faults.push_back("is named \"" + r.name + "\" inside");
    if (r.name.size() > PresetFile::kMaxNameChars)
        r.faults.push_back("has a name longer than 22 characters");
    const Category* found = categoryOf(r.name.c_str());
    if (!found) {
        r.faults.push_back("has no known category prefix");
        return r;
    }
    Category chosen = *found;
    if (g_heldNote)
        chosen.heldNote = g_heldNote;
    const Category* category = &chosen;

    std::string error;
    auto host = PluginHost::load(plugin, &error);
    if (!host) {
        r.faults.push_back(error);
        return r;
    }
    host->open();
    host->setSampleRate((float)g_rate);
    host->setBlockSize(512);
    if (!loadPresetFile(*host, path, &error)) {
        r.faults.push_back(error);
        return r;
    }
    RenderOptions options;
    options.sampleRate = g_rate;
    options.tailSeconds = 1.0;
    for (int k = 0; k < kPhrases; k++) {
        MonoSink sink;
        RenderStats stats;
        if (!renderMidi(*host, midiOf(phrase((PhraseKind)k, category->heldNote)), options, sink, &stats, &error)) {
            r.faults.push_back(error);
            return r;
        }
        r.peak = std::max(r.peak, stats.peak);
        r.rms[k] = stats.rms;
        if (stats.nanCount || stats.infCount)
            r.faults.push_back(std::string(kPhraseNames[k]) + ": samples that are not numbers");
        if (stats.peak >= kFullScale)
            r.faults.push_back(std::string(kPhraseNames[k]) + ": peak at full scale");
        if (stats.rms < kSilentRms)
            r.faults.push_back(std::string(kPhraseNames[k]) + ": silent");
        if (k == kHeld) {
            describe(sink.mono, &r.centroid, &r.decay);
            r.harmonics = harmonicLevels(sink.mono, category->heldNote);
        }
        const std::vector<double> f = features(sink.mono);
        r.sound.insert(r.sound.end(), f.begin(), f.end());
        if (k == kHeld && category->pitched) {
            if (!measureCents(sink.mono, 0.3, 1.0, category->heldNote, &r.cents))
                r.faults.push_back("held note: no pitch found");
            else if (std::fabs(r.cents) > kMaxCents)
                r.faults.push_back("held note: out of tune");
        }
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fputs("usage: tessarine-presetcheck PLUGIN.so FOLDER [--verbose] [--note KEY] [--rate HZ]\n", stderr);
        return 2;
    }
    const std::string plugin = argv[1], folder = argv[2];
    bool verbose = false;
    for (int i = 3; i < argc; i++) {
        if (strcmp(argv[i], "--verbose") == 0)
            verbose = true;
        else if (strcmp(argv[i], "--note") == 0 && i + 1 < argc)
            g_heldNote = atoi(argv[++i]);
        else if (strcmp(argv[i], "--rate") == 0 && i + 1 < argc)
            g_rate = atof(argv[++i]);
    }
    if (!(g_rate >= 8000.0 && g_rate <= 768000.0)) {
        fprintf(stderr, "tessarine-presetcheck: the rate must lie between 8000 and 768000 Hz\n");
        return 2;
    }
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
                files.push_back(name);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        fprintf(stderr, "tessarine-presetcheck: no preset files in %s\n", folder.c_str());
        return 1;
    }

    std::vector<Result> results;
    for (const std::string& f : files)
        results.push_back(check(plugin, folder, f));
    for (size_t i = 0; i < results.size(); i++) {
        double nearest = INFINITY;
        size_t other = i;
        for (size_t j = 0; j < results.size(); j++) {
            if (j == i || results[i].sound.empty() || results[j].sound.empty())
                continue;
            const double d = distance(results[i].sound, results[j].sound);
            if (d < nearest) {
                nearest = d;
                other = j;
            }
        }
        if (nearest < kMinDistanceDb)
            results[i].faults.push_back("sounds like " + results[other].name);
        if (verbose && other != i)
            printf("  %-22s nearest %-22s %.2f dB\n", results[i].name.c_str(), results[other].name.c_str(), nearest);
    }

    int failed = 0;
    for (const Result& r : results) {
        char cents[16] = "     -";
        if (!std::isnan(r.cents))
            snprintf(cents, sizeof(cents), "%+6.1f", r.cents);
        printf("%-4s %-22s peak %6.1f dBFS  rms %6.1f %6.1f %6.1f dBFS  pitch %s cents\n",
               r.faults.empty() ? "ok" : "FAIL", r.name.empty() ? r.file.c_str() : r.name.c_str(),
               20.0 * log10(r.peak + 1e-12), decibels(r.rms[0] * r.rms[0]), decibels(r.rms[1] * r.rms[1]),
               decibels(r.rms[2] * r.rms[2]), cents);
        if (verbose)
            printf("       centroid %.0f Hz, 20 dB down after %.2f s, partials 2..8:%s dB\n", r.centroid, r.decay,
                   r.harmonics.c_str());
        for (const std::string& f : r.faults)
            printf("       %s\n", f.c_str());
        failed += r.faults.empty() ? 0 : 1;
    }
    printf("%zu presets at %.0f Hz, %d failed\n", results.size(), g_rate, failed);
    return failed ? 1 : 0;
}
