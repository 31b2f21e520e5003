// Attribute access of the skin's element builders, and the two attribute
// readers they share.
#include "xmlGuiEditor.h"

#include "CFactoryData.h"
#include "CParamDisplay.h"
#include "CSkinHelper.h"
#include "MessageBox.h"
#include "truncSat.h"

#include <cstdio>
#include <cstring>

namespace {

// The format must hold two %s, the tag first and the object second. A null tag stands for the
// element's own text and prints as "(text)".
void skinError(const char* format, const char* tagName, const char* objectName)
{
    char text[256];
    snprintf(text, sizeof text, format, tagName ? tagName : "(text)", objectName ? objectName : "");
    MessageBox(0, text, "Skin Error", kErrorBox);
}

// A colour written as hexadecimal RRGGBB, read as one base-16 number up to
// the first character that is no digit (a leading 0x is allowed); its low
// 24 bits are red, green and blue. False when no digit starts it.
bool parseColour(const char* text, CColor& colour)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    // The mask after every digit keeps the last six, so a long run cannot overflow: "11223344"
    // ends as 0x223344. Short text is not widened: "F00" is 0x000F00, which gives red 0, green 15,
    // blue 0.
    unsigned long value = 0;
    int digits = 0;
    for (;; ++p, ++digits) {
        const char c = *p;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        value = ((value << 4) | (unsigned long)d) & 0xFFFFFFul;
    }
    // Also reached by a lone "0x", whose prefix is skipped before counting. colour is still
    // untouched here.
    if (digits == 0)
        return false;
    colour = MakeCColor((value >> 16) & 255, (value >> 8) & 255, value & 255, 255);
    return true;
}

} // namespace

// Returns 1 with out filled, -1 for a missing optional attribute (silent), or 0 after showing a
// message. out must point to a double when evaluate is set, otherwise to at least kValueSize
// chars; it is written only when 1 is returned, so callers can preset a fallback.
int32_t xmlGuiEditor::wantTag(const char* objectName, const char* tagName, CFactoryData* data, bool evaluate,
                              bool optional, void* out, CSkinHelper* helper)
{
    const char* value = data ? data->get(tagName) : nullptr;
    const FactoryRecord* record = (data && tagName) ? data->find(tagName) : nullptr;
    if (!value && !(record && record->overlong)) {
        if (optional)
            return -1;
        skinError("Missing tag %s for object %s", tagName, objectName);
        return 0;
    }
    // A value longer than its record holds is never used cut.
    if (record && record->overlong) {
        skinError("Error calculating value of tag %s for object %s", tagName, objectName);
        return 0;
    }
    if (!evaluate) {
        snprintf(static_cast<char*>(out), FactoryRecord::kValueSize, "%s", value);
        return 1;
    }
    int pos = 0;
    double result = 0;
    // The helper's evaluator lives for the whole reading, so expressions can use the skin's
    // constants. A null helper is reported like a failed expression.
    if (!helper || !helper->calc.evaluate(value, &pos, &result)) {
        skinError("Error calculating value of tag %s for object %s", tagName, objectName);
        return 0;
    }
    *static_cast<double*>(out) = result;
    return 1;
}

void xmlGuiEditor::parseControlDefault(const char* objectName, CFactoryData* data, CControl* control,
                                       CSkinHelper* helper)
{
    double value = 0;
    // A missing default and a faulty one both fall back to the control's current value, so that
    // value must be set before this call.
    if (wantTag(objectName, "default", data, true, true, &value, helper) == 1)
        control->setDefaultValue((float)value);
    else
        control->setDefaultValue(control->getValue());
}

int32_t xmlGuiEditor::parseParamDisplayStockProperties(CParamDisplay* display, const char* objectName,
                                                       CFactoryData* data, CSkinHelper* helper)
{
    double number = 0;
    char text[FactoryRecord::kValueSize];
    wantTag(objectName, "font", data, true, true, &number, helper);
    if (wantTag(objectName, "halign", data, true, true, &number, helper) == 1) {
        const int32_t align = truncToInt(number);
        // The fraction is dropped first: 1.7 centres, 2 and above align right, 0 and below align
        // left.
        display->setHoriAlign(align <= 0 ? kLeftText : (align == 1 ? kCenterText : kRightText));
    }
    wantTag(objectName, "txtface", data, true, true, &number, helper);
    if (wantTag(objectName, "transparent", data, false, true, text, helper) == 1) {
        display->setBackground(backgroundBitmap);
        // The offset equals the display's own corner, so a display at (40, 12) draws the
        // background from (40, 12) and blends in with it.
        display->setBackOffset(CPoint(display->getViewSize().left, display->getViewSize().top));
    }
    using Setter = void (CParamDisplay::*)(CColor);
    const struct {
        const char* name;
        Setter set;
    } colours[] = {
        {"fontcolor", &CParamDisplay::setFontColor},
        {"backcolor", &CParamDisplay::setBackColor},
        {"framecolor", &CParamDisplay::setFrameColor},
        {"shadowcolor", &CParamDisplay::setShadowColor},
    };
    for (const auto& c : colours) {
        CColor colour;
        // text is parsed only after wantTag has filled it. Text without a leading hex digit leaves
        // the display's colour as it was, with no message.
        if (wantTag(objectName, c.name, data, false, true, text, helper) == 1 && parseColour(text, colour))
            (display->*c.set)(colour);
    }
    return 1;
}
