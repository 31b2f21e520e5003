// The product editor's views tested on their own: a plug-in built here (no
// editor), a headless frame with a black picture, and pixel probes.
#pragma once

#include "gui/GuiTestSupport.h"

#include "CPlectrane.h"

#include <memory>

namespace viewtest {

const CColor kBlack = {0, 0, 0, 255};

// Colour c painted with its alpha over black.
inline CColor overBlack(CColor c)
{
    auto k = [&](uint8_t v) { return (uint8_t)(v * c.alpha / 255); };
    return CColor{k(c.red), k(c.green), k(c.blue), 255};
}

struct RecordingEditor : VSTGUIEditorInterface {
    std::vector<std::string> edits;
    void beginEdit(long index) override { edits.push_back("begin " + std::to_string(index)); }
    void endEdit(long index) override { edits.push_back("end " + std::to_string(index)); }
};

class ViewTest : public ::testing::Test {
protected:
    guitest::LeakCheck leaks;
    std::unique_ptr<CPlectrane> plug{new CPlectrane(nullptr)};
    RecordingEditor editor;
    CFrame* frame = new CFrame(CRect(0, 0, 320, 240), kHeadlessWindow, &editor);
    guitest::Mouse mouse{frame};

    ~ViewTest() override { delete frame; }

    template <class T> T* add(T* view)
    {
        frame->addView(view);
        return view;
    }
    // The frame's picture after a full redraw.
    CColor at(CCoord x, CCoord y)
    {
        frame->invalid();
        frame->idle();
        return guitest::pixel(frame, x, y);
    }
    // The pixel as last drawn, without redrawing.
    CColor shown(CCoord x, CCoord y) { return guitest::pixel(frame, x, y); }
    void redraw()
    {
        frame->invalid();
        frame->idle();
    }
};

} // namespace viewtest
