// What the engine asks of its editor. The engine owns this interface; the
// product editor implements it. The engine calls it only while it has an
// editor object, and never holds a lock of its own around the calls.
#pragma once

#include <cstdint>

class AEffEditor;
class CPlectrane;

class EditorHooks {
public:
    virtual ~EditorHooks() = default;

    // The same object as the VST layer's editor, which the plug-in hands to
    // its base (the base owns and deletes it).
    virtual AEffEditor* vstEditor() = 0;

    // Skin engine: a parameter changed (the first control bound to it
    // follows), and the id is queued for the next idle redraw.
    virtual void setParameter(int32_t id, float value) = 0;
    virtual void setParamDirty(int32_t id) = 0;
    virtual bool isEditorOpen() = 0;

    // Product editor: redraw requests, each taken under the editor's lock.
    virtual void set_string_tuner_dirty() = 0;
    virtual void set_horn_tuner_dirty() = 0;
    virtual void set_magnitude_plot_dirty() = 0;
    virtual void set_lfo_views_dirty() = 0;

    // Every MIDI message, for the held-note display.
    virtual void midi_watcher(int32_t status, int32_t data1, int32_t data2) = 0;
    virtual void updateOnlyNameDisplay() = 0;
    virtual void updateMenu() = 0;
    // Editor tags that no ordinary control takes (the macro knobs).
    virtual void userSetParameter(int32_t id, float value) = 0;
    // Reads the preset files of the path table into the bank.
    virtual void filePresetParser(const char* const* paths, int32_t count) = 0;
};

// Makes the editor of a plug-in that is being constructed; null for none.
// The plug-in binary passes its editor's factory to the constructor; a
// plug-in made without one (the engine's own tests) has no editor.
using EditorFactory = EditorHooks* (*)(CPlectrane* plugin);
