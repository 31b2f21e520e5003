/*
 * Paints the about box and turns mouse events into hover feedback, a browser call or a notice to
 * the listener. draw() works out the hot zone from the view's current position, and both mouse
 * handlers test against that stored rectangle, so they depend on a draw having come first. A move
 * only records the hover state and invalidates the zone; the colour changes at the next draw.
 */
#include "CAbout.h"

#include "CPlectrane.h"
#include "Platform.h"

#include <cstdio>

namespace {
#if defined(__APPLE__)
constexpr const char* kPluginFormat = "AU";
#else
constexpr const char* kPluginFormat = "VST";
#endif

const char* const kCredits[7] = {
    "Physical modelling: a plucked string and a lip-driven horn",
    "Two LFOs, modulation matrix and per-note tuning",
    "Body EQ, reverb, chorus and look-ahead limiter",
    "Design, sound and code by Kestrune",
    "Factory presets by the Kestrune sound team",
    "Thanks to everyone who tested the early versions",
    "Copyright Kestrune. All rights reserved.",
};

// The title, the seven credits and the closing row: 1 + 7 + 1. It must change together with
// kCredits, which draw() indexes with row - 1.
constexpr int kRows = 9;
constexpr CCoord kRowHeight = 15;
const CColor kTextColor = {0, 0, 255, 255};
const CColor kHoverColor = {255, 255, 0, 255};
const CColor kAddressColor = {0, 0, 0, 255};
const CRect kHotZone(10, 10, 10 + 186, 10 + 14);
} // namespace

const char* const CAbout::kWebAddress = "https://www.kestrune.com/";
const char* const CAbout::kShownAddress = "www.kestrune.com";

CAbout::CAbout(CRect& size, CBitmap* background)
    : CControl(size, nullptr, 0, background), openAddress(&Platform::launchBrowser)
{
}

CAbout::~CAbout() = default;

void CAbout::titleRow(char* text, size_t size)
{
    // The thousands go before the point and the remainder is padded to three digits, so 2015 reads
    // 2.015.
    const int version = CPlectrane::kProductVersion;
    snprintf(text, size, "Tessarine Synthesizer %s Version %d.%03d", kPluginFormat, version / 1000, version % 1000);
}

void CAbout::draw(CDrawContext* context)
{
    if (pBackground)
        pBackground->draw(context, size);
    // The rows and the hot zone are placed in the box itself, wherever the
    // skin puts it: the rows fill its lower part, the hot zone sits at its
    // top-left corner.
    const CCoord H = size.height();
    context->setFont(kNormalFontSmall, 12, kBoldFace);
    context->setFontColor(kTextColor);
    for (int row = 0; row < kRows; ++row) {
        char text[128];
        if (row == 0)
            titleRow(text, sizeof text);
        else if (row == kRows - 1)
            snprintf(text, sizeof text, "VST Plug-In Technology by Steinberg");
        else
            snprintf(text, sizeof text, "%s", kCredits[row - 1]);
        // Nine rows of 15 take 135, so starting 150 above the bottom edge leaves 15 free below the
        // last row.
        const CCoord top = size.top + H - 150 + row * kRowHeight;
        context->drawString(text, CRect(size.left, top, size.right, top + kRowHeight), false, kCenterText);
    }
    // Starts from the constant each time, as offsetting the stored zone again would shift it
    // further with every draw.
    hotZone = kHotZone;
    hotZone.offset(size.left, size.top);
    context->setLineWidth(2);
    context->setFontColor(hover ? kHoverColor : kAddressColor);
    context->drawRect(hotZone);
    context->drawString(kShownAddress, hotZone, false, kCenterText);
    setDirty(false);
}

bool CAbout::inHotZone(const CPoint& where) const
{
    // The edges count as inside, so the width test is what keeps an empty zone from matching a
    // point on its corner.
    return hotZone.width() > 0 && where.h >= hotZone.left && where.h <= hotZone.right && where.v >= hotZone.top &&
           where.v <= hotZone.bottom;
}

CMouseEventResult CAbout::onMouseMoved(CPoint& where, const long&)
{
    hover = inHotZone(where);
    invalidRect(hotZone);
    return kMouseEventHandled;
}

CMouseEventResult CAbout::onMouseDown(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    if (inHotZone(where)) {
        if (openAddress)
            openAddress(kWebAddress);
    } else if (listener) {
        listener->valueChanged(this);
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
