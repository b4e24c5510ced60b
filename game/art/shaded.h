// Shaded: the house style of every battle picture in one helper: a shape filled with its base colour,
// one highlight band towards the light (top left), one shadow band away from it, and a dark outline.
// A flash pass paints the same shapes plain white, for the hit flash laid over a sprite.
#pragma once

#include "engine/core/color.h"
#include "game/art/palette.h"

#include <cairo.h>

namespace game::art {

struct Ink {
    bool flash = false;    // every shape plain white, no bands
    float outline = 4.0f;  // outline width, canvas pixels
    float band = 5.0f;     // how far the bands reach into a shape
    engine::Color outlineColor = Palette::Outline;
};

inline void SetSource(cairo_t* cr, engine::Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// `path(cr)` adds the shape to the current path; it is called several times.
template <class PathFn>
void Shaded(cairo_t* cr, const Ink& ink, engine::Color base, PathFn&& path, bool bands = true) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    SetSource(cr, ink.flash ? engine::Color::White() : base);
    cairo_fill_preserve(cr);
    if (bands && !ink.flash && ink.band > 0.0f) {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // The shape less itself moved towards the light leaves the crescent facing away from it.
        cairo_new_path(cr);
        path(cr);
        cairo_save(cr);
        cairo_translate(cr, -ink.band, -ink.band);
        path(cr);
        cairo_restore(cr);
        SetSource(cr, Palette::Shadow);
        cairo_fill(cr);
        cairo_new_path(cr);
        path(cr);
        cairo_save(cr);
        cairo_translate(cr, ink.band * 0.7, ink.band * 0.7);
        path(cr);
        cairo_restore(cr);
        SetSource(cr, Palette::Highlight);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        path(cr);
    }
    if (ink.outline > 0.0f) {
        SetSource(cr, ink.flash ? engine::Color::White() : ink.outlineColor);
        cairo_set_line_width(cr, ink.outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Common paths.
inline void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = r * 2 > w ? w / 2 : r;
    r = r * 2 > h ? h / 2 : r;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -1.5707963, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, 1.5707963);
    cairo_arc(cr, x + r, y + h - r, r, 1.5707963, 3.14159265);
    cairo_arc(cr, x + r, y + r, r, 3.14159265, 4.71238898);
    cairo_close_path(cr);
}
inline void CirclePath(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 6.28318531);
    cairo_close_path(cr);
}
inline void EllipsePath(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 6.28318531);
    cairo_close_path(cr);
    cairo_restore(cr);
}

}  // namespace game::art
