#include "CocoaFrame.h"
#include "CBitmap.h"
#include "CFrame.h"
#include "CocoaSurface.h"

#include <cmath>

#if __has_feature(objc_arc)
#error "the Cocoa backend is written for manual reference counting: build it without -fobjc-arc"
#endif

namespace {
long buttonOf(NSEvent* event)
{
    switch ([event type]) {
    case NSLeftMouseDown:
    case NSLeftMouseUp:
    case NSLeftMouseDragged:
        return kLButton;
    case NSRightMouseDown:
    case NSRightMouseUp:
    case NSRightMouseDragged:
        return kRButton;
    default:
        return [event buttonNumber] == 2 ? kMButton : 0;
    }
}

// The kit's key code of a key event; false for keys it has no code for.
bool keyOf(NSEvent* event, VstKeyCode& key)
{
    key = VstKeyCode{0, 0, 0};
    NSString* chars = [event charactersIgnoringModifiers];
    if ([chars length] == 0)
        return false;
    const unichar c = [chars characterAtIndex:0];
    switch (c) {
    case NSBackspaceCharacter:
    case NSDeleteCharacter: key.virt = VKEY_BACK; break;
    case NSTabCharacter: key.virt = VKEY_TAB; break;
    case NSCarriageReturnCharacter: key.virt = VKEY_RETURN; break;
    case NSEnterCharacter: key.virt = VKEY_ENTER; break;
    case 27: key.virt = VKEY_ESCAPE; break;
    case ' ': key.virt = VKEY_SPACE; key.character = ' '; break;
    case NSPageUpFunctionKey: key.virt = VKEY_PAGEUP; break;
    case NSPageDownFunctionKey: key.virt = VKEY_PAGEDOWN; break;
    case NSEndFunctionKey: key.virt = VKEY_END; break;
    case NSHomeFunctionKey: key.virt = VKEY_HOME; break;
    case NSLeftArrowFunctionKey: key.virt = VKEY_LEFT; break;
    case NSUpArrowFunctionKey: key.virt = VKEY_UP; break;
    case NSRightArrowFunctionKey: key.virt = VKEY_RIGHT; break;
    case NSDownArrowFunctionKey: key.virt = VKEY_DOWN; break;
    case NSInsertFunctionKey: key.virt = VKEY_INSERT; break;
    case NSDeleteFunctionKey: key.virt = VKEY_DELETE; break;
    default:
        if (c >= 32 && c < 127)
            key.character = (VstInt32)c;
        break;
    }
    const NSUInteger flags = [event modifierFlags];
    if (flags & NSShiftKeyMask)
        key.modifier |= MODIFIER_SHIFT;
    if (flags & NSAlternateKeyMask)
        key.modifier |= MODIFIER_ALTERNATE;
    if (flags & NSCommandKeyMask)
        key.modifier |= MODIFIER_COMMAND;
    if (flags & NSControlKeyMask)
        key.modifier |= MODIFIER_CONTROL;
    return key.virt != 0 || key.character != 0;
}
} // namespace

