// tessarine-host: loads a VST 2.4 plug-in binary headless and works with it.
//   info         identity, pins and every parameter
//   render       renders a Standard MIDI File to a WAV file
//   save-chunk   writes the plug-in's program or bank chunk to a file
//   load-chunk   hands a chunk file to the plug-in and compares what it gives back
//   save-preset  writes the plug-in's current program as a preset file
//   compare      compares two renders bit for bit
//   editor       opens the plug-in's editor, idles it and writes what it shows to a PNG file
#include <chrono>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "MidiFile.h"
#include "ParamId.h"
#include "ParamTable.h"
#include "PluginHost.h"
#include "Renderer.h"
#include "WavWriter.h"
#include "EditorWindow.h"
#include "SetupMenu.h"
#include "PresetFiles.h"
#if !defined(_WIN32)
#include "WavReader.h"
#endif

namespace {

// The options named here are also listed in each command's call to parseArguments, and the order
// of the state steps is the one applyState follows. A change to either has to be made in this text
// as well.
const char* const kUsage =
    "usage:\n"
    "  tessarine-host info PLUGIN.so\n"
    "      prints the plug-in's identity and its parameter list\n"
    "  tessarine-host render PLUGIN.so IN.mid OUT.wav [--rate R] [--block N] [--program P]\n"
    "                 [--chunk FILE] [--bank-chunk FILE] [--init-values] [--preset FILE]\n"
    "                 [--set ID=VALUE]... [--tail SECONDS]\n"
    "                 [--random-program SEED | --deviate-program SEED]\n"
    "      renders a MIDI file (format 0 or 1) to a 32-bit float WAV file, stereo or\n"
    "      one channel per output;\n"
    "      defaults: 44100 Hz, blocks of 512 frames, a tail of 2 s. The plug-in's state\n"
    "      is set in this order: bank chunk, program, init values (the start values of\n"
    "      the parameter table), program chunk, preset file (loaded into the current\n"
    "      program), then each --set in turn. ID is a parameter index or the key a\n"
    "      preset file stores it under (param_master_gain). --random-program and\n"
    "      --deviate-program then seed the process's random generator with SEED and\n"
    "      choose \"Generate Random Preset\" or \"Deviate Preset 23%\" in the editor's\n"
    "      setup menu (in a window: needs an X display) for the current program\n"
    "  tessarine-host save-chunk PLUGIN.so OUT.bin [--program P] [--bank] [--init-values]\n"
    "                 [--preset FILE] [--set ID=VALUE]...\n"
    "      writes the program chunk (or the bank chunk) to a file\n"
    "  tessarine-host load-chunk PLUGIN.so IN.bin [--program P] [--bank]\n"
    "      hands a program (or bank) chunk file to the plug-in and compares the chunk\n"
    "      it gives back with the file\n"
    "  tessarine-host save-preset PLUGIN.so OUT.xml [--program P] [--init-values]\n"
    "                 [--preset FILE] [--set ID=VALUE]...\n"
    "      writes the current program as a preset file, named after the file (at most\n"
    "      22 characters before its extension)\n"
    "  tessarine-host compare A.wav B.wav\n"
    "      compares two renders sample for sample, bit for bit; exits with 1 when\n"
    "      they differ\n"
    "  tessarine-host editor PLUGIN.so [OUT.png] [--headless] [--idle N] [--cycles N]\n"
    "                 [--program P] [--init-values] [--preset FILE] [--set ID=VALUE]...\n"
    "      opens the plug-in's editor in a window of its own (headless when there is no\n"
    "      X display, or with --headless), idles it N times 10 ms apart (default 20),\n"
    "      closes it, and does all that --cycles times (default 1) in the same window;\n"
    "      OUT.png receives what the window shows at the last idle. Fails on an X error\n"
    "  (compare is not in the Windows build)\n"
    "The plug-in's messages go to standard error, never to a window that would wait\n"
    "for a click; set TESSARINE_MESSAGES=window to see them as the plug-in shows them\n";

// Exit code 2 means a wrong number of arguments or an unknown command. A bad option or value goes
// through failure instead and exits with 1.
int usage()
{
    fputs(kUsage, stderr);
    return 2;
}

// Returns the exit code so that a command can report and leave in one statement. The message goes
// to stderr, which keeps stdout for results.
int failure(const std::string& message)
{
    fprintf(stderr, "tessarine-host: %s\n", message.c_str());
    return 1;
}

// Reads the id from its highest byte down, so 0x41626331 gives "Abc1". A byte outside printable
// ASCII becomes '?', which keeps control characters off the terminal.
std::string fourCC(int32_t id)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = (char)((id >> shift) & 0xff);
        s += (c >= 32 && c < 127) ? c : '?';
    }
    return s;
}

