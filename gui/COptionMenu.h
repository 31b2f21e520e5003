// A pop-up menu: a display showing the current entry's title that pops its
// entries up when clicked (or asked with takeFocus). Entries may be
// submenus, separators, disabled titles or checked; with the check style
// the current entry of each menu shows a check mark.
//
// Popping up is modal: takeFocus returns after the user chose or dismissed.
// On a choice the chosen (sub)menu's value becomes the entry's index, the
// top menu's value the index of the entry that leads to it, and the top
// menu's listener is told, as the very last step (the listener may rebuild
// the menu). getLastResult is the chosen index, -1 when dismissed;
// getLastItemMenu gives the menu in which the choice was made.
#pragma once

#include "CParamDisplay.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class COptionMenu;

class CMenuItem {
public:
    enum Flags { kNoFlags = 0, kDisabled = 1 << 0, kTitle = 1 << 1, kChecked = 1 << 2, kSeparator = 1 << 3 };

    CMenuItem(const char* title, long flags = kNoFlags, COptionMenu* submenu = nullptr);
    ~CMenuItem();
    CMenuItem(const CMenuItem&) = delete;
    CMenuItem& operator=(const CMenuItem&) = delete;

    const char* getTitle() const { return title.c_str(); }
    void setTitle(const char* t) { title = t ? t : ""; }
    long getFlags() const { return flags; }
    void setFlags(long f) { flags = f; }
    bool isEnabled() const { return !(flags & kDisabled); }
    bool isChecked() const { return (flags & kChecked) != 0; }
    bool isTitle() const { return (flags & kTitle) != 0; }
    bool isSeparator() const { return (flags & kSeparator) != 0; }
    void setChecked(bool state) { flags = state ? (flags | kChecked) : (flags & ~kChecked); }
    COptionMenu* getSubmenu() const { return submenu; }
    // An entry the user can choose: enabled, no title, no separator, no submenu.
    bool isSelectable() const { return isEnabled() && !isTitle() && !isSeparator() && !submenu; }

private:
    std::string title;
    long flags;
    COptionMenu* submenu; // own reference
};

class COptionMenu : public CParamDisplay {
public:
    COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClick = nullptr, const long style = 0);
    COptionMenu(const COptionMenu& other);

    CMenuItem* addEntry(const char* title, long index = -1, long itemFlags = CMenuItem::kNoFlags);
    // The menu takes its own reference to the submenu.
    CMenuItem* addEntry(COptionMenu* submenu, const char* title);
    CMenuItem* addSeparator();
    bool removeEntry(long index);
    bool removeAllEntry();
    long getNbEntries() const { return (long)entries.size(); }
    CMenuItem* getEntry(long index) const;
    bool getEntry(long index, char* txt) const; // copies the title (at most 255 characters)
    COptionMenu* getSubMenu(long index) const;

    long getCurrent(char* txt = nullptr) const;
    bool setCurrent(long index);
    bool checkEntry(long index, bool state);
    bool checkEntryAlone(long index);
    bool isCheckEntry(long index) const;
    // What the pop-up shows as checked: a checked entry, or the current one
    // with the check style.
    bool isEntryShownChecked(long index) const;

    long getLastResult() const { return lastResult; }
    COptionMenu* getLastItemMenu(long& idxInMenu) const
    {
        idxInMenu = lastMenu ? lastMenuIndex : -1;
        return lastMenu;
    }

    void setValue(float val) override;
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    void takeFocus() override;
    bool isOpen() const { return open; }

    // Replaces the pop-up (in tests and headless frames): receives the top
    // menu and answers true with the chosen menu and index, false for a
    // dismissal. An empty function restores the window pop-up.
    using PopupHook = std::function<bool(COptionMenu* menu, COptionMenu*& chosen, long& index)>;
    static void setPopupHook(PopupHook hook);

    CLASS_METHODS(COptionMenu, CParamDisplay)

protected:
    void popup();
    bool contains(const COptionMenu* menu, std::vector<std::pair<COptionMenu*, long>>& path);

    std::vector<std::unique_ptr<CMenuItem>> entries;
    CBitmapRef bgWhenClick;
    long lastResult = -1;
    COptionMenu* lastMenu = nullptr;
    long lastMenuIndex = -1;
    bool open = false;
};
