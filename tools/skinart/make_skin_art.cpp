// Draws the factory skins: for each look of the one layout (the full-size
// "Slate" and the smaller, light "Compact") its background with every
// label, the strips of control images, the about picture, and writes its
// skin.xml from the same layout table, so that labels and controls always
// match and every skin has every element.
//
//   make_skin_art DATA_FOLDER     (writes DATA_FOLDER/Slate, DATA_FOLDER/Compact)
//
// tools/make-skin-art.sh builds and runs it into the factory data.
#include "SkinArt.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace art;

namespace {

// The frame's size in layout units, not pixels: sc() turns it into the picture's size, so Slate's
// background is 1040 by 660 pixels and Compact's 832 by 528. A new size moves the right edge of
// each row's last section, but not the positions written as plain numbers in drawBackground and
// skinXml.
constexpr int kWidth = 1040;
constexpr int kHeight = 660;
constexpr int kKnob = 36;
constexpr int kSmall = 26;
// Odd counts give a middle frame: i / 60 is 0.5 at frame 30, and i / 40 is 0.5 at frame 20 for the
// small knobs, so a centred value has a picture with its pointer straight up.
constexpr int kKnobFrames = 61;
constexpr int kSmallFrames = 41;
constexpr int kLine = 62;      // height of a line of big controls with their labels
constexpr int kSmallLine = 50; // the same for small knobs
constexpr int kTitleBar = 18;  // a section's title bar

// A look of the layout: the folder it is written to, the factor its
// layout is drawn at and its colours. Every look has every element.
struct Look {
    const char* folder;
    double scale;
    double textScale;
    Palette palette;
};

// The colours are given by position, 21 in each look, so they must stay in the order in which
// Palette declares its members. Two swapped colours still compile and show up only in the
// pictures.
const Look kLooks[] = {
    // Full size, dark.
    {"Slate", 1.0, 1.0,
     {hex(0x1c2129), hex(0x12141a), hex(0x232b33), hex(0x36424d), hex(0xe8a33d), hex(0xc5cfd8), hex(0x41c1b4),
      hex(0x55616c), hex(0x0d1114), hex(0x41c1b4), hex(0xc5cfd8), hex(0xe8a33d), hex(0x12171b), hex(0x6b7885),
      hex(0x2b333b), hex(0xf2f5f7), hex(0x303a44), hex(0x2e6f69), hex(0xc5cfd8), hex(0xffffff), hex(0x8ff0e6)}},
    // Four fifths of the size, for small screens; light.
    {"Compact", 0.8, 1.1,
     {hex(0xe4dfd6), hex(0xcdc6b9), hex(0xf3f0ea), hex(0xb3ab9d), hex(0xa8432a), hex(0x2a2e33), hex(0x1b8a8f),
      hex(0x7d766a), hex(0x20262b), hex(0x6fe0d4), hex(0xe9e4da), hex(0xf0b45a), hex(0xd6d0c5), hex(0xffffff),
      hex(0xaaa397), hex(0x20262b), hex(0xdfd9cf), hex(0x1b8a8f), hex(0x2a2e33), hex(0xffffff), hex(0x9ff3ea)}},
};

// The look being written and its scale.
double scale = 1.0;
// Each value is rounded by itself, so scaled parts need not add up to the scaled whole: at 0.8 a 3
// becomes 2 and a 6 becomes 5. Pictures and skin.xml agree because both send the same layout
// number through here.
int sc(double v) { return (int)std::lround(v * scale); }

enum class Kind { Knob, Small, Menu, OnOff, Readout, Slider };

struct Item {
    Kind kind;
    int id;
    std::string label;
    int cell;                        // width of the item's cell
    std::vector<std::string> values; // menu entries, or the images of a readout or button
    std::string bitmap;              // readouts and buttons
};

// The 54 units of the cell leave 9 on either side of a 36 unit knob. The cell, not the knob,
// limits the width of the label, see label().
Item knob(int id, const char* label) { return {Kind::Knob, id, label, 54, {}, ""}; }
Item small(int id, const char* label) { return {Kind::Small, id, label, 50, {}, ""}; }
Item menu(int id, const char* label, std::vector<std::string> entries, int cell = 74)
{
    return {Kind::Menu, id, label, cell, std::move(entries), ""};
}
Item onoff(int id, const char* label, const char* bitmap, int cell = 54)
{
    return {Kind::OnOff, id, label, cell, {}, bitmap};
}
// The number of images ends up as "entries" in skin.xml, while the strip itself is drawn from a
// separate list in writeLook. Both lists must have the same length and order, or positions and
// pictures drift apart.
Item readout(int id, const char* label, const char* bitmap, std::vector<std::string> images, int cell = 54)
{
    return {Kind::Readout, id, label, cell, std::move(images), bitmap};
}

// The table in layout() gives the title, the lines and the extra room; layout() then fills in x,
// y, w and h, in layout units, from the widths of the cells.
struct Section {
    std::string title;
    std::vector<std::vector<Item>> lines;
    int extra = 0; // room after the controls (the pluck display)
    int x = 0, y = 0, w = 0, h = 0;
};

// Both ends are included, so numbers(-12, 12, true) gives 25 texts from "-12" over "0" to "+12".
// Zero gets no sign, and negative numbers bring their own.
std::vector<std::string> numbers(int from, int to, bool sign)
{
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i)
        v.push_back((sign && i > 0 ? "+" : "") + std::to_string(i));
    return v;
}

