// Chooses an entry of the plug-in editor's setup menu as a user does: a
// click on the menu (below the sound wizard's menu of the skin the editor
// shows), then the keys that move to the entry and Return in the pop-up.
// Needs the editor open in a window on an X display.
#pragma once

#include <cstdint>
#include <string>

class PluginHost;
class EditorWindow;

namespace SetupMenu {
// Entries by their index in the menu.
constexpr int32_t kRandomPreset = 5;
constexpr int32_t kDeviatePreset = 6;

// The point of the editor's window to click for the menu: the skin among
// the data folder's skins whose background has the editor's size gives its
// wizard menu, and the setup menu lies below it. False with a message when
// no skin fits.
bool menuPoint(const std::string& dataFolder, int32_t width, int32_t height, int32_t* x, int32_t* y,
               std::string* error);

// Opens the menu in the editor shown in the window and chooses the entry,
// idling the editor until the pop-up has closed. False with a message when
// the window is headless or the pop-up did not come.
bool choose(PluginHost& host, EditorWindow& window, int32_t x, int32_t y, int32_t entry, std::string* error);
} // namespace SetupMenu
