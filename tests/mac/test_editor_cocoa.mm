// The Mac edition's editor as a Cocoa host shows it: the module loaded
// through VSTPluginMain, its editor opened into the content view of an
// NSWindow and idled every 25 ms, what it shows written to PNG files (test
// artefacts, in the build's mac/pictures folder), mouse events posted to
// the window as the window system posts them.
#include "CocoaHostWindow.h"
#include "MacEditionBundle.h"
#include "ParamId.h"
#include "PluginHost.h"
#include "support/DragAutomation.h"
#include "support/EditorPictures.h"

#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

// GNUstep: its allocation counts per class (Foundation/NSDebug.h, whose
// declarations release builds leave out) stand in for the Mac's leak tools.
extern "C" BOOL GSDebugAllocationActive(BOOL active);
extern "C" int GSDebugAllocationCount(Class c);

// A parent view with its origin at the top left, as some hosts pass.
@interface TessarineFlippedView : NSView
@end
@implementation TessarineFlippedView
- (BOOL)isFlipped
{
    return YES;
}
@end

namespace {

using editorPictures::Box;

const char* const kBundleIdentifier = "com.kestrune.tessarine";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string skinXml(const std::string& skin) { return readFile(factorySkinFolder() + skin + "/skin.xml"); }

// A PNG file's pixels, read with NSBitmapImageRep (8-bit RGB or RGBA).
editorPictures::Pixels pixelsOf(const std::string& path)
{
    editorPictures::Pixels pixels;
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSData* data = [NSData dataWithContentsOfFile:[NSString stringWithUTF8String:path.c_str()]];
    NSBitmapImageRep* rep = data ? [NSBitmapImageRep imageRepWithData:data] : nil;
    const NSInteger samples = rep ? [rep samplesPerPixel] : 0;
    if (rep && [rep bitsPerSample] == 8 && ![rep isPlanar] && (samples == 3 || samples == 4)) {
        pixels.width = (int)[rep pixelsWide];
        pixels.height = (int)[rep pixelsHigh];
        const unsigned char* base = [rep bitmapData];
        const NSInteger bytes = [rep bitsPerPixel] / 8, row = [rep bytesPerRow];
        for (int y = 0; y < pixels.height; y++)
            for (int x = 0; x < pixels.width; x++) {
                const unsigned char* p = base + y * row + x * bytes;
                pixels.argb.push_back((samples == 4 ? (uint32_t)p[3] : 255u) << 24 | (uint32_t)p[0] << 16 |
                                      (uint32_t)p[1] << 8 | p[2]);
            }
    }
    [pool release];
    return pixels;
}

// The plug-in's own preferences domain, as it keeps its skin setting.
void setSkinSetting(const char* value)
{
    NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
    NSString* domain = [NSString stringWithUTF8String:kBundleIdentifier];
    if (value)
        [defaults setPersistentDomain:@{@"skin" : [NSString stringWithUTF8String:value]} forName:domain];
    else
        [defaults removePersistentDomainForName:domain];
    [defaults synchronize];
}

std::string skinSetting()
{
    NSUserDefaults* defaults = [NSUserDefaults standardUserDefaults];
    [defaults synchronize];
    id value = [[defaults persistentDomainForName:[NSString stringWithUTF8String:kBundleIdentifier]]
        objectForKey:@"skin"];
    return [value isKindOfClass:[NSString class]] ? [value UTF8String] : "(none)";
}

// The editor view's frame in the content view, top-left origin.
Box placeOf(NSView* view)
{
    const NSRect frame = [view frame];
    const NSRect parent = [[view superview] bounds];
    return Box{(int)frame.origin.x, (int)(parent.size.height - frame.origin.y - frame.size.height),
               (int)frame.size.width, (int)frame.size.height};
}

struct CocoaEditor : ::testing::Test {
    void SetUp() override
    {
        setSkinSetting(nullptr); // a new user's: the default skin
        start();
    }
    // Loads the plug-in and starts it as a host does before it plays.
    void start()
    {
        std::string error;
        host = PluginHost::load(TESSARINE_MAC_PLUGIN, &error);
        ASSERT_TRUE(host) << error;
        host->open();
        host->setSampleRate(44100.f);
        host->setBlockSize(512);
        host->resume();
        ASSERT_TRUE(host->hasEditor());
    }
    void TearDown() override
    {
        host.reset();
        setSkinSetting(nullptr);
    }

