/*
 * Paints the battle pictures with cairo and registers them by name. A name is split into a prefix
 * and a listed word, the word's position in its list becomes the `which` or frame kind handed to a
 * painter, and the painter draws into the SpritePainter's context. BattleSpriteSpec gives the size
 * and pivot for the same name, so the two must agree on where a picture's foot lies.
 * AllBattleSpriteNames feeds registration, and every scatter comes from a fixed hash, so that
 * repainting a picture gives the same result.
 */
#include "game/art/battle_art.h"

#include "engine/core/log.h"
#include "game/art/palette.h"
#include "game/art/shaded.h"

#include <cairo.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace game::art {

namespace {

using engine::Color;
using engine::SpritePainter;

constexpr double kPi = 3.14159265358979;
constexpr double kTau = 2 * kPi;

// Accepts a number only if it fills the whole text: "12" gives 12, while "3x", an empty text and a
// value too large for int give nullopt. A leading minus is read, so callers must refuse negative
// values themselves.
std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The position returned here doubles as the `which` or kind number of the painters, so the order
// of a name list decides which picture a name gets. An unlisted name gives -1, which must be
// caught before it is used as an index.
int IndexOf(std::string_view name, const auto& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// A small fixed hash: the same "random" scatter every time a picture is painted.
double Noise(int i, int salt = 0) {
    // Unsigned arithmetic is needed here, since the products wrap around and that is well defined
    // only for unsigned types. The low 16 bits are divided by 65535, so the result runs from 0 to
    // 1 with both ends possible. A different salt gives the same index another value, which lets
    // one mark have its own x, y and size.
    const unsigned h =
        (static_cast<unsigned>(i) * 374761393u + static_cast<unsigned>(salt) * 668265263u) ^ 0x5bd1e995u;
    const unsigned m = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((m ^ (m >> 16)) & 0xFFFF) / 65535.0;
}

// Filling also clears the current path, so a shape that is needed again for a clip or an outline
// uses cairo_fill_preserve instead of this helper.
void Fill(cairo_t* cr, Color c) {
    SetSource(cr, c);
    cairo_fill(cr);
}

// A horizon line that repeats over `w` pixels: a few sines of whole periods.
template <class HeightFn>
void Skyline(cairo_t* cr, double w, double bottom, HeightFn height) {
    // Only builds the closed path, leaving the caller to fill it. The height function gets x as a
    // share of the width, from 0 to 1, and returns a y that grows downwards, so a smaller result
    // is a higher hill.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, bottom);
    for (int x = 0; x <= static_cast<int>(w); x += 6) cairo_line_to(cr, x, height(x / w));
    // The steps of 6 pixels may stop short of the right edge: for a width of 1000 the last one is
    // at 996. This point closes the gap at exactly 1.0, where whole-period waves are back at their
    // starting height.
    cairo_line_to(cr, w, height(1.0));
    cairo_line_to(cr, w, bottom);
    cairo_close_path(cr);
}

double Wave(double u, int periods, double phase = 0) {
    return std::sin(kTau * (u * periods + phase));
}

// ---------------------------------------------------------------------------------------------- sky

void PaintSky(SpritePainter& p, int which) {
    // `which` must be 0 to 3, as it indexes the colour table unchecked. The gradient goes down
    // first because it covers the whole picture, and the sun, moon, stars, clouds and snow are
    // laid over it.
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    struct Look {
        Color top, bottom;
    };
    const std::array<Look, 4> looks{{{Color::Rgb(0x4C8FD8), Color::Rgb(0xBFE3F2)},
                                     {Color::Rgb(0x5B4B8A), Color::Rgb(0xF2A65E)},
                                     {Color::Rgb(0x7F9DBF), Color::Rgb(0xE4EEF6)},
                                     {Color::Rgb(0x141A33), Color::Rgb(0x3F4E6E)}}};
    const Look& l = looks[static_cast<std::size_t>(which)];
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, l.top.r, l.top.g, l.top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, l.bottom.r, l.bottom.g, l.bottom.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    if (which == 3) {
        // Night: stars and a moon.
        for (int i = 0; i < 60; ++i) {
            // Each star takes salts 1 to 4 for its x, y, size and brightness. The factor 0.6 keeps
            // the centres in the upper part of the sky, and the alpha runs from 0.5 to 1.
            cairo_new_path(cr);
            CirclePath(cr, Noise(i, 1) * w, Noise(i, 2) * h * 0.6, 1.0 + Noise(i, 3) * 1.8);
            Fill(cr, Color{1, 1, 0.9f, 0.5f + 0.5f * static_cast<float>(Noise(i, 4))});
        }
        cairo_new_path(cr);
        CirclePath(cr, w * 0.78, h * 0.22, 38);
        Fill(cr, Color::Rgb(0xF4EBC8));
        cairo_new_path(cr);
        // A second, slightly smaller disc in a dark sky colour covers part of the moon and leaves
        // a crescent. It must be painted after the bright disc. The early return below keeps
        // clouds out of the night sky.
        CirclePath(cr, w * 0.78 + 14, h * 0.22 - 8, 32);
        Fill(cr, Color::Rgb(0x1F2847));
        return;
    }
    if (which == 1) {
        // Dusk: a low sun.
        cairo_new_path(cr);
        CirclePath(cr, w * 0.72, h * 0.62, 70);
        Fill(cr, Color{1.0f, 0.86f, 0.55f, 0.85f});
    } else if (which == 0) {
        cairo_new_path(cr);
        CirclePath(cr, w * 0.16, h * 0.18, 44);
        Fill(cr, Color{1.0f, 0.95f, 0.7f, 0.95f});
    }
    // Clouds: soft clusters, lit on top.
    const Color cloud = which == 1 ? Color::Rgb(0xF7C9A8) : Color::Rgb(0xF6F9FC);
    for (int c = 0; c < 5; ++c) {
        // Each cloud stays within its own fifth of the width, between 0.3 and 0.7 of it, so the
        // five never bunch together. On a sky 1000 wide, the first centre lies between x = 60 and
        // x = 140.
        const double cx = (c + 0.3 + Noise(c, 7) * 0.4) * w / 5, cy = h * (0.12 + Noise(c, 8) * 0.3);
        for (int b = 0; b < 4; ++b) {
            cairo_new_path(cr);
            // The four puffs sit at -39, -13, 13 and 39 pixels from the cloud's centre, with every
            // second one 6 pixels lower. The seed c * 4 + b gives each puff in the sky its own
            // width.
            EllipsePath(cr, cx + (b - 1.5) * 26, cy + (b % 2) * 6, 34 + Noise(c * 4 + b, 9) * 14, 18);
            Fill(cr, Color{cloud.r, cloud.g, cloud.b, 0.85f});
        }
    }
    if (which == 2) {
        // Snow falling.
        for (int i = 0; i < 90; ++i) {
            cairo_new_path(cr);
            CirclePath(cr, Noise(i, 11) * w, Noise(i, 12) * h, 1.5 + Noise(i, 13) * 2);
            Fill(cr, Color{1, 1, 1, 0.8f});
        }
    }
}

// ---------------------------------------------------------------------------------------------- hills

void PaintBackground(SpritePainter& p, int which) {
    // Each scene is painted from back to front, as later fills cover earlier ones. The skylines
    // use whole periods so that the picture can repeat sideways, and any change to them should
    // keep that.
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    Ink ink;
    ink.band = 8;
    switch (which) {
        case 0: {  // valley: two rows of green hills with round trees
            Skyline(cr, w, h, [&](double u) { return h * 0.35 + 40 * Wave(u, 3) + 18 * Wave(u, 7, 0.3); });
            Fill(cr, Color::Rgb(0x6FA86A));
            for (int i = 0; i < 14; ++i) {
                // The trees rise and fall with the same four-period wave and phase of 0.1 as the
                // front row of hills below, only a little higher up. They are painted before that
                // row, which therefore covers whatever reaches below its line.
                const double x = (i + 0.5) * w / 14, base = h * 0.62 + 20 * Wave(x / w, 4, 0.1);
                Shaded(
                    cr, ink, Color::Rgb(0x6B4A2E),
                    [&](cairo_t* c) { RoundRectPath(c, x - 5, base - 30, 10, 34, 3); }, false);
                Shaded(cr, ink, Color::Rgb(0x3F8A4C),
                       [&](cairo_t* c) { CirclePath(c, x, base - 44, 24 + Noise(i, 3) * 8); });
            }
            Skyline(cr, w, h, [&](double u) { return h * 0.7 + 22 * Wave(u, 4, 0.1) + 10 * Wave(u, 9); });
            Fill(cr, Color::Rgb(0x4E9A54));
            break;
        }
        case 1: {  // canyon: flat-topped mesas with layered rock
            Skyline(cr, w, h, [&](double u) {
                // The threshold turns a smooth wave into two levels: above 0.2 the rock top is at
                // 0.18 of the height, otherwise at 0.55. The jump happens between two samples 6
                // pixels apart, which makes the cliffs steep, and the small eleven-period wave
                // roughens both levels.
                const double m = Wave(u, 3, 0.1);
                return h * (m > 0.2 ? 0.18 : 0.55) + 10 * Wave(u, 11);
            });
            SetSource(cr, Color::Rgb(0xB8643C));
            // The path is kept because the clip below needs the same outline, and cairo_clip uses
            // it up. The save and restore around the bands then take the clip away again,
            // otherwise the front ground and the cacti would be cut to the mesas.
            cairo_fill_preserve(cr);
            // Layered rock, on the cliffs only.
            cairo_save(cr);
            cairo_clip(cr);
            for (int band = 0; band < 4; ++band) {
                cairo_new_path(cr);
                // The bands lie at 0.3, 0.45, 0.6 and 0.75 of the height. The first two are above
                // the low rock level of about 0.55, so the clip shows them on the tall mesas only.
                cairo_rectangle(cr, 0, h * (0.3 + band * 0.15), w, 6);
                Fill(cr, Color{0.45f, 0.2f, 0.1f, 0.35f});
            }
            cairo_restore(cr);
            Skyline(cr, w, h, [&](double u) { return h * 0.68 + 24 * Wave(u, 5, 0.2) + 8 * Wave(u, 13); });
            Fill(cr, Color::Rgb(0xD08A4E));
            // Cacti.
            for (int i = 0; i < 6; ++i) {
                const double x = (i + 0.5) * w / 6 + Noise(i, 5) * 60, base = h * 0.8;
                Shaded(cr, ink, Color::Rgb(0x4E8A4A), [&](cairo_t* c) {
                    // Trunk, two arms and the two links between them go into one path, so Shaded
                    // gets the whole cactus as a single shape rather than five separately shaded
                    // parts.
                    RoundRectPath(c, x - 8, base - 60, 16, 62, 8);
                    RoundRectPath(c, x - 26, base - 44, 12, 26, 6);
                    RoundRectPath(c, x + 14, base - 52, 12, 28, 6);
                    cairo_rectangle(c, x - 20, base - 26, 14, 8);
                    cairo_rectangle(c, x + 6, base - 32, 14, 8);
                });
            }
            break;
        }
        case 2: {  // ridge: jagged snowy peaks
            Skyline(cr, w, h, [&](double u) {
                // A zigzag of six peaks: s is 0 at a summit and 1 in a valley, giving 0.08 and
                // 0.53 of the height. At u = 0 and at u = 1 the fmod result is 0.25, so s is 0.5
                // at both edges and the ridge joins up when repeated.
                const double s = std::fabs(std::fmod(u * 6 + 0.25, 1.0) - 0.5) * 2;
                return h * 0.08 + s * h * 0.45 + 10 * Wave(u, 17);
            });
            Fill(cr, Color::Rgb(0x6E84A6));
            // Snow caps.
            for (int i = 0; i < 6; ++i) {
                // The last two terms cancel, leaving (i + 0.25) * w / 6, which is just where the
                // zigzag above has its summits. With a width of 1200 the caps sit at x = 50, 250,
                // 450 and so on. A change to the 6 or the 0.25 in either place has to be made in
                // both.
                const double x = (i + 0.25) * w / 6 + w / 6 * 0.5 - w / 12;
                cairo_new_path(cr);
                cairo_move_to(cr, x, h * 0.08);
                cairo_line_to(cr, x - 40, h * 0.26);
                cairo_line_to(cr, x - 14, h * 0.22);
                cairo_line_to(cr, x + 4, h * 0.28);
                cairo_line_to(cr, x + 40, h * 0.26);
                cairo_close_path(cr);
                Fill(cr, Color::Rgb(0xF2F6FA));
            }
            Skyline(cr, w, h, [&](double u) { return h * 0.62 + 26 * Wave(u, 4, 0.3) + 10 * Wave(u, 10); });
            Fill(cr, Color::Rgb(0x9FB4CC));
            // Pines.
            for (int i = 0; i < 12; ++i) {
                const double x = (i + 0.5) * w / 12, base = h * 0.86;
                Shaded(cr, ink, Color::Rgb(0x2F5D5A), [&](cairo_t* c) {
                    cairo_move_to(c, x, base - 70);
                    cairo_line_to(c, x - 22, base);
                    cairo_line_to(c, x + 22, base);
                    cairo_close_path(c);
                });
            }
            break;
        }
        // Index 3 arrives here, along with any other value not listed above, so this painter has
        // no table to overrun, unlike the sky and the ground.
        default: {  // bog: dead trees over dark water and mist
            Skyline(cr, w, h, [&](double u) { return h * 0.5 + 20 * Wave(u, 3) + 8 * Wave(u, 8); });
            Fill(cr, Color::Rgb(0x2E3B4A));
            for (int i = 0; i < 7; ++i) {
                const double x = (i + 0.5) * w / 7 + Noise(i, 2) * 40, base = h * 0.9;
                Shaded(cr, ink, Color::Rgb(0x3A2E2A), [&](cairo_t* c) {
                    cairo_move_to(c, x - 10, base);
                    cairo_line_to(c, x - 4, base - 150);
                    cairo_line_to(c, x - 40, base - 190);
                    cairo_line_to(c, x - 2, base - 166);
                    cairo_line_to(c, x + 2, base - 200);
                    cairo_line_to(c, x + 8, base - 160);
                    cairo_line_to(c, x + 44, base - 176);
                    cairo_line_to(c, x + 8, base - 130);
                    cairo_line_to(c, x + 10, base);
                    cairo_close_path(c);
                });
            }
            // The mist comes last and is mostly transparent. Its upper edge lies near 0.78 of the
            // height while the trees stand at 0.9, so their feet show through it and their
            // branches stay clear.
            Skyline(cr, w, h, [&](double u) { return h * 0.78 + 10 * Wave(u, 6); });
            Fill(cr, Color{0.55f, 0.62f, 0.72f, 0.35f});
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------- ground

void PaintGround(SpritePainter& p, int which) {
    // `which` must be 0 to 3 here too. The top edge of this picture is the horizon, which is why
    // its pivot in BattleSpriteSpec is at the other end from that of the background.
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    const std::array<Color, 4> base{Color::Rgb(0x4C8C3E), Color::Rgb(0xD9A866), Color::Rgb(0xE6EEF5),
                                    Color::Rgb(0x4A4238)};
    const Color c = base[static_cast<std::size_t>(which)];
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    const Color top = Palette::Shade(c, 0.12f), bottom = Palette::Shade(c, -0.3f);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // The horizon edge: a lit lip.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, 5);
    Fill(cr, Palette::Shade(c, 0.35f));
    for (int i = 0; i < 140; ++i) {
        // Salts 21 and 22 place the marks in the same spots on all four grounds, and only the
        // shape drawn there differs. The y stays between 10 and h - 10, so a grass blade 9 pixels
        // tall still ends below the top edge.
        const double x = Noise(i, 21) * w, y = 10 + Noise(i, 22) * (h - 20);
        cairo_new_path(cr);
        if (which == 0) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 3, y - 9);
            cairo_line_to(cr, x + 6, y);
            Fill(cr, Palette::Shade(c, Noise(i, 23) > 0.5 ? 0.25f : -0.25f));
        } else if (which == 3) {
            EllipsePath(cr, x, y, 14 + Noise(i, 24) * 20, 4);
            Fill(cr, Color{0.35f, 0.55f, 0.35f, 0.35f});
        } else {
            EllipsePath(cr, x, y, 3 + Noise(i, 24) * 5, 2 + Noise(i, 25) * 2);
            Fill(cr, Palette::Shade(c, Noise(i, 23) > 0.5 ? 0.2f : -0.2f));
        }
    }
}

// Lays a horizontal strip: the surface fills from 6 to h - 6, a 3-pixel outline borders it on
// either side, and the outermost 3 rows are left unpainted. There is no outline at the left and
// right ends, where it would show as a bar between repeated pieces. `which` must be 0 to 3.
void PaintPath(SpritePainter& p, int which) {
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    const std::array<Color, 4> base{Color::Rgb(0xA57C52), Color::Rgb(0x9C8F80), Color::Rgb(0xA8D4EC),
                                    Color::Rgb(0x8A6440)};
    const Color c = base[static_cast<std::size_t>(which)];
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 6, w, h - 12);
    Fill(cr, c);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 6, w, 6);
    Fill(cr, Palette::Shade(c, 0.3f));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, h - 14, w, 8);
    Fill(cr, Palette::Shade(c, -0.3f));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 3, w, 3);
    cairo_rectangle(cr, 0, h - 6, w, 3);
    Fill(cr, Palette::Outline);
    if (which == 3) {
        // Planks across the track.
        for (int i = 0; i < 36; ++i) {
            cairo_new_path(cr);
            // The lines between planks are w / 36 apart, starting at x = 0. The last one therefore
            // stands a full plank before the right edge, and a copy placed next to this one
            // carries on the same spacing.
            cairo_rectangle(cr, i * w / 36, 6, 3, h - 12);
            Fill(cr, Palette::Shade(c, -0.45f));
        }
    } else {
        for (int i = 0; i < 70; ++i) {
            // Marks keep 16 pixels from the top and bottom of the picture. The stone slabs reach 6
            // pixels up and down from y, so they span 10 to h - 10 at most and never touch the
            // outline.
            const double x = Noise(i, 31) * w, y = 16 + Noise(i, 32) * (h - 32);
            cairo_new_path(cr);
            if (which == 1) {
                RoundRectPath(cr, x, y - 6, 22 + Noise(i, 33) * 16, 12, 4);
                Fill(cr, Palette::Shade(c, Noise(i, 34) > 0.5 ? 0.18f : -0.18f));
            } else {
                EllipsePath(cr, x, y, 4 + Noise(i, 33) * 6, 2 + Noise(i, 34) * 2);
                Fill(cr, Palette::Shade(c, which == 2 ? 0.35f : -0.25f));
            }
        }
    }
}

