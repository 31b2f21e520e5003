// Pop-up menus on X11: one override-redirect window per open menu level,
// the pointer and keyboard grabbed while the menu is up. Long menus are laid
// out in columns; a menu wider than the screen scrolls sideways with the
// wheel. A level is drawn with the kit's own drawing into an off-screen
// picture and copied to its window.
#include "COptionMenu.h"
#include "X11Blit.h"
#include "X11Frame.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <poll.h>
#include <vector>

namespace {
constexpr CCoord kItemHeight = 18;
constexpr CCoord kSeparatorHeight = 8;
constexpr CCoord kCheckWidth = 16;
constexpr CCoord kArrowWidth = 14;
constexpr CCoord kMargin = 4;
constexpr long kFontSize = 12;
// A release this soon after opening ends the click that opened the menu.
constexpr long kClickMs = 300;

const CColor kMenuBack = {242, 242, 242, 255};
const CColor kMenuBorder = {90, 90, 90, 255};
const CColor kMenuText = {20, 20, 20, 255};
const CColor kMenuGrey = {140, 140, 140, 255};
const CColor kMenuHighlight = {51, 102, 204, 255};
const CColor kMenuHighlightText = {255, 255, 255, 255};

// Milliseconds for measuring intervals only. The steady clock keeps a change of the system time
// from distorting them.
long nowMs()
{
    using namespace std::chrono;
    return (long)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One open menu. boxes[i] belongs to menu entry i, separators included, so the menu's entries must
// not change while its level is open. A hover or openEntry of -1 means none.
struct Level {
    COptionMenu* menu = nullptr;
    Window window = 0;
    std::vector<CRect> boxes; // per entry, in level coordinates
    CRect bounds;             // on the screen
    long hover = -1;
    long openEntry = -1; // entry whose submenu is the next level
};

// Runs one menu session. run() opens the first level, grabs the input and loops until a choice or
// a dismissal; hover() opens and closes submenus as the pointer moves, through open() and
// closeFrom(). levels[0] is the menu asked for, and levels[d + 1] shows the submenu of the
// openEntry of levels[d].
class Popup {
public:
    Popup(Display* display, Window owner) : display(display), owner(owner)
    {
        screen = DefaultScreen(display);
        screenW = DisplayWidth(display, screen);
        screenH = DisplayHeight(display, screen);
    }
    ~Popup()
    {
        while (!levels.empty())
            closeFrom(0);
    }

    bool run(COptionMenu* menu, const CRect& where, COptionMenu*& chosen, long& index);

private:
    void layout(Level& level);
    void open(COptionMenu* menu, CCoord x, CCoord y, CCoord altX);
    void closeFrom(size_t depth);
    void draw(Level& level);
    bool hit(CCoord rx, CCoord ry, size_t& depth, long& entry);
    void hover(size_t depth, long entry);

    Display* display;
    Window owner;
    int screen;
    CCoord screenW, screenH;
    // Held by pointer so that a Level reference stays valid when open() grows the vector, as
    // happens inside hover().
    std::vector<std::unique_ptr<Level>> levels;
};

void Popup::layout(Level& level)
{
    COffscreenContext measure(nullptr, 1, 1, kTransparentCColor);
    // Measured in bold, the face draw() uses for titles, so that titles get their full width too.
    measure.setFont(kSystemFont, kFontSize, kBoldFace);
    CCoord textW = 40;
    const long n = level.menu->getNbEntries();
    for (long i = 0; i < n; ++i) {
        CMenuItem* item = level.menu->getEntry(i);
        if (!item->isSeparator()) {
            const CCoord w = measure.getStringWidth(item->getTitle());
            if (w > textW)
                textW = w;
        }
    }
    // All columns share the width of the widest title. At the minimum text width of 40 this is 16
    // + 40 + 14 + 8 = 78.
    const CCoord colW = kCheckWidth + textW + kArrowWidth + 2 * kMargin;
    const CCoord maxH = screenH - 2 * kMargin;
    CCoord x = 1, y = 1, bottom = 1;
    level.boxes.clear();
    for (long i = 0; i < n; ++i) {
        const CCoord h = level.menu->getEntry(i)->isSeparator() ? kSeparatorHeight : kItemHeight;
        // Starts a new column when the entry would pass the height limit. The y > 1 test lets a
        // column's first entry stay even if it is too tall, so no column is left empty. On a
        // screen 600 high the limit is 592, and 32 plain entries fit: the 33rd would end at 577 +
        // 18 = 595.
        if (y + h > maxH && y > 1) {
            x += colW;
            y = 1;
        }
        level.boxes.push_back(CRect(x, y, x + colW, y + h));
        y += h;
        if (y > bottom)
            bottom = y;
    }
    // Boxes start at 1 and one more pixel is added here, which leaves room for the border on all
    // sides. Only the size counts at this point; open() moves the rectangle to its place on the
    // screen.
    level.bounds = CRect(0, 0, x + colW + 1, bottom + 1);
}

void Popup::open(COptionMenu* menu, CCoord x, CCoord y, CCoord altX)
{
    auto level = std::make_unique<Level>();
    level->menu = menu;
    layout(*level);
    const CCoord w = level->bounds.width(), h = level->bounds.height();
    // A level that would pass the right edge flips to end at altX, the left side of its parent
    // entry. On a screen 1000 wide, a 200 wide submenu of an entry from 850 to 950 would reach
    // 1150, so it goes to 650. If that side is too narrow as well, it is pushed against the right
    // edge.
    if (x + w > screenW)
        x = altX - w >= 0 ? altX - w : screenW - w;
    // A level wider than the screen begins at its left edge; the wheel brings the rest into view.
    if (x < 0)
        x = 0;
    if (y + h > screenH)
        y = screenH - h;
    if (y < 0)
        y = 0;
    level->bounds.moveTo(x, y);
    XSetWindowAttributes a = {};
    a.override_redirect = True;
    a.save_under = True;
    a.background_pixel = WhitePixel(display, screen);
    // Exposure is enough here: pointer and key events come through the grabs in run().
    a.event_mask = ExposureMask;
    level->window = XCreateWindow(display, RootWindow(display, screen), (int)x, (int)y, (unsigned)w, (unsigned)h, 0,
                                  CopyFromParent, InputOutput, CopyFromParent,
                                  CWOverrideRedirect | CWSaveUnder | CWBackPixel | CWEventMask, &a);
    XMapRaised(display, level->window);
    levels.push_back(std::move(level));
    draw(*levels.back());
}

void Popup::closeFrom(size_t depth)
{
    // Deepest first, so a submenu never outlives the level it hangs from. Depth 0 closes
    // everything, and a depth beyond the open levels closes nothing.
    while (levels.size() > depth) {
        Level& l = *levels.back();
        XDestroyWindow(display, l.window);
        levels.pop_back();
    }
    // The level that is now deepest has no submenu any more. A stale openEntry would keep its
    // entry lit and stop hover() from opening that submenu again.
    if (depth > 0 && depth <= levels.size())
        levels[depth - 1]->openEntry = -1;
}

void Popup::draw(Level& level)
{
    const CCoord w = level.bounds.width(), h = level.bounds.height();
    COffscreenContext c(nullptr, w, h, kMenuBack);
    c.setFrameColor(kMenuBorder);
    c.drawRect(CRect(0, 0, w, h));
    for (long i = 0; i < (long)level.boxes.size(); ++i) {
        CMenuItem* item = level.menu->getEntry(i);
        const CRect& box = level.boxes[(size_t)i];
        if (item->isSeparator()) {
            c.setFrameColor(kMenuGrey);
            c.moveTo(CPoint(box.left + kMargin, box.top + box.height() / 2));
            c.lineTo(CPoint(box.right - kMargin, box.top + box.height() / 2));
            continue;
        }
        const bool live = item->isEnabled() && !item->isTitle();
        // The entry whose submenu is open stays lit while the pointer is inside that submenu.
        const bool lit = live && (i == level.hover || i == level.openEntry);
        if (lit) {
            c.setFillColor(kMenuHighlight);
            c.fillRect(box);
        }
        const CColor text = lit ? kMenuHighlightText : (live ? kMenuText : kMenuGrey);
        if (level.menu->isEntryShownChecked(i)) {
            c.setFrameColor(text);
            c.setLineWidth(2);
            c.setDrawMode(kAntialias);
            const CCoord cx = box.left + kMargin, cy = box.top + box.height() / 2;
            c.moveTo(CPoint(cx, cy));
            c.lineTo(CPoint(cx + 3, cy + 4));
            c.lineTo(CPoint(cx + 9, cy - 4));
            // Line width and draw mode go back to plain values, since the separators that follow
            // are drawn with the same context.
            c.setLineWidth(1);
            c.setDrawMode(kCopyMode);
        }
        c.setFont(kSystemFont, kFontSize, item->isTitle() ? kBoldFace : kNormalFace);
        c.setFontColor(text);
        // The check column is kept free on every entry, so titles line up whether checked or not.
        CRect tr(box.left + kMargin + kCheckWidth, box.top, box.right - kArrowWidth, box.bottom);
        c.drawString(item->getTitle(), tr, false, kLeftText);
        if (item->getSubmenu()) {
            c.setFillColor(text);
            const CCoord ax = box.right - kArrowWidth + 3, ay = box.top + box.height() / 2;
            const CPoint arrow[3] = {CPoint(ax, ay - 4), CPoint(ax + 5, ay), CPoint(ax, ay + 4)};
            c.drawPolygon(arrow, 3, kDrawFilled);
        }
    }
    x11Blit(display, level.window, static_cast<cairo_surface_t*>(c.getBitmap()->getPlatformSurface()),
            CRect(0, 0, w, h));
}

bool Popup::hit(CCoord rx, CCoord ry, size_t& depth, long& entry)
{
    // Deepest level first, because a submenu may lie over its parent and is then the one the user
    // sees.
    for (size_t d = levels.size(); d-- > 0;) {
        Level& l = *levels[d];
        if (!l.bounds.pointInside(CPoint(rx, ry)))
            continue;
        depth = d;
        // Stays -1 on the border or in the empty space below a short last column. That still
        // counts as inside the menu, so a click there does not dismiss it.
        entry = -1;
        const CPoint p(rx - l.bounds.left, ry - l.bounds.top);
        for (long i = 0; i < (long)l.boxes.size(); ++i)
            if (l.boxes[(size_t)i].pointInside(p))
                entry = i;
        return true;
    }
    return false;
}

void Popup::hover(size_t depth, long entry)
{
    Level& l = *levels[depth];
    // Motion within one entry ends here; otherwise each movement would redraw the level.
    if (entry == l.hover)
        return;
    l.hover = entry;
    CMenuItem* item = l.menu->getEntry(entry);
    // Moving to another entry closes the deeper levels. Coming back from a submenu to the entry
    // that opened it leaves that submenu open.
    if (l.openEntry != entry && levels.size() > depth + 1)
        closeFrom(depth + 1);
    if (item && item->getSubmenu() && item->isEnabled() && l.openEntry != entry) {
        const CRect& box = l.boxes[(size_t)entry];
        l.openEntry = entry;
        // Box coordinates are relative to the level, so its screen position is added. The extra -1
        // offsets the new level's border and puts its first entry level with this one.
        open(item->getSubmenu(), l.bounds.left + box.right, l.bounds.top + box.top - 1, l.bounds.left + box.left);
    }
    draw(*levels[depth]);
}

bool Popup::run(COptionMenu* menu, const CRect& where, COptionMenu*& chosen, long& index)
{
    if (menu->getNbEntries() == 0)
        return false;
    int rx = 0, ry = 0;
    Window child;
    // The rectangle is in the owner window's coordinates while levels are placed on the screen.
    // The menu drops from the rectangle's lower left corner.
    XTranslateCoordinates(display, owner, RootWindow(display, screen), (int)where.left, (int)where.bottom, &rx, &ry,
                          &child);
    open(menu, rx, ry, rx);
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    Window grab = levels.front()->window;
    // With owner events off, pointer events are reported to the grab window wherever the pointer
    // is, so a click outside the menu arrives here too. The grab window is the first level, which
    // the loop never closes. If the grab is refused, the result is the same as a dismissal.
    if (XGrabPointer(display, grab, False, mask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) !=
        GrabSuccess)
        return false;
    XGrabKeyboard(display, grab, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    const long opened = nowMs();
    bool pressed = false, result = false, done = false;
    while (!done) {
        // Xlib may already have read events into its own queue, where poll() on the socket cannot
        // see them, so XPending is asked first.
        if (!XPending(display)) {
            XFlush(display);
            pollfd p = {ConnectionNumber(display), POLLIN, 0};
            poll(&p, 1, 100);
            continue;
        }
        XEvent e;
        XNextEvent(display, &e);
        size_t depth = 0;
        long entry = -1;
        switch (e.type) {
        case Expose:
            // draw() repaints a whole level, so only the last expose event of a series is acted
            // on.
            for (auto& l : levels)
                if (l->window == e.xexpose.window && e.xexpose.count == 0)
                    draw(*l);
            break;
        case MotionNotify:
            if (hit(e.xmotion.x_root, e.xmotion.y_root, depth, entry))
                hover(depth, entry);
            break;
        case ButtonPress:
            if (e.xbutton.button == Button4 || e.xbutton.button == Button5) {
                // Sideways scrolling of a level wider than the screen.
                if (hit(e.xbutton.x_root, e.xbutton.y_root, depth, entry)) {
                    Level& l = *levels[depth];
                    if (l.bounds.width() > screenW) {
                        const CCoord step = l.boxes.empty() ? 0 : l.boxes[0].width();
                        // One column per wheel step, held between screenW - width and 0 so that no
                        // gap opens at either edge. A level 1300 wide on a screen of 1000 with
                        // columns of 400 goes from 0 to -400, held at -300.
                        CCoord x = l.bounds.left + (e.xbutton.button == Button4 ? step : -step);
                        if (x > 0)
                            x = 0;
                        if (x < screenW - l.bounds.width())
                            x = screenW - l.bounds.width();
                        l.bounds.moveTo(x, l.bounds.top);
                        // Submenus were placed against the old position, so they are closed before
                        // the level moves.
                        closeFrom(depth + 1);
                        XMoveWindow(display, l.window, (int)x, (int)l.bounds.top);
                    }
                }
                break;
            }
            if (hit(e.xbutton.x_root, e.xbutton.y_root, depth, entry))
                pressed = true;
            else
                done = true; // a click outside dismisses
            break;
        case ButtonRelease:
            if (e.xbutton.button == Button4 || e.xbutton.button == Button5)
                break;
            if (hit(e.xbutton.x_root, e.xbutton.y_root, depth, entry)) {
                CMenuItem* item = levels[depth]->menu->getEntry(entry);
                // Both ways of using a menu work. A release 120 ms after opening belongs to the
                // opening click and is ignored; after 800 ms it ends a press and drag and chooses
                // the entry. Once a press has landed inside the menu, the delay no longer matters.
                // Releasing on an entry that cannot be selected keeps the menu open.
                if (item && item->isSelectable() && (pressed || nowMs() - opened > kClickMs)) {
                    chosen = levels[depth]->menu;
                    index = entry;
                    result = true;
                    done = true;
                }
            } else if (pressed || nowMs() - opened > kClickMs) {
                done = true;
            }
            break;
        case KeyPress: {
            // Keys work in the deepest open level: up and down move, right
            // opens a submenu, left closes the level, Return chooses.
            const KeySym sym = XLookupKeysym(&e.xkey, 0);
            const size_t d = levels.size() - 1;
            Level& l = *levels[d];
            if (sym == XK_Escape) {
                done = true;
            } else if (sym == XK_Up || sym == XK_Down) {
                // Adding n - 1 modulo n steps back by one without going negative: with 5 entries,
                // up from 0 gives (0 + 4) % 5 = 4. With nothing lit, down starts at the first
                // entry and up at the last. Counting the tries ends the walk after one round if no
                // entry is usable.
                const long n = (long)l.boxes.size(), step = sym == XK_Down ? 1 : n - 1;
                long i = l.hover;
                for (long tries = 0; tries < n; ++tries) {
                    i = i < 0 ? (sym == XK_Down ? 0 : n - 1) : (i + step) % n;
                    CMenuItem* item = l.menu->getEntry(i);
                    if (item && item->isEnabled() && !item->isTitle() && !item->isSeparator())
                        break;
                }
                l.hover = i;
                closeFrom(d + 1);
                draw(l);
            } else if (sym == XK_Right) {
                CMenuItem* item = l.menu->getEntry(l.hover);
                if (item && item->getSubmenu()) {
                    const long keep = l.hover;
                    // The entry is already lit, so hover() would return early. Clearing it first
                    // makes the call go through and open the submenu.
                    l.hover = -1;
                    hover(d, keep);
                }
            } else if (sym == XK_Left && d > 0) {
                closeFrom(d);
                // Redrawn because closing the submenu cleared this level's openEntry, which
                // affects what is lit.
                draw(*levels[d - 1]);
            } else if (sym == XK_Return || sym == XK_KP_Enter) {
                CMenuItem* item = l.menu->getEntry(l.hover);
                if (item && item->isSelectable()) {
                    chosen = l.menu;
                    index = l.hover;
                    result = true;
                    done = true;
                }
            }
            break;
        }
        default:
            break;
        }
    }
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    closeFrom(0);
    XFlush(display);
    return result;
}
} // namespace

bool x11PopupMenu(Display* display, Window owner, COptionMenu* menu, const CRect& where, COptionMenu*& chosen,
                  long& index)
{
    // On an early return from run(), the destructor destroys the level that is still open. chosen
    // and index are written only when an entry was chosen.
    Popup popup(display, owner);
    return popup.run(menu, where, chosen, index);
}
