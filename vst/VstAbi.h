// The VST 2.4 binary interface as hosts see it: the effect record, the
// dispatcher and host-callback opcodes, and the records passed through them.
// Written from the published layout; every offset that a host relies on is
// checked by a static assertion at the end of this file.
#pragma once

#include <cstddef>
#include <cstdint>

// Fixes the numbers and memory layouts shared by two separately built binaries, so field order,
// field width and enum order are all part of the contract. The host holds an AEffect and calls its
// function pointers; the plug-in answers through an audioMasterCallback. Both directions send an
// opcode with index, value, ptr and opt, whose meaning the opcode decides. Larger records such as
// VstEvents or VstPinProperties travel behind ptr, while VstTimeInfo comes back as a pointer in
// the return value. Inserting, removing or reordering an entry breaks existing hosts even though
// the code still compiles.
typedef int32_t VstInt32;
typedef int16_t VstInt16;
// As wide as a pointer, because some replies are addresses: getTimeInfo casts the result of
// callHost to VstTimeInfo*. A 32-bit type would cut such an address on 64-bit systems.
typedef intptr_t VstIntPtr;

// Declared early because the callback types below name the record before its definition.
struct AEffect;

#if defined(_WIN32)
// On 32-bit Windows both sides must agree on who clears the stack after a call; a mismatch
// corrupts it. 64-bit Windows has a single convention and ignores the keyword.
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

typedef VstIntPtr(VSTCALLBACK* audioMasterCallback)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                    VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr(VSTCALLBACK* AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                      VstIntPtr value, void* ptr, float opt);
typedef void(VSTCALLBACK* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                              VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                                    VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float parameter);
typedef float(VSTCALLBACK* AEffectGetParameterProc)(AEffect* effect, VstInt32 index);

// The first character lands in the top byte: V, s, t, P (0x56, 0x73, 0x74, 0x50) give 0x56737450.
// Going through uint8_t keeps a character above 127 from being sign-extended over the other bytes.
constexpr VstInt32 vstFourCC(char a, char b, char c, char d)
{
    return (VstInt32)(((uint32_t)(uint8_t)a << 24) | ((uint32_t)(uint8_t)b << 16) | ((uint32_t)(uint8_t)c << 8) |
                      (uint32_t)(uint8_t)d);
}

// Hosts look for this value at the start of the record to recognise a plug-in.
constexpr VstInt32 kEffectMagic = vstFourCC('V', 's', 't', 'P');
constexpr VstInt32 kVstVersion = 2400;

// Natural alignment is part of the layout: on 64-bit systems 4 bytes of padding follow magic,
// which puts dispatcher at offset 8. Packing the struct or giving it a virtual function would move
// the fields.
struct AEffect {
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; // old accumulating call, kept for the layout
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    // A sum of VstAEffectFlags bits. On 64-bit systems padding follows here too, so resvd1 starts
    // at 64 and not at 60.
    VstInt32 flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    // The latency in samples, which hosts use to line up this plug-in's output with other tracks.
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    void* object;
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    // Overwrites the output buffers, whereas the older process call adds to them.
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    // Fills the record up to its fixed size: on 64-bit systems the last pointer ends at 136, and
    // 136 + 56 = 192.
    char future[56];
};

