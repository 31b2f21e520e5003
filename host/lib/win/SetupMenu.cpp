/*
 * Fails every call with a message and uses neither host nor window.
 */
#include "SetupMenu.h"

namespace SetupMenu {
bool choose(PluginHost&, EditorWindow&, int32_t, int32_t, int32_t, std::string* error)
{
    *error = "the setup menu is chosen through X11 only";
    return false;
}
} // namespace SetupMenu
