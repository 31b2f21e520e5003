#include "CocoaHostWindow.h"
#include "PluginHost.h"

#include <cstdlib>

namespace {
// A point of a window (Cocoa's coordinates) as the X server places it: the
// screen's origin at the top left.
std::string xScreenPoint(NSWindow* window, NSPoint inWindow)
{
    const NSPoint screen = [window convertBaseToScreen:inWindow];
    const int x = (int)screen.x, y = (int)([[window screen] frame].size.height - screen.y);
    return std::to_string(x) + " " + std::to_string(y);
}

// The menu view of a menu window, found among its views; nil when none.
NSMenuView* menuViewIn(NSView* view)
{
    if ([view isKindOfClass:[NSMenuView class]])
        return (NSMenuView*)view;
    for (NSView* sub in [view subviews])
        if (NSMenuView* found = menuViewIn(sub))
            return found;
    return nil;
}

NSEvent* mouseEvent(NSEventType type, NSPoint inWindow, NSWindow* window, NSUInteger modifiers = 0)
{
    return [NSEvent mouseEventWithType:type
                              location:inWindow
                         modifierFlags:modifiers
                             timestamp:[[NSProcessInfo processInfo] systemUptime]
                          windowNumber:[window windowNumber]
                               context:nil
                           eventNumber:0
                            clickCount:1
                              pressure:type == NSLeftMouseUp ? 0.f : 1.f];
}
} // namespace

// Runs in the menu's tracking loop: at each tick, the menu shown last that
// holds the next title gets a drag onto that item, the last a release.
@interface TessarineMenuUser : NSObject {
@public
    std::vector<std::string> titles;
    size_t next;
    bool failed;
    NSWindow* releaseIn; // where the button is released, a tick after the last drag
    NSPoint releaseAt;
    bool released;
}
- (void)tick:(NSTimer*)timer;
@end

@implementation TessarineMenuUser
- (void)tick:(NSTimer*)timer
{
    if (releaseIn && !released) {
        [NSApp postEvent:mouseEvent(NSLeftMouseUp, releaseAt, releaseIn) atStart:NO];
        released = true;
    }
    if (failed || next >= titles.size())
        return;
    NSMenuView* shown = nil;
    for (NSWindow* w in [NSApp windows])
        if ([w isVisible] && [w level] > NSNormalWindowLevel)
            if (NSMenuView* view = menuViewIn([w contentView]))
                if (next == 0 || [[view menu] supermenu])
                    shown = view;
    if (!shown)
        return;
    NSMenu* menu = [shown menu];
    NSInteger index = -1;
    const std::string& title = titles[next];
    for (NSInteger i = 0; i < [menu numberOfItems] && index < 0; i++)
        if (title.empty() || std::string([[[menu itemAtIndex:i] title] UTF8String]).compare(0, title.size(), title) == 0)
            index = i;
    if (index < 0) {
        failed = true;
        return;
    }
    const NSRect item = [shown rectOfItemAtIndex:index];
    const NSPoint at = [shown convertPoint:NSMakePoint(NSMidX(item), NSMidY(item)) toView:nil];
    const bool last = ++next == titles.size();
    // GNUstep: a menu follows the pointer itself, not the events' places;
    // the pointer is moved there on the X server (origin at the top left).
    if (std::system(("xdotool mousemove " + xScreenPoint([shown window], at)).c_str()) != 0) {
        failed = true;
        return;
    }
    [NSApp postEvent:mouseEvent(NSLeftMouseDragged, at, [shown window]) atStart:NO];
    if (last) {
        releaseIn = [shown window];
        releaseAt = at;
    }
}
@end

CocoaHostWindow::CocoaHostWindow(int32_t width, int32_t height)
{
    window_ = [[NSWindow alloc] initWithContentRect:NSMakeRect(0, 0, width, height)
                                          styleMask:NSTitledWindowMask
                                            backing:NSBackingStoreBuffered
                                              defer:NO];
    [window_ setReleasedWhenClosed:NO];
    [window_ setTitle:@"Tessarine"];
    [window_ orderFront:nil];
    [window_ makeKeyWindow];
}

CocoaHostWindow::~CocoaHostWindow()
{
    [window_ close];
    [window_ release];
}

NSView* CocoaHostWindow::editorView() const
{
    NSArray* views = [content() subviews];
    return [views count] == 1 ? [views objectAtIndex:0] : nil;
}

void CocoaHostWindow::idle(PluginHost& host, int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
        NSDate* until = [NSDate dateWithTimeIntervalSinceNow:0.025];
        for (;;) {
            NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                                untilDate:until
                                                   inMode:NSDefaultRunLoopMode
                                                  dequeue:YES];
            if (!event)
                break;
            [NSApp sendEvent:event];
        }
        host.idleEditor();
        [window_ displayIfNeeded];
        [pool release];
    }
}

void CocoaHostWindow::resizeContent(int32_t width, int32_t height)
{
    [window_ setContentSize:NSMakeSize(width, height)];
}

void CocoaHostWindow::post(NSEventType type, int x, int y, NSUInteger modifiers)
{
    const NSPoint inContent = NSMakePoint(x + 0.5, [content() bounds].size.height - y - 0.5);
    const NSPoint inWindow = [content() convertPoint:inContent toView:nil];
    [NSApp postEvent:mouseEvent(type, inWindow, window_, modifiers) atStart:NO];
}

void CocoaHostWindow::type(const std::string& text)
{
    for (char c : text) {
        NSString* key = [NSString stringWithFormat:@"%c", c];
        for (NSEventType type : {NSKeyDown, NSKeyUp})
            [NSApp postEvent:[NSEvent keyEventWithType:type
                                              location:NSZeroPoint
                                         modifierFlags:0
                                             timestamp:[[NSProcessInfo processInfo] systemUptime]
                                          windowNumber:[window_ windowNumber]
                                               context:nil
                                            characters:key
                           charactersIgnoringModifiers:key
                                             isARepeat:NO
                                               keyCode:0]
                     atStart:NO];
    }
}

bool CocoaHostWindow::writePng(const std::string& path, std::string* error)
{
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    [window_ display];
    NSView* view = content();
    [view lockFocus];
    NSBitmapImageRep* shown = [[[NSBitmapImageRep alloc] initWithFocusedViewRect:[view bounds]] autorelease];
    [view unlockFocus];
    NSData* png = [shown representationUsingType:NSPNGFileType properties:@{}];
    const bool ok = png && [png writeToFile:[NSString stringWithUTF8String:path.c_str()] atomically:NO];
    if (!ok && error)
        *error = "the window's picture could not be written to " + path;
    [pool release];
    return ok;
}

bool CocoaHostWindow::chooseInMenu(PluginHost& host, const std::vector<std::string>& titles, int ticks)
{
    TessarineMenuUser* user = [[TessarineMenuUser alloc] init];
    user->titles = titles;
    NSTimer* timer = [NSTimer timerWithTimeInterval:0.1 target:user selector:@selector(tick:) userInfo:nil repeats:YES];
    // The menu's own loop runs in the tracking mode.
    [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSEventTrackingRunLoopMode];
    [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSDefaultRunLoopMode];
    for (int i = 0; i < ticks && !user->released && !user->failed; i++)
        idle(host, 1);
    idle(host, 2);
    [timer invalidate];
    const bool ok = !user->failed && user->released;
    [user release];
    return ok;
}