const std::vector<std::string> kLfoTypes = {"SIN", "TRI", "SQR", "RAMP UP", "RAMP DOWN"};
const std::vector<std::string> kLfoSyncs = {"OFF", "1/8", "1/8T", "1/16", "1/16T", "1/32"};
const std::vector<std::string> kLfoModes = {"RUN = OFF", "DOWN 1", "UP 1", "DOWN 2", "UP 2", "UP 1 UP 2"};
const std::vector<std::string> kVoices = {"2", "4", "6", "8", "10", "12", "14", "16"};

// Used for the left and right edges of the frame and also as the gap between neighbouring
// sections.
constexpr int kMargin = 8;

struct Row {
    int y;
    int left; // where the row's first section starts
    std::vector<Section> sections;
};

// The rows of sections; every parameter of ids 0 to 95 and 170 to 177 has
// its control here, labelled with its name. Sections follow each other
// from the row's left; the last one reaches the right edge.
std::vector<Section> layout()
{
    const auto coarse = numbers(-12, 12, true);
    const auto fine = numbers(-100, 100, true);
    // Rows start 150 units apart, which is 144 of section and a gap of 6. The last row starts at
    // 568 because the lower panel takes the 560 units to its left, followed by the margin of 8.
    std::vector<Row> rows = {
        {54, kMargin,
         {{"LFO",
           {{knob(0, "LFO1 rate"), menu(1, "LFO1 type", kLfoTypes), menu(2, "LFO1 sync", kLfoSyncs),
             menu(84, "LFOs as ENV", kLfoModes, 80)},
            {knob(3, "LFO2 rate"), menu(4, "LFO2 type", kLfoTypes), menu(5, "LFO2 sync", kLfoSyncs)}}},
          {"PLUCK",
           {{knob(6, "Pluck Velo"), knob(7, "Pluck Symm"), knob(8, "Pluck Width")},
            {knob(9, "Pluck Floor"), knob(10, "Pluck Gain"), knob(85, "Pluck rand")}},
           104},
          {"NOISE",
           {{knob(11, "Noise freq"), knob(12, "Noise bw"), knob(13, "Noise Ktk"), knob(14, "Noise velo"),
             onoff(181, "Sub osc", "led.png", 50)},
            {knob(15, "Noise String"), knob(16, "Noise Horn"), knob(95, "Wave to Noise"),
             onoff(190, "Wave or type", "wavetype.png", 60)}}},
          {"ENVELOPE", {{knob(47, "Env A"), knob(48, "Env D")}, {knob(49, "Env S"), knob(50, "Env R")}}}}},
        {204, kMargin,
         {{"STRING",
           {{knob(24, "Glide"), knob(25, "String Ktk"), knob(26, "String LP"), knob(27, "String HP"),
             readout(28, "String coarse", "coarse.png", coarse), readout(29, "String fine", "fine.png", fine),
             knob(92, "String Stiffness"), onoff(89, "String DC", "led.png")},
            {knob(33, "String Gain"), knob(34, "String Pan"), knob(35, "String FX"), knob(36, "String XM"),
             onoff(30, "String SM", "led.png"), onoff(31, "String Wi", "led.png"),
             onoff(32, "String CP", "led.png"), onoff(93, "SA algo", "led.png")}}},
          {"HORN",
           {{knob(37, "Horn B+R"), knob(38, "Horn LP"), readout(39, "Horn coarse", "coarse.png", coarse),
             readout(40, "Horn fine", "fine.png", fine), knob(80, "Horn Ktk"),
             readout(41, "Horn SM", "selfmod.png", {"N", "A", "B"}),
             menu(94, "Horn PTH track", {"Active", "No Tracking"}, 90)},
            {knob(43, "Horn Gain"), knob(44, "Horn Pan"), knob(45, "Horn FX"), knob(46, "Horn XM"),
             onoff(42, "Horn Wi", "led.png")}}}}},
        {354, kMargin,
         {{"LIPS",
           {{knob(17, "Lips am1"), knob(18, "Lips am2"), knob(19, "Lips Resonance"), knob(21, "Lips B+R"),
             knob(22, "Lips Ktk")},
            {knob(23, "Lips Velo"), knob(78, "Lips A"), knob(79, "Lips R"), onoff(20, "Lips PE", "led.png"),
             onoff(90, "Lips ++AM", "led.png")}}},
          {"MODULATION",
           {{small(60, "lfo1 to lfo2"), small(61, "lfo1 to noise fq"), small(62, "lfo1 to noise horn"),
             small(63, "lfo1 to am2"), small(64, "lfo1 to lips"), small(65, "lfo1 to horn pitch"),
             small(72, "env1 to XM 2"), small(73, "env1 to XM 1"), small(74, "env1 to lfo1")},
            {small(66, "lfo2 to lfo1"), small(67, "lfo2 to noise string"), small(68, "lfo2 to Lips A"),
             small(69, "lfo2 string gain"), small(70, "lfo2 to XM 2"), small(71, "lfo2 to string pitch"),
             small(75, "env1 to lfo2"), small(76, "env1 to noise horn"), small(77, "env1 to am2")}}},
          {"BODY EQ  /  REVERB",
           {{knob(51, "EQ 1"), knob(52, "EQ 2"), knob(86, "EQ ab"), onoff(53, "EQ on", "led.png", 50)},
            {knob(54, "FX 1"), knob(55, "FX 2"), knob(56, "FX 3"), onoff(57, "FX on", "led.png", 50)}}}}},
        {504, 568,
         {{"OUTPUT EQ",
           {{knob(170, "dB Low Shelf"), knob(171, "Hz Low Shelf"), knob(174, "dB Main"),
             onoff(177, "AP EQ on", "led.png", 50)},
            {knob(172, "dB Hi Shelf"), knob(173, "Hz Hi Shelf"), knob(175, "LH Bal"),
             onoff(176, "Mode ab", "prepost.png", 50)}}},
          {"MASTER",
           {{knob(82, "Master pitch"), knob(83, "PB range"), knob(87, "FX ab"), knob(91, "Unused")},
            {menu(58, "Poly", kVoices, 52), onoff(88, "Legato", "legato.png", 56),
             onoff(81, "8a Transpose", "led.png", 62)}}}}},
    };
    std::vector<Section> out;
    for (Row& row : rows) {
        int x = row.left;
        for (size_t i = 0; i < row.sections.size(); ++i) {
            // A copy, because the table is local: the sections handed back own their items and
            // stay valid when the rows are gone.
            Section s = row.sections[i];
            int widest = 0;
            for (const auto& line : s.lines) {
                int w = 0;
                for (const Item& it : line)
                    w += it.cell;
                widest = w > widest ? w : widest;
            }
            s.x = x;
            s.y = row.y;
            // The 12 is 6 units on either side of the cells; place() starts its first cell at s.x
            // + 6 to match. LFO's wider line is 54 + 74 + 74 + 80 = 282, so the section is 294
            // wide and PLUCK starts at 8 + 294 + 8 = 310.
            s.w = widest + s.extra + 12;
            // The last section takes what is left up to 1032 instead of its own width: ENVELOPE
            // starts at 882 and so gets 150, where its two knobs would ask for 120.
            if (i + 1 == row.sections.size())
                s.w = kWidth - kMargin - x;
            // 144 holds exactly two lines: 20 units for the title bar and its gap, then 2 * 62. In
            // the last row the height is 660 - 6 - 504 = 150, so its sections end at 654, level
            // with the lower panel's box.
            s.h = row.y == 504 ? kHeight - 6 - row.y : 144;
            x += s.w + kMargin;
            if (s.x + s.w > kWidth - kMargin) {
                fprintf(stderr, "section %s does not fit\n", s.title.c_str());
                exit(1);
            }
            out.push_back(s);
        }
    }
    return out;
}

