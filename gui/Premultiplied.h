// Pixels of 32-bit premultiplied ARGB (both backends keep bitmaps so):
// a pixel's colour without the premultiplication.
#pragma once

#include "CColor.h"

#include <cstdint>

inline void unpremultiply(uint32_t px, CColor& c)
{
    unsigned a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
    if (a != 0 && a != 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
    }
    c = CColor{(unsigned char)(r > 255 ? 255 : r), (unsigned char)(g > 255 ? 255 : g),
               (unsigned char)(b > 255 ? 255 : b), (unsigned char)a};
}