@implementation TessarineFrameView
- (id)initWithOwner:(CocoaFrame*)owner frame:(NSRect)rect
{
    if ((self = [super initWithFrame:rect]))
        owner_ = owner;
    return self;
}
- (void)forgetOwner
{
    owner_ = nullptr;
}
- (BOOL)isOpaque
{
    return YES;
}
- (BOOL)acceptsFirstResponder
{
    return YES;
}
- (BOOL)acceptsFirstMouse:(NSEvent*)event
{
    return YES;
}
- (void)drawRect:(NSRect)dirty
{
    CBitmap* picture = owner_ ? owner_->getFrame()->getPicture() : nullptr;
    CocoaSurface* s = picture ? static_cast<CocoaSurface*>(picture->getPlatformSurface()) : nullptr;
    if (!s) {
        [[NSColor blackColor] set];
        NSRectFill(dirty);
        return;
    }
    // The picture's bottom lies at the view's bottom; the view is not
    // flipped, nor is the picture's image.
    const NSRect bounds = [self bounds];
    const CGFloat lift = s->height - bounds.size.height;
    NSRect from = dirty;
    from.origin.y += lift;
    [[NSGraphicsContext currentContext] setImageInterpolation:NSImageInterpolationNone];
    [s->drawable() drawInRect:dirty fromRect:from operation:NSCompositeCopy fraction:1.0];
}
// The event's position in the frame's pixels (top-left origin).
- (CPoint)where:(NSEvent*)event
{
    const NSPoint p = [self convertPoint:[event locationInWindow] fromView:nil];
    return CPoint((CCoord)std::floor(p.x), (CCoord)std::floor([self bounds].size.height - p.y));
}
- (long)modifiers:(NSEvent*)event
{
    return CocoaFrame::modifiersFromFlags([event modifierFlags]);
}
- (void)down:(NSEvent*)event
{
    if (!owner_)
        return;
    [[self window] makeFirstResponder:self];
    CPoint where = [self where:event];
    owner_->getFrame()->onMouseDown(where, [self modifiers:event] | buttonOf(event));
}
- (void)up:(NSEvent*)event
{
    if (!owner_)
        return;
    CPoint where = [self where:event];
    owner_->getFrame()->onMouseUp(where, [self modifiers:event] | buttonOf(event));
}
- (void)moved:(NSEvent*)event
{
    if (!owner_)
        return;
    CPoint where = [self where:event];
    owner_->getFrame()->onMouseMoved(where, [self modifiers:event] | buttonOf(event));
}
- (void)mouseDown:(NSEvent*)event
{
    [self down:event];
}
- (void)rightMouseDown:(NSEvent*)event
{
    [self down:event];
}
- (void)otherMouseDown:(NSEvent*)event
{
    [self down:event];
}
- (void)mouseUp:(NSEvent*)event
{
    [self up:event];
}
- (void)rightMouseUp:(NSEvent*)event
{
    [self up:event];
}
- (void)otherMouseUp:(NSEvent*)event
{
    [self up:event];
}
- (void)mouseDragged:(NSEvent*)event
{
    [self moved:event];
}
- (void)rightMouseDragged:(NSEvent*)event
{
    [self moved:event];
}
- (void)otherMouseDragged:(NSEvent*)event
{
    [self moved:event];
}
- (void)mouseMoved:(NSEvent*)event
{
    [self moved:event];
}
- (void)scrollWheel:(NSEvent*)event
{
    if (!owner_ || [event deltaY] == 0)
        return;
    owner_->getFrame()->onWheel([self where:event], [event deltaY] > 0 ? 1.f : -1.f, [self modifiers:event]);
}
- (void)keyDown:(NSEvent*)event
{
    VstKeyCode key;
    if (!owner_ || !keyOf(event, key) || owner_->getFrame()->onKeyDown(key) == -1)
        [super keyDown:event];
}
- (void)keyUp:(NSEvent*)event
{
    VstKeyCode key;
    if (!owner_ || !keyOf(event, key) || owner_->getFrame()->onKeyUp(key) == -1)
        [super keyUp:event];
}
@end

CPlatformFrame* CPlatformFrame::create(CFrame* frame, void* parent, const CRect& size)
{
    NSView* view = static_cast<NSView*>(parent);
    if (![view isKindOfClass:[NSView class]]) {
        fprintf(stderr, "Tessarine: the editor's parent is no NSView; the editor draws without a window\n");
        return nullptr;
    }
    return new CocoaFrame(frame, view, size);
}

CocoaFrame::CocoaFrame(CFrame* frame, NSView* parent, const CRect& size) : frame(frame)
{
    view = [[TessarineFrameView alloc] initWithOwner:this
                                               frame:NSMakeRect(0, 0, size.width() > 0 ? size.width() : 1,
                                                                size.height() > 0 ? size.height() : 1)];
    [parent addSubview:view];
    placeInParent();
}

CocoaFrame::~CocoaFrame()
{
    closeTextField(nullptr, nullptr);
    [view forgetOwner];
    [view removeFromSuperview];
    [view release];
}

long CocoaFrame::modifiersFromFlags(NSUInteger flags)
{
    long b = 0;
    if (flags & NSShiftKeyMask)
        b |= kShift;
    if (flags & NSCommandKeyMask)
        b |= kControl;
    if (flags & NSAlternateKeyMask)
        b |= kAlt;
    if (flags & NSControlKeyMask)
        b |= kApple;
    return b;
}

void CocoaFrame::placeInParent()
{
    NSView* parent = [view superview];
    if (!parent)
        return;
    const NSSize size = [view frame].size;
    if ([parent isFlipped]) {
        [view setFrameOrigin:NSMakePoint(0, 0)];
    } else {
        [view setFrameOrigin:NSMakePoint(0, [parent bounds].size.height - size.height)];
        [view setAutoresizingMask:NSViewMinYMargin];
    }
}

void CocoaFrame::processEvents()
{
    // The host's run loop has delivered the view's events already.
}

void CocoaFrame::present(CBitmap* /*picture*/, const CRect& rect)
{
    if (rect.isEmpty())
        return;
    const NSRect bounds = [view bounds];
    [view setNeedsDisplayInRect:NSMakeRect(rect.left, bounds.size.height - rect.bottom, rect.width(), rect.height())];
}

bool CocoaFrame::getMouse(CPoint& /*where*/, long& /*buttons*/)
{
    // The frame keeps the position and buttons of the last event.
    return false;
}

void CocoaFrame::setSize(CCoord width, CCoord height)
{
    if (width <= 0 || height <= 0)
        return;
    [view setFrameSize:NSMakeSize(width, height)];
    placeInParent();
    [view setNeedsDisplay:YES];
}
