// The plug-in as the VST layer's entry points create it: the engine with its
// product editor. Linked into every plug-in binary beside its entry file
// (vst/so.cpp on Linux); the engine library itself never links the editor.
#include "AudioEffect.h"
#include "CPlectrane.h"
#include "myEditor.h"

AudioEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    return new CPlectrane(audioMaster, &myEditor::create);
}
