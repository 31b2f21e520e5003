// The product editor: the skin editor plus everything only this synthesizer
// has (MIDI-learn covers, the setup and preset menus, the LFO, tuning,
// pluck and EQ-curve views, the held-note display), and the engine's side
// of the editor: it implements the hooks through which the plug-in reaches
// its editor. The plug-in makes exactly one, through create, in its
// constructor; the VST base owns it from then on.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "EditorHooks.h"
#include "HeldNotes.h"
#include "PresetPathTable.h"
#include "xmlGuiEditor.h"

class CPlectrane;
class CDisplay;
class ShowBitmap;
class ShowMagnitude;
class CTuningControl;
class CTuningBackground;
class CNoteDisplay;

class myEditor : public xmlGuiEditor, public EditorHooks {
public:
    class cLFOSmallViews;
    class CVerticalSwitchScaled;

    explicit myEditor(CPlectrane* plugin);
    ~myEditor() override;

    // The plug-in's editor factory.
    static EditorHooks* create(CPlectrane* plugin);

    bool open(void* window) override;
    // Opens as open does, on a layout already read (tests read theirs from
    // memory).
    bool openSkin(void* window, xmltag_tag* layout, CSkinHelper& helper);
    void close() override;
    void idle() override;

    // The skin engine's elements first, then the product's own, then the
    // rules that follow every element.
    int32_t parseGuiObject(char* name, CFactoryData* data, CSkinHelper* helper) override;
    void onPassiveObject(int32_t, CView*) override {}
    void userValueChanged(CDrawContext* context, CControl* control) override;

    // The engine's hooks.
    AEffEditor* vstEditor() override { return this; }
    void setParameter(int32_t id, float value) override { xmlGuiEditor::setParameter(id, value); }
    void setParamDirty(int32_t id) override { xmlGuiEditor::setParamDirty(id); }
    bool isEditorOpen() override { return isGuiOpen(); }
    void set_string_tuner_dirty() override;
    void set_horn_tuner_dirty() override;
    void set_magnitude_plot_dirty() override;
    void set_lfo_views_dirty() override;
    void midi_watcher(int32_t status, int32_t data1, int32_t data2) override;
    void updateOnlyNameDisplay() override;
    void updateMenu() override;
    void userSetParameter(int32_t id, float value) override;
    // Start-up: keeps the presets folder's paths and reads them into the bank.
    void filePresetParser(const char* const* paths, int32_t count) override;

    // Reads preset files: with a path, that one file into the current
    // program (count 1); without one (null), the first count paths of
    // presetFilePaths into programs 0, 1, 2 ...
    void filePresetParser(char* path, int count);
    // The preset name of a file path into name (at least 24 bytes); a path
    // longer than 2048 characters is refused with a warning and leaves name
    // as it was.
    void stringTool(char* path, char* name);

    // The views open made or the skin's product elements built; null when
    // the editor is closed or the skin has none. For tests and the actions.
    CControl* getGainMacroKnob() const { return gainMacroKnob; }
    CControl* getXmModifKnob() const { return xmModifKnob; }
    cLFOSmallViews* getLfoView(int32_t which) const { return which == 1 ? lfoView1 : lfoView2; }
    ShowBitmap* getPluckDisplay() const { return pluckDisplay; }
    ShowMagnitude* getMagnitudePlot() const { return magnitudePlot; }
    CTuningControl* getTuner(int32_t tag) const;
    CTuningBackground* getTuningBackground() const { return tuningBackground; }
    CNoteDisplay* getNoteDisplay() const { return noteDisplay; }
    CControl* getWaveToNoiseControl() const { return waveToNoiseControl; }
    CVerticalSwitchScaled* getSubOscSwitcher() const { return subOscSwitcher; }
    CControl* getSubOscToggle() const { return subOscToggle; }
    bool isSubOscShown() const { return subOscShown; }
    COptionMenu* getPresetMenu() const { return presetMenu; }
    CDisplay* getNameDisplay() const { return nameDisplay; }
    // The first held note, or -1 when none is held.
    int32_t firstHeldNote() const;

