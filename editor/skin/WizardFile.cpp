/*
 * Loads the tag tree, checks its root and walks it once, adding a name per preset and a record per
 * usable setting to the caller's content. Records refer to names by index, so a name is pushed
 * before its settings. The first fault stops the walk with its message, and what was gathered up
 * to then is thrown away.
 */
#include "WizardFile.h"

#include "Ascii.h"
#include "KetCalc.h"
#include "MessageBox.h"
#include "truncSat.h"
#include "xmlReader.h"

#include <cfloat>
#include <memory>

namespace {

struct TreeDeleter {
    void operator()(xmltag_tag* t) const { freeTag(t); }
};

// With last set, the final one of repeated attributes wins, otherwise the first. Null means
// absent; an attribute without a value comes back as "" and still counts as present.
const char* attribute(const xmltag_tag* tag, const char* name, bool last)
{
    const char* found = nullptr;
    for (const xmltag_attr* a = tag->attributes; a; a = a->next)
        if (a->name && sameNameIgnoringCase(a->name, name)) {
            found = a->value ? a->value : "";
            if (!last)
                break;
        }
    return found;
}

// Evaluates an optional number attribute; false after the message.
bool number(const xmltag_tag* set, const char* name, const char* caption, KetCalc& calc, double& out)
{
    const char* text = attribute(set, name, false);
    if (!text)
        return true;
    int pos = 0;
    double value = 0;
    if (!calc.evaluate(text, &pos, &value)) {
        MessageBox(0, text, caption, 0);
        return false;
    }
    out = value;
    return true;
}

// The value in single precision; doubles beyond its range become its ends
// (the plug-in refuses what is not finite anyway).
float toFloat(double v)
{
    // Casting a double outside float's range is undefined, so the ends are cut off first: 1e300
    // becomes FLT_MAX.
    if (v > FLT_MAX)
        return FLT_MAX;
    if (v < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(v);
}

bool readPresets(const xmltag_tag* settings, KetCalc& calc, WizardContent& content)
{
    for (const xmltag_tag* preset = settings->children; preset; preset = preset->next) {
        if (!sameNameIgnoringCase(preset->name, "PRESET"))
            continue;
        const char* name = attribute(preset, "name", true);
        if (!name || !*name) {
            MessageBox(0, "Missing wizard preset name", "Skin error", 0);
            return false;
        }
        // The highest index handed out is 32766, which fits int16_t. Settings of later presets are
        // not evaluated, though a missing name there still fails the file.
        if (content.names.size() >= static_cast<size_t>(kMaxWizardPresets))
            continue;
        const int16_t entry = static_cast<int16_t>(content.names.size());
        content.names.push_back(name);
        for (const xmltag_tag* set = preset->children; set; set = set->next) {
            if (!sameNameIgnoringCase(set->name, "SET"))
                continue;
            double param = -1, value = 0.5;
            if (!number(set, "param", "Error evaluating wizard parameter", calc, param)
                || !number(set, "value", "Error evaluating wizard value", calc, value))
                return false;
            // Tested only after both expressions, so a bad value fails the file even in a setting
            // that would be ignored.
            const int32_t id = truncToInt(param);
            if (id == -1)
                continue;
            content.settings.push_back({entry, id, toFloat(value)});
        }
    }
    return true;
}

} // namespace

bool readWizardFile(const char* path, KetCalc& calc, WizardContent& content)
{
    content = WizardContent();
    std::unique_ptr<xmltag_tag, TreeDeleter> root(path ? readXML(path) : nullptr);
    if (!root) {
        MessageBox(0, "Error reading wizard file:", path ? path : "", 0);
        return false;
    }
    if (!sameNameIgnoringCase(root->name, "settings")) {
        MessageBox(0, "Missing <settings> tag in wizard file", "Skin error", 0);
        return false;
    }
    if (!readPresets(root.get(), calc, content)) {
        content = WizardContent();
        return false;
    }
    return true;
}
