/*
 * Formats a control's value as text and paints it over a bitmap or a coloured box. draw fills a
 * local buffer through whichever converter is set and hands it to drawText, which takes its text
 * as a parameter and so also serves callers with text of their own. The two setStringConvert
 * overloads share one choice: setting either clears the other. The object holds one reference to
 * its current font from construction to destruction.
 */
#include "CParamDisplay.h"

#include <cstdio>

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, const long style)
    : CControl(size, nullptr, 0, background), style(style), fontID(kNormalFont)
{
    fontID->remember();
}

CParamDisplay::CParamDisplay(const CParamDisplay& o)
    : CControl(o), horiTxtAlign(o.horiTxtAlign), style(o.style), fontID(o.fontID), txtFace(o.txtFace),
      fontColor(o.fontColor), backColor(o.backColor), frameColor(o.frameColor), shadowColor(o.shadowColor),
      bTextTransparencyEnabled(o.bTextTransparencyEnabled), textFontFromContext(o.textFontFromContext),
      stringConvert(o.stringConvert),
      stringConvert2(o.stringConvert2), userData(o.userData)
{
    // The copy shares the source's font object, so it needs a reference of its own to balance the
    // forget in its destructor.
    fontID->remember();
}

CParamDisplay::~CParamDisplay() { fontID->forget(); }

void CParamDisplay::setFont(CFontRef font)
{
    if (!font)
        return;
    // Taking the new reference before dropping the old one keeps the font alive when the caller
    // passes the font already held.
    font->remember();
    fontID->forget();
    fontID = font;
    setDirty();
}

void CParamDisplay::setStringConvert(void (*convert)(float, char*))
{
    stringConvert = convert;
    stringConvert2 = nullptr;
}

void CParamDisplay::setStringConvert(void (*convert)(float, char*, void*), void* data)
{
    stringConvert2 = convert;
    userData = data;
    stringConvert = nullptr;
}

void CParamDisplay::draw(CDrawContext* context)
{
    char string[256];
    // A converter that writes nothing then leaves an empty string, and drawText paints only the
    // background.
    string[0] = 0;
    if (stringConvert2)
        stringConvert2(value, string, userData);
    else if (stringConvert)
        stringConvert(value, string);
    else
        snprintf(string, sizeof string, "%2.3f", (double)value);
    // Ends the string inside the buffer even when a converter has filled the last byte.
    string[255] = 0;
    drawText(context, string);
    setDirty(false);
}

void CParamDisplay::drawText(CDrawContext* context, const char* string, CBitmap* newBack)
{
    if (style & kNoDrawStyle)
        return;
    CBitmap* back = newBack ? newBack : pBackground;
    if (back) {
        back->draw(context, size, backOffset);
    } else if (!bTextTransparencyEnabled) {
        context->setFillColor(backColor);
        context->fillRect(size);
        if (style & (k3DIn | k3DOut)) {
            const CColor light = {255, 255, 255, 160}, dark = {0, 0, 0, 160};
            // The left and top edges are dark for a sunken box and light for a raised one; k3DIn
            // wins if both bits are set.
            context->setFrameColor((style & k3DIn) ? dark : light);
            context->moveTo(CPoint(size.left, size.bottom - 1));
            context->lineTo(CPoint(size.left, size.top));
            context->lineTo(CPoint(size.right, size.top));
            context->setFrameColor((style & k3DIn) ? light : dark);
            context->moveTo(CPoint(size.right - 1, size.top + 1));
            context->lineTo(CPoint(size.right - 1, size.bottom - 1));
            context->lineTo(CPoint(size.left, size.bottom - 1));
        } else if (!(style & kNoFrame)) {
            context->setFrameColor(frameColor);
            context->drawRect(size);
        }
    }
    // The background is already painted here, so an empty text still wipes the previous one.
    if ((style & kNoTextStyle) || !string || !*string)
        return;
    if (!textFontFromContext)
        context->setFont(fontID, 0, fontID->getStyle() | txtFace);
    CRect textRect = size;
    textRect.inset(2, 0);
    // The shadow goes first, one pixel right and down, so that the text covers it.
    if (style & kShadowText) {
        CRect shadow = textRect;
        shadow.offset(1, 1);
        context->setFontColor(shadowColor);
        context->drawString(string, shadow, false, horiTxtAlign);
    }
    context->setFontColor(fontColor);
    context->drawString(string, textRect, false, horiTxtAlign);
}