// The plug-in is opened and given a rate and block size before it is queried. No program is
// selected, so the values listed are those the plug-in starts with.
int info(PluginHost& host)
{
    AEffect* e = host.effect();
    host.open();
    host.setSampleRate(44100.f);
    host.setBlockSize(512);
    printf("name:            %s\n", host.effectName().c_str());
    printf("vendor:          %s\n", host.vendorString().c_str());
    printf("product:         %s\n", host.productString().c_str());
    printf("vendor version:  %d\n", host.vendorVersion());
    printf("VST version:     %d\n", host.vstVersion());
    printf("category:        %d%s\n", host.category(), host.category() == kPlugCategSynth ? " (synth)" : "");
    printf("unique id:       0x%08X '%s'\n", (unsigned)e->uniqueID, fourCC(e->uniqueID).c_str());
    printf("programs:        %d\n", e->numPrograms);
    printf("parameters:      %d\n", e->numParams);
    printf("inputs/outputs:  %d/%d\n", e->numInputs, e->numOutputs);
    printf("flags:           0x%X%s%s%s%s\n", (unsigned)e->flags, (e->flags & effFlagsHasEditor) ? " editor" : "",
           (e->flags & effFlagsCanReplacing) ? " replacing" : "",
           (e->flags & effFlagsProgramChunks) ? " chunks" : "", (e->flags & effFlagsIsSynth) ? " synth" : "");
    for (int i = 0; i < e->numOutputs; i++) {
        // Cleared anew for each output, so a field the plug-in leaves unset prints as empty or 0
        // and not as a leftover of the output before.
        VstPinProperties pin;
        memset(&pin, 0, sizeof(pin));
        if (host.outputProperties(i, &pin))
            printf("output %d:        \"%s\" flags %d\n", i, pin.label, pin.flags);
    }
    printf("current program: %d \"%s\"\n", host.getProgram(), host.programName().c_str());
    printf("\n%-5s %-22s %-10s %s\n", "index", "name", "value", "unit");
    for (int i = 0; i < e->numParams; i++)
        printf("%-5d %-22s %-10s %s\n", i, host.parameterName(i).c_str(), host.parameterDisplay(i).c_str(),
               host.parameterLabel(i).c_str());
    return 0;
}

// The command line after the command word: positional arguments and options.
struct Arguments {
    std::vector<std::string> positional;
    // render copies rate, block and tail over the fields of RenderOptions, so the defaults here
    // are the ones that count for the tool. They have to stay in step with the usage text.
    double rate = 44100.0;
    int32_t block = 512;
    int32_t program = 0;
    // Tells an explicit --program 0 from no option at all: only the explicit one makes applyState
    // call setProgram.
    bool hasProgram = false; // --program given
    std::string chunk, bankChunk, preset;
    bool initValues = false;
    // A vector and not a map, because order matters: when an id is given twice, both values are
    // sent and the later one is set last.
    std::vector<std::pair<int32_t, float>> sets; // --set ID=VALUE, in order
    bool bank = false;
    double tail = 2.0;
    bool headless = false;
    int32_t idles = 20;
    int32_t cycles = 1;
    // --random-program or --deviate-program: the setup menu's entry and
    // the seed of the process's random generator.
    int32_t setupEntry = 0;
    // Negative seeds are accepted; srand receives them converted to unsigned, so -1 becomes
    // 4294967295.
    int32_t seed = 0;
};

bool parseNumber(const std::string& option, const char* text, double* value, std::string* error)
{
    char* end = nullptr;
    errno = 0;
    double v = strtod(text, &end);
    // Each test catches a different case. An empty text would otherwise pass as 0, *end catches
    // trailing characters as in "12x", errno catches a value out of range, and isfinite refuses
    // "inf" and "nan", which strtod accepts.
    if (!*text || *end || errno || !std::isfinite(v)) {
        *error = option + " needs a number, not \"" + text + "\"";
        return false;
    }
    *value = v;
    return true;
}

