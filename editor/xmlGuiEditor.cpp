/*
 * Runs a plug-in editor window whose controls come from a skin and keeps them in step with the
 * plug-in's parameters. Opening goes through beginOpen, a skin reading and endOpen; guiOpen turns
 * true at the end, and until then incoming parameter calls are ignored. Changes from the plug-in
 * arrive in setParameter and setParamDirty, which act at once on the frame's thread and otherwise
 * leave the call in the queue for drainQueue. Changes made by the user arrive in valueChanged,
 * which passes them to the plug-in or to a hook. Hooks may close the editor, so several paths test
 * frame again after calling one.
 */
#include "xmlGuiEditor.h"

#include "CDisplay.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "CButtons.h"
#include "CParamDisplayLink.h"
#include "CPlectrane.h"
#include "ParamId.h"
#include "truncSat.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kLastParameter = ParamIds::kHostCount - 1;

bool isParameter(long tag)
{
    return tag >= 0 && tag <= kLastParameter;
}

// The cast is unchecked: the effect given to the constructor must be a CPlectrane.
CPlectrane* plugin(AudioEffect* effect)
{
    return static_cast<CPlectrane*>(effect);
}

// The menu entry a value stands for: value x (entries - 1), rounded, held
// to the entries.
long menuIndex(COptionMenu* menu, float value)
{
    const long n = menu->getNbEntries();
    if (n <= 0)
        return 0;
    // With 5 entries, 0.4 gives 4 x 0.4 + 0.5 = 2.1, so index 2; a value of 1.2 gives 5, which is
    // held to 4. An empty menu has already returned 0, so n - 1 is not negative here.
    const int32_t index = truncToInt((n - 1) * (double)value + 0.5);
    return index < 0 ? 0 : (index > n - 1 ? n - 1 : index);
}

// "name: value unit" of a parameter, bounded.
void hoverText(CPlectrane* fx, int32_t id, char* out, size_t size)
{
    char name[CPlectrane::kParamTextSize] = {};
    char display[CPlectrane::kParamTextSize] = {};
    char label[CPlectrane::kParamTextSize] = {};
    fx->_getParamName(id, name);
    fx->_getParamDisplay(id, display);
    fx->_getParamLabel(id, label);
    // The last byte of each buffer is forced to zero because snprintf reads all three as
    // terminated strings.
    name[sizeof name - 1] = display[sizeof display - 1] = label[sizeof label - 1] = 0;
    snprintf(out, size, "%s: %s %s", name, display, label);
}

// The first child of the frame that is a control with this tag.
CControl* firstControl(CFrame* frame, long tag)
{
    // Views that are not controls have no tag, so the cast filters them out. When several controls
    // share a tag, the one at the lowest index is returned.
    for (long i = 0; i < frame->getNbViews(); ++i)
        if (CControl* c = dynamic_cast<CControl*>(frame->getView(i)))
            if (c->getTag() == tag)
                return c;
    return nullptr;
}

} // namespace

// The measuring pass builds no window. skinCount is set back to 0 after it because reading a skin
// may set the count.
xmlGuiEditor::xmlGuiEditor(AudioEffect* effect) : AEffGUIEditor(effect)
{
    rect.left = 0;
    rect.top = 0;
    rect.right = (VstInt16)kDefaultWidth;
    rect.bottom = (VstInt16)kDefaultHeight;
    resetDirtyRing();
    // The size comes from the skin's background, so that the host can ask
    // for it before it opens the editor.
    readXmlGui(nullptr, true);
    skinCount = 0;
    guiOpen = false;
    rotateRequest = false;
}

xmlGuiEditor::~xmlGuiEditor()
{
    guiOpen = false;
    delete frame;
    frame = nullptr;
    closeUnreadSkin();
}

// Entries get kNoId rather than 0 because applySetParamDirty compares a new id with the entry
// before the write position. With zeros there, the first mark for parameter 0 would pass for a
// repeat.
void xmlGuiEditor::resetDirtyRing()
{
    for (int32_t& id : dirtyRing.ids)
        id = ParamDirtyRing::kNoId;
    dirtyRing.readIndex = dirtyRing.writeIndex = 0;
}

