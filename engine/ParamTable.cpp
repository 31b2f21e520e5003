// The parameter table and the texts made from it.
#include "ParamTable.h"
#include "ParamId.h"

#include "truncSat.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using F = ParamForm;

// The number has meaning while kind is Value; paramDefault returns 0 for the other two kinds
// without looking at it.
struct DefaultValue {
    ParamDefault kind;
    float value;
};

constexpr DefaultValue def(float v) { return {ParamDefault::Value, v}; }
// For ids that keep a live value which init must not overwrite, such as 89 and 91 to 94. kNoValue
// differs in that the id stores nothing at all.
constexpr DefaultValue kNotSet{ParamDefault::NotSet, 0.0f};
constexpr DefaultValue kNoValue{ParamDefault::None, 0.0f};

// Row flags.
constexpr unsigned kNumbered = 1; // name is a "%02d" pattern, numbered from 01 at the row's first id
constexpr unsigned kViaHost = 2;  // the display reads the value through the host getter

// One row per id, or per run of ids that share everything: a row covers the
// ids from its own up to the next row's.
struct ParamRow {
    // The row's last id is not stored: rowEnd takes it from the next row's first, so inserting or
    // moving a row also changes the extent of the row before it.
    int first;
    // With kNumbered this string is used as the snprintf format, so it must hold exactly one int
    // conversion. Without the flag it is copied as it stands, and a percent sign in it would be
    // shown literally.
    const char* name;
    const char* key; // nullptr: not stored in presets
    const char* unit;
    DefaultValue defaultValue;
    ParamForm form;
    // Rows that need no flag leave the field out and get 0.
    unsigned flags = 0;
};

