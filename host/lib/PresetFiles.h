// Preset files through the plug-in's binary interface: a host that knows
// the file format hands the plug-in its program chunk, as it would hand a
// chunk from a project.
#pragma once

#include <string>

#include "PluginHost.h"

// Loads a preset file into the current program as the editor's load action
// does: its values over the program's, its name, and its links when it
// carries a link block. False, with the file's message, when it cannot be
// read or gives no values.
bool loadPresetFile(PluginHost& host, const std::string& path, std::string* error);

// Writes the current program as a preset file, named after the file as the
// editor's save action names it (at most 22 characters).
bool savePresetFile(PluginHost& host, const std::string& path, std::string* error);