void xmlGuiEditor::beginOpen(void* parentWindow)
{
    // A second open without a close in between closes the first editor
    // properly (the product editor clears its view pointers there), so
    // nothing of the old frame stays reachable.
    if (guiOpen || frame || unreadSkinFrame)
        close();
    AEffGUIEditor::open(parentWindow);
    skinFaultPath.clear();
    skinFaultReason.clear();
    backgroundBitmap = nullptr;
    displayLinks.clear();
    updatePairs.clear();
    menuDirectTags.clear();
    wizardRecords.clear();
    wizardCount = 0;
    aboutCount = 0;
    for (CSplashScreen*& s : aboutSplash)
        s = nullptr;
    anyDisp = nullptr;
    rotateRequest = false;
    // The opening thread becomes the frame's owner before the skin is read, so calls made while
    // the views are built already count as being on the frame's thread.
    frameThread.store(std::this_thread::get_id(), std::memory_order_release);
    // Calls queued while closed belong to no frame.
    EditorCall stale;
    while (queue.pop(stale)) {
    }
    // The overflow mark is taken too, so that calls lost before this open do not make the first
    // drainQueue refresh every parameter.
    queue.takeOverflow();
    // Kept before the skin reading can change rect; endOpen compares the two to decide whether the
    // host's window must be resized.
    sizeBefore = rect;
}

bool xmlGuiEditor::endOpen(void* parentWindow, bool read)
{
    // A skin that made no frame (no background, or none that loads) opens
    // nothing.
    const bool built = read && frame != nullptr;
    // The missing background is noted only when the reading itself succeeded, since a failed
    // reading is a different fault. Either way the explaining frame is shown in place of the skin.
    if (!built) {
        if (read)
            noteSkinFault(nullptr, "It has no background element whose bitmap loads.");
        showUnreadSkin(parentWindow);
    }
    if (built && (rect.right != sizeBefore.right || rect.bottom != sizeBefore.bottom)) {
        // A skin of another size: the host is asked to resize its window.
        AudioEffectX* fx = dynamic_cast<AudioEffectX*>(effect);
        // A writable array, because canHostDo takes a non-const char pointer. Only an answer of 1
        // leads to the resize request.
        char sizeWindow[] = "sizeWindow";
        if (fx && fx->canHostDo(sizeWindow) == 1)
            fx->sizeWindow(rect.right - rect.left, rect.bottom - rect.top);
    }
    // close leaves the ring as it is, so ids from an earlier open are dropped here.
    resetDirtyRing();
    openWindow = parentWindow;
    // Set even when no frame was built, so that idle can serve unreadSkinFrame; the parameter
    // paths still stop at their own test of frame.
    guiOpen = true;
    return built;
}

bool xmlGuiEditor::open(void* parentWindow)
{
    beginOpen(parentWindow);
    return endOpen(parentWindow, readXmlGui(parentWindow, false));
}

bool xmlGuiEditor::openSkin(void* parentWindow, xmltag_tag* layout, CSkinHelper& helper)
{
    beginOpen(parentWindow);
    // A null layout counts as a failed reading, so endOpen shows the explaining frame.
    return endOpen(parentWindow, layout && readSkinTree(layout, helper));
}

void xmlGuiEditor::close()
{
    // Cleared before the frame is deleted, so that other threads stop queueing calls for it. The
    // pointers into the old content are dropped below, while the lists of plain numbers stay until
    // beginOpen clears them.
    guiOpen = false;
    delete frame;
    frame = nullptr;
    closeUnreadSkin();
    backgroundBitmap = nullptr;
    anyDisp = nullptr;
    displayLinks.clear();
    for (CSplashScreen*& s : aboutSplash)
        s = nullptr;
    AEffGUIEditor::close();
}

bool xmlGuiEditor::isFrameThread() const
{
    return std::this_thread::get_id() == frameThread.load(std::memory_order_acquire);
}

// The result of push is not looked at: a call that finds no room is noticed later through
// takeOverflow in drainQueue.
bool xmlGuiEditor::onFrameThread(EditorCall::Kind kind, int32_t id, float value)
{
    if (isFrameThread())
        return true;
    // Nothing is shown while closed; the next open reads every value anew.
    if (guiOpen.load(std::memory_order_acquire))
        queue.push({kind, id, value});
    return false;
}

