/*
 * Passes the host's idle, key and wheel calls to the frame while there is one; without it idling
 * does nothing and input reports false. Edit gestures go the other way, to the effect.
 */
#include "AEffGUIEditor.h"
#include "AudioEffectX.h"
#include "CControl.h"

std::atomic<long> AEffGUIEditor::knobMode{kLinearMode};

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {}

AEffGUIEditor::~AEffGUIEditor() = default;

bool AEffGUIEditor::getRect(ERect** ppRect)
{
    if (!ppRect)
        return false;
    *ppRect = &rect;
    return true;
}

bool AEffGUIEditor::open(void* ptr)
{
    AEffEditor::open(ptr);
    return true;
}

void AEffGUIEditor::close() { AEffEditor::close(); }

void AEffGUIEditor::idle()
{
    if (frame)
        frame->idle();
}

// A result of -1 from the frame becomes false, the same as having no frame.
bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) { return frame && frame->onKeyDown(keyCode) != -1; }

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) { return frame && frame->onKeyUp(keyCode) != -1; }

bool AEffGUIEditor::onWheel(float distance)
{
    if (!frame)
        return false;
    // The call carries only a distance, so the position and buttons are asked of the frame.
    CPoint where;
    frame->getCurrentMouseLocation(where);
    return frame->onWheel(where, distance, frame->getCurrentMouseButtons());
}

bool AEffGUIEditor::setKnobMode(VstInt32 val)
{
    knobMode.store(val, std::memory_order_relaxed);
    return true;
}

void AEffGUIEditor::beginEdit(long index)
{
    if (index < 0 || index >= kHostParameterCount)
        return;
    // The cast gives null for an effect that is not an AudioEffectX, and the gesture is dropped.
    if (AudioEffectX* fx = dynamic_cast<AudioEffectX*>(effect))
        fx->beginEdit((VstInt32)index);
}

void AEffGUIEditor::endEdit(long index)
{
    if (index < 0 || index >= kHostParameterCount)
        return;
    if (AudioEffectX* fx = dynamic_cast<AudioEffectX*>(effect))
        fx->endEdit((VstInt32)index);
}

void AEffGUIEditor::doIdleStuff()
{
    if (frame)
        frame->doIdleStuff();
}
