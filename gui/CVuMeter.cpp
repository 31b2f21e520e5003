/*
 * Turns the control's value into a whole number of lit LEDs and draws that share of the on bitmap
 * over the off bitmap.
 */
#include "CVuMeter.h"

CVuMeter::CVuMeter(const CRect& size, CBitmap* on, CBitmap* off, long nbLed, const long style)
    : CControl(size), onBitmap(on), offBitmap(off), nbLed(nbLed), style(style)
{
    setMouseEnabled(false);
}

void CVuMeter::draw(CDrawContext* context)
{
    float v = value;
    if (v < 0.f)
        v = 0.f;
    if (v > 1.f)
        v = 1.f;
    const long leds = nbLed > 0 ? nbLed : 1;
    // Rounds to the nearest LED: 0.25 of 10 LEDs is 2.5, plus 0.5 gives 3.
    const long lit = (long)(v * (float)leds + 0.5f);
    if (offBitmap)
        offBitmap->draw(context, size);
    if (onBitmap && lit > 0) {
        if (style & kHorizontal) {
            const CCoord w = size.width() * lit / leds;
            onBitmap->draw(context, CRect(size.left, size.top, size.left + w, size.bottom));
        } else {
            // The offset keeps the on bitmap in register with the off bitmap: at height 100 with 3
            // of 10 lit, h is 30 and drawing starts at bitmap row 70.
            const CCoord h = size.height() * lit / leds;
            onBitmap->draw(context, CRect(size.left, size.bottom - h, size.right, size.bottom),
                           CPoint(0, size.height() - h));
        }
    }
    setDirty(false);
}
