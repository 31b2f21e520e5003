#include "myEditor.h"

#include "CDisplay.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "CMidiLearn.h"
#include "CNoteDisplay.h"
#include "COptionMenu.h"
#include "CPlectrane.h"
#include "CSwitches.h"
#include "CTuningBackground.h"
#include "CTuningControl.h"
#include "HeldNotes.h"
#include "LfoSmallViews.h"
#include "MessageBox.h"
#include "ParamId.h"
#include "PresetFile.h"
#include "PresetActions.h"
#include "PresetLoading.h"
#include "PresetMenu.h"
#include "SetupActions.h"
#include "ShowBitmap.h"
#include "ShowMagnitude.h"
#include "VerticalSwitchScaled.h"
#include "truncSat.h"

#include <vector>

namespace {
constexpr int32_t kLastCoveredId = ParamIds::kHostCount - 1; // covers go over controls of ids 0..177
// The note that the tuning bars' bar 0 stands for (A4).
constexpr int32_t kTuningBarZeroNote = 69;

// The setup menu's entries and their menu-item flags.
const struct {
    const char* text;
    long flags;
} kSetupEntries[] = {
    {"Setup Options", CMenuItem::kDisabled | CMenuItem::kTitle},
    {" only shows a line ", CMenuItem::kSeparator},
    {"Open preset folder", CMenuItem::kNoFlags},
    {"Open skin folder", CMenuItem::kNoFlags},
    {"Delete MIDI Map for current preset", CMenuItem::kNoFlags},
    {"Generate Random Preset", CMenuItem::kNoFlags},
    {"Deviate Preset 23%", CMenuItem::kNoFlags},
    {"Reset Modulations to zero", CMenuItem::kNoFlags},
    {"Reset Tuning table", CMenuItem::kNoFlags},
};

// Gives up one reference and clears the pointer, so that a second call on the same member does
// nothing. Opening, closing and destruction rely on this, as they release some of the same
// members.
template <class T>
void release(T*& view)
{
    if (view)
        view->forget();
    view = nullptr;
}

// The tuning switches step like knobs when dragged.
bool isTuningSwitchTag(long tag)
{
    return tag == ParamIds::kStringCoarse || tag == ParamIds::kStringFine || tag == ParamIds::kHornCoarse ||
           tag == ParamIds::kHornFine;
}
} // namespace

myEditor::myEditor(CPlectrane* plugin) : xmlGuiEditor(plugin), plugin(plugin) {}

// Inside a destructor the call to close reaches this class's own version, so the product's
// pointers are dropped before the base class is destroyed.
myEditor::~myEditor()
{
    // A host may delete the plug-in with its editor still open.
    if (isGuiOpen() || frame)
        close();
    // Taken only after close has returned: close locks the same mutex, which is not recursive.
    // After a close both releases find null; they matter when close was not needed.
    std::lock_guard<std::mutex> lock(editorLock);
    release(tuningBackground);
    release(subOscBitmap);
}

EditorHooks* myEditor::create(CPlectrane* plugin)
{
    return new myEditor(plugin);
}

CTuningControl* myEditor::getTuner(int32_t tag) const
{
    // Tags other than the two tuner tags give null, as does a tuner that the skin has not built.
    return tag == EditorTags::kStringTuner ? stringTuner : tag == EditorTags::kHornTuner ? hornTuner : nullptr;
}

int32_t myEditor::firstHeldNote() const
{
    return HeldNotes::countOf(heldNoteCount) > 0 ? HeldNotes::noteAt(heldNotes, 0) : -1;
}

bool myEditor::open(void* window)
{
    beforeSkin();
    return xmlGuiEditor::open(window) && afterSkin();
}

bool myEditor::openSkin(void* window, xmltag_tag* layout, CSkinHelper& helper)
{
    beforeSkin();
    return xmlGuiEditor::openSkin(window, layout, helper) && afterSkin();
}

void myEditor::beforeSkin()
{
    // A host that opens again without closing gets the first editor closed
    // first: its view pointers go before its frame does.
    if (isGuiOpen() || frame)
        close();
    release(tuningBackground);
    rules = RulesScan{};
}

