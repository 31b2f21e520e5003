// The system libraries the kit draws and opens windows with (cairo with
// fontconfig, freetype and pixman behind it; Xlib) stay loaded for the rest
// of the process once an editor has used them. A host that unloads and
// reloads the plug-in then finds them as they were, caches and all, instead
// of loading them afresh each time and leaving the previous copy's font
// caches and memory behind. Releasing their state instead (the libraries'
// debug reset and fini calls) is unsafe: the host, or another plug-in, may
// use the same libraries in the same process.
#pragma once

// Each is done once per process; both are cheap after the first call.
void keepCairoLoaded();
void keepXlibLoaded();