// Reuses the full-size painters and shrinks their results, so a change to the scenery shows up in
// the map icon as well. The same `which` goes to all three, which means that the sky, background,
// ground and map icon lists must keep their maps in the same order.
void PaintMapIcon(SpritePainter& p, int which) {
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    // The map's own scenery in miniature, framed.
    SpritePainter sky(kSkyW, kSkyH), bg(kBgW, kBgH), ground(kGroundW, kGroundH);
    PaintSky(sky, which);
    PaintBackground(bg, which);
    PaintGround(ground, which);
    cairo_save(cr);
    RoundRectPath(cr, 4, 4, w - 8, h - 8, 18);
    cairo_clip(cr);
    auto blit = [&](SpritePainter& src, double y, double sh) {
        cairo_save(cr);
        cairo_translate(cr, 0, y);
        // Width and height are scaled separately, so the scenery may be squeezed to fit its band.
        // The translate has to come first, otherwise y would be scaled too.
        cairo_scale(cr, w / src.Width(), sh / src.Height());
        cairo_surface_t* s = cairo_get_target(src.Context());
        // Cairo asks for a flush before a surface's contents are used elsewhere. The surface
        // belongs to the source painter's context, so it is not destroyed here, and the three
        // painters must live until the last blit is done.
        cairo_surface_flush(s);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    blit(sky, 0, h);
    // The background's lower edge meets the ground's upper edge at 0.62 of the height. For an icon
    // 160 high, the background covers 19.2 to 99.2 and the ground 99.2 to 163.2, where the clip
    // cuts off the excess.
    blit(bg, h * 0.62 - h * 0.5, h * 0.5);
    blit(ground, h * 0.62, h * 0.4);
    cairo_restore(cr);
    cairo_new_path(cr);
    // The clip has used up the first rounded rectangle, so it is built again for the frame. The
    // stroke comes after the restore, as the clip would cut away its outer half: 3 of the 6
    // pixels.
    RoundRectPath(cr, 4, 4, w - 8, h - 8, 18);
    SetSource(cr, Palette::Outline);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

// ---------------------------------------------------------------------------------------------- huts

void PaintHut(SpritePainter& p, int which, bool flash) {
    // With `flash` set, the shadow, wall lines, skull sockets and eyes are left out and only the
    // Shaded shapes remain, drawn at the same coordinates. The flash picture thus lines up with
    // the normal one when they are swapped. The foot at 0.95 of the height matches the pivot of
    // 0.05 in BattleSpriteSpec.
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    const double foot = h * 0.95, cx = w * 0.5;
    Ink ink;
    ink.flash = flash;
    ink.outline = 5;
    ink.band = 8;
    struct Look {
        Color wall, roof, trim;
    };
    const std::array<Look, 4> looks{{{Color::Rgb(0x9A6A3E), Color::Rgb(0x6E3B2A), Color::Rgb(0x5A3A22)},
                                     {Color::Rgb(0xCF9462), Color::Rgb(0xA8432E), Color::Rgb(0x8A5A32)},
                                     {Color::Rgb(0xBFDDF0), Color::Rgb(0x7FB6DA), Color::Rgb(0x5A86A8)},
                                     {Color::Rgb(0x6E5E4E), Color::Rgb(0xE6DCC4), Color::Rgb(0x3A2E2A)}}};
    const Look& l = looks[static_cast<std::size_t>(which)];
    if (!flash) {
        cairo_new_path(cr);
        EllipsePath(cr, cx, foot, w * 0.42, 8);
        Fill(cr, Color{0, 0, 0, 0.3f});
    }
    if (which == 2) {
        // An igloo of ice blocks.
        Shaded(cr, ink, l.wall, [&](cairo_t* c) {
            cairo_move_to(c, cx - w * 0.42, foot);
            // As y grows downwards, the arc from pi to two pi passes over the top, giving a dome
            // that stands on the foot line.
            cairo_arc(c, cx, foot, w * 0.42, kPi, 2 * kPi);
            cairo_close_path(c);
        });
        if (!flash) {
            SetSource(cr, l.trim);
            cairo_set_line_width(cr, 2.5);
            for (int r = 1; r < 4; ++r) {
                cairo_new_path(cr);
                // Three inner arcs mark the rows of ice. At the registered width of 200 the dome's
                // radius is 84, and the arcs come to 25, 46 and 67.
                cairo_arc(cr, cx, foot, w * 0.42 * r / 4.0 + 4, kPi, 2 * kPi);
                cairo_stroke(cr);
            }
        }
    } else {
        Shaded(cr, ink, l.wall,
               [&](cairo_t* c) { RoundRectPath(c, cx - w * 0.36, foot - h * 0.48, w * 0.72, h * 0.48, 6); });
        if (!flash && which == 0) {
            SetSource(cr, l.trim);
            cairo_set_line_width(cr, 3);
            for (int i = 1; i < 4; ++i) {
                cairo_move_to(cr, cx - w * 0.36, foot - h * 0.12 * i);
                cairo_line_to(cr, cx + w * 0.36, foot - h * 0.12 * i);
            }
            cairo_stroke(cr);
        }
        // The roof: thatch, tiles or bones.
        Shaded(cr, ink, l.roof, [&](cairo_t* c) {
            // The eaves start at 0.44 of the height above the foot while the wall reaches 0.48, so
            // the roof, painted second, hides the wall's top edge. It also overhangs by a tenth of
            // the width on each side.
            cairo_move_to(c, cx - w * 0.46, foot - h * 0.44);
            cairo_line_to(c, cx, foot - h * 0.92);
            cairo_line_to(c, cx + w * 0.46, foot - h * 0.44);
            cairo_close_path(c);
        });
        if (which == 3) {
            // A horned skull over the door.
            Shaded(cr, ink, Palette::Cream, [&](cairo_t* c) { CirclePath(c, cx, foot - h * 0.6, 16); });
            if (!flash) {
                cairo_new_path(cr);
                CirclePath(cr, cx - 6, foot - h * 0.6, 4);
                CirclePath(cr, cx + 6, foot - h * 0.6, 4);
                Fill(cr, Palette::Outline);
            }
        }
    }
    // The dark doorway enemies come out of, glowing eyes inside.
    Shaded(
        cr, ink, Palette::Night,
        [&](cairo_t* c) {
            // The doorway is two straight sides joined by a half circle as wide as the door. At
            // 200 by 180 the sides are 36 high and the arch adds 24. It is drawn last so that it
            // covers the walls and their lines.
            cairo_move_to(c, cx - w * 0.12, foot);
            cairo_line_to(c, cx - w * 0.12, foot - h * 0.2);
            cairo_arc(c, cx, foot - h * 0.2, w * 0.12, kPi, 2 * kPi);
            cairo_line_to(c, cx + w * 0.12, foot);
            cairo_close_path(c);
        },
        false);
    if (!flash) {
        cairo_new_path(cr);
        CirclePath(cr, cx - 8, foot - h * 0.2, 3.5);
        CirclePath(cr, cx + 8, foot - h * 0.2, 3.5);
        Fill(cr, Palette::Ember);
    }
}

void PaintRubble(SpritePainter& p) {
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    Ink ink;
    ink.band = 4;
    for (int i = 0; i < 9; ++i) {
        // Nine blocks step across from 0.18 to 0.82 of the width. At the registered width of 200
        // they are 16 pixels apart but 28 to 38 wide, so each overlaps the one before and the row
        // reads as a heap.
        const double x = w * (0.18 + 0.08 * i), y = h * 0.95 - Noise(i, 3) * 20;
        Shaded(cr, ink, Palette::Shade(Color::Rgb(0x7A6652), static_cast<float>(Noise(i, 4) * 0.3 - 0.15)),
               [&](cairo_t* c) { RoundRectPath(c, x - 14, y - 18, 28 + Noise(i, 5) * 10, 18, 4); });
    }
}

// ---------------------------------------------------------------------------------------------- effects

void Burst(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn, Color c) {
    cairo_new_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The star has twice as many corners as points, alternating between the outer and inner
        // radius, and the first corner is an outer one at angle `turn`. Nine points give 18
        // corners, 20 degrees apart.
        const double a = turn + i * kPi / points;
        const double r = i % 2 == 0 ? outer : inner;
        if (i == 0) {
            cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        } else {
            cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        }
    }
    cairo_close_path(cr);
    Fill(cr, c);
}

void PaintExplosion(SpritePainter& p, int k) {
    cairo_t* cr = p.Context();
    const double cx = p.Width() * 0.5, cy = p.Height() * 0.5;
    const double t = (k + 1) / 6.0;
    // The first three frames are opaque, and frames 3, 4 and 5 have 0.75, 0.5 and 0.25. The sixth
    // frame is the last that shows anything, because a frame 6 would come to zero.
    const float fade = static_cast<float>(k < 3 ? 1.0 : 1.0 - (k - 2) / 4.0);
    if (k >= 2) {
        // Smoke balls rolling out.
        for (int i = 0; i < 7; ++i) {
            const double a = i * kTau / 7 + 0.3;
            cairo_new_path(cr);
            // At the last frame, where t is 1, a ball reaches 60 + 14 + 24 = 98 pixels from the
            // centre, just inside the 200-pixel picture. Larger figures here would be cut off at
            // the edge.
            CirclePath(cr, cx + std::cos(a) * 60 * t, cy + std::sin(a) * 52 * t, 14 + 24 * t);
            Fill(cr, Color{0.25f, 0.22f, 0.25f, 0.7f * fade});
        }
    }
    // The dark star shares its points and turn with the orange one above it but is 4 to 8 pixels
    // larger at the tips, so what remains visible forms the outline. The order of these three
    // bursts matters, as each covers the middle of the last.
    Burst(cr, cx, cy, 30 + 60 * t, 18 + 38 * t, 9, k * 0.2, Color{0.04f, 0.05f, 0.08f, fade});
    Burst(cr, cx, cy, 26 + 56 * t, 15 + 34 * t, 9, k * 0.2, Color{0.96f, 0.45f, 0.12f, fade});
    Burst(cr, cx, cy, 18 + 36 * t, 10 + 22 * t, 7, k * 0.3 + 0.2, Color{1.0f, 0.8f, 0.25f, fade});
    if (k < 3) {
        cairo_new_path(cr);
        CirclePath(cr, cx, cy, 10 + 14 * t);
        Fill(cr, Color{1, 1, 0.9f, fade});
    }
}

// Here `w` is half the width of the flame and `h` its full height. Two mirrored curves rise from
// the base and meet in a point straight above x.
void Flame(cairo_t* cr, double x, double base, double w, double h, Color c) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - w, base);
    cairo_curve_to(cr, x - w, base - h * 0.5, x - w * 0.2, base - h * 0.6, x, base - h);
    cairo_curve_to(cr, x + w * 0.2, base - h * 0.6, x + w, base - h * 0.5, x + w, base);
    cairo_close_path(cr);
    Fill(cr, c);
}

