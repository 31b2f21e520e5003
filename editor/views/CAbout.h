// The about box's content: the product's picture with its name, format and
// version and the credits, and a hot zone at the box's top-left corner that
// opens the maker's web site. A click elsewhere closes the box (the
// splash screen that shows it is its listener).
#pragma once

#include "CControl.h"

class CAbout : public CControl {
public:
    CAbout(CRect& size, CBitmap* background);
    ~CAbout() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;

    // How the web address is opened: the platform's browser call, unless a
    // test records it instead.
    using OpenAddress = bool (*)(const char* address);
    void setOpenAddress(OpenAddress call) { openAddress = call; }

    const CRect& getHotZone() const { return hotZone; }
    bool isHovered() const { return hover; }

    // The first text row: product, plug-in format and version.
    static void titleRow(char* text, size_t size);

    static const char* const kWebAddress;
    static const char* const kShownAddress;

    CLASS_METHODS(CAbout, CControl)

protected:
    bool inHotZone(const CPoint& where) const;

    CRect hotZone;
    bool hover = false;
    OpenAddress openAddress;
};