void xmlGuiEditor::drainQueue()
{
    if (!frame)
        return;
    CPlectrane* fx = plugin(effect);
    // Parameter values and dirty marks of one id only count in their last
    // state, so they are gathered and applied once each; the hook calls
    // keep their order. At most one queue's worth is taken per call, so a
    // thread that keeps sending cannot hold the user-interface thread here.
    constexpr int32_t kIds = kLastParameter + 1;
    // Left uninitialised on purpose; an entry is read only where set is true.
    float latest[kIds];
    bool set[kIds] = {};
    bool dirty[kIds] = {};
    if (queue.takeOverflow()) {
        // Calls were lost: every parameter control catches up with the
        // plug-in's values.
        for (int32_t id = 0; id < kIds; ++id) {
            // Done before the queue is emptied, so a value still waiting there replaces the one
            // read here.
            latest[id] = fx->getParameter(id);
            set[id] = true;
        }
    }
    EditorCall call;
    for (uint32_t n = 0; n < OffThreadQueue::kSize && queue.pop(call); ++n) {
        const bool parameter = isParameter(call.id);
        switch (call.kind) {
        case EditorCall::kSetParameter:
            if (parameter) {
                // If 0.1, 0.2 and 0.3 are queued for one id, only 0.3 reaches the control. These
                // values are applied after the loop, so hook calls and ids outside the parameter
                // range run ahead of them.
                latest[call.id] = call.value;
                set[call.id] = true;
            } else {
                applySetParameter(call.id, call.value);
            }
            break;
        case EditorCall::kSetParamDirty:
            if (parameter)
                dirty[call.id] = true;
            else
                applySetParamDirty(call.id);
            break;
        case EditorCall::kUserSetParameter: userSetParameter(call.id, call.value); break;
        }
        if (!frame)
            return; // a hook closed the editor
    }
    // frame is tested on each round because applySetParameter can end in a hook that closes the
    // editor.
    for (int32_t id = 0; id < kIds && frame; ++id) {
        if (set[id])
            applySetParameter(id, latest[id]);
        if (dirty[id])
            applySetParamDirty(id);
    }
}

void xmlGuiEditor::setParamDirty(int32_t id)
{
    if (!onFrameThread(EditorCall::kSetParamDirty, id, 0.f))
        return;
    drainQueue();
    applySetParamDirty(id);
}

void xmlGuiEditor::applySetParamDirty(int32_t id)
{
    if (!frame || !guiOpen)
        return;
    // One slot stays unused to tell full from empty: with readIndex 0 and writeIndex 255, (255 +
    // 1) % 256 is 0, so the ring is full and the new id is dropped.
    const uint32_t w = dirtyRing.writeIndex;
    if ((w + 1) % ParamDirtyRing::kSize == dirtyRing.readIndex)
        return; // full
    if (dirtyRing.ids[(w + ParamDirtyRing::kSize - 1) % ParamDirtyRing::kSize] == id)
        return; // written last already
    dirtyRing.ids[w] = id;
    dirtyRing.writeIndex = (w + 1) % ParamDirtyRing::kSize;
}

void xmlGuiEditor::setParameter(VstInt32 id, float value)
{
    if (!onFrameThread(EditorCall::kSetParameter, id, value))
        return;
    // Older values from other threads go first; otherwise the next idle would put them over this
    // newer one.
    drainQueue();
    applySetParameter(id, value);
}

void xmlGuiEditor::applySetParameter(int32_t id, float value)
{
    if (!systemWindow || !guiOpen || !frame)
        return;
    if (isParameter(id)) {
        // Only the first control with this tag takes the value, and the method then returns. If no
        // control has the tag, the loop ends and the change goes to userSetParameter below.
        for (long i = 0; i < frame->getNbViews(); ++i) {
            CControl* control = dynamic_cast<CControl*>(frame->getView(i));
            if (!control || control->getTag() != id)
                continue;
            for (int32_t k = 0; k < displayLinks.count(); ++k)
                if (displayLinks[k]->getParamId() == id) {
                    displayLinks[k]->setDirty();
                    break;
                }
            if (isMenuDirect(control)) {
                COptionMenu* menu = static_cast<COptionMenu*>(control);
                // A direct menu holds an entry index, not a value from 0 to 1: with 5 entries,
                // 0.75 becomes 3. valueChanged does the reverse, 3 / 4 = 0.75.
                menu->setValue((float)menuIndex(menu, value));
                menu->setDirty();
            } else if (id == ParamIds::kWaveToNoise) {
                // The product editor shows one of its two controls of this id.
                userSetParameter(ParamIds::kWaveToNoise, value);
            } else if (control->isTypeOf("COnOffButton")) {
                // An on/off button shows just two states, so 0.49 gives 0 and 0.5 gives 1.
                control->setValue(value >= 0.5f ? 1.f : 0.f);
                control->setDirty();
            } else {
                control->setValue(value);
                control->setDirty();
            }
            for (int32_t k = 0; k < updatePairs.count(); ++k) {
                if (updatePairs[k].src != id)
                    continue;
                for (long j = 0; j < frame->getNbViews(); ++j) {
                    CControl* other = dynamic_cast<CControl*>(frame->getView(j));
                    if (other && other->getListener() && other->getTag() == updatePairs[k].dst)
                        other->setDirty();
                }
            }
            if (anyDisp)
                anyDisp->setDirty();
            return;
        }
    }
    userSetParameter(id, value);
}

