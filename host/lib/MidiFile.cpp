/*
 * Parses a Standard MIDI File from memory or disk into one list of events in time order, each with
 * its time in seconds, and a tempo map for later lookups. TrackReader reads the tracks one after
 * another, adding channel and system exclusive messages to the file's events and tempo changes to
 * a separate list. Both lists are then sorted by tick, the tempo map is built from the tempos, and
 * the map gives the events their seconds. Damage inside a track leads to a warning and keeps what
 * was read before it, while a bad header, a lack of tracks or too long a duration fails the whole
 * parse.
 */
#include "MidiFile.h"

#include <algorithm>
#include <cstdio>

namespace {

uint32_t be32(const uint8_t* p)
{
    // Each byte is widened before the shift, since shifting a promoted int by 24 could overflow
    // its sign.
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}

uint16_t be16(const uint8_t* p)
{
    return (uint16_t)((p[0] << 8) | p[1]);
}

// A variable-length number of at most four bytes (28 bits).
bool readVarLen(const uint8_t* data, size_t end, size_t* p, uint32_t* value)
{
    // Each byte adds seven bits, highest first, and a set top bit means another follows: 81 48
    // gives (1 << 7) + 72 = 200.
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) {
        if (*p >= end)
            return false;
        uint8_t b = data[(*p)++];
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80)) {
            *value = v;
            return true;
        }
    }
    // The fourth byte still asked for another one. The position has moved on, but value is not
    // set.
    return false;
}

struct TempoEvent {
    uint64_t tick;
    uint32_t microsPerQuarter;
};

// One reader serves all tracks of a file, so lastTick ends up as the latest tick reached by any of
// them.
struct TrackReader {
    const uint8_t* data;
    MidiFile* file;
    std::vector<TempoEvent>* tempos;
    uint64_t lastTick = 0;

    void warn(int track, size_t offset, const char* what,
              const char* consequence = "the rest of the track is skipped")
    {
        char text[200];
        snprintf(text, sizeof(text), "track %d, byte %zu: %s; %s", track, offset, what, consequence);
        file->warnings.push_back(text);
    }

