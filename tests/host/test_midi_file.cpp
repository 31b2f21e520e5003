// The Standard MIDI File reader: timing, the tempo map, track merging,
// sysex, and what it does with damaged or hostile bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "MidiFile.h"
#include "SmfBuilder.h"

namespace {

bool parse(const Bytes& b, MidiFile* f, std::string* error = nullptr)
{
    return parseMidiFile(b.data(), b.size(), f, error);
}

// Note 60 on at tick 0 and off at tick 96, written with running status.
Bytes simpleTrack()
{
    return cat({{0x00, 0x90, 60, 100, 0x60, 60, 0}, endOfTrack()});
}

} // namespace

TEST(MidiFile, FormatZeroWithRunningStatus)
{
    MidiFile f;
    std::string error;
    ASSERT_TRUE(parse(smf(0, 96, {simpleTrack()}), &f, &error)) << error;
    EXPECT_EQ(f.format, 0);
    EXPECT_EQ(f.ticksPerQuarter, 96);
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[1].size, 3);
    EXPECT_EQ(f.events[1].bytes[0], 0x90);
    EXPECT_EQ(f.events[1].bytes[1], 60);
    EXPECT_EQ(f.events[1].bytes[2], 0);
    EXPECT_DOUBLE_EQ(f.events[1].seconds, 0.5); // 96 ticks at the default 120 bpm
    EXPECT_DOUBLE_EQ(f.durationSeconds, 0.5);
    EXPECT_TRUE(f.warnings.empty());
}

TEST(MidiFile, TempoMapAcrossTracks)
{
    // Track 0: 120 bpm, then 60 bpm from tick 96, end of track at 480.
    Bytes tempo = {0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, 0x60, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40,
                   0x83, 0x00, 0xff, 0x2f, 0x00};
    // Track 1: program change (one data byte) at 0, note at tick 192, off at 288.
    Bytes notes = cat({{0x00, 0xc1, 5, 0x81, 0x40, 0x91, 64, 90, 0x60, 0x81, 64, 0}, endOfTrack()});
    MidiFile f;
    std::string error;
    ASSERT_TRUE(parse(smf(1, 96, {tempo, notes}), &f, &error)) << error;
    ASSERT_EQ(f.events.size(), 3u);
    EXPECT_EQ(f.events[0].size, 2);
    EXPECT_DOUBLE_EQ(f.events[1].seconds, 1.5);  // 0.5 s at 120, then 96 ticks at 60
    EXPECT_DOUBLE_EQ(f.events[2].seconds, 2.5);
    EXPECT_DOUBLE_EQ(f.durationSeconds, 0.5 + 4.0); // tempo track ends at tick 480
    ASSERT_EQ(f.tempoMap.size(), 2u);
    EXPECT_DOUBLE_EQ(f.tempoAt(0.25), 120.0);
    EXPECT_DOUBLE_EQ(f.tempoAt(0.5), 60.0);
    EXPECT_DOUBLE_EQ(f.quartersAt(0.25), 0.5);
    EXPECT_DOUBLE_EQ(f.quartersAt(2.5), 3.0);
}

TEST(MidiFile, EventsOfOneTickKeepTrackOrder)
{
    Bytes a = cat({{0x00, 0x90, 60, 1, 0x00, 0x90, 61, 1}, endOfTrack()});
    Bytes b = cat({{0x00, 0x91, 62, 1}, endOfTrack()});
    MidiFile f;
    ASSERT_TRUE(parse(smf(1, 96, {a, b}), &f));
    ASSERT_EQ(f.events.size(), 3u);
    EXPECT_EQ(f.events[0].bytes[1], 60);
    EXPECT_EQ(f.events[1].bytes[1], 61);
    EXPECT_EQ(f.events[2].bytes[1], 62);
    EXPECT_EQ(f.events[2].track, 1);
}

