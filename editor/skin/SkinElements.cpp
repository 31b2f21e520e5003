// The elements of a skin file: each builds one control, display or menu on
// the editor's frame, or a setting of the editor. An element with a fault
// shows its message, adds nothing and the reading goes on.
#include "xmlGuiEditor.h"

#include "Ascii.h"
#include "CAbout.h"
#include "CButtons.h"
#include "CDisplay.h"
#include "CFactoryData.h"
#include "CFrame.h"
#include "CKnob.h"
#include "COptionMenu.h"
#include "CParamDisplayLink.h"
#include "CPlectrane.h"
#include "CSkinHelper.h"
#include "CSlider.h"
#include "CSplashScreen.h"
#include "CSwitches.h"
#include "ElementAttributes.h"
#include "CVuMeter.h"
#include "MessageBox.h"
#include "ParamId.h"
#include "Platform.h"
#include "SkinConstants.h"
#include "truncSat.h"
#include "WizardFile.h"
#include "xmlReader.h"

#include <cstdio>
#include <string>

namespace {
// Ids from 0 to this one have a value to read from the effect; commonSteps and optionmenu leave
// other ids without one.
constexpr int32_t kLastParameter = ParamIds::kHostCount - 1;
constexpr int32_t kLastLinkableId = ParamIds::kNoEffect; // the last id a display may show
} // namespace

// One element being built: the editor it builds on and its attributes.
struct xmlGuiEditor::Elements : ElementAttributes {
    xmlGuiEditor& ed;

    // The frame exists only after background() has run outside the measuring pass, so the
    // background element must come before the controls in the skin.
    bool needFrame() { return ElementAttributes::needFrame(ed.frame != nullptr); }

    // What every value control does once built: into the frame, the
    // parameter's value, the default value.
    void commonSteps(CControl* control, int32_t id, bool onOff = false)
    {
        // The value has to be set before the default is parsed, because parseControlDefault falls
        // back to the control's current value. With onOff the value snaps to an end: 0.5 becomes 1
        // and 0.49 becomes 0.
        ed.frame->addView(control);
        if (id >= 0 && id <= kLastParameter) {
            const float v = static_cast<CPlectrane*>(ed.effect)->_getParam(id);
            control->setValue(onOff ? (v >= 0.5f ? 1.f : 0.f) : v);
        }
        parseControlDefault(name, data, control, helper);
    }

    // The names stay in the evaluator of this reading, so they serve the attributes of elements
    // built later, not those already built. An element without text adds nothing.
    int32_t constants()
    {
        readConstants(data->text, helper->calc);
        return 1;
    }

    int32_t background()
    {
        // A missing file name is not a fault here: the element is passed over with result 1 and no
        // message.
        const char* file = data->get("filename");
        // A second background would replace the frame under the controls.
        if (!file || ed.backgroundBitmap)
            return 1;
        CBitmap* bmp = helper->loadBitmap(file);
        if (!bmp) {
            MessageBox(0, file, "Bitmap not found", 0);
            return 0;
        }
        const CCoord w = bmp->getWidth(), h = bmp->getHeight();
        ed.backgroundBitmap = bmp;
        ed.rect.top = 0;
        ed.rect.left = 0;
        ed.rect.bottom = (VstInt16)h;
        ed.rect.right = (VstInt16)w;
        // Measuring needs only the size now held in ed.rect, so no frame is made on the system
        // window.
        if (helper->measuringPass)
            return 1;
        // The frame starts one pixel taller than the picture, so the setSize below really changes
        // its height from h + 1 to h.
        ed.frame = new CFrame(CRect(0, 0, w, h + 1), helper->systemWindow, &ed);
        ed.frame->setBackground(bmp);
        ed.frame->setSize(w, h);
        ed.frame->setMouseableArea(CRect(0, 0, w, h));
        ed.frame->invalid();
        for (long i = 0; i < ed.frame->getNbViews(); ++i)
            ed.frame->getView(i)->parentSizeChanged();
        return 1;
    }

    int32_t update()
    {
        // The braces fix the order of reading, src before dst. If one fails, the zeros that stand
        // in for it are thrown away by the check on ok.
        const UpdatePair pair = {integer("src"), integer("dst")};
        if (!ok)
            return 0;
        ed.updatePairs.append(pair);
        return 1;
    }