bool myEditor::afterSkin()
{
    if (!frame)
        return false;
    CRect size;
    frame->getSize(size);
    frameWidth = (int32_t)size.width();
    frameHeight = (int32_t)size.height();

    addMidiLearnCovers();
    addSetupMenu();
    presetMenuStale = false;
    updateMenu();
    addLfoViews();
    for (long i = 0; i < frame->getNbViews(); ++i) {
        CControl* control = dynamic_cast<CControl*>(frame->getView(i));
        if (!control)
            continue;
        if (control->getTag() == ParamIds::kGainMacro) {
            gainMacroKnob = control;
            control->setValue(plugin->_getParam(ParamIds::kGainMacro));
        } else if (control->getTag() == ParamIds::kXmModif) {
            xmModifKnob = control;
            control->setValue(plugin->_getParam(ParamIds::kXmModif));
        }
    }
    // Re-applying the EQ balance makes the plug-in compute the curve.
    plugin->_setParam(ParamIds::kEqBalance, plugin->_getParam(ParamIds::kEqBalance));
    plugin->eqPlotHidden = 0;
    applyFonts();
    return true;
}

void myEditor::addMidiLearnCovers()
{
    // By id, and within an id in frame order: the skin's controls are
    // sorted into the ids once, so a skin of many controls costs one pass.
    std::vector<CControl*> byId[kLastCoveredId + 1];
    const long skinViews = frame->getNbViews();
    for (long i = 0; i < skinViews; ++i) {
        CControl* control = dynamic_cast<CControl*>(frame->getView(i));
        if (control && control->getTag() >= 0 && control->getTag() <= kLastCoveredId)
            byId[control->getTag()].push_back(control);
    }
    for (int32_t id = 0; id <= kLastCoveredId; ++id)
        for (CControl* control : byId[id])
            frame->addView(new CMidiLearn(control->getViewSize(), this, EditorTags::kMidiLinkBase + id, control,
                                          plugin));
}

void myEditor::addSetupMenu()
{
    // The menu repeats the size of wizardRect just below it, with a gap that grows with the frame.
    // For a frame 850 high the integer division gives 7, so a rectangle from 20 to 40 puts the
    // menu from 47 to 67.
    const CRect r(wizardRect.left, wizardRect.bottom + frameHeight / 116, wizardRect.right,
                  wizardRect.bottom + frameHeight / 116 + wizardRect.height());
    auto* menu = new COptionMenu(r, this, EditorTags::kSetupMenu, nullptr, nullptr, 0);
    // Index -1 appends, so an entry's place in the table is its number in the menu: the title is
    // 0, the separator 1 and "Open preset folder" 2. SetupActions::run receives that number, so
    // the order here must match the one it expects.
    for (const auto& entry : kSetupEntries)
        menu->addEntry(entry.text, -1, entry.flags);
    menu->setBackColor(MakeCColor(15, 15, 15, 52));
    menu->setFrameColor(MakeCColor(15, 15, 15, 3));
    menu->setFontColor(MakeCColor(255, 255, 255, 255));
    frame->addView(menu);
    menu->setWantsFocus(true);
}

void myEditor::addLfoViews()
{
    // Position and size are fractions of the frame, so the views follow the scale of the skin. A
    // frame of 740 by 850 puts the first view at 48 to 94 across and 10 to 30 down, and the second
    // 137 further right, at 185 to 231.
    const float fw = (float)frameWidth, fh = (float)frameHeight;
    CRect r;
    r.left = truncToInt(fw / 15.4166f);
    r.top = truncToInt(fh / 85.0f);
    r.right = r.left + truncToInt(fw / 16.0869f);
    r.bottom = r.top + truncToInt(fh / 42.5f);
    auto* view = new cLFOSmallViews(r, plugin, 1, editorLock, EditorTags::kLfoViews, nullptr);
    frame->addView(view);
    view->setDirty(false);
    // Published only once the view is in the frame and marked clean. The audio thread may mark it
    // dirty as soon as the pointer is visible, and a later setDirty(false) would wipe out that
    // request.
    publish(lfoView1, view);
    r.offset(truncToInt(fw / 5.4f), 0);
    view = new cLFOSmallViews(r, plugin, 2, editorLock, EditorTags::kLfoViews, nullptr);
    frame->addView(view);
    view->setDirty(false);
    publish(lfoView2, view);
}

void myEditor::applyFonts()
{
    CView* modal = frame->getModalView();
    for (long i = 0; i < frame->getNbViews(); ++i) {
        CView* view = frame->getView(i);
        // Views from the modal one onwards are left alone. Without a modal view the pointer is
        // null and the loop runs to the end.
        if (view == modal)
            break;
        if (!view->isTypeOf("CParamDisplay")) // displays and option menus
            continue;
        // The font size follows the view, so a display 20 high gets size 17. The display holds its
        // own reference to the font, so forget gives back the one made by new.
        auto* font = new CFontDesc("Arial", view->getViewSize().height() - 3, kBoldFace);
        static_cast<CParamDisplay*>(view)->setFont(font);
        font->forget();
    }
}

