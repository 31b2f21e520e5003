// The factory skins through the plug-in binary, as a host shows them: the
// editor opens on each in an X window (its picture is kept as a test
// artefact), every parameter control follows the host, dragged controls
// send automation, the wizard applies its settings, and the skin selector
// switches between them while the editor is open and asks the host for
// each skin's size.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "EditorWindow.h"
#include "support/CiSkip.h"
#include "HostFixture.h"
#include "ParamId.h"
#include "Platform.h"
#include "support/VirtualDisplay.h"

namespace {

const std::string kDataFolder = std::string(TESSARINE_SOURCE_DIR) + "/resources/factory/Kestrune Data/Tessarine/";

// The factory skins and their numbers: skins are numbered in the order of
// their names.
struct FactorySkinCase {
    const char* name;
    int number;
};
const FactorySkinCase kFactorySkins[] = {{"Compact", 1}, {"Slate", 2}};
void PrintTo(const FactorySkinCase& c, std::ostream* os) { *os << c.name; }

std::string skinFolder(const std::string& name) { return kDataFolder + name + "/"; }

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A PNG file's size, from its header.
bool pngSize(const std::string& path, int& w, int& h)
{
    const std::string head = readFile(path).substr(0, 24);
    if (head.size() < 24)
        return false;
    auto be = [&](int at) {
        return (int)((unsigned char)head[at] << 24 | (unsigned char)head[at + 1] << 16
                     | (unsigned char)head[at + 2] << 8 | (unsigned char)head[at + 3]);
    };
    w = be(16);
    h = be(20);
    return true;
}

// An element of a factory skin: its id, element and rectangle.
struct SkinControl {
    int id;
    std::string element;
    int x, y, w, h;
};

// The elements of a factory skin, read from its skin.xml: by default its
// parameter controls.
std::vector<SkinControl> skinElements(const std::string& skin,
                                      const std::string& kinds = "knob|onoff|vswitch|optionmenu|slider",
                                      bool parametersOnly = true)
{
    const std::string folder = skinFolder(skin);
    const std::string xml = readFile(folder + "skin.xml");
    std::map<std::string, int> constants;
    std::smatch m;
    if (std::regex_search(xml, m, std::regex("<CONSTANTS>([^<]*)</CONSTANTS>"))) {
        const std::string list = m[1];
        const std::regex item("(\\w+)=(\\d+)");
        for (std::sregex_iterator i(list.begin(), list.end(), item), end; i != end; ++i)
            constants[(*i)[1]] = std::stoi((*i)[2]);
    }
    std::vector<SkinControl> out;
    const std::regex element("<(" + kinds + ") ([^>]*)>");
    for (std::sregex_iterator i(xml.begin(), xml.end(), element), end; i != end; ++i) {
        std::map<std::string, std::string> a;
        const std::string attrs = (*i)[2];
        static const std::regex attribute("(\\w+)=\"([^\"]*)\"");
        for (std::sregex_iterator j(attrs.begin(), attrs.end(), attribute), e; j != e; ++j)
            a[(*j)[1]] = (*j)[2];
        auto number = [&](const std::string& k) {
            const std::string v = a[k];
            return constants.count(v) ? constants[v] : std::atoi(v.c_str());
        };
        SkinControl c{number("id"), (*i)[1], number("x"), number("y"), number("w"), number("h")};
        int bw = 0, bh = 0;
        if (a.count("bitmap_handle"))
            pngSize(folder + a["bitmap_handle"], bw, bh);
        if (c.element == "onoff")
            c.w = bw, c.h = bh / 2;
        else if (c.element == "vswitch")
            c.w = bw, c.h = bh / number("entries");
        else if (c.element == "slider")
            c.w = number("len"), c.h = bh;
        if (!parametersOnly || (c.id >= 0 && c.id <= 177))
            out.push_back(c);
    }
    return out;
}

// A picture written by the host's window, read back.
struct Picture {
    explicit Picture(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str()))
    {
        cairo_surface_flush(surface);
    }
    ~Picture() { cairo_surface_destroy(surface); }
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    uint32_t at(int x, int y) const
    {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x] & 0xffffff;
    }
    // Pixels of the rectangle that differ from the other picture's.
    int differences(const Picture& other, const SkinControl& c) const
    {
        int n = 0;
        for (int y = c.y; y < c.y + c.h && y < height(); ++y)
            for (int x = c.x; x < c.x + c.w && x < width(); ++x)
                n += at(x, y) != other.at(x, y);
        return n;
    }
    cairo_surface_t* surface;
};