// Where the product editor puts its two LFO views: fixed fractions of the
// frame (the editor's own formula, in single precision), in the frame's
// pixels.
struct Box {
    int x, y, w, h;
};
// The result is in pixels of the scaled frame, unlike the other boxes here. Each quotient is
// truncated on its own before the sum, since rounding could move the view by a pixel: for Slate
// 1040 / 15.4166 = 67.46 gives 67, and the second view lies at 67 + 192 = 259.
Box lfoView(int which)
{
    const float fw = (float)sc(kWidth), fh = (float)sc(kHeight);
    int left = (int)(fw / 15.4166f), top = (int)(fh / 85.0f);
    const int w = (int)(fw / 16.0869f), h = (int)(fh / 42.5f);
    if (which == 2)
        left += (int)(fw / 5.4f);
    return {left, top, w, h};
}

// The lower panel: the output EQ's curve with the two macro knobs, or the
// tuning bars over their own background, in the same place.
constexpr Box kLowerPanel = {0, 504, 560, kHeight - 504};
// These three boxes are in frame coordinates, as skinXml writes them. drawTuningBackground must
// subtract the lower panel's origin, because its picture starts at that corner.
constexpr Box kEqPlot = {16, 526, 380, 120};
constexpr Box kTuningString = {30, 532, 500, 52};
constexpr Box kTuningHorn = {30, 598, 500, 52};

// Buttons and bitmaps of two images (off above, on below).
struct Button {
    std::string file;
    int w, h;
    std::string off, on; // texts; empty for a plain LED
};
// Every bitmap named by an onoff() item in layout() needs an entry here. The list also holds the
// buttons which skinXml places by hand, such as panel.png and the preset row.
const std::vector<Button> kButtons = {
    {"led.png", 22, 12, "", ""},         {"wavetype.png", 48, 16, "AMT", "TYPE"},
    {"prepost.png", 44, 16, "PRE", "POST"}, {"legato.png", 44, 16, "POLY", "MONO"},
    {"panel.png", 64, 16, "EQ", "TUNING"}, {"prev.png", 18, 18, "<", "<"},
    {"next.png", 18, 18, ">", ">"},       {"save.png", 40, 18, "SAVE", "SAVE"},
    {"load.png", 40, 18, "LOAD", "LOAD"}, {"skin.png", 40, 16, "SKIN", "SKIN"},
};

// The reference points into kButtons, which lives as long as the program. An unknown name ends the
// run from place(), before any picture of the look is drawn.
const Button& button(const std::string& file)
{
    for (const Button& b : kButtons)
        if (b.file == file)
            return b;
    fprintf(stderr, "no button %s\n", file.c_str());
    exit(1);
}

// Readout strips: one image per position, the position's text on a dark
// display.
constexpr int kReadoutW = 40, kReadoutH = 16;

void drawSection(cairo_t* cr, const Section& s)
{
    // The half unit puts a line of width 1 on the middle of a pixel at scale 1, so that it comes
    // out sharp. One is taken off width and height to keep the outline within the section.
    roundedRect(cr, s.x + 0.5, s.y + 0.5, s.w - 1, s.h - 1, 6);
    source(cr, pal.panel);
    // The path is kept so that the stroke below can follow the same outline.
    cairo_fill_preserve(cr);
    source(cr, pal.panelEdge);
    // The width stays set after the return, and the outlines drawBackground draws around menus and
    // readouts rely on it.
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    text(cr, s.title, s.x + 10, s.y + 10, 10, pal.title, true, Align::Left);
    // The rule continues the title bar to the right: the title starts at x + 10, so starting from
    // x + 16 plus its width leaves a gap of 6.
    cairo_move_to(cr, s.x + 16 + textWidth(cr, s.title, 10, true), s.y + 10.5);
    cairo_line_to(cr, s.x + s.w - 10, s.y + 10.5);
    source(cr, pal.panelEdge);
    cairo_stroke(cr);
}

