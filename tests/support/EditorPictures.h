// What the editor tests of the Windows and Mac editions share: how far a
// picture of the editor lies from the one drawn on Linux, and where a
// factory skin puts the controls they press, read from its skin file.
#pragma once

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace editorPictures {

// A picture's pixels as 0xAARRGGBB, row after row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

// The share of pixels (0..1) where the two pictures differ by more than
// `tolerance` in a colour channel; 1 when their sizes differ.
inline double differingShare(const Pixels& a, const Pixels& b, int tolerance)
{
    if (a.width != b.width || a.height != b.height || a.argb.empty())
        return 1.0;
    size_t differing = 0;
    for (size_t i = 0; i < a.argb.size(); i++)
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = (int)((a.argb[i] >> shift) & 255) - (int)((b.argb[i] >> shift) & 255);
            if (d > tolerance || d < -tolerance) {
                differing++;
                break;
            }
        }
    return (double)differing / (double)a.argb.size();
}

struct Box {
    int x = -1, y = -1, w = 0, h = 0;
};

// Where a parameter's knob stands in a skin file's text (its size the
// skin's constant KNOB); x is -1 when there is none.
inline Box knobIn(const std::string& xml, int id)
{
    Box box;
    std::smatch m;
    if (!std::regex_search(xml, m, std::regex("\\bKNOB=(\\d+)")))
        return box;
    box.w = box.h = std::stoi(m[1]);
    const std::regex knob("<knob x=\"(\\d+)\" y=\"(\\d+)\" w=\"KNOB\" h=\"KNOB\" id=\"" + std::to_string(id) + "\"");
    if (std::regex_search(xml, m, knob)) {
        box.x = std::stoi(m[1]);
        box.y = std::stoi(m[2]);
    }
    return box;
}

// Where the first element of that name stands in a skin file's text.
inline Box elementIn(const std::string& xml, const std::string& element)
{
    Box box;
    std::smatch m;
    if (std::regex_search(xml, m,
                          std::regex("<" + element + " x=\"(\\d+)\" y=\"(\\d+)\" w=\"(\\d+)\" h=\"(\\d+)\"")))
        box = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
    return box;
}

// Where the skin selector stands in a skin file's text.
inline Box selectorIn(const std::string& xml) { return elementIn(xml, "skinselector"); }

// The skin selector clicked in turn from the first factory skin: the skin
// shown, the size of the one it switches to and the skin setting stored.
struct SelectorStep {
    const char* shown;
    int nextWidth, nextHeight;
    const char* setting;
};
inline constexpr SelectorStep kSelectorSteps[] = {{"Slate", 832, 528, "1"}, {"Compact", 1040, 660, "2"}};

} // namespace editorPictures
