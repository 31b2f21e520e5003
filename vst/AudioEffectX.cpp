/*
 * Answers the 2.x opcodes and hands all others to AudioEffect::dispatcher, so an opcode with a
 * case here never reaches the base switch. The dispatcher unpacks the untyped arguments, calls a
 * virtual hook and turns its result into an integer reply. The small wrappers further down work
 * the other way: they send one opcode each through callHost and convert the answer, which is 0,
 * false or null when there is no callback.
 */
#include "AudioEffectX.h"

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : AudioEffect(audioMaster, numPrograms, numParams)
{
}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode) {
    case effProcessEvents:
        return ptr ? processEvents((VstEvents*)ptr) : 0;
    case effCanBeAutomated:
        // The range test comes first, so the hook sees only existing parameters: with numParams at
        // 10, index 9 is asked and index 10 gets 0.
        return (index >= 0 && index < numParams && canParameterBeAutomated(index)) ? 1 : 0;
    case effString2Parameter:
        return ptr ? (string2parameter(index, (char*)ptr) ? 1 : 0) : 0;
    case effGetProgramNameIndexed:
        // The arguments are crossed: value carries the category and index the program, whereas the
        // hook takes the category first.
        return ptr ? (getProgramNameIndexed((VstInt32)value, index, (char*)ptr) ? 1 : 0) : 0;
    case effGetInputProperties:
        return ptr ? (getInputProperties(index, (VstPinProperties*)ptr) ? 1 : 0) : 0;
    case effGetOutputProperties:
        return ptr ? (getOutputProperties(index, (VstPinProperties*)ptr) ? 1 : 0) : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetBypass:
        return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
        return ptr ? (getEffectName((char*)ptr) ? 1 : 0) : 0;
    case effGetVendorString:
        return ptr ? (getVendorString((char*)ptr) ? 1 : 0) : 0;
    case effGetProductString:
        return ptr ? (getProductString((char*)ptr) ? 1 : 0) : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
        return ptr ? canDo((char*)ptr) : 0;
    case effGetTailSize:
        return getGetTailSize();
    case effGetParameterProperties:
        return getParameterProperties(index, ptr) ? 1 : 0;
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp:
        // One key press is spread over three arguments: the character in index, the virtual key in
        // value and the modifier bits in the float opt. The last two are narrowed to a byte to fit
        // VstKeyCode.
        if (editor) {
            VstKeyCode key;
            key.character = index;
            key.virt = (unsigned char)value;
            key.modifier = (unsigned char)opt;
            return (opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key)) ? 1 : 0;
        }
        return 0;
    case effSetEditKnobMode:
        return editor ? (editor->setKnobMode((VstInt32)value) ? 1 : 0) : 0;
    case effBeginSetProgram:
        return beginSetProgram() ? 1 : 0;
    case effEndSetProgram:
        return endSetProgram() ? 1 : 0;
    case effStartProcess:
        return startProcess();
    case effStopProcess:
        return stopProcess();
    case effBeginLoadBank:
        return ptr ? beginLoadBank((VstPatchChunkInfo*)ptr) : 0;
    case effBeginLoadProgram:
        return ptr ? beginLoadProgram((VstPatchChunkInfo*)ptr) : 0;
    case effGetNumMidiInputChannels:
        return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
        return getNumMidiOutputChannels();
    default:
        // An override in a subclass should end the same way, with a call to this class, or the
        // opcodes handled here and in the base go unanswered.
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

void AudioEffectX::resume()
{
    // The request for MIDI is repeated at each resume. An override that leaves out this base call
    // must call wantEvents itself if it needs events.
    wantEvents();
}

void AudioEffectX::wantEvents(VstInt32 filter)
{
    callHost(audioMasterWantMidi, 0, filter);
}

void AudioEffectX::isSynth(bool state)
{
    if (state)
        cEffect.flags |= effFlagsIsSynth;
    else
        cEffect.flags &= ~effFlagsIsSynth;
}

void AudioEffectX::noTail(bool state)
{
    if (state)
        cEffect.flags |= effFlagsNoSoundInStop;
    else
        cEffect.flags &= ~effFlagsNoSoundInStop;
}

VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter)
{
    // The host owns the returned record, and the pointer can be null. Test it first, then the
    // valid bits in flags, before using the fields they cover.
    return (VstTimeInfo*)callHost(audioMasterGetTime, 0, filter);
}

bool AudioEffectX::updateDisplay()
{
    return callHost(audioMasterUpdateDisplay) != 0;
}

bool AudioEffectX::getHostProductString(char* text)
{
    if (!text)
        return false;
    // Emptying the buffer first leaves a valid text even when the host writes nothing;
    // getHostVendorString does the same.
    text[0] = 0;
    return callHost(audioMasterGetProductString, 0, 0, text) != 0;
}

bool AudioEffectX::getHostVendorString(char* text)
{
    if (!text)
        return false;
    text[0] = 0;
    return callHost(audioMasterGetVendorString, 0, 0, text) != 0;
}

VstInt32 AudioEffectX::canHostDo(char* text)
{
    return callHost(audioMasterCanDo, 0, 0, text) != 0 ? 1 : 0;
}

bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height)
{
    // The width travels in index and the height in value.
    return callHost(audioMasterSizeWindow, width, height) != 0;
}

bool AudioEffectX::ioChanged()
{
    return callHost(audioMasterIOChanged) != 0;
}

bool AudioEffectX::beginEdit(VstInt32 index)
{
    // Brackets a user's gesture on one parameter: each beginEdit needs an endEdit with the same
    // index, with the automated changes in between.
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index)
{
    return callHost(audioMasterEndEdit, index) != 0;
}
