/*
 * Shows a row of bars, one per consecutive parameter from firstId, and lets the mouse set them.
 * Values run from 0 at the top (50 cents) through 0.5 (0) to 1 at the bottom (-50); values and
 * levels cache them with their pixel positions, and draw refreshes both from the effect. A press
 * opens an edit and a popup, moves feed editBar, and a release or a move off the sides ends both.
 * The editing flag pairs beginEdit with endEdit.
 */
#include "CTuningControl.h"

#include "CFrame.h"
#include "CParamDisplay.h"
#include "CPlectrane.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr long kResetState = kLButton | kControl; // exactly: left button with control
constexpr CCoord kPopupWidth = 52;
constexpr CCoord kPopupHeight = 16;
constexpr CCoord kLabelHeight = 16;
const CColor kFlatLine = {192, 171, 111, 255};
const CColor kSharpLine = {136, 171, 192, 255};
const CColor kSeparator = {0, 0, 0, 201};

// Counts pixels down from the top. With draw's H - 2 and 1.5, a height of 100 keeps the line
// between 1 and 99, and 0.5 lands on 50.
int levelOf(float v, CCoord pixels, float offset)
{
    return (int)(v * (float)pixels + offset);
}

// The distance from the centre in cents, signed.
int centsOf(float v)
{
    // Adding 0.5 rounds before the fraction is cut: 0.4 gives 50 - 40 = 10, and 1 gives -50.
    return 50 - (int)(100.f * v + 0.5f);
}
} // namespace

// At least one bar keeps barWidth from dividing by zero. The arrays take their length from the
// clamped member, so the class must declare barCount ahead of them: members are initialised in
// declaration order.
CTuningControl::CTuningControl(CPlectrane* effect, int firstId, int barCount, const CRect& size,
                               CControlListener* listener, long tag)
    : CControl(size, listener, tag, nullptr), effect(effect), firstId(firstId),
      barCount(std::max(barCount, 1)), values(new float[(size_t)this->barCount]),
      levels(new int32_t[(size_t)this->barCount]), popupRect(size)
{
    const CCoord H = size.height();
    for (int32_t i = 0; i < this->barCount; ++i) {
        values[i] = effect ? effect->_getParam(firstId + i) : 0.f;
        levels[i] = levelOf(values[i], H - 2, 1.5f);
    }
}

// Each object deletes its own arrays, hence the deep copy. The popup, the editing flag and the
// dragged bar are not carried over.
CTuningControl::CTuningControl(const CTuningControl& o)
    : CControl(o), effect(o.effect), firstId(o.firstId), barCount(o.barCount),
      values(new float[(size_t)o.barCount]), levels(new int32_t[(size_t)o.barCount]), popupRect(o.popupRect),
      lastY(o.lastY), noteBar(o.noteBar)
{
    std::copy(o.values, o.values + barCount, values);
    std::copy(o.levels, o.levels + barCount, levels);
}

CTuningControl::~CTuningControl()
{
    closePopup();
    delete[] values;
    delete[] levels;
}

void CTuningControl::setNoteBar(int32_t bar)
{
    if (bar == noteBar)
        return;
    noteBar = bar;
    setDirty();
}

CCoord CTuningControl::barWidth() const
{
    return (CCoord)((long)size.width() / barCount);
}

int32_t CTuningControl::barAt(CCoord x) const
{
    const CCoord bw = barWidth();
    if (bw <= 0 || x < size.left)
        return -1;
    // Bar widths are whole pixels: 100 wide with 12 bars gives 8 each and 4 spare. The spare ones
    // count to the last bar: offset 98 gives 12, held to 11.
    return (int32_t)std::min<long>(barCount - 1, (long)((x - size.left) / bw));
}

void CTuningControl::draw(CDrawContext* context)
{
    const CCoord left = size.left, top = size.top, bottom = size.bottom;
    const CCoord H = size.height();
    const CCoord bw = barWidth();
    const bool all = isDirty();
    context->setDrawMode(kCopyMode);
    context->setLineWidth(1);
    context->setFont(kNormalFontVerySmall, 8);
    for (int32_t i = 0; i < barCount; ++i) {
        const CCoord xo = i * bw;
        const float v = effect ? effect->_getParam(firstId + i) : values[i];
        if (v != values[i] || all) {
            values[i] = v;
            levels[i] = levelOf(v, H - 2, 1.5f);
        }
        if (bw <= 0)
            continue; // narrower than a pixel per bar: nothing to show
        // Green marks the dragged bar and blue the note bar, so one bar can show both.
        context->setFillColor(CColor{30, (uint8_t)(i == dragBar ? 104 : 32), (uint8_t)(i == noteBar ? 105 : 33), 255});
        context->fillRect(CRect(left + xo, top - 1, left + xo + bw + 1, bottom));
        const CColor line = v <= 0.5f ? kFlatLine : kSharpLine;
        const CCoord y = top + levels[i];
        context->setFrameColor(line);
        context->drawLine(CPoint(left + xo, y), CPoint(left + xo + bw, y));
        context->setFrameColor(kSeparator);
        context->drawLine(CPoint(left + xo, bottom), CPoint(left + xo, top));
        char label[16];
        snprintf(label, sizeof label, "%d", std::abs(centsOf(values[i])));
        // In the top quarter the label goes under the line, elsewhere above it, which leaves it
        // room near the top edge.
        const CRect labelRect = v < 0.25f ? CRect(left + xo, y, left + xo + bw + 1, y + kLabelHeight)
                                          : CRect(left + xo, y - kLabelHeight, left + xo + bw + 1, y);
        context->setFontColor(line);
        context->drawString(label, labelRect, false, kCenterText);
    }
    setDirty(false);
}