void PaintFire(SpritePainter& p, int k) {
    cairo_t* cr = p.Context();
    const double w = p.Width(), base = p.Height() * 0.9;
    cairo_new_path(cr);
    EllipsePath(cr, w * 0.5, base, w * 0.46, 10);
    Fill(cr, Color{0.2f, 0.08f, 0.05f, 0.6f});
    for (int i = 0; i < 6; ++i) {
        const double x = w * (0.14 + i * 0.145);
        // Only the height changes from frame to frame, between 40 and 80, while the flames keep
        // their places. Each flame owns four seeds, so frames 0 to 3 are its own; with a frame 4
        // it would repeat what its right-hand neighbour had in frame 0.
        const double hh = 40 + 40 * Noise(i * 4 + k, 5);
        Flame(cr, x, base, 16, hh + 6, Palette::Outline);
        Flame(cr, x, base, 14, hh, Palette::Tangerine);
        Flame(cr, x, base, 8, hh * 0.6, Palette::Gold);
    }
}

void PaintFreeze(SpritePainter& p, int k) {
    cairo_t* cr = p.Context();
    const double cx = p.Width() * 0.5, cy = p.Height() * 0.5;
    const double t = (k + 1) / 5.0;
    // Full strength for three frames, then two thirds and one third in frames 3 and 4. The formula
    // reaches zero at frame 5, so a longer effect needs another divisor here and in t.
    const float fade = static_cast<float>(k < 3 ? 1.0 : 1.0 - (k - 2) / 3.0);
    cairo_new_path(cr);
    CirclePath(cr, cx, cy, 30 + 60 * t);
    Fill(cr, Color{0.62f, 0.9f, 1.0f, 0.55f * fade});
    // Ice shards flying out.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kTau / 8 + 0.2;
        const double r0 = 16 + 50 * t, r1 = r0 + 26;
        cairo_new_path(cr);
        // Each shard is a thin triangle with its tip 26 pixels beyond its base. In frame 4 the
        // base is at 66 and the tip at 92, still inside the 100 pixels from centre to edge.
        cairo_move_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
        cairo_line_to(cr, cx + std::cos(a + 0.15) * r0, cy + std::sin(a + 0.15) * r0);
        cairo_line_to(cr, cx + std::cos(a - 0.15) * r0, cy + std::sin(a - 0.15) * r0);
        cairo_close_path(cr);
        SetSource(cr, Color{0.85f, 0.96f, 1.0f, fade});
        cairo_fill_preserve(cr);
        SetSource(cr, Color{0.1f, 0.25f, 0.4f, fade});
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    Burst(cr, cx, cy, 22, 8, 6, 0, Color{1, 1, 1, fade});
}

