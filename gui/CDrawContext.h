// Drawing into a frame's picture or into an off-screen bitmap.
//
// Pixel conventions: coordinates are whole pixels of the frame (the context
// offset is added to them). fillRect and filled shapes cover
// [left, right) x [top, bottom). Lines and outlines run on pixel centres, so
// a one-pixel line covers exactly one row or column of pixels; drawRect
// outlines the pixels just inside [left, right) x [top, bottom). In copy
// mode nothing is anti-aliased; kAntialias smooths lines and shapes. Text is
// centred vertically in its rectangle and aligned horizontally as asked.
#pragma once

#include "CBaseObject.h"
#include "CColor.h"
#include "CFontDesc.h"
#include "CGeometry.h"

class CFrame;
class CBitmap;

enum CDrawMode { kCopyMode = 0, kOrMode, kXorMode, kAntialias };
enum CDrawStyle { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };
enum CHoriTxtAlign { kLeftText = 0, kCenterText, kRightText };
enum CLineStyle { kLineSolid = 0, kLineOnOffDash };

class CDrawContext : public CBaseObject {
public:
    // Draws into the bitmap's pixels; used for frame pictures and off-screen
    // contexts. The clip starts as the whole bitmap.
    CDrawContext(CFrame* frame, CBitmap* target);
    ~CDrawContext() override;

    void moveTo(const CPoint& point);
    void lineTo(const CPoint& point);
    void getLoc(CPoint& where) const { where = penLoc; }
    void drawLine(const CPoint& from, const CPoint& to)
    {
        moveTo(from);
        lineTo(to);
    }
    void drawPolygon(const CPoint* points, long count, const CDrawStyle style = kDrawStroked);
    void drawRect(const CRect& rect, const CDrawStyle style = kDrawStroked);
    void fillRect(const CRect& rect) { drawRect(rect, kDrawFilled); }
    void drawEllipse(const CRect& rect, const CDrawStyle style = kDrawStroked);
    void fillEllipse(const CRect& rect) { drawEllipse(rect, kDrawFilled); }
    void drawPoint(const CPoint& point, CColor color);

    void setLineStyle(CLineStyle style) { lineStyle = style; }
    CLineStyle getLineStyle() const { return lineStyle; }
    void setLineWidth(CCoord width) { lineWidth = width < 1 ? 1 : width; }
    CCoord getLineWidth() const { return lineWidth; }
    void setDrawMode(CDrawMode mode) { drawMode = mode; }
    CDrawMode getDrawMode() const { return drawMode; }

    void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const
    {
        clip = clipRect;
        clip.offset(-offset.h, -offset.v);
        return clip;
    }
    void resetClipRect();

    void setFillColor(const CColor color) { fillColor = color; }
    CColor getFillColor() const { return fillColor; }
    void setFrameColor(const CColor color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    void setFontColor(const CColor color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }

    // size 0 keeps the font's own size, style -1 its own style; the font
    // object itself is not changed.
    void setFont(const CFontRef font, const long& size = 0, const long& style = -1);
    CFontRef getFont() const { return font; }
    long getFontSize() const { return fontSize; }

    CCoord getStringWidth(const char* string);
    // opaque fills the rectangle with the fill colour first.
    void drawString(const char* string, const CRect& rect, const short opaque = false,
                    const CHoriTxtAlign hAlign = kCenterText);

    // Back to the starting colours, line, mode, font and full clip.
    void resetState();

    CFrame* getFrame() const { return frame; }
    CBitmap* getTarget() const { return target; }
    void* getPlatformContext() const { return cr; }

    // Added to every coordinate; frames and off-screen contexts use (0, 0).
    CPoint offset;

protected:
    // What a context asks of its backend (linux/CairoDrawContext.cpp,
    // win32/GdiplusDrawContext.cpp): a platform context that draws into the
    // bitmap's pixels (a cairo_t, a GDI+ Graphics); null when the bitmap
    // has none.
    static void* newPlatformContext(CBitmap* target);
    // Writes what was drawn through to the bitmap's pixels.
    static void flushPlatformContext(void* context);
    static void deletePlatformContext(void* context);

    // Draws into the target from now on, clipped to the whole of it.
    void attachTarget();
    void applyClip();
    void applyLine();
    void applyFont();

    CFrame* frame;
    CBitmap* target;
    void* cr = nullptr; // the platform context
    CRect clipRect;
    CPoint penLoc;
    CColor fillColor = {0, 0, 0, 255};
    CColor frameColor = {0, 0, 0, 255};
    CColor fontColor = {255, 255, 255, 255};
    CCoord lineWidth = 1;
    CDrawMode drawMode = kCopyMode;
    CLineStyle lineStyle = kLineSolid;
    CFontRef font = nullptr;
    long fontSize = 12;
    long fontStyle = 0;
};

// A context on a bitmap of its own, for building a picture before copying
// it into another context.
class COffscreenContext : public CDrawContext {
public:
    COffscreenContext(CFrame* frame, long width, long height, const CColor backgroundColor = kBlackCColor);
    explicit COffscreenContext(CBitmap* bitmap); // draws into the given bitmap
    ~COffscreenContext() override;

    // Copies this context's picture, from srcOffset on, into destRect of
    // the destination context (composited with alpha).
    void copyFrom(CDrawContext* destination, CRect destRect, CPoint srcOffset = CPoint(0, 0));
    CCoord getWidth() const;
    CCoord getHeight() const;
    CBitmap* getBitmap() const { return target; }
};