// Rows must stay in ascending order of first. Splitting an id off a run takes two rows: 96 covers
// 96 to 131 because 132 starts its own row, and 133 then begins the second numbered run.
constexpr ParamRow kRows[] = {
    {0, "LFO1 rate", "param_lfo1_rate", "", def(0.1f), F::LfoRate},
    {1, "LFO1 type", "param_lfo1_type", "", def(0.0f), F::LfoType},
    {2, "LFO1 sync", "param_lfo1_sync", "", def(0.0f), F::LfoSync},
    {3, "LFO2 rate", "param_lfo2_rate", "", def(0.0f), F::LfoRate},
    {4, "LFO2 type", "param_lfo2_type", "", def(0.0f), F::LfoType},
    {5, "LFO2 sync", "param_lfo2_sync", "", def(0.0f), F::LfoSync},
    {6, "Pluck Velo", "param_string_pluck_velo_sense", "", def(1.0f), F::Number},
    {7, "Pluck Symm", "param_string_pluck_symmetry", "", def(0.0f), F::Number},
    {8, "Pluck Width", "param_string_pluck_width", "", def(0.0f), F::Number},
    {9, "Pluck Floor", "param_string_pluck_smoothness", "", def(0.0f), F::Number},
    {10, "Pluck Gain", "param_string_pluck_level", "", def(0.0f), F::Number},
    {11, "Noise freq", "param_noise_freq", "", def(0.4f), F::Number},
    {12, "Noise bw", "param_noise_bw", "", def(0.1f), F::Number},
    {13, "Noise Ktk", "param_noise_keytrack", "", def(0.4f), F::Tracking},
    {14, "Noise velo", "param_noise_velo_sense", "", def(1.0f), F::Number},
    {15, "Noise String", "param_noise_string_level", "", def(0.4f), F::Number},
    {16, "Noise Horn", "param_noise_horn_level", "", def(0.0f), F::Number},
    {17, "Lips am1", "param_horn_am1_detune", "cents", def(0.0f), F::LipDetune},
    {18, "Lips am2", "param_horn_am2_detune", "cents", def(0.0f), F::LipDetune},
    {19, "Lips Resonance", "param_offset", "", def(0.0f), F::Number},
    {20, "Lips PE", "param_pressure", "energy", def(0.0f), F::OnOff},
    {21, "Lips B+R", "param_feedback1", "", def(0.0f), F::Number},
    {22, "Lips Ktk", "param_offset_keytrack", "", def(0.0f), F::Tracking},
    {23, "Lips Velo", "param_horn_velo_sense", "", def(1.0f), F::Number},
    {24, "Glide", "param_string_feedback", "", def(0.9999999f), F::Number},
    {25, "String Ktk", "param_string_feedback_keytrack", "", def(0.5f), F::Tracking},
    {26, "String LP", "param_string_lpf", "", def(0.0f), F::LowPass},
    {27, "String HP", "param_string_hpf", "", def(0.0f), F::HighPass},
    {28, "String coarse", "param_string_coarse_tune", "semi", def(0.5f), F::Coarse},
    {29, "String fine", "param_string_fine_tune", "cents", def(0.5f), F::Fine},
    {30, "String SM", "param_string_self_modulation", "", def(0.0f), F::OnOff},
    {31, "String Wi", "param_string_wave_inversion", "", def(0.0f), F::OnOff},
    {32, "String CP", "param_string_couple_on", "", def(0.0f), F::OnOff},
    {33, "String Gain", "param_string_output", "", def(0.0f), F::Number},
    {34, "String Pan", "param_string_pan", "", def(0.0f), F::Pan},
    {35, "String FX", "param_string_fx_send", "", def(1.0f), F::Number},
    {36, "String XM", "param_xm_to_horn", "", def(0.0f), F::Number},
    {37, "Horn B+R", "param_feedback2", "", def(0.0f), F::Number},
    {38, "Horn LP", "param_lpf", "", def(0.7f), F::Number},
    {39, "Horn coarse", "param_horn_coarse_tune", "semi", def(0.5f), F::Coarse},
    {40, "Horn fine", "param_horn_fine_tune", "cents", def(0.5f), F::Fine},
    {41, "Horn SM", "param_horn_self_modulation", "", def(0.0f), F::SelfModulation},
    {42, "Horn Wi", "param_horn_wave_inversion", "", def(0.0f), F::OnOff},
    {43, "Horn Gain", "param_horn_output", "", def(0.4f), F::Number},
    {44, "Horn Pan", "param_horn_pan", "", def(0.0f), F::Pan},
    {45, "Horn FX", "param_horn_fx_send", "", def(1.0f), F::Number},
    {46, "Horn XM", "param_xm_to_string", "", def(0.0f), F::Number},
    {47, "Env A", "param_a", "ms", def(0.0f), F::Time},
    {48, "Env D", "param_d", "ms", def(0.1f), F::Time},
    {49, "Env S", "param_s", "%", def(0.9f), F::Sustain},
    {50, "Env R", "param_r", "ms", def(0.0f), F::Time},
    {51, "EQ 1", "param_eq_1", "", def(0.4f), F::Number},
    {52, "EQ 2", "param_eq_2", "", def(0.4f), F::Number},
    {53, "EQ on", "param_eq_on", "", def(1.0f), F::OnOff},
    {54, "FX 1", "param_fx_1", "", def(0.3f), F::Number},
    {55, "FX 2", "param_fx_2", "", def(0.7f), F::Number},
    {56, "FX 3", "param_fx_3", "", def(0.9f), F::Number},
    {57, "FX on", "param_fx_on", "", def(1.0f), F::OnOff},
    {58, "Poly", "param_max_voices", "", def(1.0f), F::Voices},
    {59, "Master Gain", "param_master_gain", "", def(0.0f), F::Number},
    {60, "lfo1 to lfo2", "param_lfo1_send_LFO_2_rate", "", def(0.0f), F::Number, kViaHost},
    {61, "lfo1 to noise fq", "param_lfo1_send_noise_fq", "", def(0.0f), F::Number, kViaHost},
    {62, "lfo1 to noise horn", "param_lfo1_send_noise_horn", "", def(0.0f), F::Number, kViaHost},
    {63, "lfo1 to am2", "param_lfo1_send_horn_am2_pitch", "", def(0.0f), F::Number, kViaHost},
    {64, "lfo1 to lips", "param_lfo1_send_lips_brite", "", def(0.0f), F::Number, kViaHost},
    {65, "lfo1 to horn pitch", "param_lfo1_send_horn_pitch", "", def(0.0f), F::Number, kViaHost},
    {66, "lfo2 to lfo1", "param_lfo2_send_LFO_1_rate", "", def(0.0f), F::Number, kViaHost},
    {67, "lfo2 to noise string", "param_lfo2_send_noise_string", "", def(0.0f), F::Number, kViaHost},
    {68, "lfo2 to Lips A", "param_lfo2_send_lips_A", "", def(0.0f), F::Number, kViaHost},
    {69, "lfo2 string gain", "param_lfo2_send_string_gain", "", def(0.0f), F::Number, kViaHost},
    {70, "lfo2 to XM 2", "param_lfo2_send_horn_XM", "", def(0.0f), F::Number, kViaHost},
    {71, "lfo2 to string pitch", "param_lfo2_send_string_pitch", "", def(0.0f), F::Number, kViaHost},
    {72, "env1 to XM 2", "param_Env1_send_horn_XM", "", def(0.0f), F::Number, kViaHost},
    {73, "env1 to XM 1", "param_Env1_send_string_XM", "", def(0.0f), F::Number, kViaHost},
    {74, "env1 to lfo1", "param_Env1_send_LFO_1_rate", "", def(0.0f), F::Number, kViaHost},
    {75, "env1 to lfo2", "param_Env1_send_LFO_2_rate", "", def(0.0f), F::Number, kViaHost},
    {76, "env1 to noise horn", "param_Env1_send_noise_horn", "", def(0.0f), F::Number, kViaHost},
    {77, "env1 to am2", "param_Env1_send_horn_am2_pitch", "", def(0.0f), F::Number, kViaHost},
    {78, "Lips A", "param_a_offset", "", def(0.0f), F::Number},
    {79, "Lips R", "param_r_offset", "", def(0.0f), F::Number},
    {80, "Horn Ktk", "param_horn_keytrack", "", def(0.5f), F::Tracking},
    {81, "8a Transpose", "param_8a", "", def(1.0f), F::OnOff},
    {82, "Master pitch", "param_tuning", "", def(0.0f), F::MasterPitch},
    {83, "PB range", "param_pitchBd", "", def(0.0f), F::Number},
    {84, "LFOs as ENV", "param_single_lfo", "", def(0.0f), F::LfoMode},
    {85, "Pluck rand", "param_randomize", "", def(0.0f), F::Number},
    {86, "EQ ab", "param_eq_ab", "", def(0.0f), F::Number},
    {87, "FX ab", "param_fx_ab", "", def(1.0f), F::Number},
    {88, "Legato", "param_legato", "", def(0.0f), F::Legato},
    {89, "String DC", "param_DC_String", "", kNotSet, F::OnOff},
    {90, "Lips ++AM", "param_moreAM", "", def(0.0f), F::OnOff},
    {91, "Unused", "param_extra8", "", kNotSet, F::Number},
    {92, "String Stiffness", "param_stiffness", "", kNotSet, F::Number},
    {93, "SA algo", "param_a_lp_smoother", "", kNotSet, F::OnOff},
    {94, "Horn PTH track", "param_fix_horn", "", kNotSet, F::PitchTrack},
    {95, "Add Wave to Noise", "param_Wave_to_Noise", "", def(0.0f), F::Wave},
    {96, "StrAdj %02d", "tuning_array", "", def(0.5f), F::Tuning, kNumbered},
    {132, "internal", "tuning_array", "", def(0.5f), F::Number},
    {133, "HrnAdj %02d", "tuning_array", "", def(0.5f), F::Tuning, kNumbered},
    {169, "internal", "tuning_array", "", def(0.5f), F::Number},
    {170, "dB Low Shelf", "param_eq_GLs", "", def(0.0f), F::ShelfGain},
    {171, "Hz Low Shelf", "param_eq_FLs", "", def(0.0f), F::LowCorner},
    {172, "dB Hi Shelf", "param_eq_GHs", "", def(0.0f), F::ShelfGain},
    {173, "Hz Hi Shelf", "param_eq_FHs", "", def(0.0f), F::HighCorner},
    {174, "dB Main", "param_eq_G2", "", def(0.0f), F::ShelfGain},
    {175, "LH Bal", "param_eq_pwr", "", def(0.0f), F::ShelfGain},
    {176, "Mode ab", "param_ap_ab", "", def(0.0f), F::EqPosition},
    {177, "AP EQ on", "param_ap_on", "", def(0.0f), F::Number},
    {178, "internal", nullptr, "", kNoValue, F::None},
    {179, "Gain Macro", nullptr, "", def(0.5f), F::GainMacro},
    {180, "XM Modif", nullptr, "", def(0.5f), F::XmMacro},
    {181, "internal", nullptr, "", def(0.0f), F::None},
    {182, "internal", nullptr, "", kNoValue, F::None},
};

