/*
 * Finds a glyph by name in a constant table and paints it into a box. PaintIcon maps the unit
 * square onto the box, works out the lit, dark and outline colours from the base or the tint,
 * packs them with two ready fills into a GlyphPen and calls the glyph's function through the
 * table's pointer. The glyph functions mix painter calls with raw cairo calls on the same context,
 * so both follow that mapping. They may leave the transform changed, because PaintIcon saves the
 * cairo state before the call and restores it afterwards.
 */
#include "game/art/icons.h"

#include "game/art/gear_art.h"
#include "game/art/glyph_paths.h"
#include "game/art/palette.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <initializer_list>

namespace game::art {

using engine::Color;
using engine::Fill;

// What every glyph paints with. Each glyph is drawn in a unit square (0..1, y down) scaled into its box.
struct GlyphPen {
    engine::SpritePainter& p;
    cairo_t* cr;
    // Kept beside the colours derived from it, so a glyph that adds a palette colour of its own
    // can tell when a tint should replace it.
    std::optional<Color> tint;
    // In a flat glyph main and edge are the same colour and line is fully transparent.
    Color main;  // lit side
    Color edge;  // gradient end
    Color line;  // outline
    float lw;    // outline width
    // Shadow offset in glyph units, so it grows with the icon.
    glm::vec2 drop;
    Fill body;   // shaded, outlined, shadowed
    Fill plain;  // one colour, shadowed

