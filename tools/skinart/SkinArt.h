// Drawing helpers of the skin art tool: cairo surfaces, colours, text and
// the strips of control images that the skin's bitmaps are made of.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace art {

struct Rgb {
    double r, g, b;
};

inline Rgb hex(unsigned v)
{
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

inline void source(cairo_t* cr, Rgb c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The colours of a skin's look.
struct Palette {
    Rgb gradientTop, gradientBottom; // the background, top to bottom
    Rgb panel, panelEdge, title, label, accent, dim;
    Rgb readout, readoutText;        // dark displays and their text
    Rgb hoverText, presetText;       // texts the editor writes on displays
    Rgb tuningBack;                  // behind the tuning panel
    Rgb knobLight, knobDark, pointer;
    Rgb buttonOff, buttonOn, buttonText, buttonTextOn, ledRim;
};

// The look being drawn: its colours, and the factor text sizes get on top
// of the drawing's own scale (small skins keep their labels readable).
inline Palette pal;
inline double textScale = 1.0;

inline void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

enum class Align { Left, Centre, Right };

// Text with its middle at y, placed by align against x.
inline void text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb c, bool bold = false,
                 Align align = Align::Centre)
{
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size * textScale);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    double left = x;
    if (align == Align::Centre)
        left = x - e.x_advance / 2;
    else if (align == Align::Right)
        left = x - e.x_advance;
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    source(cr, c);
    cairo_move_to(cr, left, y + (fe.ascent - fe.descent) / 2);
    cairo_show_text(cr, s.c_str());
}

inline double textWidth(cairo_t* cr, const std::string& s, double size, bool bold)
{
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size * textScale);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}

// A vertical strip of count images of w x h, image i drawn by paint with
// the origin at its top-left corner; written as PNG to path.
inline bool strip(const std::string& path, int w, int h, int count,
                  const std::function<void(cairo_t*, int index)>& paint)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h * count);
    cairo_t* cr = cairo_create(s);
    for (int i = 0; i < count; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 0, h * i);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        paint(cr, i);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok)
        fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

// The same strip drawn at another size: paint draws image i at w x h as
// before, scaled to fit images of sw x sh.
inline bool scaledStrip(const std::string& path, int w, int h, int sw, int sh, int count,
                        const std::function<void(cairo_t*, int index)>& paint)
{
    return strip(path, sw, sh, count, [&](cairo_t* cr, int i) {
        cairo_scale(cr, sw / double(w), sh / double(h));
        paint(cr, i);
    });
}

} // namespace art
