// The parameter vocabulary: for each of the ids 0..182 its short name, the
// key under which a preset file stores it, its unit, the value init gives
// it and the form of its value text. The plug-in's name, label and display
// calls, the editor, the MIDI link page and the preset writer all read it.
//
// Every text operation writes a NUL-terminated text of at most size - 1
// characters into the caller's buffer (nothing when size is 0), whatever the
// id or value: ids outside the table are "internal", have the empty unit and
// show "0.00".
#pragma once

#include <array>
#include <cstddef>

namespace ParamTableSize {
constexpr int kIdCount = 183;       // ids 0..182
constexpr int kPresetKeyCount = 104; // ids 0..95, then 170..177
} // namespace ParamTableSize

// How an id's value is shown.
enum class ParamForm {
    Number,         // "%1.2f"
    OnOff,          // "ON" / "OFF"
    LfoRate,        // free rate in Hz or "X n" when the LFO is tempo-synced
    LfoType,        // "SIN" .. "RAMP DOWN"
    LfoSync,        // "OFF", "1/8" .. "1/32"
    Tracking,       // "+0.50", " 0.00", "-0.50"
    LipDetune,      // "%1.1f" of -100..100
    LowPass,        // "OFF" from 0.99 up
    HighPass,       // "OFF" up to 0.01
    Coarse,         // semitones -12..12
    Fine,           // cents -100..100
    Pan,            // "R=0.50", " 0.00", "L=0.50"
    SelfModulation, // "N", "A", "B"
    Time,           // milliseconds
    Sustain,        // percent
    Voices,         // "2" .. "16"
    MasterPitch,    // cents
    LfoMode,        // "RUN = OFF" .. "UP 1 UP 2"
    Legato,         // "Poly On" / "Mono On"
    PitchTrack,     // "Active" / "No Tracking"
    Wave,           // amount, then "type 1" .. "type 5"
    Tuning,         // cents, positive below 0.5
    ShelfGain,      // "%1.0f dB"
    LowCorner,      // "%1.2f  Hz"
    HighCorner,     // "%1.2f Hz"
    EqPosition,     // "post limiter" / "pre limiter"
    GainMacro,      // the live values of ids 33 and 43
    XmMacro,        // the live values of ids 36 and 46
    None,           // "0.00"
};

// What init does with an id's value.
enum class ParamDefault {
    Value,  // init stores paramDefault(id)
    NotSet, // init leaves the value alone
    None,   // the id has no stored value
};

// Where the display reads values from: the plug-in answers with its
// parameter reader and host getter.
class ParamReader {
public:
    virtual ~ParamReader() = default;
    // The live value of the id, as the plug-in's _getParam returns it.
    virtual float value(int id) const = 0;
    // The value the host getter returns for the host index (the identity
    // map makes it the id); the displays of ids 60 to 77 read through it.
    virtual float hostValue(int index) const { return value(index); }
};

// The preset-file keys: entries 0..95 belong to ids 0..95, entries 96..103
// to ids 170..177.
extern const std::array<const char*, ParamTableSize::kPresetKeyCount> list;

// The preset-file key of an id: "tuning_array" for ids 96..169, nullptr for
// ids that no preset file stores (178..182 and ids outside the table).
const char* paramKey(int id);

void paramName(int id, char* text, size_t size);
void paramLabel(int id, char* text, size_t size);
void paramDisplay(int id, const ParamReader& reader, char* text, size_t size);

ParamDefault paramDefaultKind(int id); // None for ids outside the table
bool paramHasDefault(int id);          // paramDefaultKind(id) == Value
float paramDefault(int id);            // 0 when the id has no default
ParamForm paramForm(int id);           // None for ids outside the table

// The legato switch (id 88) is on from 0.5 up; the display, the MIDI
// handlers and the renderer all decide with this one test.
constexpr bool isLegatoValue(float v) { return v >= 0.5f; }

// The output section's mode (id 176): above 0.5 the saturation mode
// (saturation, limiter, then the EQ: "post limiter"), else the EQ before
// the limiter. The renderer and the value text decide with this one test.
constexpr bool isSaturationModeValue(float v) { return v > 0.5f; }

// The LFO mode of id 84, 0 to 5 for values 0 to 1: the renderer's mode and
// the one the value text names.
int lfoModeOf(float v);

// The engine's test of a switch shown "ON"/"OFF": on above 0.5, except id 90
// (Lips ++AM), which is on from 0.5 up; the value text follows it, so that
// a value of exactly 0.5 is named as it plays.
bool switchIsOn(int id, float v);
