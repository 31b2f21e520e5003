// A display of one parameter's value text, as the plug-in words it (the
// skin's autodisp element). It is redrawn when the editor marks it dirty
// after the parameter changed.
#pragma once

#include "CParamDisplay.h"

class AudioEffect;

class CParamDisplayLink : public CParamDisplay {
public:
    CParamDisplayLink(AudioEffect* effect, int paramId, const CRect& size, int tag, CBitmap* background, long style);
    ~CParamDisplayLink() override;

    void draw(CDrawContext* context) override;
    int getParamId() const { return paramId; }

    // A copy is a plain display: isTypeOf and newCopy stay the base's.

private:
    AudioEffect* effect;
    int paramId;
};
