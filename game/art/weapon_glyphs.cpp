/*
 * Draws the weapon icons, the perk icons and the projectiles as vector glyphs through cairo. A
 * glyph is a plain function that paints itself in a unit square, x to the right and y down,
 * knowing nothing of its final size. PaintWeaponGlyph, PaintPerkGlyph and PaintProjectile look one
 * up in a table by enum value, and PaintIn maps the square onto the caller's box. The painter's
 * calls and the direct cairo calls act on the same context, so its transform is shared state, and
 * what is drawn later covers what was drawn before.
 */
#include "game/art/weapon_glyphs.h"

#include "game/art/glyph_paths.h"
#include "game/art/palette.h"

#include <cairo.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace game::art {

namespace {

using engine::Color;
using engine::Fill;
using glm::vec2;

constexpr double kPi = 3.14159265358979;
// In the glyph's unit square: about 4 canvas pixels on a hub glyph, the outline every object wears.
constexpr float kLw = 0.045f;
constexpr vec2 kDrop{0.0f, 0.04f};

constexpr Color kWood = Color::Rgb(0xB07A44);
constexpr Color kWoodDark = Color::Rgb(0x7A4E2A);
constexpr Color kBlade = Color::Rgb(0xD9E1EE);
constexpr Color kIce = Color::Rgb(0x9FE4FF);
constexpr Color kSkin = Color::Rgb(0xF0B888);
constexpr Color kNavy = Color::Rgb(0x3C5A8C);
constexpr Color kGlass = Color::Rgb(0x58B878);
constexpr Color kRock = Color::Rgb(0x9A9284);
constexpr Color kWhite = Color::Rgb(0xF4F6FA);
// Dark metal, still light enough to stand out from the dark hub it sits on.
constexpr Color kGunmetal = Color::Rgb(0x7C879D);

// A lit part: light band above, shade below, the dark outline around.
Fill Part(Color c) {
    // A positive amount lightens and a negative one darkens, so the band runs from c lightened by
    // 0.28 to c darkened by 0.2. The outline width is in unit-square terms and grows with the
    // glyph.
    return Fill::Vertical(Palette::Shade(c, 0.28f), Palette::Shade(c, -0.2f))
        .WithOutline(Palette::Outline, kLw);
}
// The first, largest part of a glyph also throws the glyph's shadow.
Fill Main(Color c) {
    // The shadow is painted along with its own part, so on a part drawn over others it would fall
    // on them as well. Part is the choice where that is not wanted.
    return Part(c).WithShadow(Palette::Shadow, kDrop);
}
// For round bodies: shaded radially instead of top to bottom, and with the shadow built in, so it
// matches Main rather than Part.
Fill Ball(Color c) {
    return Fill::Radial(Palette::Shade(c, 0.4f), Palette::Shade(c, -0.25f))
        .WithOutline(Palette::Outline, kLw)
        .WithShadow(Palette::Shadow, kDrop);
}

// What a glyph function draws with: the painter and that painter's own cairo context, paired in
// PaintIn. Both are borrowed for one call. Glyphs use p for finished shapes and cr for transforms
// and hand-made strokes.
struct Pen {
    engine::SpritePainter& p;
    cairo_t* cr;

