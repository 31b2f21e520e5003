// A text edit's system field on Cocoa: an NSTextField over the edit in the
// frame's view, in the edit's font and colours, its text selected. Return
// ends editing with the typed text, Escape with the old one.
#include "CocoaContext.h"
#include "CocoaFrame.h"
#include "CTextEdit.h"
#include "KitText.h"

#include <cstring>

#if __has_feature(objc_arc)
#error "the Cocoa backend is written for manual reference counting: build it without -fobjc-arc"
#endif

// The field's target and delegate: tells the edit when the user ends
// editing. The edit is held while the field is open.
@interface TessarineFieldEnd : NSObject <NSTextFieldDelegate> {
    CTextEdit* edit_;
}
- (id)initWithEdit:(CTextEdit*)edit;
- (void)forgetEdit;
- (void)returnPressed:(id)sender;
@end

@implementation TessarineFieldEnd
- (id)initWithEdit:(CTextEdit*)edit
{
    if ((self = [super init])) {
        edit_ = edit;
        edit_->remember();
    }
    return self;
}
- (void)dealloc
{
    [self forgetEdit];
    [super dealloc];
}
- (void)forgetEdit
{
    if (edit_)
        edit_->forget();
    edit_ = nullptr;
}
- (void)end:(bool)keepTyped
{
    CTextEdit* edit = edit_;
    if (!edit)
        return;
    edit->remember(); // the listener told of the end may release the edit
    edit->systemFieldEnded(keepTyped);
    edit->forget();
}
- (void)returnPressed:(id)sender
{
    [self end:true];
}
- (BOOL)control:(NSControl*)control textView:(NSTextView*)textView doCommandBySelector:(SEL)command
{
    if (command == @selector(cancelOperation:)) {
        [self end:false];
        return YES;
    }
    return NO;
}
@end

namespace {
NSColor* color(const CColor& c)
{
    return [NSColor colorWithDeviceRed:c.red / 255.0 green:c.green / 255.0 blue:c.blue / 255.0 alpha:c.alpha / 255.0];
}
} // namespace

bool CocoaFrame::openTextField(CTextEdit* edit)
{
    if (!edit || ![view window])
        return false;
    closeTextField(nullptr, nullptr);
    const CRect r = edit->getViewSize();
    NSTextField* field =
        [[NSTextField alloc] initWithFrame:NSMakeRect(r.left, [view bounds].size.height - r.bottom, r.width(), r.height())];
    NSString* text = [NSString stringWithUTF8String:validUtf8(edit->getText()).c_str()];
    [field setStringValue:text ? text : @""];
    const CFontRef font = edit->getFont();
    [field setFont:cocoaFont(font ? font->getName() : nullptr, font && font->getSize() > 0 ? font->getSize() : 12,
                             (font ? font->getStyle() : 0) | edit->getTxtFace())];
    const CHoriTxtAlign align = edit->getHoriAlign();
    [field setAlignment:align == kLeftText ? NSLeftTextAlignment
                                           : align == kRightText ? NSRightTextAlignment : NSCenterTextAlignment];
    [field setTextColor:color(edit->getFontColor())];
    [field setBackgroundColor:color(edit->getBackColor())];
    [field setDrawsBackground:YES];
    [field setBezeled:NO];
    [field setBordered:NO];
    [field setEditable:YES];
    [field setSelectable:YES];
    fieldEnd = [[TessarineFieldEnd alloc] initWithEdit:edit];
    [field setTarget:fieldEnd];
    [field setAction:@selector(returnPressed:)];
    [field setDelegate:fieldEnd];
    [view addSubview:field];
    [[view window] makeFirstResponder:field];
    [field selectText:nil];
    textField = field;
    return true;
}

void CocoaFrame::closeTextField(CTextEdit* /*edit*/, char* typed)
{
    if (!textField)
        return;
    if (typed) {
        const char* value = [[textField stringValue] UTF8String];
        const size_t n = value ? strnlen(value, 255) : 0;
        std::memcpy(typed, value ? value : "", n);
        typed[n] = 0;
    }
    [fieldEnd forgetEdit];
    [textField setTarget:nil];
    [textField setDelegate:nil];
    [textField abortEditing];
    [textField removeFromSuperview];
    [textField release];
    [fieldEnd release];
    textField = nil;
    fieldEnd = nil;
    [[view window] makeFirstResponder:view];
    [view setNeedsDisplay:YES];
}
