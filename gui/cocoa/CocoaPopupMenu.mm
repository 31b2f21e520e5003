// The kit's pop-up menus as Cocoa menus: one NSMenu for a kit menu and its
// submenus, popped up as a context menu of the frame's view at the bottom
// left of the menu's display.
#include "CocoaFrame.h"
#include "COptionMenu.h"
#include "KitText.h"

#include <vector>

#if __has_feature(objc_arc)
#error "the Cocoa backend is written for manual reference counting: build it without -fobjc-arc"
#endif

// Receives the menu item the user chose: its tag is the number of its
// choice, counted from 1.
@interface TessarineMenuChoice : NSObject {
@public
    NSInteger chosen;
}
- (void)choose:(id)sender;
@end

@implementation TessarineMenuChoice
- (void)choose:(id)sender
{
    chosen = [sender tag];
}
@end

namespace {
struct Choice {
    COptionMenu* menu;
    long index;
};

NSString* title(const char* text)
{
    NSString* t = [NSString stringWithUTF8String:validUtf8(text ? text : "").c_str()];
    return t ? t : @"";
}

NSMenu* build(COptionMenu* menu, std::vector<Choice>& choices, TessarineMenuChoice* target)
{
    NSMenu* system = [[[NSMenu alloc] initWithTitle:@""] autorelease];
    [system setAutoenablesItems:NO];
    for (long i = 0; i < menu->getNbEntries(); ++i) {
        const CMenuItem* item = menu->getEntry(i);
        if (!item)
            continue;
        if (item->isSeparator()) {
            [system addItem:[NSMenuItem separatorItem]];
            continue;
        }
        NSMenuItem* entry = [[[NSMenuItem alloc] initWithTitle:title(item->getTitle()) action:NULL keyEquivalent:@""]
            autorelease];
        if (COptionMenu* sub = item->getSubmenu()) {
            NSMenu* submenu = build(sub, choices, target);
            [submenu setTitle:title(item->getTitle())];
            [entry setSubmenu:submenu];
            [entry setEnabled:item->isEnabled()];
        } else {
            choices.push_back({menu, i});
            [entry setTag:(NSInteger)choices.size()];
            [entry setTarget:target];
            [entry setAction:@selector(choose:)];
            [entry setEnabled:item->isSelectable()];
            [entry setState:menu->isEntryShownChecked(i) ? NSOnState : NSOffState];
        }
        [system addItem:entry];
    }
    return system;
}
} // namespace

bool CocoaFrame::popupMenu(COptionMenu* menu, const CRect& where, COptionMenu*& chosen, long& index)
{
    if (!menu || ![view window])
        return false;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    TessarineMenuChoice* target = [[[TessarineMenuChoice alloc] init] autorelease];
    std::vector<Choice> choices;
    NSMenu* system = build(menu, choices, target);
    // The menu opens at the event's place: the bottom left of the display.
    const NSPoint at = [view convertPoint:NSMakePoint(where.left, [view bounds].size.height - where.bottom)
                                   toView:nil];
    NSEvent* event = [NSEvent mouseEventWithType:NSLeftMouseDown
                                        location:at
                                   modifierFlags:0
                                       timestamp:[[NSProcessInfo processInfo] systemUptime]
                                    windowNumber:[[view window] windowNumber]
                                         context:nil
                                     eventNumber:0
                                      clickCount:1
                                        pressure:1.f];
    [NSMenu popUpContextMenu:system withEvent:event forView:view];
    const NSInteger picked = target->chosen;
    [pool release];
    // The view's picture stays as it was; what the menu covered is drawn
    // again by the view.
    if (picked < 1 || picked > (NSInteger)choices.size())
        return false;
    chosen = choices[(size_t)picked - 1].menu;
    index = choices[(size_t)picked - 1].index;
    return true;
}
