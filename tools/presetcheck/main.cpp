// tessarine-presetcheck: renders every preset file of a folder through the
// plug-in binary and checks that each one is fit to ship, as a player
// meets it.
//
//   tessarine-presetcheck PLUGIN.so FOLDER [--rate R] [--demo FILE.mid]
//                         [--jobs N] [--verbose] [--note KEY] [--every-key]
//
// --verbose adds the nearest other preset, the held note's spectral
// centroid, decay and partials, and the pitch at every key measured;
// --note plays the category phrases from that key instead of the
// category's own; --every-key measures the pitch at every key, not every
// sixth (both for tuning a preset across the keyboard).
//
// Each preset plays, at the host rate R (44100 unless given):
//   - a held note, a chord and a melody in the register of its category
//     (the first three letters of its name): none silent, none at or above
//     -1 dBFS, no sample that is not a number;
//   - C3 C4 E4 G4 at velocity 127: below -1 dBFS; eight notes from C3 to
//     G5 at velocity 127: below 0 dBFS; the demo phrase: below -1 dBFS;
//   - C4 held at velocity 64, 100 and 127: the level at 100 within 6 dB of
//     the folder's median, at most 18 dB from 64 to 127;
//   - pitched categories: a held note at every C from C2 to C6 and across
//     the category's register, each in tune within 5 cents of the played
//     key in its own octave; where both the string and the horn sound,
//     each alone at C4, in tune with the other;
//   - no DC (a mean below 1e-4 over the demo) and no
//     isolated spike or click (in the demo, the melody, the loud chord and
//     the held notes, the pluck's own attack aside);
//   - its file gives a name (a known category prefix, at most 22
//     characters, the file's own name) and all 178 values, and it sounds
//     unlike every other preset of the folder.
// The exit status is 0 when every preset passes.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <thread>
#include <vector>

#include "Analysis.h"
#include "MidiFile.h"
#include "ParamId.h"
#include "Phrases.h"
#include "PluginHost.h"
#include "PresetFile.h"
#include "PresetFiles.h"
#include "Renderer.h"