    // A rod with the outline: an outline-coloured stroke under a narrower coloured one.
    void Rod(vec2 a, vec2 b, float width, Color c, bool shadow = false) const {
        const std::array<vec2, 2> pts{a, b};
        // The shadow is the outline stroke moved by kDrop, painted first so that the rod covers
        // it. The shift is made in the current frame, so inside a Turned glyph it turns along with
        // the rod.
        if (shadow) {
            cairo_save(cr);
            cairo_translate(cr, kDrop.x, kDrop.y);
            p.Stroke(pts, width + 2 * kLw, Palette::Shadow);
            cairo_restore(cr);
        }
        // kLw has to show on both sides, hence twice: a 0.08 rod gets a 0.17 stroke beneath,
        // leaving 0.045 on either side.
        p.Stroke(pts, width + 2 * kLw, Palette::Outline);
        p.Stroke(pts, width, c);
        // The lit edge, toward the top left.
        const vec2 d = glm::normalize(b - a);
        // Perpendicular to the rod. a and b must differ, as normalize divides by the distance
        // between them.
        const vec2 n{d.y, -d.x};
        // Of the two normals, picks the one pointing up or left, where x + y is negative. For a
        // rod running down, d is (0, 1) and n is (1, 0), sum 1, so it flips to (-1, 0), the left
        // side, which a 45 degree turn carries to the upper left. Shifted by 0.22 of the width,
        // the thin stroke below spans 0.095 to 0.345 of the width from the middle and stays on the
        // rod.
        const vec2 off = (n.x + n.y < 0.0f ? n : -n) * (width * 0.22f);
        const std::array<vec2, 2> lit{a + off, b + off};
        p.Stroke(lit, width * 0.25f, Palette::Highlight.WithAlpha(0.35f));
    }
    void Poly(std::initializer_list<vec2> pts, const Fill& f) const {
        p.Polygon(std::span<const vec2>(pts.begin(), pts.size()), f);
    }
    void Shine(vec2 a, vec2 b, float w = 0.035f) const {
        p.Line(a, b, w, Palette::Highlight.WithAlpha(0.55f));
    }
};

// Turns the pen so that a weapon drawn standing up (tip at the top) lies on the rising diagonal.
struct Turned {
    cairo_t* cr;
    Turned(cairo_t* c, double degrees) : cr(c) {
        // cairo applies the last call first: the centre is moved to the origin, the turn is made,
        // then the centre is moved back. With y down, positive degrees turn clockwise, so at 45 a
        // tip at (0.5, 0.02) lands near (0.84, 0.16), the upper right.
        cairo_save(cr);
        cairo_translate(cr, 0.5, 0.5);
        cairo_rotate(cr, degrees * kPi / 180.0);
        cairo_translate(cr, -0.5, -0.5);
    }
    // Undoes the turn at the end of the scope, so the object needs a name: an unnamed temporary
    // would be gone before the first shape is drawn.
    ~Turned() { cairo_restore(cr); }
    // A copy would call cairo_restore a second time for one cairo_save and unbalance the stack.
    Turned(const Turned&) = delete;
    Turned& operator=(const Turned&) = delete;
};

// base is the middle of the flame's foot, h the height up to the tip, and w sets the spread to
// either side. The outline goes from the tip down the right, round the foot and up the left; the
// foot bulges about 0.065 h past base. A negative h puts the tip below base, as Rocket does for
// its exhaust.
void Flame(const Pen& g, vec2 base, float h, float w) {
    g.p.Path(Fill::Vertical(Palette::Gold, Palette::Tangerine)
                 .WithOutline(Palette::Shade(Palette::Ember, -0.5f), kLw * 0.8f),
             [&](cairo_t* cr) {
                 cairo_move_to(cr, base.x, base.y - h);
                 cairo_curve_to(cr, base.x + w * 0.3, base.y - h * 0.6, base.x + w, base.y - h * 0.45,
                                base.x + w * 0.7, base.y - h * 0.1);
                 cairo_curve_to(cr, base.x + w * 0.5, base.y + h * 0.12, base.x - w * 0.5, base.y + h * 0.12,
                                base.x - w * 0.7, base.y - h * 0.1);
                 cairo_curve_to(cr, base.x - w, base.y - h * 0.45, base.x - w * 0.3, base.y - h * 0.6, base.x,
                                base.y - h);
                 cairo_close_path(cr);
             });
    g.p.Ellipse({base.x - w * 0.3f, base.y - h * 0.4f, w * 0.6f, h * 0.4f},
                Fill::Solid(Palette::Shade(Palette::Gold, 0.5f)));
}

// ---------------------------------------------------------------------------------------------- weapons

void Bullet(const Pen& g) {
    Turned t(g.cr, 45);
    g.p.Path(Main(Palette::Copper), [](cairo_t* cr) {
        cairo_move_to(cr, 0.36, 0.46);
        cairo_curve_to(cr, 0.36, 0.24, 0.44, 0.08, 0.5, 0.04);
        cairo_curve_to(cr, 0.56, 0.08, 0.64, 0.24, 0.64, 0.46);
        cairo_close_path(cr);
    });
    g.p.RoundedRect({0.35f, 0.44f, 0.3f, 0.48f}, 0.03f, Part(Palette::Brass));
    g.p.RoundedRect({0.32f, 0.86f, 0.36f, 0.08f}, 0.02f, Part(Palette::Shade(Palette::Brass, -0.2f)));
    g.Shine({0.42f, 0.5f}, {0.42f, 0.84f});
    g.Shine({0.44f, 0.18f}, {0.41f, 0.38f});
}

void Arrow(const Pen& g) {
    Turned t(g.cr, 45);
    g.Rod({0.5f, 0.2f}, {0.5f, 0.9f}, 0.085f, kWood, true);
    // This feather and the next are mirror images about x = 0.5 (0.4 and 0.6, 0.36 and 0.64);
    // change them as a pair.
    g.Poly({{0.4f, 0.7f}, {0.5f, 0.78f}, {0.5f, 0.98f}, {0.36f, 0.9f}}, Part(Palette::Ember));
    g.Poly({{0.6f, 0.7f}, {0.5f, 0.78f}, {0.5f, 0.98f}, {0.64f, 0.9f}}, Part(Palette::Ember));
    g.Poly({{0.5f, 0.02f}, {0.64f, 0.27f}, {0.5f, 0.22f}, {0.36f, 0.27f}}, Part(kBlade));
}

void Boomerang(const Pen& g) {
    auto path = [](cairo_t* cr) {
        cairo_move_to(cr, 0.1, 0.3);
        cairo_curve_to(cr, 0.3, 0.46, 0.44, 0.66, 0.5, 0.84);
        cairo_curve_to(cr, 0.56, 0.66, 0.7, 0.46, 0.9, 0.3);
    };
    // The same open curve stroked three times, back to front: the shadow moved by kDrop, the
    // outline 0.17 + 2 * 0.045 = 0.26 wide, then the wood 0.17 wide. Save and restore drop the
    // shift, colour and width of a pass before the next one.
    for (int pass = 0; pass < 3; ++pass) {
        cairo_save(g.cr);
        if (pass == 0) cairo_translate(g.cr, kDrop.x, kDrop.y);
        // The path is not part of what cairo_save keeps, so anything left over would be stroked
        // along with this curve.
        cairo_new_path(g.cr);
        path(g.cr);
        const Color c = pass == 0 ? Palette::Shadow : pass == 1 ? Palette::Outline : kWood;
        cairo_set_source_rgba(g.cr, c.r, c.g, c.b, c.a);
        cairo_set_line_width(g.cr, pass == 2 ? 0.17 : 0.17 + 2 * kLw);
        cairo_stroke(g.cr);
        cairo_restore(g.cr);
    }
    // Painted bands near the tips.
    g.p.Line({0.16f, 0.3f}, {0.2f, 0.4f}, 0.05f, Palette::Ember);
    g.p.Line({0.84f, 0.3f}, {0.8f, 0.4f}, 0.05f, Palette::Ember);
    g.Shine({0.28f, 0.4f}, {0.44f, 0.62f}, 0.03f);
}

void Darts(const Pen& g) {
    Turned t(g.cr, 45);
    g.Rod({0.5f, 0.04f}, {0.5f, 0.3f}, 0.04f, kBlade, true);
    g.p.RoundedRect({0.41f, 0.26f, 0.18f, 0.32f}, 0.07f, Main(Palette::Brass));
    for (float y : {0.34f, 0.42f, 0.5f})
        g.p.Line({0.42f, y}, {0.58f, y}, 0.02f, Palette::Shade(Palette::Brass, -0.5f));
    g.Rod({0.5f, 0.58f}, {0.5f, 0.74f}, 0.05f, Palette::Steel);
    g.Poly({{0.5f, 0.62f}, {0.74f, 0.96f}, {0.5f, 0.86f}, {0.26f, 0.96f}}, Part(kIce));
    g.p.Line({0.5f, 0.64f}, {0.5f, 0.9f}, 0.035f, Palette::Shade(kIce, -0.5f));
}

void Harpoon(const Pen& g) {
    Turned t(g.cr, 45);
    g.Rod({0.5f, 0.2f}, {0.5f, 0.84f}, 0.08f, kGunmetal, true);
    g.Poly({{0.5f, 0.02f}, {0.62f, 0.24f}, {0.5f, 0.2f}, {0.38f, 0.24f}}, Part(kBlade));
    g.Poly({{0.47f, 0.26f}, {0.3f, 0.44f}, {0.35f, 0.3f}}, Part(kBlade));
    g.Poly({{0.53f, 0.26f}, {0.7f, 0.44f}, {0.65f, 0.3f}}, Part(kBlade));
    g.p.Ring({0.5f, 0.9f}, 0.08f, 0.035f, Part(Palette::Brass));
}

void IceBall(const Pen& g) {
    g.p.Circle({0.5f, 0.5f}, 0.4f, Ball(kIce));
    const Color frost = kWhite.WithAlpha(0.95f);
    // Three lines through the centre at 0, 60 and 120 degrees give six arms, since a line reaches
    // d to both sides.
    for (int i = 0; i < 3; ++i) {
        const double a = kPi / 3 * i;
        const vec2 d{static_cast<float>(std::cos(a)) * 0.26f, static_cast<float>(std::sin(a)) * 0.26f};
        g.p.Line(vec2{0.5f, 0.5f} - d, vec2{0.5f, 0.5f} + d, 0.05f, frost);
        for (float s : {-1.0f, 1.0f}) {
            // Twigs sit at three quarters of an arm, at both ends of the line through s. n is as
            // long as d, so the equal shares of 0.3 make them leave at 45 degrees. For i = 0 and s
            // = 1, d is (0.26, 0), the tip is (0.695, 0.5) and the twigs end at (0.773, 0.578) and
            // (0.773, 0.422).
            const vec2 tip = vec2{0.5f, 0.5f} + d * s * 0.75f;
            const vec2 n{-d.y, d.x};
            g.p.Line(tip, tip + (d * s * 0.3f + n * 0.3f), 0.035f, frost);
            g.p.Line(tip, tip + (d * s * 0.3f - n * 0.3f), 0.035f, frost);
        }
    }
    g.p.Ellipse({0.24f, 0.2f, 0.16f, 0.1f}, Fill::Solid(Palette::Highlight.WithAlpha(0.7f)));
}

void Javeline(const Pen& g) {
    Turned t(g.cr, 45);
    g.Rod({0.5f, 0.24f}, {0.5f, 0.98f}, 0.065f, kWood, true);
    g.p.Path(Part(kBlade), [](cairo_t* cr) {
        cairo_move_to(cr, 0.5, 0.0);
        cairo_curve_to(cr, 0.56, 0.1, 0.57, 0.18, 0.5, 0.28);
        cairo_curve_to(cr, 0.43, 0.18, 0.44, 0.1, 0.5, 0.0);
        cairo_close_path(cr);
    });
    g.p.RoundedRect({0.46f, 0.56f, 0.08f, 0.14f}, 0.02f, Part(Palette::Copper));
}

void Knife(const Pen& g) {
    Turned t(g.cr, 45);
    g.p.Path(Main(kBlade), [](cairo_t* cr) {
        cairo_move_to(cr, 0.4, 0.58);
        cairo_line_to(cr, 0.4, 0.14);
        cairo_line_to(cr, 0.5, 0.03);
        cairo_curve_to(cr, 0.6, 0.14, 0.62, 0.3, 0.62, 0.58);
        cairo_close_path(cr);
    });
    g.p.Line({0.45f, 0.14f}, {0.45f, 0.54f}, 0.03f, Palette::Highlight);
    // Guard and handle lap over the part before them: the guard starts at 0.57 over a blade that
    // ends at 0.58, the handle at 0.63 over a guard that ends at 0.64.
    g.p.RoundedRect({0.33f, 0.57f, 0.36f, 0.07f}, 0.02f, Part(Palette::Iron));
    g.p.RoundedRect({0.42f, 0.63f, 0.17f, 0.33f}, 0.05f, Part(kWoodDark));
    for (float y : {0.72f, 0.86f}) g.p.Circle({0.505f, y}, 0.025f, Fill::Solid(Palette::Brass));
}

void Kunai(const Pen& g) {
    Turned t(g.cr, 45);
    g.Poly({{0.5f, 0.02f}, {0.65f, 0.32f}, {0.5f, 0.5f}, {0.35f, 0.32f}}, Main(kGunmetal));
    g.p.Line({0.5f, 0.08f}, {0.5f, 0.46f}, 0.03f, Palette::Highlight);
    g.p.RoundedRect({0.45f, 0.48f, 0.1f, 0.3f}, 0.02f, Part(Palette::Ember));
    for (float y : {0.54f, 0.62f, 0.7f}) g.p.Line({0.45f, y}, {0.55f, y + 0.05f}, 0.02f, Palette::Outline);
    g.p.Ring({0.5f, 0.87f}, 0.09f, 0.045f, Part(kGunmetal));
}

void Moltovo(const Pen& g) {
    Turned t(g.cr, 20);
    g.p.RoundedRect({0.3f, 0.42f, 0.4f, 0.52f}, 0.12f, Main(kGlass));
    g.p.RoundedRect({0.33f, 0.62f, 0.34f, 0.28f}, 0.08f, Fill::Solid(Palette::Tangerine.WithAlpha(0.8f)));
    g.p.RoundedRect({0.43f, 0.22f, 0.14f, 0.24f}, 0.03f, Part(kGlass));
    g.p.RoundedRect({0.41f, 0.18f, 0.18f, 0.08f}, 0.02f, Part(Palette::Cream));
    g.Shine({0.38f, 0.5f}, {0.38f, 0.82f});
    // The flame's tip is at y = 0.18 - 0.2 = -0.02, outside the square, but the 20 degree turn
    // brings it to about (0.68, 0.01).
    Flame(g, {0.5f, 0.18f}, 0.2f, 0.1f);
}

void NinjaStar(const Pen& g) {
    g.p.Star({0.5f, 0.5f}, 0.47f, 0.15f, 4, 20.0f, Ball(Palette::SteelLight));
    // Four points are 90 degrees apart, so 65 against 20 puts the small star's points midway
    // between the large one's.
    g.p.Star({0.5f, 0.5f}, 0.3f, 0.1f, 4, 65.0f, Fill::Solid(Palette::Shade(Palette::Steel, -0.2f)));
    g.p.Circle({0.5f, 0.5f}, 0.07f, Fill::Solid(Palette::Outline));
}

void Rocket(const Pen& g) {
    Turned t(g.cr, 45);
    Flame(g, {0.5f, 0.86f}, -0.16f, 0.08f);
    g.Poly({{0.38f, 0.56f}, {0.24f, 0.8f}, {0.38f, 0.76f}}, Part(Palette::Ember));
    g.Poly({{0.62f, 0.56f}, {0.76f, 0.8f}, {0.62f, 0.76f}}, Part(Palette::Ember));
    g.p.RoundedRect({0.38f, 0.24f, 0.24f, 0.56f}, 0.05f, Main(kWhite));
    g.p.Path(Part(Palette::Ember), [](cairo_t* cr) {
        cairo_move_to(cr, 0.38, 0.28);
        cairo_curve_to(cr, 0.38, 0.14, 0.46, 0.06, 0.5, 0.02);
        cairo_curve_to(cr, 0.54, 0.06, 0.62, 0.14, 0.62, 0.28);
        cairo_close_path(cr);
    });
    g.p.Circle({0.5f, 0.42f}, 0.06f, Part(Palette::Sky));
}

void SawBlade(const Pen& g) {
    g.p.Star({0.5f, 0.5f}, 0.47f, 0.36f, 14, 0.0f, Ball(kBlade));
    g.p.Circle({0.5f, 0.5f}, 0.27f, Fill::Solid(Palette::Ember).WithOutline(Palette::Outline, kLw * 0.7f));
    g.p.Circle({0.5f, 0.5f}, 0.1f, Part(Palette::Iron));
    g.p.Arc({0.5f, 0.5f}, 0.2f, 0.035f, 270.0f, 350.0f, Palette::Highlight);
}

void Spear(const Pen& g) {
    Turned t(g.cr, 45);
    g.Rod({0.5f, 0.3f}, {0.5f, 0.97f}, 0.08f, kWoodDark, true);
    g.Poly({{0.45f, 0.34f}, {0.55f, 0.34f}, {0.62f, 0.5f}, {0.38f, 0.5f}}, Part(Palette::Ember));
    g.Poly({{0.5f, 0.02f}, {0.66f, 0.28f}, {0.5f, 0.36f}, {0.34f, 0.28f}}, Part(kBlade));
    g.p.Line({0.5f, 0.08f}, {0.5f, 0.32f}, 0.03f, Palette::Shade(kBlade, -0.35f));
}

void SpikeBall(const Pen& g) {
    g.p.Star({0.5f, 0.5f}, 0.48f, 0.24f, 10, 0.0f,
             Fill::Solid(Palette::SteelLight)
                 .WithOutline(Palette::Outline, kLw)
                 .WithShadow(Palette::Shadow, kDrop));
    // The radius of 0.28 hides the star's inner corners at 0.24, so the spikes seem to grow out of
    // the ball.
    g.p.Circle({0.5f, 0.5f}, 0.28f, Ball(kGunmetal));
    g.p.Ellipse({0.36f, 0.33f, 0.12f, 0.08f}, Fill::Solid(Palette::Highlight));
}

void Stone(const Pen& g) {
    g.Poly({{0.2f, 0.34f},
            {0.42f, 0.14f},
            {0.72f, 0.18f},
            {0.9f, 0.44f},
            {0.8f, 0.78f},
            {0.5f, 0.88f},
            {0.16f, 0.72f}},
           Main(kRock));
    g.Poly({{0.3f, 0.34f}, {0.44f, 0.22f}, {0.62f, 0.26f}, {0.5f, 0.36f}},
           Fill::Solid(Palette::Highlight.WithAlpha(0.45f)));
    const std::array<vec2, 3> crack{{{0.56f, 0.5f}, {0.64f, 0.62f}, {0.6f, 0.76f}}};
    g.p.Stroke(crack, 0.03f, Palette::Shade(kRock, -0.55f));
}

void Melee(const Pen& g) {
    // A bare fist from the front: four knuckles over a thumb, a cuff below.
    g.p.RoundedRect({0.3f, 0.76f, 0.4f, 0.18f}, 0.03f, Main(Palette::Sky));
    g.p.RoundedRect({0.2f, 0.24f, 0.6f, 0.56f}, 0.14f, Main(kSkin));
    for (float x : {0.35f, 0.5f, 0.65f})
        g.p.Line({x, 0.27f}, {x, 0.46f}, 0.03f, Palette::Shade(kSkin, -0.5f));
    g.p.RoundedRect({0.2f, 0.46f, 0.44f, 0.16f}, 0.08f, Part(kSkin));
    g.Shine({0.28f, 0.3f}, {0.7f, 0.3f}, 0.03f);
}

void Tnt(const Pen& g) {
    const std::array<vec2, 3> fuse{{{0.5f, 0.3f}, {0.58f, 0.14f}, {0.74f, 0.12f}}};
    g.p.Stroke(fuse, 0.05f, Palette::Outline);
    g.p.Stroke(fuse, 0.025f, Palette::Cream);
    // The middle stick comes last: from 0.39 to 0.61 it overlaps both neighbours, which end at 0.4
    // and start at 0.6.
    for (float x : {0.18f, 0.6f, 0.39f})
        g.p.RoundedRect({x, 0.3f, 0.22f, 0.62f}, 0.07f, Main(Palette::Ember));
    g.p.RoundedRect({0.15f, 0.54f, 0.7f, 0.12f}, 0.02f, Part(Palette::Iron));
    g.p.Star({0.76f, 0.12f}, 0.12f, 0.05f, 6, 0.0f,
             Fill::Solid(Palette::Gold).WithOutline(Palette::Tangerine, 0.02f));
}

void Torpedo(const Pen& g) {
    // Level and facing its way, unlike the rising bullet and rocket: it runs under water.
    Turned t(g.cr, 90);
    g.Poly({{0.38f, 0.7f}, {0.26f, 0.86f}, {0.38f, 0.84f}}, Part(Palette::Iron));
    g.Poly({{0.62f, 0.7f}, {0.74f, 0.86f}, {0.62f, 0.84f}}, Part(Palette::Iron));
    // The nose at (0.5, 0.06) turns to (0.94, 0.5), so a torpedo faces +x already and
    // PaintProjectile adds no turn.
    g.p.RoundedRect({0.36f, 0.06f, 0.28f, 0.8f}, 0.14f, Main(kNavy));
    g.p.RoundedRect({0.36f, 0.3f, 0.28f, 0.06f}, 0.0f, Fill::Solid(Palette::Gold));
    g.Shine({0.43f, 0.14f}, {0.43f, 0.76f}, 0.04f);
    g.p.Ellipse({0.32f, 0.86f, 0.36f, 0.1f}, Part(Palette::Brass));
}

void ShieldWeapon(const Pen& g) {
    // Round and wooden, studded: the armour perk's shield is the pointed one.
    g.p.Circle({0.5f, 0.5f}, 0.44f, Ball(Palette::Steel));
    g.p.Circle({0.5f, 0.5f}, 0.35f, Fill::Radial(Palette::Shade(kWood, 0.25f), Palette::Shade(kWood, -0.2f)));
    for (float x : {0.33f, 0.5f, 0.67f}) g.p.Line({x, 0.2f}, {x, 0.8f}, 0.025f, Palette::Shade(kWood, -0.5f));
    g.p.Circle({0.5f, 0.5f}, 0.12f, Ball(Palette::SteelLight));
    for (int i = 0; i < 8; ++i) {
        const double a = kPi / 4 * i;
        // 0.395 is halfway between the wood's 0.35 and the rim's 0.44, so the eight studs sit in
        // the middle of the steel band.
        g.p.Circle({0.5f + 0.395f * static_cast<float>(std::cos(a)),
                    0.5f + 0.395f * static_cast<float>(std::sin(a))},
                   0.025f, Fill::Solid(Palette::Shade(Palette::Steel, -0.5f)));
    }
}

void Sword(const Pen& g) {
    Turned t(g.cr, 45);
    g.Poly({{0.5f, 0.0f}, {0.58f, 0.1f}, {0.58f, 0.66f}, {0.42f, 0.66f}, {0.42f, 0.1f}}, Main(kBlade));
    g.p.Line({0.5f, 0.1f}, {0.5f, 0.62f}, 0.025f, Palette::Shade(kBlade, -0.35f));
    g.p.RoundedRect({0.24f, 0.64f, 0.52f, 0.08f}, 0.04f, Part(Palette::Brass));
    g.p.RoundedRect({0.455f, 0.72f, 0.09f, 0.17f}, 0.02f, Part(kWoodDark));
    g.p.Circle({0.5f, 0.92f}, 0.055f, Part(Palette::Brass));
}

void Thrower(const Pen& g) {
    Turned t(g.cr, 45);
    g.p.RoundedRect({0.38f, 0.5f, 0.24f, 0.44f}, 0.06f, Main(Palette::Ember));
    g.p.RoundedRect({0.44f, 0.36f, 0.12f, 0.18f}, 0.02f, Part(Palette::Iron));
    g.p.RoundedRect({0.42f, 0.62f, 0.16f, 0.05f}, 0.0f, Fill::Solid(Palette::Gold));
    Flame(g, {0.5f, 0.38f}, 0.36f, 0.2f);
}

void Screw(const Pen& g) {
    Turned t(g.cr, 45);
    g.Poly({{0.5f, 0.02f}, {0.59f, 0.22f}, {0.59f, 0.8f}, {0.41f, 0.8f}, {0.41f, 0.22f}},
           Main(Palette::SteelLight));
    // Six threads, from 0.2 to 0.7. With a bound of 0.8, rounding in the repeated addition could
    // decide whether a seventh appears at the head.
    for (float y = 0.2f; y < 0.78f; y += 0.1f) {
        g.p.Line({0.39f, y + 0.06f}, {0.61f, y}, 0.03f, Palette::Shade(Palette::Steel, -0.45f));
    }
    g.p.Path(Part(Palette::Steel), [](cairo_t* cr) {
        cairo_move_to(cr, 0.28, 0.8);
        cairo_line_to(cr, 0.72, 0.8);
        cairo_curve_to(cr, 0.72, 0.92, 0.6, 0.97, 0.5, 0.97);
        cairo_curve_to(cr, 0.4, 0.97, 0.28, 0.92, 0.28, 0.8);
        cairo_close_path(cr);
    });
    g.p.Line({0.5f, 0.82f}, {0.5f, 0.94f}, 0.04f, Palette::Outline);
}

void Medkit(const Pen& g) {
    // The upper half is what shows as a handle: the ring's centre is at 0.28, the height where the
    // case that covers the rest begins.
    g.p.Ring({0.5f, 0.28f}, 0.16f, 0.09f, Part(Palette::Iron));
    g.p.RoundedRect({0.1f, 0.28f, 0.8f, 0.58f}, 0.08f, Main(kWhite));
    g.p.RoundedRect({0.42f, 0.38f, 0.16f, 0.38f}, 0.02f, Fill::Solid(Palette::Ember));
    g.p.RoundedRect({0.31f, 0.49f, 0.38f, 0.16f}, 0.02f, Fill::Solid(Palette::Ember));
}

void Uzi(const Pen& g) {
    // Side view, muzzle to the right: the way it fires.
    g.p.RoundedRect({0.42f, 0.44f, 0.14f, 0.46f}, 0.03f, Main(kGunmetal));
    g.p.RoundedRect({0.08f, 0.28f, 0.72f, 0.2f}, 0.04f, Main(kGunmetal));
    g.p.RoundedRect({0.78f, 0.32f, 0.16f, 0.09f}, 0.02f, Part(Palette::Steel));
    g.p.RoundedRect({0.08f, 0.44f, 0.2f, 0.14f}, 0.04f, Part(kGunmetal));
    g.p.Ring({0.36f, 0.54f}, 0.07f, 0.035f, Fill::Solid(Palette::Outline));
    g.p.RoundedRect({0.16f, 0.22f, 0.12f, 0.07f}, 0.02f, Part(Palette::Steel));
    g.Shine({0.14f, 0.32f}, {0.74f, 0.32f}, 0.03f);
}

void WoodenHammer(const Pen& g) {
    Turned t(g.cr, 40);
    g.Rod({0.5f, 0.34f}, {0.5f, 0.96f}, 0.09f, kWood, true);
    g.p.RoundedRect({0.14f, 0.08f, 0.72f, 0.3f}, 0.08f, Main(kWood));
    for (float x : {0.24f, 0.76f}) g.p.Line({x, 0.1f}, {x, 0.36f}, 0.05f, Palette::Shade(kWood, -0.4f));
    g.Shine({0.2f, 0.14f}, {0.8f, 0.14f}, 0.035f);
}

void Nuke(const Pen& g) {
    g.Poly({{0.36f, 0.2f}, {0.26f, 0.04f}, {0.5f, 0.12f}, {0.74f, 0.04f}, {0.64f, 0.2f}},
           Part(Palette::Iron));
    g.p.Ellipse({0.18f, 0.14f, 0.64f, 0.82f}, Ball(Palette::Gold));
    // The trefoil: three dark sectors round a dark dot.
    const vec2 c{0.5f, 0.57f};
    for (int i = 0; i < 3; ++i) {
        // The sectors are centred at -90, 30 and 150 degrees: up, lower right and lower left, as
        // cairo's angles grow clockwise with y down. Each is 1 radian wide, about 57 degrees,
        // leaving gaps of about 63.
        const double a = -kPi / 2 + 2 * kPi / 3 * i;
        g.p.Path(Fill::Solid(Palette::Outline), [&](cairo_t* cr) {
            // Starts at the inner corner; cairo_arc adds the straight side from there to the outer
            // arc. The inner arc runs backwards so that the path closes into a piece of a ring
            // instead of crossing itself.
            cairo_move_to(cr, c.x + 0.07 * std::cos(a - 0.5), c.y + 0.07 * std::sin(a - 0.5));
            cairo_arc(cr, c.x, c.y, 0.24, a - 0.5, a + 0.5);
            cairo_arc_negative(cr, c.x, c.y, 0.07, a + 0.5, a - 0.5);
            cairo_close_path(cr);
        });
    }
    g.p.Circle(c, 0.045f, Fill::Solid(Palette::Outline));
}

void Potion(const Pen& g) {
    g.p.Circle({0.5f, 0.62f}, 0.32f, Ball(Palette::Shade(kWhite, -0.15f)));
    g.p.Path(Fill::Vertical(Palette::Shade(Palette::Violet, 0.2f), Palette::Shade(Palette::Violet, -0.25f)),
             [](cairo_t* cr) {
                 // With y down, angles from 0.15 to pi - 0.15 sweep the lower part of the circle.
                 // Closing the path joins the ends in a level line at y = 0.62 + 0.27 * sin(0.15),
                 // about 0.66: the surface of the liquid.
                 cairo_arc(cr, 0.5, 0.62, 0.27, 0.15, kPi - 0.15);
                 cairo_close_path(cr);
             });
    g.p.RoundedRect({0.41f, 0.14f, 0.18f, 0.22f}, 0.03f, Part(Palette::Shade(kWhite, -0.15f)));
    g.p.RoundedRect({0.39f, 0.06f, 0.22f, 0.12f}, 0.04f, Part(kWoodDark));
    for (const vec2 b : {vec2{0.44f, 0.72f}, vec2{0.58f, 0.78f}, vec2{0.54f, 0.66f}}) {
        g.p.Circle(b, 0.03f, Fill::Solid(Palette::Highlight));
    }
    g.p.Ellipse({0.3f, 0.44f, 0.12f, 0.08f}, Fill::Solid(Palette::Highlight.WithAlpha(0.7f)));
}

void Gloves(const Pen& g) {
    // A boxing glove from the side: a round mitt with its thumb, a white cuff.
    g.p.RoundedRect({0.28f, 0.72f, 0.42f, 0.22f}, 0.05f, Main(kWhite));
    g.p.Path(Main(Palette::Ember), [](cairo_t* cr) {
        cairo_move_to(cr, 0.3, 0.74);
        cairo_curve_to(cr, 0.14, 0.6, 0.12, 0.2, 0.44, 0.08);
        cairo_curve_to(cr, 0.74, 0.0, 0.92, 0.3, 0.84, 0.5);
        cairo_curve_to(cr, 0.8, 0.62, 0.72, 0.7, 0.68, 0.74);
        cairo_close_path(cr);
    });
    g.p.Path(Part(Palette::Ember), [](cairo_t* cr) {
        cairo_move_to(cr, 0.3, 0.56);
        cairo_curve_to(cr, 0.18, 0.46, 0.24, 0.3, 0.36, 0.38);
        cairo_curve_to(cr, 0.42, 0.44, 0.42, 0.52, 0.36, 0.6);
        cairo_close_path(cr);
    });
    g.p.Ellipse({0.44f, 0.16f, 0.2f, 0.1f}, Fill::Solid(Palette::Highlight.WithAlpha(0.6f)));
    g.p.Line({0.38f, 0.8f}, {0.6f, 0.86f}, 0.03f, Palette::Shade(kWhite, -0.45f));
}

void Helmet(const Pen& g) {
    g.p.Path(Main(Palette::Steel), [](cairo_t* cr) {
        cairo_move_to(cr, 0.14, 0.78);
        cairo_line_to(cr, 0.14, 0.5);
        cairo_curve_to(cr, 0.14, 0.2, 0.34, 0.1, 0.5, 0.1);
        cairo_curve_to(cr, 0.66, 0.1, 0.86, 0.2, 0.86, 0.5);
        cairo_line_to(cr, 0.86, 0.78);
        cairo_curve_to(cr, 0.7, 0.9, 0.3, 0.9, 0.14, 0.78);
        cairo_close_path(cr);
    });
    g.p.RoundedRect({0.22f, 0.44f, 0.56f, 0.08f}, 0.03f, Fill::Solid(Palette::Outline));
    g.p.Line({0.5f, 0.56f}, {0.5f, 0.82f}, 0.05f, Palette::Shade(Palette::Steel, -0.45f));
    // The control point at y = -0.02 lies outside the square, but the curve itself stays inside,
    // with a smallest y of about 0.007.
    g.p.Path(Part(Palette::Ember), [](cairo_t* cr) {
        cairo_move_to(cr, 0.46, 0.12);
        cairo_curve_to(cr, 0.46, 0.0, 0.62, -0.02, 0.74, 0.04);
        cairo_curve_to(cr, 0.64, 0.06, 0.56, 0.1, 0.54, 0.14);
        cairo_close_path(cr);
    });
    g.Shine({0.26f, 0.36f}, {0.38f, 0.2f}, 0.04f);
}

// ---------------------------------------------------------------------------------------------- perks

void HeartPerk(const Pen& g) {
    // Left and right mirror each other about x = 0.5, so matching x values add up to 1, as 0.16
    // and 0.84 do; move a point on both sides.
    g.p.Path(Main(Palette::Ember), [](cairo_t* cr) {
        cairo_move_to(cr, 0.5, 0.9);
        cairo_curve_to(cr, 0.16, 0.66, 0.04, 0.46, 0.07, 0.31);
        cairo_curve_to(cr, 0.11, 0.12, 0.38, 0.06, 0.5, 0.26);
        cairo_curve_to(cr, 0.62, 0.06, 0.89, 0.12, 0.93, 0.31);
        cairo_curve_to(cr, 0.96, 0.46, 0.84, 0.66, 0.5, 0.9);
        cairo_close_path(cr);
    });
    g.p.RoundedRect({0.44f, 0.3f, 0.12f, 0.34f}, 0.02f, Fill::Solid(kWhite));
    g.p.RoundedRect({0.33f, 0.41f, 0.34f, 0.12f}, 0.02f, Fill::Solid(kWhite));
    g.p.Ellipse({0.18f, 0.22f, 0.14f, 0.09f}, Fill::Solid(Palette::Highlight.WithAlpha(0.6f)));
}

void SpeedPerk(const Pen& g) {
    g.Poly({{0.62f, 0.02f},
            {0.18f, 0.56f},
            {0.46f, 0.56f},
            {0.34f, 0.98f},
            {0.84f, 0.4f},
            {0.55f, 0.4f},
            {0.72f, 0.02f}},
           Main(Palette::Gold));
}

void ArmorPerk(const Pen& g) {
    // One outline in two sizes, so the steel of the larger is left as a rim round the smaller.
    g.p.Path(Main(Palette::SteelLight), ShieldOutline(1.0));
    g.p.Path(Part(Palette::Sky), ShieldOutline(0.72));
    g.p.Line({0.5f, 0.26f}, {0.5f, 0.76f}, 0.05f, Palette::Highlight.WithAlpha(0.5f));
}

void CoinsPerk(const Pen& g) {
    const Fill coin = Fill::Vertical(Palette::Shade(Palette::Gold, 0.3f), Palette::Brass)
                          .WithOutline(Palette::Outline, kLw);
    // Bottom coin first, at y 0.76, 0.64 and 0.52, so an upper coin covers the one beneath. The
    // stack's shadow comes from the lowest alone.
    for (int i = 0; i < 3; ++i) {
        const float y = 0.76f - 0.12f * i;
        g.p.RoundedRect({0.1f, y - 0.04f, 0.5f, 0.12f}, 0.06f,
                        i == 0 ? Main(Palette::Brass) : Part(Palette::Brass));
        g.p.Ellipse({0.1f, y - 0.1f, 0.5f, 0.14f}, coin);
    }
    g.p.Circle({0.66f, 0.42f}, 0.25f, Ball(Palette::Gold));
    g.p.Ring({0.66f, 0.42f}, 0.18f, 0.14f, Fill::Solid(Palette::Shade(Palette::Brass, -0.2f)));
    g.p.Star({0.66f, 0.43f}, 0.1f, 0.045f, 5, 0.0f, Fill::Solid(Palette::Shade(Palette::Gold, 0.5f)));
}

void ChestPerk(const Pen& g) {
    g.p.RoundedRect({0.1f, 0.46f, 0.8f, 0.42f}, 0.04f, Main(kWood));
    g.p.Path(Part(Palette::Shade(kWood, 0.1f)), [](cairo_t* cr) {
        cairo_move_to(cr, 0.1, 0.48);
        cairo_line_to(cr, 0.1, 0.36);
        cairo_curve_to(cr, 0.1, 0.14, 0.9, 0.14, 0.9, 0.36);
        cairo_line_to(cr, 0.9, 0.48);
        cairo_close_path(cr);
    });
    // The straps are drawn after box and lid, since they cross the seam between the two.
    for (float x : {0.22f, 0.72f}) g.p.RoundedRect({x, 0.2f, 0.07f, 0.68f}, 0.01f, Part(Palette::Brass));
    g.p.RoundedRect({0.4f, 0.4f, 0.2f, 0.2f}, 0.03f, Part(Palette::Gold));
    g.p.Circle({0.5f, 0.49f}, 0.03f, Fill::Solid(Palette::Outline));
}

// at is the middle of the line where head meets stem, not the arrow's centre: the tip is s above
// it and the foot 0.8 s below. At (0.74, 0.66) with s = 0.2 the arrow spans y 0.46 to 0.82 and x
// 0.58 to 0.9.
void UpArrow(const Pen& g, vec2 at, float s) {
    g.Poly({{at.x, at.y - s},
            {at.x + s * 0.8f, at.y},
            {at.x + s * 0.32f, at.y},
            {at.x + s * 0.32f, at.y + s * 0.8f},
            {at.x - s * 0.32f, at.y + s * 0.8f},
            {at.x - s * 0.32f, at.y},
            {at.x - s * 0.8f, at.y}},
           Part(Palette::Leaf));
}

void DamagePerk(const Pen& g) {
    {
        // The inner block ends the turn before UpArrow is drawn; without it the arrow would lean
        // 45 degrees as well.
        Turned t(g.cr, 45);
        g.Poly({{0.5f, 0.04f}, {0.58f, 0.14f}, {0.58f, 0.62f}, {0.42f, 0.62f}, {0.42f, 0.14f}},
               Main(Palette::Ember));
        g.p.RoundedRect({0.28f, 0.6f, 0.44f, 0.08f}, 0.04f, Part(Palette::Brass));
        g.p.RoundedRect({0.455f, 0.68f, 0.09f, 0.2f}, 0.02f, Part(kWoodDark));
    }
    UpArrow(g, {0.74f, 0.66f}, 0.2f);
}

void AttackSpeedPerk(const Pen& g) {
    g.p.RoundedRect({0.42f, 0.04f, 0.16f, 0.1f}, 0.02f, Part(Palette::Iron));
    g.p.Circle({0.46f, 0.54f}, 0.38f, Ball(Palette::Sky));
    g.p.Circle({0.46f, 0.54f}, 0.29f, Fill::Solid(kWhite));
    g.p.Line({0.46f, 0.54f}, {0.46f, 0.32f}, 0.05f, Palette::Outline);
    g.p.Line({0.46f, 0.54f}, {0.62f, 0.62f}, 0.05f, Palette::Ember);
    g.p.Circle({0.46f, 0.54f}, 0.04f, Fill::Solid(Palette::Outline));
    // Speed streaks behind it.
    for (float y : {0.42f, 0.56f, 0.7f}) g.Rod({0.88f, y}, {0.96f, y}, 0.03f, Palette::Gold);
}

using GlyphFn = void (*)(const Pen&);

// Indexed by WeaponType's numeric value, so the order here has to be the enum's order. A swapped
// pair still compiles and draws the wrong glyph.
constexpr std::array<GlyphFn, 30> kWeapons = {
    Bullet,    Arrow,   Boomerang, Darts,  Harpoon,   IceBall,      Javeline, Knife,  Kunai,   Moltovo,
    NinjaStar, Rocket,  SawBlade,  Spear,  SpikeBall, Stone,        Melee,    Tnt,    Torpedo, ShieldWeapon,
    Sword,     Thrower, Screw,     Medkit, Uzi,       WoodenHammer, Nuke,     Potion, Gloves,  Helmet,
};
// Checks the declared size, not the entries: missing initialisers become null pointers, which
// PaintIn's test on fn then skips.
static_assert(kWeapons.size() == kWeaponTypeNames.Count());

constexpr std::array<GlyphFn, 7> kPerks = {HeartPerk, SpeedPerk,  ArmorPerk,      CoinsPerk,
                                           ChestPerk, DamagePerk, AttackSpeedPerk};
static_assert(kPerks.size() == kPerkTypeNames.Count());

// Maps the unit square onto the largest centred square in box and runs fn there. A 100 by 60 box
// gives side 60 and a left margin of (100 - 60) / 2 = 20. turnDegrees turns the whole glyph
// clockwise about its middle, on top of any turn the glyph makes itself. The context leaves with
// the transform it came with.
void PaintIn(engine::SpritePainter& painter, GlyphFn fn, engine::RectF box, double turnDegrees = 0.0) {
    cairo_t* cr = painter.Context();
    // An empty box draws nothing. A scale of 0 would put the cairo context into an error state,
    // after which it ignores further drawing.
    if (!cr || !fn || box.w <= 0.0f || box.h <= 0.0f) return;
    const float side = std::min(box.w, box.h);
    cairo_save(cr);
    cairo_translate(cr, box.x + (box.w - side) * 0.5, box.y + (box.h - side) * 0.5);
    // From here one unit is the side of the square, so line widths and kDrop scale with the box.
    cairo_scale(cr, side, side);
    if (turnDegrees != 0.0) {
        cairo_translate(cr, 0.5, 0.5);
        cairo_rotate(cr, turnDegrees * kPi / 180.0);
        cairo_translate(cr, -0.5, -0.5);
    }
    fn(Pen{painter, cr});
    cairo_restore(cr);
}

// Glyphs lying on the rising diagonal; the rest are round, square or already face +x.
bool PointsUpRight(WeaponType type) {
    // These are the weapons whose glyph makes a 45 degree Turned; a further 45 clockwise makes 90,
    // facing +x. Change a glyph's turn and this list has to follow.
    switch (type) {
        case WeaponType::Bullet:
        case WeaponType::Arrow:
        case WeaponType::Darts:
        case WeaponType::Harpoon:
        case WeaponType::Javeline:
        case WeaponType::Knife:
        case WeaponType::Kunai:
        case WeaponType::Rocket:
        case WeaponType::Spear:
        case WeaponType::Sword:
        case WeaponType::Thrower:
        case WeaponType::Screw:
            return true;
        default:
            return false;
    }
}

}  // namespace