void myEditor::rulesAfterElement()
{
    // Each call looks only at the views added since the one before, so a
    // skin of many elements opens in time linear in its size. A frame that
    // lost a view in between (a dialogue closed) is looked at from the start.
    const long count = frame->getNbViews();
    if (rules.scanned > count || (rules.scanned > 0 && frame->getView(rules.scanned - 1) != rules.lastScanned))
        rules = RulesScan{};
    if (!frame->getModalView()) {
        for (long i = rules.knobModeScanned; i < count; ++i) {
            CView* view = frame->getView(i);
            if (view->isTypeOf("CVerticalSwitch") && isTuningSwitchTag(static_cast<CControl*>(view)->getTag()))
                static_cast<CVerticalSwitch*>(view)->setModeKnob(true);
        }
        rules.knobModeScanned = count;
    }
    for (long i = rules.scanned; i < count; ++i) {
        CControl* control = dynamic_cast<CControl*>(frame->getView(i));
        if (!control)
            continue;
        if (!rules.first95 && control->getTag() == ParamIds::kWaveToNoise)
            rules.first95 = control;
        if (!rules.first190 && control->getTag() == ParamIds::kWaveChoiceTag)
            rules.first190 = control;
    }
    rules.scanned = count;
    rules.lastScanned = count > 0 ? frame->getView(count - 1) : nullptr;
    CControl* const first95 = rules.first95;
    CControl* const first190 = rules.first190;
    if (first95 && first95 != subOscSwitcher)
        waveToNoiseControl = first95;
    if (!subOscToggle)
        subOscToggle = first190;
    if (!waveToNoiseControl || !subOscToggle || !subOscSwitcher)
        return;
    if (waveToNoiseControl->getValue() > kWaveTypeThreshold) {
        waveToNoiseControl->setVisible(false);
        subOscSwitcher->setVisible(true);
        subOscSwitcher->setValue(plugin->_getParam(ParamIds::kWaveToNoise));
        subOscToggle->setValue(1.f);
        subOscShown = true;
    } else {
        frame->invalidRect(subOscSwitcher->getVisibleSize());
        subOscSwitcher->setVisible(false);
        waveToNoiseControl->setVisible(true);
        subOscToggle->setValue(0.f);
        subOscShown = false;
    }
    waveToNoiseControl->setDirty();
    subOscSwitcher->setDirty();
    subOscToggle->setDirty();
}

void myEditor::close()
{
    plugin->eqPlotHidden = 1;
    // Puts the EQ panel back while the frame still exists. With the tuning panel open, the plot
    // and the macro knobs are outside the frame, which could then not free them. The call clears
    // eqPlotHidden on its way, so the flag is set again afterwards.
    userSetParameter(ParamIds::kPanelSwitchTag, 0.f);
    plugin->eqPlotHidden = 1; // the EQ panel is back, but no longer on screen
    {
        // A request from the audio thread either finishes before this block or finds null after
        // it. Only the members with a reference of their own are released; the other views belong
        // to the frame and are merely forgotten here.
        std::lock_guard<std::mutex> lock(editorLock);
        release(stringTuner);
        release(hornTuner);
        noteDisplay = nullptr;
        nameDisplay = nullptr;
        lfoView1 = lfoView2 = nullptr;
        pluckDisplay = nullptr;
        magnitudePlot = nullptr;
        presetMenu = nullptr;
        gainMacroKnob = xmModifKnob = nullptr;
        release(tuningBackground);
        subOscSwitcher = nullptr;
        release(subOscBitmap);
        waveToNoiseControl = subOscToggle = nullptr;
    }
    // Comes last, because the pointers above must be gone before the frame's views are.
    xmlGuiEditor::close();
}