    int32_t slider()
    {
        if (!needFrame())
            return 0;
        const double x = coordinate("x"), y = coordinate("y"), len = coordinate("len");
        const int32_t id = integer("id");
        const int32_t style = truncToInt(optional("style", 9));
        // Without offsets the background is taken from the slider's own position, which matches
        // the editor's picture when that is the fallback for bitmap_bk.
        const double xoff = optional("xoff", x), yoff = optional("yoff", y);
        CBitmap* back = bitmap("bitmap_bk", false, ed.backgroundBitmap);
        CBitmap* handle = bitmap("bitmap_handle", true, nullptr);
        // One check is enough for the reads above: after the first fault the remaining ones return
        // at once without a message, so the user sees one fault per element. Past this point the
        // required handle is not null.
        if (!ok)
            return 0;
        const bool vertical = (style & kVertical) != 0;
        const double hw = handle->getWidth(), hh = handle->getHeight();
        CRect r;
        long from, to;
        // from and to bound the handle's leading edge, so its length is taken off the end. With y
        // 10, len 100 and a handle 20 high, the slider covers 10 to 110 and the handle's top moves
        // from 10 to 90. The sums are formed before truncation, so fractions of both parts count.
        if (vertical) {
            r = CRect(truncToInt(x), truncToInt(y), truncToInt(x + hw), truncToInt(y + len));
            from = truncToInt(y);
            to = truncToInt(y + len - hh);
        } else {
            r = CRect(truncToInt(x), truncToInt(y), truncToInt(x + len), truncToInt(y + hh));
            from = truncToInt(x);
            to = truncToInt(x + len - hw);
        }
        // A handle as long as the slider leaves it no travel to divide.
        if (to <= from) {
            calculationError("len");
            return 0;
        }
        handle->setTransparentColor(kGreenCColor);
        CSlider* s = new CSlider(r, &ed, id, from, to, handle, back, CPoint(truncToInt(xoff), truncToInt(yoff)),
                                 style);
        commonSteps(s, id);
        handle->setNoAlpha(true);
        s->setTransparency(true);
        return 1;
    }

    int32_t knob()
    {
        if (!needFrame())
            return 0;
        const CRect r = rectangle();
        const int32_t id = integer("id");
        // A missing stackbmp reads as false and gives a plain knob.
        const bool stacked = flag("stackbmp");
        const double xoff = optional("xoff", r.left), yoff = optional("yoff", r.top);
        CBitmap* back = bitmap("bitmap_bk", false, ed.backgroundBitmap);
        // Read as optional because a plain knob can do without a handle; the stacked kind checks
        // for it below.
        CBitmap* handle = bitmap("bitmap_handle", false, nullptr);
        // Kept apart from the flag's value so that a knob without the attribute keeps the
        // transparency its class gives it, while an explicit "n" turns it off.
        bool transparentGiven = false;
        const bool transparent = flag("transparent", &transparentGiven);
        if (!ok)
            return 0;
        const CPoint offset(truncToInt(xoff), truncToInt(yoff));
        CKnob* k;
        if (stacked) {
            if (!handle) {
                error("Missing tag %s for object %s", "bitmap_handle");
                return 0;
            }
            // The height of the element is the height of one image in the strip: with h 40, a
            // bitmap 1280 high holds 32 images, and rows left over are ignored. A height of zero
            // or less must not reach the division, and an h taller than the bitmap gives no image,
            // so both are refused as a fault in h.
            const long imageHeight = r.bottom - r.top;
            const long images = imageHeight > 0 ? handle->getHeight() / imageHeight : 0;
            if (images < 1) {
                calculationError("h");
                return 0;
            }
            handle->setTransparentColor(kGreenCColor);
            k = new CAnimKnob(r, &ed, id, images, imageHeight, handle, offset);
        } else {
            if (handle)
                handle->setTransparentColor(kGreenCColor);
            k = new CKnob(r, &ed, id, back, handle, offset);
        }
        if (transparentGiven)
            k->setTransparency(transparent);
        commonSteps(k, id);
        return 1;
    }

    // A bitmap of two images stacked vertically, off above on.
    int32_t onoff()
    {
        if (!needFrame())
            return 0;
        const CPoint p = point();
        const int32_t id = integer("id");
        CBitmap* bmp = bitmap("bitmap_handle", true, nullptr, "KETSKIN: Bitmap not found");
        if (!ok)
            return 0;
        bmp->setTransparentColor(kGreenCColor);
        // The button covers one of the two images: a bitmap 60 high gives a button 30 high.
        const CRect r(p.h, p.v, p.h + bmp->getWidth(), p.v + bmp->getHeight() / 2);
        // The parameter's value is snapped to 0 or 1, since the button has no image for anything
        // between.
        commonSteps(new COnOffButton(r, &ed, id, bmp, 0), id, true);
        return 1;
    }