// The type test must come before the tag search, because callers cast the control to COptionMenu
// without a check once this returns true.
bool xmlGuiEditor::isMenuDirect(CControl* control)
{
    if (!control || !control->isTypeOf("COptionMenu"))
        return false;
    for (int32_t i = 0; i < menuDirectTags.count(); ++i)
        if (menuDirectTags[i] == control->getTag())
            return true;
    return false;
}

void xmlGuiEditor::userSetParameter(int32_t /*id*/, float /*value*/) {}

void xmlGuiEditor::userValueChanged(CDrawContext* /*context*/, CControl* /*control*/) {}

void xmlGuiEditor::onPassiveObject(int32_t /*id*/, CView* /*view*/) {}

void xmlGuiEditor::valueChanged(CControl* control)
{
    if (!frame || !control)
        return;
    // The context created here is released after the call, even if a hook has closed the editor
    // meanwhile; it may be null, and is then passed on as such.
    CDrawContext* context = frame->createDrawContext();
    valueChanged(context, control);
    if (context)
        context->forget();
}

void xmlGuiEditor::valueChanged(CDrawContext* context, CControl* control)
{
    if (!frame || !control)
        return;
    const long t = control->getTag();
    CPlectrane* fx = plugin(effect);
    if (isParameter(t)) {
        if (isMenuDirect(control)) {
            COptionMenu* menu = static_cast<COptionMenu*>(control);
            const long n = menu->getNbEntries();
            // A menu with one entry or none has no range to map, and n - 1 would divide by zero or
            // turn negative.
            if (n > 1) {
                long index = truncToInt(menu->getValue());
                index = index < 0 ? 0 : (index > n - 1 ? n - 1 : index);
                fx->_setParamAutomated((int32_t)t, (float)index / (float)(n - 1));
            }
        } else if (t == ParamIds::kWaveToNoise) {
            userValueChanged(context, control);
        } else {
            fx->_setParamAutomated((int32_t)t, control->getValue());
        }
    } else if (t >= EditorTags::kFirstWizard && t < EditorTags::kFirstWizard + EditorTags::kWizardCount) {
        const int32_t wizard = (int32_t)(t - EditorTags::kFirstWizard);
        const int32_t entry = truncToInt(control->getValue());
        // There is no early exit, because one entry may set many parameters: every record with
        // this wizard and entry is applied, in list order.
        for (int32_t i = 0; i < wizardRecords.count(); ++i) {
            const WizardRecord& r = wizardRecords[i];
            if (r.wizard == wizard && r.entry == entry)
                fx->_setParam(r.paramId, r.value);
        }
        // The menu triggers an action and holds no state, so it goes back to entry 0 after each
        // choice.
        control->setValue(0.f);
        control->setDirty();
    } else if (t == EditorTags::kSkinSelector) {
        // Only noted here: rotating reopens the editor, which would delete this control while its
        // own change is still being handled. idle does it later.
        rotateRequest = true;
    } else {
        userValueChanged(context, control);
    }
    // The views of an update pair follow the change; the frame may have
    // gone with a hook that closed the editor.
    if (!guiOpen || !frame)
        return;
    for (int32_t k = 0; k < updatePairs.count(); ++k) {
        if (updatePairs[k].src != t)
            continue;
        for (long j = 0; j < frame->getNbViews(); ++j) {
            CView* view = frame->getView(j);
            CControl* other = dynamic_cast<CControl*>(view);
            if (other && other->getTag() == updatePairs[k].dst)
                other->setDirty();
        }
    }
}

