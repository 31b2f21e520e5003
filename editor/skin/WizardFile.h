// The wizard file "sound wizard.xml": named presets, each a list of
// parameter settings, that fill the skin's wizard menus.
//
//   <settings>
//     <PRESET name="Bright pluck"><SET param="26" value="0.2"/>...</PRESET>
//   </settings>
//
// param and value are expressions of the skin's evaluator (so the skin's
// constants may be used); param defaults to -1 (the setting is ignored),
// value to 0.5.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KetCalc;

struct WizardSetting {
    int16_t entry; // index of the preset's menu entry
    int32_t paramId;
    float value;
};

struct WizardContent {
    std::vector<std::string> names; // the menu entries, in file order
    std::vector<WizardSetting> settings;
};

// Entries past this are ignored: entry numbers are 16 bits wide.
constexpr int kMaxWizardPresets = 32767;

// Reads the file. On any fault it shows the fault's message and returns
// false, and content is left empty: a broken file adds no entry and no
// setting.
bool readWizardFile(const char* path, KetCalc& calc, WizardContent& content);
