// Rendering MIDI files: event placement and time info per block, renders
// through the plug-in binary at several rates and block sizes, the WAV
// file, and the command-line tool with its chunk round trip.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

#include "HostFixture.h"
#include "MemorySink.h"
#include "MidiFile.h"
#include "Renderer.h"
#include "RunTool.h"
#include "SmfBuilder.h"
#include "WavReader.h"
#include "WavWriter.h"

namespace {

// Two tracks at 96 ticks a quarter: tempo 120 then 60 from tick 48 (0.25 s);
// a chord, a sysex message, running status, a bend and the note-offs.
Bytes phraseBytes()
{
    // The tempo events give microseconds a quarter: 07 a1 20 is 500000 (120 bpm) and 0f 42 40 is
    // 1000000 (60 bpm). The second has a delta of 0x30 = 48 ticks, half a quarter.
    Bytes tempo = {0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, 0x30, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40,
                   0x00, 0xff, 0x2f, 0x00};
    // Notes 64 and 67 carry no status byte and reuse 0x90 or 0x80. The sysex ends running status,
    // so the bend states its own. The deltas 5, 11 and 16 put the sysex at tick 5, the bend at 16
    // and the note-offs at 32, eight events in all.
    Bytes notes = cat({{0x00, 0x90, 60, 100, 0x00, 64, 90, 0x00, 67, 80, 0x05, 0xf0, 0x03, 0x7e, 0x00, 0xf7,
                        0x0b, 0xe0, 0x00, 0x50, 0x10, 0x80, 60, 0, 0x00, 64, 0, 0x00, 67, 0},
                       endOfTrack()});
    return smf(1, 96, {tempo, notes});
}

MidiFile phrase()
{
    const Bytes file = phraseBytes();
    MidiFile f;
    std::string error;
    // EXPECT, not ASSERT, because ASSERT returns without a value and cannot be used in a function
    // that returns one. After a failed parse the caller goes on with whatever was read.
    EXPECT_TRUE(parseMidiFile(file.data(), file.size(), &f, &error)) << error;
    return f;
}

// A patch that sounds, set on top of a program whose values are all 0 or
// on top of the start values: master gain, string gain, pluck gain, a
// release of 180 ms and the master pitch at 0 cents.
const std::pair<int32_t, float> kSoundingSettings[] = {{59, 1.f}, {33, 0.8f}, {10, 0.5f}, {50, 0.3f}, {82, 0.5f}};

void setSoundingPatch(PluginHost& host)
{
    for (const auto& s : kSoundingSettings)
        host.setParameter(s.first, s.second);
}

std::string soundingOptions()
{
    std::string out;
    // The same settings as setSoundingPatch, written for the command line, such as " --set
    // 59=1.000000". Each begins with a space, so the result can be appended to any command.
    for (const auto& s : kSoundingSettings)
        out += " --set " + std::to_string(s.first) + "=" + std::to_string(s.second);
    return out;
}


} // namespace

TEST(Render, EveryEventLandsOnceOnItsFrame)
{
    const MidiFile f = phrase();
    ASSERT_EQ(f.events.size(), 8u);
    for (double rate : {22050.0, 44100.0, 96000.0}) {
        for (int32_t block : {1, 7, 64, 4096}) {
            RenderOptions o;
            o.sampleRate = rate;
            o.blockSize = block;
            const uint64_t total = renderFrameCount(f, o);
            // The position in the event list is carried from block to block by collectBlockEvents,
            // so it must live outside the block loop. The test counts the events it has seen on
            // its own.
            size_t next = 0, seen = 0;
            for (uint64_t start = 0; start < total; start += (uint64_t)block) {
                // The last block is cut to the frames that remain, and its events must lie within
                // that shorter length.
                const int32_t n = (int32_t)std::min<uint64_t>((uint64_t)block, total - start);
                std::vector<RawMidiEvent> raw;
                collectBlockEvents(f, rate, start, n, &next, &raw);
                for (const RawMidiEvent& r : raw) {
                    const MidiFileEvent& e = f.events[seen++];
                    ASSERT_GE(r.deltaFrames, 0);
                    ASSERT_LT(r.deltaFrames, n);
                    // Block start plus offset must give the rounded frame of the event. The bend
                    // at tick 16 falls at 0.08333 s, frame 3675 at 44100 Hz; with blocks of 64
                    // that is offset 27 in the block starting at 3648.
                    EXPECT_EQ(start + (uint64_t)r.deltaFrames, (uint64_t)std::llround(e.seconds * rate));
                    EXPECT_EQ(r.size, e.isSysex() ? e.sysex.size() : e.size);
                }
            }
            EXPECT_EQ(seen, f.events.size()) << rate << " Hz, block " << block;
        }
    }
}