void myEditor::idle()
{
    if (!isOpen())
        return;
    xmlGuiEditor::idle();
    if (!frame)
        return;
    if (presetMenuStale.exchange(false))
        updateMenu();
    if (HeldNotes::countOf(heldNoteCount) > 0 && stringTuner && hornTuner) {
        const int32_t bar = (int8_t)HeldNotes::noteAt(heldNotes, 0) - kTuningBarZeroNote;
        stringTuner->setNoteBar(bar);
        hornTuner->setNoteBar(bar);
        stringTuner->setDirty();
        hornTuner->setDirty();
    }
    if (waveToNoiseControl && subOscSwitcher) {
        if (subOscShown && waveToNoiseControl->isVisible()) {
            waveToNoiseControl->setVisible(false);
            subOscSwitcher->setVisible(true);
            frame->invalidRect(subOscSwitcher->getVisibleSize());
        } else if (!subOscShown && subOscSwitcher->isVisible()) {
            frame->invalidRect(subOscSwitcher->getVisibleSize());
            subOscSwitcher->setVisible(false);
            waveToNoiseControl->setVisible(true);
        }
    }
}

// The engine's redraw requests: only dirty marks, which the kit keeps
// atomic; the views draw at the next idle on the frame's thread.
void myEditor::set_string_tuner_dirty()
{
    // The pointer is tested inside the lock, because close could otherwise release the tuner
    // between the test and the call.
    underEditorLock([this] {
        if (stringTuner)
            stringTuner->setDirty();
    });
}

void myEditor::set_horn_tuner_dirty()
{
    underEditorLock([this] {
        if (hornTuner)
            hornTuner->setDirty();
    });
}

void myEditor::set_magnitude_plot_dirty()
{
    underEditorLock([this] {
        // The panel switch keeps eqPlotHidden set while the plot is out of
        // the frame; the view's own visibility is the frame thread's.
        if (magnitudePlot && isGuiOpen() && !plugin->eqPlotHidden)
            magnitudePlot->setDirty();
    });
}

void myEditor::set_lfo_views_dirty()
{
    underEditorLock([this] {
        if (lfoView1)
            lfoView1->setDirty();
        if (lfoView2)
            lfoView2->setDirty();
    });
}

// The audio thread's view of every MIDI message: the held notes, kept with
// the data bytes read as the engine plays them (seven bits, unsigned), so
// the note display never reads past its table.
void myEditor::midi_watcher(int32_t status, int32_t data1, int32_t data2)
{
    // The notes are updated outside editorLock, so a busy lock can cost a redraw but not a note.
    // The mask keeps data bytes in 0 to 127: 188 would be read as 60.
    if (!HeldNotes::watch(heldNotes, heldNoteCount, (uint8_t)status, (uint8_t)(data1 & 0x7F), (uint8_t)(data2 & 0x7F)))
        return;
    underEditorLock([this] {
        if (noteDisplay)
            noteDisplay->setDirty();
    });
}

// Off the frame's thread this queues a userSetParameter call with kNameDisplayRefresh, which leads
// back here during idle and then passes the check.
void myEditor::updateOnlyNameDisplay()
{
    // A program change from MIDI arrives on the audio thread: the text is
    // replaced on the frame's thread, never under a drawing display.
    if (!onFrameThread(EditorCall::kUserSetParameter, EditorTags::kNameDisplayRefresh, 0.f))
        return;
    if (!isGuiOpen() || !nameDisplay)
        return;
    char text[40];
    nameDisplayText(*plugin, text, sizeof text);
    nameDisplay->setString(text);
}

void myEditor::updateMenu()
{
    if (!isGuiOpen())
        return;
    // Off the frame's thread the menu is only marked: its entries are the
    // frame's, and the frame may be opening, closing or drawing right now.
    if (!isFrameThread()) {
        presetMenuStale = true;
        return;
    }
    if (presetMenu && !fillPresetMenu(*presetMenu, *plugin, this))
        return;
    updateOnlyNameDisplay();
}

void myEditor::choosePreset()
{
    if (!frame || !presetMenu)
        return;
    // The index counts within the submenu where the choice was made, so it does not identify a
    // program by itself. The entry's text is read instead and the program number taken from it.
    long index = -1;
    COptionMenu* chosen = presetMenu->getLastItemMenu(index);
    char text[256];
    if (!chosen || index < 0 || !chosen->getEntry(index, text))
        return;
    const int32_t program = programOfEntry(text);
    if (program < 0)
        return;
    plugin->setProgram(program);
    frame->doIdleStuff();
}

void myEditor::runSetupAction(CControl* menu)
{
    // The cast relies on userValueChanged sending only the control tagged kSetupMenu here.
    auto* setup = static_cast<COptionMenu*>(menu);
    const long entry = setup->getLastResult();
    // Value 0 is the title, which has no action. The name is refreshed only when the action
    // returns true.
    if (menu->getValue() != 0 && SetupActions::run((int32_t)entry, *plugin, frame))
        updateOnlyNameDisplay();
    setup->setCurrent(0);
}