// The one element of a kind a skin has (the wizard, the skin selector).
SkinControl skinElement(const std::string& skin, const std::string& kind)
{
    const std::vector<SkinControl> found = skinElements(skin, kind, false);
    return found.empty() ? SkinControl{-1, kind, 0, 0, 0, 0} : found.front();
}

std::string number(int n) { return std::to_string(n); }

// Each factory skin, chosen through the "skin" setting before the plug-in
// starts.
class FactorySkin : public ::testing::TestWithParam<FactorySkinCase> {
protected:
    void SetUp() override
    {
        if (!server.start())
            SKIP_UNLESS_CI("no X display and no Xvfb");
        if (!testsupport::onPath("xdotool"))
            SKIP_UNLESS_CI("xdotool is not installed");
        skin = GetParam().name;
        ASSERT_TRUE(Platform::writeSetting("skin", number(GetParam().number)));
        host = openPlugin();
        ASSERT_TRUE(host);
        ASSERT_TRUE(host->editorRect(&width, &height));
        window.reset(new EditorWindow(width, height, false));
        ASSERT_TRUE(host->openEditor(window->parent()));
        settle();
    }
    void TearDown() override
    {
        if (host)
            host->closeEditor();
        window.reset();
        host.reset();
        Platform::writeSetting("skin", "");
    }
    void settle(int rounds = 4)
    {
        for (int i = 0; i < rounds; ++i) {
            host->idleEditor();
            window->pump();
        }
    }
    void shoot(const std::string& path)
    {
        settle();
        std::string error;
        ASSERT_TRUE(window->writePng(path, &error)) << error;
    }
    // Runs xdotool with the window's coordinates.
    void xdotool(const std::string& actions)
    {
        const std::string id = std::to_string((unsigned long)(uintptr_t)window->parent());
        std::string cmd = "xdotool";
        std::istringstream in(actions);
        for (std::string word; in >> word;)
            cmd += " " + (word == "@" ? "--window " + id : word);
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    bool automated(int id)
    {
        for (const AutomationRecord& r : host->snapshotState().automation)
            if (r.index == id)
                return true;
        return false;
    }

    std::string artefact(const std::string& what) const
    {
        return std::string(TESSARINE_BINARY_DIR) + "/factory-skin-" + skin + what + ".png";
    }

    testsupport::VirtualDisplay server;
    std::string skin;
    std::unique_ptr<PluginHost> host;
    std::unique_ptr<EditorWindow> window;
    int32_t width = 0, height = 0;
};

TEST_P(FactorySkin, OpensInAWindowOfItsBackgroundsSize)
{
    int w = 0, h = 0;
    ASSERT_TRUE(pngSize(skinFolder(skin) + "background.png", w, h));
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
    EXPECT_GE(height, 500);
    shoot(artefact(""));
    Picture shown(artefact(""));
    ASSERT_TRUE(shown.ok());
    EXPECT_EQ(shown.width(), width);
}

// Id 95 has two controls that the product editor chooses between: the
// amount at 0, the wave-type switch at 1.
TEST_P(FactorySkin, EveryParameterControlFollowsTheHost)
{
    const std::vector<SkinControl> controls = skinElements(skin);
    std::vector<bool> covered(178, false);
    for (const SkinControl& c : controls)
        covered[(size_t)c.id] = true;
    for (int id = 0; id <= 95; ++id)
        EXPECT_TRUE(covered[(size_t)id]) << "no control for id " << id;
    for (int id = 170; id <= 177; ++id)
        EXPECT_TRUE(covered[(size_t)id]) << "no control for id " << id;

    for (int id = 0; id <= 177; ++id)
        host->setParameter(id, 0.f);
    shoot(artefact("-low"));
    for (int id = 0; id <= 177; ++id)
        host->setParameter(id, 1.f);
    shoot(artefact("-high"));
    Picture low(artefact("-low")), high(artefact("-high"));
    ASSERT_TRUE(low.ok() && high.ok());
    for (const SkinControl& c : controls)
        EXPECT_GT(high.differences(low, c), 0) << c.element << " of id " << c.id << " did not move";
}

// Every knob, button, switch and slider of a parameter, dragged or clicked
// with the pointer. Id 95 is worked through whichever of its two controls
// the editor shows: the amount knob at 0, the wave-type switch at a wave
// type. The tuning switches step like knobs: the
// first move of more than a step's pixels above the middle of the switch
// (away from its centre) steps it up. The menus are left out: their pop-up
// is the wizard test's.
TEST_P(FactorySkin, DraggedControlsChangeTheirParameterAndTheHostSeesIt)
{
    const std::set<int> tuningSwitches = {ParamIds::kStringCoarse, ParamIds::kStringFine, ParamIds::kHornCoarse,
                                          ParamIds::kHornFine};
    const std::vector<SkinControl> controls = skinElements(skin);
    ASSERT_FALSE(controls.empty());
    for (const SkinControl& c : controls) {
        if (c.element == "optionmenu")
            continue;
        SCOPED_TRACE(c.element + " of id " + std::to_string(c.id));
        host->setParameter(c.id, 0.f);
        settle(1);
        host->clearRecords();
        const int x = c.x + c.w / 2, y = c.y + c.h / 2;
        const std::string low = std::to_string(c.x + 2) + " " + std::to_string(c.y + c.h - 2);
        if (c.element == "knob" || c.element == "slider") // up and to the right: both rise
            xdotool("mousemove @ " + low + " mousedown 1 mousemove @ " + std::to_string(x) + " " + std::to_string(y - 40)
                    + " mousemove @ " + std::to_string(c.x + c.w - 1) + " " + std::to_string(y - 80) + " mouseup 1");
        else if (tuningSwitches.count(c.id)) // straight up along the left edge
            xdotool("mousemove @ " + low + " mousedown 1 mousemove @ " + std::to_string(c.x + 2) + " "
                    + std::to_string(y - 30) + " mousemove @ " + std::to_string(c.x + 2) + " " + std::to_string(y - 60)
                    + " mouseup 1");
        else
            xdotool("mousemove @ " + low + " click 1");
        for (int i = 0; i < 400 && !automated(c.id); ++i) {
            settle(1);
            usleep(2000);
        }
        settle(2);
        EXPECT_TRUE(automated(c.id));
        EXPECT_GT(host->getParameter(c.id), 0.f);
    }

    // At a wave type the editor shows the wave-type switch for id 95 in the
    // knob's place: a click on its lowest position picks the last type.
    SCOPED_TRACE("wave-type switch of id 95");
    SkinControl waveTypeSwitch = skinElement(skin, "Sub_Osc_Switcher");
    int switchW = 0, switchH = 0;
    ASSERT_TRUE(pngSize(skinFolder(skin) + "x5vswitch.png", switchW, switchH));
    host->setParameter(ParamIds::kWaveToNoise, 0.93f);
    settle();
    host->clearRecords();
    xdotool("mousemove @ " + number(waveTypeSwitch.x + switchW / 2) + " " + number(waveTypeSwitch.y + switchH / 5 - 2)
            + " click 1");
    for (int i = 0; i < 400 && !automated(ParamIds::kWaveToNoise); ++i) {
        settle(1);
        usleep(2000);
    }
    EXPECT_TRUE(automated(ParamIds::kWaveToNoise));
    EXPECT_FLOAT_EQ(host->getParameter(ParamIds::kWaveToNoise), 1.f);
}

TEST_P(FactorySkin, TheWizardAppliesTheSettingsOfTheChosenEntry)
{
    host->setParameter(33, 0.f);
    host->setParameter(10, 0.f);
    // The pop-up opens below the wizard menu; its second entry ("String
    // alone") lies 19 to 37 pixels below the menu's top edge.
    const SkinControl wizard = skinElement(skin, "wizard");
    ASSERT_GT(wizard.w, 0);
    const std::string at = number(wizard.x + wizard.w / 2) + " ";
    const std::string id = std::to_string((unsigned long)(uintptr_t)window->parent());
    const std::string cmd = "(xdotool mousemove --window " + id + " " + at + number(wizard.y + wizard.h / 2)
                            + " click 1; sleep 1; xdotool mousemove --window " + id + " " + at
                            + number(wizard.y + wizard.h + 28) + " click 1) &";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (int i = 0; i < 1000 && host->getParameter(33) == 0.f; ++i) {
        host->idleEditor();
        usleep(10000);
    }
    EXPECT_FLOAT_EQ(host->getParameter(33), 0.8f);
    EXPECT_FLOAT_EQ(host->getParameter(10), 0.6f);
    EXPECT_FLOAT_EQ(host->getParameter(43), 0.f);
}

// The preset menu in the window: a click on the program's name pops it up,
// the keys go to the second category ("BAS") and its first entry, and the
// plug-in switches to that program, which sounds unlike program 0.
TEST_P(FactorySkin, ThePresetMenuChoosesAProgramOfTheFactoryBankAndItsSound)
{
    auto render = [&] {
        std::vector<float> left(512), right(512), out;
        float* outputs[2] = {left.data(), right.data()};
        for (int block = 0; block < 60; block++) {
            if (block == 0)
                host->sendMidi({{0, {0x90, 48, 100}}});
            if (block == 40)
                host->sendMidi({{0, {0x80, 48, 0}}});
            host->process(outputs, 512);
            out.insert(out.end(), left.begin(), left.end());
        }
        return out;
    };
    ASSERT_EQ(host->getProgram(), 0);
    const std::vector<float> before = render();
    const SkinControl name = skinElement(skin, "PresetsDisplay");
    ASSERT_GT(name.w, 0);
    const std::string id = std::to_string((unsigned long)(uintptr_t)window->parent());
    const std::string cmd = "(xdotool mousemove --window " + id + " " + number(name.x + name.w / 2) + " "
                            + number(name.y + name.h / 2)
                            + " click 1; sleep 1; xdotool key Down Down Right Down Return) &";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (int i = 0; i < 1000 && host->getProgram() == 0; ++i) {
        host->idleEditor();
        usleep(10000);
    }
    std::string first;
    ASSERT_TRUE(host->programNameIndexed(host->getProgram(), &first));
    EXPECT_EQ(first.substr(0, 4), "BAS ");
    EXPECT_EQ(host->getProgram(), 4) << "after the four AMP programs";
    const std::vector<float> after = render();
    double difference = 0, energy = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        difference += std::fabs(after[i] - before[i]);
        energy += (double)after[i] * after[i];
    }
    EXPECT_GT(std::sqrt(energy / (double)after.size()), 1e-3) << "the chosen program sounds";
    EXPECT_GT(difference / (double)after.size(), 1e-3) << "and unlike program 0";
}