bool parseInteger(const std::string& option, const char* text, int32_t* value, std::string* error)
{
    char* end = nullptr;
    errno = 0;
    long v = strtol(text, &end, 10);
    // Where long has 64 bits, the comparison with INT32_MIN and INT32_MAX keeps 4294967296 from
    // being cut to 0; where it has 32 bits, strtol reports the overflow through errno. *value is
    // left alone on failure.
    if (!*text || *end || errno || v < INT32_MIN || v > INT32_MAX) {
        *error = option + " needs a whole number, not \"" + text + "\"";
        return false;
    }
    *value = (int32_t)v;
    return true;
}

// The id a preset file stores under key, or -1 (the shared key of the
// tuning tables names no single id).
int32_t idOfKey(const std::string& key)
{
    for (int32_t id = 0; id < ParamIds::kHostCount; id++) {
        // An id may have no key, in which case paramKey gives null and the id is passed over. The
        // first id with a matching key wins.
        const char* k = paramKey(id);
        if (k && key == k && key != "tuning_array")
            return id;
    }
    return -1;
}

// ID=VALUE: a parameter index (or preset key) and its value.
bool parseSetting(const char* text, std::vector<std::pair<int32_t, float>>* sets, std::string* error)
{
    // Splits at the first '='. "12=0.5" becomes the pair {12, 0.5}. Whether the index exists is
    // left to applyState, since the number of parameters is known only once the plug-in is loaded.
    const char* equals = strchr(text, '=');
    if (!equals) {
        *error = std::string("--set needs ID=VALUE, not \"") + text + "\"";
        return false;
    }
    const std::string name(text, equals);
    int32_t id = 0;
    double value = 0.0;
    // A leading letter makes the name a preset key; anything else must be a whole number. An empty
    // name, as in "=0.5", goes to parseInteger too and is refused there.
    if (!name.empty() && isalpha((unsigned char)name[0])) {
        id = idOfKey(name);
        if (id < 0) {
            *error = "--set: no parameter has the key \"" + name + "\"";
            return false;
        }
    } else if (!parseInteger("--set", name.c_str(), &id, error)) {
        return false;
    }
    if (!parseNumber("--set", equals + 1, &value, error))
        return false;
    sets->push_back({id, (float)value});
    return true;
}

// `allowed` lists the options the command takes.
bool parseArguments(int argc, char** argv, int first, const std::vector<std::string>& allowed, Arguments* a,
                    std::string* error)
{
    // The commands pass first = 2, which skips the tool's name and the command word. Positional
    // arguments and options may be mixed in any order.
    for (int i = first; i < argc; i++) {
        std::string arg = argv[i];
        // Only two dashes start an option. A word such as "-x" counts as positional, while a bare
        // "--" is looked up as an option and refused as unknown.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            a->positional.push_back(arg);
            continue;
        }
        // Checked before the option is interpreted, so one that belongs to another command is
        // refused here and not silently ignored.
        bool known = false;
        for (const std::string& o : allowed)
            known = known || o == arg;
        if (!known) {
            *error = "unknown option " + arg;
            return false;
        }
        if (arg == "--init-values") {
            a->initValues = true;
            continue;
        }
        if (arg == "--bank") {
            a->bank = true;
            continue;
        }
        if (arg == "--headless") {
            a->headless = true;
            continue;
        }
        // The three options without a value have been dealt with above, so whatever reaches this
        // point needs a following word.
        if (i + 1 >= argc) {
            *error = arg + " needs a value";
            return false;
        }
        // The next word is taken as the value even when it begins with a dash, which lets negative
        // numbers through, as in "--random-program -5". The increment keeps the loop from seeing
        // that word again.
        const char* value = argv[++i];
        bool ok = true;
        if (arg == "--rate") {
            // Read as a whole number although the field is a double: the WAV writer takes an int,
            // so render's cast of a.rate loses nothing.
            int32_t rate = 0;
            ok = parseInteger(arg, value, &rate, error);
            a->rate = rate;
        } else if (arg == "--block") {
            ok = parseInteger(arg, value, &a->block, error);
        } else if (arg == "--program") {
            ok = parseInteger(arg, value, &a->program, error);
            a->hasProgram = true;
        } else if (arg == "--idle") {
            ok = parseInteger(arg, value, &a->idles, error);
        } else if (arg == "--cycles") {
            ok = parseInteger(arg, value, &a->cycles, error);
        } else if (arg == "--tail") {
            ok = parseNumber(arg, value, &a->tail, error);
        } else if (arg == "--set") {
            ok = parseSetting(value, &a->sets, error);
        } else if (arg == "--chunk") {
            a->chunk = value;
        } else if (arg == "--bank-chunk") {
            a->bankChunk = value;
        } else if (arg == "--preset") {
            a->preset = value;
        } else if (arg == "--random-program" || arg == "--deviate-program") {
            // Both options share the seed and the entry. When both are given, the later one
            // replaces the earlier; setupEntry stays 0 when neither is, and render takes that as
            // nothing to choose.
            ok = parseInteger(arg, value, &a->seed, error);
            a->setupEntry = arg == "--random-program" ? SetupMenu::kRandomPreset : SetupMenu::kDeviatePreset;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Reads a file of unknown length in 64 KB pieces. On failure *bytes may hold the part read so far,
// so callers use it only after true.
bool readFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open " + path;
        return false;
    }
    bytes->clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) {
        // Tested before the piece is appended, so the vector never grows past the limit. The limit
        // is the one for MIDI files, used here for chunks too.
        if (bytes->size() + n > kMaxMidiFileBytes) {
            fclose(f);
            *error = path + " is too large for a chunk";
            return false;
        }
        bytes->insert(bytes->end(), buffer, buffer + n);
    }
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart and has
    // to be asked before fclose.
    bool ok = !ferror(f);
    fclose(f);
    if (!ok)
        *error = "cannot read " + path;
    return ok;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        *error = "cannot write " + path;
        return false;
    }
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered, so a full disk may show only here. It stands first
    // in the expression so that the file is closed even after a short write.
    ok = (fclose(f) == 0) && ok;
    if (!ok)
        *error = "cannot write " + path;
    return ok;
}