    // Reads the track in data[begin, end) and appends its events.
    void read(int track, size_t begin, size_t end)
    {
        size_t p = begin;
        uint64_t tick = 0;
        // The status byte of the last complete channel message, used when a message leaves its own
        // out; 0 means none yet.
        uint8_t running = 0;
        bool sysexOpen = false; // the last F0 message still awaits its F7
        size_t sysexIndex = 0;
        while (p < end) {
            const size_t at = p;
            uint32_t delta = 0;
            if (!readVarLen(data, end, &p, &delta)) {
                warn(track, at, "malformed or cut delta time");
                return;
            }
            // Delta times count from the previous event of any kind, so those of skipped meta
            // events must be added too.
            tick += delta;
            if (p >= end) {
                warn(track, at, "the track ends inside an event");
                return;
            }
            const uint8_t b = data[p];
            // Below F0 the byte is either a channel status or, with its top bit clear, the first
            // data byte of a message under running status. In the second case p stays where it is.
            if (b < 0xf0) {
                uint8_t status = running;
                if (b & 0x80) {
                    status = b;
                    p++;
                } else if (!running) {
                    warn(track, at, "running status without a previous status byte");
                    return;
                }
                // Program change (C0) and channel pressure (D0) have one data byte, the other
                // channel messages two.
                const int count = ((status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0) ? 1 : 2;
                if (p + count > end) {
                    warn(track, at, "the track ends inside an event");
                    return;
                }
                MidiFileEvent e;
                e.tick = tick;
                e.track = (uint16_t)track;
                e.size = (uint8_t)(1 + count);
                e.bytes[0] = status;
                for (int i = 0; i < count; i++) {
                    // A set top bit here means the reading has lost its place, so the message is
                    // dropped and the track ends.
                    if (data[p + i] & 0x80) {
                        warn(track, p + i, "a status byte where a data byte belongs");
                        return;
                    }
                    e.bytes[1 + i] = data[p + i];
                }
                p += count;
                running = status;
                file->events.push_back(std::move(e));
            } else if (b == 0xff || b == 0xf0 || b == 0xf7) {
                p++;
                uint8_t type = 0;
                if (b == 0xff) {
                    if (p >= end) {
                        warn(track, at, "the track ends inside an event");
                        return;
                    }
                    type = data[p++];
                }
                uint32_t length = 0;
                if (!readVarLen(data, end, &p, &length)) {
                    warn(track, at, "malformed or cut event length");
                    return;
                }
                // Comparing with the bytes left, and not p + length with end, cannot overflow.
                if (length > end - p) {
                    warn(track, at, "an event length runs past the end of the track");
                    return;
                }
                const uint8_t* body = data + p;
                p += length;
                if (b == 0xff) {
                    if (type == 0x2f) {
                        // The end-of-track event counts towards the duration even when no note is
                        // near it; bytes after it are not read.
                        lastTick = std::max(lastTick, tick);
                        return;
                    }
                    if (type == 0x51) {
                        // The three bytes are microseconds per quarter note: 07 A1 20 is 500000,
                        // or 120 beats per minute.
                        uint32_t us = length == 3 ? ((uint32_t)body[0] << 16) | ((uint32_t)body[1] << 8) | body[2]
                                                  : 0;
                        // Zero stands for a wrong length as well as a stored zero, which would
                        // later be divided by.
                        if (us == 0)
                            warn(track, at, "a tempo event without a valid tempo", "it is ignored");
                        else
                            tempos->push_back({tick, us});
                    }
                } else if (b == 0xf0) {
                    MidiFileEvent e;
                    e.tick = tick;
                    e.track = (uint16_t)track;
                    e.sysex.reserve(length + 1);
                    // The length in the file does not count the F0, so it is put back to make the
                    // message complete.
                    e.sysex.push_back(0xf0);
                    e.sysex.insert(e.sysex.end(), body, body + length);
                    // A message not ending in F7 was split into packets, and the F7 events that
                    // follow carry the rest.
                    sysexOpen = e.sysex.back() != 0xf7;
                    // An index is kept and not a pointer, because adding events can move the
                    // vector's storage. It holds as long as nothing sorts the events before the
                    // track is read.
                    sysexIndex = file->events.size();
                    file->events.push_back(std::move(e));
                } else if (sysexOpen) {
                    // The continuation joins the first packet's event and so takes that one's
                    // time. An F7 event with no open message is skipped.
                    std::vector<uint8_t>& s = file->events[sysexIndex].sysex;
                    s.insert(s.end(), body, body + length);
                    sysexOpen = length == 0 || s.back() != 0xf7;
                }
            } else {
                // F1 to F6 and F8 to FE have no length in the file that would tell where the next
                // event starts.
                warn(track, at, "a system common or realtime byte");
                return;
            }
            // Reached only by events read whole, so one that breaks off the track does not
            // lengthen the file.
            lastTick = std::max(lastTick, tick);
        }
    }
};

bool fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// Clears out first. After a failure it may hold partial results, and error, which may be null,
// tells the reason.
bool parseMidiFile(const uint8_t* data, size_t size, MidiFile* out, std::string* error)
{
    *out = MidiFile();
    // 14 bytes are the eight of the chunk's head and the six of its required fields; having them
    // also keeps size - 8 below from wrapping.
    if (size < 14 || be32(data) != 0x4d546864) // "MThd"
        return fail(error, "not a Standard MIDI File (no MThd header)");
    const uint32_t headerLength = be32(data + 4);
    if (headerLength < 6)
        return fail(error, "the MIDI file header is too short");
    if (headerLength > size - 8)
        return fail(error, "the MIDI file header runs past the end of the file");
    out->format = be16(data + 8);
    out->declaredTracks = be16(data + 10);
    const uint16_t division = be16(data + 12);
    if (out->format == 2)
        return fail(error, "MIDI file format 2 (independent sequences) is not supported; use format 0 or 1");
    if (out->format > 2)
        return fail(error, "unknown MIDI file format " + std::to_string(out->format));
    if (division & 0x8000) {
        // The high byte is the negated frame rate: E7 28 gives -(-25) = 25 frames of 40 ticks,
        // that is 1000 ticks per second.
        const int fps = -(int)(int8_t)(division >> 8);
        const int ticksPerFrame = division & 0xff;
        if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || ticksPerFrame == 0)
            return fail(error, "the MIDI file has an invalid SMPTE time division");
        // The code 29 means 29.97 frames per second.
        out->smpteTicksPerSecond = (fps == 29 ? 29.97 : (double)fps) * ticksPerFrame;
    } else {
        if (division == 0)
            return fail(error, "the MIDI file has a time division of 0 ticks per quarter note");
        out->ticksPerQuarter = division;
    }

