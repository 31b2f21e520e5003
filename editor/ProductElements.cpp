// The skin elements only this synthesizer knows: the pluck and EQ-curve
// displays, the tuning bars, the held-note display, the preset name display
// with its menu, and the wave-type switch of id 95. An element with a fault
// shows its message, adds nothing and the reading goes on.
#include "myEditor.h"

#include "Ascii.h"
#include "CBitmap.h"
#include "CDisplay.h"
#include "CFactoryData.h"
#include "CFrame.h"
#include "CNoteDisplay.h"
#include "CParamDisplay.h"
#include "COptionMenu.h"
#include "CPlectrane.h"
#include "CSkinHelper.h"
#include "CTuningBackground.h"
#include "CTuningControl.h"
#include "MessageBox.h"
#include "PresetMenu.h"
#include "ShowBitmap.h"
#include "ShowMagnitude.h"
#include "VerticalSwitchScaled.h"
#include "truncSat.h"

namespace {
// Positions and sizes beyond this cannot come from a skin's bitmaps.
constexpr double kMaxCoordinate = 1 << 20;
// Positions of the wave-type switch: one image each, at most this many.
constexpr int32_t kMaxSwitchEntries = 4096;
constexpr const char* kSwitcherBitmap = "x5vswitch.png";
} // namespace

struct myEditor::ProductElements {
    myEditor& ed;
    const char* name;
    CFactoryData* data;
    CSkinHelper* helper;
    bool ok = true;

    void error(const char* tag)
    {
        char text[256];
        snprintf(text, sizeof text, "Error calculating value of tag %s for object %s", tag, name);
        MessageBox(0, text, "Skin Error", 0);
        ok = false;
    }
    double number(const char* tag)
    {
        double v = 0;
        if (ok && wantTag(name, tag, data, true, false, &v, helper) != 1)
            ok = false;
        return v;
    }
    double coordinate(const char* tag)
    {
        const double v = number(tag);
        if (ok && !(v > -kMaxCoordinate && v < kMaxCoordinate))
            error(tag);
        return ok ? v : 0;
    }
    int32_t integer(const char* tag) { return truncToInt(number(tag)); }
    CRect rectangle()
    {
        const double x = coordinate("x"), y = coordinate("y"), w = coordinate("w"), h = coordinate("h");
        return CRect(truncToInt(x), truncToInt(y), truncToInt(x + w), truncToInt(y + h));
    }
    // A required attribute's presence (its text is read later).
    void require(const char* tag)
    {
        char text[FactoryRecord::kValueSize] = {};
        if (ok && wantTag(name, tag, data, false, false, text, helper) != 1)
            ok = false;
    }
    // An optional bitmap: null when missing; a named bitmap that cannot be
    // loaded fails the element.
    CBitmap* optionalBitmap(const char* tag)
    {
        char file[FactoryRecord::kValueSize] = {};
        const int32_t r = ok ? wantTag(name, tag, data, false, true, file, helper) : -1;
        if (r == 0)
            ok = false;
        if (r != 1)
            return nullptr;
        CBitmap* b = helper->loadBitmap(file);
        if (!b) {
            MessageBox(0, file, "Bitmap not found", 0);
            ok = false;
        }
        return b;
    }
    bool needFrame()
    {
        if (ed.frame)
            return true;
        char text[256];
        snprintf(text, sizeof text, "Missing tag %s for object %s", "background", name);
        MessageBox(0, text, "Skin Error", 0);
        return ok = false;
    }

    int32_t pluckDisplay()
    {
        if (!needFrame())
            return 0;
        const CRect r = rectangle();
        const int32_t id = integer("id");
        CBitmap* bk = optionalBitmap("bitmap_bk");
        if (!ok)
            return 0;
        auto* view = new ShowBitmap(ed.plugin, r, &ed, id, bk);
        ed.frame->addView(view);
        view->setDirty();
        ed.pluckDisplay = view;
        return 1;
    }

    int32_t eqDisplay()
    {
        if (!needFrame())
            return 0;
        const CRect r = rectangle();
        number("id");
        if (!ok)
            return 0;
        auto* view = new ShowMagnitude(ed.plugin, r, EditorTags::kEqCurveView, nullptr);
        ed.frame->addView(view);
        view->setDirty();
        ed.publish(ed.magnitudePlot, view);
        ed.plugin->eqPlotHidden = 0;
        return 1;
    }

    int32_t tuning()
    {
        if (!needFrame())
            return 0;
        const CRect r = rectangle();
        const int32_t id = integer("id"), base = integer("base"), count = integer("count");
        if (ok && (base < 0 || base >= ParamIds::kHostCount))
            error("base");
        if (ok && (count < 1 || base + count > ParamIds::kHostCount))
            error("count");
        CBitmap* bk = ed.tuningBackground ? nullptr : optionalBitmap("bitmap_bk");
        if (!ok)
            return 0;
        if (bk) {
            const CCoord h = ed.frameHeight;
            ed.tuningBackground = new CTuningBackground(CRect(0, h - bk->getHeight(), bk->getWidth(), h), nullptr,
                                                        EditorTags::kTuningBackground, bk);
        }
        auto* bars = new CTuningControl(ed.plugin, base, count, r, &ed, id);
        // The editor holds the bars while the tuning panel is hidden; bars
        // of any other id are never shown.
        CTuningControl** slot =
            id == EditorTags::kStringTuner ? &ed.stringTuner : id == EditorTags::kHornTuner ? &ed.hornTuner : nullptr;
        if (!slot) {
            bars->forget();
            return 1;
        }
        CTuningControl* old = *slot;
        ed.publish(*slot, bars);
        if (old)
            old->forget();
        return 1;
    }

