// The per-user setting "skin": the 1-based number of the chosen skin, kept
// through the platform's settings as decimal text.
#pragma once

#include <string>

// The number used when the setting is missing or unreadable.
constexpr int kDefaultSkinNumber = 2;

// The number a stored text stands for: a whole decimal number from 0 to
// 255 (blanks around it allowed), else the default.
int parseSkinSetting(const std::string& text);

// The stored number, or the default.
int readSkinSetting();
bool writeSkinSetting(int number);

// The skin after the one in use: the next number, or 1 past the last skin
// (so a single skin stays on 1).
int nextSkinNumber(int inUse, int count);
