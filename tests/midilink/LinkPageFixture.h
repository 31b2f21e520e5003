// The product editor over a plug-in built here, opened on a small layout
// (a background and a knob of the master gain) in a frame of the test's
// choice, with the link page of a parameter opened on it and driven as
// the frame's window would drive it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CFrame.h"
#include "CMidiSplash.h"
#include "CPlectrane.h"
#include "CSkinHelper.h"
#include "CTextEdit.h"
#include "EditorTags.h"
#include "ParamId.h"
#include "editor/SkinFolders.h"
#include "myEditor.h"
#include "xmlReader.h"

namespace linktest {

class TestEditor : public myEditor {
public:
    using myEditor::myEditor;
    CFrame* getFrame() override { return frame; }
    void userSetParameter(int32_t id, float value) override
    {
        if (EditorTags::isMidiLinkTag(id))
            pageCalls.push_back({id, value});
        myEditor::userSetParameter(id, value);
    }
    std::vector<std::pair<int32_t, float>> pageCalls;
};

class LinkPageTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    void SetUp() override
    {
        plug.reset(new CPlectrane(nullptr));
        editor.reset(new TestEditor(plug.get()));
        data.skin("s");
        skintest::writePng(data.path() + "s/back.png", kWidth, kHeight, 0x404040);
        skintest::writePng(data.path() + "s/strip.png", 20, 200);
    }
    void TearDown() override
    {
        editor->close();
        editor.reset();
        plug.reset();
    }
    bool open(void* window = kHeadlessWindow)
    {
        const std::string xml = "<GUI><background filename=\"back.png\"/><knob x=\"40\" y=\"40\" w=\"20\" h=\"20\" id=\"" +
                                std::to_string(ParamIds::kMasterGain) +
                                "\" stackbmp=\"y\" bitmap_handle=\"strip.png\"/></GUI>";
        std::unique_ptr<xmltag_tag, void (*)(xmltag_tag*)> tree(readXMLMemory(xml.data(), xml.size()), freeTag);
        CSkinHelper helper(window, false, data.path(), 1);
        return editor->openSkin(window, tree.get(), helper);
    }
    CFrame* frame() { return editor->getFrame(); }
    CMidiSplash* openPage(int32_t id)
    {
        return CMidiSplash::openPage(frame(), editor.get(), id);
    }
    MidiLink link(int32_t id) { return plug->currentProgram().links[id]; }

    void click(const CRect& r, long buttons = kLButton)
    {
        CPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        frame()->onMouseDown(p, buttons);
        frame()->onMouseUp(p, buttons);
    }
    void key(int character, unsigned char virt = 0)
    {
        VstKeyCode k{character, virt, 0};
        frame()->onKeyDown(k);
    }
    // Types into a field of the page: a click on it, the text, then Return
    // unless told otherwise.
    void type(CTextEdit* field, const std::string& text, bool thenReturn = true)
    {
        click(field->getViewSize());
        for (int n = 0; n < 8; ++n)
            key(0, VKEY_BACK);
        for (char c : text)
            key(c);
        if (thenReturn)
            key(0, VKEY_RETURN);
    }
    // Lets the frame draw what changed, as its idle timer would.
    void settle()
    {
        for (int n = 0; n < 3; ++n)
            frame()->idle();
    }

    skintest::DataFolder data;
    skintest::Messages messages;
    std::unique_ptr<CPlectrane> plug;
    std::unique_ptr<TestEditor> editor;
};

} // namespace linktest