// Scatters `count` outlined blobs that travel up to `reach` pixels by frame 3, shrinking and
// fading as they go. Only the red, green and blue of the colour count, since its alpha is replaced
// by the fade. Frame 0 is fully opaque and frame 3 has 0.34.
void PaintPuff(SpritePainter& p, int k, Color c, int count, double reach) {
    cairo_t* cr = p.Context();
    const double cx = p.Width() * 0.5, cy = p.Height() * 0.5;
    const double t = (k + 1.0) / 4.0;
    const float fade = static_cast<float>(1.0 - k * 0.22);
    for (int i = 0; i < count; ++i) {
        const double a = i * kTau / count + Noise(i, 3);
        // The noise depends on the blob and not on the frame, so each one keeps its direction and
        // its share of the reach, 0.6 to 1, and seems to fly outwards in a straight line.
        const double r = reach * t * (0.6 + 0.4 * Noise(i, 4));
        cairo_new_path(cr);
        CirclePath(cr, cx + std::cos(a) * r, cy + std::sin(a) * r,
                   (9 - k * 1.5) * (0.8 + Noise(i, 5) * 0.5) + 2);
        SetSource(cr, Color{c.r, c.g, c.b, fade});
        cairo_fill_preserve(cr);
        SetSource(cr, Color{0.04f, 0.05f, 0.08f, fade * 0.8f});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

void PaintSpark(SpritePainter& p, int k) {
    cairo_t* cr = p.Context();
    const double cx = p.Width() * 0.5, cy = p.Height() * 0.5;
    const double t = (k + 1.0) / 4.0;
    const float fade = static_cast<float>(1.0 - k * 0.2);
    SetSource(cr, Color{1.0f, 0.85f, 0.35f, fade});
    cairo_set_line_width(cr, 4 - k * 0.6);
    for (int i = 0; i < 9; ++i) {
        const double a = i * kTau / 9 + 0.4;
        // Each ray is 14 pixels long and moves out with t, from 10 to 24 in frame 0 and from 40 to
        // 54 in frame 3. All nine go into one path and are stroked together after the loop.
        cairo_move_to(cr, cx + std::cos(a) * 40 * t, cy + std::sin(a) * 40 * t);
        cairo_line_to(cr, cx + std::cos(a) * (40 * t + 14), cy + std::sin(a) * (40 * t + 14));
    }
    cairo_stroke(cr);
    if (k < 2) Burst(cr, cx, cy, 18, 6, 4, 0.4, Color{1, 1, 0.85f, fade});
}

void PaintDust(SpritePainter& p, int k) {
    cairo_t* cr = p.Context();
    const double cx = p.Width() * 0.5, cy = p.Height() * 0.6;
    const double t = (k + 1.0) / 5.0;
    const float fade = static_cast<float>(1.0 - k * 0.18);
    for (int i = 0; i < 9; ++i) {
        // Nine puffs spread evenly over the half circle from pi to two pi, which lies above the
        // centre, so dust billows up and sideways but not down. The extra k * 4 lifts the whole
        // cloud a little with each frame.
        const double a = kPi + i * kPi / 8;
        cairo_new_path(cr);
        CirclePath(cr, cx + std::cos(a) * 60 * t, cy + std::sin(a) * 34 * t - k * 4, 12 + 16 * t);
        Fill(cr, Color{0.82f, 0.78f, 0.72f, 0.75f * fade});
    }
}

// A still picture without frames. Both stars have five points, about 1.26 radians apart, and their
// turns differ by 0.6, close to half of that, so the yellow points fall between the white ones.
void PaintHitFlash(SpritePainter& p) {
    cairo_t* cr = p.Context();
    const double cx = p.Width() * 0.5, cy = p.Height() * 0.5;
    Burst(cr, cx, cy, 44, 14, 5, 0.3, Color{1, 1, 1, 0.95f});
    Burst(cr, cx, cy, 24, 8, 5, 0.9, Color{1, 0.95f, 0.6f, 1});
}

void PaintPoison(SpritePainter& p, int k) {
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    const Color acid = Color::Rgb(0x9BE03A);
    for (int i = 0; i < 6; ++i) {
        // Bubbles rise, each loop a quarter step higher.
        const double u = std::fmod(Noise(i, 7) + k * 0.25, 1.0);
        const double x = w * (0.2 + 0.6 * Noise(i, 8)), y = h * (0.95 - 0.85 * u);
        const double r = 5 + 7 * Noise(i, 9);
        cairo_new_path(cr);
        CirclePath(cr, x, y, r);
        SetSource(cr, Color{acid.r, acid.g, acid.b, 0.85f});
        cairo_fill_preserve(cr);
        SetSource(cr, Color::Rgb(0x2E5A14));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_new_path(cr);
        CirclePath(cr, x - r * 0.35, y - r * 0.35, r * 0.3);
        Fill(cr, Color{1, 1, 1, 0.8f});
    }
}

void PaintFlames(SpritePainter& p, int k) {
    cairo_t* cr = p.Context();
    const double w = p.Width(), base = p.Height() * 0.98;
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.2 + i * 0.2);
        // Works like PaintFire, but heights are a share of the picture, 0.35 to 0.65, and each
        // flame owns three seeds, for frames 0 to 2. The colours are slightly transparent, so what
        // stands behind the flames stays visible.
        const double hh = p.Height() * (0.35 + 0.3 * Noise(i * 3 + k, 11));
        Flame(cr, x, base, 15, hh + 5, Color{0.04f, 0.05f, 0.08f, 0.8f});
        Flame(cr, x, base, 13, hh, Color{0.96f, 0.54f, 0.18f, 0.9f});
        Flame(cr, x, base, 7, hh * 0.55, Color{1.0f, 0.85f, 0.3f, 0.95f});
    }
}

