// The Mac edition's bundle as the tests lay it out: Tessarine.component
// with the shipped Info.plist and the factory data in its Resources, opened
// as a host opens a plug-in's bundle (so that the plug-in's install step
// finds it by its identifier).
#pragma once

#include <string>

// Lays the bundle out in folder and opens it; false with a message when
// it cannot.
bool openMacEditionBundle(const std::string& folder, std::string* error);
// The factory skins' folder in the source tree, ending in "/".
std::string factorySkinFolder();
