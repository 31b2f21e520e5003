// The MIDI link page of one parameter: lies over the whole editor and edits
// the parameter's link in the current program (a controller, the
// aftertouch or the note velocity, and the range it moves the parameter
// in) with three text fields, or shows an overview of all links ("All
// links"). Every drawing stores the link shown, so an edit is stored as
// soon as its field is left with Return; "OK" closes the page.
//
// The page's tag is EditorTags::kMidiLinkBase + the parameter's id and its
// listener is the editor, through which it reaches the plug-in. While it is
// open the editor's link covers open no other page (the editor's
// userSetParameter with the page's tag and 1 or 0). The text fields are the
// page's own: they are not children of the frame; the page draws them and
// hands them the clicks that fall on them.
#pragma once

#include <cstdint>

#include "CSplashScreen.h"

class CFrame;
class CPlectrane;
class CTextEdit;

class CMidiSplash : public CSplashScreen {
public:
    CMidiSplash(const CRect& size, CControlListener* listener, long tag, CView* splashView);
    CMidiSplash(const CMidiSplash& other);
    ~CMidiSplash() override;

    // Opens the page of parameter id over the whole of the frame, titled with
    // the parameter's short name, and tells the editor that a page is open.
    // Null when the frame refuses the page (which is then released).
    static CMidiSplash* openPage(CFrame* frame, CControlListener* editor, int32_t id);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    // The overview of all links of the current program.
    void displayFull(CDrawContext* context);
    // Also dirty while a text field waits to show what was typed.
    bool isDirty() const override;

    bool isOverview() const { return overview; }
    const char* getTitle() const { return paramName; }
    const CRect& getOkRect() const { return okRect; }
    const CRect& getAllLinksRect() const { return allLinksRect; }
    const CRect& getNameRect() const { return nameRect; }
    CTextEdit* getCcEdit() const { return ccEdit; }
    CTextEdit* getMinEdit() const { return minEdit; }
    CTextEdit* getMaxEdit() const { return maxEdit; }

    CLASS_METHODS(CMidiSplash, CSplashScreen)

    static constexpr int32_t kTitleSize = 48;

private:
    void makeFields(const char* cc, const char* min, const char* max);
    // The plug-in behind the listener; null without one.
    CPlectrane* plugin() const;
    // The editor's hook, with the page's tag.
    void tellEditor(float open);

    bool overview = false;
    char paramName[kTitleSize] = {};
    CRect okRect;
    CRect allLinksRect;
    CRect nameRect;
    CTextEdit* ccEdit = nullptr;
    CTextEdit* minEdit = nullptr;
    CTextEdit* maxEdit = nullptr;
    CRect pageRect;
};