TEST(MidiFile, SmpteDivisionTimesInSeconds)
{
    // 25 frames per second, 40 ticks per frame: 1000 ticks per second. A
    // tempo of 60 bpm changes the beat positions, not the times.
    Bytes t = cat({{0x00, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40, 0x83, 0x74, 0x90, 60, 100}, endOfTrack()});
    MidiFile f;
    ASSERT_TRUE(parse(smf(0, 0xe728, {t}), &f));
    EXPECT_EQ(f.ticksPerQuarter, 0);
    EXPECT_DOUBLE_EQ(f.smpteTicksPerSecond, 1000.0);
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_DOUBLE_EQ(f.events[0].seconds, 0.5);
    EXPECT_DOUBLE_EQ(f.quartersAt(0.5), 0.5);
}

TEST(MidiFile, SysexKeptAndContinued)
{
    // F0 without its F7, continued by an F7 packet; then an escaped realtime
    // byte (an F7 packet with no open sysex), which is dropped.
    Bytes t = cat({{0x00, 0xf0, 0x02, 0x7e, 0x01, 0x10, 0xf7, 0x02, 0x02, 0xf7, 0x00, 0xf7, 0x01, 0xf8, 0x00, 0x90,
                    60, 100},
                   endOfTrack()});
    MidiFile f;
    ASSERT_TRUE(parse(smf(0, 96, {t}), &f));
    ASSERT_EQ(f.events.size(), 2u);
    ASSERT_TRUE(f.events[0].isSysex());
    EXPECT_EQ(f.events[0].sysex, (Bytes{0xf0, 0x7e, 0x01, 0x02, 0xf7}));
    EXPECT_DOUBLE_EQ(f.events[1].seconds, 16.0 / 96 * 0.5);
    EXPECT_FALSE(f.events[1].isSysex());
}

