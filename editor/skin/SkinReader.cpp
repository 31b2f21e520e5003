// Reading the chosen skin's layout file element by element, and switching
// to the next installed skin.
#include "xmlGuiEditor.h"

#include "Ascii.h"
#include "CFactoryData.h"
#include "CSkinHelper.h"
#include "MessageBox.h"
#include "SkinSetting.h"
#include "xmlReader.h"

#include <memory>

namespace {
struct TreeDeleter {
    void operator()(xmltag_tag* t) const { freeTag(t); }
};
} // namespace

bool xmlGuiEditor::readXmlGui(void* systemWindow, bool measuringPass)
{
    CSkinHelper helper(systemWindow, measuringPass, this);
    std::unique_ptr<xmltag_tag, TreeDeleter> tree(helper.xmlPath[0] ? readXML(helper.xmlPath) : nullptr);
    if (!tree) {
        backgroundBitmap = nullptr;
        MessageBox(0, helper.xmlPath, "Missing file", kErrorBox);
        noteSkinFault(helper.xmlPath, helper.xmlPath[0] ? "The file is missing, unreadable or not well-formed XML."
                                                        : "There is no data folder to hold skins.");
        return false;
    }
    const bool read = readSkinTree(tree.get(), helper);
    // Without a frame nothing else holds the background: it leaves with the
    // helper's bitmap cache.
    if (measuringPass)
        backgroundBitmap = nullptr;
    return read;
}

bool xmlGuiEditor::readSkinTree(xmltag_tag* tree, CSkinHelper& helper)
{
    backgroundBitmap = nullptr;
    noteSkinFault(helper.xmlPath, "");
    xmltag_tag* gui = nullptr;
    for (xmltag_tag* t = tree; t && !gui; t = t->next)
        if (t->name && sameNameIgnoringCase(t->name, "GUI"))
            gui = t;
    if (!gui) {
        MessageBox(0, "<GUI> node missing", "XML error", kErrorBox);
        noteSkinFault(nullptr, "Its root element is not <GUI>.");
        return false;
    }
    CFactoryData data;
    for (xmltag_tag* child = gui->children; child; child = child->next) {
        if (helper.measuringPass && !sameNameIgnoringCase(child->name, "background"))
            continue;
        data.clear(child);
        // An element that fails has shown its message; the next one follows.
        parseGuiObject(child->name, &data, &helper);
    }
    data.clear(nullptr);
    return true;
}

void xmlGuiEditor::rotateSkin()
{
    writeSkinSetting(nextSkinNumber(skinNumber, skinCount));
    if (guiOpen) {
        close();
        open(openWindow);
    }
}
