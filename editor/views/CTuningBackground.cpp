/*
 * Draws its picture, if it has one, and clears the dirty flag.
 */
#include "CTuningBackground.h"

void CTuningBackground::draw(CDrawContext* context)
{
    if (pBackground)
        pBackground->draw(context, size);
    setDirty(false);
}