// Sets every parameter that has a start value in the parameter table.
void applyInitValues(PluginHost& host)
{
    // The table's ids serve directly as the plug-in's parameter indices, bounded by its own count.
    // Parameters without a start value keep what the program gave them.
    for (int id = 0; id < host.effect()->numParams; id++)
        if (paramHasDefault(id))
            host.setParameter(id, paramDefault(id));
}

bool selectProgram(PluginHost& host, int32_t program, std::string* error)
{
    // The range comes from the loaded plug-in: with 128 programs, 0 to 127 pass. An index outside
    // it never reaches setProgram.
    if (program < 0 || program >= host.effect()->numPrograms) {
        *error = "--program must lie between 0 and " + std::to_string(host.effect()->numPrograms - 1);
        return false;
    }
    host.setProgram(program);
    return true;
}

// The plug-in treats a program whose name is shorter than two characters
// as empty: selecting it applies none of its values (a chunk restored into
// it does). Worth a word, as a render would otherwise be silently
// unchanged.
void warnIfUnnamed(PluginHost& host)
{
    // Only a warning: the run goes on with the values the plug-in holds at that point.
    if (host.programName().size() < 2)
        fprintf(stderr,
                "tessarine-host: warning: program %d has no name, so the plug-in counts it as empty and applies "
                "none of its values\n",
                host.getProgram());
}