// Parameter changes from the host's audio thread, a MIDI-linked controller
// and held notes reach the product views by the editor's next idle.
TEST_P(FactorySkin, ProductViewsFollowTheHostMidiLinksAndHeldNotes)
{
    // The product's own views: the LFO views at their fixed fractions of
    // the frame, the wave-type switch and the note display where the skin
    // puts them.
    const float fw = (float)width, fh = (float)height;
    const int left = (int)(fw / 15.4166f), top = (int)(fh / 85.0f);
    const int lfoW = (int)(fw / 16.0869f), lfoH = (int)(fh / 42.5f);
    const SkinControl lfo1View{1, "LFO 1 view", left, top, lfoW, lfoH};
    const SkinControl lfo2View{4, "LFO 2 view", left + (int)(fw / 5.4f), top, lfoW, lfoH};
    SkinControl waveTypeSwitch = skinElement(skin, "Sub_Osc_Switcher");
    int switchW = 0, switchH = 0;
    ASSERT_TRUE(pngSize(skinFolder(skin) + "x5vswitch.png", switchW, switchH));
    waveTypeSwitch.w = switchW;
    waveTypeSwitch.h = switchH / 5;
    const SkinControl noteDisplay = skinElement(skin, "NoteDisplay");
    ASSERT_GT(noteDisplay.w, 0);

    std::vector<float> l(256), r(256), m(256);
    float* out[3] = {l.data(), r.data(), m.data()};
    auto onAudioThread = [&](std::function<void()> work) {
        std::thread audio([&] {
            work();
            host->process(out, 256);
        });
        audio.join();
    };
    host->setParameter(1, 0.f);
    host->setParameter(95, 0.3f);
    shoot(artefact("-product-before"));

    onAudioThread([&] {
        host->setParameter(1, 1.f);
        host->setParameter(95, 0.95f);
    });
    shoot(artefact("-product-host"));

    onAudioThread([&] { host->sendMidi({MidiMessage{0, {0x90, 60, 100}}}); });
    shoot(artefact("-product-note"));

    // LFO 2's shape follows controller 7 over its whole range.
    std::vector<uint8_t> record = host->getChunk(true);
    ASSERT_GE(record.size(), 744u + 12 * 5);
    const int32_t link[3] = {7, 0, 127};
    memcpy(&record[744 + 12 * 4], link, sizeof link);
    ASSERT_EQ(host->setChunk(record, true), 1);
    host->setParameter(4, 0.f);
    shoot(artefact("-product-linked-before"));
    onAudioThread([&] { host->sendMidi({MidiMessage{0, {0xB0, 7, 127}}}); });
    shoot(artefact("-product-linked"));
    EXPECT_GT(host->getParameter(4), 0.5f);

    Picture before(artefact("-product-before")), afterHost(artefact("-product-host")),
        note(artefact("-product-note")), linkedBefore(artefact("-product-linked-before")),
        linked(artefact("-product-linked"));
    ASSERT_TRUE(before.ok() && afterHost.ok() && note.ok() && linkedBefore.ok() && linked.ok());
    EXPECT_GT(afterHost.differences(before, lfo1View), 0);
    EXPECT_GT(afterHost.differences(before, waveTypeSwitch), 0);
    EXPECT_EQ(note.differences(afterHost, lfo1View), 0);
    EXPECT_GT(note.differences(afterHost, noteDisplay), 0);
    EXPECT_GT(linked.differences(linkedBefore, lfo2View), 0);
}

