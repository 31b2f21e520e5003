// The part of a destination rectangle that a bitmap covers when drawn from
// an offset into it, for the backends that draw a bitmap's pixels one for
// one into a rectangle of the same size (GDI+ would smear the edge pixels
// over the rest, Cocoa would scale).
#pragma once

#include "CGeometry.h"

#include <algorithm>

// Narrows destination and offset to the pixels of a width x height bitmap;
// false when none are left.
inline bool coveredPart(CCoord width, CCoord height, CRect& destination, CPoint& offset)
{
    if (offset.h < 0) {
        destination.left -= offset.h;
        offset.h = 0;
    }
    if (offset.v < 0) {
        destination.top -= offset.v;
        offset.v = 0;
    }
    destination.right = std::min(destination.right, destination.left + width - offset.h);
    destination.bottom = std::min(destination.bottom, destination.top + height - offset.v);
    return destination.width() > 0 && destination.height() > 0;
}