    std::vector<TempoEvent> tempos;
    TrackReader reader{data, out, &tempos};
    // The header's own length is used, so a header longer than six bytes is stepped over in full.
    size_t p = 8 + (size_t)headerLength;
    while (p + 8 <= size) {
        const uint32_t id = be32(data + p);
        const size_t begin = p + 8;
        size_t length = be32(data + p + 4);
        if (length > size - begin) {
            char text[120];
            snprintf(text, sizeof(text), "the chunk at byte %zu is cut short: %zu of %zu bytes", p, size - begin,
                     length);
            out->warnings.push_back(text);
            // A cut chunk is read as far as it goes, which also keeps the next position within the
            // data.
            length = size - begin;
        }
        // Tracks are numbered from 0 in the order found. Other chunks are skipped by their length.
        if (id == 0x4d54726b) // "MTrk"
            reader.read(out->tracksRead++, begin, begin + length);
        p = begin + length;
    }
    if (out->tracksRead == 0)
        return fail(error, "the MIDI file holds no track");
    if (out->tracksRead < out->declaredTracks)
        out->warnings.push_back("the header declares " + std::to_string(out->declaredTracks) +
                                " tracks but the file holds " + std::to_string(out->tracksRead));

    // Tracks were appended one after another, so a stable sort by tick
    // orders events of one tick by track, then by their order in the track.
    std::stable_sort(out->events.begin(), out->events.end(),
                     [](const MidiFileEvent& a, const MidiFileEvent& b) { return a.tick < b.tick; });
    // Stability matters here as well: of two tempos at one tick, the one read later comes later
    // and wins below.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoEvent& a, const TempoEvent& b) { return a.tick < b.tick; });

    const double tpq = out->ticksPerQuarter;
    const double smpte = out->smpteTicksPerSecond;
    auto secondsAt = [&](uint64_t tick, const MidiTempoSegment& s) {
        // SMPTE ticks have a fixed length whatever the tempo. Otherwise the time runs on from the
        // segment's start: 960 ticks at 480 per quarter and 500000 microseconds add 1 second.
        if (smpte > 0)
            return (double)tick / smpte;
        return s.seconds + (double)(tick - s.tick) * s.microsPerQuarter / (1e6 * tpq);
    };
    // The initial segment holds the defaults that apply until the first tempo event, and gives
    // back() something to refer to.
    out->tempoMap.push_back(MidiTempoSegment());
    for (const TempoEvent& t : tempos) {
        MidiTempoSegment& last = out->tempoMap.back();
        // A tempo at the segment's own tick replaces its tempo, so no segment of zero length
        // arises.
        if (t.tick == last.tick) {
            last.microsPerQuarter = t.microsPerQuarter;
            continue;
        }
        MidiTempoSegment next;
        next.tick = t.tick;
        next.seconds = secondsAt(t.tick, last);
        // With SMPTE time, quarters follow from the seconds and the tempo so far: 3 seconds at
        // 500000 microseconds add 6. With ticks per quarter they are the tick divided by tpq, free
        // of accumulated rounding.
        next.quarters = smpte > 0 ? last.quarters + (next.seconds - last.seconds) * 1e6 / last.microsPerQuarter
                                  : (double)t.tick / tpq;
        next.microsPerQuarter = t.microsPerQuarter;
        out->tempoMap.push_back(next);
    }