    int32_t autodisp()
    {
        if (!needFrame())
            return 0;
        const CRect r = rectangle();
        // id becomes the view's tag, while link below is the parameter whose text is shown; the
        // two may differ.
        const int32_t id = integer("id");
        const int32_t style = truncToInt(optional("style", 0));
        const int32_t link = integer("link");
        // ok is tested first so that a link that failed to evaluate, which has shown its message,
        // does not show a second one.
        if (ok && (link < 0 || link > kLastLinkableId)) {
            MessageBox(0, "Error attempting to link a display to an invalid parameter id", "Skin Error", 0);
            return 0;
        }
        CBitmap* back = bitmap("bitmap_bk", false, nullptr);
        if (!ok)
            return 0;
        CParamDisplayLink* d = new CParamDisplayLink(ed.effect, link, r, id, back, style);
        ed.parseParamDisplayStockProperties(d, name, data, helper);
        // The editor keeps the display in this list besides the frame. No value is set here, as
        // the display asks the effect for its text when drawn.
        ed.displayLinks.append(d);
        ed.frame->addView(d);
        return 1;
    }

    // Makes the display but leaves setting its tag and adding it to the frame to the caller. id
    // must not be null when withId is true. Null is returned after a fault that has been shown.
    CDisplay* textDisplay(bool withId, int32_t* id)
    {
        if (!needFrame())
            return nullptr;
        const CRect r = rectangle();
        if (withId)
            *id = integer("id");
        const int32_t style = truncToInt(optional("style", 0));
        CBitmap* back = bitmap("bitmap_bk", false, nullptr);
        if (!ok)
            return nullptr;
        CDisplay* d = new CDisplay(r, back, style);
        ed.parseParamDisplayStockProperties(d, name, data, helper);
        return d;
    }

    int32_t display()
    {
        int32_t id = 0;
        CDisplay* d = textDisplay(true, &id);
        if (!d)
            return 0;
        d->setTag(id);
        ed.frame->addView(d);
        return 1;
    }

    int32_t anydisp()
    {
        CDisplay* d = textDisplay(false, nullptr);
        if (!d)
            return 0;
        d->setTag(EditorTags::kAnyParamDisplay);
        // The display has no parameter of its own, so it takes no mouse input.
        d->setMouseEnabled(false);
        ed.frame->addView(d);
        // If a skin has several of these, they all stay in the frame but the editor remembers the
        // last one read.
        ed.anyDisp = d;
        return 1;
    }

    int32_t optionmenu()
    {
        if (!needFrame())
            return 0;
        const CRect r = rectangle();
        const int32_t id = integer("id");
        const int32_t style = truncToInt(optional("style", 0));
        CBitmap* back = bitmap("bitmap_bk", false, nullptr);
        CBitmap* active = bitmap("bitmap_bk_active", false, nullptr);
        if (!ok)
            return 0;
        COptionMenu* menu = new COptionMenu(r, &ed, id, back, active, style);
        const xmltag_tag* element = data->tag;
        // Entries written in the skin replace the editor's own: initMenu fills the menu only when
        // the element has no child elements at all.
        if (!element || !element->children) {
            ed.initMenu(menu, id);
        } else {
            for (const xmltag_tag* list = element->children; list; list = list->next) {
                if (!sameNameIgnoringCase(list->name, "list"))
                    continue;
                // Only the first list is used. An entry without text is still added as an empty
                // line, because the position of an entry decides its value and dropping one would
                // shift those after it.
                for (const xmltag_tag* entry = list->children; entry; entry = entry->next)
                    if (sameNameIgnoringCase(entry->name, "entry"))
                        menu->addEntry(entry->text ? entry->text : "");
                break;
            }
        }
        if (id >= 0 && id <= kLastParameter) {
            // Menus do not go through commonSteps: their value is an entry's position and not a
            // number from 0 to 1, so it is worked out here and no default is parsed.
            ed.menuDirectTags.append(id);
            // The entry the value stands for, cut toward zero (later
            // updates round), held to the entries.
            const long n = menu->getNbEntries();
            const float v = static_cast<CPlectrane*>(ed.effect)->_getParam(id);
            // With five entries and a parameter value of 0.7, 4 * 0.7 is 2.8 and entry 2 is
            // chosen; a value of 1 gives entry 4, the last.
            long index = truncToInt((float)(n - 1) * v);
            index = index > n - 1 ? n - 1 : (index < 0 ? 0 : index);
            menu->setValue((float)index);
        }
        ed.parseParamDisplayStockProperties(menu, name, data, helper);
        ed.frame->addView(menu);
        return 1;
    }