    int32_t noteDisplay()
    {
        if (!needFrame())
            return 0;
        const CRect r = rectangle();
        const int32_t id = integer("id");
        require("fontcolor");
        require("backcolor");
        if (!ok)
            return 0;
        // The colours are read as every display's are.
        CParamDisplay colours(r);
        ed.parseParamDisplayStockProperties(&colours, name, data, helper);
        auto* view = new CNoteDisplay(r, &ed, id, ed.heldNotes, ed.heldNoteCount, colours.getBackColor(),
                                      colours.getFontColor());
        ed.frame->addView(view);
        ed.publish(ed.noteDisplay, view);
        return 1;
    }

    int32_t presetsDisplay()
    {
        if (!needFrame())
            return 0;
        const CRect r = rectangle();
        require("fontcolor");
        if (!ok)
            return 0;
        auto* display = new CDisplay(r, nullptr, 0);
        ed.parseParamDisplayStockProperties(display, name, data, helper);
        display->setTransparency(true);
        display->setBackground(ed.backgroundBitmap);
        display->setBackOffset(CPoint(r.left, r.top));
        display->setTag(EditorTags::kPresetNameDisplay);
        display->setMouseEnabled(true);
        display->setListener(&ed);

        auto* menu = new COptionMenu(r, &ed, ParamIds::kPresetMenuTag, nullptr, nullptr, kPresetMenuStyle);
        menu->setFontColor(display->getFontColor());
        menu->setTransparency(true);
        menu->setBackground(ed.backgroundBitmap);
        menu->setBackOffset(CPoint(r.left, r.top));
        ed.frame->addView(menu);
        ed.frame->addView(display);
        ed.presetMenu = menu;
        ed.nameDisplay = display;
        return 1;
    }

    int32_t subOscSwitcher()
    {
        if (!needFrame())
            return 0;
        const double x = coordinate("x"), y = coordinate("y");
        const int32_t entries = integer("entries");
        if (ok && (entries < 1 || entries > kMaxSwitchEntries))
            error("entries");
        if (!ok)
            return 0;
        if (ed.subOscSwitcher)
            return 1;
        if (!ed.subOscBitmap) {
            // From the skin being read (the same folder); the editor keeps
            // its own reference until close.
            if (CBitmap* b = helper->loadBitmap(kSwitcherBitmap)) {
                b->remember();
                ed.subOscBitmap = b;
            }
        }
        if (!ed.subOscBitmap) {
            MessageBox(0, "x5vswitch.png missing", "Warning!", 0);
            return 0;
        }
        const CCoord imageHeight = ed.subOscBitmap->getHeight() / entries;
        if (imageHeight < 1) {
            error("entries");
            return 0;
        }
        const CRect r(truncToInt(x), truncToInt(y), truncToInt(x) + ed.subOscBitmap->getWidth(),
                      truncToInt(y) + imageHeight);
        auto* sw = new CVerticalSwitchScaled(r, &ed, ParamIds::kWaveToNoise, entries, imageHeight, entries,
                                             ed.subOscBitmap, CPoint(0, 0));
        ed.frame->addView(sw);
        sw->setVisible(false);
        ed.subOscSwitcher = sw;
        return 1;
    }
};

int32_t myEditor::parseGuiObject(char* name, CFactoryData* data, CSkinHelper* helper)
{
    int32_t result = xmlGuiEditor::parseGuiObject(name, data, helper);
    auto refreshSize = [this] {
        if (frame) {
            CRect size;
            frame->getSize(size);
            frameWidth = (int32_t)size.width();
            frameHeight = (int32_t)size.height();
        }
    };
    refreshSize();
    if (result == -1 && name && data && helper) {
        ProductElements e{*this, name, data, helper};
        const struct {
            const char* element;
            int32_t (ProductElements::*build)();
        } table[] = {
            {"PluckDisplay", &ProductElements::pluckDisplay},
            {"AP_EQ_Display", &ProductElements::eqDisplay},
            {"Tuning", &ProductElements::tuning},
            {"NoteDisplay", &ProductElements::noteDisplay},
            {"PresetsDisplay", &ProductElements::presetsDisplay},
            {"Sub_Osc_Switcher", &ProductElements::subOscSwitcher},
        };
        for (const auto& entry : table)
            if (sameNameIgnoringCase(name, entry.element)) {
                result = (e.*entry.build)();
                if (result == 0)
                    return 0;
                break;
            }
    }
    if (frame)
        rulesAfterElement();
    return result;
}
