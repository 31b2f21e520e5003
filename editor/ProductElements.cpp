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
#include "ElementAttributes.h"
#include "MessageBox.h"
#include "PresetMenu.h"
#include "ShowBitmap.h"
#include "ShowMagnitude.h"
#include "VerticalSwitchScaled.h"
#include "truncSat.h"

namespace {
// Positions of the wave-type switch: one image each, at most this many.
constexpr int32_t kMaxSwitchEntries = 4096;
// A fixed name, since the element has no attribute for its image; the number of images in it comes
// from entries.
constexpr const char* kSwitcherBitmap = "x5vswitch.png";
} // namespace

// Builds one element and lives only for that call. Each builder returns 1 when the element is
// dealt with and 0 when it failed. A builder reads its attributes first, whatever their outcome,
// and tests ok before it creates a view, so a faulty element leaves no half-made view in the
// frame.
struct myEditor::ProductElements : ElementAttributes {
    myEditor& ed;

    bool needFrame() { return ElementAttributes::needFrame(ed.frame != nullptr); }
    // An optional bitmap: null when missing; a named bitmap that cannot be
    // loaded fails the element.
    CBitmap* optionalBitmap(const char* tag) { return bitmap(tag, false, nullptr); }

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
        // Read only so that a missing or bad id fails the element. The value is dropped, because
        // the view gets the fixed tag kEqCurveView whatever the skin says.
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
        // The whole run base .. base + count - 1 must lie within the host's parameters: with base
        // at kHostCount - 12, a count of 12 passes and 13 fails. Testing ok first keeps a range
        // error from being raised on numbers that were not read properly.
        if (ok && (base < 0 || base >= ParamIds::kHostCount))
            calculationError("base");
        if (ok && (count < 1 || base + count > ParamIds::kHostCount))
            calculationError("count");
        // The background is shared by the Tuning elements: the first one that names a bitmap
        // supplies it, and from then on the attribute is not even looked at.
        CBitmap* bk = ed.tuningBackground ? nullptr : optionalBitmap("bitmap_bk");
        if (!ok)
            return 0;
        if (bk) {
            // Places the picture at the left and bottom edges of the frame: in a frame 600 high, a
            // bitmap 200 high covers 400 to 600. This needs the current frameHeight, which
            // parseGuiObject refreshes before it calls a builder.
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
            // Nothing else holds these bars, so they are released here. The element still counts
            // as handled and the skin goes on loading.
            bars->forget();
            return 1;
        }
        // A second element with the same id replaces the first. The old pointer is saved before
        // the slot changes and released only after the new bars are published, so the slot does
        // not lead to released bars in between.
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
        // This display on the stack only carries the parsed properties: its two colours go to the
        // note display and it is never added to the frame.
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
        // These settings follow the stock properties, so they win over anything the skin gave for
        // the same settings.
        display->setTransparency(true);
        display->setBackground(ed.backgroundBitmap);
        // The background is the editor's whole picture. Offsetting it by the display's own corner
        // makes a display at (120, 40) paint the part of the picture that starts at (120, 40), so
        // it blends in with its surroundings.
        display->setBackOffset(CPoint(r.left, r.top));
        display->setTag(EditorTags::kPresetNameDisplay);
        display->setMouseEnabled(true);
        display->setListener(&ed);

        auto* menu = new COptionMenu(r, &ed, ParamIds::kPresetMenuTag, nullptr, nullptr, kPresetMenuStyle);
        // The menu copies the colour the display got from the skin, so the display has to be
        // parsed before this.
        menu->setFontColor(display->getFontColor());
        menu->setTransparency(true);
        menu->setBackground(ed.backgroundBitmap);
        menu->setBackOffset(CPoint(r.left, r.top));
        // The order of the two matters: they share one rectangle, and the view added last lies on
        // top. The name is therefore drawn over the menu and gets the clicks first.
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
            calculationError("entries");
        if (!ok)
            return 0;
        // The editor has one such switch. A repeated element is accepted after its attributes are
        // checked, but adds nothing.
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
        // The images are stacked vertically, so each gets an equal share: a bitmap 120 high with 4
        // entries gives 30. With 200 entries less than one pixel would be left, which the next
        // test rejects.
        const CCoord imageHeight = ed.subOscBitmap->getHeight() / entries;
        if (imageHeight < 1) {
            calculationError("entries");
            return 0;
        }
        // The corner is truncated before the size is added, so a fractional position such as 10.7
        // shifts the switch to 10 and leaves its width and height exact.
        const CRect r(truncToInt(x), truncToInt(y), truncToInt(x) + ed.subOscBitmap->getWidth(),
                      truncToInt(y) + imageHeight);
        auto* sw = new CVerticalSwitchScaled(r, &ed, ParamIds::kWaveToNoise, entries, imageHeight, entries,
                                             ed.subOscBitmap, CPoint(0, 0));
        ed.frame->addView(sw);
        // The switch enters the frame hidden and stays out of sight until other code makes it
        // visible.
        sw->setVisible(false);
        ed.subOscSwitcher = sw;
        return 1;
    }
};

// The general reader gets each element first, and only what it answers with -1 is looked up among
// the product's own elements. A name found in neither place leaves the result at -1.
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
    // Comes after the general reader, which may have just created or resized the frame, and before
    // the builders, which position things by frameHeight.
    refreshSize();
    if (result == -1 && name && data && helper) {
        ProductElements e{{name, data, helper}, *this};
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
                // A failed product element leaves at once, so rulesAfterElement does not run for
                // it. It does run after the general reader's elements, whatever their result.
                if (result == 0)
                    return 0;
                break;
            }
    }
    if (frame)
        rulesAfterElement();
    return result;
}
