// The audio callback: the voices render at twice the host rate while the
// queued MIDI events fire at their positions; the two sums are decimated,
// high-passed, gained, DC-blocked, pass the body EQ and the pans, the reverb
// with the chorus, the master gain and the output section.
#include <cmath>
#include <cstring>

#include "BlockSines.h"
#include "CPlectrane.h"
#include "OutputEqTargets.h"
#include "OutputSaturation.h"
#include "cubicRingRead.h"
#include "Subnormal.h"

using namespace ParamIds;

namespace {

constexpr double kTwoPi = 6.283185307179586;


inline float clampToUnitRange(float v)
{
    return v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
}

// Gains from preset files can be any number; far beyond what a patch uses,
// they would only overflow the chain. Normal values pass unchanged.
inline float clampGain(float v)
{
    constexpr float kMaxGain = 4.f;
    return v < -kMaxGain ? -kMaxGain : (v > kMaxGain ? kMaxGain : v);
}

// The host never receives a sample that is not a finite number.
inline float finiteOrZero(float x)
{
    return std::isfinite(x) ? x : 0.f;
}

} // namespace

void CPlectrane::process2X(float* strings, float* horns, int32_t ticks, uint32_t tickOffset, bool lastSlice)
{
    const bool legato = legatoOn(*this);
    if (!legato && legatoVoiceActive) {
        // Legato was switched off while voice 0 sounded outside the list:
        // end it, or it would never be rendered nor reused.
        bool listed = false;
        for (int32_t i = 0; i < activeCount; i++)
            listed = listed || activeVoices[i] == &voices[0];
        if (!listed)
            voices[0].end();
        legatoVoiceActive = 0;
    }
    for (int32_t t = 0; t < ticks;) {
        // Events whose position has come (or passed) fire before the tick
        // is rendered; the last tick of the block takes all that remain.
        const uint32_t now = tickOffset + (uint32_t)t;
        const bool finalTick = lastSlice && t == ticks - 1;
        while (queue.readIndex != queue.count &&
               (queue.entries[queue.readIndex].position <= now || finalTick)) {
            const QueuedMidiEvent& e = queue.entries[queue.readIndex++];
            (this->*e.handler)((char)e.channel, (char)e.data1, (char)e.data2);
        }
        int32_t done = 1;
        float s = 0.f, h = 0.f;
        if (legatoOn(*this)) {
            if (legatoVoiceActive && activeVoices[0])
                activeVoices[0]->render(&s, &h);
        } else if (activeCount >= 1) {
            uint32_t any = 0;
            if (VoiceLanes::pays(activeCount) && VoiceLanes::renders(params)) {
                // The ticks up to the next event go to the lanes at once.
                int32_t run = ticks - t;
                if (queue.readIndex != queue.count) {
                    // The gap is taken in unsigned ticks and held to the
                    // ticks left, so an event however far ahead never makes
                    // the run empty or negative.
                    const uint32_t next = queue.entries[queue.readIndex].position;
                    const uint32_t untilEvent = next > now ? next - now : 1u;
                    const int32_t untilFinal = lastSlice ? ticks - 1 - t : run;
                    run = untilEvent < (uint32_t)run ? (int32_t)untilEvent : run;
                    run = untilFinal < run ? (untilFinal > 0 ? untilFinal : 1) : run;
                }
                done = lanes.render(activeVoices, activeCount, strings + t, horns + t, run, any);
                s = strings[t + done - 1];
                h = horns[t + done - 1];
                for (int32_t k = t; k < t + done - 1; k++) {
                    strings[k] = finiteOrZero(strings[k]);
                    horns[k] = finiteOrZero(horns[k]);
                }
            } else {
                for (int32_t i = 0; i < activeCount; i++)
                    any |= activeVoices[i]->render(&s, &h);
            }
            if (any) {
                int32_t kept = 0;
                for (int32_t i = 0; i < activeCount; i++)
                    if (!(activeVoices[i]->flags & CVoice::kFinished))
                        activeVoices[kept++] = activeVoices[i];
                for (int32_t i = kept; i < activeCount; i++)
                    activeVoices[i] = nullptr;
                activeCount = kept;
            }
        }
        // A voice gone wrong must not poison the decimators, the reverb and
        // the body EQ for good.
        t += done;
        strings[t - 1] = finiteOrZero(s);
        horns[t - 1] = finiteOrZero(h);
    }
}

