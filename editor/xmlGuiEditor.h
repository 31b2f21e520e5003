// The skin editor: a kit editor whose whole content comes from the chosen
// skin's skin.xml. Controls are bound to parameters by their tags (a tag
// from 0 to 177 shows and edits that parameter); parameter changes from
// every source come in through setParameter and setParamDirty, and idle
// redraws what changed.
//
// What lives where:
// - this file and xmlGuiEditor.cpp: the data model, construction, open,
//   close and idle (for now open builds an empty frame of the size in rect);
// - editor/skin/: reading a skin (readXmlGui, CSkinHelper, CFactoryData,
//   wantTag and the attribute readers, the stock displays CDisplay and
//   CParamDisplayLink, rotateSkin) and the skin's elements (parseGuiObject,
//   parseControlDefault, parseParamDisplayStockProperties). Those members
//   are declared there, as the skin code adds them; parseGuiObject's body
//   here is the stand-in that knows no element.
#pragma once

#include <cstdint>

#include "AEffGUIEditor.h"
#include "CControl.h"
#include "GrowArray.h"

class AudioEffect;
class CDisplay;
class CDrawContext;
class CFactoryData;
class COptionMenu;
class CParamDisplayLink;
class CSkinHelper;
class CSplashScreen;
class CView;

// An update element of the skin: a change of tag src redraws the views of
// tag dst.
struct UpdatePair {
    int32_t src;
    int32_t dst;
};

// One setting that a wizard menu's entry applies.
struct WizardRecord {
    int16_t wizard; // which wizard menu, 0 to 3
    int16_t entry;  // the menu entry's index
    int32_t paramId;
    float value;
};

// Ids waiting to be redrawn by idle: empty when both indices are equal,
// full when write + 1 (mod 256) equals read, so at most 255 wait.
struct ParamDirtyRing {
    static constexpr uint32_t kSize = 256;
    int32_t ids[kSize];
    uint32_t readIndex;
    uint32_t writeIndex;
};

class xmlGuiEditor : public AEffGUIEditor, public CControlListener {
public:
    explicit xmlGuiEditor(AudioEffect* effect);
    ~xmlGuiEditor() override;

    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    void setParameter(VstInt32 id, float value) override;

    // Parameter changes that no control of the frame takes.
    virtual void userSetParameter(int32_t id, float value);
    // Routes a control change to the plug-in.
    virtual void valueChanged(CDrawContext* context, CControl* control);
    // Control changes that are not parameter changes.
    virtual void userValueChanged(CDrawContext* context, CControl* control);
    // Called with the id of every passive view (vumeter) the skin adds.
    virtual void onPassiveObject(int32_t id, CView* view);
    // Every control of the frame reports a change here.
    void valueChanged(CControl* control) override;
    // Fills an option menu for which the skin gives no entries.
    virtual void initMenu(COptionMenu* menu, int32_t id);
    // Builds what one element of the skin describes; -1 for an element the
    // skin engine does not know.
    virtual int32_t parseGuiObject(char* name, CFactoryData* data, CSkinHelper* helper);
    // Queues a changed id for the next idle.
    virtual void setParamDirty(int32_t id);

    bool isGuiOpen() const { return guiOpen; }
    uint8_t getSkinNumber() const { return skinNumber; }
    uint8_t getSkinCount() const { return skinCount; }

    // Size of the editor before a skin sets it.
    static constexpr int32_t kDefaultWidth = 771;
    static constexpr int32_t kDefaultHeight = 500;

protected:
    // The editor's frame in the parent window, of the size in rect.
    bool openFrame(void* parentWindow);

    CBitmap* backgroundBitmap = nullptr; // not owned; valid while open
    bool guiOpen = false;
    uint8_t skinCount = 0;   // skins found by the last skin read
    void* openWindow = nullptr; // parent window of the last open
    uint8_t skinNumber = 1;  // 1-based number of the skin in use
    CRect wizardRect;        // the wizard menu being built
    GrowArray<CParamDisplayLink*> displayLinks;
    GrowArray<UpdatePair> updatePairs;
    ParamDirtyRing dirtyRing = {};
    GrowArray<int32_t> menuDirectTags;
    int32_t wizardCount = 0;
    GrowArray<WizardRecord> wizardRecords;
    int32_t aboutCount = 0;
    static constexpr int32_t kMaxAbout = 4;
    CSplashScreen* aboutSplash[kMaxAbout] = {};
    CDisplay* anyDisp = nullptr; // the hover display; null without one
    bool rotateRequest = false;  // the skin selector was pressed
};
