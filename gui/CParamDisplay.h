// A control that shows its value as text (or any text its subclass gives),
// over its background bitmap or in its colours.
#pragma once

#include "CControl.h"

class CParamDisplay : public CControl {
public:
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, const long style = 0);
    CParamDisplay(const CParamDisplay& other);
    ~CParamDisplay() override;

    // The display takes its own reference to the font.
    virtual void setFont(CFontRef font);
    CFontRef getFont() const { return fontID; }
    virtual void setFontColor(CColor color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }
    virtual void setBackColor(CColor color) { backColor = color; }
    CColor getBackColor() const { return backColor; }
    virtual void setFrameColor(CColor color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    virtual void setShadowColor(CColor color) { shadowColor = color; }
    CColor getShadowColor() const { return shadowColor; }
    virtual void setHoriAlign(CHoriTxtAlign align) { horiTxtAlign = align; }
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }
    virtual void setTxtFace(CTxtFace face) { txtFace = face; }
    CTxtFace getTxtFace() const { return txtFace; }
    virtual void setStyle(long val) { style = val; }
    long getStyle() const { return style; }
    // Transparent text draws no background colour or frame under the text.
    virtual void setTextTransparency(bool state) { bTextTransparencyEnabled = state; }
    bool getTextTransparency() const { return bTextTransparencyEnabled; }

    // How the value becomes text (at most 255 characters); without one the
    // value is shown with three decimals.
    virtual void setStringConvert(void (*convert)(float value, char* string));
    virtual void setStringConvert(void (*convert)(float value, char* string, void* userData), void* userData);

    void draw(CDrawContext* context) override;
    // Paints the background (newBack, else the view's bitmap, else the back
    // colour and frame as the style asks) and the text, in the display's
    // font, or in the font the caller set on the context when
    // textFontFromContext is set.
    virtual void drawText(CDrawContext* context, const char* string, CBitmap* newBack = nullptr);

    CLASS_METHODS(CParamDisplay, CControl)

protected:
    CHoriTxtAlign horiTxtAlign = kCenterText;
    long style;
    CFontRef fontID;
    CTxtFace txtFace = kNormalFace;
    CColor fontColor = {255, 255, 255, 255};
    CColor backColor = {0, 0, 0, 255};
    CColor frameColor = {0, 0, 0, 255};
    CColor shadowColor = {255, 0, 0, 255};
    bool bTextTransparencyEnabled = false;
    // A subclass that sets its own font on the context before drawText.
    bool textFontFromContext = false;
    void (*stringConvert)(float, char*) = nullptr;
    void (*stringConvert2)(float, char*, void*) = nullptr;
    void* userData = nullptr;
};
