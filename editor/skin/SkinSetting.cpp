/*
 * Turns the stored text into a skin number and back. Reading has no failure result: a missing or
 * malformed setting yields the default.
 */
#include "SkinSetting.h"

#include "Ascii.h"
#include "Platform.h"

namespace {
const char* const kSettingName = "skin";
}

int parseSkinSetting(const std::string& text)
{
    size_t i = 0, end = text.size();
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    while (end > i && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    if (i == end)
        return kDefaultSkinNumber;
    int number = 0;
    for (; i < end; ++i) {
        if (!isAsciiDigit(text[i]))
            return kDefaultSkinNumber;
        number = number * 10 + (text[i] - '0');
        // Tested after each digit, so the number never grows past 2559 and a long row of digits
        // cannot overflow; "256" ends here.
        if (number > 255)
            return kDefaultSkinNumber;
    }
    return number;
}

int readSkinSetting()
{
    std::string text;
    if (!Platform::readSetting(kSettingName, text))
        return kDefaultSkinNumber;
    return parseSkinSetting(text);
}

bool writeSkinSetting(int number)
{
    return Platform::writeSetting(kSettingName, std::to_string(number));
}

int nextSkinNumber(int inUse, int count)
{
    const int next = inUse + 1;
    // With three skins, 3 gives 4, which is past the end, so 1.
    return next > count ? 1 : next;
}
