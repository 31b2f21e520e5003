#include "CSkinHelper.h"

#include "Ascii.h"
#include "CBitmap.h"
#include "Platform.h"
#include "SkinSetting.h"
#include "xmlGuiEditor.h"

#include <cstdio>
#include <cstring>

CSkinHelper::CSkinHelper(void* systemWindow, bool measuringPass, const std::string& dataFolder, int skinNumber)
    : systemWindow(systemWindow), measuringPass(measuringPass)
{
    choose(dataFolder, skinNumber);
}

CSkinHelper::CSkinHelper(void* systemWindow, bool measuringPass, xmlGuiEditor* editor)
    : systemWindow(systemWindow), measuringPass(measuringPass)
{
    choose(Platform::getAppDataDirectory(), readSkinSetting());
    if (editor)
        editor->setSkinChoice(choice.number, choice.count);
}

CSkinHelper::~CSkinHelper()
{
    for (int32_t i = 0; i < bitmapCache.count(); ++i)
        bitmapCache[i].bitmap->forget();
}

void CSkinHelper::choose(const std::string& dataFolder, int skinNumber)
{
    choice = chooseSkin(listSkins(dataFolder), skinNumber);
    if (dataFolder.empty())
        return;
    // Only folders whose skin.xml path fits are listed; the fallback name
    // "skin" is short, so a path is cut only under an overlong data folder,
    // and then nothing is read at all.
    const int n = snprintf(skinFolder, sizeof skinFolder, "%s%s%c", dataFolder.c_str(), choice.folder.c_str(),
                           kFolderSeparator);
    const int m = snprintf(xmlPath, sizeof xmlPath, "%sskin.xml", skinFolder);
    if (n < 0 || n >= kPathSize || m < 0 || m >= kPathSize) {
        skinFolder[0] = 0;
        xmlPath[0] = 0;
    }
}

namespace {

#if defined(_WIN32)
// Windows also separates folders with a backslash; a colon names a drive
// ("C:knob.png" is relative to that drive's folder) or a file's stream.
bool isSeparator(char c) { return c == '/' || c == '\\'; }
bool leavesByItself(const char* name) { return std::strchr(name, ':') != nullptr; }
#else
bool isSeparator(char c) { return c == '/'; }
bool leavesByItself(const char*) { return false; }
#endif

// A relative name that stays inside the skin folder: not absolute, and no
// part of it is "..".
bool staysInFolder(const char* name)
{
    if (!name[0] || isSeparator(name[0]) || leavesByItself(name))
        return false;
    for (const char* p = name; *p;) {
        const char* end = p;
        while (*end && !isSeparator(*end))
            ++end;
        if (end - p == 2 && p[0] == '.' && p[1] == '.')
            return false;
        if (!*end)
            break;
        p = end + 1;
    }
    return true;
}

} // namespace

CBitmap* CSkinHelper::loadBitmap(const char* name)
{
    if (!name || std::strlen(name) >= BitmapCacheEntry::kNameSize)
        return nullptr;
    for (int32_t i = 0; i < bitmapCache.count(); ++i)
        if (sameNameIgnoringCase(bitmapCache[i].name, name))
            return bitmapCache[i].bitmap;
    if (!skinFolder[0] || !staysInFolder(name))
        return nullptr;
    char path[kPathSize];
    const int n = snprintf(path, sizeof path, "%s%s", skinFolder, name);
    if (n < 0 || n >= kPathSize)
        return nullptr;
    CBitmap* bitmap = new CBitmap();
    if (!bitmap->loadFromPath(path)) {
        bitmap->forget();
        return nullptr;
    }
    BitmapCacheEntry entry;
    std::memset(&entry, 0, sizeof entry);
    std::strcpy(entry.name, name);
    entry.bitmap = bitmap;
    if (!bitmapCache.append(entry)) {
        bitmap->forget();
        return nullptr;
    }
    return bitmap;
}
