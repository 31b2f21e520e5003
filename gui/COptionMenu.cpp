/*
 * Holds a menu's entries and runs the modal pop-up that turns a choice into menu values. The
 * inherited float value serves as an entry index, in this menu and in each submenu. popup asks the
 * hook or the frame for a menu and index, accepts them only if they name a selectable entry in
 * this menu tree, stores the indices along the path and then tells the listener. Entries belong to
 * their menu and hold counted references to submenus, whereas lastMenu is a bare pointer that must
 * be cleared when its submenu may go.
 */
#include "COptionMenu.h"
#include "CFrame.h"

#include <cstring>

namespace {
COptionMenu::PopupHook& popupHook()
{
    // One hook serves all menus. As a local static it is built on first use, whatever the order of
    // static initialisation.
    static COptionMenu::PopupHook hook;
    return hook;
}
} // namespace

CMenuItem::CMenuItem(const char* title, long flags, COptionMenu* submenu)
    : title(title ? title : ""), flags(flags), submenu(submenu)
{
    // Paired with forget in the destructor; the caller's own reference is left untouched.
    if (submenu)
        submenu->remember();
}

CMenuItem::~CMenuItem()
{
    if (submenu)
        submenu->forget();
}

COptionMenu::COptionMenu(const CRect& size, CControlListener* l, long tag, CBitmap* background,
                         CBitmap* bgWhenClick, const long style)
    : CParamDisplay(size, background, style), bgWhenClick(bgWhenClick)
{
    listener = l;
    this->tag = tag;
}

COptionMenu::COptionMenu(const COptionMenu& o) : CParamDisplay(o), bgWhenClick(o.bgWhenClick)
{
    // Titles and flags are copied, but submenus are shared: both menus then refer to the same
    // submenu, each with its own reference. The last result and open state start fresh.
    for (const auto& e : o.entries)
        entries.push_back(std::make_unique<CMenuItem>(e->getTitle(), e->getFlags(), e->getSubmenu()));
}

CMenuItem* COptionMenu::addEntry(const char* title, long index, long itemFlags)
{
    auto item = std::make_unique<CMenuItem>(title, itemFlags);
    CMenuItem* raw = item.get();
    // A negative index or one at or past the end appends. The returned pointer stays valid while
    // other entries come and go, since the vector moves only the owning pointers.
    if (index < 0 || index >= (long)entries.size())
        entries.push_back(std::move(item));
    else
        entries.insert(entries.begin() + index, std::move(item));
    setDirty();
    return raw;
}

CMenuItem* COptionMenu::addEntry(COptionMenu* submenu, const char* title)
{
    // A menu inside itself would hold its own reference and send contains into endless recursion.
    if (!submenu || submenu == this)
        return nullptr;
    entries.push_back(std::make_unique<CMenuItem>(title, CMenuItem::kNoFlags, submenu));
    return entries.back().get();
}

CMenuItem* COptionMenu::addSeparator() { return addEntry("", -1, CMenuItem::kSeparator); }

bool COptionMenu::removeEntry(long index)
{
    if (index < 0 || index >= (long)entries.size())
        return false;
    // Must precede the erase, which may release the last reference to that submenu.
    if (lastMenu && entries[(size_t)index]->getSubmenu() == lastMenu)
        lastMenu = nullptr;
    entries.erase(entries.begin() + index);
    setDirty();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    entries.clear();
    lastMenu = nullptr;
    value = 0.f;
    setDirty();
    return true;
}

CMenuItem* COptionMenu::getEntry(long index) const
{
    return index >= 0 && index < (long)entries.size() ? entries[(size_t)index].get() : nullptr;
}

bool COptionMenu::getEntry(long index, char* txt) const
{
    CMenuItem* item = getEntry(index);
    if (!item || !txt)
        return false;
    // The buffer needs 256 bytes even for short titles, because strncpy fills the rest of its 255
    // with zeros.
    std::strncpy(txt, item->getTitle(), 255);
    txt[255] = 0;
    return true;
}

COptionMenu* COptionMenu::getSubMenu(long index) const
{
    CMenuItem* item = getEntry(index);
    return item ? item->getSubmenu() : nullptr;
}

long COptionMenu::getCurrent(char* txt) const
{
    const long current = (long)value;
    if (txt) {
        // Emptied first because getEntry leaves the buffer alone when there is no current entry,
        // as in an empty menu.
        txt[0] = 0;
        getEntry(current, txt);
    }
    return current;
}

