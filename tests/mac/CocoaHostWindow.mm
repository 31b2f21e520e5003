#include "CocoaHostWindow.h"
#include "PluginHost.h"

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
    NSEvent* event = [NSEvent mouseEventWithType:type
                                        location:inWindow
                                   modifierFlags:modifiers
                                       timestamp:[[NSProcessInfo processInfo] systemUptime]
                                    windowNumber:[window_ windowNumber]
                                         context:nil
                                     eventNumber:0
                                      clickCount:1
                                        pressure:type == NSLeftMouseUp ? 0.f : 1.f];
    [NSApp postEvent:event atStart:NO];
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
