/*
 * Keeps pointers to a note list and a count owned elsewhere and reads them afresh on each draw, so
 * both must outlive the view. noteText turns them into the text that draw centres on a filled
 * background.
 */
#include "CNoteDisplay.h"

#include <cstdio>

namespace {
const char* const kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
}

CNoteDisplay::CNoteDisplay(const CRect& size, CControlListener* listener, long tag,
                           const uint8_t (&notes)[HeldNotes::kSlots], const int32_t& count, CColor backColor,
                           CColor fontColor)
    : CControl(size, listener, tag, nullptr), notes(&notes), count(&count), backColor(backColor),
      fontColor(fontColor)
{
}

void CNoteDisplay::noteText(const uint8_t (&notes)[HeldNotes::kSlots], const int32_t& count, char* text)
{
    const int32_t n = HeldNotes::countOf(count);
    if (n == 0) {
        snprintf(text, 16, "OFF");
    } else if (n > 1) {
        snprintf(text, 16, "Chord");
    } else {
        const unsigned note = HeldNotes::noteAt(notes, 0);
        // Note 61 gives 61 % 12 = 1 and 61 / 12 - 2 = 3, so "C# 3". The cast comes before the
        // subtraction because unsigned arithmetic would wrap for notes below 24; note 0 is "C -2".
        snprintf(text, 16, "%s %d", kNoteNames[note % 12], (int)(note / 12) - 2);
    }
}

void CNoteDisplay::draw(CDrawContext* context)
{
    // The whole view is painted each time, so that a redraw of the frame
    // never shows one text over another.
    context->setFillColor(backColor);
    context->fillRect(size);
    context->setFontColor(fontColor);
    // A height of 18 gives size 15; 3 pixels or less would give zero or a negative size, so 1 is
    // used.
    const long fontSize = (long)size.height() - 3;
    context->setFont(kNormalFontSmaller, fontSize > 0 ? fontSize : 1, kBoldFace);
    char text[16];
    noteText(*notes, *count, text);
    context->drawString(text, size, false, kCenterText);
    setDirty(false);
}
