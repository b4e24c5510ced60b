// Outlines that more than one glyph family draws: one shape, so the shield of the interface and the
// shield of the armour perk stay the same piece of armour.
#pragma once

#include <cairo.h>

namespace game::art {

// The heater shield in the glyph's unit square, scaled by `k` about the centre.
inline auto ShieldOutline(double k) {
    return [k](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 0.5, 0.5);
        cairo_scale(cr, k, k);
        cairo_translate(cr, -0.5, -0.5);
        cairo_move_to(cr, 0.5, 0.07);
        cairo_curve_to(cr, 0.64, 0.16, 0.76, 0.18, 0.88, 0.18);
        cairo_curve_to(cr, 0.9, 0.55, 0.78, 0.78, 0.5, 0.93);
        cairo_curve_to(cr, 0.22, 0.78, 0.1, 0.55, 0.12, 0.18);
        cairo_curve_to(cr, 0.24, 0.18, 0.36, 0.16, 0.5, 0.07);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
}

}  // namespace game::art