// A label under a control: one line when it fits the cell, else two lines
// split at the blank nearest the middle.
void label(cairo_t* cr, const std::string& s, double cx, double y, double cell, double size)
{
    // A label without a blank stays on one line even when it is wider than its cell, since there
    // is nowhere to split it.
    if (textWidth(cr, s, size, false) <= cell - 2 || s.find(' ') == std::string::npos) {
        text(cr, s, cx, y, size, pal.label);
        return;
    }
    size_t best = std::string::npos;
    // Doubling the index compares it with the middle without fractions, and the casts keep the
    // difference signed. "lfo1 to noise fq" has 16 characters and blanks at 4, 7 and 13, with
    // distances 8, 2 and 10, so it splits into "lfo1 to" and "noise fq". On a tie the earlier
    // blank stays.
    for (size_t i = s.find(' '); i != std::string::npos; i = s.find(' ', i + 1))
        if (best == std::string::npos
            || std::abs((long)i * 2 - (long)s.size()) < std::abs((long)best * 2 - (long)s.size()))
            best = i;
    // The lines lie size + 1 apart, evenly above and below y, so a split label is centred at the
    // height of a single one. The blank itself is dropped.
    text(cr, s.substr(0, best), cx, y - size / 2 - 0.5, size, pal.label);
    text(cr, s.substr(best + 1), cx, y + size / 2 + 0.5, size, pal.label);
}

struct Placed {
    // Points into the sections given to place(); they must outlive the placed list and must not be
    // changed while it is in use.
    const Item* item;
    int x, y, w, h; // the control's rectangle
};

// Places the items of every section, left to right on each line.
std::vector<Placed> place(const std::vector<Section>& sections)
{
    std::vector<Placed> out;
    for (const Section& s : sections) {
        // For the first LFO knob this gives y = 54 + 18 + 2 = 74; its cell starts at x = 14, its
        // centre is 41 and the knob's left edge 23.
        int y = s.y + kTitleBar + 2;
        for (const auto& line : s.lines) {
            int x = s.x + 6;
            // The first item decides for the whole line, so small knobs should not share a line
            // with other kinds.
            const bool smallLine = !line.empty() && line[0].kind == Kind::Small;
            for (const Item& it : line) {
                const int cx = x + it.cell / 2;
                Placed p{&it, 0, 0, 0, 0};
                switch (it.kind) {
                case Kind::Knob: p = {&it, cx - kKnob / 2, y, kKnob, kKnob}; break;
                case Kind::Small: p = {&it, cx - kSmall / 2, y, kSmall, kSmall}; break;
                // A menu fills its cell but for 3 units on either side. The 10 down brings its 17
                // units about level with the middle of a 36 unit knob in the same line.
                case Kind::Menu: p = {&it, x + 3, y + 10, it.cell - 6, 17}; break;
                case Kind::Readout: p = {&it, cx - kReadoutW / 2, y + 10, kReadoutW, kReadoutH}; break;
                case Kind::OnOff: {
                    const Button& b = button(it.bitmap);
                    p = {&it, cx - b.w / 2, y + 12, b.w, b.h};
                    break;
                }
                case Kind::Slider: break;
                }
                out.push_back(p);
                x += it.cell;
            }
            // Both cases step by 62 at present, 50 + 12 for small knobs, which is what keeps two
            // lines of either sort within a section's 144.
            y += smallLine ? kSmallLine + 12 : kLine;
        }
    }
    return out;
}