void PaintIceBlock(SpritePainter& p) {
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    Ink ink;
    ink.outline = 4;
    ink.outlineColor = Color::Rgb(0x1D4E78);
    // An alpha of 0.55 lets the figure behind the ice show through. The block's foot at 0.98 of
    // the height goes with the pivot of 0.02 in BattleSpriteSpec.
    Shaded(cr, ink, Color{0.62f, 0.86f, 1.0f, 0.55f}, [&](cairo_t* c) {
        cairo_move_to(c, w * 0.12, h * 0.98);
        cairo_line_to(c, w * 0.06, h * 0.3);
        cairo_line_to(c, w * 0.3, h * 0.04);
        cairo_line_to(c, w * 0.78, h * 0.08);
        cairo_line_to(c, w * 0.95, h * 0.4);
        cairo_line_to(c, w * 0.88, h * 0.98);
        cairo_close_path(c);
    });
    SetSource(cr, Color{1, 1, 1, 0.85f});
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, w * 0.22, h * 0.28);
    cairo_line_to(cr, w * 0.34, h * 0.14);
    cairo_move_to(cr, w * 0.2, h * 0.45);
    cairo_line_to(cr, w * 0.24, h * 0.38);
    cairo_stroke(cr);
}

// `which` follows the order of the trail names and must be 0 to 3. `step` must be below
// kTrailSteps, which keeps the strength above zero: with 8 steps it would fall from 0.8 to 0.1.
// The cast matters, as dividing the integers would give 0 for each step and no fade at all.
void PaintTrailDot(SpritePainter& p, int which, int step) {
    cairo_t* cr = p.Context();
    // Each step of the fade is painted in, so a trail draws every dot untinted.
    const double a = 0.8 * (1.0 - static_cast<double>(step) / kTrailSteps);
    const double c = p.Width() * 0.5;
    const std::array<Color, 4> colours{Color{0.85f, 0.85f, 0.88f, 1}, Color{0.6f, 0.9f, 1, 1},
                                       Color{1, 0.9f, 0.45f, 1}, Color{1, 0.55f, 0.2f, 1}};
    const Color col = colours[static_cast<std::size_t>(which)];
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, 0.95 * a);
    cairo_pattern_add_color_stop_rgba(g, 0.6, col.r, col.g, col.b, 0.55 * a);
    cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
    cairo_arc(cr, c, c, c, 0, kTau);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// ---------------------------------------------------------------------------------------------- panel