    // A window of the editor's size with the editor open in it.
    std::unique_ptr<CocoaHostWindow> openWindow()
    {
        int32_t w = 0, h = 0;
        EXPECT_TRUE(host->editorRect(&w, &h));
        auto window = std::make_unique<CocoaHostWindow>(w, h);
        EXPECT_TRUE(host->openEditor(window->content()));
        return window;
    }

    std::unique_ptr<PluginHost> host;
};

// Each factory skin, chosen by the setting in the plug-in's preferences,
// shows in the host's window as it shows on Linux: the Cocoa backend draws
// through GNUstep's AppKit, whose text and edges differ from cairo's a
// little, so only a few pixels may differ, and by little.
TEST_F(CocoaEditor, EachFactorySkinShowsAsOnLinux)
{
    const struct Case {
        const char* skin;
        const char* setting;
        int width, height;
    } cases[] = {{"Slate", nullptr, 1040, 660}, {"Compact", "1", 832, 528}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        host.reset();
        setSkinSetting(c.setting);
        start();
        int32_t w = 0, h = 0;
        ASSERT_TRUE(host->editorRect(&w, &h));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        auto window = openWindow();
        NSView* editor = window->editorView();
        ASSERT_NE(editor, nil) << "the editor adds one view to the host's";
        const Box place = placeOf(editor);
        EXPECT_EQ(place.x, 0);
        EXPECT_EQ(place.y, 0);
        EXPECT_EQ(place.w, c.width);
        EXPECT_EQ(place.h, c.height);
        window->idle(*host, 20);
        std::string lower = c.skin;
        for (char& ch : lower)
            ch = (char)tolower(ch);
        const std::string picture = std::string(TESSARINE_PICTURES) + "/skin-" + lower + ".png";
        std::string error;
        ASSERT_TRUE(window->writePng(picture, &error)) << error;
        host->closeEditor();
        const double share = editorPictures::differingShare(
            pixelsOf(picture), pixelsOf(std::string(TESSARINE_SOURCE_DIR) + "/docs/skin-" + lower + ".png"), 32);
        std::printf("%s: %.4f%% of the pixels differ from the Linux picture by more than 32\n", c.skin, share * 100);
        EXPECT_LT(share, 0.005) << picture;
    }
}

// In a parent larger than the editor, flipped or not, the editor's view
// lies at the parent's top left.
TEST_F(CocoaEditor, TheEditorLiesAtTheTopLeftOfItsParent)
{
    int32_t w = 0, h = 0;
    ASSERT_TRUE(host->editorRect(&w, &h));
    CocoaHostWindow window(w + 100, h + 80);
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "not flipped");
        NSView* parent = [[(flipped ? [TessarineFlippedView alloc] : [NSView alloc])
            initWithFrame:[window.content() bounds]] autorelease];
        [window.content() addSubview:parent];
        ASSERT_TRUE(host->openEditor(parent));
        window.idle(*host, 2);
        ASSERT_EQ([[parent subviews] count], 1u);
        const NSRect frame = [[[parent subviews] objectAtIndex:0] frame];
        EXPECT_EQ(frame.origin.x, 0);
        EXPECT_EQ(frame.origin.y, flipped ? 0 : 80);
        EXPECT_EQ(frame.size.width, w);
        EXPECT_EQ(frame.size.height, h);
        host->closeEditor();
        EXPECT_EQ([[parent subviews] count], 0u);
        [parent removeFromSuperview];
    }
}

