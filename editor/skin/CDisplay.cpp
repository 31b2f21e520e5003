/*
 * Keeps its own copy of the text, which setString changes and draw paints; the dirty flag joins
 * them, raised on a real change and lowered after painting. Left clicks go to the listener when it
 * is an xmlGuiEditor.
 */
#include "CDisplay.h"

#include "xmlGuiEditor.h"

#include <cstdio>
#include <cstring>

CDisplay::CDisplay(const CRect& size, CBitmap* background, long style) : CParamDisplay(size, background, style)
{
    std::strcpy(text, "init");
    textFontFromContext = true; // draw sets its own font
}

CDisplay::CDisplay(const CDisplay& other) : CParamDisplay(other)
{
    std::memcpy(text, other.text, sizeof text);
}

CDisplay::~CDisplay() = default;

void CDisplay::setString(const char* newText)
{
    char cut[kTextSize];
    // Cutting before comparing means that an overlong text set twice causes no second repaint;
    // null counts as empty.
    snprintf(cut, sizeof cut, "%s", newText ? newText : "");
    if (!std::strcmp(cut, text))
        return;
    std::memcpy(text, cut, sizeof text);
    setDirty();
}

void CDisplay::draw(CDrawContext* context)
{
    context->setFont(kNormalFontSmaller, static_cast<long>(getHeight() - 3), kBoldFace);
    drawText(context, text);
    setDirty(false);
}

CMouseEventResult CDisplay::onMouseDown(CPoint& /*where*/, const long& buttons)
{
    if (!getMouseEnabled() || !(buttons & kLButton))
        return kMouseEventNotHandled;
    // The cast gives null without a listener or for one of another type.
    if (xmlGuiEditor* editor = dynamic_cast<xmlGuiEditor*>(getListener()))
        editor->userSetParameter(EditorTags::kPresetNameDisplay, 0.f);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