TEST(Render, TimeInfoFollowsTheTempoMap)
{
    const MidiFile f = phrase();
    const double rate = 48000.0;
    VstTimeInfo first = blockTimeInfo(f, rate, 0);
    // Only these four flags are compared; others may be set as well.
    EXPECT_EQ(first.flags & (kVstTransportPlaying | kVstTransportChanged | kVstPpqPosValid | kVstTempoValid),
              kVstTransportPlaying | kVstTransportChanged | kVstPpqPosValid | kVstTempoValid);
    EXPECT_DOUBLE_EQ(first.tempo, 120.0);
    EXPECT_DOUBLE_EQ(first.sampleRate, rate);
    // 0.5 s: 0.25 s at 120 bpm (half a beat), then 0.25 s at 60 (a quarter).
    VstTimeInfo later = blockTimeInfo(f, rate, 24000);
    EXPECT_FALSE(later.flags & kVstTransportChanged);
    EXPECT_DOUBLE_EQ(later.samplePos, 24000.0);
    EXPECT_DOUBLE_EQ(later.tempo, 60.0);
    EXPECT_DOUBLE_EQ(later.ppqPos, 0.75);
}

TEST(Render, OptionsOutOfRangeAreRefused)
{
    const struct {
        // Each row breaks one option and leaves the other two in range, so a refusal can only come
        // from that one. NaN has rows of its own because every ordered comparison with it is
        // false, and a plain range check can let it through.
        double rate;
        int32_t block;
        double tail;
    } bad[] = {{0.0, 512, 2.0}, {NAN, 512, 2.0}, {1e6, 512, 2.0}, {44100.0, 0, 2.0},
               {44100.0, kMaxRenderBlock + 1, 2.0}, {44100.0, 512, -1.0}, {44100.0, 512, NAN}};
    for (const auto& b : bad) {
        RenderOptions o;
        o.sampleRate = b.rate;
        o.blockSize = b.block;
        o.tailSeconds = b.tail;
        std::string error;
        EXPECT_FALSE(checkRenderOptions(o, &error)) << b.rate << " " << b.block << " " << b.tail;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Render, RefusesAPluginWithMoreOutputsThanItTakes)
{
    auto host = openPlugin();
    ASSERT_TRUE(host);
    const MidiFile f = phrase();
    MemorySink sink(kMaxRenderOutputs + 1);
    std::string error;
    // Only the count in the effect record is changed; the plug-in behind it is the same. The
    // renderer has to refuse on this number before it writes anything, which the empty sink shows.
    host->effect()->numOutputs = kMaxRenderOutputs + 1;
    EXPECT_FALSE(renderMidi(*host, f, RenderOptions(), sink, nullptr, &error));
    EXPECT_NE(error.find("outputs"), std::string::npos) << error;
    EXPECT_TRUE(sink.samples.empty());
    // The real count is put back before the host is destroyed.
    host->effect()->numOutputs = 2;
}

TEST(Render, EveryOutputOfTheThreeOutputEditionIsAChannel)
{
    std::string error;
    auto host = PluginHost::load(std::string(TESSARINE_EDITIONS_DIR) + "/tessarine_edition3.so", &error);
    ASSERT_TRUE(host) << error;
    // This edition is loaded directly from its own path, so the test opens it itself.
    host->open();
    setSoundingPatch(*host);
    ASSERT_EQ(renderChannels(host->effect()), 3);
    RenderOptions o;
    o.tailSeconds = 0.2;
    o.blockSize = 100;
    MemorySink sink(3);
    RenderStats stats;
    const MidiFile f = phrase();
    ASSERT_TRUE(renderMidi(*host, f, o, sink, &stats, &error)) << error;
    ASSERT_EQ(sink.samples.size(), 3 * stats.frames);
    double mono = 0.0;
    for (size_t i = 0; i < sink.samples.size(); i += 3) {
        // Samples are interleaved three to a frame. The third output must be half the sum of the
        // first two, compared exactly and not within a tolerance.
        ASSERT_EQ(sink.samples[i + 2], (sink.samples[i] + sink.samples[i + 1]) * 0.5f) << i / 3;
        mono += std::fabs(sink.samples[i + 2]);
    }
    // Silence would satisfy the equation in every frame, so the third channel must also carry
    // sound.
    EXPECT_GT(mono, 1.0);
}

TEST(Render, ThroughThePluginAtSeveralRatesAndBlockSizes)
{
    const MidiFile f = phrase();
    const struct {
        double rate;
        int32_t block;
    } cases[] = {{22050, 4096}, {44100, 1}, {44100, 7}, {48000, 64}, {96000, 512}, {192000, 333}};
    for (const auto& c : cases) {
        // A new instance for each case, so no voices or settings carry over from the render
        // before.
        auto host = openPlugin();
        ASSERT_TRUE(host);
        setSoundingPatch(*host);
        RenderOptions o;
        o.sampleRate = c.rate;
        o.blockSize = c.block;
        o.tailSeconds = 0.2;
        uint64_t progressCalls = 0, lastDone = 0;
        // The callback runs once a block with the frames done so far, which must rise every time
        // and end at the total.
        o.progress = [&](uint64_t done, uint64_t total) {
            progressCalls++;
            EXPECT_GT(done, lastDone);
            EXPECT_LE(done, total);
            lastDone = done;
        };
        MemorySink sink;
        RenderStats stats;
        std::string error;
        ASSERT_TRUE(renderMidi(*host, f, o, sink, &stats, &error)) << error;
        const uint64_t expected = (uint64_t)std::ceil((f.durationSeconds + 0.2) * c.rate);
        EXPECT_EQ(stats.frames, expected) << c.rate << " Hz, block " << c.block;
        EXPECT_EQ(sink.samples.size(), 2 * expected);
        // The block count rounded up: 1000 frames in blocks of 333 would give (1000 + 332) / 333 =
        // 4 calls, the last for a single frame.
        EXPECT_EQ(progressCalls, (expected + (uint64_t)c.block - 1) / (uint64_t)c.block);
        EXPECT_EQ(lastDone, expected);
        // Sysex messages count as events sent too, so all eight must be there.
        EXPECT_EQ(stats.eventsSent, f.events.size());
        EXPECT_EQ(stats.nanCount + stats.infCount, 0u);
        EXPECT_GT(stats.peak, 0.01f) << c.rate << " Hz, block " << c.block;
        for (float v : sink.samples)
            ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(Render, WavFileHoldsWhatWasRendered)
{
    const MidiFile f = phrase();
    const std::string path = tempPath("out.wav");
    auto host = openPlugin();
    ASSERT_TRUE(host);
    setSoundingPatch(*host);
    RenderOptions o;
    o.sampleRate = 48000;
    o.blockSize = 100;
    o.tailSeconds = 0.5;
    WavWriter wav;
    std::string error;
    // The length is announced before the first sample is written, so it is worked out from the
    // same options as the render.
    ASSERT_TRUE(wav.open(path, 48000, 2, renderFrameCount(f, o), &error)) << error;
    RenderStats stats;
    ASSERT_TRUE(renderMidi(*host, f, o, wav, &stats, &error)) << error;
    ASSERT_TRUE(wav.close(&error)) << error;

    // libsndfile wants the format field zeroed before a file is opened for reading.
    SF_INFO info{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_TRUE(in) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 48000);
    EXPECT_EQ((uint64_t)info.frames, stats.frames);
    std::vector<float> samples(2 * (size_t)info.frames);
    EXPECT_EQ(sf_readf_float(in, samples.data(), info.frames), info.frames);
    sf_close(in);
    float peak = 0.f;
    for (float v : samples) {
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
    }
    // The samples are stored as 32-bit floats without scaling, so the peak read back equals the
    // rendered one exactly.
    EXPECT_EQ(peak, stats.peak);
    EXPECT_GT(peak, 0.01f);
    std::remove(path.c_str());
}

TEST(Render, WavWriterChoosesRf64ForRendersBeyondFourGigabytes)
{
    const std::string path = tempPath("big.wav");
    WavWriter wav;
    std::string error;
    // 2^30 frames of two 4-byte samples are 8 GiB, more than the 32-bit sizes of a plain WAV
    // header can express. The format follows from this announced length, although only four frames
    // are written.
    ASSERT_TRUE(wav.open(path, 44100, 2, 1ull << 30, &error)) << error;
    const float frames[8] = {0.f, 0.5f, -0.5f, 0.25f, 0.f, 0.f, 1.f, -1.f};
    ASSERT_TRUE(wav.write(frames, 4, &error)) << error;
    ASSERT_TRUE(wav.close(&error)) << error;
    SF_INFO info{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_TRUE(in);
    sf_close(in);
    EXPECT_EQ(info.format, SF_FORMAT_RF64 | SF_FORMAT_FLOAT);
    // The frame count in the finished file is that of the frames written, not the number
    // announced.
    EXPECT_EQ(info.frames, 4);
    std::remove(path.c_str());
}

TEST(Render, WavWriterReportsAnUnwritablePath)
{
    WavWriter wav;
    std::string error;
    EXPECT_FALSE(wav.open("/nonexistent-folder/out.wav", 44100, 2, 0, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // After a failed open a write must fail too, even one of no frames.
    EXPECT_FALSE(wav.write(nullptr, 0, &error));
}

TEST(DemoPhrase, IsAValidFormatOneFileWithChordsAndMelody)
{
    MidiFile f;
    std::string error;
    ASSERT_TRUE(readMidiFile(std::string(TESSARINE_SOURCE_DIR) + "/resources/demo/demo.mid", &f, &error)) << error;
    EXPECT_EQ(f.format, 1);
    EXPECT_TRUE(f.warnings.empty());
    EXPECT_GE(f.durationSeconds, 10.0);
    EXPECT_LE(f.durationSeconds, 15.0);
    EXPECT_GT(f.tempoMap.size(), 1u);
    int noteOns[16] = {};
    // A note-on with velocity 0 is a note-off in MIDI, so it is not counted. The low four bits of
    // the status byte give the channel.
    for (const MidiFileEvent& e : f.events)
        if (!e.isSysex() && (e.bytes[0] & 0xf0) == 0x90 && e.bytes[2] > 0)
            noteOns[e.bytes[0] & 0x0f]++;
    EXPECT_GT(noteOns[0], 20); // chords
    EXPECT_GT(noteOns[1], 10); // melody
}

// The tool's files: the plug-in, a short MIDI file and the outputs.
class RenderTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Bytes b = phraseBytes();
        std::ofstream(midiPath, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
    }
    // Runs after a failed test as well. Some tests write no WAV file, so the result of remove is
    // ignored.
    void TearDown() override
    {
        for (const std::string& p : {midiPath, wavPath})
            std::remove(p.c_str());
    }
    // The single quotes keep a path with spaces one argument on the command line.
    const std::string plugin = std::string("'") + TESSARINE_PLUGIN_PATH + "'";
    const std::string midiPath = tempPath("phrase.mid");
    const std::string wavPath = tempPath("tool.wav");
    // Built from midiPath, as wav is from wavPath. Members are initialised in the order they are
    // declared, so the plain paths must stay above the quoted ones.
    const std::string midi = "'" + midiPath + "'";
    const std::string wav = "'" + wavPath + "'";
};

TEST_F(RenderTool, RendersAFile)
{
    std::string out;
    // The start values come first and the --set options go on top of them, so the patch does not
    // depend on what a program holds.
    ASSERT_EQ(runTool("render " + plugin + " " + midi + " " + wav + " --rate 22050 --block 256 --tail 0.5" +
                          " --init-values" + soundingOptions(),
                      &out),
              0)
        << out;
    // The spacing is part of the match: this text has to follow the layout of the tool's report.
    EXPECT_NE(out.find("NaN:       0"), std::string::npos) << out;
    EXPECT_EQ(out.find("silent"), std::string::npos) << out;
    SF_INFO info{};
    SNDFILE* in = sf_open(wavPath.c_str(), SFM_READ, &info);
    ASSERT_TRUE(in);
    sf_close(in);
    EXPECT_EQ(info.samplerate, 22050);
    EXPECT_EQ(info.channels, 2);
    MidiFile f = phrase();
    EXPECT_EQ(info.frames, (sf_count_t)std::ceil((f.durationSeconds + 0.5) * 22050));
}

TEST_F(RenderTool, RefusesBadInput)
{
    const std::string format2Path = tempPath("format2.mid");
    const Bytes b = smf(2, 96, {cat({{0x00, 0x90, 60, 1}, endOfTrack()})});
    std::ofstream(format2Path, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
    // Longer than a bank: refused as a program chunk and as a bank chunk.
    const std::string longChunk = tempPath("long.bin");
    // One byte more than a bank: 2880 * 512 + 1 = 1474561.
    std::ofstream(longChunk, std::ios::binary).write(std::string(1474561, 'x').data(), 1474561);
    const std::string render = "render " + plugin + " " + midi + " " + wav;
    // Exit code 2 stands for a wrong command line shape, answered with the usage text, and 1 for
    // everything else that fails. In --set, "5x" is refused as a number and "x" as an unknown key.
    const struct {
        std::string arguments;
        int code;
        const char* message;
    } cases[] = {
        {"", 2, "usage"},
        {"play " + plugin + " x", 2, "usage"},
        {"render " + plugin + " " + midi, 2, "usage"},
        {"render /nonexistent.so " + midi + " " + wav, 1, "cannot load"},
        {"render " + plugin + " /nonexistent.mid " + wav, 1, "cannot open"},
        {"render " + plugin + " '" + format2Path + "' " + wav, 1, "format 2"},
        {render + " --rate fast", 1, "needs a whole number"},
        {render + " --rate 100", 1, "sample rate"},
        {render + " --block 0", 1, "block size"},
        {render + " --tail", 1, "needs a value"},
        {render + " --tail -1", 1, "tail"},
        {render + " --program 512", 1, "--program"},
        {render + " --program -1", 1, "--program"},
        {render + " --loud", 1, "unknown option"},
        {render + " --set 59", 1, "ID=VALUE"},
        {render + " --set 178=1", 1, "between 0 and 177"},
        {render + " --set 5x=1", 1, "whole number"},
        {render + " --set x=1", 1, "no parameter has the key"},
        {render + " --set tuning_array=1", 1, "no parameter has the key"},
        {render + " --set 59=loud", 1, "needs a number"},
        {render + " --chunk /nonexistent.bin", 1, "cannot open"},
        {render + " --chunk '" + longChunk + "'", 1, "refused the program chunk"},
        {render + " --bank-chunk '" + longChunk + "'", 1, "refused the bank chunk"},
        {"render " + plugin + " " + midi + " /nonexistent-folder/x.wav", 1, "cannot write"},
        {"save-chunk " + plugin + " " + wav + " --rate 44100", 1, "unknown option"},
        {"load-chunk " + plugin + " '" + longChunk + "'", 1, "refused"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(runTool(c.arguments, &out), c.code) << c.arguments << "\n" << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.arguments << "\n" << out;
    }
    // These two files belong to this test alone; TearDown does not know them.
    std::remove(format2Path.c_str());
    std::remove(longChunk.c_str());
}

// save-chunk writes what getChunk gives; load-chunk hands it back through
// setChunk and finds the same bytes; render --chunk plays the saved patch.
// The patch is saved from program 0, "Default": a program without a name
// counts as empty, and selecting it applies none of its values.
TEST_F(RenderTool, ChunkRoundTrip)
{
    const struct {
        const char* flag;
        size_t size;
    } kinds[] = {{"", 2880}, {" --bank", 1474560}};
    for (const auto& k : kinds) {
        // The flag is tested by its first character: an empty flag means a program chunk, any
        // other the bank.
        const std::string file = tempPath(*k.flag ? "bank.bin" : "program.bin");
        std::string out;
        ASSERT_EQ(runTool("save-chunk " + plugin + " '" + file + "'" + k.flag + " --init-values" +
                              soundingOptions(),
                          &out),
                  0)
            << out;
        // Opened at its end, so the read position is the file size; it goes back to 0 before the
        // values are read.
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        EXPECT_EQ((size_t)in.tellg(), k.size) << out;
        // Program 0's first values: start values (LFO1 rate 0.1, Poly 1.0,
        // string tuning 0.5), with the --set values on top of them.
        float values[178];
        in.seekg(0);
        // The first 712 bytes are the 178 values of program 0 in both kinds of file, as a bank
        // begins with the record of that program.
        in.read((char*)values, sizeof(values));
        EXPECT_FLOAT_EQ(values[0], 0.1f);
        EXPECT_FLOAT_EQ(values[58], 1.0f);
        EXPECT_FLOAT_EQ(values[96], 0.5f);
        for (const auto& set : kSoundingSettings)
            EXPECT_FLOAT_EQ(values[set.first], set.second) << set.first;
        EXPECT_EQ(runTool("load-chunk " + plugin + " '" + file + "'" + k.flag, &out), 0) << out;
        EXPECT_NE(out.find("gives back the same"), std::string::npos) << out;
        const std::string chunk = (*k.flag ? " --bank-chunk '" : " --chunk '") + file + "'";
        // No --init-values and no --set here: the sound has to come from the chunk.
        EXPECT_EQ(runTool("render " + plugin + " " + midi + " " + wav + " --tail 0.1" + chunk, &out), 0) << out;
        EXPECT_EQ(out.find("silent"), std::string::npos) << out;
        std::remove(file.c_str());
    }
    const std::string unnamed = tempPath("unnamed.bin");
    std::string out;
    // A program without a name is still saved and the exit code stays 0; the message is only a
    // warning.
    EXPECT_EQ(runTool("save-chunk " + plugin + " '" + unnamed + "' --program 503 --set 59=1", &out), 0) << out;
    EXPECT_NE(out.find("program 503 has no name"), std::string::npos) << out;
    std::remove(unnamed.c_str());
}

TEST(Render, SameRenderComparesBitPatterns)
{
    WavData a;
    a.sampleRate = 44100;
    a.channels = 2;
    a.frames = 3;
    // Three frames of two channels, so index 4 is frame 2, channel 0, and index 3 is frame 1,
    // channel 1.
    a.samples = {0.f, 0.5f, -0.25f, 1e-30f, 0.f, 1.f};
    std::string difference;
    EXPECT_TRUE(sameRender(a, a, &difference)) << difference;
    EXPECT_TRUE(difference.empty());
    const struct {
        // Each change touches one property. -0.f equals 0.f under ==, so only a comparison of bits
        // finds it. Three channels with two frames keep the six samples, and only the layout
        // differs.
        void (*change)(WavData&);
        const char* where;
    } cases[] = {
        {[](WavData& d) { d.samples[4] = -0.f; }, "frame 2, channel 0"},
        {[](WavData& d) { d.samples[3] = std::nextafter(d.samples[3], 1.f); }, "frame 1, channel 1"},
        {[](WavData& d) { d.sampleRate = 48000; }, "sample rates"},
        {[](WavData& d) { d.channels = 3; d.frames = 2; }, "channel counts"},
        {[](WavData& d) { d.frames = 2; d.samples.resize(4); }, "lengths"},
    };
    for (const auto& c : cases) {
        WavData b = a;
        c.change(b);
        EXPECT_FALSE(sameRender(a, b, &difference)) << c.where;
        EXPECT_NE(difference.find(c.where), std::string::npos) << difference;
    }
}

// Two renders of the same input are the same bytes, also when they are
// written in different seconds (the file carries no time of writing).
TEST_F(RenderTool, RendersAreReproducibleByteForByte)
{
    const std::string second = tempPath("again.wav");
    const std::string arguments = " --tail 0.2 --init-values" + soundingOptions();
    std::string out;
    ASSERT_EQ(runTool("render " + plugin + " " + midi + " " + wav + arguments, &out), 0) << out;
    const time_t first = time(nullptr);
    // Waits for the clock to reach the next second, at most about one second, so a time stamp in
    // the file would differ between the two renders.
    while (time(nullptr) == first)
        usleep(20000);
    ASSERT_EQ(runTool("render " + plugin + " " + midi + " '" + second + "'" + arguments, &out), 0) << out;
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string a = bytes(wavPath), b = bytes(second);
    // Two missing or empty files would also compare equal, so the first must have a real length.
    EXPECT_GT(a.size(), 1000u);
    // Compared inside EXPECT_TRUE, so a failure does not print two binary files.
    EXPECT_TRUE(a == b);
    std::remove(second.c_str());
}

// What a new user types first: the plug-in named by its plain file name
// from the folder it lies in, and a program without a name, whose values
// selecting it does not apply, named in a warning.
TEST_F(RenderTool, PlainFileNamesAndUnnamedPrograms)
{
    const std::string path = TESSARINE_PLUGIN_PATH;
    // The path is split at its last slash, so TESSARINE_PLUGIN_PATH has to contain one.
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string file = path.substr(path.rfind('/') + 1);
    std::string out;
    // The tool runs in the plug-in's folder and gets the bare file name. The system's loader looks
    // up a name without a slash in its library search path, not in the current folder, so the bare
    // name alone would not be enough for it.
    EXPECT_EQ(runTool("info " + file, &out, folder), 0) << out;
    EXPECT_NE(out.find("Tessarine"), std::string::npos) << out;

    EXPECT_EQ(runTool("render " + plugin + " " + midi + " " + wav + " --tail 0.1 --program 511", &out), 0) << out;
    EXPECT_NE(out.find("program 511 has no name"), std::string::npos) << out;
    // Program 0 has a name, so the same command must give no warning.
    EXPECT_EQ(runTool("render " + plugin + " " + midi + " " + wav + " --tail 0.1 --program 0", &out), 0) << out;
    EXPECT_EQ(out.find("no name"), std::string::npos) << out;
}