// A knob dragged with the mouse, the events posted to the window as the
// window system posts them, automates its parameter; Command held changes
// nothing for a drag of a knob that is linked to nothing.
TEST_F(CocoaEditor, ADraggedKnobAutomatesItsParameter)
{
    const Box knob = editorPictures::knobIn(skinXml("Slate"), ParamIds::kLfo1Rate);
    ASSERT_GE(knob.x, 0) << "no knob of the first LFO's rate in the skin";
    host->setParameter(ParamIds::kLfo1Rate, 0.1f);
    auto window = openWindow();
    window->idle(*host, 4);
    host->clearRecords();
    const int x = knob.x + knob.w / 2, y = knob.y + knob.h / 2;
    window->post(NSLeftMouseDown, x, y);
    for (int step = 1; step <= 4; step++)
        window->post(NSLeftMouseDragged, x + step * 5, y - step * 10);
    window->post(NSLeftMouseUp, x + 20, y - 40);
    window->idle(*host, 4);
    host->closeEditor();
    expectDragAutomated(*host, ParamIds::kLfo1Rate);
}

// The skin selector, clicked while the editor is open, stores the next
// skin's number in the plug-in's preferences, shows that skin and asks the
// host for its size; once the host sized its view, the editor's view has
// the new size, still at the top left.
TEST_F(CocoaEditor, TheSkinSelectorSwitchesSkinsAndTheViewFollows)
{
    auto window = openWindow();
    int resized = 0;
    for (const editorPictures::SelectorStep& step : editorPictures::kSelectorSteps) {
        SCOPED_TRACE(step.shown);
        window->idle(*host, 4);
        const Box selector = editorPictures::selectorIn(skinXml(step.shown));
        ASSERT_GE(selector.x, 0);
        window->click(selector.x + selector.w / 2, selector.y + selector.h / 2);
        for (int i = 0; i < 200 && host->snapshotState().sizeWindowCount == resized; i++)
            window->idle(*host, 1);
        const HostState seen = host->snapshotState();
        EXPECT_EQ(seen.sizeWindowCount, ++resized);
        EXPECT_EQ(seen.sizeWindowWidth, step.nextWidth);
        EXPECT_EQ(seen.sizeWindowHeight, step.nextHeight);
        window->resizeContent(seen.sizeWindowWidth, seen.sizeWindowHeight);
        window->idle(*host, 2);
        int32_t w = 0, h = 0;
        ASSERT_TRUE(host->editorRect(&w, &h));
        EXPECT_EQ(w, step.nextWidth);
        EXPECT_EQ(h, step.nextHeight);
        NSView* editor = window->editorView();
        ASSERT_NE(editor, nil);
        const Box place = placeOf(editor);
        EXPECT_EQ(place.x, 0);
        EXPECT_EQ(place.y, 0);
        EXPECT_EQ(place.w, step.nextWidth);
        EXPECT_EQ(place.h, step.nextHeight);
        EXPECT_EQ(skinSetting(), step.setting);
    }
    host->closeEditor();
}

