// The Cocoa view of a frame: an NSView subclass added as a subview of the
// NSView the host passes to effEditOpen, at its top left, drawn from the
// frame's picture. The host's run loop delivers its events on the main
// thread.
#pragma once

#include "CPlatformFrame.h"

#import <AppKit/AppKit.h>

class CocoaFrame;
@class TessarineFieldEnd;

@interface TessarineFrameView : NSView {
    CocoaFrame* owner_;
}
- (id)initWithOwner:(CocoaFrame*)owner frame:(NSRect)rect;
- (void)forgetOwner;
@end

class CocoaFrame : public CPlatformFrame {
public:
    CocoaFrame(CFrame* frame, NSView* parent, const CRect& size);
    ~CocoaFrame() override;

    void processEvents() override;
    void present(CBitmap* picture, const CRect& rect) override;
    bool getMouse(CPoint& where, long& buttons) override;
    // Pops the menu up as a context menu of the view (CocoaPopupMenu.mm).
    bool popupMenu(COptionMenu* menu, const CRect& where, COptionMenu*& chosen, long& index) override;
    // Resizes the view after the host agreed to the editor's new size; it
    // stays at the top left of its parent.
    void setSize(CCoord width, CCoord height) override;
    // An NSTextField over the edit (CocoaTextField.mm).
    bool openTextField(CTextEdit* edit) override;
    void closeTextField(CTextEdit* edit, char* typed) override;

    CFrame* getFrame() const { return frame; }
    TessarineFrameView* getView() const { return view; }

    // Kit button and modifier state from an event's modifier flags: Command
    // is the kit's Control (the Mac's key for what Control does elsewhere),
    // Control is kApple.
    static long modifiersFromFlags(NSUInteger flags);

private:
    void placeInParent();

    CFrame* frame;
    TessarineFrameView* view;
    NSTextField* textField = nil; // while a text edit is edited
    TessarineFieldEnd* fieldEnd = nil;
};
