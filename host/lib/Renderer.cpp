/*
 * Plays a MIDI file through the plug-in in fixed-size blocks and measures the audio on its way to
 * the sink. renderMidi checks the options and the plug-in, sets rate and block size, then loops:
 * collectBlockEvents and blockTimeInfo prepare a block, the plug-in fills one plane per channel,
 * and the samples are interleaved and written. renderFrameCount bounds the loop. The index of the
 * next event carries over from block to block, so blocks have to be walked in ascending order.
 */
#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Rounds to the nearest frame: 0.5 s at 44100 Hz is frame 22050. The length and the block search
// both use this function, so they agree on where the last event falls.
int64_t eventFrame(const MidiFileEvent& e, double rate)
{
    return (int64_t)std::llround(e.seconds * rate);
}

} // namespace

bool checkRenderOptions(const RenderOptions& options, std::string* error)
{
    char text[160];
    text[0] = 0;
    // Written as a negated range, so that a NaN, for which both comparisons are false, is refused
    // too. The tail check does the same.
    if (!(options.sampleRate >= kMinRenderRate && options.sampleRate <= kMaxRenderRate))
        snprintf(text, sizeof(text), "the sample rate must lie between %.0f and %.0f Hz", kMinRenderRate,
                 kMaxRenderRate);
    else if (options.blockSize < 1 || options.blockSize > kMaxRenderBlock)
        snprintf(text, sizeof(text), "the block size must lie between 1 and %d frames", kMaxRenderBlock);
    else if (!(options.tailSeconds >= 0.0 && options.tailSeconds <= kMaxRenderTail))
        snprintf(text, sizeof(text), "the tail must lie between 0 and %.0f seconds", kMaxRenderTail);
    if (!text[0])
        return true;
    if (error)
        *error = text;
    return false;
}

uint64_t renderFrameCount(const MidiFile& file, const RenderOptions& options)
{
    const double rate = options.sampleRate;
    uint64_t frames = (uint64_t)std::ceil((file.durationSeconds + options.tailSeconds) * rate);
    // An event on frame N needs N + 1 frames. With no tail and a last event at exactly 1 s, 44100
    // Hz gives 44100 frames, but the event sits on frame 44100, so 44101 are rendered. Taking
    // back() as the latest event relies on the list being in time order.
    if (!file.events.empty())
        frames = std::max(frames, (uint64_t)eventFrame(file.events.back(), rate) + 1);
    return frames;
}

void collectBlockEvents(const MidiFile& file, double sampleRate, uint64_t start, int32_t frames, size_t* next,
                        std::vector<RawMidiEvent>* out)
{
    const uint64_t end = start + (uint64_t)frames;
    while (*next < file.events.size()) {
        const MidiFileEvent& e = file.events[*next];
        const uint64_t frame = (uint64_t)eventFrame(e, sampleRate);
        // The first event at or past the end stops the walk and stays at *next for the following
        // block.
        if (frame >= end)
            break;
        RawMidiEvent r;
        // An event before the block (never, when blocks are walked in order)
        // goes to the block's first frame.
        r.deltaFrames = frame > start ? (int32_t)(frame - start) : 0;
        // The bytes are not copied: r points into the file's events, so the MidiFile must outlive
        // the use of *out.
        r.bytes = e.isSysex() ? e.sysex.data() : e.bytes;
        r.size = e.isSysex() ? (uint32_t)e.sysex.size() : e.size;
        out->push_back(r);
        ++*next;
    }
}

VstTimeInfo blockTimeInfo(const MidiFile& file, double sampleRate, uint64_t start)
{
    // Tempo and beat position are taken at the block's first frame, so a tempo change inside a
    // block shows in the next block's info.
    const double now = (double)start / sampleRate;
    VstTimeInfo info{};
    info.samplePos = (double)start;
    info.sampleRate = sampleRate;
    info.ppqPos = file.quartersAt(now);
    info.tempo = file.tempoAt(now);
    info.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | (start == 0 ? kVstTransportChanged : 0);
    return info;
}