    // Stroked glyphs get their shadow as a stroke too.
    void Thick(std::initializer_list<glm::vec2> points, float width) const {
        // The span only borrows the braced list, which lives until the call ends; it must not be
        // stored.
        const std::span<const glm::vec2> pts(points.begin(), points.size());
        cairo_save(cr);
        // The shift applies to the shadow alone and is undone before the coloured stroke goes on
        // top.
        cairo_translate(cr, drop.x, drop.y);
        p.Stroke(pts, width, Palette::Shadow);
        cairo_restore(cr);
        p.Stroke(pts, width, main);
    }
};

namespace {

constexpr double kPi = 3.14159265358979;

// ---------------------------------------------------------------------------------------------- glyphs

void Coin(const GlyphPen& g) {
    // Untinted, a brass rim surrounds the gold face; a tint colours both.
    const Color rim = g.tint ? *g.tint : Palette::Brass;
    g.p.Circle({0.5f, 0.5f}, 0.42f,
               Fill::Radial(Palette::Shade(g.main, 0.2f), rim)
                   .WithOutline(g.line, g.lw)
                   .WithShadow(Palette::Shadow, g.drop));
    g.p.Ring({0.5f, 0.5f}, 0.32f, 0.27f, Fill::Solid(Palette::Shade(rim, -0.25f)));
    g.p.Star({0.5f, 0.51f}, 0.17f, 0.075f, 5, 0.0f, Fill::Solid(Palette::Shade(g.main, 0.45f)));
    g.p.Arc({0.5f, 0.5f}, 0.36f, 0.035f, -80.0f, -20.0f, Palette::Highlight);
}

void Diamond(const GlyphPen& g) {
    const std::array<glm::vec2, 5> gem = {
        {{0.27f, 0.2f}, {0.73f, 0.2f}, {0.93f, 0.4f}, {0.5f, 0.9f}, {0.07f, 0.4f}}};
    g.p.Polygon(gem, g.body);
    const Color facet = Palette::Shade(g.edge, -0.3f).WithAlpha(0.7f);
    // The facet lines stop just inside the gem, at 0.09 and 0.91 where its corners are at 0.07 and
    // 0.93, so that their ends don't cross the outline.
    g.p.Line({0.09f, 0.4f}, {0.91f, 0.4f}, 0.03f, facet);
    g.p.Line({0.35f, 0.4f}, {0.5f, 0.86f}, 0.03f, facet);
    g.p.Line({0.65f, 0.4f}, {0.5f, 0.86f}, 0.03f, facet);
    const std::array<glm::vec2, 3> shine = {{{0.29f, 0.23f}, {0.48f, 0.23f}, {0.35f, 0.38f}}};
    g.p.Polygon(shine, Fill::Solid(Palette::Highlight.WithAlpha(0.6f)));
}

void Heart(const GlyphPen& g) {
    g.p.Path(g.body, [](cairo_t* cr) {
        // From the bottom tip up the left lobe to the notch, then down the right one. The right
        // half mirrors the left about x = 0.5 (0.16 pairs with 0.84), so change control points in
        // pairs.
        cairo_move_to(cr, 0.5, 0.88);
        cairo_curve_to(cr, 0.16, 0.64, 0.05, 0.46, 0.08, 0.32);
        cairo_curve_to(cr, 0.12, 0.13, 0.38, 0.07, 0.5, 0.27);
        cairo_curve_to(cr, 0.62, 0.07, 0.88, 0.13, 0.92, 0.32);
        cairo_curve_to(cr, 0.95, 0.46, 0.84, 0.64, 0.5, 0.88);
        cairo_close_path(cr);
    });
    g.p.Ellipse({0.2f, 0.24f, 0.16f, 0.1f}, Fill::Solid(Palette::Highlight.WithAlpha(0.55f)));
}

void Shield(const GlyphPen& g) {
    g.p.Path(g.body, ShieldOutline(1.0));
    // The inner plate is the same outline at 0.66 about the centre, spanning y from about 0.22 to
    // 0.78; the highlight line from 0.28 to 0.72 stays within it.
    g.p.Path(Fill::Vertical(Palette::Shade(g.main, 0.25f), g.main), ShieldOutline(0.66));
    g.p.Line({0.5f, 0.28f}, {0.5f, 0.72f}, 0.05f, Palette::Highlight.WithAlpha(0.5f));
}

void Sword(const GlyphPen& g) {
    // The sword is laid out upright and turned 45 degrees clockwise about the centre, which brings
    // the tip to the upper right. The turn stays in force until PaintIcon restores the state.
    cairo_translate(g.cr, 0.5, 0.5);
    cairo_rotate(g.cr, kPi / 4);
    cairo_translate(g.cr, -0.5, -0.5);
    const std::array<glm::vec2, 5> blade = {
        {{0.5f, 0.02f}, {0.585f, 0.13f}, {0.585f, 0.64f}, {0.415f, 0.64f}, {0.415f, 0.13f}}};
    g.p.Polygon(blade, g.body);
    g.p.Line({0.5f, 0.12f}, {0.5f, 0.6f}, 0.025f, Palette::Highlight);
    // Guard, grip and pommel keep their own metals under a tint; only the blade takes it. The
    // guard starts at 0.63, just above the blade's end at 0.64, and so hides the joint.
    const Fill brass = Fill::Vertical(Palette::Shade(Palette::Brass, 0.3f), Palette::Brass)
                           .WithOutline(Palette::Shade(Palette::Brass, -0.6f), g.lw * 0.8f);
    g.p.RoundedRect({0.27f, 0.63f, 0.46f, 0.08f}, 0.04f, brass);
    g.p.RoundedRect(
        {0.45f, 0.71f, 0.1f, 0.16f}, 0.02f,
        Fill::Solid(Palette::Copper).WithOutline(Palette::Shade(Palette::Copper, -0.6f), g.lw * 0.7f));
    g.p.Circle({0.5f, 0.9f}, 0.055f, brass);
}

void Lightning(const GlyphPen& g) {
    const std::array<glm::vec2, 7> bolt = {{{0.6f, 0.04f},
                                            {0.2f, 0.56f},
                                            {0.46f, 0.56f},
                                            {0.36f, 0.96f},
                                            {0.82f, 0.42f},
                                            {0.55f, 0.42f},
                                            {0.7f, 0.04f}}};
    // The gradient ends in tangerine for a gold bolt, but a tinted one stays within shades of its
    // tint.
    g.p.Polygon(bolt, Fill::Vertical(Palette::Shade(g.main, 0.35f), g.tint ? g.edge : Palette::Tangerine)
                          .WithOutline(g.line, g.lw)
                          .WithShadow(Palette::Shadow, g.drop));
}

void Star(const GlyphPen& g) {
    g.p.Star({0.5f, 0.53f}, 0.46f, 0.2f, 5, 0.0f,
             Fill::Radial(Palette::Shade(g.main, 0.25f), g.edge)
                 .WithOutline(g.line, g.lw)
                 .WithShadow(Palette::Shadow, g.drop));
    g.p.Star({0.45f, 0.45f}, 0.12f, 0.05f, 4, 0.0f, Fill::Solid(Palette::Highlight.WithAlpha(0.65f)));
}

void Lock(const GlyphPen& g) {
    const Color steel = Palette::SteelLight;
    // The shackle is stroked twice, dark at 0.14 and then steel at 0.075, which leaves a dark edge
    // of about 0.03 on each side. Its legs end at y = 0.5, below the top of the case at 0.44, so
    // the case must be painted afterwards to hide them.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_save(g.cr);
        cairo_new_path(g.cr);
        cairo_move_to(g.cr, 0.3, 0.5);
        cairo_line_to(g.cr, 0.3, 0.36);
        cairo_arc(g.cr, 0.5, 0.36, 0.2, kPi, 2 * kPi);
        cairo_line_to(g.cr, 0.7, 0.5);
        const Color c = pass == 0 ? Palette::Shade(steel, -0.65f) : steel;
        cairo_set_source_rgba(g.cr, c.r, c.g, c.b, c.a);
        cairo_set_line_width(g.cr, pass == 0 ? 0.14 : 0.075);
        cairo_stroke(g.cr);
        cairo_restore(g.cr);
    }
    g.p.RoundedRect({0.17f, 0.44f, 0.66f, 0.48f}, 0.09f, g.body);
    g.p.Circle({0.5f, 0.62f}, 0.065f, Fill::Solid(g.line));
    const std::array<glm::vec2, 3> slot = {{{0.46f, 0.64f}, {0.54f, 0.64f}, {0.5f, 0.8f}}};
    g.p.Polygon(slot, Fill::Solid(g.line));
    g.p.Line({0.26f, 0.52f}, {0.74f, 0.52f}, 0.03f, Palette::Highlight.WithAlpha(0.5f));
}

void GearGlyph(const GlyphPen& g) {
    GearShape gear;
    gear.teeth = 8;
    gear.radius = 0.46f;
    gear.toothDepth = 0.24f;
    gear.holeRadius = 0.2f;
    // PaintGear makes its own shades, so it gets the plain colour instead of the already lightened
    // main. The untinted steel is set here, and changing the table's base colour would not alter
    // this glyph.
    gear.body = g.tint ? *g.tint : Palette::Steel;
    PaintGear(g.p, {0.5f, 0.5f}, gear);
}

void Play(const GlyphPen& g) {
    const std::array<glm::vec2, 3> tri = {{{0.3f, 0.16f}, {0.3f, 0.84f}, {0.84f, 0.5f}}};
    // A copy, since the pen is shared as const and only this glyph's fill needs the outline.
    Fill f = g.plain;
    f.outline = g.main;
    f.outlineWidth = 0.08f;  // a stroke of the same colour rounds the corners
    g.p.Polygon(tri, f);
}

void Pause(const GlyphPen& g) {
    g.p.RoundedRect({0.22f, 0.16f, 0.2f, 0.68f}, 0.06f, g.plain);
    g.p.RoundedRect({0.58f, 0.16f, 0.2f, 0.68f}, 0.06f, g.plain);
}

void Close(const GlyphPen& g) {
    g.p.Circle({0.5f, 0.5f}, 0.44f, g.body);
    // The cross stays cream under a tint, which colours the disc alone.
    g.p.Line({0.33f, 0.33f}, {0.67f, 0.67f}, 0.11f, Palette::Cream);
    g.p.Line({0.67f, 0.33f}, {0.33f, 0.67f}, 0.11f, Palette::Cream);
}

void Home(const GlyphPen& g) {
    const std::array<glm::vec2, 3> roof = {{{0.5f, 0.1f}, {0.92f, 0.48f}, {0.08f, 0.48f}}};
    Fill f = g.plain;
    f.outline = g.main;
    f.outlineWidth = 0.06f;
    g.p.Polygon(roof, f);
    // The walls start at 0.42, above the roof's lower edge at 0.48, so no gap shows between them.
    g.p.RoundedRect({0.2f, 0.42f, 0.6f, 0.46f}, 0.05f, g.plain);
    g.p.EraseRect({0.42f, 0.6f, 0.16f, 0.3f});  // the door is cut out so the glyph reads on any ground
}

void Settings(const GlyphPen& g) {
    // Flat, single-colour cog: a gear outline with its hole, no shading, so a tint colours it all.
    GearShape cog;
    cog.teeth = 8;
    cog.radius = 0.46f;
    cog.toothDepth = 0.26f;
    cog.toothWidth = 0.55f;
    g.p.Path(
        g.plain,
        [&cog](cairo_t* cr) {
            GearOutline(cr, {0.5f, 0.5f}, cog);
            // GearOutline doesn't read holeRadius, so the hole is added here as a second sub-path.
            // It runs the same way round as the teeth and needs an even-odd fill to stay open.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.5, 0.5, 0.14, 0, 2 * kPi);
        },
        true);
}

void Plus(const GlyphPen& g) {
    g.Thick({{0.5f, 0.16f}, {0.5f, 0.84f}}, 0.17f);
    g.Thick({{0.16f, 0.5f}, {0.84f, 0.5f}}, 0.17f);
}

void Arrow(const GlyphPen& g) {
    // The shaft stops at 0.78, short of the head's point at 0.82, so its end doesn't stick out
    // past the tip.
    g.Thick({{0.14f, 0.5f}, {0.78f, 0.5f}}, 0.15f);
    g.Thick({{0.52f, 0.22f}, {0.82f, 0.5f}, {0.52f, 0.78f}}, 0.15f);
}

void Check(const GlyphPen& g) {
    // One list of three points makes the corner a join within a single stroke, with one shadow.
    g.Thick({{0.16f, 0.52f}, {0.4f, 0.76f}, {0.86f, 0.26f}}, 0.15f);
}

void Cross(const GlyphPen& g) {
    g.Thick({{0.2f, 0.2f}, {0.8f, 0.8f}}, 0.16f);
    g.Thick({{0.8f, 0.2f}, {0.2f, 0.8f}}, 0.16f);
}

constexpr Color kWhite = Color::White();

// The size must match the number of rows: a surplus row fails to compile, while a missing one
// leaves an entry with an empty name and a null paint pointer. Names are the lookup keys, and the
// first match wins.
constexpr std::array<IconGlyph, 18> kGlyphs = {{
    {"coin", Palette::Gold, false, Coin},
    {"diamond", Palette::Aqua, false, Diamond},
    {"heart", Palette::Ember, false, Heart},
    {"shield", Palette::Sky, false, Shield},
    {"sword", Palette::SteelLight, false, Sword},
    {"lightning", Palette::Gold, false, Lightning},
    {"star", Palette::Gold, false, Star},
    {"lock", Palette::Brass, false, Lock},
    {"gear", Palette::Steel, false, GearGlyph},
    {"play", kWhite, true, Play},
    {"pause", kWhite, true, Pause},
    {"close", Palette::Ember, false, Close},
    {"home", kWhite, true, Home},
    {"settings", kWhite, true, Settings},
    {"plus", kWhite, true, Plus},
    {"arrow", kWhite, true, Arrow},
    {"check", kWhite, true, Check},
    {"cross", kWhite, true, Cross},
}};

}  // namespace

