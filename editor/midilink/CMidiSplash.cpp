/*
 * Shows and edits the MIDI link of one parameter on a page that covers the editor. openPage puts
 * the page into the frame and reports it to the editor; from then on the page finds its parameter
 * from its tag and the plug-in through its listener. Drawing is also where edits take effect: draw
 * loads the link, takes over any field left with Return and writes the link back. Clicks switch to
 * the table of all links and back, go to a text field, or close the page.
 */
#include "CMidiSplash.h"

#include <cstdio>
#include <cstring>

#include "CFrame.h"
#include "CPlectrane.h"
#include "CTextEdit.h"
#include "EditorTags.h"
#include "LinkOverviewRows.h"
#include "xmlGuiEditor.h"

namespace {

const CColor kPageColour = {255, 255, 255, 128};
const CColor kBoxColour = {255, 255, 255, 210};
const CColor kTextColour = {0, 0, 0, 255};
const CColor kOkColour = {0, 128, 0, 255};
const CColor kAllLinksColour = {128, 128, 0, 255};
const CColor kNoLinkRow = {200, 200, 200, 210};
const CColor kControllerRow = {255, 255, 255, 210};
const CColor kAftertouchRow = {120, 255, 255, 210};
const CColor kVelocityRow = {255, 120, 255, 210};
const CColor kMacroRow = {120, 120, 255, 210};

// Lower end of the clamp in draw. It takes kVelocity as the smallest source code, so a new source
// numbered below it would be turned into Velo.
constexpr int32_t kLowestSource = MidiLink::kVelocity;
constexpr int32_t kHighestValue = 127;
constexpr int kLineHeight = 14;
constexpr int kRowPitch = 18;
constexpr int kRowSpace = 19;
constexpr int kColumns = 4;
constexpr size_t kRowTextSize = 128;

const char* const kInstructions[3] = {
    "1)Enter numbers from 0 to 127 to set the CC link.",
    "2)Enter AT at \"CC #\" to link Aftertouch, or velo for Velocity ",
    "3)Enter -1 at \"CC #\" to delete any link for this parameter.",
};
const char* const kFieldLabels[3] = {"CC #", "Min", "Max"};

int32_t truncInt(float v) { return (int32_t)v; }

int32_t clampTo(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// A decimal integer as a user types it: leading blanks and a sign, then
// digits up to the first other character; no digits read as 0, and numbers
// beyond the 32-bit range saturate.
int32_t readDecimal(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    int64_t v = 0;
    // Once the value passes the 32-bit range further digits are skipped but no longer added, so
    // the 64-bit sum cannot overflow. "99999999999" stops at 9999999999 and comes back as
    // 2147483647.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (v <= INT32_MAX)
            v = v * 10 + (*p - '0');
    if (negative)
        v = -v;
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}

bool isOneOf(const char* text, const char* a, const char* b, const char* c)
{
    return !std::strcmp(text, a) || !std::strcmp(text, b) || !std::strcmp(text, c);
}

// The CC field's text as a link source.
int32_t readSource(const char* text)
{
    // Only these exact spellings count. Any other word goes to readDecimal, has no digits and
    // becomes controller 0.
    if (isOneOf(text, "at", "AT", "a"))
        return MidiLink::kAftertouch;
    if (isOneOf(text, "velo", "Velo", "v"))
        return MidiLink::kVelocity;
    return readDecimal(text);
}

// The counterpart of readSource: what is written into the field here may be read back from it, so
// both words must stay among the spellings accepted there.
void sourceText(int32_t source, char* out, size_t size)
{
    if (source == MidiLink::kAftertouch)
        std::snprintf(out, size, "AT");
    else if (source == MidiLink::kVelocity)
        std::snprintf(out, size, "Velo");
    else
        std::snprintf(out, size, "%d", source);
}

void numberText(CTextEdit* field, int32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", v);
    field->setText(text);
}

} // namespace

CMidiSplash::CMidiSplash(const CRect& size, CControlListener* listener, long tag, CView* /*splashView*/)
    : CSplashScreen(size, listener, tag, nullptr), pageRect(size)
{
    const float w = (float)size.width();
    const float h = (float)size.height();
    // Places are fractions of the page's size, measured from 0, so the page is expected to start
    // at the frame's corner. On a page of 820 by 476 the OK box spans 575 to 625 across and 297 to
    // 317 down.
    okRect = CRect(truncInt(w / 1.4f - 10), truncInt(h / 1.6f), truncInt(w / 1.4f - 10 + w / 16.4f),
                   truncInt(h / 1.6f + h / 23.8f));
    allLinksRect = CRect(truncInt(w / 5.2f), truncInt(h / 2.741f), truncInt(w / 16.4f + w / 5.2f),
                         truncInt(h / 23.8f + h / 2.741f));
    // These words only fill the fields until the first drawing puts the stored link in their
    // place.
    makeFields("CC", "Min", "Max");
}

CMidiSplash::CMidiSplash(const CMidiSplash& other)
    : CSplashScreen(other), overview(other.overview), okRect(other.okRect), allLinksRect(other.allLinksRect),
      nameRect(other.nameRect), pageRect(other.pageRect)
{
    std::memcpy(paramName, other.paramName, sizeof paramName);
    // The copy gets fields of its own with the same texts. Sharing the pointers would make both
    // destructors release the same fields. pageRect is already copied at this point, which
    // makeFields needs for the layout.
    makeFields(other.ccEdit->getText(), other.minEdit->getText(), other.maxEdit->getText());
}

CMidiSplash::~CMidiSplash()
{
    for (CTextEdit* field : {ccEdit, minEdit, maxEdit})
        if (field)
            field->forget();
}

// Creates the three fields side by side from pageRect, which must be set first. It does not
// release earlier fields, so it is meant to run once per page.
void CMidiSplash::makeFields(const char* cc, const char* min, const char* max)
{
    const float w = (float)pageRect.width();
    const float h = (float)pageRect.height();
    const CRect ccRect(truncInt(w / 2.71f), truncInt(h * 0.5f), truncInt(w / 16.4f + w / 2.71f),
                       truncInt(h / 23.8f + h * 0.5f));
    const CCoord step = truncInt(w / 15.416f);
    CRect r = ccRect;
    ccEdit = new CTextEdit(r, listener, tag, cc, nullptr, 0);
    // offset moves r itself, so the shifts add up: on a page 820 wide the fields are 50 wide and
    // start at 302, 355 and 408.
    minEdit = new CTextEdit(r.offset(step, 0), listener, tag, min, nullptr, 0);
    maxEdit = new CTextEdit(r.offset(step, 0), listener, tag, max, nullptr, 0);
    for (CTextEdit* field : {ccEdit, minEdit, maxEdit})
        field->setFont(kNormalFontVeryBig);
}

// Goes from the listener to the editor and on to its effect. A missing listener or one of another
// type ends in null, so callers have to test the result.
CPlectrane* CMidiSplash::plugin() const
{
    AEffEditor* editor = dynamic_cast<AEffEditor*>(listener);
    return editor ? dynamic_cast<CPlectrane*>(editor->getEffect()) : nullptr;
}

void CMidiSplash::tellEditor(float open)
{
    if (xmlGuiEditor* editor = dynamic_cast<xmlGuiEditor*>(listener))
        editor->userSetParameter((int32_t)tag, open);
}

CMidiSplash* CMidiSplash::openPage(CFrame* frame, CControlListener* editor, int32_t id)
{
    if (!frame)
        return nullptr;
    // The editor's whole visible area.
    CRect area = frame->getViewSize();
    // The context's clip rectangle replaces the frame's own size; without a context the frame's
    // size is used.
    if (CDrawContext* context = frame->createDrawContext()) {
        context->getClipRect(area);
        context->forget();
    }
    // The parameter's id travels in the tag, and draw subtracts the same base to get it back.
    CMidiSplash* page = new CMidiSplash(area, editor, EditorTags::kMidiLinkBase + id, nullptr);
    frame->setWantsFocus(false);
    if (!frame->addView(page)) {
        page->forget();
        return nullptr;
    }
    page->setWantsFocus(true);
    if (CPlectrane* fx = page->plugin()) {
        char name[CPlectrane::kParamTextSize] = {};
        fx->_getParamName(id, name);
        // Names longer than the title's buffer are cut, not written past its end.
        std::snprintf(page->paramName, sizeof page->paramName, "%s", name);
    }
    // Told only after the frame has accepted the page. A refused page has returned by now, so the
    // editor never takes it for open.
    page->tellEditor(1.f);
    return page;
}

bool CMidiSplash::isDirty() const
{
    if (CSplashScreen::isDirty())
        return true;
    // The fields are not views of the frame, so nobody else would notice that they need drawing.
    // In the overview they are not drawn and could not lose their dirty state, so asking them
    // there would keep the page redrawing.
    return !overview && (ccEdit->isDirty() || minEdit->isDirty() || maxEdit->isDirty());
}

void CMidiSplash::draw(CDrawContext* context)
{
    if (overview) {
        displayFull(context);
        return;
    }
    const float w = (float)pageRect.width();
    const float h = (float)pageRect.height();
    const CCoord a = truncInt(w / 1.6933f) - 37;
    const CCoord b = truncInt(h / 2.57575f);
    const CCoord lineHeight = truncInt(h / 33.05f);
    // Set only here, so the name's rectangle is empty until the link view has been drawn once.
    nameRect = CRect(a, b, a + truncInt(w / 6.6666f) + 37, b + lineHeight);

    CPlectrane* fx = plugin();
    const int32_t id = (int32_t)tag - EditorTags::kMidiLinkBase;
    // Without a plug-in or a valid parameter there is no link to show. The page is marked as drawn
    // all the same, or it would be asked to draw again and again.
    if (!listener || !fx || id < 0 || id >= CPlectrane::kNumParams) {
        setDirty(false);
        return;
    }
    // A reference into the current program, looked up at every drawing, so a program change while
    // the page is open shows and edits the new program's link.
    MidiLink& stored = fx->currentProgram().links[id];
    MidiLink link = MidiLink::load(stored);
    CTextEdit* const fields[3] = {ccEdit, minEdit, maxEdit};
    // The fields are refilled from the stored link only when none was left with Return; otherwise
    // the typed text would be overwritten before the loop below has read it.
    if (!ccEdit->getWasReturnPressed() && !minEdit->getWasReturnPressed() && !maxEdit->getWasReturnPressed()) {
        // Clamping changes the link as well as its text, and the link is stored further down, so
        // values out of range are corrected in the program too. A stored maximum of 200 becomes
        // 127.
        link.source = clampTo(link.source, kLowestSource, kHighestValue);
        link.min = clampTo(link.min, 0, kHighestValue);
        link.max = clampTo(link.max, 0, kHighestValue);
        char text[16];
        sourceText(link.source, text, sizeof text);
        ccEdit->setText(text);
        numberText(minEdit, link.min);
        numberText(maxEdit, link.max);
    }

    context->setFillColor(kPageColour);
    context->fillRect(pageRect);
    const CCoord x0 = truncInt(w / 5.21126f);
    const CCoord y0 = truncInt(h / 2.74193f);
    const CRect box(x0, y0, truncInt((float)x0 + w / 1.737f), truncInt((float)y0 + h / 3.251f));
    context->setFillColor(kBoxColour);
    context->fillRect(box);

    context->setFontColor(kTextColour);
    context->setFont(kNormalFontVeryBig, nameRect.height() - 3, kBoldFace);
    context->drawString(paramName, nameRect, false, kLeftText);
    const CRect prompt(a - truncInt(w / 3.457f), b, a, b + lineHeight);
    context->drawString("Velo, AT or CC link for = ", prompt, true, kLeftText);

    for (int k = 0; k < 3; ++k) {
        CTextEdit* field = fields[k];
        field->draw(context);
        if (field->getWasReturnPressed()) {
            // Clearing the flag makes the entry count once and lets a later drawing refill the
            // fields.
            field->setWasReturnPressed(false);
            // Only the first field understands the words for aftertouch and velocity; in the other
            // two they read as 0.
            const int32_t v = k == 0 ? readSource(field->getText()) : readDecimal(field->getText());
            (k == 0 ? link.source : k == 1 ? link.min : link.max) = v;
            setDirty(); // the next drawing shows the value as stored
        }
        CRect label = field->getViewSize();
        // The label has the size of its field and sits directly below it.
        label.offset(0, label.height());
        context->setFontColor(kTextColour);
        context->drawString(kFieldLabels[k], label, false, kCenterText);
    }

    MidiLink::store(stored, link);

    context->setFont(kNormalFontVeryBig, 12, kBoldFace);
    // Puts the instructions at the bottom of the box. On a page 588 high, h / 14 is 42, just the
    // height of three lines of 14.
    const CCoord y1 = y0 + truncInt((float)(box.bottom - y0) - h / 14.f);
    for (int k = 0; k < 3; ++k) {
        const CRect line(x0, y1 + k * kLineHeight, box.right, y1 + (k + 1) * kLineHeight);
        context->drawString(kInstructions[k], line, false, kLeftText);
    }

    context->setFillColor(kOkColour);
    context->fillRect(okRect);
    context->setFont(kNormalFontVeryBig, 16, kBoldFace);
    context->drawString("OK", okRect, false, kCenterText);
    context->setFillColor(kAllLinksColour);
    context->fillRect(allLinksRect);
    context->setFont(kNormalFontVeryBig, 11, kBoldFace);
    context->drawString("All links", allLinksRect, false, kCenterText);
    setDirty(false);
}

CMouseEventResult CMidiSplash::onMouseDown(CPoint& where, const long& buttons)
{
    // The page lies over the whole editor and takes every click: none falls
    // through to the controls under it.
    constexpr CMouseEventResult kSwallowed = kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    auto swallow = [](CMouseEventResult r) {
        return r == kMouseEventNotHandled || r == kMouseEventNotImplemented ? kSwallowed : r;
    };
    // Tested before the buttons, since the overview hides them: a click anywhere, even where OK
    // would be, leads back to the link view.
    if (overview) {
        overview = false;
        setDirty();
        return kSwallowed;
    }
    if (okRect.pointInside(where)) {
        // Closing releases the page; it stays valid until this handler
        // returns (the frame holds a reference while it runs, and so do we).
        remember();
        tellEditor(0.f);
        if (CFrame* frame = getFrame())
            frame->removeView(this, true);
        const CMouseEventResult r = swallow(CSplashScreen::onMouseDown(where, buttons));
        // Balances remember and may destroy the page, so no member may be used after it. The
        // result is a local copy for that reason.
        forget();
        return r;
    }
    for (CTextEdit* field : {ccEdit, minEdit, maxEdit}) {
        if (!field->getViewSize().pointInside(where))
            continue;
        // The frame does not attach the fields, as they are not its children. The page does it at
        // the first click, because a field needs the frame to open its text input.
        if (field->getFrame() != getFrame())
            field->attached(this);
        return swallow(field->onMouseDown(where, buttons));
    }
    if (allLinksRect.pointInside(where)) {
        overview = true;
        setDirty();
    }
    return kSwallowed;
}

// Fills the page with the table column by column, from top to bottom. It only reads the links,
// unlike the link view, whose drawing also stores.
void CMidiSplash::displayFull(CDrawContext* context)
{
    const CCoord w = pageRect.width();
    const CCoord h = pageRect.height();
    context->setFillColor(kBoxColour);
    context->fillRect(CRect(0, 0, w, h));
    context->setFrameColor(kTextColour);
    context->setFontColor(kTextColour);
    context->setFont(kNormalFontVeryBig, 10, kNormalFace);

    CPlectrane* fx = plugin();
    // A row moves down by 18, but 19 is counted for each, which leaves a little room at the
    // bottom. A page 600 high takes 31 rows per column, so four columns hold 124 entries.
    const long rows = h / kRowSpace;
    const CCoord column = w / kColumns;
    CRect row(1, 1, column, kRowSpace);
    long inColumn = 0, columns = 1;
    // Kept outside the loop because an invalid row changes nothing and so repeats its
    // predecessor's colour; a first row of that kind gets the colour for no link.
    CColor colour = kNoLinkRow;
    for (const LinkOverviewRow& entry : LinkOverview::linkOverviewNames) {
        // On a page lower than 19 no row fits, and the column test below would be true at once for
        // each entry.
        if (rows <= 0)
            break;
        if (inColumn == rows) {
            // Entries beyond the fourth column are left out.
            if (++columns > kColumns)
                break;
            inColumn = 0;
            row.offset(column, 0);
            // Moves the row back to the top: after 31 rows its top is 559, and shifting by 1 - 559
            // makes it 1 again.
            row.offset(0, 1 - row.top);
            row.bottom = row.top + kRowPitch;
        }
        char label[CPlectrane::kParamTextSize] = {};
        // A label in the table takes precedence; the plug-in is asked for the name only when there
        // is none.
        if (entry.label)
            std::snprintf(label, sizeof label, "%s", entry.label);
        else if (fx)
            fx->_getParamName(entry.id, label);
        // Some ids may lie beyond the parameters that have a link. They get an empty one, which
        // also keeps the index within the program's links.
        const MidiLink link = fx && entry.id < CPlectrane::kNumParams
                                  ? MidiLink::load(fx->currentProgram().links[entry.id])
                                  : MidiLink{MidiLink::kNone, 0, 127};
        char text[kRowTextSize];
        // One call both writes the row's text and tells its kind, which here decides only the
        // colour.
        switch (LinkOverview::rowText(entry, label, link, text, sizeof text)) {
        case LinkOverview::RowKind::kNone: colour = kNoLinkRow; break;
        case LinkOverview::RowKind::kController: colour = kControllerRow; break;
        case LinkOverview::RowKind::kAftertouch: colour = kAftertouchRow; break;
        case LinkOverview::RowKind::kVelocity: colour = kVelocityRow; break;
        case LinkOverview::RowKind::kMacro: colour = kMacroRow; break;
        case LinkOverview::RowKind::kInvalid: break; // the colour of the row before
        }
        context->setFillColor(colour);
        context->fillRect(row);
        context->drawRect(row);
        context->drawString(text, row, false, kLeftText);
        row.offset(0, kRowPitch);
        ++inColumn;
    }
    setDirty(false);
}