CMouseEventResult CTuningControl::onMouseDown(CPoint& where, const long& buttons)
{
    if (!getMouseEnabled())
        return kMouseEventNotHandled;
    beginEdit();
    editing = true;
    // This press resets all the bars. The edit is closed right here, because the value returned
    // asks for no move or release to follow.
    if (buttons == kResetState) {
        const CCoord H = size.height();
        for (int32_t i = 0; i < barCount; ++i) {
            if (effect)
                effect->_setParam(firstId + i, 0.5f);
            values[i] = 0.5f;
            levels[i] = levelOf(0.5f, H, 0.5f);
        }
        setDirty();
        editing = false;
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    if (!popup)
        popup = new CParamDisplay(popupRect);
    if (getFrame() && !popup->isAttached()) {
        popup->remember(); // the frame's reference; ours stays ours
        if (!getFrame()->addView(popup))
            popup->forget();
    }
    // A click sets the bar under the pointer: its first step starts from
    // the pointer's own height, not from where the last drag ended.
    lastY = (float)where.v;
    // Needed although editBar places the popup too: without the left button editBar returns before
    // it gets there.
    placePopup(where);
    return onMouseMoved(where, buttons);
}

CMouseEventResult CTuningControl::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!editing)
        return kMouseEventHandled;
    // Leaving by the sides ends the drag; leaving by the top or bottom does not, since editBar
    // clamps the height. The real release then finds no popup and no open edit, and changes
    // nothing.
    if (where.h >= size.left && where.h <= size.right) {
        editBar(nullptr, where, buttons);
        return kMouseEventHandled;
    }
    return onMouseUp(where, buttons);
}

void CTuningControl::editBar(CDrawContext*, CPoint& where, const long& buttons)
{
    const int32_t i = barAt(where.h);
    if (i < 0)
        return;
    if (buttons == kResetState) {
        const float live = effect ? effect->_getParam(firstId + i) : values[i];
        if (live != 0.5f) {
            if (effect)
                effect->_setParam(firstId + i, 0.5f);
            setDirty();
        }
        return;
    }
    if (!(buttons & kLButton) || (where.h == -1 && where.v == -1))
        return;
    const CCoord H = size.height();
    if (H <= 0)
        return;
    // Averages this height with the previous one to smooth the drag: with top 100, height 100,
    // lastY 140 and the pointer at 160, v is 0.5.
    float v = (((float)where.v + lastY) * 0.5f - (float)size.top) / (float)H;
    v = std::min(std::max(v, 0.f), 1.f);
    // Negated: the engine stores the magnitude and leaves the redraw to us.
    if (effect)
        effect->_setParam(firstId + i, -v);
    values[i] = v;
    levels[i] = levelOf(v, H, 0.5f);
    dragBar = i;
    // Has to follow the store into values, from which the popup takes its number.
    placePopup(where);
    setDirty();
    lastY = (float)where.v;
}

CMouseEventResult CTuningControl::onMouseUp(CPoint&, const long&)
{
    if (popup) {
        dragBar = -1;
        setDirty();
        closePopup();
    }
    if (editing) {
        editing = false;
        endEdit();
    }
    return kMouseEventHandled;
}

bool CTuningControl::removed(CView* parent)
{
    closePopup();
    return CControl::removed(parent);
}

void CTuningControl::closePopup()
{
    if (!popup)
        return;
    // The member is cleared first, so a nested call returns at once. removeView gives up the
    // frame's reference and forget ours.
    CParamDisplay* p = popup;
    popup = nullptr;
    if (p->getFrame())
        p->getFrame()->removeView(p, true);
    p->forget();
}

void CTuningControl::placePopup(const CPoint& where)
{
    const CCoord x = where.h, y = where.v;
    // Left of the pointer where there is room, else right of it. The test allows a small overhang:
    // 45 pixels in, the box starts 7 outside the view.
    popupRect = x - 44 > size.left ? CRect(x - kPopupWidth, y - kPopupHeight, x, y)
                                   : CRect(x, y - kPopupHeight, x + kPopupWidth, y);
    const int32_t i = barAt(x);
    if (!popup || i < 0 || y < size.top || y > size.bottom)
        return;
    // Near the top the box drops below the pointer: at y = top + 10 its upper edge moves from top
    // - 6 to top + 10.
    if (y < size.top + kPopupHeight + 1)
        popupRect.offset(0, popupRect.height());
    popup->setViewSize(popupRect);
    popup->setValue((float)centsOf(values[i]));
    popup->setStringConvert(&CTuningControl::cPopUp);
    if (getFrame())
        getFrame()->doIdleStuff();
}

void CTuningControl::cPopUp(float value, char* text)
{
    // floor also rounds negative values to the nearest: -12 gives floor(-11.5) = -12, where a
    // plain cast would give -11. The buffer must hold 256 bytes.
    snprintf(text, 256, "cent %d", (int)std::floor(value + 0.5f));
}
