// Renders the listed voices of a tick together, eight to a vector, lane by
// lane: every lane does the operations of CVoice::render in its order, so
// the outputs are the same bits as rendering the voices one after the other.
// A last group of fewer voices does its per-lane work (ring and table
// reads, ring writes, doubles) for an even number of lanes that holds them.
//
// A run is a stretch of ticks between two changes of the voice list: the
// voices' state is copied into the lanes at its start and back at its end.
// Per run, the lanes take the patch-wide switches once; what differs per
// voice is a compare-and-select; the rare events (a segment end, a control
// tick, a phase that left its range) are done per voice between the vector
// stages, mostly by the voice's own code. The shared noise generator is
// drawn in the voices' order and the outputs are added in the voices'
// order. Legato mode (one voice) is not rendered here.
//
// The vector stages exist for AVX2 and for SSE2 (the same source compiled
// twice; the build contracts no multiply-add, so both give the same bits);
// AVX2 is taken when the processor has it.
#pragma once

#include <cstdint>
#include <vector>

#include "CubicDelay.h"
#include "VoiceLaneState.h"

class AdsrEnvelope;
class CVoice;
struct Params;

class VoiceLanes {
public:
    enum class Isa { kAuto, kSse2, kAvx2 };

    // Tests pick an instruction set; kAuto takes AVX2 where the processor
    // has it. A set the processor lacks falls back to SSE2.
    static void useIsa(Isa isa);
    static Isa activeIsa();

    // Whether the lanes render this patch (everything but legato mode).
    static bool renders(const Params& p);
    // Whether rendering this many voices in lanes is faster than one after
    // the other (measured): a group of two or four lanes costs about as much
    // as two and a half voices with AVX2, a group of eight about three and
    // a half; with SSE2 any group costs about as much as five to six voices.
    static bool pays(int32_t voices) { return voices >= (activeIsa() == Isa::kAvx2 ? 3 : 7); }
    // Tests render every voice in lanes, the voices beyond full groups of
    // eight too, whatever restPays() says.
    static void renderAllInLanes(bool all);
    // Whether voices beyond full groups of eight pay for a group of their
    // own (measured): with AVX2 a group of four lanes costs less than three
    // voices rendered on their own beside the lanes, but a group of two
    // lanes there costs more than its two voices (10 voices: about 625 ns
    // per host sample against 465) and slows the full group beside it; with
    // SSE2 a group of any size costs about as much as six.
    static bool restPays(int32_t voices) { return voices >= (activeIsa() == Isa::kAvx2 ? 3 : 7); }

    // Renders up to `ticks` ticks of the listed voices (count >= 1, all of
    // one plug-in instance), writing the two sums of tick t to strings[t]
    // and horns[t] (added from 0.f in the voices' order). Stops after a
    // tick in which a voice became finished or its follower ended it, or
    // before a tick whose patch the lanes do not render. Returns the ticks
    // rendered; flagsOr gets the OR of the voices' flags words of the last
    // tick, as CVoice::render returns them. Voices beyond the last full
    // group of eight, fewer than restPays() asks for, are rendered one after
    // the other after the lanes. The patch-wide values are read once per call.
    int32_t render(CVoice* const* voices, int32_t count, float* strings, float* horns, int32_t ticks, uint32_t& flagsOr);

    // Sizes the rings of the dead lanes for the voices' rate, as the voices'
    // own lines are sized (set-up, never on the audio thread). The lanes
    // read every ring with one mask: voices whose lines have another size
    // are rendered one after the other.
    void setRate(double voiceRate);

private:
    // When a segment of an envelope or of the pluck runs out: its count at
    // the start of run tick `from` is `count`, so the step of tick
    // from + count - 1 brings it to 0 (never for a count below 1).
    struct SegmentClock {
        int64_t count = 0, from = 0, end = 0;
        void start(int64_t c, int64_t tick)
        {
            count = c;
            from = tick;
            end = c >= 1 ? tick + c - 1 : INT64_MAX;
        }
        int64_t countAfter(int64_t ticks) const { return count - (ticks - from); }
    };

    void gather(CVoice* const* voices, int32_t count);
    bool ringsFit(CVoice* const* voices, int32_t count) const;
    void checkDelays(int g);
    void scatter();
    void setTick(const Params& p);
    void passBetweenStages();
    bool passAfterStages(float& s, float& h);
    void renewNextSegmentEnd();
    void nextEnvelopeSegment(const AdsrEnvelope& e, SegmentClock& clock, V8i* state, V8f* inc, V8f* value, int32_t k);

    LaneState st;
    LaneTick tk;
    CVoice* lane[LaneState::kMaxLanes] = {};
    int32_t live = 0;
    int32_t groups = 0;
    int32_t laneCount = 0; // the lanes the stages run: live rounded up to even
    int32_t runTick = 0;
    SegmentClock ampClock[LaneState::kMaxLanes], lipClock[LaneState::kMaxLanes], pluckClock[LaneState::kMaxLanes];
    int64_t pluckRemaining[LaneState::kMaxLanes] = {}; // at the start of the run
    int64_t nextSegmentEnd = 0;  // the earliest end of the clocks
    uint32_t noiseMul = 1u, noiseAdd = 0u; // the generator's step over all lanes
    // Dead lanes of the last group read and write these, of the voices'
    // ring size.
    std::vector<float> scratchHorn = std::vector<float>(CubicDelay::kSize, 0.f);
    std::vector<float> scratchString = std::vector<float>(CubicDelay::kSize, 0.f);
};
