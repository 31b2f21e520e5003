// A view with a value (0 to 1 by default), a tag and a listener that is told
// of every change the user makes.
#pragma once

#include "CView.h"

#include <atomic>

class CControl;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    virtual long controlModifierClicked(CControl* /*control*/, long /*button*/) { return 0; }
};

// Style bits of controls and displays.
enum CControlStyle {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kShadowText = 1 << 2,
    kLeft = 1 << 3,
    kRight = 1 << 4,
    kTop = 1 << 5,
    kBottom = 1 << 6,
    k3DIn = 1 << 7,
    k3DOut = 1 << 8,
    kPopupStyle = 1 << 9,
    kCheckStyle = 1 << 10,
    kNoTextStyle = 1 << 11,
    kNoDrawStyle = 1 << 12,
    kDoubleClickStyle = 1 << 13,
    kNoFrame = 1 << 14,
};

// Knob modes (the host's preference, AEffGUIEditor::setKnobMode).
enum CKnobMode { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

// A float that another thread may write and read whole: the editor sets
// control values from the audio thread.
class CAtomicFloat {
public:
    CAtomicFloat(float v = 0.f) : v(v) {}
    CAtomicFloat(const CAtomicFloat& o) : v(o.load()) {}
    CAtomicFloat& operator=(const CAtomicFloat& o)
    {
        store(o.load());
        return *this;
    }
    CAtomicFloat& operator=(float f)
    {
        store(f);
        return *this;
    }
    operator float() const { return load(); }
    CAtomicFloat& operator+=(float f) { return *this = load() + f; }
    CAtomicFloat& operator-=(float f) { return *this = load() - f; }
    CAtomicFloat& operator*=(float f) { return *this = load() * f; }
    CAtomicFloat& operator/=(float f) { return *this = load() / f; }
    float load() const { return v.load(std::memory_order_relaxed); }
    void store(float f) { v.store(f, std::memory_order_relaxed); }

private:
    std::atomic<float> v;
};

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, long tag = 0, CBitmap* background = nullptr);
    CControl(const CControl& other) = default;

    virtual void setValue(float val) { value = val; }
    virtual float getValue() const { return value; }
    virtual void setMin(float val) { vmin = val; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float val) { vmax = val; }
    virtual float getMax() const { return vmax; }
    virtual void setOldValue(float val) { oldValue = val; }
    virtual float getOldValue() const { return oldValue; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    virtual float getDefaultValue() const { return defaultValue; }
    virtual void setTag(long val) { tag = val; }
    long getTag() const { return tag; }
    virtual void setListener(CControlListener* l) { listener = l; }
    CControlListener* getListener() const { return listener; }
    virtual void setWheelInc(float val) { wheelInc = val; }
    float getWheelInc() const { return wheelInc; }
    // Offset into the background bitmap: the part drawn under the control.
    virtual void setBackOffset(const CPoint& offset) { backOffset = offset; }
    const CPoint& getBackOffset() const { return backOffset; }

    // Tells the editor (and through it the host) that a gesture on the
    // control's parameter starts and ends.
    virtual void beginEdit();
    virtual void endEdit();

    // A control is dirty when set dirty or when its value differs from the
    // value it showed when last drawn.
    bool isDirty() const override;
    void setDirty(const bool val = true) override;

    // Keeps the value between min and max.
    virtual void bounceValue();
    // Control with the left button restores the default value (and tells
    // the listener); returns true when it did.
    virtual bool checkDefaultValue(long button);
    // Sends the change to the listener and invalidates, when the value moved.
    void notifyIfDirty();

    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;

    bool isTypeOf(const char* s) const override { return !std::strcmp(s, "CControl") || CView::isTypeOf(s); }
    CView* newCopy() const override { return new CControl(*this); }

    void markDrawn(unsigned snapshot, float valueSnapshot) override;
    float drawValueSnapshot() const override { return value; }

protected:
    CControlListener* listener;
    long tag;
    CAtomicFloat value = 0.f;
    float oldValue = 1.f;
    float defaultValue = 0.5f;
    float vmin = 0.f;
    float vmax = 1.f;
    float wheelInc = 0.1f;
    CPoint backOffset;
};
