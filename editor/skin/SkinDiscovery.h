// Finding the installed skins: every folder directly inside the data folder
// that holds a readable skin.xml is a skin. They are numbered from 1 in the
// order of their names (ASCII case ignored, then byte order), so a skin
// number means the same folder on every start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Longest path the skin reader forms (a skin folder, its skin.xml or a
// bitmap in it), without the terminating zero.
constexpr size_t kMaxSkinPath = 259;
// What ends a skin folder's path: the system's own separator.
#if defined(_WIN32)
constexpr char kFolderSeparator = '\\';
#else
constexpr char kFolderSeparator = '/';
#endif
// Skin numbers and counts are 8 bits wide: folders past the 255th are not
// offered.
constexpr int kMaxSkins = 255;

// The skin folders' names, in skin-number order. An empty or unreadable
// data folder gives none.
std::vector<std::string> listSkins(const std::string& dataFolder);

struct SkinChoice {
    uint8_t number = 0;               // 1-based, as adjusted by the choice
    uint8_t count = 0;                // skins found
    std::string folder = "skin";      // the chosen folder's name
};

// Picks skin number wanted among skins: 0 means the first, a number past
// the last means the last. With no skins the number and the folder name
// "skin" stay.
SkinChoice chooseSkin(const std::vector<std::string>& skins, int wanted);