    int32_t skinselector()
    {
        if (!needFrame())
            return 0;
        const CRect r = rectangle();
        // The results of this read and of the one for bitmap_bk_active are not kept, but a style
        // that cannot be evaluated or a named bitmap that cannot be loaded still fails the
        // element.
        optional("style", 0);
        CBitmap* back = bitmap("bitmap_bk", false, nullptr);
        bitmap("bitmap_bk_active", false, nullptr);
        if (!ok)
            return 0;
        ed.frame->addView(new CKickButton(r, &ed, EditorTags::kSkinSelector, back, CPoint(0, 0)));
        return 1;
    }

    // Builds vswitch and hswitch, which differ only in the class of the control; the images are
    // stacked from top to bottom in both.
    int32_t switchElement(bool vertical)
    {
        if (!needFrame())
            return 0;
        const CPoint p = point();
        const int32_t id = integer("id");
        const int32_t entries = integer("entries");
        CBitmap* strip = bitmap("bitmap_handle", true, nullptr);
        if (!ok)
            return 0;
        // A strip 90 high with 3 entries gives images 30 high. Zero or negative entries must not
        // reach the division, and more entries than pixel rows would give images of no height, so
        // both are reported as a fault in entries.
        const long imageHeight = entries > 0 ? strip->getHeight() / entries : 0;
        if (imageHeight < 1) {
            calculationError("entries");
            return 0;
        }
        strip->setTransparentColor(kGreenCColor);
        const CRect r(p.h, p.v, p.h + strip->getWidth(), p.v + imageHeight);
        CControl* c;
        if (vertical)
            c = new CVerticalSwitch(r, &ed, id, entries, imageHeight, entries, strip, CPoint(0, 0));
        else
            c = new CHorizontalSwitch(r, &ed, id, entries, imageHeight, entries, strip, CPoint(0, 0));
        commonSteps(c, id);
        return 1;
    }

    int32_t kick()
    {
        if (!needFrame())
            return 0;
        const CPoint p = point();
        const int32_t id = integer("id");
        CBitmap* bmp = bitmap("bitmap_handle", true, nullptr, "KETSKIN: Bitmap not found");
        bool transparentGiven = false;
        const bool transparent = flag("transparent", &transparentGiven);
        if (!ok)
            return 0;
        bmp->setTransparentColor(kGreenCColor);
        // The bitmap holds two images, one above the other, and the button is as high as one of
        // them.
        const CCoord imageHeight = bmp->getHeight() / 2;
        const CRect r(p.h, p.v, p.h + bmp->getWidth(), p.v + imageHeight);
        CKickButton* k = new CKickButton(r, &ed, id, imageHeight, bmp, CPoint(0, 0));
        if (transparentGiven)
            k->setTransparency(transparent);
        // Added directly and not through commonSteps, so neither a parameter value nor a "default"
        // attribute is read for this button.
        ed.frame->addView(k);
        return 1;
    }

    int32_t about()
    {
        if (!needFrame())
            return 0;
        const CRect zone = rectangle();
        CBitmap* picture = bitmap("bitmap_pop", true, nullptr, "KETSKIN: Bitmap not found");
        if (!ok)
            return 0;
        // The editor has room for four about screens.
        if (ed.aboutCount >= kMaxAbout)
            return 1;
        // The background bitmap cannot be null here: needFrame has passed, and background() sets
        // the bitmap before it makes the frame.
        const int32_t bw = (int32_t)ed.backgroundBitmap->getWidth(), bh = (int32_t)ed.backgroundBitmap->getHeight();
        const int32_t pw = (int32_t)picture->getWidth(), ph = (int32_t)picture->getHeight();
        // Centres the picture on the background: 400 wide on 600 starts at 100. A picture larger
        // than the background gets a negative start and sticks out equally on both sides.
        const int32_t left = (bw - pw) / 2, top = (bh - ph) / 2;
        CRect popup(left, top, left + pw, top + ph);
        // The tag and the slot in aboutSplash both come from the count, so it may be raised only
        // after both are used.
        const long tag = EditorTags::kFirstAbout + ed.aboutCount;
        CSplashScreen* splash = nullptr;
        if (ed.aboutCount == 0) {
            // The first about screen shows the about box with its text and
            // web link; the box closes itself through the splash screen.
            CAbout* box = new CAbout(popup, picture);
            // The two refer to each other, so the box is made first for the splash screen's
            // constructor and gets its listener afterwards.
            splash = new CSplashScreen(zone, &ed, tag, box);
            box->setListener(splash);
            // Gives up the reference held since the box was created, so box must not be used after
            // this line.
            box->forget();
        } else {
            splash = new CSplashScreen(zone, &ed, tag, picture, popup, CPoint(0, 0));
        }
        ed.aboutSplash[ed.aboutCount] = splash;
        ed.frame->addView(splash);
        ++ed.aboutCount;
        return 1;
    }