void PaintArmourBadge(SpritePainter& p) {
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    Ink ink;
    ink.band = 5;
    Shaded(cr, ink, Palette::Sky, [&](cairo_t* c) {
        // The shield starts at the top centre, and the two curves mirror each other down to the
        // point at the bottom. Closing the path draws the slanted upper left edge.
        cairo_move_to(c, w * 0.5, h * 0.06);
        cairo_line_to(c, w * 0.9, h * 0.2);
        cairo_curve_to(c, w * 0.9, h * 0.6, w * 0.7, h * 0.82, w * 0.5, h * 0.95);
        cairo_curve_to(c, w * 0.3, h * 0.82, w * 0.1, h * 0.6, w * 0.1, h * 0.2);
        cairo_close_path(c);
    });
}

void PaintBossMark(SpritePainter& p) {
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    Ink ink;
    ink.band = 4;
    // A skull under a crown: the mark of a boss, on any ground.
    Shaded(cr, ink, Palette::Cream, [&](cairo_t* c) {
        CirclePath(c, w * 0.5, h * 0.55, w * 0.3);
        RoundRectPath(c, w * 0.34, h * 0.7, w * 0.32, h * 0.2, 4);
    });
    cairo_new_path(cr);
    CirclePath(cr, w * 0.4, h * 0.56, w * 0.08);
    CirclePath(cr, w * 0.6, h * 0.56, w * 0.08);
    Fill(cr, Palette::Ember);
    // The crown is painted after the skull so that its lower edge hides the top of the head. In
    // the 64-pixel picture the head begins at 16 and the crown ends at about 19.
    Shaded(cr, ink, Palette::Gold, [&](cairo_t* c) {
        cairo_move_to(c, w * 0.22, h * 0.3);
        cairo_line_to(c, w * 0.22, h * 0.06);
        cairo_line_to(c, w * 0.36, h * 0.18);
        cairo_line_to(c, w * 0.5, h * 0.02);
        cairo_line_to(c, w * 0.64, h * 0.18);
        cairo_line_to(c, w * 0.78, h * 0.06);
        cairo_line_to(c, w * 0.78, h * 0.3);
        cairo_close_path(c);
    });
}

// ---------------------------------------------------------------------------------------------- pipe