// Voice work that other threads asked for: the audio thread does it at the
// start of a block, when no voice is being rendered.
void CPlectrane::doRequestedVoiceWork()
{
    if (programSwitchRequested.exchange(false, std::memory_order_acq_rel)) {
        // A program switch fades every voice out in 5 ms and clears its lines.
        for (CVoice& v : voices)
            v.on_fast_release(getSampleRate());
        clearVoiceLines();
    }
    if (hornClearRequested.exchange(false, std::memory_order_acq_rel))
        for (CVoice& v : voices)
            v.clearHornRing();
}

void CPlectrane::processReplacing(float** /*inputs*/, float** outputs, VstInt32 n)
{
    doRequestedVoiceWork();

    // Tempo sync of the LFOs, only while one of them is synced.
    if (params.cells[kLfo1Sync] != 0.f || params.cells[kLfo2Sync] != 0.f) {
        VstTimeInfo* info = getTimeInfo(3);
        if (info && (info->flags & (kVstTransportChanged | kVstTransportPlaying))) {
            info = getTimeInfo(kVstPpqPosValid | kVstTempoValid);
            if (info && (info->flags & kVstTempoValid) && std::isfinite(info->tempo) && info->tempo > 0.0) {
                params.hostTempo = (float)info->tempo;
                if (params.hostTempo != params.lastHostTempo) {
                    updateLfoSync(1);
                    updateLfoSync(2);
                }
                params.lastHostTempo = params.hostTempo;
            }
        }
    }

    // The host rate against 44.1 kHz, which the body EQ's taps scale with.
    const float rate = getSampleRate();
    rateRatio = rate * (1.f / 44100.f);

    const int channels = (hasThirdOutput && cEffect.numOutputs >= 3) ? 3 : 2;
    if (!outputs || n <= 0) {
        queue.clear();
        return;
    }
    // A block longer than the work buffers is rendered in slices.
    for (int32_t offset = 0; offset < n; offset += workBufferFrames) {
        const int32_t frames = (n - offset) < workBufferFrames ? (n - offset) : workBufferFrames;
        renderSlice(outputs, offset, frames, channels, offset + frames == n);
    }
    queue.clear();
}

// The body EQ's 0.1743 Hz wobble at a host rate: the phase step per
// sample and the counter's wrap, two periods long.
struct CPlectrane::BodyWobble {
    float step;
    double period, wholePeriod;
    explicit BodyWobble(float rate)
        : step((float)(kTwoPi / rate) * 0.1743f), period(2.0 * rate / 0.1743), wholePeriod(floor(period))
    {
    }

    // The wobble's gains of the next m samples (m <= kChainChunk), moving
    // the counter on: their sines are taken for the whole chunk at once.
    void ahead(int64_t& counter, float* gains, int32_t m) const
    {
        double angles[kChainChunk], sines[kChainChunk];
        for (int32_t i = 0; i < m; i++) {
            angles[i] = (double)(step * (float)counter);
            counter++;
            if ((double)counter > wholePeriod)
                counter = (int64_t)floor((double)counter - period);
        }
        BlockSines::approximate(angles, sines, m);
        for (int32_t i = 0; i < m; i++)
            if (!BlockSines::roundsAlike(1.0 - 0.212366 * sines[i], gains[i]))
                gains[i] = (float)(1.0 - 0.212366 * sin(angles[i]));
    }
};

void CPlectrane::renderSlice(float** outputs, int32_t offset, int32_t n, int channels, bool lastSlice)
{
    float* outL = outputs[0] ? outputs[0] + offset : nullptr;
    float* outR = outputs[1] ? outputs[1] + offset : nullptr;
    float* outM = (channels >= 3 && outputs[2]) ? outputs[2] + offset : nullptr;

    memset(stringBuffer, 0, sizeof(float) * 2 * (size_t)n);
    memset(hornBuffer, 0, sizeof(float) * 2 * (size_t)n);
    process2X(stringBuffer, hornBuffer, 2 * n, 2u * (uint32_t)offset, lastSlice);

    const BodyWobble wobble(getSampleRate());
    for (int32_t first = 0; first < n;) {
        // A chunk ends where the output controls move on, and holds no
        // sample after which the engine could fall idle but its last.
        int32_t m = n - first;
        m = m < kChainChunk ? m : kChainChunk;
        const int32_t untilControls = kOutputControlFrames - outputControlClock;
        m = m < untilControls ? m : untilControls;
        // Idle only when the reverb is quiet and no voice is listed. (A
        // legato voice 0 that its follower has ended counts as quiet.)
        const bool legatoSounding = legatoVoiceActive && !(voices[0].flags & CVoice::kFinished);
        const bool mayIdle = !engineIdle && activeCount == 0 && !legatoSounding;
        if (mayIdle && params.cells[kFxOn] > 0.5f) {
            const int64_t quiet = reverb->framesBeforeIdle();
            m = quiet < m ? (quiet > 1 ? (int32_t)quiet : 1) : m;
        }
        const ChainOutputs out = {outL ? outL + first : nullptr, outR ? outR + first : nullptr,
                                  outM ? outM + first : nullptr};
        const bool reverbRan = renderChainChunk(stringBuffer + 2 * first, hornBuffer + 2 * first, m, wobble, out);
        if (mayIdle && reverbRan && reverb->Idle())
            engineIdle = 1;
        first += m;
        outputControlClock += m;
        if (outputControlClock == kOutputControlFrames) {
            outputControlClock = 0;
            stepOutputControls();
        }
    }
}