    int32_t vumeter()
    {
        if (!needFrame())
            return 0;
        const CPoint p = point();
        const int32_t id = integer("id");
        const int32_t leds = integer("leds");
        const int32_t style = integer("style");
        CBitmap* off = bitmap("bitmap_off", true, nullptr);
        CBitmap* on = bitmap("bitmap_on", true, nullptr);
        if (!ok)
            return 0;
        // Zero or negative leds are refused before the meter is made.
        if (leds < 1) {
            calculationError("leds");
            return 0;
        }
        on->setTransparentColor(kGreenCColor);
        // The size comes from the lit bitmap alone, so that one decides the area the meter covers.
        const CRect r(p.h, p.v, p.h + on->getWidth(), p.v + on->getHeight());
        CVuMeter* meter = new CVuMeter(r, on, off, leds, style);
        ed.frame->addView(meter);
        // The id is not set as a tag on the meter; it goes to the editor together with the meter.
        ed.onPassiveObject(id, meter);
        return 1;
    }

    int32_t wizard()
    {
        if (!needFrame())
            return 0;
        // Only the presence of source is tested; the file read below has a fixed name in the data
        // folder.
        if (!data->get("source")) {
            MessageBox(0, "Source file for wizard not specified", "Skin error", 0);
            return 0;
        }
        const CRect r = rectangle();
        const int32_t style = truncToInt(optional("style", 0));
        CBitmap* back = bitmap("bitmap_bk", false, nullptr);
        CBitmap* active = bitmap("bitmap_bk_active", false, nullptr);
        if (!ok)
            return 0;
        ed.wizardRect = r;
        const std::string folder = Platform::getAppDataDirectory();
        if (folder.empty())
            return 0;
        const std::string path = folder + "sound wizard.xml";
        WizardContent content;
        // The file is read before the menu is made, so a file that cannot be read leaves no menu
        // to take back. Its values go through the evaluator of this reading.
        if (!readWizardFile(path.c_str(), helper->calc, content))
            return 0;
        // The count gives the menu its tag here and its index in the records below, so it is
        // raised only after both.
        COptionMenu* menu = new COptionMenu(r, &ed, EditorTags::kFirstWizard + ed.wizardCount, back, active, style);
        for (const std::string& entry : content.names)
            menu->addEntry(entry.c_str());
        // Only the first menus apply their entries; later ones only show them.
        if (ed.wizardCount < EditorTags::kWizardCount)
            for (const WizardSetting& s : content.settings)
                ed.wizardRecords.append({(int16_t)ed.wizardCount, s.entry, s.paramId, s.value});
        ++ed.wizardCount;
        ed.parseParamDisplayStockProperties(menu, name, data, helper);
        ed.frame->addView(menu);
        return 1;
    }
};

// Returns what the builder returns, 1 for built or passed over and 0 for a fault, or -1 when an
// argument is null or the element's name is not known here. Names are compared without regard to
// ASCII case.
int32_t xmlGuiEditor::parseGuiObject(char* name, CFactoryData* data, CSkinHelper* helper)
{
    if (!name || !data || !helper)
        return -1;
    // A new Elements is made for each call, so ok starts true and a fault in one element does not
    // carry over to the next.
    Elements e{{name, data, helper}, *this};
    const struct {
        const char* element;
        int32_t (Elements::*build)();
    } table[] = {
        {"CONSTANTS", &Elements::constants},   {"background", &Elements::background},
        {"update", &Elements::update},         {"slider", &Elements::slider},
        {"knob", &Elements::knob},             {"onoff", &Elements::onoff},
        {"autodisp", &Elements::autodisp},     {"display", &Elements::display},
        {"anydisp", &Elements::anydisp},       {"optionmenu", &Elements::optionmenu},
        {"skinselector", &Elements::skinselector}, {"kick", &Elements::kick},
        {"about", &Elements::about},           {"vumeter", &Elements::vumeter},
        {"wizard", &Elements::wizard},
    };
    for (const auto& entry : table)
        if (sameNameIgnoringCase(name, entry.element))
            return (e.*entry.build)();
    // The two switches share a builder that takes an argument, so they do not fit the table's
    // member pointer type and are matched separately.
    if (sameNameIgnoringCase(name, "vswitch"))
        return e.switchElement(true);
    if (sameNameIgnoringCase(name, "hswitch"))
        return e.switchElement(false);
    return -1;
}
