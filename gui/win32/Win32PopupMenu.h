// The kit's pop-up menus as system menus: one popup menu for a kit menu and
// its submenus, shown with TrackPopupMenu on the frame's window.
#pragma once

#include "Gdiplus.h"

#include <vector>

class COptionMenu;

struct Win32Menu {
    // An entry the user can choose: its menu and its index there. The
    // command of choices[k] is k + 1.
    struct Choice {
        COptionMenu* menu;
        long index;
    };
    HMENU handle = nullptr; // destroyed with its submenus by the destructor
    std::vector<Choice> choices;

    explicit Win32Menu(COptionMenu* menu);
    ~Win32Menu();
    Win32Menu(const Win32Menu&) = delete;
    Win32Menu& operator=(const Win32Menu&) = delete;

    // Shows the menu at a screen position and waits for the user: true with
    // the chosen entry, false when the menu was dismissed.
    bool track(HWND owner, POINT where, COptionMenu*& chosen, long& index);
};
