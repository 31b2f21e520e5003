// The plug-in: the object the host creates through the entry point and
// talks to for as long as it keeps it.
#pragma once

#include "AudioEffectX.h"
#include "Params.h"
#include "ProgramRecord.h"

class EditorHooks;

class CPlectrane : public AudioEffectX {
public:
    static constexpr int32_t kNumPrograms = 512;
    static constexpr int32_t kNumParams = 178;
    static constexpr VstInt32 kUniqueId = 0x4C54726D; // 'LTrm'

    explicit CPlectrane(audioMasterCallback audioMaster);
    ~CPlectrane() override;

    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;

    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    VstInt32 getGetTailSize() override { return 1; }
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override { return 1000; }
    VstIntPtr vendorSpecific(VstInt32, VstIntPtr, void*, float) override { return 0; }
    VstInt32 canDo(char* text) override;
    VstInt32 getPlugCategory() override { return kPlugCategSynth; }
};
