// The plug-in: the object the host creates through the entry point and
// talks to for as long as it keeps it. It owns the voices, the live
// parameters, the program bank, the MIDI queue and the output chain.
//
// The class is split over several files by concern:
//   CPlectrane.cpp          construction, life cycle, identity
//   CPlectraneParams.cpp    parameter texts, the parameter hub, macros, EQ curve
//   CPlectranePrograms.cpp  program bank, names, chunks, preset-folder scan
//   CPlectraneMidi.cpp      MIDI queue and handlers
//   CPlectraneAudio.cpp     the audio callback and the double-rate render
#pragma once

#include <atomic>

#include "AudioEffectX.h"
#include "CDuskChorus.h"
#include "CVoice.h"
#include "EQGain3.h"
#include "EditorHooks.h"
#include "HighpassChain.h"
#include "MidiEventQueue.h"
#include "Params.h"
#include "ProgramRecord.h"
#include "RateHeld.h"
#include "Random.h"
#include "Smoother.h"
#include "VoiceLanes.h"
#include "downsampler.h"
#include "limiter.h"
#include "revmodel.h"

class CPlectrane : public AudioEffectX {
public:
    static constexpr int32_t kNumPrograms = 512;
    static constexpr int32_t kNumParams = 178;
    static constexpr int32_t kNumVoices = 32;
    static constexpr VstInt32 kUniqueId = 0x4C54726D; // 'LTrm'
    static constexpr int32_t kEqPlotPoints = 10;
    static constexpr int32_t kEqImpulseLength = 192;
    static constexpr float kMinSampleRate = 8000.f;   // host rates accepted
    static constexpr float kMaxSampleRate = 768000.f;
    // The controllers that always move the two macro knobs.
    static constexpr int kGainMacroController = 45;
    static constexpr int kXmModifController = 46;

    // makeEditor builds the editor in the middle of construction, before
    // the presets folder is read (the editor reads the preset files); the
    // plug-in binary passes its editor's factory, the engine's tests none.
    explicit CPlectrane(audioMasterCallback audioMaster, EditorFactory makeEditor = nullptr);
    ~CPlectrane() override;

    // Life cycle.
    void suspend() override;
    void resume() override;
    void setSampleRate(float sampleRate) override;
    void setBlockSize(VstInt32 blockSize) override;

    // Audio (CPlectraneAudio.cpp).
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;

    // Parameters (CPlectraneParams.cpp).
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;