constexpr int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));

// One past the last id of row r. Row 96 ends at 132 and so holds 36 ids; the last row has no
// successor and ends at the table size, 183.
constexpr int rowEnd(int r) { return r + 1 < kRowCount ? kRows[r + 1].first : ParamTableSize::kIdCount; }

// Starting at 0, strictly ascending and ending at kIdCount is enough: since a row ends where the
// next begins, there can be neither a gap nor an overlap.
constexpr bool rowsCoverAllIds()
{
    if (kRows[0].first != 0)
        return false;
    // A duplicate or out-of-order first makes a row's end no greater than its start. For the last
    // row the end is kIdCount, so this also rejects a first id beyond the table.
    for (int r = 0; r < kRowCount; r++)
        if (rowEnd(r) <= kRows[r].first)
            return false;
    return true;
}
static_assert(rowsCoverAllIds(), "the rows must cover ids 0..182 in order");

// Row index of every id.
constexpr std::array<uint8_t, ParamTableSize::kIdCount> buildRowOfId()
{
    // The braces are needed for evaluation at compile time. Because the rows cover the whole
    // range, each zero is then overwritten by the loop below.
    std::array<uint8_t, ParamTableSize::kIdCount> rowOf{};
    for (int r = 0; r < kRowCount; r++)
        for (int id = kRows[r].first; id < rowEnd(r); id++)
            rowOf[id] = uint8_t(r);
    // A row index fits in uint8_t: rows start at distinct ids below 183, so there can be at most
    // 183 of them.
    return rowOf;
}
constexpr std::array<uint8_t, ParamTableSize::kIdCount> kRowOfId = buildRowOfId();

constexpr bool inTable(int id) { return id >= 0 && id < ParamTableSize::kIdCount; }

// Returns nullptr outside 0 to 182, and the public functions below turn that into their fallback.
// The lookup is two array reads, and the row lives as long as the program.
const ParamRow* rowOf(int id) { return inTable(id) ? &kRows[kRowOfId[id]] : nullptr; }

// Ids 0..95 and 170..177 have a key of their own, in this order.
constexpr int kOwnKeyRuns[][2] = {{0, 96}, {170, 178}};