TEST(MidiFile, RefusedFiles)
{
    Bytes ok = smf(0, 96, {simpleTrack()});
    Bytes shortHeader = ok;
    shortHeader[7] = 5;
    Bytes longHeader = ok;
    longHeader[4] = 0x7f;
    Bytes noTrack = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    // Two deltas of 0x0FFFFFFF ticks at 1 tick per quarter: far past the limit.
    Bytes huge = smf(0, 1, {cat({{0xff, 0xff, 0xff, 0x7f, 0x90, 60, 1, 0xff, 0xff, 0xff, 0x7f, 60, 0}, endOfTrack()})});
    const struct {
        const char* name;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "not a Standard MIDI File"},
        {"not MThd", Bytes(20, 'x'), "not a Standard MIDI File"},
        {"header too short", shortHeader, "too short"},
        {"header past the end", longHeader, "runs past the end"},
        {"format 2", smf(2, 96, {simpleTrack()}), "format 2"},
        {"format 7", smf(7, 96, {simpleTrack()}), "unknown MIDI file format 7"},
        {"division 0", smf(0, 0, {simpleTrack()}), "division of 0"},
        {"SMPTE 23 fps", smf(0, 0xe900 | 40, {simpleTrack()}), "SMPTE"},
        {"SMPTE 0 ticks a frame", smf(0, 0xe700, {simpleTrack()}), "SMPTE"},
        {"no track", noTrack, "no track"},
        {"huge delta", huge, "more than the limit"},
    };
    for (const auto& c : cases) {
        MidiFile f;
        std::string error;
        EXPECT_FALSE(parse(c.bytes, &f, &error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(MidiFile, DamagedTracksKeepWhatCameBefore)
{
    const Bytes note = {0x00, 0x90, 60, 100};
    Bytes cut = smf(0, 96, {cat({note, {0x10, 0x80, 60}})});
    // A chunk length beyond the end of the file: the bytes there are read.
    Bytes truncated = smf(0, 96, {cat({note, {0x10, 0x80, 60, 0}})});
    truncated[21] = 0x40;
    Bytes fewer = smf(1, 96, {cat({note, endOfTrack()})});
    fewer[11] = 3;
    const struct {
        const char* name;
        Bytes bytes;
        size_t events;
        const char* warning;
    } cases[] = {
        {"running status without status", smf(0, 96, {{0x00, 60, 100}}), 0, "running status without"},
        {"five-byte delta", smf(0, 96, {cat({note, {0x81, 0x81, 0x81, 0x81, 0x01, 0x80, 60, 0}})}), 1,
         "delta time"},
        {"event cut by the track end", cut, 1, "ends inside an event"},
        {"meta length past the track", smf(0, 96, {cat({note, {0x00, 0xff, 0x01, 0x20, 'a'}})}), 1,
         "runs past the end of the track"},
        {"status byte as data", smf(0, 96, {cat({note, {0x00, 0x90, 0x90, 0x40}})}), 1, "status byte where"},
        {"realtime byte", smf(0, 96, {cat({note, {0x00, 0xf8, 0x00, 0x80, 60, 0}})}), 1, "realtime"},
        {"tempo of two bytes", smf(0, 96, {cat({note, {0x00, 0xff, 0x51, 0x02, 1, 2}, endOfTrack()})}), 1,
         "without a valid tempo"},
        {"chunk cut short", truncated, 2, "cut short"},
        {"fewer tracks than declared", fewer, 1, "declares 3 tracks"},
    };
    for (const auto& c : cases) {
        MidiFile f;
        std::string error;
        ASSERT_TRUE(parse(c.bytes, &f, &error)) << c.name << ": " << error;
        EXPECT_EQ(f.events.size(), c.events) << c.name;
        ASSERT_FALSE(f.warnings.empty()) << c.name;
        EXPECT_NE(f.warnings[0].find(c.warning), std::string::npos) << c.name << ": " << f.warnings[0];
    }
}

TEST(MidiFile, UnknownChunksAndBytesAfterEndOfTrackAreSkipped)
{
    Bytes b = smf(0, 96, {cat({simpleTrack(), {0x00, 0x90, 70, 1}})});
    Bytes unknown = {'X', 'y', 'z', 'w', 0, 0, 0, 2, 0x90, 0x90};
    b.insert(b.begin() + 14, unknown.begin(), unknown.end());
    MidiFile f;
    ASSERT_TRUE(parse(b, &f));
    EXPECT_EQ(f.events.size(), 2u);
    EXPECT_TRUE(f.warnings.empty());
}

// Every prefix and thousands of mutations of a valid file: the reader
// either refuses or gives time-ordered, finite events (the sanitizer build
// checks every byte it touches).
TEST(MidiFile, HostileBytesNeverCrash)
{
    Bytes tempo = {0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, 0x60, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40,
                   0x82, 0x60, 0xff, 0x2f, 0x00};
    Bytes notes = cat({{0x00, 0xc1, 5, 0x00, 0xf0, 0x03, 1, 2, 0xf7, 0x81, 0x40, 0x91, 64, 90, 0x60, 0x81, 64, 0,
                        0x00, 0xe1, 0x00, 0x40},
                       endOfTrack()});
    const Bytes valid = smf(1, 96, {tempo, notes});
    auto check = [](const Bytes& b) {
        MidiFile f;
        std::string error;
        if (!parseMidiFile(b.data(), b.size(), &f, &error)) {
            EXPECT_FALSE(error.empty());
            return;
        }
        double last = 0.0;
        for (const MidiFileEvent& e : f.events) {
            ASSERT_TRUE(std::isfinite(e.seconds));
            ASSERT_GE(e.seconds, last);
            ASSERT_LE(e.seconds, kMaxMidiFileSeconds);
            last = e.seconds;
        }
        ASSERT_FALSE(f.tempoMap.empty());
    };
    for (size_t n = 0; n <= valid.size(); n++)
        check(Bytes(valid.begin(), valid.begin() + n));
    std::mt19937 random(1234);
    for (int i = 0; i < 5000; i++) {
        Bytes b = valid;
        const int changes = 1 + (int)(random() % 4);
        for (int k = 0; k < changes; k++)
            b[random() % b.size()] = (uint8_t)random();
        check(b);
    }
}
