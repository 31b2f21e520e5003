// The base of a plug-in editor built on the kit: the host's editor calls
// (open, close, idle, keys, knob mode) on top of a frame that the subclass
// creates in open and deletes in close.
#pragma once

#include <atomic>

#include "AEffEditor.h"
#include "CFrame.h"

class AudioEffect;

class AEffGUIEditor : public AEffEditor, public VSTGUIEditorInterface {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}
    bool getRect(ERect** ppRect) override;
    // Stores the parent window (the host's window id on Linux, or
    // kHeadlessWindow for a frame without window); the subclass then makes
    // its frame in it.
    bool open(void* ptr) override;
    void close() override;
    // Pumps the window's events, then redraws what is dirty.
    void idle() override;

    // Keys forwarded by the host (effEditKeyDown/Up) go to the frame.
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    bool onWheel(float distance) override;

    bool setKnobMode(VstInt32 val) override;
    long getKnobMode() const override { return knobMode.load(std::memory_order_relaxed); }

    // Gestures reach the host only for its parameters, ids 0 to 177.
    void beginEdit(long index) override;
    void endEdit(long index) override;
    void doIdleStuff() override;
    CFrame* getFrame() override { return frame; }

    static constexpr long kHostParameterCount = 178;

protected:
    ERect rect = {0, 0, 0, 0};
    CFrame* frame = nullptr;
    // One for the process, as hosts set it: every instance's editor may set
    // it from the thread that opens the instance.
    static std::atomic<long> knobMode;
};
