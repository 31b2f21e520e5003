/*
 * Builds the menu by walking the whole bank once per category and once more for the rest, so
 * submenus follow the table and entries follow program numbers. Each entry starts with its program
 * number in three digits, and programOfEntry reads the number back from there, so the two must
 * change together.
 */
#include "PresetMenu.h"

#include <cstdio>
#include <cstring>

#include "COptionMenu.h"
#include "CPlectrane.h"
#include "ParamId.h"

// A new prefix needs exactly three characters, the length hasPrefix compares, and must stand
// before the null that ends the loops.
const char* const sPrefix[] = {"AMP", "BAS", "BLN", "BOW", "ENS", "FXS", "HBR", "HRN",
                               "LED", "KBD", "KEY", "PAD", "PLK", "PRC", "TUN", nullptr};

namespace {
constexpr size_t kPrefixLength = 3;
// Room for a program name and its terminator, as the program-name calls give it.
constexpr size_t kNameRoom = 32;

bool hasPrefix(const char* name, const char* prefix)
{
    // The comparison respects case, so "Pad" is not in PAD; a shorter name simply fails to match.
    return strncmp(name, prefix, kPrefixLength) == 0;
}

bool inSomeCategory(const char* name)
{
    for (int k = 0; sPrefix[k]; ++k)
        if (hasPrefix(name, sPrefix[k]))
            return true;
    return false;
}

void entryText(char* text, size_t size, int32_t program, const char* name)
{
    // At most 23 characters of the name are taken, so a three-digit program number gives 27
    // characters and a terminator.
    snprintf(text, size, "%03d %.23s", (int)program, name);
}

COptionMenu* addSubmenu(COptionMenu& menu, CControlListener* listener, const char* title)
{
    auto* sub = new COptionMenu(CRect(0, 0, 0, 0), listener, ParamIds::kPresetMenuTag, nullptr, nullptr,
                                kPresetMenuStyle);
    menu.addEntry(sub, title);
    sub->forget(); // the menu's entry holds it
    return sub;
}
} // namespace

bool fillPresetMenu(COptionMenu& menu, CPlectrane& plugin, CControlListener* listener)
{
    if (!menu.removeAllEntry())
        return false;
    char name[kNameRoom];
    char text[kNameRoom + 8];
    for (int k = 0; sPrefix[k]; ++k) {
        COptionMenu* sub = nullptr;
        for (int32_t i = 0; i < CPlectrane::kNumPrograms; ++i) {
            // Cleared on each round so that the previous program's name cannot be taken for this
            // one's.
            name[0] = 0;
            plugin.getProgramNameN(name, i);
            if (!hasPrefix(name, sPrefix[k]))
                continue;
            // Created at the first match, so a category without programs gets no submenu.
            if (!sub)
                sub = addSubmenu(menu, listener, sPrefix[k]);
            entryText(text, sizeof text, i, name);
            sub->addEntry(text);
        }
    }
    COptionMenu* others = nullptr;
    for (int32_t i = 0; i < CPlectrane::kNumPrograms; ++i) {
        name[0] = 0;
        plugin.getProgramNameN(name, i);
        if (inSomeCategory(name))
            continue;
        // An unnamed program matches no prefix, so it can open this submenu but gets no entry in
        // it.
        if (!others)
            others = addSubmenu(menu, listener, "OTHERS");
        if (name[0]) {
            entryText(text, sizeof text, i, name);
            others->addEntry(text);
        }
    }
    menu.setDirty();
    return true;
}

void nameDisplayText(CPlectrane& plugin, char* text, size_t size)
{
    char name[kNameRoom] = {};
    plugin.getProgramName(name);
    entryText(text, size, plugin.getProgram(), name);
}

int32_t programOfEntry(const char* entry)
{
    if (!entry)
        return -1;
    int32_t n = 0;
    // A text shorter than three characters stops at its terminator, which is no digit; "007 PAD
    // Glass" gives 7.
    for (size_t k = 0; k < kPrefixLength; ++k) {
        if (entry[k] < '0' || entry[k] > '9')
            return -1;
        n = n * 10 + (entry[k] - '0');
    }
    return n;
}