// Every parameter control lies under its MIDI-learn cover: the right button
// is the link gesture and never moves the control (the left button works the
// control through the cover, as the drag test shows).
TEST_P(FactorySkin, ARightClickOnAControlLeavesItsParameter)
{
    const std::vector<SkinControl> controls = skinElements(skin);
    for (const char* kind : {"knob", "onoff", "optionmenu"}) {
        const SkinControl* c = nullptr;
        for (const SkinControl& k : controls)
            if (k.element == kind && !c)
                c = &k;
        ASSERT_NE(c, nullptr) << kind;
        SCOPED_TRACE(std::string(kind) + " of id " + std::to_string(c->id));
        host->setParameter(c->id, 0.f);
        settle();
        host->clearRecords();
        const std::string at = std::to_string(c->x + 3) + " " + std::to_string(c->y + c->h - 3);
        xdotool("mousemove @ " + at + " mousedown 3 mousemove @ " + std::to_string(c->x + 3) + " " +
                std::to_string(c->y - 40) + " mouseup 3");
        settle(8);
        EXPECT_FALSE(automated(c->id));
        EXPECT_FLOAT_EQ(host->getParameter(c->id), 0.f);
    }
}

// A hundred more open/idle/close cycles in the host's window, with a
// parameter change while open: no X error (the sanitizer build's leak
// checker sees what a cycle leaves behind).
TEST_P(FactorySkin, OpensAndClosesAHundredTimesWithoutAnXError)
{
    host->closeEditor();
    const int32_t errorsBefore = EditorWindow::xErrorCount();
    for (int i = 0; i < 100; i++) {
        ASSERT_TRUE(host->openEditor(window->parent())) << "cycle " << i;
        host->idleEditor();
        host->setParameter(0, (float)(i % 10) / 10.f);
        settle(1);
        host->closeEditor();
    }
    EXPECT_EQ(EditorWindow::xErrorCount(), errorsBefore);
    ASSERT_TRUE(host->openEditor(window->parent()));
}