// Hands the file to setChunk; *loaded (when given) receives its bytes.
bool loadChunkFile(PluginHost& host, const std::string& path, bool isPreset, std::string* error,
                   std::vector<uint8_t>* loaded = nullptr)
{
    // isPreset is true for a program chunk and false for a bank chunk, the same sense as in
    // setChunk. A result of 0 from setChunk counts as a refusal.
    std::vector<uint8_t> bytes;
    if (!readFile(path, &bytes, error))
        return false;
    // Copied before the plug-in sees the data, so chunkCommand can compare the file's own bytes
    // with what getChunk returns later.
    if (loaded)
        *loaded = bytes;
    if (host.setChunk(bytes, isPreset) == 0) {
        *error = "the plug-in refused the " + std::string(isPreset ? "program" : "bank") + " chunk in " + path +
                 " (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    return true;
}

// Bank chunk, program, init values, program chunk, preset file, settings:
// each later step wins.
bool applyState(PluginHost& host, const Arguments& a, std::string* error)
{
    // Opening, rate and block size come before any state is handed over. Commands without --rate
    // and --block use the defaults of Arguments, 44100 and 512.
    host.open();
    host.setSampleRate((float)a.rate);
    host.setBlockSize(a.block);
    if (!a.bankChunk.empty() && !loadChunkFile(host, a.bankChunk, false, error))
        return false;
    // Follows the bank chunk so that the choice is made among the restored programs. The steps
    // below then act on the program selected here, or on the plug-in's current one without
    // --program.
    if (a.hasProgram) {
        if (!selectProgram(host, a.program, error))
            return false;
        warnIfUnnamed(host);
    }
    if (a.initValues)
        applyInitValues(host);
    if (!a.chunk.empty() && !loadChunkFile(host, a.chunk, true, error))
        return false;
    if (!a.preset.empty()) {
        if (!loadPresetFile(host, a.preset, error))
            return false;
        // Asked again because the preset brings its own name, which may be too short even when the
        // earlier one was not.
        warnIfUnnamed(host);
    }
    for (const auto& set : a.sets) {
        // The first moment an index can be checked against the real parameter count. Settings
        // before a bad one have already been applied, but the callers give up on false, so nothing
        // is rendered or saved from that state.
        if (set.first < 0 || set.first >= host.effect()->numParams) {
            *error = "--set: the parameter index must lie between 0 and " +
                     std::to_string(host.effect()->numParams - 1);
            return false;
        }
        host.setParameter(set.first, set.second);
    }
    return true;
}

std::string decibels(double v)
{
    // Written as a negation so that NaN lands here along with 0 and negative values, none of which
    // has a usable logarithm. Otherwise 1.0 gives 0.0 dBFS and 0.5 gives -6.0 dBFS.
    if (!(v > 0.0))
        return "silent";
    char text[32];
    snprintf(text, sizeof(text), "%.1f dBFS", 20.0 * std::log10(v));
    return text;
}

// A progress line on stderr, rewritten in place: first after a second of
// rendering, then at every 5 % step or every second, whichever comes first.
class ProgressLine {
public:
    void update(uint64_t done, uint64_t total)
    {
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - start_).count();
        // An empty render counts as complete, which avoids dividing by zero.
        const int percent = total ? (int)(100.0 * (double)done / (double)total) : 100;
        // A render that ends within its first second prints no progress at all, and finish then
        // adds no line break.
        if (elapsed < 1.0 && !shown_)
            return;
        // After a line at 40 %, the next comes at 45 % or one second later. The test on done lets
        // the last block through in any case, so a line once shown ends at 100 %.
        if (shown_ && percent < lastPercent_ + 5 && elapsed < lastTime_ + 1.0 && done < total)
            return;
        fprintf(stderr, "\rrendering: %3d %%  %.1f s of audio", percent, (double)done / rate_);
        fflush(stderr);
        shown_ = true;
        lastPercent_ = percent;
        lastTime_ = elapsed;
    }
    // Ends the rewritten line. render calls it before any error message, which would otherwise
    // continue on the same line.
    void finish()
    {
        if (shown_)
            fputc('\n', stderr);
    }
    // Turns frames into seconds of audio; render sets it to the real rate before the first update.
    double rate_ = 44100.0;

private:
    // The clock starts when the object is made. render makes it after loading the plug-in and its
    // state, so that time does not count.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool shown_ = false;
    int lastPercent_ = 0;
    double lastTime_ = 0.0;
};

// The plug-in's data folder, where it installs its skins.
std::string dataFolder()
{
    // An XDG_DATA_HOME that is set but empty counts as unset. Without HOME as well, the path
    // starts at /.local/share.
    const char* data = getenv("XDG_DATA_HOME");
    const char* home = getenv("HOME");
    const std::string base = data && *data ? data : std::string(home ? home : "") + "/.local/share";
    return base + "/Kestrune Data/Tessarine";
}

// --random-program and --deviate-program: the process's random generator
// seeded, then the setup menu's entry chosen in the editor (in a window of
// the host's own) as a user chooses it, on the current program.
bool runSetupEntry(PluginHost& host, const Arguments& a, std::string* error)
{
    // The editor's size serves twice: menuPoint finds the matching skin by it, and the window is
    // made to fit it.
    int32_t width = 0, height = 0, x = 0, y = 0;
    if (!host.hasEditor() || !host.editorRect(&width, &height)) {
        *error = "the plug-in shows no editor for the setup menu";
        return false;
    }
    if (!SetupMenu::menuPoint(dataFolder(), width, height, &x, &y, error))
        return false;
    // rand's state is shared by the code in the process that uses the same C library. Anything
    // that draws from it while the editor opens or idles moves the sequence on before the entry is
    // chosen, so the order and number of the calls below are part of what a seed yields.
    srand((unsigned)a.seed);
    EditorWindow window(width, height, false);
    host.resume();
    if (!host.openEditor(window.parent())) {
        *error = "the editor did not open";
        return false;
    }
    // Gives the editor and the window a few rounds to handle the events of opening before the
    // click is sent.
    for (int i = 0; i < 3; i++) {
        host.idleEditor();
        window.pump();
    }
    // The editor is closed and the plug-in suspended whether or not the choice succeeded; choose
    // has already filled in the message. The window outlives closeEditor because it is destroyed
    // at the end of the function.
    const bool chosen = SetupMenu::choose(host, window, x, y, a.setupEntry, error);
    host.closeEditor();
    host.suspend();
    if (chosen)
        printf("setup menu: entry %d chosen with seed %d, program \"%s\"\n", a.setupEntry, a.seed,
               host.programName().c_str());
    return chosen;
}

