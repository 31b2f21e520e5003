// The preset menu and the name display: every program of the bank, grouped
// by the category its name begins with, and the current program's number
// and name as one line of text.
#pragma once

#include <cstddef>
#include <cstdint>

class COptionMenu;
class CControlListener;
class CPlectrane;

// The menu and its submenus: check style plus no-draw style, so the name
// display lying over the menu shows the text.
constexpr long kPresetMenuStyle = 5120;

// The category prefixes, in the order their submenus appear, then null.
extern const char* const sPrefix[];

// Rebuilds menu: one submenu per category in use, in prefix order, then
// "OTHERS" for the programs of no category; each entry reads "007 PAD Glass".
// False (menu unchanged) when its entries cannot be removed.
bool fillPresetMenu(COptionMenu& menu, CPlectrane& plugin, CControlListener* listener);
// The name display's text for the current program ("007 PAD Glass").
void nameDisplayText(CPlectrane& plugin, char* text, size_t size);
// The program number an entry's text begins with, or -1 when its first
// three characters are not digits.
int32_t programOfEntry(const char* entry);
