#include "CPlectrane.h"

#include <cstdio>
#include <cstring>

AudioEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    return new CPlectrane(audioMaster);
}

CPlectrane::CPlectrane(audioMasterCallback audioMaster) : AudioEffectX(audioMaster, kNumPrograms, kNumParams)
{
    programsAreChunks(true);
    if (audioMaster) {
        setNumInputs(0);
        setNumOutputs(2);
        canProcessReplacing(true);
        isSynth(true);
        setUniqueID(kUniqueId);
    }
}

CPlectrane::~CPlectrane() = default;

void CPlectrane::processReplacing(float** /*inputs*/, float** outputs, VstInt32 sampleFrames)
{
    for (int c = 0; c < cEffect.numOutputs; c++)
        if (outputs[c])
            memset(outputs[c], 0, sizeof(float) * (size_t)sampleFrames);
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