void drawBackground(const std::string& path, const std::vector<Section>& sections, const std::vector<Placed>& placed)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sc(kWidth), sc(kHeight));
    cairo_t* cr = cairo_create(s);
    // From here on drawing is in layout units and the context does the scaling; coordinates must
    // not go through sc() as well, or they would be scaled twice.
    cairo_scale(cr, scale, scale);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kHeight);
    cairo_pattern_add_color_stop_rgb(g, 0, pal.gradientTop.r, pal.gradientTop.g, pal.gradientTop.b);
    cairo_pattern_add_color_stop_rgb(g, 1, pal.gradientBottom.r, pal.gradientBottom.g, pal.gradientBottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this one can be given up as soon as
    // it is set and painted.
    cairo_pattern_destroy(g);

    // Header: the two LFO views in their wells, the name, the preset row.
    for (int which = 1; which <= 2; ++which) {
        const Box f = lfoView(which);
        // Back from pixels to layout units, because the context scales again. Truncation can lose
        // part of a unit, as in 53 / 0.8 = 66.25, and the 3.5 units of border around the view
        // cover that.
        const Box v = {(int)(f.x / scale), (int)(f.y / scale), (int)(f.w / scale), (int)(f.h / scale)};
        roundedRect(cr, v.x - 3.5, v.y - 3.5, v.w + 7, v.h + 7, 3);
        source(cr, pal.readout);
        cairo_fill_preserve(cr);
        source(cr, pal.panelEdge);
        // No line width has been set yet, so cairo's default of 2 applies to this outline and to
        // that of the preset box below.
        cairo_stroke(cr);
        text(cr, which == 1 ? "LFO 1" : "LFO 2", v.x - 8, v.y + v.h / 2.0, 9, pal.title, true, Align::Right);
    }
    text(cr, "TESSARINE", 435, 15, 19, pal.label, true);
    text(cr, "physical modelling synthesizer", 435, 31, 8, pal.dim, false);
    // This well surrounds the PresetsDisplay, which skinXml places at 530, 7 with 232 by 17. The
    // header's numbers here and there must be moved together.
    roundedRect(cr, 526.5, 4.5, 240, 22, 3);
    source(cr, pal.readout);
    cairo_fill_preserve(cr);
    source(cr, pal.panelEdge);
    cairo_stroke(cr);
    // One well for two elements side by side: the anydisp from 530 to 770 and the NoteDisplay from
    // 774 to 862.
    roundedRect(cr, 526.5, 31.5, 338, 17, 3);
    source(cr, pal.readout);
    cairo_fill(cr);
    text(cr, "SOUND WIZARD", 962, 5, 7, pal.dim, true);
    // The editor's setup menu sits below the wizard menu, in white.
    roundedRect(cr, 911.5, 31.5, 120, 16, 3);
    source(cr, pal.readout);
    cairo_fill(cr);

    for (const Section& sec : sections)
        drawSection(cr, sec);
    for (const Placed& p : placed) {
        const Item& it = *p.item;
        const double cx = p.x + p.w / 2.0;
        if (it.kind == Kind::Menu || it.kind == Kind::Readout) {
            roundedRect(cr, p.x - 1.5, p.y - 1.5, p.w + 3, p.h + 3, 3);
            source(cr, pal.readout);
            cairo_fill_preserve(cr);
            source(cr, pal.panelEdge);
            cairo_stroke(cr);
        }
        // The label's height is measured from the control's lower edge: 13 below menus, readouts
        // and buttons, but 10 below knobs.
        double labelY = p.y + p.h + 13;
        if (it.kind == Kind::Knob)
            labelY = p.y + kKnob + 10;
        else if (it.kind == Kind::Small)
            labelY = p.y + kSmall + 10;
        label(cr, it.label, cx, labelY, it.cell, it.kind == Kind::Small ? 8 : 9);
    }

    // Lower panel: the well of the EQ curve and the macro knobs' labels.
    roundedRect(cr, kLowerPanel.x + 8.5, kLowerPanel.y + 0.5, kLowerPanel.w - 9, kLowerPanel.h - 7, 6);
    source(cr, pal.panel);
    cairo_fill_preserve(cr);
    source(cr, pal.panelEdge);
    cairo_stroke(cr);
    text(cr, "OUTPUT EQ CURVE", kLowerPanel.x + 18, kLowerPanel.y + 11, 10, pal.title, true, Align::Left);
    roundedRect(cr, kEqPlot.x - 1.5, kEqPlot.y - 1.5, kEqPlot.w + 3, kEqPlot.h + 3, 3);
    source(cr, pal.readout);
    cairo_fill(cr);
    // The captions are centred on controls that skinXml places by number: the macro knobs at 432
    // and 492 are 36 wide, hence 450 and 510, and the slider from 420 with length 116 has its
    // middle at 478.
    text(cr, "Gain Macro", 450, 594, 9, pal.label);
    text(cr, "XM Modif", 510, 594, 9, pal.label);
    text(cr, "Master Gain", 478, 646, 9, pal.label);
    cairo_set_line_width(cr, 3);
    // The slider's groove. The handle's top is at 624 and its height 14, so its middle runs along
    // 631; the groove stops 2 units short of the slider at both ends.
    cairo_move_to(cr, 422, 631);
    cairo_line_to(cr, 534, 631);
    source(cr, pal.readout);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    // Right-aligned to end 4 units before the panel button at x = 456, and level with its middle:
    // 507 + 8 = 515 = 504 + 11.
    text(cr, "PANEL", 452, kLowerPanel.y + 11, 8, pal.dim, true, Align::Right);

    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

// The picture behind the tuning bars: it covers the lower panel while the
// tuning panel is shown.
void drawTuningBackground(const std::string& path)
{
    // The size of the lower panel alone, so this picture's origin is the frame's point 0, 504.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sc(kLowerPanel.w), sc(kLowerPanel.h));
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    source(cr, pal.tuningBack);
    cairo_paint(cr);
    roundedRect(cr, 8.5, 0.5, kLowerPanel.w - 9, kLowerPanel.h - 7, 6);
    source(cr, pal.panel);
    cairo_fill_preserve(cr);
    source(cr, pal.panelEdge);
    cairo_stroke(cr);
    text(cr, "TUNING", 18, 11, 10, pal.title, true, Align::Left);
    const Box rows[] = {kTuningString, kTuningHorn};
    const char* names[] = {"String", "Horn"};
    for (int r = 0; r < 2; ++r) {
        // Frame coordinates turned into the picture's own: the string row at y = 532 lands at 28,
        // the horn row at 598 lands at 94.
        const Box b = {rows[r].x - kLowerPanel.x, rows[r].y - kLowerPanel.y, rows[r].w, rows[r].h};
        roundedRect(cr, b.x - 1.5, b.y - 1.5, b.w + 3, b.h + 3, 3);
        source(cr, pal.readout);
        cairo_fill(cr);
        cairo_move_to(cr, b.x, b.y + b.h / 2.0 + 0.5);
        cairo_line_to(cr, b.x + b.w, b.y + b.h / 2.0 + 0.5);
        source(cr, pal.panelEdge);
        cairo_stroke(cr);
        text(cr, names[r], b.x + b.w + 6, b.y + b.h / 2.0, 9, pal.label, false, Align::Left);
    }
    // 69 to 105 inclusive are 37 notes, the count skinXml gives to both Tuning elements. Change
    // the text and the counts together.
    text(cr, "notes 69 to 105", 280, 11, 8, pal.dim, false, Align::Left);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

// The size is in pixels, already scaled, and no scale is set for the knob strips. Line widths and
// the margin of 3 are therefore pixels too, the same in both looks where size does not enter.
void drawKnob(cairo_t* cr, double size, double value)
{
    const double c = size / 2, r = size / 2 - 3;
    // Cairo's angles run clockwise on the screen, where y grows downwards. The sweep goes from 135
    // degrees at the lower left over the top to 405 at the lower right; value 0.5 gives 270,
    // straight up.
    const double a0 = M_PI * 0.75, a1 = M_PI * 2.25;
    const double a = a0 + (a1 - a0) * value;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Slate's big knob with 36 pixels gets the 3; its small one with 26, and Compact's with 29 and
    // 21, get the thinner ring.
    cairo_set_line_width(cr, size > 30 ? 3 : 2.4);
    cairo_arc(cr, c, c, r, a0, a1);
    source(cr, pal.readout);
    cairo_stroke(cr);
    // Without the test, the round line caps could leave an accent dot at the start of the ring for
    // value 0.
    if (value > 0) {
        cairo_arc(cr, c, c, r, a0, a);
        source(cr, pal.accent);
        cairo_stroke(cr);
    }
    // The inner circle sits up and to the left of the centre, which puts the highlight there and
    // makes the body look round.
    cairo_pattern_t* body = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.4, 1, c, c, r);
    cairo_pattern_add_color_stop_rgb(body, 0, pal.knobLight.r, pal.knobLight.g, pal.knobLight.b);
    cairo_pattern_add_color_stop_rgb(body, 1, pal.knobDark.r, pal.knobDark.g, pal.knobDark.b);
    cairo_arc(cr, c, c, r - 4, 0, 2 * M_PI);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_set_line_width(cr, 2);
    // The 12 shrinks with the knob so that the pointer does not begin on the far side of the
    // centre: for 36 pixels it starts at 15 - 12 = 3, for 26 at 10 - 8.67 = 1.33, where a plain 12
    // would give -2.
    cairo_move_to(cr, c + cos(a) * (r - 12 * size / 36), c + sin(a) * (r - 12 * size / 36));
    cairo_line_to(cr, c + cos(a) * (r - 4), c + sin(a) * (r - 4));
    source(cr, pal.pointer);
    cairo_stroke(cr);
}

void drawReadout(cairo_t* cr, const std::string& s, int w, int h)
{
    source(cr, pal.readout);
    cairo_paint(cr);
    text(cr, s, w / 2.0, h / 2.0, 10, pal.readoutText, true);
}

void drawButton(cairo_t* cr, const Button& b, bool on)
{
    // An empty off text selects the LED, whatever the on text is.
    if (b.off.empty()) { // an LED
        // A radius of half the height gives fully rounded ends: the 12 unit LED has an outline 9
        // high and a radius of 4.5.
        roundedRect(cr, 1.5, 1.5, b.w - 3, b.h - 3, (b.h - 3) / 2.0);
        source(cr, on ? pal.accent : pal.readout);
        cairo_fill_preserve(cr);
        source(cr, on ? pal.ledRim : pal.panelEdge);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        return;
    }
    roundedRect(cr, 0.5, 0.5, b.w - 1, b.h - 1, 3);
    source(cr, on ? pal.buttonOn : pal.buttonOff);
    cairo_fill_preserve(cr);
    source(cr, on ? pal.accent : pal.panelEdge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    text(cr, on ? b.on : b.off, b.w / 2.0, b.h / 2.0, 9, on ? pal.buttonTextOn : pal.buttonText, true);
}

void drawAbout(const std::string& path)
{
    const int w = 440, h = 260;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sc(w), sc(h));
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    // Fixed colours rather than the palette's, so the about picture looks alike in both looks
    // apart from its size.
    cairo_pattern_add_color_stop_rgb(g, 0, 0.93, 0.90, 0.84);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.80, 0.76, 0.68);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // A plucked string and the bell of a horn.
    cairo_set_line_width(cr, 2);
    source(cr, hex(0x2e6f69));
    for (int x = 30; x <= 410; ++x) {
        // The sine factor is zero at x = 30 and x = 410, so both ends of the string rest at y =
        // 70, while the cosine adds the ripples in between.
        const double y = 70 + 14 * sin((x - 30) * M_PI / 380.0) * cos((x - 30) * 0.09);
        x == 30 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, 300, 40);
    cairo_curve_to(cr, 360, 40, 390, 20, 410, 10);
    cairo_line_to(cr, 410, 100);
    cairo_curve_to(cr, 390, 90, 360, 70, 300, 70);
    // Slightly transparent, so the string drawn before it still shows through the horn.
    source(cr, hex(0xe8a33d), 0.8);
    cairo_fill(cr);
    text(cr, "TESSARINE", w / 2.0, 38, 26, hex(0x1b2127), true);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

// Written unscaled: this is for ids, counts and names, while positions and sizes go through at()
// or rect().
std::string attr(const char* name, int v)
{
    return std::string(" ") + name + "=\"" + std::to_string(v) + "\"";
}
// The value is not escaped, so it must not contain quotes, "&" or "<". The same holds for the menu
// entries that skinXml writes.
std::string attr(const char* name, const std::string& v)
{
    return std::string(" ") + name + "=\"" + v + "\"";
}
// A position or size of the layout, at the look's scale.
std::string at(const char* name, int v) { return attr(name, sc(v)); }
std::string rect(int x, int y, int w, int h) { return at("x", x) + at("y", y) + at("w", w) + at("h", h); }
std::string colour(const char* name, Rgb c)
{
    char s[8];
    // Rounding keeps a component that comes out as 231.999 at E8 instead of E7. Components must
    // lie within 0 to 1: six digits and the closing zero fit the buffer, a third digit for one
    // colour would spoil the number.
    snprintf(s, sizeof s, "%02X%02X%02X", (int)std::lround(c.r * 255), (int)std::lround(c.g * 255),
             (int)std::lround(c.b * 255));
    return attr(name, std::string(s));
}

// The layout file. Positions are written as numbers; the control sizes as
// the constants they are.
std::string skinXml(const std::vector<Placed>& placed)
{
    std::ostringstream x;
    x << "<GUI>\n";
    x << "<background filename=\"background.png\"/>\n";
    // Rounded by the same sc() as the strips' frames, so an element is as large as its picture:
    // for Compact KNOB is 29, SMALL 21, READOUT_W 32 and READOUT_H 13.
    x << "<CONSTANTS>\nKNOB=" << sc(kKnob) << ", SMALL=" << sc(kSmall) << ", READOUT_W=" << sc(kReadoutW)
      << ", READOUT_H=" << sc(kReadoutH) << "\n</CONSTANTS>\n";
    const std::string menuColours =
        colour("fontcolor", pal.readoutText) + colour("backcolor", pal.readout) + colour("framecolor", pal.panelEdge);
    const std::string bigKnob = " w=\"KNOB\" h=\"KNOB\" stackbmp=\"y\" bitmap_handle=\"knob.png\"";
    for (const Placed& p : placed) {
        const Item& it = *p.item;
        switch (it.kind) {
        case Kind::Knob:
        case Kind::Small: {
            const bool big = it.kind == Kind::Knob;
            // The size is given by the name of a constant, so it passes through attr() as text and
            // not through at().
            x << "<knob" << at("x", p.x) << at("y", p.y) << attr("w", big ? "KNOB" : "SMALL")
              << attr("h", big ? "KNOB" : "SMALL") << attr("id", it.id) << " stackbmp=\"y\""
              << attr("bitmap_handle", big ? "knob.png" : "knobsmall.png") << "/>\n";
            break;
        }
        case Kind::Menu:
            x << "<optionmenu" << rect(p.x, p.y, p.w, p.h) << attr("id", it.id) << " halign=\"1\"" << menuColours
              << "><list>";
            for (const std::string& e : it.values)
                x << "<entry>" << e << "</entry>";
            x << "</list></optionmenu>\n";
            break;
        case Kind::Readout:
            // The number of entries comes from the item's own list: 25 for the coarse readouts,
            // 201 for the fine ones and 3 for selfmod.png.
            x << "<vswitch" << at("x", p.x) << at("y", p.y) << attr("id", it.id)
              << attr("entries", (int)it.values.size()) << attr("bitmap_handle", it.bitmap) << "/>\n";
            break;
        case Kind::OnOff:
            x << "<onoff" << at("x", p.x) << at("y", p.y) << attr("id", it.id) << attr("bitmap_handle", it.bitmap)
              << "/>\n";
            break;
        case Kind::Slider: break;
        }
    }
    // Beside the controls: the product's views, the preset row, the wizard,
    // the hover display, the skin selector and the about box.
    // The wave-type switch stands where the wave amount's knob is, and
    // comes after it.
    for (const Placed& p : placed)
        if (p.item->id == 95)
            x << "<Sub_Osc_Switcher" << at("x", p.x - 6) << at("y", p.y + 10) << " entries=\"5\"/>\n";
    x << "<AP_EQ_Display" << rect(kEqPlot.x, kEqPlot.y, kEqPlot.w, kEqPlot.h) << " id=\"10000000\"/>\n";
    // The macro knobs are not in the layout table, so their captions are drawn separately in
    // drawBackground.
    x << "<knob" << at("x", 432) << at("y", 540) << " id=\"179\"" << bigKnob << " default=\"0.5\"/>\n";
    x << "<knob" << at("x", 492) << at("y", 540) << " id=\"180\"" << bigKnob << " default=\"0.5\"/>\n";
    // Base 96 with 37 values reaches 132, so the horn's base is 133 and its range ends at 169,
    // just before the output EQ's ids begin at 170. A different count has to move the second base
    // too.
    x << "<Tuning" << rect(kTuningString.x, kTuningString.y, kTuningString.w, kTuningString.h)
      << " id=\"11000\" base=\"96\" count=\"37\" bitmap_bk=\"tuning.png\"/>\n";
    x << "<Tuning" << rect(kTuningHorn.x, kTuningHorn.y, kTuningHorn.w, kTuningHorn.h)
      << " id=\"11001\" base=\"133\" count=\"37\"/>\n";
    x << "<onoff" << at("x", 456) << at("y", 507) << " id=\"189\" bitmap_handle=\"panel.png\"/>\n";
    x << "<slider" << at("x", 420) << at("y", 624) << at("len", 116)
      << " id=\"59\" bitmap_handle=\"sliderhandle.png\"/>\n";
    // Fixed numbers that must lie in PLUCK's extra room: the section runs from 310 to 588 and its
    // cells end at 478. Changing cell widths in LFO or PLUCK moves the section but not this
    // display.
    x << "<PluckDisplay" << rect(488, 76, 96, 116) << " id=\"10000003\"/>\n";
    x << "<PresetsDisplay" << rect(530, 7, 232, 17) << colour("fontcolor", pal.presetText) << "/>\n";
    // The preset row is packed by hand from the widths in kButtons: 772 + 18 = 790, then 792 to
    // 810, 816 to 856 and 860 to 900, ending before the wizard at 908.
    x << "<kick" << at("x", 772) << at("y", 6) << " id=\"186\" bitmap_handle=\"prev.png\"/>\n";
    x << "<kick" << at("x", 792) << at("y", 6) << " id=\"185\" bitmap_handle=\"next.png\"/>\n";
    x << "<kick" << at("x", 816) << at("y", 6) << " id=\"187\" bitmap_handle=\"save.png\"/>\n";
    x << "<kick" << at("x", 860) << at("y", 6) << " id=\"188\" bitmap_handle=\"load.png\"/>\n";
    x << "<anydisp" << rect(530, 32, 240, 15) << " halign=\"0\" transparent=\"yes\""
      << colour("fontcolor", pal.hoverText) << "/>\n";
    x << "<NoteDisplay" << rect(774, 32, 88, 15) << " id=\"10000004\"" << colour("fontcolor", pal.readoutText)
      << colour("backcolor", pal.readout) << "/>\n";
    x << "<wizard" << rect(908, 10, 124, 16) << " source=\"sound wizard.xml\" halign=\"1\"" << menuColours
      << "/>\n";
    x << "<skinselector" << rect(870, 31, 40, 16) << " bitmap_bk=\"skin.png\"/>\n";
    // Lies over the name in the header: 360 + 150 / 2 = 435, the x at which drawBackground centres
    // it.
    x << "<about" << rect(360, 2, 150, 40) << " bitmap_pop=\"about.png\"/>\n";
    x << "</GUI>\n";
    return x.str();
}

// Writes one look's bitmaps and skin.xml into the folder out.
void writeLook(const Look& look, const std::string& out)
{
    // These three are shared by the drawing code and must be set first: sc(), the drawing
    // functions and skinXml read the scale or the palette of the current look.
    scale = look.scale;
    textScale = look.textScale;
    pal = look.palette;
    // Worked out in unscaled units, so both looks get the same numbers. Kept in a local for the
    // whole function because placed points into it.
    const std::vector<Section> sections = layout();
    const std::vector<Placed> placed = place(sections);

    drawBackground(out + "background.png", sections, placed);
    drawTuningBackground(out + "tuning.png");
    drawAbout(out + "about.png");
    const int knob = sc(kKnob), smallKnob = sc(kSmall);
    // Drawn directly at pixel size, where the other strips draw in layout units and are given
    // their pixel size as well. Dividing by frames - 1 makes the last frame exactly 1.
    strip(out + "knob.png", knob, knob, kKnobFrames,
          [&](cairo_t* cr, int i) { drawKnob(cr, knob, i / double(kKnobFrames - 1)); });
    strip(out + "knobsmall.png", smallKnob, smallKnob, kSmallFrames,
          [&](cairo_t* cr, int i) { drawKnob(cr, smallKnob, i / double(kSmallFrames - 1)); });
    for (const Button& b : kButtons)
        scaledStrip(out + b.file, b.w, b.h, sc(b.w), sc(b.h), 2,
                    [&](cairo_t* cr, int i) { drawButton(cr, b, i == 1); });
    // These lists repeat those given to readout() in layout(); a changed range must be changed in
    // both places.
    const struct {
        const char* file;
        std::vector<std::string> texts;
    } readouts[] = {
        {"coarse.png", numbers(-12, 12, true)},
        {"fine.png", numbers(-100, 100, true)},
        {"selfmod.png", {"N", "A", "B"}},
    };
    for (const auto& r : readouts)
        scaledStrip(out + r.file, kReadoutW, kReadoutH, sc(kReadoutW), sc(kReadoutH), (int)r.texts.size(),
                    [&](cairo_t* cr, int i) { drawReadout(cr, r.texts[(size_t)i], kReadoutW, kReadoutH); });
    const std::vector<std::string> waves = {"type 1", "type 2", "type 3", "type 4", "type 5"};
    // The Sub_Osc_Switcher stands 6 units left of a 36 unit knob, and 6 + 36 + 6 = 48, so an image
    // of this width is centred on it. The five waves match its five entries.
    scaledStrip(out + "x5vswitch.png", 48, 16, sc(48), sc(16), 5,
                [&](cairo_t* cr, int i) { drawReadout(cr, waves[(size_t)i], 48, 16); });
    // The slider's handle is drawn without its alpha: green marks what is
    // not handle.
    scaledStrip(out + "sliderhandle.png", 12, 14, sc(12), sc(14), 1, [](cairo_t* cr, int) {
        cairo_set_source_rgb(cr, 0, 1, 0);
        cairo_paint(cr);
        // Without this, edge pixels would be blends of handle and green, which are no longer the
        // pure green.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        roundedRect(cr, 0.5, 0.5, 11, 13, 2);
        source(cr, hex(0xd9dee2));
        cairo_fill_preserve(cr);
        source(cr, pal.accent);
        cairo_stroke(cr);
    });

    // The temporary stream is closed at the end of this statement, which writes the file out.
    // Binary mode keeps the line ends as they are.
    std::ofstream(out + "skin.xml", std::ios::binary) << skinXml(placed);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_skin_art DATA_FOLDER\n");
        return 2;
    }
    for (const Look& look : kLooks) {
        const std::string out = std::string(argv[1]) + "/" + look.folder + "/";
        // A folder left by an earlier run is fine and its files are written anew. Only the last
        // level is made, so DATA_FOLDER itself must exist.
        if (mkdir(out.c_str(), 0755) != 0 && errno != EEXIST) {
            fprintf(stderr, "cannot make %s\n", out.c_str());
            return 1;
        }
        writeLook(look, out);
    }
    return 0;
}