void PaintWeaponGlyph(engine::SpritePainter& painter, WeaponType type, engine::RectF box) {
    const auto i = static_cast<std::size_t>(type);
    // A value beyond the table draws nothing; a negative one becomes huge as size_t and is caught
    // by the same test.
    if (i < kWeapons.size()) PaintIn(painter, kWeapons[i], box);
}

void PaintPerkGlyph(engine::SpritePainter& painter, PerkType type, engine::RectF box) {
    const auto i = static_cast<std::size_t>(type);
    if (i < kPerks.size()) PaintIn(painter, kPerks[i], box);
}

void PaintProjectile(engine::SpritePainter& painter, WeaponType type, engine::RectF box) {
    const auto i = static_cast<std::size_t>(type);
    if (i >= kWeapons.size()) return;
    // An uzi fires bullets, not uzis.
    if (type == WeaponType::Uzi) type = WeaponType::Bullet;
    // The index is worked out anew because type may have become Bullet, while i still holds the
    // Uzi's. A bullet's tip, at (0.5, 0.04) when upright, turns by 45 here and 45 in its glyph and
    // ends at (0.96, 0.5).
    PaintIn(painter, kWeapons[static_cast<std::size_t>(type)], box, PointsUpRight(type) ? 45.0 : 0.0);
}

}  // namespace game::art
