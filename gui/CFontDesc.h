// A font: family name, pixel size and style bits. The shared fonts are
// kit-wide objects that live as long as the process; views that use one set
// the size they need when they draw.
#pragma once

#include "CBaseObject.h"
#include "CGeometry.h"

#include <string>

enum CTxtFace {
    kNormalFace = 0,
    kBoldFace = 1 << 0,
    kItalicFace = 1 << 1,
    kUnderlineFace = 1 << 2,
};

class CFontDesc : public CBaseObject {
public:
    CFontDesc(const char* name = nullptr, const CCoord& size = 0, const long style = 0);

    const char* getName() const { return name.c_str(); }
    void setName(const char* n) { name = n ? n : ""; }
    CCoord getSize() const { return size; }
    void setSize(CCoord s) { size = s; }
    long getStyle() const { return style; }
    void setStyle(long s) { style = s; }

private:
    std::string name;
    CCoord size;
    long style;
};

typedef CFontDesc* CFontRef;

// "Arial" everywhere; fontconfig resolves it (to Liberation Sans on Linux).
extern CFontRef kSystemFont;
extern CFontRef kNormalFontVeryBig;
extern CFontRef kNormalFontBig;
extern CFontRef kNormalFont;
extern CFontRef kNormalFontSmall;
extern CFontRef kNormalFontSmaller;
extern CFontRef kNormalFontVerySmall;
extern CFontRef kSymbolFont;
