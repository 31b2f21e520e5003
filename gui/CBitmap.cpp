// The parts of bitmaps that every backend shares; pixels, files and drawing
// are the backend's (linux/CairoBitmap.cpp, win32/GdiplusBitmap.cpp).
#include "CBitmap.h"

CBitmap::CBitmap() = default;

CBitmap::CBitmap(CFrame& /*frame*/, CCoord w, CCoord h) : CBitmap(w, h) {}

CBitmap::~CBitmap() { release(); }

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset)
{
    drawAlphaBlend(context, rect, offset, 255);
}
