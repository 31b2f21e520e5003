// A headless VST 2.4 host: loads a plug-in binary (dlopen, LoadLibrary on
// Windows) and drives it
// only through its effect record, as a sequencer would. The host callback
// answers version 2400, a settable product string and a scriptable time
// info, and records automation and display requests.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VstAbi.h"

struct MidiMessage {
    int32_t deltaFrames = 0;
    uint8_t bytes[3] = {0, 0, 0};
};

// A MIDI message of any length for sendRawEvents: up to 4 bytes go out as
// one VstMidiEvent, a message starting with F0 as a VstMidiSysexEvent. The
// bytes must stay valid until the next process call.
struct RawMidiEvent {
    int32_t deltaFrames = 0;
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
};

struct AutomationRecord {
    int32_t index;
    float value;
};

// What the host callback answers and what it has seen.
struct HostState {
    VstIntPtr versionAnswer = kVstVersion;
    std::string productString = "Tessarine Test Host";
    std::string vendorString = "Kestrune";
    bool timeInfoAvailable = true;
    VstTimeInfo timeInfo{};
    std::vector<AutomationRecord> automation;
    std::vector<int32_t> beginEdits, endEdits;
    int updateDisplayCount = 0;
    int wantMidiCount = 0;
    int sizeWindowCount = 0;
    int32_t sizeWindowWidth = 0, sizeWindowHeight = 0; // the size last asked for
};

class PluginHost {
public:
    using HostState = ::HostState;


    // Loads the binary and calls its entry point. On failure returns null
    // and says why in *error.
    static std::unique_ptr<PluginHost> load(const std::string& path, std::string* error,
                                            const HostState& initial = HostState());
    ~PluginHost();

    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    AEffect* effect() const { return effect_; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.f);

    // Life cycle.
    void open();
    void setSampleRate(float rate);
    void setBlockSize(int32_t frames);
    void resume();
    void suspend();

    // Identity.
    std::string effectName();
    std::string vendorString();
    std::string productString();
    int32_t vendorVersion();
    int32_t category();
    int32_t vstVersion();
    int32_t canDo(const std::string& text);
    bool outputProperties(int32_t index, VstPinProperties* properties);

    // Parameters, through the effect record's entry points.
    void setParameter(int32_t index, float value);
    float getParameter(int32_t index);
    std::string parameterName(int32_t index);
    std::string parameterLabel(int32_t index);
    std::string parameterDisplay(int32_t index);

    // The editor, as a host shows it: its size (false when the plug-in has
    // no editor or gives no size), opening it in a parent window (an X
    // window id, or the kit's headless value), idling it, closing it.
    bool hasEditor() const;
    bool editorRect(int32_t* width, int32_t* height);
    bool openEditor(void* parent);
    void idleEditor();
    void closeEditor();

    // Programs and chunks.
    void setProgram(int32_t program);
    int32_t getProgram();
    std::string programName();
    void setProgramName(const std::string& name);
    bool programNameIndexed(int32_t index, std::string* name);
    std::vector<uint8_t> getChunk(bool isPreset);
    VstIntPtr setChunk(const std::vector<uint8_t>& data, bool isPreset);

    // Audio and MIDI: events are sent with processEvents before the block.
    void sendMidi(const std::vector<MidiMessage>& messages);
    void sendEvents(VstEvents* events);
    // Builds one VstEvents record in storage that is reused from call to
    // call (no allocation once it has grown to the largest block).
    void sendRawEvents(const RawMidiEvent* events, size_t count);
    void process(float** outputs, int32_t frames);

    HostState snapshotState();
    void setTimeInfo(const VstTimeInfo& info, bool available = true);
    void setProductString(const std::string& product);
    void clearRecords();

private:
    PluginHost() = default;
    static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                          void* ptr, float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    std::string textCall(VstInt32 opcode, VstInt32 index, size_t size);

    void* library_ = nullptr;
    AEffect* effect_ = nullptr;
    std::mutex mutex_;
    HostState state_;
    VstTimeInfo timeAnswer_{};
    std::vector<uint8_t> eventStorage_;
};