std::span<const IconGlyph> IconGlyphs() {
    return kGlyphs;
}

// Compares names exactly, case included. The result points into the static table, so it stays
// valid and must not be freed; an unknown name gives null.
const IconGlyph* FindIconGlyph(std::string_view name) {
    for (const IconGlyph& g : kGlyphs) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

void PaintIcon(engine::SpritePainter& painter, const IconGlyph& glyph, engine::RectF box,
               std::optional<Color> tint) {
    cairo_t* cr = painter.Context();
    // Nothing is drawn without a context, a paint function or a box of positive size.
    if (!cr || !glyph.paint || box.w <= 0.0f || box.h <= 0.0f) return;
    const float side = std::min(box.w, box.h);
    cairo_save(cr);
    // Centres the square: a box of 100 x 60 gives a side of 60, moved 20 to the right and 0 down.
    cairo_translate(cr, box.x + (box.w - side) * 0.5, box.y + (box.h - side) * 0.5);
    // From here on widths are fractions of the side too: the 0.055 outline is 3.3 units wide at a
    // side of 60.
    cairo_scale(cr, side, side);

    const Color base = tint ? *tint : glyph.base;
    const Color main = glyph.flat ? base : Palette::Shade(base, 0.3f);
    const Color edge = glyph.flat ? base : Palette::Shade(base, -0.22f);
    const Color line = glyph.flat ? Color::Clear() : Palette::Shade(base, -0.68f);
    constexpr float kLine = 0.055f;
    constexpr glm::vec2 kDrop{0.0f, 0.045f};
    // The values follow the member order of GlyphPen. Main, edge and line share a type, so
    // swapping them would still compile.
    GlyphPen pen{painter,
                 cr,
                 tint,
                 main,
                 edge,
                 line,
                 kLine,
                 kDrop,
                 Fill::Vertical(main, edge).WithOutline(line, kLine).WithShadow(Palette::Shadow, kDrop),
                 Fill::Solid(main).WithShadow(Palette::Shadow, kDrop)};
    glyph.paint(pen);
    cairo_restore(cr);
}

}  // namespace game::art