void myEditor::showTuningPanel(bool tuning)
{
    // The swap needs all six views. If one is missing, neither the panel nor eqPlotHidden changes.
    if (!stringTuner || !hornTuner || !tuningBackground || !gainMacroKnob || !xmModifKnob || !magnitudePlot)
        return;
    // The tuning views are the editor's own and the frame takes a reference
    // of its own while it shows them; the EQ panel's views belong to the
    // frame, whose reference stays with them while they are hidden.
    auto owned = [this](CView* view) {
        return view == stringTuner || view == hornTuner || view == tuningBackground;
    };
    // The second argument tells the frame whether to drop its reference. It does for the tuning
    // views; for the EQ views it must not, or they would be destroyed while hidden.
    auto detach = [&](CView* view) {
        if (frame->isChild(view))
            frame->removeView(view, owned(view));
    };
    auto attach = [&](CView* view) {
        if (!frame->isChild(view)) {
            // The extra reference is taken only when the view really enters the frame, so asking
            // twice for the same panel does not pile them up. A tuner goes from 1 to 2 when shown
            // and back to 1 when detached.
            if (owned(view))
                view->remember();
            frame->addView(view);
        }
        view->setDirty();
    };
    plugin->eqPlotHidden = tuning ? 1 : 0;
    if (tuning) {
        detach(magnitudePlot);
        detach(gainMacroKnob);
        detach(xmModifKnob);
        // The background goes in first, because views added later are drawn over it.
        attach(tuningBackground);
        attach(stringTuner);
        attach(hornTuner);
    } else {
        detach(stringTuner);
        detach(hornTuner);
        detach(tuningBackground);
        attach(gainMacroKnob);
        attach(xmModifKnob);
        attach(magnitudePlot);
    }
}

void myEditor::userSetParameter(int32_t id, float value)
{
    // The engine calls this from any thread; off the frame's thread the
    // call waits in the editor's queue for idle.
    if (!onFrameThread(EditorCall::kUserSetParameter, id, value))
        return;
    if (!isGuiOpen() || !frame)
        return;
    // The tag only says that this concerns the link page: all covers in the frame are switched
    // together, whichever link tag was sent.
    if (EditorTags::isMidiLinkTag(id)) {
        for (long i = 0; i < frame->getNbViews(); ++i) {
            CView* view = frame->getView(i);
            if (view->isTypeOf("CMidiLearn"))
                static_cast<CMidiLearn*>(view)->setPageOpen(value > 0.5f);
        }
        return;
    }
    switch (id) {
    case ParamIds::kGainMacro:
        if (gainMacroKnob)
            gainMacroKnob->setValue(value);
        break;
    case ParamIds::kXmModif:
        if (xmModifKnob)
            xmModifKnob->setValue(value);
        break;
    case EditorTags::kPresetNameDisplay:
        if (presetMenu)
            presetMenu->takeFocus();
        break;
    case EditorTags::kNameDisplayRefresh:
        updateOnlyNameDisplay();
        break;
    case ParamIds::kPanelSwitchTag:
        showTuningPanel(value >= 0.5f);
        break;
    case ParamIds::kWaveChoiceTag:
        if (!subOscToggle)
            break;
        subOscToggle->setValue(value);
        subOscToggle->setDirty();
        // Only the flag changes here; the next idle swaps the visible control.
        if (waveToNoiseControl && subOscSwitcher)
            subOscShown = value > 0.5f;
        break;
    case ParamIds::kWaveToNoise:
        if (!waveToNoiseControl || !subOscSwitcher)
            break;
        // One parameter drives two controls. A value of 0.95 goes to the switcher and sets the
        // toggle to 1, while 0.5 goes to the plain control and sets it to 0. The nested call
        // already runs on the frame's thread, so it takes effect at once.
        if (value > kWaveTypeThreshold) {
            subOscSwitcher->setValue(value);
            subOscSwitcher->setDirty();
            userSetParameter(ParamIds::kWaveChoiceTag, 1.f);
        } else {
            waveToNoiseControl->setValue(value);
            waveToNoiseControl->setDirty();
            userSetParameter(ParamIds::kWaveChoiceTag, 0.f);
        }
        break;
    default:
        break;
    }
}

