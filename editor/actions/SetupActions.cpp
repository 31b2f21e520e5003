#include "SetupActions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CPlectrane.h"
#include "ParamId.h"
#include "Platform.h"
#include "ProgramRecord.h"
#include "cCustomDialogue.h"

namespace SetupActions {
namespace {
using namespace ParamIds;

// A fresh draw of the process's random generator, uniform in [0, 1).
float uniform()
{
    // The 1 is added in double because RAND_MAX may be the largest int, where an integer addition
    // would overflow.
    return (float)((double)rand() / ((double)RAND_MAX + 1.0));
}

bool isTuningId(int32_t id)
{
    // Treats the string and horn tables as one run of ids, so any id placed between them would
    // count as tuning too.
    return id >= kStringTuningFirst && id <= kHornTuningLast;
}

// What the random preset sets after drawing every value: offset + scale * u,
// in this order. They keep a random program playable: full velocity
// response, centred tunings, free-running LFOs, the output EQ off, middle
// polyphony, a short attack and gains that sound.
constexpr struct {
    // A scale of 0 gives a fixed value; otherwise the value is drawn from a narrowed range, such
    // as 0.34 to 0.84 for kMasterGain.
    int32_t id;
    float offset;
    float scale;
} kRandomFixes[] = {
    {kPluckVelo, 1.f, 0.f},     {kNoiseVelo, 1.f, 0.f},      {kLipsVelo, 1.f, 0.f},  {kStringCoarse, 0.5f, 0.f},
    {kStringFine, 0.5f, 0.f},   {kHornCoarse, 0.5f, 0.f},    {kHornFine, 0.5f, 0.f}, {kMasterPitch, 0.5f, 0.f},
    {kLfo1Sync, 0.f, 0.f},      {kLfo2Sync, 0.f, 0.f},       {kOutputEqOn, 0.f, 0.f}, {kPoly, 0.5f, 0.f},
    {kEnvA, 0.f, 0.5f},         {kStringStiffness, 0.f, 0.9f}, {kMasterGain, 0.34f, 0.5f},
    {kPluckGain, 0.34f, 0.5f},  {kLfo2Rate, 0.f, 0.5f},
};

// The draws that set a random program's level, each held to the range
// 0..most (u x most in place of u): the string's and the horn's gains, the
// cross-modulations that feed each into the other, the noise into the horn
// and the body EQ's resonance. Drawn over their whole ranges, they sent
// most random programs past full scale; held so, about one in a hundred
// comes near it.
constexpr struct {
    int32_t id;
    float most;
} kRandomLevelRanges[] = {
    {kStringGain, 0.22f}, {kHornGain, 0.11f}, {kStringXm, 0.3f}, {kHornXm, 0.2f}, {kNoiseHorn, 0.5f},
    {kEq2, 0.4f},
};

float randomDraw(int32_t id)
{
    const float u = uniform();
    for (const auto& range : kRandomLevelRanges)
        if (range.id == id)
            return range.most * u;
    return u;
}

// The ids the deviated preset leaves alone (besides the tuning tables).
constexpr int32_t kDeviateKeeps[] = {kLfo1Sync,   kLfo2Sync,   kPluckVelo, kNoiseVelo, kLipsVelo,  kStringCoarse,
                                     kStringFine, kHornCoarse, kHornFine,  kEnvA,      kPoly,      kMasterGain,
                                     kMasterPitch, kOutputEqOn};
constexpr float kDeviation = 0.23f;

// The deviations that could raise the level move down only, by up to 23 %
// of the value: the gains, the cross-modulations, the noise levels, the
// body EQ's resonance and the horn's B+R (the reflection that keeps its
// bore ringing). Moved both ways, a loud factory preset went past full
// scale.
constexpr int32_t kDeviateDownOnly[] = {kPluckGain, kStringGain, kHornGain, kStringXm, kHornXm,
                                        kNoiseString, kNoiseHorn, kEq2, kHornBr};

// v moved by up to 23 % of itself, with the draw u, within 0..1.
float deviated(int32_t id, float v, float u)
{
    float step = 2.f * u - 1.f;
    for (int32_t down : kDeviateDownOnly)
        if (down == id)
            step = -u;
    const float moved = v + kDeviation * v * step;
    return moved < 0.f ? 0.f : moved > 1.f ? 1.f : moved;
}

bool deviateKeeps(int32_t id)
{
    if (isTuningId(id))
        return true;
    for (int32_t kept : kDeviateKeeps)
        if (kept == id)
            return true;
    return false;
}

// The modulation sends of the two LFOs and the envelope.
constexpr int32_t kFirstModulation = kLfo1ToLfo2;
// The reset clears every id from the first to this one, so a parameter numbered in between would
// be cleared with them.
constexpr int32_t kLastModulation = kEnv1ToAm2;
constexpr float kTuningCentre = 0.5f;

void openFolder(const std::string& folder, CFrame* frame, const char* unavailable)
{
    if (!Platform::exploreDirectory(folder.c_str()))
        showDialogue(frame, " Warning! ", unavailable, nullptr);
}

void deleteMidiMap(CPlectrane& plugin, CFrame* frame)
{
    // Only the current program's links are emptied: no source, and the full range 0 to 127.
    for (MidiLink& link : plugin.currentProgram().links)
        link = MidiLink{MidiLink::kNone, 0, 127};
    showDialogue(frame, "All MIDI CC, Aftertouch and Velocity links cleared.", "Done", nullptr);
}
} // namespace

void randomPreset(CPlectrane& plugin)
{
    for (int32_t id = 0; id < kHostCount; ++id)
        if (!isTuningId(id))
            plugin._setParam(id, randomDraw(id));
    for (const auto& fix : kRandomFixes)
        plugin._setParam(fix.id, fix.scale > 0.f ? fix.offset + fix.scale * uniform() : fix.offset);
    char letters[4];
    letters[0] = (char)('A' + rand() % 26);
    letters[1] = (char)('a' + rand() % 26);
    letters[2] = (char)('a' + rand() % 26);
    letters[3] = 0;
    char name[24];
    snprintf(name, sizeof name, "Random %s", letters);
    plugin.setProgramName(name);
}

void deviatePreset(CPlectrane& plugin)
{
    for (int32_t id = 0; id < kHostCount; ++id) {
        if (deviateKeeps(id))
            continue;
        plugin.setParameter(id, deviated(id, plugin._getParam(id), uniform()));
    }
}

bool run(int32_t entry, CPlectrane& plugin, CFrame* frame)
{
    switch (entry) {
    case kOpenPresetFolder:
        openFolder(Platform::getPresetsDirectory(), frame, " Presets folder not available ");
        return false;
    case kOpenSkinFolder:
        openFolder(Platform::getAppDataDirectory(), frame, " Plugin data folder not available ");
        return false;
    case kDeleteMidiMap:
        deleteMidiMap(plugin, frame);
        return false;
    case kRandomPreset:
        randomPreset(plugin);
        // The one action that renames the program, hence the only true.
        return true;
    case kDeviatePreset:
        deviatePreset(plugin);
        return false;
    case kResetModulations:
        for (int32_t id = kFirstModulation; id <= kLastModulation; ++id)
            plugin._setParam(id, 0.f);
        return false;
    case kResetTuning:
        for (int32_t id = kStringTuningFirst; id <= kHornTuningLast; ++id)
            plugin._setParam(id, kTuningCentre);
        return false;
    default:
        return false;
    }
}
} // namespace SetupActions
