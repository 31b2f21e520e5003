// The skin editor: a kit editor whose whole content comes from the chosen
// skin's skin.xml. Controls are bound to parameters by their tags (a tag
// from 0 to 177 shows and edits that parameter); parameter changes from
// every source come in through setParameter and setParamDirty, and idle
// redraws what changed.
//
// Threads: the frame belongs to the thread that opened the editor (the
// host's user-interface thread). setParameter, setParamDirty and the
// userSetParameter hook may be called from any thread; off that thread
// they only queue the call (OffThreadQueue), and idle applies the queue
// first, with the same code. So the frame, its views and the editor's
// lists are only ever touched on the frame's thread.
//
// What lives where:
// - this file and xmlGuiEditor.cpp: the data model, construction, open,
//   close, idle, the parameter routing and the hover text;
// - editor/skin/: reading a skin (readXmlGui, CSkinHelper, CFactoryData,
//   wantTag and the attribute readers, the stock displays CDisplay and
//   CParamDisplayLink, rotateSkin) and the skin's elements (parseGuiObject).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "AEffGUIEditor.h"
#include "CControl.h"
#include "EditorTags.h"
#include "GrowArray.h"
#include "OffThreadQueue.h"

class AudioEffect;
class CDisplay;
class CDrawContext;
class CFactoryData;
class COptionMenu;
class CParamDisplay;
class CParamDisplayLink;
class CSkinHelper;
class CSplashScreen;
class CView;
struct xmltag_tag;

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
// full when write + 1 (mod 256) equals read, so at most 255 wait. Its
// entries start as kNoId, which no view has as its tag.
struct ParamDirtyRing {
    static constexpr uint32_t kSize = 256;
    static constexpr int32_t kNoId = INT32_MIN;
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

    // True when the control is an option menu whose entries stand for the
    // values of its parameter (a tag in menuDirectTags on a menu).
    bool isMenuDirect(CControl* control);

    // Reads the chosen skin: in the measuring pass only its background (the
    // editor's size), else every element into a new frame in systemWindow.
    // False when the file could not be read (after its message).
    bool readXmlGui(void* systemWindow, bool measuringPass);
    // The same for a layout already read (its root and siblings), with the
    // given reading's helper.
    bool readSkinTree(xmltag_tag* layout, CSkinHelper& helper);
    // Opens as open does, on a layout already read (the skin fuzzer and the
    // skin tests read theirs from memory).
    bool openSkin(void* parentWindow, xmltag_tag* layout, CSkinHelper& helper);
    // Stores the next skin's number and, while open, reopens on it.
    void rotateSkin();

    // The one way element builders read attributes: 1 when delivered (a
    // double at out with evaluate, else the text, at most 127 characters,
    // into a buffer of at least 128), -1 for a missing optional attribute,
    // 0 after the message "Missing tag %s for object %s" or "Error
    // calculating value of tag %s for object %s" (caption "Skin Error").
    // A null tagName stands for the element's text.
    static int32_t wantTag(const char* objectName, const char* tagName, CFactoryData* data, bool evaluate,
                           bool optional, void* out, CSkinHelper* helper);
    // A control's default value: the "default" attribute, else its value.
    static void parseControlDefault(const char* objectName, CFactoryData* data, CControl* control,
                                    CSkinHelper* helper);
    // The text and colour attributes shared by every display; returns 1.
    int32_t parseParamDisplayStockProperties(CParamDisplay* display, const char* objectName, CFactoryData* data,
                                             CSkinHelper* helper);

    bool isGuiOpen() const { return guiOpen.load(std::memory_order_acquire); }
    uint8_t getSkinNumber() const { return skinNumber; }
    uint8_t getSkinCount() const { return skinCount; }
    // Set by the skin reading (the measuring pass, or the last open).
    void setSkinChoice(uint8_t number, uint8_t count)
    {
        skinNumber = number;
        skinCount = count;
    }
    CBitmap* getBackgroundBitmap() const { return backgroundBitmap; }
    CDisplay* getAnyDisplay() const { return anyDisp; }
    // The frame that explains a skin that gave no frame (null otherwise).
    CFrame* getUnreadSkinFrame() const { return unreadSkinFrame; }
    int32_t getWizardCount() const { return wizardCount; }
    const GrowArray<WizardRecord>& getWizardRecords() const { return wizardRecords; }

    // Size of the editor before a skin sets it.
    static constexpr int32_t kDefaultWidth = 771;
    static constexpr int32_t kDefaultHeight = 500;
protected:
    // On the frame's thread: true. Elsewhere the call is queued for idle
    // and the caller returns (true means "go on here").
    bool onFrameThread(EditorCall::Kind kind, int32_t id, float value);
    // True on the thread that opened the frame.
    bool isFrameThread() const;

    CBitmap* backgroundBitmap = nullptr; // not owned; valid while open
    std::atomic<bool> guiOpen{false};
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

private:
    struct Elements; // the builders of the skin's elements (editor/skin/SkinElements.cpp)

    void beginOpen(void* parentWindow);
    bool endOpen(void* parentWindow, bool read);
    void applySetParameter(int32_t id, float value);
    void applySetParamDirty(int32_t id);
    // Applies what other threads queued, in their order.
    void drainQueue();
    void redrawNextDirtyId();
    void updateHoverText();
    void resetDirtyRing();
    // Why the last reading gave no frame: the skin file and the reason.
    void noteSkinFault(const char* path, const char* reason);
    // In place of a blank window: which skin could not be read and how to
    // choose another.
    void showUnreadSkin(void* parentWindow);
    void closeUnreadSkin();

    ERect sizeBefore = {0, 0, 0, 0}; // the size the host knew before this open
    std::string skinFaultPath, skinFaultReason;
    CFrame* unreadSkinFrame = nullptr;
    OffThreadQueue queue;
    std::atomic<std::thread::id> frameThread{};
};
