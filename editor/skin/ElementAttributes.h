// The attributes of one skin element being built, read in the order its
// builder asks for them and stopping at the first fault (which has shown its
// message). The skin's own elements and the product's elements share it.
#pragma once

#include "CBitmap.h"
#include "CFactoryData.h"
#include "CGeometry.h"
#include "CSkinHelper.h"
#include "MessageBox.h"
#include "truncSat.h"
#include "xmlGuiEditor.h"

#include <cstdint>
#include <cstdio>

struct ElementAttributes {
    const char* name;
    CFactoryData* data;
    CSkinHelper* helper;
    bool ok = true;

    // Bitmaps wider or taller than this cannot come from the kit; element
    // geometry beyond it is refused before it reaches integer arithmetic.
    static constexpr double kMaxCoordinate = 1 << 20;

    void error(const char* format, const char* tag)
    {
        char text[256];
        snprintf(text, sizeof text, format, tag, name);
        report(text, kErrorBox);
    }
    void report(const char* text, int type = 0)
    {
        MessageBox(0, text, "Skin Error", type);
        ok = false;
    }
    void calculationError(const char* tag) { error("Error calculating value of tag %s for object %s", tag); }

    // Controls go into the frame, which the background makes: an element
    // before it (or in a skin without one) has nowhere to go.
    bool needFrame(bool haveFrame)
    {
        if (haveFrame)
            return true;
        char text[256];
        snprintf(text, sizeof text, "Element %s comes before the background: background must be the first element", name);
        report(text);
        return false;
    }

    // A required number.
    double number(const char* tag)
    {
        double v = 0;
        if (ok && xmlGuiEditor::wantTag(name, tag, data, true, false, &v, helper) != 1)
            ok = false;
        return v;
    }
    // An optional number, or fallback when it is missing.
    double optional(const char* tag, double fallback)
    {
        double v = fallback;
        if (!ok)
            return v;
        const int32_t r = xmlGuiEditor::wantTag(name, tag, data, true, true, &v, helper);
        if (r == 0)
            ok = false;
        return r == 1 ? v : fallback;
    }
    int32_t integer(const char* tag) { return truncToInt(number(tag)); }
    // A position or size, held to what a frame can hold.
    double coordinate(const char* tag)
    {
        const double v = number(tag);
        if (ok && !(v > -kMaxCoordinate && v < kMaxCoordinate))
            calculationError(tag);
        return ok ? v : 0;
    }
    // A required attribute's presence (its text is read later).
    void require(const char* tag)
    {
        char text[FactoryRecord::kValueSize] = {};
        if (ok && xmlGuiEditor::wantTag(name, tag, data, false, false, text, helper) != 1)
            ok = false;
    }
    // A flag: true when its text starts with y, Y or 1; present tells
    // whether the attribute is there.
    bool flag(const char* tag, bool* present = nullptr)
    {
        char text[FactoryRecord::kValueSize] = {};
        const int32_t r = ok ? xmlGuiEditor::wantTag(name, tag, data, false, true, text, helper) : -1;
        if (r == 0)
            ok = false;
        if (present)
            *present = r == 1;
        return r == 1 && (text[0] == 'y' || text[0] == 'Y' || text[0] == '1');
    }
    // A bitmap attribute: fallback when it is missing and optional; null
    // (and the element fails) when it is required and missing, or named
    // and not loadable.
    CBitmap* bitmap(const char* tag, bool required, CBitmap* fallback, const char* caption = "Bitmap not found")
    {
        if (!ok)
            return nullptr;
        char file[FactoryRecord::kValueSize] = {};
        const int32_t r = xmlGuiEditor::wantTag(name, tag, data, false, !required, file, helper);
        if (r == -1)
            return fallback;
        if (r == 0) {
            ok = false;
            return nullptr;
        }
        CBitmap* b = helper->loadBitmap(file);
        if (!b) {
            MessageBox(0, file, caption, 0);
            ok = false;
        }
        return b;
    }
    // The rectangle of x, y, w and h: the sums formed before truncation.
    CRect rectangle()
    {
        const double x = coordinate("x"), y = coordinate("y"), w = coordinate("w"), h = coordinate("h");
        return CRect(truncToInt(x), truncToInt(y), truncToInt(x + w), truncToInt(y + h));
    }
    CPoint point()
    {
        const double x = coordinate("x"), y = coordinate("y");
        return CPoint(truncToInt(x), truncToInt(y));
    }
};