int renderChannels(const AEffect* effect)
{
    return effect->numOutputs <= 2 ? 2 : effect->numOutputs;
}

bool renderMidi(PluginHost& host, const MidiFile& file, const RenderOptions& options, FrameSink& sink,
                RenderStats* stats, std::string* error)
{
    // Comes before the block size is used: a block of 0 frames would keep the loop below from
    // advancing.
    if (!checkRenderOptions(options, error))
        return false;
    const AEffect* effect = host.effect();
    // The upper limit also protects the fixed outputs array, which has kMaxRenderOutputs entries.
    if (!effect->processReplacing || effect->numInputs != 0 || effect->numOutputs < 1
        || effect->numOutputs > kMaxRenderOutputs) {
        if (error)
            *error = "only an instrument with 1 to " + std::to_string(kMaxRenderOutputs)
                     + " outputs, no inputs and replacing processing can be rendered";
        return false;
    }
    const double rate = options.sampleRate;
    const int32_t block = options.blockSize;
    const uint64_t total = renderFrameCount(file, options);

    // Rate and block size change only while the plug-in is suspended.
    host.suspend();
    host.setSampleRate((float)rate);
    host.setBlockSize(block);
    host.resume();

    const int channels = renderChannels(effect);
    std::vector<float> buffers((size_t)channels * (size_t)block), interleaved((size_t)channels * (size_t)block);
    float* outputs[kMaxRenderOutputs];
    // One plane of a full block per channel: with blocks of 512 frames, channel 1 starts at sample
    // 512.
    for (int c = 0; c < channels; c++)
        outputs[c] = buffers.data() + (size_t)c * (size_t)block;
    std::vector<RawMidiEvent> raw;
    RenderStats s;
    double sumSquares = 0.0;
    uint64_t finiteCount = 0;
    size_t next = 0;
    bool ok = true;

    for (uint64_t start = 0; start < total; start += (uint64_t)block) {
        // The last block may be shorter: 1000 frames in blocks of 512 give 512 and then 488.
        const int32_t n = (int32_t)std::min<uint64_t>((uint64_t)block, total - start);
        raw.clear();
        collectBlockEvents(file, rate, start, n, &next, &raw);
        host.setTimeInfo(blockTimeInfo(file, rate, start));
        if (!raw.empty())
            host.sendRawEvents(raw.data(), raw.size());
        s.eventsSent += raw.size();

        // Clears the previous block's samples, so an output the plug-in does not write, such as
        // the right channel of a mono one, stays silent.
        std::fill(buffers.begin(), buffers.end(), 0.f);
        host.process(outputs, n);

        for (int32_t i = 0; i < n; i++) {
            for (int c = 0; c < channels; c++) {
                float v = outputs[c][i];
                // Non-finite samples are counted but kept out of the peak and the sum, since a
                // single one would spoil the RMS of the whole render.
                if (std::isnan(v)) {
                    s.nanCount++;
                    v = 0.f;
                } else if (std::isinf(v)) {
                    s.infCount++;
                    v = 0.f;
                } else {
                    s.peak = std::max(s.peak, std::fabs(v));
                    sumSquares += (double)v * v;
                    finiteCount++;
                }
                interleaved[(size_t)channels * (size_t)i + (size_t)c] = v;
            }
        }
        // A failed write leaves the loop instead of returning, so the plug-in is still suspended
        // and the statistics cover the blocks written so far.
        if (!sink.write(interleaved.data(), (size_t)n, error)) {
            ok = false;
            break;
        }
        s.frames += (uint64_t)n;
        if (options.progress)
            options.progress(s.frames, total);
    }
    host.suspend();

    s.seconds = (double)s.frames / rate;
    // No finite sample, as in a render of zero frames, gives an RMS of 0 instead of a division by
    // zero.
    s.rms = finiteCount ? std::sqrt(sumSquares / (double)finiteCount) : 0.0;
    if (stats)
        *stats = s;
    return ok;
}
