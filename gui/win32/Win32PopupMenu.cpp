/*
 * Copies a kit menu with its submenus into a system popup menu, shows it and turns the command
 * chosen back into a kit menu and index. The recursive build puts the choices of all levels into
 * one list, and the position in that list is what ties a command to its entry.
 */
#include "Win32PopupMenu.h"
#include "COptionMenu.h"

namespace {
HMENU build(COptionMenu* menu, std::vector<Win32Menu::Choice>& choices)
{
    HMENU handle = CreatePopupMenu();
    for (long i = 0; i < menu->getNbEntries(); ++i) {
        const CMenuItem* item = menu->getEntry(i);
        if (!item)
            continue;
        // Null entries are skipped, but i still counts them, so a recorded index remains the kit's
        // own.
        const std::wstring title = widenKitText(item->getTitle());
        if (item->isSeparator()) {
            AppendMenuW(handle, MF_SEPARATOR, 0, nullptr);
        } else if (COptionMenu* sub = item->getSubmenu()) {
            AppendMenuW(handle, MF_POPUP | (item->isEnabled() ? 0 : MF_GRAYED),
                        reinterpret_cast<UINT_PTR>(build(sub, choices)), title.c_str());
        } else {
            choices.push_back({menu, i});
            UINT flags = MF_STRING;
            if (!item->isSelectable())
                flags |= MF_GRAYED;
            if (menu->isEntryShownChecked(i))
                flags |= MF_CHECKED;
            // The entry has just been added, so the list's size is its command: the first gets 1.
            // Command 0 stays free for a dismissed menu.
            AppendMenuW(handle, flags, (UINT_PTR)choices.size(), title.c_str());
        }
    }
    return handle;
}
} // namespace

Win32Menu::Win32Menu(COptionMenu* menu)
{
    handle = build(menu, choices);
}

Win32Menu::~Win32Menu()
{
    DestroyMenu(handle);
}

bool Win32Menu::track(HWND owner, POINT where, COptionMenu*& chosen, long& index)
{
    // TPM_RETURNCMD makes the call return the command itself, and TPM_NONOTIFY keeps the owner
    // from being sent messages about it.
    const UINT command = (UINT)TrackPopupMenu(handle, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN,
                                             where.x, where.y, 0, owner, nullptr);
    if (command == 0 || command > choices.size())
        return false;
    chosen = choices[command - 1].menu;
    index = choices[command - 1].index;
    return true;
}
