// Where a line of text stands in its rectangle, the same on every backend:
// aligned horizontally as asked, centred vertically on its font's ascent
// and descent, underlined one pixel below its baseline. Real is the
// backend's own number type (double for cairo, float for GDI+), so that
// each rounds as it measures.
#pragma once

#include "CDrawContext.h"

#include <cmath>

// The left end of a text advance wide in a box from left, width wide.
template <typename Real>
Real alignedTextLeft(Real left, Real width, Real advance, CHoriTxtAlign align)
{
    if (align == kCenterText)
        return left + (width - advance) / 2;
    if (align == kRightText)
        return left + width - advance;
    return left;
}

// The top of a line of the font's ascent and descent centred in a box
// from top, height high; its baseline is the ascent below.
template <typename Real>
Real centredTextTop(Real top, Real height, Real ascent, Real descent)
{
    return top + (height - (ascent + descent)) / 2;
}

// Underlines in the font colour a text advance wide drawn from left on
// baseline (coordinates of the platform context, the offset added).
template <typename Real>
void underlineText(CDrawContext& context, Real left, Real advance, Real baseline)
{
    const CColor keep = context.getFrameColor();
    context.setFrameColor(context.getFontColor());
    const CCoord y = (CCoord)std::lround(baseline + 1 - (Real)context.offset.v);
    context.moveTo(CPoint((CCoord)std::lround(left - (Real)context.offset.h), y));
    context.lineTo(CPoint((CCoord)std::lround(left + advance - (Real)context.offset.h), y));
    context.setFrameColor(keep);
}