INSTANTIATE_TEST_SUITE_P(EachSkin, FactorySkin, ::testing::ValuesIn(kFactorySkins),
                         [](const ::testing::TestParamInfo<FactorySkinCase>& info) { return info.param.name; });

// Every factory skin has every element of the others: the same elements
// with the same ids (knobs, switches, menus, the product's views, the
// editor's buttons), only placed and drawn apart.
TEST(FactorySkins, EverySkinHasEveryElementOfTheOthers)
{
    auto elements = [](const std::string& skin) {
        std::multiset<std::string> out;
        const std::string xml = readFile(skinFolder(skin) + "skin.xml");
        static const std::regex element("<(\\w+)([^>]*)>");
        static const std::regex id("\\bid=\"([^\"]*)\"");
        for (std::sregex_iterator i(xml.begin(), xml.end(), element), end; i != end; ++i) {
            const std::string attrs = (*i)[2];
            std::smatch m;
            out.insert(std::string((*i)[1]) + (std::regex_search(attrs, m, id) ? " " + m[1].str() : ""));
        }
        return out;
    };
    const auto first = elements(kFactorySkins[0].name);
    EXPECT_GT(first.size(), 120u);
    for (const FactorySkinCase& other : kFactorySkins) {
        SCOPED_TRACE(other.name);
        const auto those = elements(other.name);
        std::vector<std::string> missing, extra;
        std::set_difference(first.begin(), first.end(), those.begin(), those.end(), std::back_inserter(missing));
        std::set_difference(those.begin(), those.end(), first.begin(), first.end(), std::back_inserter(extra));
        EXPECT_TRUE(missing.empty()) << "missing " << ::testing::PrintToString(missing);
        EXPECT_TRUE(extra.empty()) << "only here " << ::testing::PrintToString(extra);
    }
}