// Flattens the two half-open id runs into one list. n carries on from one run to the next, so id
// 170 lands at index 96 and id 177 at index 103; the order is part of the contract stated for list
// in the header.
constexpr std::array<const char*, ParamTableSize::kPresetKeyCount> buildKeyList()
{
    std::array<const char*, ParamTableSize::kPresetKeyCount> keys{};
    int n = 0;
    for (const auto& run : kOwnKeyRuns)
        for (int id = run[0]; id < run[1]; id++)
            keys[n++] = kRows[kRowOfId[id]].key;
    return keys;
}

// 96 ids plus 8 ids make the 104 entries of the list. With fewer, buildKeyList would leave null
// pointers at the end; with more, it would write past the array. A change to kOwnKeyRuns therefore
// needs kPresetKeyCount changed with it.
constexpr bool keyListIsFull()
{
    int n = 0;
    for (const auto& run : kOwnKeyRuns)
        n += run[1] - run[0];
    return n == ParamTableSize::kPresetKeyCount;
}
static_assert(keyListIsFull(), "the key runs must fill the key list");

// The named ids against the rows: each name sits at the id whose row carries
// that parameter's name.
constexpr bool sameText(const char* a, const char* b)
{
    // Stops at the first difference or at the end of a. Usable in static_assert, which strcmp is
    // not guaranteed to be.
    while (*a && *a == *b) {
        a++;
        b++;
    }
    // Compares the characters the loop stopped on. Two equal strings stop on their terminators; a
    // mere prefix, such as "Env" against "Env A", stops on a terminator and a space and is
    // unequal.
    return *a == *b;
}

// Compares with the row's raw name, so an id inside a numbered run matches the pattern "StrAdj
// %02d", not "StrAdj 02". An id outside the table is not a constant expression here and stops the
// build.
constexpr bool namedAt(int id, const char* name) { return sameText(kRows[kRowOfId[id]].name, name); }

namespace P = ParamIds;
// The match is exact, including case and spaces. Changing a displayed name in kRows needs the same
// change in these assertions, and moving a row needs the constant in ParamIds moved too.
static_assert(namedAt(P::kLfo1Rate, "LFO1 rate") && namedAt(P::kLfo1Type, "LFO1 type") && namedAt(P::kLfo1Sync, "LFO1 sync")
              && namedAt(P::kLfo2Rate, "LFO2 rate") && namedAt(P::kLfo2Type, "LFO2 type") && namedAt(P::kLfo2Sync, "LFO2 sync"));
static_assert(namedAt(P::kPluckVelo, "Pluck Velo") && namedAt(P::kPluckSymm, "Pluck Symm") && namedAt(P::kPluckWidth, "Pluck Width")
              && namedAt(P::kPluckFloor, "Pluck Floor") && namedAt(P::kPluckGain, "Pluck Gain"));
static_assert(namedAt(P::kNoiseFreq, "Noise freq") && namedAt(P::kNoiseBw, "Noise bw") && namedAt(P::kNoiseKtk, "Noise Ktk")
              && namedAt(P::kNoiseVelo, "Noise velo") && namedAt(P::kNoiseString, "Noise String") && namedAt(P::kNoiseHorn, "Noise Horn"));
static_assert(namedAt(P::kLipsAm1, "Lips am1") && namedAt(P::kLipsAm2, "Lips am2") && namedAt(P::kLipsResonance, "Lips Resonance")
              && namedAt(P::kLipsPe, "Lips PE") && namedAt(P::kLipsBr, "Lips B+R") && namedAt(P::kLipsKtk, "Lips Ktk")
              && namedAt(P::kLipsVelo, "Lips Velo"));
static_assert(namedAt(P::kGlide, "Glide") && namedAt(P::kStringKtk, "String Ktk") && namedAt(P::kStringLp, "String LP")
              && namedAt(P::kStringHp, "String HP") && namedAt(P::kStringCoarse, "String coarse") && namedAt(P::kStringFine, "String fine")
              && namedAt(P::kStringSm, "String SM") && namedAt(P::kStringWi, "String Wi") && namedAt(P::kStringCp, "String CP")
              && namedAt(P::kStringGain, "String Gain") && namedAt(P::kStringPan, "String Pan") && namedAt(P::kStringFx, "String FX")
              && namedAt(P::kStringXm, "String XM"));
static_assert(namedAt(P::kHornBr, "Horn B+R") && namedAt(P::kHornLp, "Horn LP") && namedAt(P::kHornCoarse, "Horn coarse")
              && namedAt(P::kHornFine, "Horn fine") && namedAt(P::kHornSm, "Horn SM") && namedAt(P::kHornWi, "Horn Wi")
              && namedAt(P::kHornGain, "Horn Gain") && namedAt(P::kHornPan, "Horn Pan") && namedAt(P::kHornFx, "Horn FX")
              && namedAt(P::kHornXm, "Horn XM"));
