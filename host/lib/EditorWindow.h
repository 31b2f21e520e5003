// The window a host gives a plug-in's editor. With an X display it is a
// top-level window of the editor's size on a connection of its own, and
// what the editor shows in it can be written to a PNG file; without one (or
// when asked) it is headless: the editor gets the kit's headless parent
// value and draws into its own picture only.
#pragma once

#include <cstdint>
#include <string>

class EditorWindow {
public:
    // The parent value with which the kit opens a frame without a window.
    static void* headlessParent();

    // A window of width x height at the top-left corner of the screen (so a
    // pointer position on the screen, as xdotool sends it, is the same
    // position in the editor); headless when asked or when no X display can
    // be opened.
    EditorWindow(int32_t width, int32_t height, bool headless);
    ~EditorWindow();
    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    bool isHeadless() const { return display == nullptr; }
    // What effEditOpen gets: the window id, or the headless value.
    void* parent() const;
    // Reads the window's pending events (the editor reads its own).
    void pump();
    // Writes what the window shows (the editor's window inside it) to a
    // PNG file; false with a message when headless or when it fails.
    bool writePng(const std::string& path, std::string* error);
    // X errors reported on this window's connection, and on any other
    // connection of the process that has no handler of its own.
    static int32_t xErrorCount();

private:
#if defined(_WIN32)
    void* display = nullptr; // the window (an HWND); null when headless
#else
    struct _XDisplay* display = nullptr;
    unsigned long window = 0;
#endif
    int32_t width;
    int32_t height;
};
