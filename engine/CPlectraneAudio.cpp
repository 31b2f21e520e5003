// The audio callback: the voices render at twice the host rate while the
// queued MIDI events fire at their positions; the two sums are decimated,
// high-passed, gained, DC-blocked, pass the body EQ and the pans, the reverb
// with the chorus, the master gain and the output section.
#include <cmath>
#include <cstring>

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
                    const uint32_t next = queue.entries[queue.readIndex].position;
                    const int32_t untilEvent = next > now ? (int32_t)(next - now) : 1;
                    const int32_t untilFinal = lastSlice ? ticks - 1 - t : run;
                    run = untilEvent < run ? untilEvent : run;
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

    // 1. Tempo sync of the LFOs, only while one of them is synced.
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

    // 2.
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

void CPlectrane::renderSlice(float** outputs, int32_t offset, int32_t n, int channels, bool lastSlice)
{
    float* outL = outputs[0] ? outputs[0] + offset : nullptr;
    float* outR = outputs[1] ? outputs[1] + offset : nullptr;
    float* outM = (channels >= 3 && outputs[2]) ? outputs[2] + offset : nullptr;

    memset(stringBuffer, 0, sizeof(float) * 2 * (size_t)n);
    memset(hornBuffer, 0, sizeof(float) * 2 * (size_t)n);
    process2X(stringBuffer, hornBuffer, 2 * n, 2u * (uint32_t)offset, lastSlice);

    const float* c = params.cells;
    const float rate = getSampleRate();
    for (int32_t i = 0; i < n; i++) {
        // 7. Decimation (bypassed while idle).
        float s, h;
        if (engineIdle) {
            s = stringBuffer[2 * i];
            h = hornBuffer[2 * i];
        } else {
            s = stringDecimator.process(stringBuffer[2 * i], stringBuffer[2 * i + 1]);
            h = hornDecimator.process(hornBuffer[2 * i], hornBuffer[2 * i + 1]);
        }

        // 8. A tiny noise keeps the chain out of the denormal range.
        const float d = noise.next() * (1.f / 16384.f) * 1e-5f;
        s += d;
        h += d;

        // 9, 10. High-pass, gains, DC blockers.
        s = stringHighpass.process(s);
        h = hornHighpass.process(h);
        s *= stringGainSmoother.lowpass(clampGain(c[kStringGain]), 5.f);
        h *= hornGainSmoother.lowpass(clampGain(c[kHornGain]), 5.f);
        stringDcState = dcTracker.keep * stringDcState + dcTracker.take * s;
        s = (float)(s - stringDcState);
        hornDcState = dcTracker.keep * hornDcState + dcTracker.take * h;
        h = (float)(h - hornDcState);
        const float sendS = clampGain(c[kStringFx]), sendH = clampGain(c[kHornFx]);

        float panS = s, panH = h;
        if (!engineIdle && c[kEqOn] > 0.5f) {
            // 12. Body EQ.
            float w = 1.f;
            if (c[kEqAb] != 0.f) {
                const float angle = (float)(kTwoPi / rate) * 0.1743f * (float)bodyWobbleCounter;
                w = (float)(1.0 - 0.212366 * sin((double)angle));
                bodyWobbleCounter++;
                const double period = 2.0 * rate / 0.1743;
                if ((double)bodyWobbleCounter > floor(period))
                    bodyWobbleCounter = (int64_t)floor((double)bodyWobbleCounter - period);
            }
            // Settings beyond 0..1 (preset files) would make the feedback
            // loop gain 1 or more and the taps leave the ring: held to 0..1.
            const float e1 = eq1Smoother.smooth(clampToUnitRange(c[kEq1]));
            const float e2 = eq2Smoother.smooth(clampToUnitRange(c[kEq2]));
            const float m = 2.f * w * e1;
            const float r = rateRatio;
            const float q = (float)((random.unit() - 0.5) * 1e-5);
            bodyRing[bodyRingIndex] = s + h + 0.8f * bodyFeedback - 0.4f * (1.f - e2) * bodyFeedback + q;
            bodyRingIndex = (bodyRingIndex - 1) & 8191;
            const float base = (float)bodyRingIndex;
            const float b = 0.25f * (cubicRingRead(bodyRing, 8191, base + (4.f + 120.f * m) * r) +
                                     cubicRingRead(bodyRing, 8191, base + (3.f + 84.f * m) * r) +
                                     cubicRingRead(bodyRing, 8191, base + (2.f + 43.f * m) * r) +
                                     cubicRingRead(bodyRing, 8191, base + (1.f + 25.f * m) * r));
            bodyDcState = dcTracker.keep * bodyDcState + dcTracker.take * b;
            const float bd = (float)(b - bodyDcState);
            bodyFeedback = bd;
            panS = s + 1.6f * e2 * bd;
            panH = h + 1.6f * e2 * bd;
        }

        // 13. Pans.
        const float ps = c[kStringPan], ph = c[kHornPan];
        float L = (1.f - ps) * panS + (1.f - ph) * panH;
        float R = ps * panS + ph * panH;
        float oL = L, oR = R;

        // 14. Reverb with the chorus.
        if (!engineIdle && c[kFxOn] > 0.5f) {
            reverb->setwidth(c[kFx1]);
            float wL = 0.f, wR = 0.f;
            reverb->processmix(flushSubnormal(sendS * s), flushSubnormal(sendH * h), wL, wR);
            wL = flushSubnormal(wL);
            wR = flushSubnormal(wR);
            oL = L + 0.5f * wL;
            oR = R + 0.5f * wR;
            // Idle only when the reverb is quiet and no voice is listed.
            // (A legato voice 0 that its follower has ended counts as quiet.)
            const bool legatoSounding = legatoVoiceActive && !(voices[0].flags & CVoice::kFinished);
            engineIdle = (reverb->Idle() && activeCount == 0 && !legatoSounding) ? 1 : 0;
            if (c[kFxAb] > 0.5f) {
                float cL, cR;
                chorus.tick(L, R, cL, cR);
                oL = (oL + cL) * 0.5f;
                oR = (oR + cR) * 0.5f;
            }
        }

        // 15. Master gain, steered to 0 while a program loads.
        const float g = masterGainSmoother.smooth(isLoading ? 0.f : clampGain(c[kMasterGain]));

        // 16. Output section.
        if (params.apEqOn <= 0.5f) {
            oL *= g;
            oR *= g;
        } else if (!isSaturationModeValue(params.apEqMode)) {
            float dL = 1.9f * outputEqL.process(oL * 1.4f);
            float dR = 1.9f * outputEqR.process(oR * 1.4f);
            limiter.process(dL, dR);
            oL = g * dL;
            oR = g * dR;
        } else {
            const float k = saturationDrive(params.apEqMainGain);
            float dL = saturate(oL, k), dR = saturate(oR, k);
            limiter.process(dL, dR);
            oL = g * outputEqL.process(dL);
            oR = g * outputEqR.process(dR);
        }
        oL = finiteOrZero(oL);
        oR = finiteOrZero(oR);
        if (outL)
            outL[i] = oL;
        if (outR)
            outR[i] = oR;
        if (outM)
            outM[i] = (oL + oR) * 0.5f;
        if (++outputControlClock == kOutputControlFrames) {
            outputControlClock = 0;
            stepOutputControls();
        }
    }
}

void CPlectrane::stepOutputControls()
{
    const OutputEqTargets t(params);
    outputEqL.update(t.balanceDb, t.lowDb, t.lowHz, t.mainDb, t.highDb, t.highHz);
    outputEqR.update(t.balanceDb, t.lowDb, t.lowHz, t.mainDb, t.highDb, t.highHz);
    stringHighpass.updateCoefficient();
    hornHighpass.updateCoefficient();
}