void PaintPipeSegment(SpritePainter& p) {
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    const Color c = Palette::Copper;
    // The shading runs from top to bottom only, so the piece looks the same at any x and can be
    // stretched or repeated along the pipe. The stops go from outline through highlight to shadow,
    // and the final one is transparent, which softens the lower edge.
    cairo_pattern_add_color_stop_rgb(g, 0, Palette::Outline.r, Palette::Outline.g, Palette::Outline.b);
    cairo_pattern_add_color_stop_rgb(g, 0.1, c.r, c.g, c.b);
    const Color hi = Palette::Shade(c, 0.45f), lo = Palette::Shade(c, -0.4f);
    cairo_pattern_add_color_stop_rgb(g, 0.3, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 0.55, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 0.85, lo.r, lo.g, lo.b);
    cairo_pattern_add_color_stop_rgb(g, 0.92, Palette::Outline.r, Palette::Outline.g, Palette::Outline.b);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void PaintPipeJoint(SpritePainter& p) {
    cairo_t* cr = p.Context();
    const double c = p.Width() * 0.5;
    Ink ink;
    ink.band = 5;
    Shaded(cr, ink, Palette::Brass, [&](cairo_t* x) { CirclePath(x, c, c, c - 4); });
    for (int i = 0; i < 4; ++i) {
        // Four rivets sit on the diagonals. In the 64-pixel picture the disc's radius is 28 and
        // the rivets lie 19 from the centre. The width supplies both coordinates of the centre, so
        // the picture has to be square.
        const double a = i * kPi / 2 + kPi / 4;
        cairo_new_path(cr);
        CirclePath(cr, c + std::cos(a) * (c - 13), c + std::sin(a) * (c - 13), 4);
        Fill(cr, Palette::Shade(Palette::Brass, -0.5f));
    }
    cairo_new_path(cr);
    CirclePath(cr, c, c, c * 0.35);
    Fill(cr, Palette::Shade(Palette::Copper, -0.35f));
}

void PaintPipeMouth(SpritePainter& p) {
    cairo_t* cr = p.Context();
    const double w = p.Width(), h = p.Height();
    Ink ink;
    ink.band = 6;
    Shaded(cr, ink, Palette::Brass, [&](cairo_t* c) {
        cairo_move_to(c, w * 0.05, h * 0.1);
        cairo_line_to(c, w * 0.95, h * 0.1);
        cairo_line_to(c, w * 0.68, h * 0.9);
        cairo_line_to(c, w * 0.32, h * 0.9);
        cairo_close_path(c);
    });
    cairo_new_path(cr);
    // The dark ellipse is laid over the wide upper end of the funnel after the body, which makes
    // it look like an opening seen slightly from above.
    EllipsePath(cr, w * 0.5, h * 0.14, w * 0.4, h * 0.08);
    Fill(cr, Palette::Night);
}

void PaintToken(SpritePainter& p) {
    cairo_t* cr = p.Context();
    const double c = p.Width() * 0.5;
    cairo_pattern_t* g = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.7, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 0.8, 0.3, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.2, 0);
    // The glow reaches the edge of the picture at zero alpha, so no rim is seen. The disc painted
    // over it covers the inner 62 per cent, leaving only the outer ring of light visible.
    cairo_arc(cr, c, c, c, 0, kTau);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Ink ink;
    ink.band = 4;
    ink.outline = 3;
    Shaded(cr, ink, Palette::SlateLight, [&](cairo_t* x) { CirclePath(x, c, c, c * 0.62); });
}

// The machine pistol's shot: a burst of two short slugs, told apart from the single bullet.
void PaintBurstShot(SpritePainter& p) {
    cairo_t* cr = p.Context();
    Ink ink;
    ink.outline = 3;
    ink.band = 3;
    for (int i = 0; i < 2; ++i) {
        // The second slug sits 38 pixels to the right of the first and 22 lower. Each streak is
        // painted before its slug, so the slug covers the end where they meet.
        const double x = 12 + i * 38, y = 36 + i * 22;
        cairo_new_path(cr);
        cairo_rectangle(cr, x - 10, y + 4, 14, 3);
        Fill(cr, Color{1.0f, 0.85f, 0.4f, 0.7f});
        Shaded(cr, ink, Palette::Brass, [&](cairo_t* c) {
            cairo_move_to(c, x, y);
            cairo_line_to(c, x + 20, y);
            cairo_curve_to(c, x + 32, y, x + 32, y + 12, x + 20, y + 12);
            cairo_line_to(c, x, y + 12);
            cairo_close_path(c);
        });
        Shaded(
            cr, ink, Palette::Copper, [&](cairo_t* c) { RoundRectPath(c, x - 4, y - 1, 8, 14, 2); }, false);
    }
}

// "<prefix><name>" with name in `names`: its index, or -1.
int Named(std::string_view name, std::string_view prefix, const auto& names) {
    // A wrong prefix and an unlisted word both give -1, which lets the caller try one prefix after
    // another. The rest must match a listed word exactly, so a name with an extra part such as
    // "/flash" is not found here.
    if (!name.starts_with(prefix)) return -1;
    return IndexOf(name.substr(prefix.size()), names);
}

// "fx/<kind>/<frame>": the kind's index and the frame, or false.
bool ParseEffect(std::string_view name, int& kind, int& frame) {
    if (name == "fx/flash") {
        kind = IndexOf("flash", kEffectNames);
        frame = 0;
        return true;
    }
    if (!name.starts_with("fx/")) return false;
    name.remove_prefix(3);
    const auto slash = name.find('/');
    if (slash == std::string_view::npos) return false;
    // For "fx/fire/2" the kind is looked up from "fire" and the frame read from "2". `kind` is
    // written even when the name is then refused, so callers may use the outputs only after a true
    // result.
    kind = IndexOf(name.substr(0, slash), kEffectNames);
    const auto f = ParseInt(name.substr(slash + 1));
    // The test for a negative kind has to stand first, since the last test uses the kind as an
    // index into kEffectFrames.
    if (kind < 0 || !f || *f < 0 || *f >= kEffectFrames[static_cast<std::size_t>(kind)]) return false;
    frame = *f;
    return true;
}

}  // namespace

namespace sprites {
std::string Effect(std::string_view kind, int frame) {
    // The flash is a single picture, so its name carries no frame and the argument is ignored.
    // ParseEffect has a matching special case, and the two must change together.
    if (kind == "flash") return "fx/flash";
    return fmt::format("fx/{}/{}", kind, frame);
}
std::string Trail(std::string_view kind, int step) {
    return fmt::format("fx/trail/{}/{}", kind, step);
}
// Expects the full name including "hut.", as only the ending is added. PaintBattleSprite strips
// the same six characters again.
std::string HutFlash(std::string_view hut) {
    return fmt::format("{}/flash", hut);
}
}  // namespace sprites

// The first matching line wins, so the particular "fx/" prefixes have to stay above the general
// one. The second pivot number counts up from the bottom edge: the fire burns at 0.9 of the height
// from the top and has 0.1 here. An unknown name still gets a 64 by 64 spec, so a result does not
// prove that the picture exists.
engine::SpriteSpec BattleSpriteSpec(std::string_view name) {
    auto spec = [](int w, int h, float px, float py) {
        return engine::SpriteSpec{w, h, {px, py}, kBattlePixelsPerUnit, {}};
    };
    if (name.starts_with("sky.")) return spec(kSkyW, kSkyH, 0.5f, 0.5f);
    if (name.starts_with("bg.")) return spec(kBgW, kBgH, 0.5f, 0.0f);
    if (name.starts_with("ground.")) return spec(kGroundW, kGroundH, 0.5f, 1.0f);
    if (name.starts_with("path.")) return spec(kPathW, kPathH, 0.5f, 0.5f);
    if (name.starts_with("map.")) return spec(256, 160, 0.5f, 0.5f);
    if (name.starts_with("hut.")) return spec(200, 180, 0.5f, 0.05f);
    if (name.starts_with("fx/fire/")) return spec(200, 120, 0.5f, 0.1f);
    if (name.starts_with("fx/poison/") || name.starts_with("fx/flames/")) return spec(120, 150, 0.5f, 0.02f);
    if (name == "fx/ice") return spec(150, 170, 0.5f, 0.02f);
    if (name.starts_with("fx/trail/")) return spec(32, 32, 0.5f, 0.5f);
    if (name.starts_with("fx/blood/") || name.starts_with("fx/spark/") || name == "fx/flash") {
        return spec(120, 120, 0.5f, 0.5f);
    }
    if (name.starts_with("fx/dust/")) return spec(180, 150, 0.5f, 0.3f);
    if (name.starts_with("fx/")) return spec(200, 200, 0.5f, 0.5f);
    if (name.starts_with("bar/")) return spec(64, 64, 0.5f, 0.5f);
    if (name == "pipe/segment") return spec(128, 40, 0.5f, 0.5f);
    if (name == "pipe/joint") return spec(64, 64, 0.5f, 0.5f);
    if (name == "pipe/mouth") return spec(96, 80, 0.5f, 0.5f);
    if (name == "pipe/token") return spec(64, 64, 0.5f, 0.5f);
    if (name == "bullet.Uzi") return spec(96, 96, 0.5f, 0.5f);
    return spec(64, 64, 0.5f, 0.5f);
}

