// The second control of "Add Wave to Noise": a vertical switch whose
// positions cover only the top of the parameter's range, so that parameter
// values 0.9201 to 1 run over the whole switch. Setting and reading back are
// not exact inverses; neither clamps.
#pragma once

#include "CSwitches.h"
#include "myEditor.h"

class myEditor::CVerticalSwitchScaled : public CVerticalSwitch {
public:
    using CVerticalSwitch::CVerticalSwitch;

    static constexpr float kScale = 12.501563f;
    static constexpr float kShift = 11.501563f;
    static constexpr float kRange = 0.0799f;
    static constexpr float kBottom = 0.9201f;

    void setValue(float v) override { CVerticalSwitch::setValue(v * kScale - kShift); }
    float getValue() const override { return kRange * CVerticalSwitch::getValue() + kBottom; }

    CLASS_METHODS(CVerticalSwitchScaled, CVerticalSwitch)
};
