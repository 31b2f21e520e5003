/*
 * Connects the C record a host holds to a C++ plug-in object. The constructor fills cEffect with
 * static functions and a pointer back to the object; apart from the empty accumulating call, each
 * static function finds the object through that pointer and calls a virtual method on it. Calls in
 * the other direction go through callHost. The flag setters only change bits in cEffect and do not
 * alter the routing. effClose has to be the last call, because the record lives inside the object
 * that it deletes.
 */
#include "AudioEffect.h"

#include <cstdint>
#include <cstring>

// The size counts the terminator: with size 8, a text of 10 characters is cut to 7 plus the NUL. A
// null source gives an empty text, and a null or zero-sized target is left alone.
void vst_strncpy(char* dst, const char* src, size_t size)
{
    if (!dst || size == 0)
        return;
    if (!src)
        src = "";
    // The bounded length keeps a long source from being read beyond the part that fits.
    size_t n = strnlen(src, size - 1);
    memcpy(dst, src, n);
    dst[n] = 0;
}

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams)
{
    // Clearing the whole record leaves the flags, the delay and the reserved fields at zero, so a
    // feature is announced only once its setter has run.
    memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffectClass;
    cEffect.process = processClassAccumulating;
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    // One input and two outputs are only defaults; setNumInputs and setNumOutputs replace them.
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.f;
    // The static entry points get back to this object through this pointer.
    cEffect.object = this;
    cEffect.uniqueID = vstFourCC('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = processClassReplacing;
    cEffect.processDoubleReplacing = processClassDoubleReplacing;
}

AudioEffect::~AudioEffect()
{
    // The editor is owned here: it must come from new, and nobody else may delete it while it is
    // still set.
    delete editor;
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Without a callback the result is 0, the same as a host that does not answer, so callers need
    // no separate test.
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    // The value is stored before the host is told, so a host that reads the parameter back during
    // the callback gets the new value.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

// The former editor is not deleted here; a caller that replaces one still has to dispose of it.
void AudioEffect::setEditor(AEffEditor* e)
{
    editor = e;
    if (editor)
        cEffect.flags |= effFlagsHasEditor;
    else
        cEffect.flags &= ~effFlagsHasEditor;
}

void AudioEffect::canProcessReplacing(bool state)
{
    if (state)
        cEffect.flags |= effFlagsCanReplacing;
    else
        cEffect.flags &= ~effFlagsCanReplacing;
}

void AudioEffect::canDoubleReplacing(bool state)
{
    if (state)
        cEffect.flags |= effFlagsCanDoubleReplacing;
    else
        cEffect.flags &= ~effFlagsCanDoubleReplacing;
}

void AudioEffect::programsAreChunks(bool state)
{
    if (state)
        cEffect.flags |= effFlagsProgramChunks;
    else
        cEffect.flags &= ~effFlagsProgramChunks;
}

VstInt32 AudioEffect::getMasterVersion()
{
    VstInt32 version = (VstInt32)callHost(audioMasterVersion);
    // Version 0 is never returned: a missing callback or a zero reply counts as version 1.
    return version ? version : 1;
}

VstInt32 AudioEffect::getCurrentUniqueId()
{
    return (VstInt32)callHost(audioMasterCurrentId);
}

void AudioEffect::masterIdle()
{
    callHost(audioMasterIdle);
}

// The meaning of index, value, ptr and opt depends on the opcode. Text opcodes are skipped when
// ptr is null, because even the default getters write through it at once. Many cases return 0
// after doing their work, so 0 does not by itself mean failure.
VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        return 1; // the static dispatcher deletes the object
    case effSetProgram:
        // The range is tested at full pointer width, before the cast, so a huge value cannot wrap
        // into a valid program. With 16 programs, 0 to 15 pass and 16 is ignored.
        if (value >= 0 && value < numPrograms)
            setProgram((VstInt32)value);
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (ptr)
            setProgramName((char*)ptr);
        return 0;
    case effGetProgramName:
        if (ptr)
            getProgramName((char*)ptr);
        return 0;
    case effGetParamLabel:
        if (ptr)
            getParameterLabel(index, (char*)ptr);
        return 0;
    case effGetParamDisplay:
        if (ptr)
            getParameterDisplay(index, (char*)ptr);
        return 0;
    case effGetParamName:
        if (ptr)
            getParameterName(index, (char*)ptr);
        return 0;
    case effSetSampleRate:
        // The rate arrives in the float argument, while the block size below arrives in value.
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize((VstInt32)value);
        return 0;
    case effMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        if (editor && ptr)
            return editor->getRect((ERect**)ptr) ? 1 : 0;
        return 0;
    case effEditOpen:
        if (editor)
            return editor->open(ptr) ? 1 : 0;
        return 0;
    case effEditClose:
        if (editor)
            editor->close();
        return 0;
    case effEditIdle:
        if (editor)
            editor->idle();
        return 0;
    case effIdentify:
        return vstFourCC('N', 'v', 'E', 'f');
    case effGetChunk:
        if (!ptr)
            return 0;
        // A non-zero index selects the preset form of the chunk, here and in effSetChunk.
        return getChunk((void**)ptr, index != 0);
    case effSetChunk:
        // A size beyond 32 bits is passed on as -1, which every chunk
        // reader refuses, rather than cut to its low bits.
        return setChunk(ptr, (value >= 0 && value <= INT32_MAX) ? (VstInt32)value : -1, index != 0);
    default:
        return 0;
    }
}

