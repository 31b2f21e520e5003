// A skin that gives the editor no frame (a skin.xml that is missing or not
// a skin, or one without a background that loads) still opens a window: it
// says which skin could not be read, why, and how to choose another.
#include "xmlGuiEditor.h"

#include "CFrame.h"
#include "Platform.h"
#include "UnreadSkinView.h"

#include <string>
#include <vector>

void xmlGuiEditor::noteSkinFault(const char* path, const char* reason)
{
    if (path)
        skinFaultPath = path;
    skinFaultReason = reason;
}

void xmlGuiEditor::showUnreadSkin(void* parentWindow)
{
    closeUnreadSkin();
    const CRect size(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    const std::string count = skinCount == 1 ? "the 1 skin installed" : std::to_string(skinCount) + " skins installed";
    std::vector<std::string> lines = {
        "The editor's skin could not be read",
        skinFaultPath.empty() ? std::string("(no skin file)") : skinFaultPath,
        skinFaultReason,
        "",
        "To choose another skin (" + count + "), set its number, 1 for the first, with",
        Platform::settingPlace("skin") + ",",
        "then close the editor and open it again.",
    };
    unreadSkinFrame = new CFrame(size, parentWindow, this);
    unreadSkinFrame->addView(new UnreadSkinView(size, std::move(lines)));
    unreadSkinFrame->idle();
}

void xmlGuiEditor::closeUnreadSkin()
{
    delete unreadSkinFrame;
    unreadSkinFrame = nullptr;
}
