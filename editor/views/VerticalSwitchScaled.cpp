/*
 * Converts linearly between parameter and switch value: 0.9201 is stored as about 0.001, 1 as 1.
 */
#include "VerticalSwitchScaled.h"

void myEditor::CVerticalSwitchScaled::setValue(float parameterValue)
{
    value = parameterValue * kScale - kOffset;
}

float myEditor::CVerticalSwitchScaled::getValue() const
{
    return kSpan * value + kBottom;
}
