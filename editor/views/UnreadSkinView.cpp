/*
 * Paints the lines it took over at construction from top to bottom on a filled background, the
 * first one larger and bold.
 */
#include "UnreadSkinView.h"

#include "CDrawContext.h"
#include "CFontDesc.h"

#include <utility>

namespace {
const CColor kBack = {40, 40, 44, 255};
const CColor kTitle = {255, 200, 90, 255};
const CColor kText = {235, 235, 235, 255};
constexpr CCoord kMargin = 24, kLine = 22;
constexpr long kTextSize = 14, kTitleSize = 18;
} // namespace

UnreadSkinView::UnreadSkinView(const CRect& size, std::vector<std::string> lines) : CView(size), lines(std::move(lines))
{
}

void UnreadSkinView::draw(CDrawContext* context)
{
    const CRect r = getViewSize();
    context->setFillColor(kBack);
    context->fillRect(r);
    // The first line is the title; a long path is cut at the window's edge.
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool title = i == 0;
        context->setFont(kSystemFont, title ? kTitleSize : kTextSize, title ? kBoldFace : kNormalFace);
        context->setFontColor(title ? kTitle : kText);
        // The title starts 24 below the view's top and later rows get 8 more, so the second line
        // starts at 24 + 22 + 8 = 54 and the third at 76. An empty line still takes up its row.
        const CCoord top = r.top + kMargin + (CCoord)i * kLine + (title ? 0 : 8);
        context->drawString(lines[i].c_str(), CRect(r.left + kMargin, top, r.right - kMargin, top + kLine), false,
                            kLeftText);
    }
    setDirty(false);
}