    // Value above which id 95 selects a noise-wave type (the switcher shows).
    static constexpr float kWaveTypeThreshold = 0.92f;
    static constexpr float kFirstWaveType = 0.9201f;

protected:
    struct ProductElements; // the builders of the product's skin elements (ProductElements.cpp)

    // What open does before the skin is read: closes an editor still open
    // and starts the rules' scan afresh.
    void beforeSkin();
    // What open adds once the skin is read: the covers, the setup menu,
    // the LFO views, the macro knobs and the fonts.
    bool afterSkin();
    void addMidiLearnCovers();
    void addSetupMenu();
    void addLfoViews();
    void applyFonts();
    // What follows every skin element: the knob mode of the tuning
    // switches and the choice between the two controls of id 95.
    void rulesAfterElement();
    // The preset menu's choice: the program its entry's number names.
    void choosePreset();
    // The setup menu's choice runs its action; the menu then shows its title.
    void runSetupAction(CControl* menu);
    // Shows the tuning panel (true) or the EQ panel in the lower part.
    void showTuningPanel(bool tuning);
    // Runs fn on a view pointer the audio thread may reach, only when the
    // lock is free: the audio thread never waits for the user interface.
    // Sets a view pointer that the audio thread's requests read.
    template <class T>
    void publish(T*& pointer, T* view)
    {
        std::lock_guard<std::mutex> lock(editorLock);
        pointer = view;
    }
    template <class Fn>
    void underEditorLock(Fn fn)
    {
        std::unique_lock<std::mutex> lock(editorLock, std::try_to_lock);
        if (lock.owns_lock())
            fn();
    }

    CPlectrane* plugin;
    // The preset files found in the presets folder at start-up.
    PresetPathTable presetFilePaths;

    // View pointers into the frame; null when the skin has no such view.
    CControl* gainMacroKnob = nullptr;
    CControl* xmModifKnob = nullptr;
    COptionMenu* presetMenu = nullptr;
    ShowBitmap* pluckDisplay = nullptr;
    ShowMagnitude* magnitudePlot = nullptr;
    CTuningControl* stringTuner = nullptr; // own reference
    CTuningControl* hornTuner = nullptr;   // own reference
    CNoteDisplay* noteDisplay = nullptr;
    CControl* waveToNoiseControl = nullptr;
    bool subOscShown = false;
    CControl* subOscToggle = nullptr;
    static constexpr int32_t kHeldNoteSlots = HeldNotes::kSlots;
    // Written by the MIDI watcher (audio thread), read by idle and the note
    // display (user-interface thread), through HeldNotes' atomic accesses.
    uint8_t heldNotes[kHeldNoteSlots] = {};
    int32_t heldNoteCount = 0;
    CDisplay* nameDisplay = nullptr;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    cLFOSmallViews* lfoView1 = nullptr;
    cLFOSmallViews* lfoView2 = nullptr;
    CTuningBackground* tuningBackground = nullptr; // own reference
    CVerticalSwitchScaled* subOscSwitcher = nullptr;
    CBitmap* subOscBitmap = nullptr;
    // How far the rules after the elements have looked into the frame, and
    // the first controls of ids 95 and 190 they found there.
    struct RulesScan {
        long scanned = 0;          // views looked at for the two first controls
        long knobModeScanned = 0;  // views looked at for the tuning switches
        CView* lastScanned = nullptr;
        CControl* first95 = nullptr;
        CControl* first190 = nullptr;
    };
    RulesScan rules;
    // Set by a program switch on another thread (the host may switch
    // programs or restore chunks on any thread): idle rebuilds the preset
    // menu on the frame's thread.
    std::atomic<bool> presetMenuStale{false};
    // Guards the view pointers that the audio thread reaches. The audio
    // thread only tries it: a redraw request that finds it taken is dropped
    // (the view is being released, or redrawn anyway), so the audio thread
    // never waits for the user-interface thread.
    std::mutex editorLock;
};