namespace {
using Phrases::Note;

constexpr double kMaxCents = 5.0;
constexpr double kPhraseCeilingDb = -1.0;    // the phrases, the loud chord and the demo stay below
constexpr double kEightNoteCeilingDb = 0.0;  // the eight-note chord stays below
constexpr double kSilentDb = -70.0;          // a phrase quieter than this is silent
constexpr double kMinDistanceDb = 1.5;       // mean feature difference between two presets
constexpr double kMaxFromMedianDb = 6.0;     // held level at C4, velocity 100, against the folder's median
constexpr double kMaxVelocitySpanDb = 18.0;  // from velocity 64 to 127
constexpr double kMaxDc = 1e-4;
constexpr double kPluckGuardSeconds = 0.02;  // a pluck's attack, left out of the spike search
constexpr double kPitchedProminence = 4.0;   // a part whose peak stands out less is not pitched
constexpr int kTuningCs[] = {36, 48, 60, 72, 84};
constexpr int kC4 = 60;

struct Category {
    const char prefix[4];
    int heldNote; // also the root of the chord and the melody
    bool pitched;
    int lowest, highest; // the register a player uses it in
};

const Category kCategories[] = {
    {"AMP", 57, true, 40, 88},  {"BAS", 40, true, 28, 60},  {"BLN", 57, true, 48, 91},  {"BOW", 55, true, 36, 88},
    {"ENS", 57, true, 36, 84},  {"FXS", 60, false, 36, 84}, {"HBR", 57, true, 36, 84},  {"HRN", 57, true, 40, 82},
    {"LED", 69, true, 48, 91},  {"KBD", 60, true, 29, 89},  {"KEY", 60, true, 28, 96},  {"PAD", 57, true, 36, 84},
    {"PLK", 60, true, 36, 88},  {"PRC", 60, false, 36, 84}, {"TUN", 60, true, 41, 89},
};

struct Options {
    std::string plugin, folder, demo;
    double rate = 44100.0;
    int jobs = 0;
    bool verbose = false;
    int heldNote = 0; // replaces every category's own when not 0
    bool everyKey = false; // tunes at every key from C2 to C6 and across the register
};

struct Render {
    std::vector<float> left, right, mono;
    RenderStats stats;
    double peakDb() const { return 20.0 * log10(stats.peak + 1e-12); }
};

class StereoSink : public FrameSink {
public:
    explicit StereoSink(Render* r) : r(r) {}
    bool write(const float* interleaved, size_t frames, std::string*) override
    {
        for (size_t i = 0; i < frames; i++) {
            r->left.push_back(interleaved[2 * i]);
            r->right.push_back(interleaved[2 * i + 1]);
            r->mono.push_back(0.5f * (interleaved[2 * i] + interleaved[2 * i + 1]));
        }
        return true;
    }

private:
    Render* r;
};

struct Result {
    std::string file, name;
    std::vector<std::string> faults;
    std::vector<std::string> details; // for --verbose
    std::vector<double> sound;
    bool pitched = false;
    double worstCents = NAN;
    double centroid = 0.0, decay = 0.0;
    std::string harmonics;
    double loudDb = -120.0, eightDb = -120.0, demoDb = NAN;
    double heldDb = -120.0, spanDb = 0.0;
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
    return file.substr(0, file.rfind('.'));
}

std::string format(const char* pattern, double a, double b = 0.0)
{
    char text[160];
    snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Plays one preset: every render starts from a freshly loaded plug-in with
// the preset in its current program, and the settings given on top.
class Player {
public:
    Player(const Options& options, const std::string& path) : options(options), path(path) {}

    bool play(const MidiFile& file, Render* out, std::string* error,
              const std::vector<std::pair<int, float>>& settings = {}) const
    {
        auto host = PluginHost::load(options.plugin, error);
        if (!host)
            return false;
        host->open();
        host->setSampleRate((float)options.rate);
        host->setBlockSize(512);
        if (!loadPresetFile(*host, path, error))
            return false;
        for (const auto& s : settings)
            host->setParameter(s.first, s.second);
        RenderOptions render;
        render.sampleRate = options.rate;
        render.tailSeconds = 1.0;
        StereoSink sink(out);
        return renderMidi(*host, file, render, sink, &out->stats, error);
    }

private:
    const Options& options;
    std::string path;
};

class Checker {
public:
    Checker(const Options& options, const MidiFile* demo) : options(options), demo(demo) {}

    Result check(const std::string& file) const
    {
        Result r;
        r.file = file;
        const std::string path = options.folder + "/" + file;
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
        Category category = *found;
        if (options.heldNote)
            category.heldNote = options.heldNote;
        r.pitched = category.pitched;
        const bool plucks = content.values[ParamIds::kStringGain] > 0.f && content.values[ParamIds::kPluckGain] > 0.f;
        Session s{Player(options, path), r, plucks ? kPluckGuardSeconds : 0.0};

        categoryPhrases(s, category);
        loudChords(s);
        if (demo)
            demoPhrase(s);
        velocities(s);
        if (category.pitched) {
            const bool both = content.values[ParamIds::kStringGain] > 0.f && content.values[ParamIds::kHornGain] > 0.f;
            tuning(s, category, both);
            if (both)
                partsInTune(s);
        }
        return r;
    }

private:
    struct Session {
        Player player;
        Result& r;
        double guard;
    };

    // Renders a phrase; false (with the fault noted) when it cannot, or
    // when it gives samples that are not numbers.
    bool render(Session& s, const std::string& what, const MidiFile& file, Render* out,
                const std::vector<std::pair<int, float>>& settings = {}) const
    {
        std::string error;
        if (!s.player.play(file, out, &error, settings)) {
            s.r.faults.push_back(what + ": " + error);
            return false;
        }
        if (out->stats.nanCount || out->stats.infCount) {
            s.r.faults.push_back(what + ": samples that are not numbers");
            return false;
        }
        return true;
    }

    void ceiling(Session& s, const std::string& what, const Render& out, double limitDb) const
    {
        if (out.peakDb() >= limitDb)
            s.r.faults.push_back(what + format(": peak %+.1f dBFS", out.peakDb()));
    }

    void clean(Session& s, const std::string& what, const MidiFile& file, const Render& out, bool dc) const
    {
        const std::vector<double> starts = Phrases::noteStarts(file);
        for (const std::vector<float>* channel : {&out.left, &out.right}) {
            const auto spikes = Analysis::findSpikes(*channel, options.rate, starts, s.guard);
            if (!spikes.empty()) {
                s.r.faults.push_back(what + format(": %.0f spikes or clicks, the first at %.3f s", (double)spikes.size(),
                                                   spikes[0].seconds));
                return;
            }
            const double m = Analysis::mean(*channel);
            if (dc && std::fabs(m) >= kMaxDc) {
                s.r.faults.push_back(what + format(": DC (mean %.1e)", m));
                return;
            }
        }
    }

    void categoryPhrases(Session& s, const Category& c) const
    {
        const std::vector<Note> phrases[] = {Phrases::held(c.heldNote, 100, 2.0), Phrases::chord(c.heldNote, 90),
                                             Phrases::melody(c.heldNote)};
        const char* const names[] = {"held note", "chord", "melody"};
        for (int k = 0; k < 3; k++) {
            const MidiFile file = Phrases::midiOf(phrases[k]);
            Render out;
            if (!render(s, names[k], file, &out))
                return;
            ceiling(s, names[k], out, kPhraseCeilingDb);
            if (20.0 * log10(out.stats.rms + 1e-12) < kSilentDb)
                s.r.faults.push_back(std::string(names[k]) + ": silent");
            if (k == 0) {
                Analysis::describe(out.mono, options.rate, &s.r.centroid, &s.r.decay);
                s.r.harmonics = Analysis::harmonicLevels(out.mono, options.rate, c.heldNote);
            }
            if (k == 2)
                clean(s, names[k], file, out, false);
            const std::vector<double> f = Analysis::features(out.mono, options.rate);
            s.r.sound.insert(s.r.sound.end(), f.begin(), f.end());
        }
    }

    void loudChords(Session& s) const
    {
        const MidiFile four = Phrases::midiOf(Phrases::loudChord());
        Render out;
        if (render(s, "C3 C4 E4 G4 at 127", four, &out)) {
            s.r.loudDb = out.peakDb();
            ceiling(s, "C3 C4 E4 G4 at 127", out, kPhraseCeilingDb);
            clean(s, "C3 C4 E4 G4 at 127", four, out, false);
        }
        Render eight;
        if (render(s, "8 notes at 127", Phrases::midiOf(Phrases::eightNoteChord()), &eight)) {
            s.r.eightDb = eight.peakDb();
            ceiling(s, "8 notes at 127", eight, kEightNoteCeilingDb);
        }
    }

    void demoPhrase(Session& s) const
    {
        Render out;
        if (!render(s, "demo", *demo, &out))
            return;
        s.r.demoDb = out.peakDb();
        ceiling(s, "demo", out, kPhraseCeilingDb);
        clean(s, "demo", *demo, out, true);
    }

    void velocities(Session& s) const
    {
        double levels[3] = {};
        const int velocity[3] = {64, 100, 127};
        for (int i = 0; i < 3; i++) {
            const MidiFile file = Phrases::midiOf(Phrases::held(kC4, velocity[i], 2.0));
            Render out;
            const std::string what = "C4 at " + std::to_string(velocity[i]);
            if (!render(s, what, file, &out))
                return;
            levels[i] = Analysis::levelDb(out.mono, options.rate, 0.0, 1.5);
            clean(s, what, file, out, false);
        }
        s.r.heldDb = levels[1];
        s.r.spanDb = levels[2] - levels[0];
        if (std::fabs(s.r.spanDb) > kMaxVelocitySpanDb)
            s.r.faults.push_back(format("%.1f dB from velocity 64 to 127", s.r.spanDb));
    }

    // The pitch of a held note, or a fault.
    bool pitchOf(Session& s, const std::string& what, int key, Analysis::Pitch* pitch,
                 const std::vector<std::pair<int, float>>& settings = {}) const
    {
        Render out;
        if (!render(s, what, Phrases::midiOf(Phrases::held(key, 100, 2.3)), &out, settings))
            return false;
        *pitch = Analysis::measurePitch(out.mono, options.rate, 0.3, 2.0, key);
        s.r.details.push_back(what + format(": octave %+.0f, %+.1f cents", pitch->octave, pitch->cents)
                              + format(", prominence %.1f", pitch->prominence));
        return true;
    }

    void tuning(Session& s, const Category& c, bool bothParts) const
    {
        std::vector<int> keys(std::begin(kTuningCs), std::end(kTuningCs));
        for (int key = c.lowest; key <= c.highest; key += options.everyKey ? 1 : 6)
            keys.push_back(key);
        for (int key = kTuningCs[0]; options.everyKey && key <= kTuningCs[4]; key++)
            keys.push_back(key);
        keys.push_back(c.highest);
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        double worst = 0.0;
        for (int key : keys) {
            const std::string what = "key " + std::to_string(key);
            Analysis::Pitch p;
            if (!pitchOf(s, what, key, &p))
                return;
            if (!p.found)
                s.r.faults.push_back(what + ": no pitch found");
            else if (p.octave != 0)
                s.r.faults.push_back(what + format(": sounds %+.0f octaves from the key", p.octave));
            else if (std::fabs(p.cents) > kMaxCents)
                s.r.faults.push_back(what + format(": out of tune, %+.1f cents", p.cents));
            if (p.found && std::fabs(p.cents) > std::fabs(worst))
                worst = p.cents;
            // Each part alone where the tuning tables reach, for the sound
            // designer's tables.
            if (options.everyKey && bothParts && key >= 69) {
                Analysis::Pitch part;
                pitchOf(s, "string " + std::to_string(key), key, &part, {{ParamIds::kHornGain, 0.f}});
                pitchOf(s, "horn " + std::to_string(key), key, &part, {{ParamIds::kStringGain, 0.f}});
            }
        }
        s.r.worstCents = worst;
    }

    // The string alone and the horn alone at C4: where both are pitched,
    // they sound the same note.
    void partsInTune(Session& s) const
    {
        Analysis::Pitch string, horn;
        if (!pitchOf(s, "string alone", kC4, &string, {{ParamIds::kHornGain, 0.f}})
            || !pitchOf(s, "horn alone", kC4, &horn, {{ParamIds::kStringGain, 0.f}}))
            return;
        if (!string.found || !horn.found || string.prominence < kPitchedProminence
            || horn.prominence < kPitchedProminence)
            return;
        const double apart = 1200.0 * (horn.octave - string.octave) + horn.cents - string.cents;
        if (std::fabs(apart) > kMaxCents)
            s.r.faults.push_back(format("string and horn %.1f cents apart at C4", apart));
    }

    const Options& options;
    const MidiFile* demo;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

bool parse(int argc, char** argv, Options* o)
{
    if (argc < 3)
        return false;
    o->plugin = argv[1];
    o->folder = argv[2];
    for (int i = 3; i < argc; i++) {
        const bool more = i + 1 < argc;
        if (strcmp(argv[i], "--verbose") == 0)
            o->verbose = true;
        else if (strcmp(argv[i], "--note") == 0 && more)
            o->heldNote = atoi(argv[++i]);
        else if (strcmp(argv[i], "--rate") == 0 && more)
            o->rate = atof(argv[++i]);
        else if (strcmp(argv[i], "--demo") == 0 && more)
            o->demo = argv[++i];
        else if (strcmp(argv[i], "--every-key") == 0)
            o->everyKey = true;
        else if (strcmp(argv[i], "--jobs") == 0 && more)
            o->jobs = atoi(argv[++i]);
        else
            return false;
    }
    return o->rate >= kMinRenderRate && o->rate <= kMaxRenderRate;
}

std::vector<std::string> presetFiles(const std::string& folder)
{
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
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, &options)) {
        fputs("usage: tessarine-presetcheck PLUGIN.so FOLDER [--rate R] [--demo FILE.mid] [--jobs N] [--verbose] "
              "[--note KEY] [--every-key]\n",
              stderr);
        return 2;
    }
    const std::vector<std::string> files = presetFiles(options.folder);
    if (files.empty()) {
        fprintf(stderr, "tessarine-presetcheck: no preset files in %s\n", options.folder.c_str());
        return 1;
    }
    MidiFile demo;
    if (!options.demo.empty()) {
        std::string error;
        if (!readMidiFile(options.demo, &demo, &error)) {
            fprintf(stderr, "tessarine-presetcheck: %s: %s\n", options.demo.c_str(), error.c_str());
            return 1;
        }
    }

    // The presets are checked side by side, each in plug-in instances of
    // its own; the plug-in's first start (which installs its factory files
    // into the home folder) comes before.
    {
        std::string error;
        if (!PluginHost::load(options.plugin, &error)) {
            fprintf(stderr, "tessarine-presetcheck: %s\n", error.c_str());
            return 1;
        }
    }
    const Checker checker(options, options.demo.empty() ? nullptr : &demo);
    std::vector<Result> results(files.size());
    std::atomic<size_t> next{0};
    const unsigned jobs = options.jobs > 0 ? (unsigned)options.jobs
                                           : std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < jobs; j++)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < files.size();)
                results[i] = checker.check(files[i]);
        });
    for (std::thread& w : workers)
        w.join();

    std::vector<double> held;
    for (const Result& r : results)
        if (r.heldDb > -120.0)
            held.push_back(r.heldDb);
    const double middle = median(held);
    for (Result& r : results)
        if (r.heldDb > -120.0 && std::fabs(r.heldDb - middle) > kMaxFromMedianDb)
            r.faults.push_back(format("held C4 at %.1f dB, %+.1f dB from the median", r.heldDb, r.heldDb - middle));

    for (size_t i = 0; i < results.size(); i++) {
        double nearest = INFINITY;
        size_t other = i;
        for (size_t j = 0; j < results.size(); j++) {
            if (j == i || results[i].sound.empty() || results[j].sound.empty())
                continue;
            const double d = Analysis::distance(results[i].sound, results[j].sound);
            if (d < nearest) {
                nearest = d;
                other = j;
            }
        }
        if (nearest < kMinDistanceDb)
            results[i].faults.push_back("sounds like " + results[other].name);
        if (options.verbose && other != i)
            results[i].details.push_back("nearest " + results[other].name + format(" %.2f dB", nearest));
    }

    int failed = 0;
    printf("at %.0f Hz; held C4 at velocity 100: median %.1f dB\n", options.rate, middle);
    printf("     %-22s %6s %6s %6s %6s %6s %6s\n", "", "4@127", "8@127", "demo", "C4@100", "64-127", "cents");
    for (const Result& r : results) {
        char cents[16] = "     -";
        if (!std::isnan(r.worstCents))
            snprintf(cents, sizeof(cents), "%+6.1f", r.worstCents);
        printf("%-4s %-22s %6.1f %6.1f %6.1f %6.1f %6.1f %s\n", r.faults.empty() ? "ok" : "FAIL",
               r.name.empty() ? r.file.c_str() : r.name.c_str(), r.loudDb, r.eightDb, r.demoDb, r.heldDb,
               r.spanDb, cents);
        if (options.verbose) {
            printf("       centroid %.0f Hz, 20 dB down after %.2f s, partials 2..8:%s dB\n", r.centroid, r.decay,
                   r.harmonics.c_str());
            for (const std::string& d : r.details)
                printf("       %s\n", d.c_str());
        }
        for (const std::string& f : r.faults)
            printf("       %s\n", f.c_str());
        failed += r.faults.empty() ? 0 : 1;
    }
    printf("%zu presets, %d failed\n", results.size(), failed);
    return failed ? 1 : 0;
}
