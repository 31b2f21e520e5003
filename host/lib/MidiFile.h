// A Standard MIDI File reader: formats 0 and 1, converted into one
// time-ordered list of events in seconds plus the file's tempo map.
//
// What it accepts and how it treats damage (any bytes in, never a crash):
// - Format 2 (independent sequences) is refused with a message; so are a
//   missing or short header, a division of 0 and a file without a track.
// - Division in ticks per quarter note, or SMPTE (frames per second times
//   ticks per frame), converted to seconds; with SMPTE the tempo events
//   only shape the beat positions, not the timing.
// - Running status for channel messages; it survives meta and sysex events
//   (lenient: a valid file never relies on either behaviour).
// - Sysex: an F0 event is kept as one event holding F0 and its data; F7
//   packets continue an F0 message that has not yet ended with F7 and are
//   dropped otherwise (escaped realtime or common bytes have no meaning for
//   a synth rendering a file).
// - Meta events: tempo (FF 51) builds the tempo map, end of track (FF 2F)
//   ends the track; the others are skipped.
// - Damage inside a track (a chunk shorter than its length says, a length
//   running past the track, a malformed variable-length number, running
//   status with no previous status, a stray status byte where data belongs,
//   a system common or realtime byte) ends that track where the damage
//   starts: the events read before it are kept and a warning names the
//   track and the byte offset. Chunks of unknown type are skipped.
// - A file whose events reach beyond kMaxMidiFileSeconds is refused, so a
//   bogus delta never turns into hours of rendering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Events later than this are refused (four hours).
constexpr double kMaxMidiFileSeconds = 4.0 * 3600.0;
// Files larger than this are not read.
constexpr size_t kMaxMidiFileBytes = 64u << 20;

struct MidiFileEvent {
    double seconds = 0.0;
    uint64_t tick = 0;
    uint16_t track = 0;
    // A channel message: size 2 or 3, bytes[0] the status. A sysex message:
    // size 0, the whole message (F0 ... F7) in sysex.
    uint8_t size = 0;
    uint8_t bytes[3] = {0, 0, 0};
    std::vector<uint8_t> sysex;

    bool isSysex() const { return size == 0; }
};

// One stretch of constant tempo, starting at `seconds`, where the beat
// position is `quarters` (quarter notes from the start of the file).
struct MidiTempoSegment {
    double seconds = 0.0;
    double quarters = 0.0;
    uint64_t tick = 0;
    uint32_t microsPerQuarter = 500000;
};

struct MidiFile {
    int format = 0;
    int declaredTracks = 0;
    int tracksRead = 0;
    int ticksPerQuarter = 0;   // 0 with an SMPTE division
    double smpteTicksPerSecond = 0.0; // 0 with a ticks-per-quarter division
    std::vector<MidiFileEvent> events;
    std::vector<MidiTempoSegment> tempoMap; // never empty after a read
    double durationSeconds = 0.0; // the latest event or end of track
    std::vector<std::string> warnings;

    // Tempo in beats per minute and beat position at a time in seconds.
    double tempoAt(double seconds) const;
    double quartersAt(double seconds) const;
};

// Reads a file held in memory. Returns false and says why in *error when
// the file cannot be used at all; recoverable damage lands in warnings.
bool parseMidiFile(const uint8_t* data, size_t size, MidiFile* out, std::string* error);
bool readMidiFile(const std::string& path, MidiFile* out, std::string* error);
