/*
 * Draws the current value text of one parameter: the text is asked from the effect anew at each
 * draw, so a redraw is enough to bring it up to date.
 */
#include "CParamDisplayLink.h"

#include "CPlectrane.h"

CParamDisplayLink::CParamDisplayLink(AudioEffect* effect, int paramId, const CRect& size, int tag,
                                     CBitmap* background, long style)
    : CParamDisplay(size, background, style), effect(effect), paramId(paramId)
{
    setTag(tag);
}

CParamDisplayLink::~CParamDisplayLink() = default;

void CParamDisplayLink::draw(CDrawContext* context)
{
    char string[CPlectrane::kParamTextSize] = {};
    if (effect)
        static_cast<CPlectrane*>(effect)->_getParamDisplay(paramId, string);
    // Ends the text even if the effect filled the buffer.
    string[sizeof string - 1] = 0;
    drawText(context, string);
    setDirty(false);
}