// Works from cheap to costly: arguments, option ranges and the MIDI file are checked before the
// plug-in is loaded, and the WAV file is created only once the plug-in has its state. A mistake
// found earlier leaves an existing output file untouched.
int render(int argc, char** argv)
{
    Arguments a;
    std::string error;
    if (!parseArguments(argc, argv, 2,
                        {"--rate", "--block", "--program", "--chunk", "--bank-chunk", "--init-values", "--preset",
                         "--set", "--tail", "--random-program", "--deviate-program"},
                        &a,
                        &error))
        return failure(error);
    if (a.positional.size() != 3)
        return usage();
    const std::string& plugin = a.positional[0];
    const std::string& midiPath = a.positional[1];
    const std::string& wavPath = a.positional[2];

    RenderOptions options;
    options.sampleRate = a.rate;
    options.blockSize = a.block;
    options.tailSeconds = a.tail;
    if (!checkRenderOptions(options, &error))
        return failure(error);

    MidiFile midi;
    if (!readMidiFile(midiPath, &midi, &error))
        return failure(error);
    // Warnings do not stop the render; they go to stderr, apart from the summary on stdout.
    for (const std::string& w : midi.warnings)
        fprintf(stderr, "tessarine-host: %s: %s\n", midiPath.c_str(), w.c_str());

    auto host = PluginHost::load(plugin, &error);
    if (!host)
        return failure(error);
    if (!applyState(*host, a, &error))
        return failure(error);
    // Comes after applyState because the menu entry works on the current program, with all --set
    // values in place.
    if (a.setupEntry && !runSetupEntry(*host, a, &error))
        return failure(error);

    WavWriter wav;
    // The channel count has to be the one renderMidi interleaves by, so both rest on
    // renderChannels. The frame count is computed from the same options as the render and lets the
    // writer pick its format in advance.
    if (!wav.open(wavPath, (int)a.rate, renderChannels(host->effect()), renderFrameCount(midi, options), &error))
        return failure(error);
    ProgressLine progress;
    progress.rate_ = a.rate;
    // Holds progress by reference, so the callback must not be called once render returns;
    // renderMidi is its only user here.
    options.progress = [&progress](uint64_t done, uint64_t total) { progress.update(done, total); };
    RenderStats stats;
    const bool rendered = renderMidi(*host, midi, options, wav, &stats, &error);
    progress.finish();
    // The file is closed explicitly because the destructor discards a failure to finish the
    // header. If the render itself failed, close is skipped here and its message stays in error;
    // the destructor then closes the file.
    if (!rendered || !wav.close(&error))
        return failure(error);

    size_t fileEvents = midi.events.size();
    printf("rendered %s to %s\n", midiPath.c_str(), wavPath.c_str());
    printf("  MIDI file: format %d, %d track%s, %zu events, %.3f s\n", midi.format, midi.tracksRead,
           midi.tracksRead == 1 ? "" : "s", fileEvents, midi.durationSeconds);
    printf("  duration:  %.3f s (%llu frames at %.0f Hz, blocks of %d)\n", stats.seconds,
           (unsigned long long)stats.frames, a.rate, a.block);
    printf("  peak:      %.6f (%s)\n", stats.peak, decibels(stats.peak).c_str());
    printf("  RMS:       %.6f (%s)\n", stats.rms, decibels(stats.rms).c_str());
    printf("  NaN:       %llu\n", (unsigned long long)stats.nanCount);
    if (stats.infCount)
        printf("  infinite:  %llu\n", (unsigned long long)stats.infCount);
    // The WAV file is complete at this point and the summary printed, yet the exit code is 3, so a
    // script can tell this case from a failed run (1) and wrong usage (2).
    if (stats.nanCount || stats.infCount) {
        fprintf(stderr, "tessarine-host: the plug-in produced %llu non-finite samples (written as 0)\n",
                (unsigned long long)(stats.nanCount + stats.infCount));
        return 3;
    }
    return 0;
}

