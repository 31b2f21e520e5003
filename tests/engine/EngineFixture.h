// A plug-in built directly (no host), with an editor stand-in that records
// what the engine asks of it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CPlectrane.h"
#include "EditorHooks.h"
#include "MessageBox.h"

// Gives engine tests a plug-in with no host callback, plus doubles that log requests instead of
// acting on them. RecordingEditor keeps the arguments of some calls in order and only counts
// others. The fixture connects no editor, so a test that wants these records must attach one
// itself. EngineTest already holds a MessageRecorder when SetUp builds the plug-in.
struct RecordingEditor : EditorHooks {
    std::vector<std::pair<int, float>> setParameters;
    std::vector<int> dirtyIds;
    std::vector<std::pair<int, float>> userParameters;
    int stringTunerDirty = 0, hornTunerDirty = 0, plotDirty = 0, lfoViewsDirty = 0;
    // parserCount starts at -1 so that a parser call with 0 paths differs from no call.
    int midiCalls = 0, nameDisplays = 0, menuUpdates = 0, parserCalls = 0, parserCount = -1;
    bool open = false;

    AEffEditor* vstEditor() override { return nullptr; }
    void setParameter(int32_t id, float value) override { setParameters.push_back({id, value}); }
    void setParamDirty(int32_t id) override { dirtyIds.push_back(id); }
    bool isEditorOpen() override { return open; }
    void set_string_tuner_dirty() override { stringTunerDirty++; }
    void set_horn_tuner_dirty() override { hornTunerDirty++; }
    void set_magnitude_plot_dirty() override { plotDirty++; }
    void set_lfo_views_dirty() override { lfoViewsDirty++; }
    void midi_watcher(int32_t, int32_t, int32_t) override { midiCalls++; }
    void updateOnlyNameDisplay() override { nameDisplays++; }
    void updateMenu() override { menuUpdates++; }
    void userSetParameter(int32_t id, float value) override { userParameters.push_back({id, value}); }
    std::vector<std::string> presetPaths;
    void filePresetParser(const char* const* paths, int32_t count) override
    {
        parserCalls++;
        parserCount = count;
        // Copies the strings, so the record outlives the caller's array.
        presetPaths.assign(paths, paths + count);
    }
    // Also puts open back to false; a test that needs an open editor must set it again.
    void clear() { *this = RecordingEditor{}; }
};

// Captures MessageBox calls for the life of the object.
struct MessageRecorder {
    std::vector<std::pair<std::string, std::string>> messages;
    MessageRecorder()
    {
        // The callback holds this object's address, so a recorder must stay where it was built.
        // The destructor installs nullptr rather than any earlier callback.
        MessageBoxRecorder::install([this](const std::string& text, const std::string& caption, int) {
            messages.push_back({text, caption});
        });
    }
    ~MessageRecorder() { MessageBoxRecorder::install(nullptr); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plug.reset(new CPlectrane(nullptr));
        plug->setSampleRate(44100.f);
        plug->setBlockSize(512);
    }
    std::unique_ptr<CPlectrane> plug;
    MessageRecorder quiet; // keep construction messages off the test output
};
