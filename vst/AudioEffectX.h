// The VST 2.x extensions of the plug-in base: MIDI events, identity texts,
// pins, bank and program hooks, and the 2.x host calls.
#pragma once

#include "AudioEffect.h"

// Gives a plug-in one virtual hook for each 2.x request that the dispatcher understands. The query
// hooks decline by default with false or 0, except that parameters count as automatable and the
// interface version is reported, so a subclass overrides just what it supports. The methods in the
// last group act on the host or on the flags in cEffect.
class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    void resume() override;

    virtual bool canParameterBeAutomated(VstInt32 /*index*/) { return true; }
    virtual bool string2parameter(VstInt32 /*index*/, char* /*text*/) { return false; }
    virtual bool getParameterProperties(VstInt32 /*index*/, void* /*p*/) { return false; }

    // Through the dispatcher the list is never null. Loop up to numEvents, not up to the declared
    // array length.
    virtual VstInt32 processEvents(VstEvents* /*events*/) { return 0; }

    virtual bool getProgramNameIndexed(VstInt32 /*category*/, VstInt32 /*index*/, char* /*text*/) { return false; }
    virtual bool beginSetProgram() { return false; }
    virtual bool endSetProgram() { return false; }
    virtual VstInt32 beginLoadBank(VstPatchChunkInfo* /*ptr*/) { return 0; }
    virtual VstInt32 beginLoadProgram(VstPatchChunkInfo* /*ptr*/) { return 0; }

    virtual bool getInputProperties(VstInt32 /*index*/, VstPinProperties* /*properties*/) { return false; }
    virtual bool getOutputProperties(VstInt32 /*index*/, VstPinProperties* /*properties*/) { return false; }
    virtual VstInt32 getPlugCategory() { return kPlugCategUnknown; }
    virtual bool setBypass(bool /*onOff*/) { return false; }

    // An override must fit the text with its NUL into the host's buffer, 32 bytes for this name
    // and 64 for the vendor and product texts; vst_strncpy does the cutting. Return true, or the
    // host is told there is no text.
    virtual bool getEffectName(char* /*name*/) { return false; }
    virtual bool getVendorString(char* /*text*/) { return false; }
    virtual bool getProductString(char* /*text*/) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    // All four arguments arrive unchecked, so ptrArg may be null.
    virtual VstIntPtr vendorSpecific(VstInt32 /*lArg*/, VstIntPtr /*lArg2*/, void* /*ptrArg*/, float /*floatArg*/)
    {
        return 0;
    }
    // The result reaches the host unchanged, so a negative answer stays distinct from the 0 for
    // unknown.
    virtual VstInt32 canDo(char* /*text*/) { return 0; }
    virtual VstInt32 getVstVersion() { return kVstVersion; }
    virtual VstInt32 getGetTailSize() { return 0; }
    virtual VstInt32 startProcess() { return 0; }
    virtual VstInt32 stopProcess() { return 0; }
    virtual VstInt32 getNumMidiInputChannels() { return 0; }
    virtual VstInt32 getNumMidiOutputChannels() { return 0; }

    // Calls to the host.
    virtual void isSynth(bool state = true);
    // Like isSynth, this makes no host call; it only sets or clears a bit in cEffect.flags.
    virtual void noTail(bool state = true);
    virtual VstTimeInfo* getTimeInfo(VstInt32 filter);
    virtual bool updateDisplay();
    virtual bool getHostProductString(char* text);
    virtual bool getHostVendorString(char* text);
    virtual VstInt32 canHostDo(char* text);
    virtual bool sizeWindow(VstInt32 width, VstInt32 height);
    virtual bool ioChanged();
    virtual bool beginEdit(VstInt32 index);
    virtual bool endEdit(VstInt32 index);
    virtual void wantEvents(VstInt32 filter = 1);
};