    // Events and segments are both in tick order, so the segment index only moves forward and one
    // pass is enough.
    size_t segment = 0;
    for (MidiFileEvent& e : out->events) {
        while (segment + 1 < out->tempoMap.size() && out->tempoMap[segment + 1].tick <= e.tick)
            segment++;
        e.seconds = secondsAt(e.tick, out->tempoMap[segment]);
    }
    // The end comes from the last tick read and not the last event, so silence before an
    // end-of-track event is part of the duration.
    uint64_t endTick = reader.lastTick;
    size_t endSegment = 0;
    while (endSegment + 1 < out->tempoMap.size() && out->tempoMap[endSegment + 1].tick <= endTick)
        endSegment++;
    out->durationSeconds = secondsAt(endTick, out->tempoMap[endSegment]);
    // Written as a negated comparison so that a NaN fails too.
    if (!(out->durationSeconds <= kMaxMidiFileSeconds)) {
        char text[120];
        snprintf(text, sizeof(text), "the MIDI file lasts %.0f s, more than the limit of %.0f s",
                 out->durationSeconds, kMaxMidiFileSeconds);
        return fail(error, text);
    }
    return true;
}

bool readMidiFile(const std::string& path, MidiFile* out, std::string* error)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return fail(error, "cannot open " + path);
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) {
        // The limit is checked before the bytes are added, so a huge file is given up without
        // being held in memory.
        if (bytes.size() + n > kMaxMidiFileBytes) {
            fclose(f);
            return fail(error, path + " is too large for a MIDI file");
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // fread returns 0 both at the end of the file and on an error; the error flag tells them apart
    // and must be read before fclose.
    const bool readError = ferror(f) != 0;
    fclose(f);
    if (readError)
        return fail(error, "cannot read " + path);
    // The parser's reason is caught here so that the path can be put before it.
    std::string why;
    if (!parseMidiFile(bytes.data(), bytes.size(), out, &why))
        return fail(error, path + ": " + why);
    return true;
}

double MidiFile::tempoAt(double seconds) const
{
    if (tempoMap.empty())
        return 120.0;
    // Finds the first segment that starts after the given time; the one before it is in force. A
    // change at exactly that time already counts, and a time before the map uses the first
    // segment.
    auto it = std::upper_bound(tempoMap.begin(), tempoMap.end(), seconds,
                               [](double s, const MidiTempoSegment& t) { return s < t.seconds; });
    const MidiTempoSegment& s = it == tempoMap.begin() ? tempoMap.front() : *(it - 1);
    return 60e6 / s.microsPerQuarter;
}

double MidiFile::quartersAt(double seconds) const
{
    // Two quarters per second match the 120 beats per minute that tempoAt gives for an empty map.
    if (tempoMap.empty())
        return seconds * 2.0;
    auto it = std::upper_bound(tempoMap.begin(), tempoMap.end(), seconds,
                               [](double s, const MidiTempoSegment& t) { return s < t.seconds; });
    const MidiTempoSegment& s = it == tempoMap.begin() ? tempoMap.front() : *(it - 1);
    // Counts on from the segment's start: with 4 quarters at 2 seconds and 400000 microseconds
    // each, 3 seconds give 4 + 2.5 = 6.5.
    return s.quarters + (seconds - s.seconds) * 1e6 / s.microsPerQuarter;
}