bool COptionMenu::setCurrent(long index)
{
    // Refuses a bad index and keeps the old value, unlike setValue, which moves it to the nearest
    // entry.
    if (index < 0 || index >= (long)entries.size())
        return false;
    value = (float)index;
    setDirty();
    return true;
}

void COptionMenu::setValue(float val)
{
    // The value is an entry index: held to the entries there are (0 for a
    // menu without any), so no caller can make it name an entry that is
    // not there.
    const float last = entries.empty() ? 0.f : (float)(entries.size() - 1);
    // Written as a negation so that NaN, which fails every comparison, also becomes 0. With three
    // entries, 7 ends up as 2.
    if (!(val >= 0.f))
        val = 0.f;
    if (val > last)
        val = last;
    value = val;
}

bool COptionMenu::checkEntry(long index, bool state)
{
    CMenuItem* item = getEntry(index);
    if (!item)
        return false;
    item->setChecked(state);
    return true;
}

bool COptionMenu::checkEntryAlone(long index)
{
    // An index outside the list therefore unchecks every entry and returns false.
    for (long i = 0; i < (long)entries.size(); ++i)
        entries[(size_t)i]->setChecked(i == index);
    return getEntry(index) != nullptr;
}

bool COptionMenu::isCheckEntry(long index) const
{
    CMenuItem* item = getEntry(index);
    return item && item->isChecked();
}

bool COptionMenu::isEntryShownChecked(long index) const
{
    return isCheckEntry(index) || ((style & kCheckStyle) && index == getCurrent());
}

void COptionMenu::draw(CDrawContext* context)
{
    if (!(style & kNoDrawStyle)) {
        CMenuItem* item = getEntry(getCurrent());
        drawText(context, item ? item->getTitle() : "", open ? bgWhenClick.get() : nullptr);
    }
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const long& buttons)
{
    if (!bMouseEnabled || !(buttons & (kLButton | kRButton | kApple)))
        return kMouseEventNotHandled;
    // Returns only once the menu is closed, so the press needs no following moves or mouse-up.
    popup();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void COptionMenu::takeFocus() { popup(); }

void COptionMenu::setPopupHook(PopupHook hook) { popupHook() = std::move(hook); }

// Finds menu below this one; path receives (menu, entry index) from the top.
bool COptionMenu::contains(const COptionMenu* menu, std::vector<std::pair<COptionMenu*, long>>& path)
{
    if (menu == this)
        return true;
    for (long i = 0; i < (long)entries.size(); ++i) {
        COptionMenu* sub = entries[(size_t)i]->getSubmenu();
        if (!sub)
            continue;
        // The step is pushed before descending and popped if that branch fails, so success leaves
        // just the way down. A menu found at entry 2 of the top leaves (top, 2); the top menu
        // itself leaves an empty path.
        path.push_back({this, i});
        if (sub->contains(menu, path))
            return true;
        path.pop_back();
    }
    return false;
}

void COptionMenu::popup()
{
    CFrame* frame = getFrame();
    // Blocks a second pop-up while one is showing, and does nothing for a menu outside a frame.
    if (open || !frame)
        return;
    // Keeps the menu alive if the hook or the listener releases it; the matching forget is at the
    // end.
    remember();
    open = true;
    // Reset before asking, so a dismissal leaves no trace of an earlier choice.
    lastResult = -1;
    lastMenu = nullptr;
    lastMenuIndex = -1;
    beginEdit();
    invalid();
    COptionMenu* chosen = nullptr;
    long index = -1;
    bool ok = popupHook() ? popupHook()(this, chosen, index) : frame->popupMenu(this, getVisibleSize(), chosen, index);
    std::vector<std::pair<COptionMenu*, long>> path;
    // An answer that fails any of these tests counts as a dismissal. contains also fills path, so
    // it has to run before the loop below.
    if (ok && chosen && contains(chosen, path) && chosen->getEntry(index) && chosen->getEntry(index)->isSelectable()) {
        // If entry 2 of the top leads to a submenu where entry 4 is chosen, the top's value
        // becomes 2, the submenu's value and lastResult 4.
        for (auto& step : path)
            step.first->value = (float)step.second;
        chosen->value = (float)index;
        lastMenu = chosen;
        lastMenuIndex = index;
        lastResult = index;
    }
    // Cleared before invalidating, so the redraw uses the normal background again.
    open = false;
    invalid();
    endEdit();
    const bool notify = lastResult >= 0 && listener;
    CControlListener* l = listener;
    // Called after the edit has ended and the results are stored, so the listener can read them.
    // It receives the top menu even when the choice was made in a submenu.
    if (notify)
        l->valueChanged(this);
    // May destroy this menu, so no member can be used after it.
    forget();
}