void myEditor::userValueChanged(CDrawContext* /*context*/, CControl* control)
{
    if (!isGuiOpen() || !control)
        return;
    const long t = control->getTag();
    const float v = control->getValue();
    switch (t) {
    case ParamIds::kGainMacro:
    case ParamIds::kXmModif:
    case ParamIds::kSubOsc:
        plugin->_setParam((int32_t)t, v);
        break;
    case ParamIds::kNextProgramTag:
        // Only a value above 0 counts, so a button falling back to 0 does not step again.
        if (v > 0)
            plugin->setProgram(plugin->getProgram() + 1);
        break;
    case ParamIds::kPrevProgramTag:
        if (v > 0)
            plugin->setProgram(plugin->getProgram() - 1);
        break;
    case ParamIds::kPresetMenuTag:
        choosePreset();
        break;
    case ParamIds::kSavePresetTag:
        if (v > 0) {
            // After a file error the menu is not rebuilt, and the steps after the switch are
            // skipped as well.
            if (savePresetAction(*plugin, frame) == SaveOutcome::kFileError)
                return;
            updateMenu();
        }
        break;
    case ParamIds::kLoadPresetTag:
        if (v > 0)
            loadPresetAction(*plugin, frame);
        break;
    case ParamIds::kPanelSwitchTag:
        userSetParameter(ParamIds::kPanelSwitchTag, v);
        break;
    case EditorTags::kSetupMenu:
        runSetupAction(control);
        break;
    default:
        break;
    }
    if (!frame)
        return;
    // Read from the plot itself after the action has run, so the flag agrees with what the frame
    // holds. A skin without a plot counts as hidden.
    plugin->eqPlotHidden = (magnitudePlot && magnitudePlot->isVisible() && magnitudePlot->isAttached()) ? 0 : 1;
    if (t == ParamIds::kWaveToNoise) {
        // Hosts record edits of this id like any other parameter's.
        plugin->_setParamAutomated(ParamIds::kWaveToNoise,
                                   v > kWaveTypeThreshold && subOscSwitcher ? subOscSwitcher->getValue() : v);
        control->setDirty();
    } else if (t == ParamIds::kWaveChoiceTag) {
        userSetParameter(ParamIds::kWaveChoiceTag, v);
        if (v >= 0.5f) {
            // kFirstWaveType is 0.9201, just above the threshold of 0.92, so it selects a wave
            // type. If the control already stands above the threshold, its choice is kept and
            // nothing is sent.
            if (waveToNoiseControl && waveToNoiseControl->getValue() <= kWaveTypeThreshold)
                plugin->_setParamAutomated(ParamIds::kWaveToNoise, kFirstWaveType);
        } else {
            // 0.5 lies below the threshold, so the parameter leaves the wave types.
            plugin->_setParamAutomated(ParamIds::kWaveToNoise, 0.5f);
        }
        // The horn lines are cleared by the audio thread before its next
        // tick, so no old state sounds with the new wave.
        plugin->requestHornLineClear();
    }
    if (t != ParamIds::kPresetMenuTag && control != frame->getModalView() && control->isTypeOf("CParamDisplay")) {
        auto* font = new CFontDesc("Arial", control->getViewSize().height() - 3, kBoldFace);
        static_cast<CParamDisplay*>(control)->setFont(font);
        font->forget();
    }
}

void myEditor::filePresetParser(const char* const* paths, int32_t count)
{
    // Paths from an earlier call are dropped first. Those beyond kSlots are ignored.
    presetFilePaths.clear();
    for (int32_t k = 0; k < count && k < PresetPathTable::kSlots; k++)
        presetFilePaths.add(paths[k]);
    // The cast picks the overload below, as a bare nullptr would fit both. The table's own count
    // is passed, not the caller's, which may be larger.
    filePresetParser(static_cast<char*>(nullptr), presetFilePaths.count);
}

void myEditor::filePresetParser(char* path, int count)
{
    if (count < 1)
        return;
    // A path takes priority over the table, and count then only has to be at least 1. Without a
    // path the smaller number wins: a count of 5 with 3 stored paths reads 3 files.
    if (path)
        loadPresetIntoCurrentProgram(*plugin, path);
    else
        fillBankFromPresets(*plugin, presetFilePaths.paths(), count < presetFilePaths.count ? count : presetFilePaths.count);
}

void myEditor::stringTool(char* path, char* name)
{
    // Uses neither the frame nor the plug-in, so it does not need an open editor.
    if (!PresetFile::nameFromPath(path, name, 2048))
        MessageBox(0, "Path too long!", "Warning", 0);
}
