/*
 * Paints the control's whole rectangle, from the bitmap if one is set and in flat colours if not.
 */
#include "PlainPanel.h"

#include "CBitmap.h"
#include "CDrawContext.h"

PlainPanel::PlainPanel(const CRect& size, CControlListener* listener, long tag, CBitmap* background)
    : CControl(size, listener, tag, background)
{
}

void PlainPanel::draw(CDrawContext* context)
{
    if (pBackground) {
        pBackground->draw(context, size);
    } else {
        context->setFillColor(MakeCColor(13, 17, 20, 255));
        context->fillRect(size);
        // The outline follows the fill, which covers the same rectangle and would paint over it.
        context->setLineWidth(1);
        context->setFrameColor(MakeCColor(54, 66, 77, 255));
        context->drawRect(size);
    }
    setDirty(false);
}