static_assert(namedAt(P::kEnvA, "Env A") && namedAt(P::kEnvD, "Env D") && namedAt(P::kEnvS, "Env S") && namedAt(P::kEnvR, "Env R"));
static_assert(namedAt(P::kEq1, "EQ 1") && namedAt(P::kEq2, "EQ 2") && namedAt(P::kEqOn, "EQ on") && namedAt(P::kFx1, "FX 1")
              && namedAt(P::kFx2, "FX 2") && namedAt(P::kFx3, "FX 3") && namedAt(P::kFxOn, "FX on") && namedAt(P::kPoly, "Poly")
              && namedAt(P::kMasterGain, "Master Gain"));
static_assert(namedAt(P::kLfo1ToLfo2, "lfo1 to lfo2") && namedAt(P::kLfo1ToNoiseFreq, "lfo1 to noise fq")
              && namedAt(P::kLfo1ToNoiseHorn, "lfo1 to noise horn") && namedAt(P::kLfo1ToAm2, "lfo1 to am2")
              && namedAt(P::kLfo1ToLips, "lfo1 to lips") && namedAt(P::kLfo1ToHornPitch, "lfo1 to horn pitch"));
static_assert(namedAt(P::kLfo2ToLfo1, "lfo2 to lfo1") && namedAt(P::kLfo2ToNoiseString, "lfo2 to noise string")
              && namedAt(P::kLfo2ToLipsA, "lfo2 to Lips A") && namedAt(P::kLfo2ToStringGain, "lfo2 string gain")
              && namedAt(P::kLfo2ToXm2, "lfo2 to XM 2") && namedAt(P::kLfo2ToStringPitch, "lfo2 to string pitch"));
static_assert(namedAt(P::kEnv1ToXm2, "env1 to XM 2") && namedAt(P::kEnv1ToXm1, "env1 to XM 1") && namedAt(P::kEnv1ToLfo1, "env1 to lfo1")
              && namedAt(P::kEnv1ToLfo2, "env1 to lfo2") && namedAt(P::kEnv1ToNoiseHorn, "env1 to noise horn")
              && namedAt(P::kEnv1ToAm2, "env1 to am2"));
static_assert(namedAt(P::kLipsA, "Lips A") && namedAt(P::kLipsR, "Lips R") && namedAt(P::kHornKtk, "Horn Ktk")
              && namedAt(P::kOctaveTranspose, "8a Transpose") && namedAt(P::kMasterPitch, "Master pitch") && namedAt(P::kPbRange, "PB range")
              && namedAt(P::kLfosAsEnv, "LFOs as ENV") && namedAt(P::kPluckRand, "Pluck rand") && namedAt(P::kEqAb, "EQ ab")
              && namedAt(P::kFxAb, "FX ab") && namedAt(P::kLegato, "Legato"));
static_assert(namedAt(P::kStringDc, "String DC") && namedAt(P::kLipsMoreAm, "Lips ++AM") && namedAt(P::kUnused, "Unused")
              && namedAt(P::kStringStiffness, "String Stiffness") && namedAt(P::kSaAlgo, "SA algo")
              && namedAt(P::kHornPitchTrack, "Horn PTH track") && namedAt(P::kWaveToNoise, "Add Wave to Noise"));
// Pins the layout of the two tuning blocks. Each has kTuningCount = 37 ids: 36 numbered ones and a
// closing "internal" one. 96 + 37 = 133 starts the second block, and 133 + 37 = 170 is kCellCount,
// where the output EQ ids begin.
static_assert(namedAt(P::kStringTuningFirst, "StrAdj %02d") && namedAt(P::kStringTuningLast - 1, "StrAdj %02d")
              && namedAt(P::kStringTuningLast, "internal") && namedAt(P::kHornTuningFirst, "HrnAdj %02d")
              && namedAt(P::kHornTuningLast - 1, "HrnAdj %02d") && namedAt(P::kHornTuningLast, "internal")
              && P::kStringTuningFirst + P::kTuningCount == P::kHornTuningFirst && P::kHornTuningLast + 1 == P::kCellCount
              && P::kHornTuningFirst + P::kTuningCount == P::kCellCount);
// The last part ties kHostCount to the id after kOutputEqOn: 177 + 1 = 178.
static_assert(namedAt(P::kLowShelfGain, "dB Low Shelf") && namedAt(P::kLowShelfFreq, "Hz Low Shelf")
              && namedAt(P::kHighShelfGain, "dB Hi Shelf") && namedAt(P::kHighShelfFreq, "Hz Hi Shelf")
              && namedAt(P::kEqMainGain, "dB Main") && namedAt(P::kEqBalance, "LH Bal") && namedAt(P::kEqMode, "Mode ab")
              && namedAt(P::kOutputEqOn, "AP EQ on") && P::kOutputEqOn + 1 == P::kHostCount);
// An id added after 182 needs both kLastId and kIdCount raised, or this fails.
static_assert(namedAt(P::kNoEffect, "internal") && namedAt(P::kGainMacro, "Gain Macro") && namedAt(P::kXmModif, "XM Modif")
              && namedAt(P::kSubOsc, "internal") && namedAt(P::kPresetMenuTag, "internal") && P::kLastId + 1 == ParamTableSize::kIdCount);