    // Programs and chunks (CPlectranePrograms.cpp).
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    VstInt32 getChunk(void** data, bool isPreset = false) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset = false) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool beginSetProgram() override;
    bool endSetProgram() override;
    VstInt32 beginLoadBank(VstPatchChunkInfo* ptr) override;
    VstInt32 beginLoadProgram(VstPatchChunkInfo* ptr) override;

    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;

    // MIDI (CPlectraneMidi.cpp).
    VstInt32 processEvents(VstEvents* events) override;

    // Identity.
    VstInt32 getGetTailSize() override { return 1; }
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    // The version as a whole number: 1000 is 1.000.
    static constexpr VstInt32 kVendorVersion = 1000;
    VstInt32 getVendorVersion() override { return kVendorVersion; }
    VstIntPtr vendorSpecific(VstInt32, VstIntPtr, void*, float) override { return 0; }
    VstInt32 canDo(char* text) override;
    VstInt32 getPlugCategory() override { return kPlugCategSynth; }

    // Internal parameter texts, by id. Each writes at most
    // kParamTextSize bytes including the terminating NUL.
    static constexpr size_t kParamTextSize = 64;
    virtual void _getParamDisplay(int32_t id, char* text);
    virtual void _getParamLabel(int32_t id, char* text);
    virtual void _getParamName(int32_t id, char* text);
    // Name of program n (at most 23 characters), for the editor.
    virtual void getProgramNameN(char* text, int32_t index);

    // The parameter hub.
    float _getParam(int32_t id);
    void _setParam(int32_t id, float value);
    void _setParamAutomated(int32_t id, float value);
    void init();
    void updateLfoSync(int lfo);

    // The editor's hooks; null when the plug-in was made without an editor.
    // The engine's tests set hooks of their own that record the calls.
    void setEditorHooks(EditorHooks* hooks) { editorHooks = hooks; }
    EditorHooks* getEditorHooks() const { return editorHooks; }

    // The editor asks for the horn lines of all voices to be cleared; the
    // audio thread does it at the start of its next block.
    void requestHornLineClear() { hornClearRequested.store(true, std::memory_order_release); }

    // Reads the presets folder into the bank (start-up).
    static void load_default_xml(CPlectrane* effect);

    // MIDI handlers, called from the queue at their position.
    void on_note_on(char channel, char note, char velocity);
    void on_note_off(char channel, char note, char velocity);
    void on_control_change(char channel, char controller, char value);
    void on_pitch_bend(char channel, char lsb, char msb);
    void on_program_change(char channel, char program, char data2);
    void on_aftertouch(char channel, char pressure, char data2);

    // Host-index maps: both the identity, filled once per process.
    static int32_t host_2_param_map[kNumParams];
    static int32_t param_2_host_map[kNumParams];

    // --- Members, in the order their life cycle needs. ---
    std::atomic<uint8_t> isLoading{0};
    int64_t lastVelocity = 0;
    Params params;
    uint8_t legatoVoiceActive = 0;
    CVoice* activeVoices[kNumVoices];
    uint32_t noteSerial = 0;
    int32_t activeCount = 0;
    int32_t polyLimit = 16;
    NoiseLcg noise;          // the voices' and the callback's noise source
    UniformRandom random;    // uniform draws of the body EQ, chorus and pluck
    CVoice voices[kNumVoices];
    VoiceLanes lanes;        // renders the listed voices of a tick together
    int64_t lastNoteStack[128];
    int32_t bodyRingIndex = 0;
    float bodyRing[8192];
    float bodyFeedback = 0.f;
    uint8_t engineIdle = 1;
    double stringDcState = 0.0, hornDcState = 0.0;
    RateHeld::DcTracker dcTracker; // the DC blockers' factors at the host rate
    int64_t bodyWobbleCounter = 0;
    // Frames since the output controls were last renewed. They move on a
    // clock of their own, not once per host block, so that every block size
    // renders the same; the clock starts with each new rate (and resume).
    static constexpr int32_t kOutputControlFrames = 64;
    int32_t outputControlClock = 0;
    revmodel* reverb = nullptr;
    Smoother masterGainSmoother, stringGainSmoother, hornGainSmoother, eq1Smoother, eq2Smoother;
    CDuskChorus chorus;
    EQGain3 outputEqL, outputEqR;
    double bodyDcState = 0.0;
    uint8_t hasThirdOutput = 0;
    MidiEventQueue queue;
    float* stringBuffer = nullptr;
    float* hornBuffer = nullptr;
    int32_t workBufferFrames = 0; // host frames the work buffers hold
    downsampler stringDecimator, hornDecimator;
    ProgramRecord programs[kNumPrograms];
    ProgramRecord snapshot;
    // The value last set for each host-visible id, as stored (0..1): what
    // the host reads back.
    float hostValues[kNumParams];
    Limiter limiter;
    HighpassChain stringHighpass, hornHighpass;
    // Set by the editor's open and close on the user-interface thread, read
    // by _setParam on whichever thread sets a parameter.
    std::atomic<uint8_t> eqPlotHidden{1};
    float eqImpulse[kEqImpulseLength];
    float eqPlotMagnitudes[kEqPlotPoints];
    EQGain3 eqPlotFilter;
    float rateRatio = 1.f;
    float lfoViewMemory1 = 0.f, lfoViewMemory2 = 0.f;

    int32_t getCurrentProgram() const { return curProgram; }
    ProgramRecord& currentProgram() { return programs[curProgram]; }

private:
    void allocateWorkBuffers(int32_t frames);
    void freeWorkBuffers();
    void selectProgram(int32_t n, bool evenIfEmpty);
    void doRequestedVoiceWork();
    void process2X(float* strings, float* horns, int32_t ticks, uint32_t tickOffset, bool lastSlice);
    void renderSlice(float** outputs, int32_t offset, int32_t frames, int channels, bool lastSlice);
    // The output EQ's glides and the output high-pass coefficients, renewed
    // every kOutputControlFrames frames of the host rate.
    void stepOutputControls();
    void applyLink(const MidiLink& link, int32_t id, int value);
    void computeEqCurve();
    void renewPitchRatios(int32_t id);
    void clearVoiceLines();
    VoiceContext voiceContext();
    void releaseAllForNoteOff(char channel);

    EditorHooks* editorHooks = nullptr;
    std::atomic<bool> hornClearRequested{false};
    std::atomic<bool> programSwitchRequested{false};
};

// Legato mode, the one test used by the handlers and the renderer.
inline bool legatoOn(const CPlectrane& p)
{
    return isLegato(p.params);
}
