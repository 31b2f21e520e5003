// The window a Cocoa host gives a plug-in's editor: an NSWindow whose
// content view is the parent passed to effEditOpen, idled every 25 ms as
// the Mac wrapper idles the editor, with what it shows written to PNG
// files and mouse events posted to it as the window system posts them.
#pragma once

#import <AppKit/AppKit.h>

#include <cstdint>
#include <string>
#include <vector>

class PluginHost;

class CocoaHostWindow {
public:
    CocoaHostWindow(int32_t width, int32_t height);
    ~CocoaHostWindow();
    CocoaHostWindow(const CocoaHostWindow&) = delete;
    CocoaHostWindow& operator=(const CocoaHostWindow&) = delete;

    NSWindow* window() const { return window_; }
    NSView* content() const { return [window_ contentView]; }
    // The editor's view: the content view's one subview, nil when none.
    NSView* editorView() const;

    // Runs the event loop for `ticks` idle periods of 25 ms, calling the
    // editor's idle at each.
    void idle(PluginHost& host, int ticks);
    // The content view's new size, as the wrapper sets it when the plug-in
    // asks for another size.
    void resizeContent(int32_t width, int32_t height);

    // Posts a mouse event at (x, y) of the content view (top-left origin).
    void post(NSEventType type, int x, int y, NSUInteger modifiers = 0);
    void click(int x, int y)
    {
        post(NSLeftMouseDown, x, y);
        post(NSLeftMouseUp, x, y);
    }

    // Posts a key press and release for each character of text (ASCII; "\r"
    // is Return, "\x1b" Escape), as the keyboard sends them to the window.
    void type(const std::string& text);

    // Draws the window and writes what its content view shows to a PNG file.
    bool writePng(const std::string& path, std::string* error);

    // While a menu pops up (from the next mouse-down posted), the user
    // drags through it with the button held: onto the item of each title
    // in turn (the item whose title begins with it; an empty title is the
    // first item), each opening its submenu, and releases the button on
    // the last. False when an item was not found or no menu popped up in
    // the `ticks` idle periods.
    bool chooseInMenu(PluginHost& host, const std::vector<std::string>& titles, int ticks);

private:
    NSWindow* window_;
};