// A text being built, bounded by its own buffer. Numbers always use '.' as
// the decimal point, whatever locale the host process has set.
class Text {
public:
    // Sets up the invariant that buf_[len_] is the terminator; the rest of the buffer stays
    // uninitialised and is not read.
    Text() { buf_[0] = 0; }

    // Appends, and returns the object so that calls can be chained. Text beyond 127 characters is
    // dropped silently, and the result stays terminated.
    Text& put(const char* s)
    {
        // The + 1 reserves the byte for the terminator written after the loop.
        while (*s && len_ + 1 < sizeof(buf_))
            buf_[len_++] = *s++;
        buf_[len_] = 0;
        return *this;
    }

    // snprintf follows the process locale, so the number is printed into a scratch buffer and its
    // decimal point put right before it is appended. The largest float has 39 digits before the
    // point, which with a sign, the point and the three decimals used at most here stays below 64
    // characters.
    Text& fixed(double x, int decimals)
    {
        char tmp[64];
        snprintf(tmp, sizeof(tmp), "%.*f", decimals, x);
        usePoint(tmp);
        return put(tmp);
    }

    // minDigits is a minimum width filled with zeros: 7 with a width of 2 gives "07". The default
    // of 1 adds no padding.
    Text& integer(long long n, int minDigits = 1)
    {
        char tmp[32];
        snprintf(tmp, sizeof(tmp), "%0*lld", minDigits, n);
        return put(tmp);
    }

    // paramDisplay uses this to find out that formatValue matched no case, so a form must leave
    // the text untouched when its value selects nothing.
    bool empty() const { return len_ == 0; }

    void copyTo(char* text, size_t size) const
    {
        if (!text || size == 0)
            return;
        // Leaves room for the terminator: 11 characters into a buffer of size 8 copy 7 and then
        // write the 0 at index 7.
        size_t n = len_ < size - 1 ? len_ : size - 1;
        memcpy(text, buf_, n);
        text[n] = 0;
    }

private:
    static void usePoint(char* s)
    {
        // Read on each call rather than cached, since the host may change the locale between two
        // calls.
        const lconv* lc = localeconv();
        const char* dp = lc ? lc->decimal_point : nullptr;
        if (!dp || !*dp || strcmp(dp, ".") == 0)
            return;
        // printf writes at most one decimal point and no digit grouping with this format, so one
        // replacement is enough. A text without decimals has no point and is left as it is.
        if (char* at = strstr(s, dp)) {
            size_t dpLen = strlen(dp);
            *at = '.';
            // The locale's point can be longer than one byte, so the tail is moved up against the
            // '.'. The ranges overlap, hence memmove, and the + 1 carries the terminator along.
            memmove(at + 1, at + dpLen, strlen(at + dpLen) + 1);
        }
    }

    char buf_[128]; // longer than any text of a float value
    size_t len_ = 0;
};