// The text fields of the MIDI link page in their system text field;
// Command is the Mac's key for the link gesture: Command and a click on a
// knob opens the page, a click on its controller field puts a text field
// over it, typing a number and Return enters it, and after OK the
// controller moves the knob's parameter.
TEST_F(CocoaEditor, ACommandClickLinksAKnobToTheControllerTypedInItsField)
{
    const Box knob = editorPictures::knobIn(skinXml("Slate"), ParamIds::kLfo1Rate);
    ASSERT_GE(knob.x, 0);
    host->setParameter(ParamIds::kLfo1Rate, 0.1f);
    auto window = openWindow();
    window->idle(*host, 4);
    NSView* editor = window->editorView();
    ASSERT_NE(editor, nil);
    const int x = knob.x + knob.w / 2, y = knob.y + knob.h / 2;
    window->post(NSLeftMouseDown, x, y, NSCommandKeyMask);
    window->post(NSLeftMouseUp, x, y, NSCommandKeyMask);
    window->idle(*host, 4);
    // The page's controller field, the first of its three, lies at the
    // middle of the editor's height.
    const Box cc{1040 * 100 / 271, 330, 63, 27};
    window->click(cc.x + cc.w / 2, cc.y + cc.h / 2);
    window->idle(*host, 4);
    ASSERT_EQ([[editor subviews] count], 1u) << "a text field over the controller field";
    NSTextField* field = [[editor subviews] objectAtIndex:0];
    ASSERT_TRUE([field isKindOfClass:[NSTextField class]]);
    EXPECT_EQ(placeOf(field).y, cc.y);
    window->type("7");
    window->idle(*host, 2);
    std::string error;
    ASSERT_TRUE(window->writePng(std::string(TESSARINE_PICTURES) + "/link-page-typing.png", &error)) << error;
    window->type("\r");
    window->idle(*host, 4);
    EXPECT_EQ([[editor subviews] count], 0u) << "Return closes the text field";
    const Box ok{1040 * 10 / 14 - 10, 660 * 10 / 16, 63, 27};
    window->click(ok.x + ok.w / 2, ok.y + ok.h / 2);
    window->idle(*host, 4);
    host->sendMidi({{0, {0xB0, 7, 127}}});
    std::vector<float> left(512), right(512);
    float* outputs[2] = {left.data(), right.data()};
    host->process(outputs, 512);
    host->closeEditor();
    EXPECT_FLOAT_EQ(host->getParameter(ParamIds::kLfo1Rate), 1.f);
}

// The preset menu: the button pressed on the program's name pops it up,
// the user drags to the second category ("BAS") and releases the button on
// its first entry, and the plug-in switches to that program.
TEST_F(CocoaEditor, ThePresetMenuChoosesAProgram)
{
    const Box name = editorPictures::elementIn(skinXml("Slate"), "PresetsDisplay");
    ASSERT_GT(name.w, 0);
    auto window = openWindow();
    window->idle(*host, 4);
    ASSERT_EQ(host->getProgram(), 0);
    window->post(NSLeftMouseDown, name.x + name.w / 2, name.y + name.h / 2);
    EXPECT_TRUE(window->chooseInMenu(*host, {"BAS", ""}, 200));
    window->idle(*host, 4);
    std::string chosen;
    ASSERT_TRUE(host->programNameIndexed(host->getProgram(), &chosen));
    EXPECT_EQ(chosen.substr(0, 4), "BAS ");
    // The category's first entry is the bank's first BAS program.
    int32_t firstBas = -1;
    for (int32_t p = 0; p < host->effect()->numPrograms && firstBas < 0; p++) {
        std::string n;
        if (host->programNameIndexed(p, &n) && n.compare(0, 4, "BAS ") == 0)
            firstBas = p;
    }
    EXPECT_EQ(host->getProgram(), firstBas);
    host->closeEditor();
}

// Hosts open and close an editor many times in one session: each opening
// takes its view out of the host's again and gives back the images and
// pixel stores it made.
TEST_F(CocoaEditor, AHundredOpeningsLeaveNoViewAndNoLeak)
{
    int32_t w = 0, h = 0;
    ASSERT_TRUE(host->editorRect(&w, &h));
    CocoaHostWindow window(w, h);
    auto cycle = [&] {
        ASSERT_TRUE(host->openEditor(window.content()));
        window.idle(*host, 2);
        host->closeEditor();
        window.idle(*host, 1);
    };
    GSDebugAllocationActive(YES);
    cycle();
    Class counted[] = {[NSView class], [NSImage class], [NSBitmapImageRep class], [NSGraphicsContext class]};
    int before[4];
    for (int i = 0; i < 4; i++)
        before[i] = GSDebugAllocationCount(counted[i]);
    const size_t windows = [[NSApp windows] count];
    for (int i = 0; i < 100; i++)
        cycle();
    EXPECT_EQ([[window.content() subviews] count], 0u);
    EXPECT_EQ([[NSApp windows] count], windows);
    for (int i = 0; i < 4; i++)
        EXPECT_LE(GSDebugAllocationCount(counted[i]), before[i]) << [NSStringFromClass(counted[i]) UTF8String];
    GSDebugAllocationActive(NO);
}

} // namespace