void xmlGuiEditor::initMenu(COptionMenu* menu, int32_t /*id*/)
{
    if (!menu)
        return;
    for (const char* entry : {"You", "must", "add", "your", "menu", "handler"})
        menu->addEntry(entry);
    // A zero-sized rectangle is enough, since the submenu is reached through its parent entry and
    // is not placed in the frame itself.
    COptionMenu* sub = new COptionMenu(CRect(0, 0, 0, 0), this, 444);
    sub->addEntry("Subby");
    sub->addEntry("Subby2");
    menu->addEntry(sub, "sub");
    sub->forget(); // the menu holds its own reference
    menu->setValue(0.f);
}

// Needs a frame and a non-empty ring, both checked by idle. It handles one id per call, so ten
// waiting ids take ten idles, and the id is used up even when no control has it.
void xmlGuiEditor::redrawNextDirtyId()
{
    const int32_t id = dirtyRing.ids[dirtyRing.readIndex];
    if (CControl* control = firstControl(frame, id)) {
        if (id > kLastParameter)
            control->setDirty();
        else if (control->getValue() == plugin(effect)->_getParam(id))
            control->setDirty();
    }
    dirtyRing.readIndex = (dirtyRing.readIndex + 1) % ParamDirtyRing::kSize;
}

void xmlGuiEditor::updateHoverText()
{
    CPlectrane* fx = plugin(effect);
    CPoint where;
    frame->getCurrentMouseLocation(where);
    const long buttons = frame->getCurrentMouseButtons();
    char text[CDisplay::kTextSize] = {};
    if (!(buttons & (kLButton | kMButton | kRButton))) {
        bool found = false;
        for (long i = 0; i < frame->getNbViews() && !frame->getModalView(); ++i) {
            CControl* c = dynamic_cast<CControl*>(frame->getView(i));
            if (!c || !isParameter(c->getTag()))
                continue;
            const CRect& r = c->getViewSize();
            // Right and bottom edges are excluded, so two controls that touch never both match.
            // The loop runs on after a match, so among overlapping controls the last one in the
            // frame supplies the text.
            if (where.h >= r.left && where.h < r.right && where.v >= r.top && where.v < r.bottom) {
                hoverText(fx, (int32_t)c->getTag(), text, sizeof text);
                found = true;
            }
        }
        // Unchanged text is not set again on each idle. With no parameter under the mouse, the
        // previous text stays.
        if (found && std::strcmp(text, anyDisp->getString()) != 0)
            anyDisp->setString(text);
        return;
    }
    if (frame->getModalView())
        return;
    // While a button is held the focused control supplies the text, so it keeps following a drag
    // that leaves the control's rectangle.
    CControl* focus = dynamic_cast<CControl*>(frame->getFocusView());
    if (focus) {
        long id = focus->getTag();
        // A MIDI link control carries its own tag, which is turned back into the id of the
        // parameter it belongs to.
        if (EditorTags::isMidiLinkTag((int32_t)id))
            id = EditorTags::midiLinkId((int32_t)id);
        const bool macro = id == ParamIds::kGainMacro || id == ParamIds::kXmModif;
        if (macro || isParameter(id)) {
            hoverText(fx, (int32_t)id, text, sizeof text);
            anyDisp->setString(text);
            anyDisp->setHoriAlign(kLeftText);
            if (macro) {
                char display[CPlectrane::kParamTextSize] = {};
                fx->_getParamDisplay((int32_t)id, display);
                display[sizeof display - 1] = 0;
                // The two macro ids end up showing their value alone, without name and unit.
                anyDisp->setString(display);
                anyDisp->setHoriAlign(kLeftText);
            }
            return;
        }
    }
    anyDisp->setString("Parameter Value");
}

void xmlGuiEditor::idle()
{
    if (guiOpen && unreadSkinFrame)
        unreadSkinFrame->idle();
    if (!guiOpen || !frame)
        return;
    drainQueue();
    AEffGUIEditor::idle();
    // drainQueue can run hooks that close the editor, so frame is tested again before it is used.
    if (!frame)
        return;
    if (dirtyRing.readIndex != dirtyRing.writeIndex) {
        // While a modal view is open the ids stay in the ring and wait for a later idle.
        if (!frame->getModalView())
            redrawNextDirtyId();
    }
    if (anyDisp && frame && !frame->getModalView())
        updateHoverText();
    // Comes last because rotateSkin reopens the editor and replaces the frame the steps above work
    // on.
    if (rotateRequest) {
        rotateRequest = false;
        rotateSkin();
    }
}
