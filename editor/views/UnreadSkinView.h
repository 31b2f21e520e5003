// What the editor shows when its skin gives it nothing to show (the file is
// missing or not a skin, or it has no background that loads): which skin
// could not be read, why, and how to choose another, one line each, over
// the whole window, so the user never meets a blank editor.
#pragma once

#include "CView.h"

#include <string>
#include <vector>

class UnreadSkinView : public CView {
public:
    UnreadSkinView(const CRect& size, std::vector<std::string> lines);

    void draw(CDrawContext* context) override;

    const std::vector<std::string>& getLines() const { return lines; }

private:
    std::vector<std::string> lines;
};
