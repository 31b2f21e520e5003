#include "myEditor.h"

#include "CNoteDisplay.h"
#include "CPlectrane.h"
#include "HeldNotes.h"
#include "MessageBox.h"
#include "PresetFile.h"
#include "PresetLoading.h"

myEditor::myEditor(CPlectrane* plugin) : xmlGuiEditor(plugin), plugin(plugin) {}

myEditor::~myEditor()
{
    std::lock_guard<std::mutex> lock(editorLock);
}

EditorHooks* myEditor::create(CPlectrane* plugin)
{
    return new myEditor(plugin);
}

bool myEditor::open(void* window)
{
    if (!xmlGuiEditor::open(window))
        return false;
    CRect size;
    if (frame) {
        frame->getSize(size);
        frameWidth = (int32_t)size.width();
        frameHeight = (int32_t)size.height();
    }
    plugin->eqPlotHidden = 0;
    return true;
}

void myEditor::close()
{
    plugin->eqPlotHidden = 1;
    {
        std::lock_guard<std::mutex> lock(editorLock);
        gainMacroKnob = xmModifKnob = waveToNoiseControl = subOscToggle = nullptr;
        presetMenu = nullptr;
        nameDisplay = nullptr;
        subOscBitmap = nullptr;
    }
    xmlGuiEditor::close();
}

void myEditor::idle()
{
    if (!isOpen())
        return;
    xmlGuiEditor::idle();
}

// The views these requests reach arrive with the tuning bars, the EQ-curve
// display and the LFO views; until then there is nothing to mark.
void myEditor::set_string_tuner_dirty() {}
void myEditor::set_horn_tuner_dirty() {}
void myEditor::set_magnitude_plot_dirty() {}
void myEditor::set_lfo_views_dirty() {}

// The audio thread's view of every MIDI message: the held notes, kept with
// the data bytes read as the engine plays them (seven bits, unsigned).
void myEditor::midi_watcher(int32_t status, int32_t data1, int32_t data2)
{
    if (!HeldNotes::watch(heldNotes, heldNoteCount, (uint8_t)status, (uint8_t)(data1 & 0x7F), (uint8_t)(data2 & 0x7F)))
        return;
    std::unique_lock<std::mutex> lock(editorLock, std::try_to_lock);
    if (lock.owns_lock() && noteDisplay)
        noteDisplay->setDirty();
}

void myEditor::updateOnlyNameDisplay() {}

void myEditor::updateMenu() {}

void myEditor::userSetParameter(int32_t id, float value)
{
    // The engine calls this from any thread; off the frame's thread the
    // call waits in the editor's queue for idle.
    if (!onFrameThread(EditorCall::kUserSetParameter, id, value))
        return;
}

void myEditor::filePresetParser(const char* const* paths, int32_t count)
{
    presetFilePaths.clear();
    for (int32_t k = 0; k < count && k < PresetPathTable::kSlots; k++)
        presetFilePaths.add(paths[k]);
    filePresetParser(static_cast<char*>(nullptr), presetFilePaths.count);
}

void myEditor::filePresetParser(char* path, int count)
{
    if (count < 1)
        return;
    if (path)
        loadPresetIntoCurrentProgram(*plugin, path);
    else
        fillBankFromPresets(*plugin, presetFilePaths.paths(), count < presetFilePaths.count ? count : presetFilePaths.count);
}

void myEditor::stringTool(char* path, char* name)
{
    if (!PresetFile::nameFromPath(path, name, 2048))
        MessageBox(0, "Path too long!", "Warning", 0);
}
