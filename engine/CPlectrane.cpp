#include "CPlectrane.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <cstring>
#include <mutex>

#include "Edition.h"
#include "Platform.h"
#include "Wavetables.h"

using namespace ParamIds;

int32_t CPlectrane::host_2_param_map[CPlectrane::kNumParams];
int32_t CPlectrane::param_2_host_map[CPlectrane::kNumParams];

namespace {
constexpr int32_t kInitialWorkFrames = 4096;
// The work buffers hold at least and at most this many host frames: a
// larger block is rendered in slices, so a bogus huge block size from a
// host never asks for a huge allocation.
constexpr int32_t kMinWorkFrames = 64;
constexpr int32_t kMaxWorkFrames = 65536;
} // namespace

namespace {
// The editor toolkit's linear knob mode, the one the editor works in.
constexpr VstInt32 kLinearKnobMode = 2;
} // namespace

CPlectrane::CPlectrane(audioMasterCallback audioMaster, EditorFactory makeEditor)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams), chorus(&random)
{
    memset(&params, 0, sizeof(params));
    memset(bodyRing, 0, sizeof(bodyRing));
    memset(programs, 0, sizeof(programs));
    memset(&snapshot, 0, sizeof(snapshot));
    memset(hostValues, 0, sizeof(hostValues));
    memset(eqImpulse, 0, sizeof(eqImpulse));
    memset(eqPlotMagnitudes, 0, sizeof(eqPlotMagnitudes));
    eqPlotFilter.setSampleRate(44100.f);

    Platform::init();

    static std::once_flag mapsFilled;
    std::call_once(mapsFilled, [] {
        for (int32_t i = 0; i < kNumParams; i++)
            host_2_param_map[i] = param_2_host_map[i] = i;
    });

    programsAreChunks(true);
    for (CVoice*& v : activeVoices)
        v = nullptr;
    hasThirdOutput = Edition::kThirdOutput ? 1 : 0;
    if (audioMaster) {
        setNumInputs(0);
        setNumOutputs(Edition::kOutputs);
        canProcessReplacing(true);
        isSynth(true);
        setUniqueID(kUniqueId);
    }
    polyLimit = 16;
    params.bendPeriodRatio = 1.0f;
    params.lfoTable1 = params.lfoTable2 = g_sin_lfo;

    allocateWorkBuffers(kInitialWorkFrames);
    fillWavetables();
    memset(bodyRing, 0, sizeof(bodyRing));
    bodyRingIndex = 0;

    reverb = new revmodel();
    reverb->mute();
    reverb->updateSamplerate(true, getSampleRate());

    legatoVoiceActive = 0;
    for (int64_t& n : lastNoteStack)
        n = -1;
    lastVelocity = 0;

    init();

    // The editor exists before the presets folder is read: its preset
    // reader fills the bank. The base owns it from setEditor on (which
    // announces it in the flags).
    if (makeEditor) {
        if (EditorHooks* hooks = makeEditor(this)) {
            AEffEditor* editor = hooks->vstEditor();
            setEditor(editor);
            editorHooks = hooks;
            editor->setKnobMode(kLinearKnobMode);
        }
    }

    load_default_xml(this);
    setProgram(0);
}

CPlectrane::~CPlectrane()
{
    // The editor goes first, while everything it reaches still exists: it
    // closes itself when it is open. Nothing of the engine calls it from
    // here on, and the base finds no editor to delete.
    editorHooks = nullptr;
    AEffEditor* ownEditor = editor;
    editor = nullptr;
    delete ownEditor;
    freeWorkBuffers();
    delete reverb;
    reverb = nullptr;
}

void CPlectrane::allocateWorkBuffers(int32_t frames)
{
    std::unique_ptr<float[]> s(new float[2 * (size_t)frames]());
    std::unique_ptr<float[]> h(new float[2 * (size_t)frames]());
    freeWorkBuffers();
    stringBuffer = s.release();
    hornBuffer = h.release();
    workBufferFrames = frames;
}

void CPlectrane::freeWorkBuffers()
{
    delete[] stringBuffer;
    delete[] hornBuffer;
    stringBuffer = hornBuffer = nullptr;
    workBufferFrames = 0;
}

VoiceContext CPlectrane::voiceContext()
{
    VoiceContext ctx;
    ctx.params = &params;
    ctx.noise = &noise;
    ctx.random = &random;
    ctx.legatoVoiceActive = &legatoVoiceActive;
    return ctx;
}