// The text of a value in its form. Thresholds written in double precision
// (0.1, 0.3, 0.7, 0.9, 0.4999, 0.5001, 0.495, 0.505) compare the value
// widened to double; all others and all arithmetic are single precision.
void formatValue(Text& t, ParamForm form, int id, float v, const ParamReader& reader)
{
    // The widening matters at the borders: 0.1f is slightly above the double 0.1 and 0.7f slightly
    // below the double 0.7, so writing an f after a threshold, or dropping one, can change the
    // text of exactly that value.
    const double d = v;
    switch (form) {
    case F::Number:
        t.fixed(v, 2);
        break;
    case F::OnOff:
        t.put(switchIsOn(id, v) ? "ON" : "OFF");
        break;
    // Used for ids 0 and 3, whose sync values are ids 2 and 5. A free rate runs from 0.01 to
    // 21.00: v = 0.1 gives 0.2099 + 0.01, shown as "0.22". A synced one runs from "X 1" to "X 12":
    // v = 0.5 gives 5.5 + 1.5 = 7, "X 7".
    case F::LfoRate:
        // The LFO's sync id follows its rate and type ids.
        if (reader.value(id + 2) == 0.0f)
            t.fixed(v * v * 20.99f + 0.01f, 2);
        else
            t.put("X ").integer(truncToInt(11.0f * v + 1.5f));
        break;
    case F::LfoType: {
        static const char* const kTypes[] = {"SIN", "TRI", "SQR", "RAMP UP", "RAMP DOWN"};
        // Rounds to the nearest of five steps: 0.25 gives 1.5, truncated to 1, "TRI". An index
        // outside the names adds no text, which paramDisplay shows as "unknown".
        int n = truncToInt(4.0f * v + 0.5f);
        if (n >= 0 && n < 5)
            t.put(kTypes[n]);
        break;
    }
    // The borders are the points where 5 v + 0.5 reaches the next whole number, in line with the
    // sync index described in LfoSync.h: 0.4 gives 2.5, index 2, "1/8T".
    case F::LfoSync:
        t.put(d < 0.1 ? "OFF" : d < 0.3 ? "1/8" : v < 0.5f ? "1/8T" : d < 0.7 ? "1/16" : d < 0.9 ? "1/16T" : "1/32");
        break;
    // The sign or side is written as text and the magnitude is computed positive in both branches:
    // 0.75 gives "+0.50" or "R=0.50", 0.25 gives "-0.50" or "L=0.50". The narrow band around 0.5
    // absorbs values that miss the centre by rounding, and its leading space keeps the digits
    // aligned with signed ones.
    case F::Tracking:
    case F::Pan: {
        const bool pan = form == F::Pan;
        if (d > 0.5001)
            t.put(pan ? "R=" : "+").fixed(2.0f * v - 1.0f, 2);
        else if (d >= 0.4999)
            t.put(" 0.00");
        else
            t.put(pan ? "L=" : "-").fixed(1.0f - 2.0f * v, 2);
        break;
    }
    case F::LipDetune:
        t.fixed(200.0f * v - 100.0f, 1);
        break;
    case F::LowPass:
        if (v >= 0.99f)
            t.put("OFF");
        else
            t.fixed(v, 2);
        break;
    case F::HighPass:
        if (v > 0.01f)
            t.fixed(v, 2);
        else
            t.put("OFF");
        break;
    // The 12 is subtracted after truncation so that negative results round to the nearest semitone
    // as well. v = 0.27 gives 6.98, then 6, then -6; subtracting first would give -5.02 and
    // truncate to -5. The cast to long long keeps the subtraction from overflowing for an extreme
    // int.
    case F::Coarse:
        t.integer((long long)truncToInt(24.0f * v + 0.5f) - 12);
        break;
    // Same order as for the semitones: 0.3 gives 60.5, truncated to 60, shown as "-40".
    case F::Fine:
        t.integer((long long)truncToInt(200.0f * v + 0.5f) - 100);
        break;
    case F::SelfModulation:
        t.put(v < 0.25f ? "N" : v < 0.75f ? "A" : "B");
        break;
    // A square law gives finer control of short times: 0.1 is 20.00 ms, 0.5 is 500.00 ms and 1 is
    // 2000.00 ms.
    case F::Time:
        t.fixed(v * v * 2000.0f, 2);
        break;
    case F::Sustain:
        t.integer(truncToInt(100.0f * v + 0.5f));
        break;
    // Eight steps of two voices: 0 gives "2", 0.5 gives trunc(4.0) = 4 and so "10", 1 gives "16".
    case F::Voices: {
        int n = truncToInt(7.0f * v + 0.5f);
        if (n >= 0 && n <= 7)
            t.integer(2 * (n + 1));
        break;
    }
    case F::MasterPitch:
        t.fixed(200.0f * v - 100.0f, 0);
        break;
    case F::LfoMode: {
        // The text names the mode the engine runs for the value.
        static const char* const kModes[] = {"RUN = OFF", "DOWN 1", "UP 1", "DOWN 2", "UP 2", "UP 1 UP 2"};
        // The order of kModes must follow the mode numbers that lfoModeOf returns; 0.4 gives mode
        // 2, "UP 1".
        const int mode = lfoModeOf(v);
        if (mode >= 0 && mode <= 5)
            t.put(kModes[mode]);
        break;
    }
    case F::Legato:
        // The cases are trunc(v + 0.5) = 0 and 1, that is -1.5 < v < 1.5;
        // between them the one legato test decides, so that the text agrees
        // with the engine also just below 0.5, where v + 0.5 rounds up to 1.
        if (v > -1.5f && v < 1.5f)
            t.put(isLegatoValue(v) ? "Mono On" : "Poly On");
        break;
    // "Active" ends at 0.25, where 2 v + 0.5 reaches 1. Steps 1 and 2 share a text, so the change
    // at 0.75 is not visible.
    case F::PitchTrack: {
        int n = truncToInt(2.0f * v + 0.5f);
        if (n == 0)
            t.put("Active");
        else if (n == 1 || n == 2)
            t.put("No Tracking");
        break;
    }
    case F::Wave: {
        // The same upper limits as entries 1 to 5 of kNoiseWaveTypes in NoiseWave.h; change both
        // together, or the text names another type than noiseWaveTypeOf picks.
        static const float kUpTo[] = {0.936f, 0.952f, 0.968f, 0.984f, 1.0f};
        static const char* const kTypes[] = {"type 1", "type 2", "type 3", "type 4", "type 5"};
        if (v <= 0.92f) {
            // Stretches the sine's part of the range to 0.00 to 1.00, so 0.46 shows "0.50".
            t.fixed(v * 1.0869565f, 2); // v / 0.92
            break;
        }
        // The limits ascend and the first one not below v wins: 0.95 passes 0.936 and stops at
        // 0.952, "type 2". Above 1.0 none matches and the text stays empty.
        for (int i = 0; i < 5; i++)
            if (v <= kUpTo[i]) {
                t.put(kTypes[i]);
                break;
            }
        break;
    }
    // The scale runs downwards, 0.25 giving "25" and 0.75 giving "-25". Inside the band the result
    // is less than about half a cent, and without the separate case 0.504 would print as "-0".
    case F::Tuning:
        if (d >= 0.495 && d <= 0.505)
            t.put("0");
        else
            t.fixed(50.0f - 100.0f * v, 0);
        break;
    // The same line as OutputEqTargets::db, since (1 - 2 v)(-12) = 24 v - 12: 0 is "-12 dB", 0.5
    // is "0 dB" and 0.75 is "6 dB".
    case F::ShelfGain:
        t.fixed(24.0f * v - 12.0f, 0).put(" dB");
        break;
    // This and the next case repeat the corner formulas of OutputEqTargets and must change with
    // them. At 0.5 they give 775.00 and 1825.00 Hz.
    case F::LowCorner:
        t.fixed(v * v * 2900.0f + 50.0f, 2).put("  Hz");
        break;
    case F::HighCorner:
        t.fixed(v * v * 6900.0f + 100.0f, 2).put(" Hz");
        break;
    case F::EqPosition:
        t.put(isSaturationModeValue(v) ? "post limiter" : "pre limiter");
        break;
    // The macro's own value is not shown. The text depends on two other ids and goes stale when
    // either changes: with 0 and 0.4 it reads " Gain A 0.000<>0.400 B".
    case F::GainMacro:
        t.put(" Gain A ").fixed(reader.value(33), 3).put("<>").fixed(reader.value(43), 3).put(" B");
        break;
    case F::XmMacro:
        t.put("XM To B ").fixed(reader.value(36), 3).put("<>").fixed(reader.value(46), 3).put(" A");
        break;
    // Writes a real text, so ids without a form are not mistaken for an empty selection and shown
    // as "unknown".
    case F::None:
        t.fixed(0.0, 2);
        break;
    }
}

} // namespace

