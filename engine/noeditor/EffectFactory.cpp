// The plug-in without an editor, for a plug-in binary whose widget kit has
// no backend on its system yet (the Windows DLLs): the engine alone, and
// hosts show their generic view of the parameters.
#include "AudioEffect.h"
#include "CPlectrane.h"

AudioEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    return new CPlectrane(audioMaster);
}