void CPlectrane::setSampleRate(float rate)
{
    // Rates outside 8 kHz to 768 kHz (or not a number) are refused and the
    // current rate stays: below, the DC trackers and filters lose their
    // stability, above, the work buffers' and lines' sizing.
    if (!(rate >= kMinSampleRate && rate <= kMaxSampleRate))
        rate = sampleRate;
    sampleRate = rate;
    for (CVoice& v : voices)
        v.initialize(2.0 * rate, voiceContext());
    lanes.setRate(2.0 * rate);
    // A voice rated anew is free, with clear lines: no list may keep it and
    // no program switch has voice work left.
    programSwitchRequested.store(false, std::memory_order_relaxed);
    for (CVoice*& v : activeVoices)
        v = nullptr;
    activeCount = 0;
    legatoVoiceActive = 0;

    _setParam(2, params.cells[kLfo1Sync]);
    _setParam(0, params.cells[kLfo1Rate]);
    _setParam(5, params.cells[kLfo2Sync]);
    _setParam(3, params.cells[kLfo2Rate]);

    reverb->updateSamplerate(true, rate);

    masterGainSmoother.setup(rate, 400.f, 0.f);
    stringGainSmoother.setup(rate, 400.f, 0.f);
    hornGainSmoother.setup(rate, 400.f, 0.f);
    eq2Smoother.setup(rate, 200.f, 0.f);
    eq1Smoother.setup(rate, 200.f, 0.f);

    for (int64_t& n : lastNoteStack)
        n = -1;

    limiter.setRelease(1000.f, rate);
    limiter.setDelay(4.f, rate);
    limiter.setThres(0.35f, 0.001f, 4.0f);
    limiter.flush();

    chorus.updateSampleRate((unsigned int)(rate > 0.f ? rate : 0.f));
    chorus.setDefault();

    rateRatio = rate / 44100.f;
    dcTracker = RateHeld::DcTracker::at(rate, RateHeld::kTunedHostRate);
    outputEqL.setRunRate(rate);
    outputEqR.setRunRate(rate);

    stringHighpass.setRate((double)rate);
    hornHighpass.setRate((double)rate);
    outputControlClock = 0;
}

void CPlectrane::setBlockSize(VstInt32 n)
{
    // A host may announce 0 or a negative size: the buffers keep a usable
    // minimum, and longer blocks are rendered in slices that fit them.
    if (n > 0)
        blockSize = n;
    int32_t frames = blockSize > kMinWorkFrames ? blockSize : kMinWorkFrames;
    allocateWorkBuffers(frames < kMaxWorkFrames ? frames : kMaxWorkFrames);
}

void CPlectrane::suspend()
{
    legatoVoiceActive = 0;
    for (int64_t& n : lastNoteStack)
        n = -1;
}

void CPlectrane::clearVoiceLines()
{
    for (CVoice& v : voices)
        v.clearLines();
}

void CPlectrane::resume()
{
    AudioEffectX::resume();
    reverb->mute();
    params.bendPeriodRatio = 1.0f;
    noteSerial = 0;
    bodyWobbleCounter = 0;
    for (int64_t& n : lastNoteStack)
        n = -1;
    memset(bodyRing, 0, sizeof(bodyRing));
    bodyRingIndex = 0;
    bodyFeedback = 0.f;
    setSampleRate(getSampleRate());
    clearVoiceLines();
    engineIdle = 1;
    if (Edition::kReloadProgramOnResume)
        setProgram(0);
}

bool CPlectrane::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    if (index < 0 || index > 1 || !properties)
        return false;
    char label[kVstMaxLabelLen];
    snprintf(label, sizeof(label), "Tessarine %1d", (int)index + 1);
    vst_strncpy(properties->label, label, kVstMaxLabelLen);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

bool CPlectrane::getEffectName(char* name)
{
    vst_strncpy(name, "Tessarine", kVstMaxEffectNameLen);
    return true;
}

bool CPlectrane::getVendorString(char* text)
{
    vst_strncpy(text, "Kestrune", kVstMaxVendorStrLen);
    return true;
}

bool CPlectrane::getProductString(char* text)
{
    vst_strncpy(text, "Kestrune Tessarine", kVstMaxProductStrLen);
    return true;
}

VstInt32 CPlectrane::canDo(char* text)
{
    static const char* const kCanDo[] = {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo"};
    for (const char* c : kCanDo)
        if (strcmp(text, c) == 0)
            return 1;
    return -1;
}
