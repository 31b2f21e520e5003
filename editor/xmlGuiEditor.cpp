#include "xmlGuiEditor.h"

#include "CDrawContext.h"
#include "CFrame.h"

xmlGuiEditor::xmlGuiEditor(AudioEffect* effect) : AEffGUIEditor(effect)
{
    rect.left = 0;
    rect.top = 0;
    rect.right = (VstInt16)kDefaultWidth;
    rect.bottom = (VstInt16)kDefaultHeight;
}

xmlGuiEditor::~xmlGuiEditor()
{
    guiOpen = false;
    delete frame;
    frame = nullptr;
}

bool xmlGuiEditor::openFrame(void* parentWindow)
{
    const CRect size(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    frame = new CFrame(size, parentWindow, this);
    return true;
}

bool xmlGuiEditor::open(void* parentWindow)
{
    AEffGUIEditor::open(parentWindow);
    displayLinks.clear();
    updatePairs.clear();
    menuDirectTags.clear();
    wizardRecords.clear();
    wizardCount = 0;
    aboutCount = 0;
    anyDisp = nullptr;
    // A second open without a close in between replaces the frame.
    delete frame;
    frame = nullptr;
    const bool built = openFrame(parentWindow);
    guiOpen = true;
    dirtyRing.readIndex = dirtyRing.writeIndex = 0;
    openWindow = parentWindow;
    return built;
}

void xmlGuiEditor::close()
{
    guiOpen = false;
    delete frame;
    frame = nullptr;
    AEffGUIEditor::close();
}

void xmlGuiEditor::idle()
{
    if (!guiOpen || !frame)
        return;
    AEffGUIEditor::idle();
}

void xmlGuiEditor::setParameter(VstInt32 /*id*/, float /*value*/) {}

void xmlGuiEditor::userSetParameter(int32_t /*id*/, float /*value*/) {}

void xmlGuiEditor::valueChanged(CDrawContext* /*context*/, CControl* /*control*/) {}

void xmlGuiEditor::userValueChanged(CDrawContext* /*context*/, CControl* /*control*/) {}

void xmlGuiEditor::onPassiveObject(int32_t /*id*/, CView* /*view*/) {}

void xmlGuiEditor::valueChanged(CControl* control)
{
    if (!frame)
        return;
    CDrawContext* context = frame->createDrawContext();
    valueChanged(context, control);
    context->forget();
}

void xmlGuiEditor::initMenu(COptionMenu* /*menu*/, int32_t /*id*/) {}

int32_t xmlGuiEditor::parseGuiObject(char* /*name*/, CFactoryData* /*data*/, CSkinHelper* /*helper*/)
{
    return -1;
}

void xmlGuiEditor::setParamDirty(int32_t /*id*/) {}
