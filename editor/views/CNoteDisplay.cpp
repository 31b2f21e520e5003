#include "CNoteDisplay.h"

#include "CDrawContext.h"
#include "CFontDesc.h"

#include <cstdio>

CNoteDisplay::CNoteDisplay(const CRect& size, CControlListener* listener, long tag) : CParamDisplay(size)
{
    setListener(listener);
    setTag(tag);
}

void CNoteDisplay::draw(CDrawContext* context)
{
    static const char* const kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    char text[256] = {};
    size_t used = 0;
    const int32_t count = heldNoteCount ? heldNoteCount->load(std::memory_order_relaxed) : 0;
    for (int32_t k = 0; heldNotes && k < count && k < noteSlots; k++) {
        const int32_t note = heldNotes[k].load(std::memory_order_relaxed) & 0x7F;
        const int written = snprintf(text + used, sizeof text - used, "%s%s%d", k ? " " : "", kNames[note % 12],
                                     note / 12 - 1);
        if (written < 0 || (size_t)written >= sizeof text - used)
            break;
        used += (size_t)written;
    }
    context->setFillColor(getBackColor());
    context->fillRect(size);
    context->setFontColor(getFontColor());
    context->setFont(getFont() ? getFont() : kNormalFont, (long)(size.height() - 3), kBoldFace);
    context->drawString(text, size, false, kCenterText);
    setDirty(false);
}
