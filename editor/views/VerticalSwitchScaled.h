// A vertical switch whose positions cover only the top of its parameter's
// range: parameter values 0.9201 .. 1 run over the switch's 0 .. 1. Values
// below that range leave the switch on its first position.
#pragma once

#include "CSwitches.h"
#include "myEditor.h"

class myEditor::CVerticalSwitchScaled : public CVerticalSwitch {
public:
    using CVerticalSwitch::CVerticalSwitch;

    // The parameter value in, the switch's own value stored (not clamped).
    void setValue(float parameterValue) override;
    // The parameter value of the switch's position.
    float getValue() const override;

    CLASS_METHODS(CVerticalSwitchScaled, CVerticalSwitch)

    static constexpr float kScale = 12.501563f;  // switch value per parameter unit
    static constexpr float kOffset = 11.501563f; // so that 1 stays 1
    static constexpr float kSpan = 0.0799f;      // the covered range ...
    static constexpr float kBottom = 0.9201f;    // ... and where it starts
};