// save-chunk and load-chunk: the plug-in with the program chosen, then
// getChunk to the file, or setChunk from it and getChunk to compare.
int chunkCommand(int argc, char** argv, bool save)
{
    Arguments a;
    std::string error;
    // load-chunk takes no values of its own: its purpose is to compare the file with what comes
    // back, and the chunk is loaded after applyState.
    const std::vector<std::string> options =
        save ? std::vector<std::string>{"--program", "--bank", "--init-values", "--preset", "--set"}
             : std::vector<std::string>{"--program", "--bank"};
    if (!parseArguments(argc, argv, 2, options, &a, &error))
        return failure(error);
    if (a.positional.size() != 2)
        return usage();
    const std::string& path = a.positional[1];
    const char* kind = a.bank ? "bank" : "program";
    auto host = PluginHost::load(a.positional[0], &error);
    if (!host)
        return failure(error);
    if (!applyState(*host, a, &error))
        return failure(error);
    std::vector<uint8_t> bytes;
    if (!save) {
        // The commands speak of a bank while loadChunkFile and getChunk ask for a preset, hence
        // the negation in both calls.
        if (!loadChunkFile(*host, path, !a.bank, &error, &bytes))
            return failure(error);
        printf("loaded the %s chunk (%zu bytes) from %s\n", kind, bytes.size(), path.c_str());
    }
    std::vector<uint8_t> chunk = host->getChunk(!a.bank);
    if (save) {
        // An empty chunk is an error only when saving, and it is caught before writeFile would
        // empty an existing file.
        if (chunk.empty())
            return failure("the plug-in gave no " + std::string(kind) + " chunk");
        if (!writeFile(path, chunk, &error))
            return failure(error);
        printf("wrote the %s chunk (%zu bytes) to %s\n", kind, chunk.size(), path.c_str());
    } else if (chunk == bytes) {
        printf("the plug-in gives back the same %zu bytes\n", chunk.size());
    } else {
        // Counts the equal bytes at the start. If one side is merely shorter, the count stops at
        // its end: 8 bytes that match the start of a 10-byte file report byte 8. A difference is
        // only printed; the command still returns 0.
        size_t first = 0;
        while (first < chunk.size() && first < bytes.size() && chunk[first] == bytes[first])
            first++;
        printf("the plug-in gives back %zu bytes that differ from the file from byte %zu on\n", chunk.size(),
               first);
    }
    printf("current program: %d \"%s\"\n", host->getProgram(), host->programName().c_str());
    return 0;
}

int savePresetCommand(int argc, char** argv)
{
    Arguments a;
    std::string error;
    if (!parseArguments(argc, argv, 2, {"--program", "--init-values", "--preset", "--set"}, &a, &error))
        return failure(error);
    if (a.positional.size() != 2)
        return usage();
    auto host = PluginHost::load(a.positional[0], &error);
    if (!host)
        return failure(error);
    // The order within the condition matters: the preset is saved only after the state was
    // applied, and error holds the message of whichever step failed.
    if (!applyState(*host, a, &error) || !savePresetFile(*host, a.positional[1], &error))
        return failure(error);
    printf("wrote program %d as the preset file %s\n", host->getProgram(), a.positional[1].c_str());
    return 0;
}

} // namespace

#if !defined(_WIN32)
int compare(int argc, char** argv)
{
    // Exactly two files after the command word. Neither parseArguments nor a plug-in is involved.
    if (argc != 4)
        return usage();
    WavData a, b;
    std::string error;
    // An unreadable file exits with 1, as a difference does, but its message goes to stderr while
    // the difference is printed on stdout.
    if (!readWavFile(argv[2], &a, &error) || !readWavFile(argv[3], &b, &error))
        return failure(error);
    std::string difference;
    if (!sameRender(a, b, &difference)) {
        printf("%s and %s differ: %s\n", argv[2], argv[3], difference.c_str());
        return 1;
    }
    printf("%s and %s are equal bit for bit: %llu frames of %d channel%s at %d Hz\n", argv[2], argv[3],
           (unsigned long long)a.frames, a.channels, a.channels == 1 ? "" : "s", a.sampleRate);
    return 0;
}
#endif

