// One reading of a skin: the choice of the skin folder from the "skin"
// setting, the bitmaps loaded during the reading (each file once) and the
// expression evaluator holding the reading's constants.
#pragma once

#include "GrowArray.h"
#include "KetCalc.h"
#include "SkinDiscovery.h"

#include <cstdint>
#include <string>

class CBitmap;
class xmlGuiEditor;

struct BitmapCacheEntry {
    static constexpr int kNameSize = 264; // at most 263 characters
    char name[kNameSize];
    CBitmap* bitmap; // the cache's own reference
};

class CSkinHelper {
public:
    static constexpr int kPathSize = static_cast<int>(kMaxSkinPath) + 1;

    // Chooses among the skins of the platform's data folder by the "skin"
    // setting and tells the editor the skin number and count.
    CSkinHelper(void* systemWindow, bool measuringPass, xmlGuiEditor* editor);
    // The same choice over a given data folder (ending in its separator, or empty for
    // none) and skin number.
    CSkinHelper(void* systemWindow, bool measuringPass, const std::string& dataFolder, int skinNumber);
    ~CSkinHelper();
    CSkinHelper(const CSkinHelper&) = delete;
    CSkinHelper& operator=(const CSkinHelper&) = delete;

    // The bitmap of a file in the skin folder, or null when it cannot be
    // loaded. The same name (ASCII case ignored) gives the same bitmap for
    // the rest of the reading; a view that keeps it takes its own reference.
    // Names that would leave the skin folder (absolute, or with a ".."
    // component) are refused.
    CBitmap* loadBitmap(const char* name);

    const SkinChoice& getChoice() const { return choice; }

    GrowArray<BitmapCacheEntry> bitmapCache{32, 1, 16};
    void* systemWindow;
    char xmlPath[kPathSize] = {};    // the chosen skin.xml; empty without a data folder
    char skinFolder[kPathSize] = {}; // the chosen folder, ending in its separator
    bool measuringPass;
    KetCalc calc;

private:
    void choose(const std::string& dataFolder, int skinNumber);

    SkinChoice choice;
};
