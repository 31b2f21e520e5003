// The product editor: the skin editor plus everything only this synthesizer
// has (MIDI-learn covers, the setup and preset menus, the LFO, tuning,
// pluck and EQ-curve views, the held-note display), and the engine's side
// of the editor: it implements the hooks through which the plug-in reaches
// its editor. The plug-in makes exactly one, through create, in its
// constructor; the VST base owns it from then on.
#pragma once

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
    void close() override;
    void idle() override;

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

protected:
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
    // Guards the view pointers that the audio thread reaches. The audio
    // thread only tries it: a redraw request that finds it taken is dropped
    // (the view is being released, or redrawn anyway), so the audio thread
    // never waits for the user-interface thread.
    std::mutex editorLock;
};
