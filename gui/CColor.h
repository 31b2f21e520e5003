// Colours: red, green, blue and alpha, 0 to 255 each (alpha 255 opaque).
#pragma once

// An aggregate without default values: a local CColor declared without an initialiser has
// undefined channels, and braces fill it in the order red, green, blue, alpha.
struct CColor {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
    unsigned char alpha;

    // Alpha counts too, so two fully transparent colours with different red are unequal.
    bool operator==(const CColor& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const CColor& o) const { return !(*this == o); }
};

// The defaults give opaque black, and MakeCColor(255) gives opaque red.
inline CColor MakeCColor(unsigned char red = 0, unsigned char green = 0, unsigned char blue = 0,
                         unsigned char alpha = 255)
{
    return CColor{red, green, blue, alpha};
}

extern const CColor kTransparentCColor;
extern const CColor kBlackCColor;
extern const CColor kWhiteCColor;
extern const CColor kGreyCColor;
extern const CColor kRedCColor;
extern const CColor kGreenCColor;
extern const CColor kBlueCColor;
extern const CColor kYellowCColor;
extern const CColor kCyanCColor;
extern const CColor kMagentaCColor;