// The extern declaration in the header must be seen first: constexpr implies const, which would
// otherwise give this array internal linkage and hide it from other sources. It is filled at
// compile time, so static initialisers elsewhere can already read it.
constexpr std::array<const char*, ParamTableSize::kPresetKeyCount> list = buildKeyList();

int lfoModeOf(float v)
{
    // Does not clamp: a value outside 0 to 1 can give a mode outside 0 to 5, which is why
    // formatValue tests the range before indexing.
    return truncToInt(5.0f * v + 0.5f);
}

bool switchIsOn(int id, float v)
{
    return id == P::kLipsMoreAm ? v >= 0.5f : v > 0.5f;
}

// The result points to a string literal; callers must not free it. Null comes from two places, a
// missing row and a row with no key.
const char* paramKey(int id)
{
    const ParamRow* row = rowOf(id);
    return row ? row->key : nullptr;
}

void paramName(int id, char* text, size_t size)
{
    Text t;
    const ParamRow* row = rowOf(id);
    if (!row)
        t.put("internal");
    else if (row->flags & kNumbered) {
        char numbered[32];
        // Counts from the row's first id: 96 gives "StrAdj 01", 131 gives 131 - 96 + 1 = 36, and
        // 133 starts again with "HrnAdj 01".
        snprintf(numbered, sizeof(numbered), row->name, id - row->first + 1);
        t.put(numbered);
    } else
        t.put(row->name);
    t.copyTo(text, size);
}

void paramLabel(int id, char* text, size_t size)
{
    const ParamRow* row = rowOf(id);
    // The temporary Text lives to the end of the full expression, so copyTo still reads a valid
    // buffer.
    Text().put(row ? row->unit : "").copyTo(text, size);
}

void paramDisplay(int id, const ParamReader& reader, char* text, size_t size)
{
    Text t;
    const ParamRow* row = rowOf(id);
    // A missing row becomes F::None here, and the test below relies on it: row is dereferenced
    // only when form is not None, which implies that the row exists.
    const ParamForm form = row ? row->form : F::None;
    float v = 0.0f; // ids without a value read as 0
    // Ids with no form skip the reader altogether, even 181, which has a default.
    if (form != F::None)
        v = (row->flags & kViaHost) ? reader.hostValue(id) : reader.value(id);
    formatValue(t, form, id, v, reader);
    if (t.empty()) // an enumerated form whose selection has no case
        t.put("unknown");
    t.copyTo(text, size);
}

ParamDefault paramDefaultKind(int id)
{
    const ParamRow* row = rowOf(id);
    return row ? row->defaultValue.kind : ParamDefault::None;
}

bool paramHasDefault(int id) { return paramDefaultKind(id) == ParamDefault::Value; }

// The 0 is ambiguous: id 1 has a default of 0, while id 89 has none and returns 0 too. Callers
// that need the difference ask paramHasDefault or paramDefaultKind.
float paramDefault(int id)
{
    const ParamRow* row = rowOf(id);
    return row && row->defaultValue.kind == ParamDefault::Value ? row->defaultValue.value : 0.0f;
}

ParamForm paramForm(int id)
{
    const ParamRow* row = rowOf(id);
    return row ? row->form : F::None;
}