// Each value is one bit at a fixed position, and the gaps between them must stay; do not renumber.
enum VstAEffectFlags : VstInt32 {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Opcodes the host sends to the plug-in's dispatcher.
enum AEffectOpcodes : VstInt32 {
    // Only the first value is written out and the rest count up from it, so effClose is 1 and
    // effProcessEvents is 25. Entries that no dispatcher case uses must stay, or all later opcodes
    // shift.
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    // Without a case in either dispatcher this falls to the default branch and gives 0; the entry
    // holds number 9.
    effGetVu,
    effSetSampleRate,
    effSetBlockSize,
    effMainsChanged,
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,
    effEditMouse,
    effEditKey,
    effEditIdle,
    effEditTop,
    effEditSleep,
    effIdentify,
    effGetChunk,
    effSetChunk,
    effProcessEvents,
    effCanBeAutomated,
    effString2Parameter,
    effGetNumProgramCategories,
    effGetProgramNameIndexed,
    effCopyProgram,
    effConnectInput,
    effConnectOutput,
    effGetInputProperties,
    effGetOutputProperties,
    effGetPlugCategory,
    effGetCurrentPosition,
    effGetDestinationBuffer,
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,
    effProcessVarIo,
    effSetSpeakerArrangement,
    effSetBlockSizeAndSampleRate,
    effSetBypass,
    effGetEffectName,
    effGetErrorText,
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific,
    effCanDo,
    effGetTailSize,
    effIdle,
    effGetIcon,
    effSetViewPosition,
    effGetParameterProperties,
    effKeysRequired,
    effGetVstVersion,
    effEditKeyDown,
    effEditKeyUp,
    effSetEditKnobMode,
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged,
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
    effGetSpeakerArrangement,
    effShellGetNextPlugin,
    effStartProcess,
    effStopProcess,
    effSetTotalSampleToProcess,
    effSetPanLaw,
    effBeginLoadBank,
    effBeginLoadProgram,
    effSetProcessPrecision,
    effGetNumMidiInputChannels,
    effGetNumMidiOutputChannels,
};

// Opcodes the plug-in sends to the host callback.
enum AudioMasterOpcodes : VstInt32 {
    audioMasterAutomate = 0,
    audioMasterVersion,
    audioMasterCurrentId,
    audioMasterIdle,
    audioMasterPinConnected,
    // A placeholder for number 5, which keeps audioMasterWantMidi at 6.
    audioMasterUnused5,
    audioMasterWantMidi,
    audioMasterGetTime,
    audioMasterProcessEvents,
    audioMasterSetTime,
    audioMasterTempoAt,
    audioMasterGetNumAutomatableParameters,
    audioMasterGetParameterQuantization,
    audioMasterIOChanged,
    audioMasterNeedIdle,
    audioMasterSizeWindow,
    audioMasterGetSampleRate,
    audioMasterGetBlockSize,
    audioMasterGetInputLatency,
    audioMasterGetOutputLatency,
    audioMasterGetPreviousPlug,
    audioMasterGetNextPlug,
    audioMasterWillReplaceOrAccumulate,
    audioMasterGetCurrentProcessLevel,
    audioMasterGetAutomationState,
    audioMasterOfflineStart,
    audioMasterOfflineRead,
    audioMasterOfflineWrite,
    audioMasterOfflineGetCurrentPass,
    audioMasterOfflineGetCurrentMetaPass,
    audioMasterSetOutputSampleRate,
    audioMasterGetOutputSpeakerArrangement,
    audioMasterGetVendorString,
    audioMasterGetProductString,
    audioMasterGetVendorVersion,
    audioMasterVendorSpecific,
    audioMasterSetIcon,
    audioMasterCanDo,
    audioMasterGetLanguage,
    audioMasterOpenWindow,
    audioMasterCloseWindow,
    audioMasterGetDirectory,
    audioMasterUpdateDisplay,
    audioMasterBeginEdit,
    audioMasterEndEdit,
    audioMasterOpenFileSelector,
    audioMasterCloseFileSelector,
    audioMasterEditFile,
    audioMasterGetChunkFile,
    audioMasterGetInputSpeakerArrangement,
};

// Text limits of the interface (each including the terminating NUL).
enum VstStringConstants {
    kVstMaxProgNameLen = 24,
    // Leaves room for 7 characters and the NUL.
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32,
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
};

// Hosts hand parameter-text buffers sized far beyond the nominal 8 bytes;
// 24 bytes is what every known host provides, and what texts are cut to.
constexpr size_t kParamTextCopyLen = 24;

enum VstPlugCategory : VstInt32 {
    kPlugCategUnknown = 0,
    kPlugCategEffect,
    kPlugCategSynth,
};

enum VstEventTypes : VstInt32 {
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// The common shape of an event. VstMidiEvent and VstMidiSysexEvent begin with the same four
// fields, so code reads type first and then casts the pointer to the matching record.
struct VstEvent {
    VstInt32 type;
    VstInt32 byteSize;
    // The position of the event in samples, counted from the start of the block.
    VstInt32 deltaFrames;
    VstInt32 flags;
    char data[16];
};

struct VstEvents {
    VstInt32 numEvents;
    VstIntPtr reserved;
    // The declared length is nominal, so sizeof(VstEvents) is not enough for longer lists. On
    // 64-bit systems the array starts at 16, and 5 events need 16 + 5 * 8 = 56 bytes.
    VstEvent* events[2]; // really numEvents entries
};

struct VstMidiEvent {
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    // Plain char is signed on many compilers, where the status byte 0x90 reads as -112. Mask with
    // 0xff before comparing.
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// On 64-bit systems this record takes 48 bytes, more than the 32 of VstEvent. Copying it as a
// VstEvent would stop just before sysexDump.
struct VstMidiSysexEvent {
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 dumpBytes;
    VstIntPtr resvd1;
    // Points to dumpBytes bytes outside the record, so keeping the message beyond the call means
    // copying those bytes as well.
    char* sysexDump;
    VstIntPtr resvd2;
};

// The bits from kVstNanosValid upwards say which fields of VstTimeInfo are filled in; the lower
// ones describe transport and automation.
enum VstTimeInfoFlags : VstInt32 {
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

// The eight doubles come first, so no padding is needed: 8 * 8 + 6 * 4 = 88 bytes. samplePos and
// sampleRate have no valid bit.
struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    // Check this before reading the optional fields. For example 0x602 is 2 + 512 + 1024: the
    // transport is playing, and ppqPos and tempo are valid, but the bar position is not.
    VstInt32 flags;
};

enum VstPinPropertiesFlags : VstInt32 {
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

// The plug-in fills this in for the host. Both labels have fixed sizes that include the NUL, and a
// change to label would move flags from offset 64.
struct VstPinProperties {
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

struct VstPatchChunkInfo {
    VstInt32 version;
    VstInt32 pluginUniqueID;
    VstInt32 pluginVersion;
    VstInt32 numElements;
    char future[48];
};

// The order is top, left, bottom, right, so the width is right - left and the height bottom - top.
// Each edge is a signed 16-bit number and ends at 32767.
struct ERect {
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

// The plug-in's own dispatcher builds this from separate arguments; it does not arrive from the
// host as a record, which is why no assertion below covers it.
struct VstKeyCode {
    VstInt32 character;
    unsigned char virt;
    unsigned char modifier;
};

#if INTPTR_MAX == INT64_MAX
// The numbers hold only for 8-byte pointers, hence the condition around them; a 32-bit build has
// other offsets and is not checked here. A failing line stops the build before a wrong layout can
// reach a host.
static_assert(offsetof(AEffect, magic) == 0);
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, process) == 16);
static_assert(offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, getParameter) == 32);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, numParams) == 44);
static_assert(offsetof(AEffect, numInputs) == 48);
static_assert(offsetof(AEffect, numOutputs) == 52);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, user) == 104);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, version) == 116);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);
// The total also catches a change in fields without an offset check of their own, such as future.
static_assert(sizeof(AEffect) == 192);
static_assert(offsetof(VstEvents, events) == 16);
static_assert(sizeof(VstEvent) == 32);
static_assert(sizeof(VstMidiEvent) == 32);
// Five 4-byte fields end at 20, padding moves resvd1 to 24, and the pointer follows at 32.
static_assert(offsetof(VstMidiSysexEvent, sysexDump) == 32);
static_assert(sizeof(VstTimeInfo) == 88);
static_assert(offsetof(VstTimeInfo, flags) == 84);
static_assert(offsetof(VstPinProperties, flags) == 64);
static_assert(offsetof(VstPatchChunkInfo, numElements) == 12);
static_assert(sizeof(ERect) == 8);
#endif