// The chain after the voices over one chunk of at most kChainChunk host
// samples, stage by stage: the engine is idle or awake for the whole chunk
// (it can fall idle only after the chunk's last sample), and the parameters
// are read once. Returns whether the reverb ran.
bool CPlectrane::renderChainChunk(const float* strings, const float* horns, int32_t m, const BodyWobble& wobble,
                                  const ChainOutputs& out)
{
    const float* c = params.cells;
    const bool awake = !engineIdle;
    const bool bodyOn = awake && c[kEqOn] > 0.5f;
    const bool reverbOn = awake && c[kFxOn] > 0.5f;
    const bool chorusOn = reverbOn && c[kFxAb] > 0.5f;
    float s[kChainChunk], h[kChainChunk];

    // Decimation (bypassed while idle: the even samples).
    if (awake) {
        downsampler::processBlock(stringDecimator, hornDecimator, strings, horns, s, h, m);
    } else {
        for (int32_t i = 0; i < m; i++) {
            s[i] = strings[2 * i];
            h[i] = horns[2 * i];
        }
    }

    // A tiny noise keeps the chain out of the denormal range; the
    // high-passes, gains and DC blockers.
    const float gainS = clampGain(c[kStringGain]), gainH = clampGain(c[kHornGain]);
    for (int32_t i = 0; i < m; i++) {
        const float d = noise.next() * (1.f / 16384.f) * 1e-5f;
        float si = stringHighpass.process(s[i] + d);
        float hi = hornHighpass.process(h[i] + d);
        si *= stringGainSmoother.lowpass(gainS, 5.f);
        hi *= hornGainSmoother.lowpass(gainH, 5.f);
        stringDcState = dcTracker.keep * stringDcState + dcTracker.take * si;
        s[i] = (float)(si - stringDcState);
        hornDcState = dcTracker.keep * hornDcState + dcTracker.take * hi;
        h[i] = (float)(hi - hornDcState);
    }

    // The uniform draws of the body EQ and the chorus, in the order of
    // their samples.
    float bodyNoise[kChainChunk], chorusDraw[kChainChunk];
    if (bodyOn || chorusOn)
        for (int32_t i = 0; i < m; i++) {
            if (bodyOn)
                bodyNoise[i] = (float)((random.unit() - 0.5) * 1e-5);
            if (chorusOn)
                chorusDraw[i] = chorus.draw();
        }

    // The body EQ, then the pans.
    float L[kChainChunk], R[kChainChunk];
    const float ps = c[kStringPan], ph = c[kHornPan];
    if (bodyOn) {
        const bool wobbling = c[kEqAb] != 0.f;
        // Settings beyond 0..1 (preset files) would make the feedback loop
        // gain 1 or more and the taps leave the ring: held to 0..1.
        const float eq1 = clampToUnitRange(c[kEq1]), eq2 = clampToUnitRange(c[kEq2]);
        const float r = rateRatio;
        float wobbleGains[kChainChunk];
        if (wobbling)
            wobble.ahead(bodyWobbleCounter, wobbleGains, m);
        for (int32_t i = 0; i < m; i++) {
            const float w = wobbling ? wobbleGains[i] : 1.f;
            const float e1 = eq1Smoother.smooth(eq1);
            const float e2 = eq2Smoother.smooth(eq2);
            const float mod = 2.f * w * e1;
            bodyRing[bodyRingIndex] =
                s[i] + h[i] + 0.8f * bodyFeedback - 0.4f * (1.f - e2) * bodyFeedback + bodyNoise[i];
            bodyRingIndex = (bodyRingIndex - 1) & 8191;
            const float base = (float)bodyRingIndex;
            const float b = 0.25f * (cubicRingRead(bodyRing, 8191, base + (4.f + 120.f * mod) * r) +
                                     cubicRingRead(bodyRing, 8191, base + (3.f + 84.f * mod) * r) +
                                     cubicRingRead(bodyRing, 8191, base + (2.f + 43.f * mod) * r) +
                                     cubicRingRead(bodyRing, 8191, base + (1.f + 25.f * mod) * r));
            bodyDcState = dcTracker.keep * bodyDcState + dcTracker.take * b;
            const float bd = (float)(b - bodyDcState);
            bodyFeedback = bd;
            const float panS = s[i] + 1.6f * e2 * bd, panH = h[i] + 1.6f * e2 * bd;
            L[i] = (1.f - ps) * panS + (1.f - ph) * panH;
            R[i] = ps * panS + ph * panH;
        }
    } else {
        for (int32_t i = 0; i < m; i++) {
            L[i] = (1.f - ps) * s[i] + (1.f - ph) * h[i];
            R[i] = ps * s[i] + ph * h[i];
        }
    }

    // Reverb with the chorus, from the sends of the signals before the
    // body EQ.
    float oL[kChainChunk], oR[kChainChunk];
    if (reverbOn) {
        reverb->setwidth(c[kFx1]);
        const float sendS = clampGain(c[kStringFx]), sendH = clampGain(c[kHornFx]);
        for (int32_t i = 0; i < m; i++) {
            float wL = 0.f, wR = 0.f;
            reverb->processmix(flushSubnormal(sendS * s[i]), flushSubnormal(sendH * h[i]), wL, wR);
            oL[i] = L[i] + 0.5f * flushSubnormal(wL);
            oR[i] = R[i] + 0.5f * flushSubnormal(wR);
        }
        if (chorusOn) {
            float lfo[kChainChunk];
            chorus.lfoAhead(lfo, m);
            for (int32_t i = 0; i < m; i++) {
                const float* cOut = chorus.tickWith(L[i], R[i], chorusDraw[i], lfo[i]);
                oL[i] = (oL[i] + cOut[0]) * 0.5f;
                oR[i] = (oR[i] + cOut[1]) * 0.5f;
            }
        }
    } else {
        std::memcpy(oL, L, sizeof(float) * (size_t)m);
        std::memcpy(oR, R, sizeof(float) * (size_t)m);
    }

    // Master gain, steered to 0 while a program loads, and the output
    // section.
    const float master = isLoading ? 0.f : clampGain(c[kMasterGain]);
    const bool sectionOn = params.apEqOn > 0.5f;
    const bool saturating = isSaturationModeValue(params.apEqMode);
    const float k = saturationDrive(params.apEqMainGain);
    for (int32_t i = 0; i < m; i++) {
        const float g = masterGainSmoother.smooth(master);
        float yL = oL[i], yR = oR[i];
        if (!sectionOn) {
            yL *= g;
            yR *= g;
        } else if (!saturating) {
            float dL = 1.9f * outputEqL.process(yL * 1.4f);
            float dR = 1.9f * outputEqR.process(yR * 1.4f);
            limiter.process(dL, dR);
            yL = g * dL;
            yR = g * dR;
        } else {
            float dL = saturate(yL, k), dR = saturate(yR, k);
            limiter.process(dL, dR);
            yL = g * outputEqL.process(dL);
            yR = g * outputEqR.process(dR);
        }
        yL = finiteOrZero(yL);
        yR = finiteOrZero(yR);
        if (out.left)
            out.left[i] = yL;
        if (out.right)
            out.right[i] = yR;
        if (out.mono)
            out.mono[i] = (yL + yR) * 0.5f;
    }
    return reverbOn;
}

void CPlectrane::stepOutputControls()
{
    const OutputEqTargets t(params);
    outputEqL.update(t.balanceDb, t.lowDb, t.lowHz, t.mainDb, t.highDb, t.highHz);
    outputEqR.update(t.balanceDb, t.lowDb, t.lowHz, t.mainDb, t.highDb, t.highHz);
    stringHighpass.updateCoefficient();
    hornHighpass.updateCoefficient();
}
