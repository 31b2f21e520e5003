/*
 * Finds the skin folders and maps a skin number to one of them. listSkins filters the directory's
 * entries, sorts them and cuts the list to the limit; chooseSkin takes that list and uses the
 * number as a position in it, so both depend on the order being repeatable.
 */
#include "SkinDiscovery.h"

#include "Ascii.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isSkinFolder(const std::string& dataFolder, const char* name)
{
    if (!std::strcmp(name, ".") || !std::strcmp(name, ".."))
        return false;
    const std::string folder = dataFolder + name;
    const std::string layout = folder + kFolderSeparator + "skin.xml";
    // The bitmaps' paths are formed in the same bounded buffers later.
    if (layout.size() > kMaxSkinPath)
        return false;
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    return stat(layout.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(layout.c_str(), R_OK) == 0;
}

bool skinOrder(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char x = asciiLower(a[i]), y = asciiLower(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Names that differ only in case still need a fixed order, since readdir promises none: "Dark"
    // comes before "dark".
    return a < b;
}

} // namespace

std::vector<std::string> listSkins(const std::string& dataFolder)
{
    std::vector<std::string> skins;
    if (dataFolder.empty())
        return skins;
    DIR* dir = opendir(dataFolder.c_str());
    if (!dir)
        return skins;
    while (const struct dirent* e = readdir(dir))
        if (isSkinFolder(dataFolder, e->d_name))
            skins.push_back(e->d_name);
    closedir(dir);
    std::sort(skins.begin(), skins.end(), skinOrder);
    // Cut after sorting, so the folders dropped are the last by name and not whichever were read
    // last.
    if (skins.size() > static_cast<size_t>(kMaxSkins))
        skins.resize(kMaxSkins);
    return skins;
}

SkinChoice chooseSkin(const std::vector<std::string>& skins, int wanted)
{
    SkinChoice choice;
    const int count = static_cast<int>(std::min(skins.size(), static_cast<size_t>(kMaxSkins)));
    // Held to 8 bits even when no skins are found. With three skins, 0 becomes 1 and 7 becomes 3;
    // with none, 300 is kept as 255.
    int number = std::clamp(wanted, 0, kMaxSkins);
    if (count > 0) {
        if (number == 0)
            number = 1;
        if (number > count)
            number = count;
        choice.folder = skins[static_cast<size_t>(number - 1)];
    }
    choice.number = static_cast<uint8_t>(number);
    choice.count = static_cast<uint8_t>(count);
    return choice;
}
