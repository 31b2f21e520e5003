// Renders a MIDI file through a loaded plug-in, block by block, as a
// sequencer would play it: each block gets the host's time info (tempo and
// beat position from the file's tempo map, transport playing), the events
// that fall inside it with their frame offsets, and one processReplacing
// call. The audio goes to a sink one block at a time, so a long render never
// holds more than one block in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MidiFile.h"
#include "PluginHost.h"

struct RenderOptions {
    double sampleRate = 44100.0;
    int32_t blockSize = 512;
    double tailSeconds = 2.0; // rendered after the file's last event
    // Called after every block with the frames done and the frames in all.
    std::function<void(uint64_t done, uint64_t total)> progress;
};

// Accepted ranges of the options.
constexpr double kMinRenderRate = 8000.0;
constexpr double kMaxRenderRate = 768000.0;
constexpr int32_t kMaxRenderBlock = 65536;
constexpr double kMaxRenderTail = 3600.0;

struct RenderStats {
    uint64_t frames = 0;
    double seconds = 0.0;
    float peak = 0.f;     // largest magnitude of a finite sample
    double rms = 0.0;     // over every channel and every finite sample
    uint64_t nanCount = 0; // NaN samples (written to the sink as 0)
    uint64_t infCount = 0; // infinite samples (written to the sink as 0)
    uint64_t eventsSent = 0;
};

// The most outputs a render takes, one WAV channel each.
constexpr int32_t kMaxRenderOutputs = 8;

// The channels a render of this plug-in writes: two for a mono or stereo
// instrument (a mono one leaves the right channel silent), else one for
// each output.
int renderChannels(const AEffect* effect);

// Receives interleaved frames of renderChannels channels.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual bool write(const float* interleaved, size_t frames, std::string* error) = 0;
};

// Checks the options; false with a message when one is out of range.
bool checkRenderOptions(const RenderOptions& options, std::string* error);

// The length of the render: the file, its tail, and at least every event.
uint64_t renderFrameCount(const MidiFile& file, const RenderOptions& options);

// The events of the block [start, start + frames): appends them to *out
// with their offsets in the block, starting at file.events[*next], and
// moves *next past them. An event sits on the frame nearest its time.
void collectBlockEvents(const MidiFile& file, double sampleRate, uint64_t start, int32_t frames, size_t* next,
                        std::vector<RawMidiEvent>* out);

// The time info of a block starting at frame `start`: transport playing
// (and changed at the start), sample position, tempo and beat position.
VstTimeInfo blockTimeInfo(const MidiFile& file, double sampleRate, uint64_t start);

// Suspends the plug-in, sets its rate and block size, resumes it, renders the whole
// file into the sink and suspends it again. The plug-in should be opened
// and given its program or chunk before. Fails on bad options, on a
// plug-in that is not an instrument with 1 to kMaxRenderOutputs outputs and
// replacing processing, and when the sink fails.
bool renderMidi(PluginHost& host, const MidiFile& file, const RenderOptions& options, FrameSink& sink,
                RenderStats* stats, std::string* error);