// Returns false both for a painter that is not usable and for a name that nothing here paints. The
// painters return nothing, so the comma form runs one and then yields true.
bool PaintBattleSprite(std::string_view name, SpritePainter& p) {
    if (!p.Ok()) return false;
    int i = -1;
    if ((i = Named(name, "sky.", kSkyNames)) >= 0) return PaintSky(p, i), true;
    if ((i = Named(name, "bg.", kBgNames)) >= 0) return PaintBackground(p, i), true;
    if ((i = Named(name, "ground.", kGroundNames)) >= 0) return PaintGround(p, i), true;
    if ((i = Named(name, "path.", kPathNames)) >= 0) return PaintPath(p, i), true;
    if ((i = Named(name, "map.", kMapIconNames)) >= 0) return PaintMapIcon(p, i), true;
    // The rubble has no flash picture and its own painter, so it is picked out before the general
    // "hut." branch looks for a hut's name.
    if (name == "hut.rubble") return PaintRubble(p), true;
    if (name.starts_with("hut.")) {
        std::string_view hut = name.substr(4);
        const bool flash = hut.ends_with("/flash");
        // Six is the length of "/flash". What remains must be a listed hut, so that "hut." plus an
        // unknown word gives false with or without the ending.
        if (flash) hut.remove_suffix(6);
        if ((i = IndexOf(hut, kHutNames)) < 0) return false;
        PaintHut(p, i, flash);
        return true;
    }
    // Trails have their own name list and step count, so they are parsed here and not by
    // ParseEffect. A step below 0 or from kTrailSteps upwards is refused, which PaintTrailDot
    // relies on.
    if (name.starts_with("fx/trail/")) {
        const std::string_view rest = name.substr(9);
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos) return false;
        const auto step = ParseInt(rest.substr(slash + 1));
        if ((i = IndexOf(rest.substr(0, slash), kTrailNames)) < 0 || !step || *step < 0 ||
            *step >= kTrailSteps)
            return false;
        PaintTrailDot(p, i, *step);
        return true;
    }
    if (name == "fx/ice") return PaintIceBlock(p), true;
    int kind = 0, frame = 0;
    if (ParseEffect(name, kind, frame)) {
        // The case numbers are positions in kEffectNames. Moving a name within that list, or
        // inserting one before the end, gives the later effects the wrong picture unless the cases
        // move too. A kind added after the listed ones would end up as flames.
        switch (kind) {
            case 0:
                PaintExplosion(p, frame);
                break;
            case 1:
                PaintFire(p, frame);
                break;
            case 2:
                PaintFreeze(p, frame);
                break;
            case 3:
                PaintPuff(p, frame, Color::Rgb(0xC8323C), 8, 44);
                break;
            case 4:
                PaintSpark(p, frame);
                break;
            case 5:
                PaintDust(p, frame);
                break;
            case 6:
                PaintHitFlash(p);
                break;
            case 7:
                PaintPoison(p, frame);
                break;
            default:
                PaintFlames(p, frame);
                break;
        }
        return true;
    }
    if (name == "bar/armour") return PaintArmourBadge(p), true;
    if (name == "bar/boss") return PaintBossMark(p), true;
    if (name == "pipe/segment") return PaintPipeSegment(p), true;
    if (name == "pipe/joint") return PaintPipeJoint(p), true;
    if (name == "pipe/mouth") return PaintPipeMouth(p), true;
    if (name == "pipe/token") return PaintToken(p), true;
    if (name == "bullet.Uzi") return PaintBurstShot(p), true;
    return false;
}

// This list decides what gets registered, so a new picture needs an entry here as well as a branch
// in PaintBattleSprite and a spec. Names are built with the same helpers that the sprites
// namespace offers, which keeps the spelling alike. "bullet.Uzi" is absent because
// RegisterBattleSprites adds it separately.
std::vector<std::string> AllBattleSpriteNames() {
    std::vector<std::string> names;
    for (auto n : kSkyNames) names.push_back(fmt::format("sky.{}", n));
    for (auto n : kBgNames) names.push_back(fmt::format("bg.{}", n));
    for (auto n : kGroundNames) names.push_back(fmt::format("ground.{}", n));
    for (auto n : kPathNames) names.push_back(fmt::format("path.{}", n));
    for (auto n : kMapIconNames) names.push_back(fmt::format("map.{}", n));
    for (auto n : kHutNames) {
        names.push_back(fmt::format("hut.{}", n));
        names.push_back(sprites::HutFlash(fmt::format("hut.{}", n)));
    }
    names.push_back("hut.rubble");
    for (std::size_t k = 0; k < kEffectNames.size(); ++k) {
        for (int f = 0; f < kEffectFrames[k]; ++f) {
            // Effect gives the same name for each frame of the flash, so a second round would only
            // add a duplicate.
            if (kEffectNames[k] == "flash" && f > 0) break;
            names.push_back(sprites::Effect(kEffectNames[k], f));
        }
    }
    names.push_back("fx/ice");
    for (auto n : kTrailNames) {
        for (int k = 0; k < kTrailSteps; ++k) names.push_back(sprites::Trail(n, k));
    }
    for (const char* n : {"bar/armour", "bar/boss", "pipe/segment", "pipe/joint", "pipe/mouth", "pipe/token"})
        names.emplace_back(n);
    return names;
}

bool IsBattleSpriteName(std::string_view name, std::string_view layer) {
    // The length test demands at least one character after the dot, so "sky." alone is refused. It
    // also makes the index name[layer.size()] valid, and therefore has to come first.
    if (name.size() <= layer.size() + 1 || !name.starts_with(layer) || name[layer.size()] != '.')
        return false;
    const std::string_view rest = name.substr(layer.size() + 1);
    // `layer` is given without its dot, and only these six layers are known. The rest has to equal
    // a listed name, so a hut's flash picture does not count as a hut here.
    if (layer == "sky") return IndexOf(rest, kSkyNames) >= 0;
    if (layer == "bg") return IndexOf(rest, kBgNames) >= 0;
    if (layer == "ground") return IndexOf(rest, kGroundNames) >= 0;
    if (layer == "path") return IndexOf(rest, kPathNames) >= 0;
    if (layer == "map") return IndexOf(rest, kMapIconNames) >= 0;
    if (layer == "hut") return IndexOf(rest, kHutNames) >= 0;
    return false;
}

void RegisterBattleSprites(engine::SpriteLibrary& library) {
    // Replaces the board's stand-in, which shows the single bullet for this weapon too.
    library.Register("bullet.Uzi", BattleSpriteSpec("bullet.Uzi"),
                     [](SpritePainter& p) { PaintBurstShot(p); });
    for (std::string& name : AllBattleSpriteNames()) {
        const engine::SpriteSpec spec = BattleSpriteSpec(name);
        // The name is captured by value because the list lives only as long as this loop, while
        // the library may call the recipe later. Capturing a reference would leave the recipe with
        // a name that is gone.
        library.Register(name, spec, [name](SpritePainter& p) {
            if (!PaintBattleSprite(name, p)) engine::Log::Error("Art: no battle sprite named '{}'", name);
        });
    }
}

}  // namespace game::art