// A new user's editor opens on the full-size skin; its selector switches
// to the compact one, whose selector switches back, while the editor stays
// open, and each time the host is asked for the new skin's size.
TEST(FactorySkinSwitch, TheSkinSelectorSwitchesBetweenTheFactorySkinsAndTheHostResizes)
{
    testsupport::VirtualDisplay server;
    if (!server.start())
        SKIP_UNLESS_CI("no X display and no Xvfb");
    if (!testsupport::onPath("xdotool"))
        SKIP_UNLESS_CI("xdotool is not installed");
    ASSERT_TRUE(Platform::writeSetting("skin", ""));
    struct Restore {
        ~Restore() { Platform::writeSetting("skin", ""); }
    } restore;

    auto host = openPlugin();
    ASSERT_TRUE(host);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(host->editorRect(&w, &h));
    EditorWindow window(w, h, false);
    ASSERT_TRUE(host->openEditor(window.parent()));
    const std::string id = std::to_string((unsigned long)(uintptr_t)window.parent());
    const struct Step {
        const char* shown; // the skin shown before the click
        const char* next;  // the skin the selector switches to
        const char* setting;
    } steps[] = {{"Slate", "Compact", "1"}, {"Compact", "Slate", "2"}, {"Slate", "Compact", "1"}};
    int32_t resized = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.shown) + " to " + step.next);
        int shownW = 0, shownH = 0, nextW = 0, nextH = 0;
        ASSERT_TRUE(pngSize(skinFolder(step.shown) + "background.png", shownW, shownH));
        ASSERT_TRUE(pngSize(skinFolder(step.next) + "background.png", nextW, nextH));
        ASSERT_TRUE(host->editorRect(&w, &h));
        EXPECT_EQ(w, shownW);
        EXPECT_EQ(h, shownH);
        const SkinControl selector = skinElement(step.shown, "skinselector");
        ASSERT_GT(selector.w, 0);
        for (int i = 0; i < 4; ++i) {
            host->idleEditor();
            window.pump();
        }
        const std::string cmd = "xdotool mousemove --window " + id + " " + number(selector.x + selector.w / 2) + " "
                                + number(selector.y + selector.h / 2) + " click 1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        for (int i = 0; i < 400 && host->snapshotState().sizeWindowCount == resized; ++i) {
            host->idleEditor();
            window.pump();
            usleep(5000);
        }
        EXPECT_EQ(host->snapshotState().sizeWindowCount, ++resized);
        EXPECT_EQ(host->snapshotState().sizeWindowWidth, nextW);
        EXPECT_EQ(host->snapshotState().sizeWindowHeight, nextH);
        ASSERT_TRUE(host->editorRect(&w, &h));
        EXPECT_EQ(w, nextW);
        EXPECT_EQ(h, nextH);
        std::string setting;
        EXPECT_TRUE(Platform::readSetting("skin", setting));
        EXPECT_EQ(setting, step.setting);
    }
    host->closeEditor();
}

} // namespace