// The C entry points: no exception may leave the plug-in into the host.
VstIntPtr VSTCALLBACK AudioEffect::dispatchEffectClass(AEffect* e, VstInt32 opCode, VstInt32 index, VstIntPtr value,
                                                       void* ptr, float opt)
{
    if (!e || !e->object)
        return 0;
    AudioEffect* ae = (AudioEffect*)e->object;
    try {
        if (opCode == effClose) {
            // close() runs before the delete, while the object is still complete; from the base
            // destructor, a subclass override would no longer be reached.
            ae->dispatcher(opCode, index, value, ptr, opt);
            e->object = nullptr;
            delete ae;
            return 1;
        }
        return ae->dispatcher(opCode, index, value, ptr, opt);
    } catch (...) {
        return 0;
    }
}

// The index is passed on unchecked, as in setParameterClass, so an override must test the range
// itself.
float VSTCALLBACK AudioEffect::getParameterClass(AEffect* e, VstInt32 index)
{
    if (!e || !e->object)
        return 0.f;
    try {
        return ((AudioEffect*)e->object)->getParameter(index);
    } catch (...) {
        return 0.f;
    }
}

void VSTCALLBACK AudioEffect::setParameterClass(AEffect* e, VstInt32 index, float value)
{
    if (!e || !e->object)
        return;
    try {
        ((AudioEffect*)e->object)->setParameter(index, value);
    } catch (...) {
    }
}

// The old accumulating call: hosts of this interface version use the
// replacing call; an accumulating host gets silence added, never garbage.
void VSTCALLBACK AudioEffect::processClassAccumulating(AEffect*, float**, float**, VstInt32) {}

// Every call reaches the plug-in, also one of no frames or without output
// buffers: it still ends its block (drops the queued events, runs its
// block-end updates) and writes nothing.
void VSTCALLBACK AudioEffect::processClassReplacing(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    if (!e || !e->object)
        return;
    ((AudioEffect*)e->object)->processReplacing(inputs, outputs, sampleFrames);
}

void VSTCALLBACK AudioEffect::processClassDoubleReplacing(AEffect* e, double** inputs, double** outputs,
                                                         VstInt32 sampleFrames)
{
    // Unlike the float call, this one stops empty blocks here, so an override gets a non-null
    // outputs array and at least one frame. The inputs pointer is not tested.
    if (!e || !e->object || !outputs || sampleFrames <= 0)
        return;
    ((AudioEffect*)e->object)->processDoubleReplacing(inputs, outputs, sampleFrames);
}