// editor: the plug-in's editor in a window of the host, opened, idled and
// closed as a host does, and its picture written at the last idle.
int editorCommand(int argc, char** argv)
{
    Arguments a;
    std::string error;
    if (!parseArguments(argc, argv, 2,
                        {"--headless", "--idle", "--cycles", "--program", "--init-values", "--preset", "--set"}, &a, &error))
        return failure(error);
    if (a.positional.empty() || a.positional.size() > 2)
        return usage();
    // With no idle there would be no last idle to take the picture at, and with no cycle the
    // editor would never be opened.
    if (a.idles < 1 || a.cycles < 1)
        return failure("--idle and --cycles need a count of at least 1");
    const std::string picture = a.positional.size() == 2 ? a.positional[1] : std::string();
    auto host = PluginHost::load(a.positional[0], &error);
    if (!host)
        return failure(error);
    if (!applyState(*host, a, &error))
        return failure(error);
    if (!host->hasEditor())
        return failure("the plug-in announces no editor");
    // The plug-in is resumed once for all cycles and suspended after the last, so the editor opens
    // on a running plug-in.
    host->resume();
    int32_t width = 0, height = 0;
    if (!host->editorRect(&width, &height))
        return failure("the plug-in gives no editor size");
    EditorWindow window(width, height, a.headless);
    // Tested on the window and not on the option, since a missing display makes it headless too.
    // Without a picture to write, a headless run goes on.
    if (!picture.empty() && window.isHeadless())
        return failure("no X display: the editor would be headless and show nothing to write to " + picture);
    printf("editor: %d x %d, %s\n", width, height, window.isHeadless() ? "headless" : "in a window");
    bool ok = true;
    for (int32_t cycle = 0; cycle < a.cycles && ok; cycle++) {
        // An editor that reports it did not open (its skin could not be
        // read) may still show why: its picture is written all the same.
        if (!host->openEditor(window.parent())) {
            // Only notes the failure: the idles, the picture and closeEditor still follow, and the
            // loop's condition then prevents another cycle.
            error = "the editor did not open";
            ok = false;
        }
        // The default of 20 idles keeps the editor open for about 0.2 s in each cycle.
        for (int32_t i = 0; i < a.idles; i++) {
            host->idleEditor();
            window.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Taken in the last cycle, or in the one that failed, and before closeEditor, while the
        // editor is still in the window.
        if ((!ok || cycle + 1 == a.cycles) && !picture.empty()) {
            std::string writeError;
            if (window.writePng(picture, &writeError))
                printf("wrote what the editor shows to %s\n", picture.c_str());
            else if (ok) {
                // Reached only when the editor did open; otherwise the failure to open stays the
                // message and the write error is dropped.
                error = writeError;
                ok = false;
            }
        }
        host->closeEditor();
    }
    host->suspend();
    if (!ok)
        return failure(error);
    printf("opened and closed the editor %d time%s\n", a.cycles, a.cycles == 1 ? "" : "s");
    // Looked at after the last close, so errors raised while closing count as well. The run fails
    // even though every cycle went through.
    if (EditorWindow::xErrorCount() > 0)
        return failure(std::to_string(EditorWindow::xErrorCount()) + " X error(s)");
    return 0;
}

int main(int argc, char** argv)
{
    // Every command needs at least one argument after its name, so argv[2] exists from here on.
    if (argc < 3)
        return usage();
#if !defined(_WIN32)
    // The tool runs unattended: a message window would wait for a user.
    setenv("TESSARINE_MESSAGES", "stderr", 0);
#endif
    const std::string command = argv[1];
    if (command == "render")
        return render(argc, argv);
    if (command == "save-chunk")
        return chunkCommand(argc, argv, true);
    if (command == "load-chunk")
        return chunkCommand(argc, argv, false);
    if (command == "save-preset")
        return savePresetCommand(argc, argv);
#if !defined(_WIN32)
    if (command == "compare")
        return compare(argc, argv);
#endif
    if (command == "editor")
        return editorCommand(argc, argv);
    // info is the one command left, so any other word is unknown.
    if (command != "info")
        return usage();
    // info takes no options and sets no state; only argv[2], the plug-in's path, is read.
    std::string error;
    auto host = PluginHost::load(argv[2], &error);
    if (!host)
        return failure(error);
    return info(*host);
}
