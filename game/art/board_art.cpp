/*
 * Draws the pictures of a gear board from string names: wheels, hubs, tier rings, meters, badges,
 * the motor, cells, the sell zone and projectiles. The functions in sprites build a name,
 * BoardSpriteSpec gives it a canvas size, and PaintBoardSprite parses it back and calls one of the
 * small painters in the unnamed namespace. Names with "gear/" are single layers, while names with
 * "gear." are whole gears painted into one picture. RegisterBoardSprites hands the listed names,
 * and three open-ended number families, to the sprite library. The spelling of a name is shared by
 * builder, spec, painter and list, so a change to one has to be made in the others too.
 */
#include "game/art/board_art.h"

#include "engine/core/log.h"
#include "game/art/gear_art.h"
#include "game/art/icons.h"
#include "game/art/palette.h"
#include "game/art/weapon_glyphs.h"

#include <cairo.h>
#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace game::art {

namespace {

using engine::Color;
using engine::Fill;
using engine::SpritePainter;
using glm::vec2;

constexpr double kPi = 3.14159265358979;
constexpr float kMeterRadius = kGearHubRadiusPx + 5.0f;  // just outside the hub
constexpr float kMeterWidth = 9.0f;
// The band with its outline reaches kMeterRadius + 6.5 px, which has to stay within half of this
// canvas, 64 px, or the meter is cut off at the edges.
constexpr int kMeterCanvasPx = 128;
// The motor's band is 10 px wide plus 2 px of outline on either side, so it covers radii 69 to 83
// and clears the drum of radius 64 in PaintMotorBase.
constexpr float kMotorMeterRadius = 76.0f;
// The pivot sits at the canvas centre, so the reach counts twice even though the arm points one
// way. The extra 40 px leaves 20 px beyond the tip, enough for the striker's radius of 17 px.
constexpr int kArmCanvasPx = 2 * static_cast<int>(kMotorArmReachPx) + 40;

constexpr Color kBodyWeapon = Palette::Steel;
constexpr Color kBodyRare = Color::Rgb(0x9484C4);
constexpr Color kBodyPerk = Color::Rgb(0x4FAE8E);
constexpr Color kBodyBlack = Color::Rgb(0x2A2E39);
constexpr Color kMeterLit = Color::Rgb(0x7CC8FF);
constexpr Color kMotorMeterLit = Color::Rgb(0xFFB45E);
// Number gears change colour with their value, one hue per doubling, then round again; "+N" is written
// on every one, so the colour only helps to spot pairs.
constexpr std::array<Color, 8> kNumberBodies = {
    Palette::Copper,      Palette::Brass,       Color::Rgb(0x5E8FD6), Color::Rgb(0xB85CA8),
    Color::Rgb(0x58B062), Color::Rgb(0xE88A3A), Color::Rgb(0xD95050), Color::Rgb(0x46C2C8),
};

// Accepts a string only if the whole of it is one decimal int. Empty text, trailing characters, a
// leading plus or space and a value too big for int give nullopt. A minus sign and leading zeros
// do parse, so callers check the range themselves.
std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Rounds a fill to the nearest of kMeterSteps + 1 steps, so a continuously changing meter needs
// only that many pictures. A fill below half a step becomes step 0, and anything above 1 becomes
// the last step.
int MeterStep(float fill) {
    if (!(fill > 0.0f)) return 0;  // also NaN
    return std::clamp(static_cast<int>(std::lround(fill * kMeterSteps)), 0, kMeterSteps);
}

// The caller must have checked that name starts with prefix: substr throws if the name is shorter
// than the prefix. A name equal to the prefix gives an empty view, which the parsers then refuse.
std::string_view After(std::string_view name, std::string_view prefix) {
    return name.substr(prefix.size());
}

// Splits "<Type>.<n>" or "<Type>/<n>" at its last separator.
bool SplitLast(std::string_view s, char sep, std::string_view& head, int& number) {
    // Searching from the end keeps separators inside the type name in the head, so "a.b.3" splits
    // into "a.b" and 3.
    const auto at = s.rfind(sep);
    if (at == std::string_view::npos) return false;
    const auto n = ParseInt(s.substr(at + 1));
    if (!n) return false;
    // The outputs are written only once the number has parsed, so a failed call leaves both
    // untouched. The head is a view into s and lives no longer than the text behind it.
    head = s.substr(0, at);
    number = *n;
    return true;
}

// Wraps any index into the eight colours. The remainder of a negative int is negative in C++,
// hence the second step: -1 % 8 is -1, plus 8 is 7, and 7 % 8 stays 7, while index 8 comes back to
// 0.
Color NumberBody(int index) {
    const int n = static_cast<int>(kNumberBodies.size());
    return kNumberBodies[static_cast<std::size_t>(((index % n) + n) % n)];
}

// Counts the halvings down to 1, which is the logarithm rounded down: 8 gives 3 and so does 12.
// Zero and negative values skip the loop and give 0.
int Log2(int value) {
    int i = 0;
    while (value > 1) {
        value >>= 1;
        ++i;
    }
    return i;
}

// ---------------------------------------------------------------------------------------------- gear

vec2 GearCentre() {
    return {kGearCanvasPx * 0.5f, kGearCanvasPx * 0.5f};
}

// Paints the turning wheel alone, without a hub, since the hub disc is a separate layer laid over
// its middle. That is also why the hole radius is 0. A dark wheel loses its rim highlight and gets
// duller bolts.
void PaintBody(SpritePainter& p, Color body, bool dark = false) {
    const vec2 c = GearCentre();
    GearShape g;
    g.teeth = kGearTeeth;
    g.radius = kGearTipRadiusPx;
    g.toothDepth = 0.16f;
    g.toothWidth = 0.56f;
    g.holeRadius = 0.0f;
    g.body = body;
    g.rimHighlight = !dark;
    PaintGear(p, c, g);
    // Bolt heads on the rim band: they move with the wheel, so each tooth step shows.
    const float r = kGearTipRadiusPx * 0.775f;
    // Six bolts 60 degrees apart, starting at 30 degrees.
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * kPi / 6 * i + kPi / 6;
        const vec2 at{c.x + r * static_cast<float>(std::cos(a)), c.y + r * static_cast<float>(std::sin(a))};
        p.Circle(at, 4.5f,
                 Fill::Radial(Palette::Shade(body, dark ? 0.15f : 0.45f), Palette::Shade(body, -0.35f))
                     .WithOutline(Palette::Shade(body, -0.6f), 1.5f));
    }
}

// The still hub: a sunken dark disc in a steel bezel, where the glyph sits.
void PaintHubDisc(SpritePainter& p) {
    const vec2 c = GearCentre();
    p.Circle(c, kGearHubRadiusPx,
             Fill::Radial(Palette::SteelLight, Palette::Shade(Palette::Steel, -0.25f))
                 .WithOutline(Palette::Outline, 3.0f)
                 .WithShadow(Palette::Shadow, {0.0f, 3.0f}));
    // The inner disc is 6 px smaller than the bezel, and the glint below runs at 3 px, along the
    // middle of the steel band left between them. HubGlyphBox uses the same 6 px, so change them
    // together.
    p.Circle(c, kGearHubRadiusPx - 6.0f,
             Fill::Vertical(Palette::Shade(Palette::Ink, -0.2f), Palette::Slate)
                 .WithOutline(Palette::Outline, 2.0f));
    p.Arc(c, kGearHubRadiusPx - 3.0f, 2.5f, 110.0f, 250.0f, Palette::Highlight.WithAlpha(0.5f));
}

// The square drawn around the inner disc of PaintHubDisc. Its corners lie outside that disc, so a
// glyph that fills the box to the corners would spill over the bezel.
engine::RectF HubGlyphBox() {
    const float side = (kGearHubRadiusPx - 6.0f) * 2.0f;
    const vec2 c = GearCentre();
    return {c.x - side * 0.5f, c.y - side * 0.5f, side, side};
}

// Without a value only the empty disc is painted. With one, "+N" is written over it.
void PaintNumberHub(SpritePainter& p, std::optional<int> value) {
    PaintHubDisc(p);
    if (!value) return;
    const std::string text = fmt::format("+{}", *value);
    const std::size_t n = text.size();
    // The length includes the plus sign: "+8" is written at 50, "+16" at 42, "+128" at 32 and
    // "+1024" or longer at 26. The size shrinks no further, so very long numbers run wider than
    // the disc.
    const float size = n <= 2 ? 50.0f : n == 3 ? 42.0f : n == 4 ? 32.0f : 26.0f;
    p.Label(text, GearCentre() + vec2{0.0f, 1.0f}, size, Palette::Cream, true, 3.0f, Palette::Outline);
}

// Marks a gear's tier with a band just outside the tooth tips. A Normal gear gets nothing, which
// is why sprites::GearRing has no name for it.
void PaintRing(SpritePainter& p, WeaponTier tier) {
    const vec2 c = GearCentre();
    const float r = kGearTipRadiusPx + 7.0f;
    if (tier == WeaponTier::Rare) {
        // A soft violet glow, then the ring with four studs: a shape as well as a colour.
        p.Ring(c, kGearCanvasPx * 0.5f, kGearTipRadiusPx - 4.0f,
               Fill::Radial(Palette::Violet.WithAlpha(0.75f), Palette::Violet.WithAlpha(0.0f)));
        p.Ring(c, r + 4.5f, r - 4.5f,
               Fill::Solid(Palette::Shade(Palette::Violet, 0.15f)).WithOutline(Palette::Outline, 2.5f));
        // The studs sit on the middle line of the ring at 45, 135, 225 and 315 degrees.
        for (int i = 0; i < 4; ++i) {
            const double a = kPi / 4 + kPi / 2 * i;
            const vec2 at{c.x + r * static_cast<float>(std::cos(a)),
                          c.y + r * static_cast<float>(std::sin(a))};
            p.RegularPolygon(
                at, 9.0f, 4, 45.0f + 90.0f * i,
                Fill::Solid(Palette::Shade(Palette::Violet, 0.55f)).WithOutline(Palette::Outline, 2.0f));
        }
    } else if (tier == WeaponTier::Mid) {
        p.Ring(c, r + 3.5f, r - 3.5f, Fill::Solid(Palette::Leaf).WithOutline(Palette::Outline, 2.5f));
    }
}

// Paints the lit part of a meter as three arcs over one another: a wider outline, the colour, and
// a thin glint shifted toward the centre. For a width of 9 the outline is 13 wide and the glint
// 2.7 wide, 1.8 px inward. A fill of 0 paints nothing, so the sprite for step 0 is blank, and a
// fill above 1 is held at a full circle.
void PaintMeterArc(SpritePainter& p, vec2 c, float radius, float width, float fill, Color lit) {
    if (fill <= 0.0f) return;
    const float to = 360.0f * std::min(fill, 1.0f);
    p.Arc(c, radius, width + 4.0f, 0.0f, to, Palette::Outline);
    p.Arc(c, radius, width, 0.0f, to, lit);
    p.Arc(c, radius - width * 0.2f, width * 0.3f, 0.0f, to, Palette::Highlight.WithAlpha(0.5f));
}

void PaintMeterTrack(SpritePainter& p, vec2 c, float radius, float width) {
    // The ring extends 2 px past the band on either side, exactly as far as the outline arc in
    // PaintMeterArc, so the lit meter covers the track without leaving a rim. Keep the two margins
    // equal.
    p.Ring(c, radius + width * 0.5f + 2.0f, radius - width * 0.5f - 2.0f,
           Fill::Solid(Palette::Night.WithAlpha(0.8f)));
    p.Ring(c, radius + 1.0f, radius - 1.0f, Fill::Solid(Palette::Dusk.WithAlpha(0.6f)));
}

// The level badge goes in the top right corner, while PaintRv uses the top left, PaintReady the
// bottom right and PaintStars the bottom middle, so these marks can be laid over one gear
// together.
void PaintLevel(SpritePainter& p, int level) {
    const vec2 at{kGearCanvasPx - 40.0f, 40.0f};
    p.Circle(at, 27.0f,
             Fill::Vertical(Palette::Cream, Palette::Shade(Palette::Cream, -0.15f))
                 .WithOutline(Palette::Outline, 4.0f)
                 .WithShadow(Palette::Shadow, {0.0f, 3.0f}));
    p.Label(std::to_string(level), at + vec2{0.0f, 1.0f}, 36.0f, Palette::Outline);
}

// Shared by the row in PaintStars and by the single "gear/star" sprite. The latter has a canvas of
// 40 px, so its radius of 17 leaves 3 px for outline and shadow.
void PaintStar(SpritePainter& p, vec2 at, float r) {
    p.Star(at, r, r * 0.45f, 5, 0.0f,
           Fill::Radial(Palette::Shade(Palette::Gold, 0.3f), Palette::Shade(Palette::Gold, -0.15f))
               .WithOutline(Palette::Outline, 3.0f)
               .WithShadow(Palette::Shadow, {0.0f, 2.0f}));
}

void PaintStars(SpritePainter& p, int level) {
    // One star for each level above the first: level 1 shows none and level 4 shows three.
    const int count = std::clamp(level - 1, 0, 3);
    constexpr float kGap = 34.0f;
    for (int i = 0; i < count; ++i) {
        // Centres the row whatever its length: two stars sit 17 px to either side of the middle,
        // three sit at -34, 0 and 34.
        const float x = kGearCanvasPx * 0.5f + (i - (count - 1) * 0.5f) * kGap;
        PaintStar(p, {x, kGearCanvasPx - 17.0f}, 16.0f);
    }
}

void PaintScrews(SpritePainter& p) {
    const float in = 20.0f, far = kGearCanvasPx - 20.0f;
    for (const vec2 at : {vec2{in, in}, vec2{far, in}, vec2{in, far}, vec2{far, far}}) {
        // A bracket from the corner toward the wheel, held by a screw.
        const vec2 towards = glm::normalize(GearCentre() - at);
        const std::array<vec2, 2> bar{at, at + towards * 26.0f};
        // The same segment is stroked twice, 20 px wide and then 14, which leaves 3 px of outline
        // around the bar. The screw comes after it and covers the bar's outer end.
        p.Stroke(bar, 20.0f, Palette::Outline);
        p.Stroke(bar, 14.0f, Palette::Iron);
        p.Circle(at, 12.0f,
                 Fill::Radial(Palette::SteelLight, Palette::Shade(Palette::Steel, -0.2f))
                     .WithOutline(Palette::Outline, 3.0f)
                     .WithShadow(Palette::Shadow, {0.0f, 2.0f}));
        p.Line(at + vec2{-6.0f, 6.0f}, at + vec2{6.0f, -6.0f}, 3.5f, Palette::Shade(Palette::Steel, -0.6f));
        p.Line(at + vec2{-6.0f, -6.0f}, at + vec2{6.0f, 6.0f}, 3.5f, Palette::Shade(Palette::Steel, -0.6f));
    }
}

void PaintRv(SpritePainter& p) {
    // A rewarded video: a play button on a screen, top left.
    const engine::RectF box{8.0f, 12.0f, 66.0f, 48.0f};
    p.RoundedRect(box, 12.0f,
                  Fill::Vertical(Palette::Shade(Palette::Sky, 0.2f), Palette::Shade(Palette::Sky, -0.2f))
                      .WithOutline(Palette::Outline, 4.0f)
                      .WithShadow(Palette::Shadow, {0.0f, 3.0f}));
    const std::array<vec2, 3> tri{
        {{box.x + 25.0f, box.y + 11.0f}, {box.x + 25.0f, box.y + 37.0f}, {box.x + 47.0f, box.y + 24.0f}}};
    // The outline has the same cream as the fill, so it only makes the triangle a little larger.
    p.Polygon(tri, Fill::Solid(Palette::Cream).WithOutline(Palette::Cream, 3.0f));
}

void PaintReady(SpritePainter& p) {
    const vec2 c = GearCentre();
    const float r = kGearTipRadiusPx + 8.0f;
    // Twelve dashes at a pitch of 30 degrees, each 16 long with a gap of 14. They lie 8 px outside
    // the tooth tips, almost where PaintRing puts its band, so the dashes cover a tier ring drawn
    // below them.
    for (int i = 0; i < 12; ++i) {
        const float a = 30.0f * i;
        p.Arc(c, r, 11.0f, a + 4.0f, a + 20.0f, Palette::Outline);
        p.Arc(c, r, 6.0f, a + 4.0f, a + 20.0f, Palette::Gold);
    }
    const vec2 at{kGearCanvasPx - 38.0f, kGearCanvasPx - 42.0f};
    p.Circle(at, 26.0f,
             Fill::Radial(Palette::Shade(Palette::Gold, 0.3f), Palette::Tangerine)
                 .WithOutline(Palette::Outline, 4.0f)
                 .WithShadow(Palette::Shadow, {0.0f, 3.0f}));
    p.Label("!", at + vec2{0.0f, 1.0f}, 38.0f, Palette::Outline);
}

// What one whole gear picture consists of. The hub painter must be set, because PaintGearPicture
// calls it unconditionally and an empty std::function throws.
struct GearPicture {
    Color body;
    WeaponTier tier = WeaponTier::Normal;
    int level = 0;  // 0: nothing written
    std::function<void(SpritePainter&)> hub;
};

// Paints from back to front. The ring goes first because the glow of a Rare gear starts 4 px
// inside the tooth tips and has to lie under the wheel. The hub covers the middle of the wheel,
// and stars and level lie on top of everything.
void PaintGearPicture(SpritePainter& p, const GearPicture& g) {
    PaintRing(p, g.tier);
    PaintBody(p, g.body);
    g.hub(p);
    if (g.level > 0) {
        PaintStars(p, g.level);
        PaintLevel(p, g.level);
    }
}

void PaintWeaponHub(SpritePainter& p, WeaponType type) {
    PaintHubDisc(p);
    PaintWeaponGlyph(p, type, HubGlyphBox());
}

void PaintPerkHub(SpritePainter& p, PerkType type) {
    PaintHubDisc(p);
    PaintPerkGlyph(p, type, HubGlyphBox());
}

// ---------------------------------------------------------------------------------------------- motor

void PaintMotorBase(SpritePainter& p) {
    const float s = kMotorCanvasPx;
    const vec2 c{s * 0.5f, s * 0.5f};
    p.RoundedRect({14.0f, 14.0f, s - 28.0f, s - 28.0f}, 34.0f,
                  Fill::Vertical(Palette::Shade(Palette::Iron, 0.2f), Palette::Shade(Palette::Iron, -0.25f))
                      .WithOutline(Palette::Outline, 4.0f)
                      .WithShadow(Palette::Shadow, {0.0f, 6.0f}));
    p.RoundedRect({22.0f, 20.0f, s - 44.0f, 8.0f}, 4.0f, Fill::Solid(Palette::Highlight.WithAlpha(0.3f)));
    for (const vec2 at : {vec2{34, 34}, vec2{s - 34, 34}, vec2{34, s - 34}, vec2{s - 34, s - 34}}) {
        p.Circle(at, 6.0f,
                 Fill::Radial(Palette::SteelLight, Palette::Steel).WithOutline(Palette::Outline, 2.0f));
    }
    // The housing: a copper drum with cooling fins, lit from the top left.
    GearShape drum;
    // For a radius of 64 this gives 12 teeth, since 64 * 0.19 is 12.16. They are only 0.08 deep,
    // so they read as fins.
    drum.teeth = TeethForRadius(64.0f);
    drum.radius = 64.0f;
    drum.toothDepth = 0.08f;
    drum.toothWidth = 0.5f;
    drum.holeRadius = 0.0f;
    drum.body = Palette::Copper;
    PaintGear(p, c, drum);
    p.Circle(c, 44.0f,
             Fill::Radial(Palette::Shade(Palette::Copper, -0.2f), Palette::Shade(Palette::Copper, -0.55f))
                 .WithOutline(Palette::Outline, 3.0f));
    // A lightning mark: this is what drives the gears.
    const std::array<vec2, 7> bolt{{{c.x + 6, c.y - 30},
                                    {c.x - 16, c.y + 4},
                                    {c.x - 2, c.y + 4},
                                    {c.x - 8, c.y + 30},
                                    {c.x + 16, c.y - 6},
                                    {c.x + 2, c.y - 6},
                                    {c.x + 12, c.y - 30}}};
    p.Polygon(bolt, Fill::Vertical(Palette::Gold, Palette::Tangerine).WithOutline(Palette::Outline, 3.0f));
}

// The arm is drawn pointing straight up with its pivot at the canvas centre. BoardSpriteSpec puts
// the sprite's pivot there too, so turning the sprite swings the arm about its cap.
void PaintMotorArm(SpritePainter& p) {
    const float s = kArmCanvasPx;
    const vec2 c{s * 0.5f, s * 0.5f};
    const vec2 tip{c.x, c.y - kMotorArmReachPx};
    // Counterweight behind the pivot, then the tapered beam, the striker at its tip, the cap.
    p.Circle(c + vec2{0.0f, 34.0f}, 20.0f,
             Fill::Radial(Palette::SteelLight, Palette::Iron).WithOutline(Palette::Outline, 4.0f));
    // The beam stops 16 px short of the tip, and the striker of radius 17 painted afterwards hides
    // the joint. Its lower end reaches 20 px behind the pivot, to be covered there by the cap.
    const std::array<vec2, 4> beam{
        {{c.x - 15, c.y + 20}, {c.x + 15, c.y + 20}, {tip.x + 9, tip.y + 16}, {tip.x - 9, tip.y + 16}}};
    p.Polygon(beam, Fill::Vertical(Palette::SteelLight, Palette::Steel)
                        .WithOutline(Palette::Outline, 4.0f)
                        .WithShadow(Palette::Shadow, {0.0f, 5.0f}));
    p.Line({c.x - 7, c.y + 6}, {tip.x - 4, tip.y + 22}, 3.0f, Palette::Highlight);
    p.Circle(
        tip, 17.0f,
        Fill::Radial(Palette::Shade(Palette::Tangerine, 0.3f), Palette::Shade(Palette::Tangerine, -0.25f))
            .WithOutline(Palette::Outline, 4.0f)
            .WithShadow(Palette::Shadow, {0.0f, 4.0f}));
    p.Circle(tip + vec2{-5, -5}, 5.0f, Fill::Solid(Palette::Highlight));
    p.Circle(c, 20.0f,
             Fill::Radial(Palette::Shade(Palette::Brass, 0.35f), Palette::Shade(Palette::Brass, -0.3f))
                 .WithOutline(Palette::Outline, 4.0f));
    p.Circle(c, 6.0f, Fill::Solid(Palette::Outline));
}

// ---------------------------------------------------------------------------------------------- board

void PaintCellBase(SpritePainter& p, Color ground) {
    const float s = kCellPx;
    const engine::RectF box{6.0f, 6.0f, s - 12.0f, s - 12.0f};
    // A socket sunk into the board: shaded along its top edge, lit along its bottom lip.
    p.RoundedRect(box, 28.0f,
                  Fill::Vertical(Palette::Shade(ground, -0.35f), ground).WithOutline(Palette::Outline, 4.0f));
    p.RoundedRect({box.x + 10, box.y + box.h - 12, box.w - 20, 5}, 2.5f,
                  Fill::Solid(Palette::Highlight.WithAlpha(0.18f)));
    p.RoundedRect({box.x + 6, box.y + 5, box.w - 12, 7}, 3.5f, Fill::Solid(Palette::Shadow));
}

void PaintCell(SpritePainter& p, bool highlight) {
    const float s = kCellPx;
    const vec2 c{s * 0.5f, s * 0.5f};
    PaintCellBase(p, highlight ? Palette::Shade(Palette::SlateLight, 0.15f) : Palette::Slate);
    p.Ring(c, 62.0f, 57.0f, Fill::Solid(Palette::Shade(Palette::Slate, highlight ? 0.5f : 0.2f)));
    p.Circle(c, 8.0f, Fill::Radial(Palette::Steel, Palette::Iron).WithOutline(Palette::Outline, 2.0f));
    if (!highlight) return;
    // Lit edge and corner brackets, so the target reads as a shape and not by its colour only.
    p.RoundedRect({9.0f, 9.0f, s - 18.0f, s - 18.0f}, 26.0f,
                  Fill::Solid(Color::Clear()).WithOutline(Palette::Cream, 6.0f));
    const float a = 14.0f, b = 50.0f;
    // Bit 0 of i picks the right side and bit 1 the bottom, and the signs turn the arms back
    // toward the middle. For i = 3 the corner is at (s - 14, s - 14) and both arms run 36 px left
    // and up.
    for (int i = 0; i < 4; ++i) {
        const float sx = (i & 1) ? -1.0f : 1.0f, sy = (i & 2) ? -1.0f : 1.0f;
        const vec2 corner{(i & 1) ? s - a : a, (i & 2) ? s - a : a};
        const std::array<vec2, 3> l{
            {corner + vec2{0.0f, sy * (b - a)}, corner, corner + vec2{sx * (b - a), 0.0f}}};
        p.Stroke(l, 14.0f, Palette::Outline);
        p.Stroke(l, 8.0f, Palette::Gold);
    }
}

void PaintLockedCell(SpritePainter& p) {
    const float s = kCellPx;
    PaintCellBase(p, Palette::Shade(Palette::Ink, -0.2f));
    // Hatching says "closed" in any colour.
    cairo_t* cr = p.Context();
    // The clip set below stays in the context until it is restored, so the save and restore must
    // stay paired. The path is cleared first because cairo_rectangle adds to whatever path is
    // current and would widen the clip.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 12, 12, s - 24, s - 24);
    cairo_clip(cr);
    // Each line climbs at 45 degrees from the bottom edge to the top. Starting at -s, one cell
    // width to the left, is what fills the upper left half of the cell.
    for (float x = -s; x < s; x += 26.0f) p.Line({x, s}, {x + s, 0.0f}, 7.0f, Palette::Slate.WithAlpha(0.7f));
    // Ends the clip before the lock is drawn. If there is no glyph of that name, the cell keeps
    // its hatching and simply shows no lock.
    cairo_restore(cr);
    if (const IconGlyph* lock = FindIconGlyph("lock"))
        PaintIcon(p, *lock, {s * 0.5f - 46.0f, 14.0f, 92.0f, 92.0f});
}

void PaintSell(SpritePainter& p, bool highlight) {
    const float w = kSellWidthPx, h = kSellHeightPx;
    const engine::RectF box{6.0f, 6.0f, w - 12.0f, h - 12.0f};
    // The highlighted ground is a very dark gold, so the bright gold edge and label still stand
    // out on it.
    const Color ground = highlight ? Palette::Shade(Palette::Gold, -0.62f) : Palette::Slate;
    p.RoundedRect(box, 30.0f,
                  Fill::Vertical(Palette::Shade(ground, -0.25f), ground).WithShadow(Palette::Shadow, {0, 5}));
    cairo_t* cr = p.Context();
    // Dashed while waiting for a gear, solid and thick while one is held over it.
    const Color edge = highlight ? Palette::Gold : Palette::Mist;
    // Dash pattern, colour and line width are changed directly on the context, and the restore
    // after the stroke keeps them away from later painting such as the coin and the label.
    cairo_save(cr);
    if (!highlight) {
        const double dash[] = {22.0, 14.0};
        cairo_set_dash(cr, dash, 2, 0.0);
    }
    cairo_new_path(cr);
    // The edge runs 4 px inside the box. Cairo joins successive arcs with straight lines, so the
    // four corner arcs, taken clockwise from the top right, give the whole rounded rectangle.
    const double r = 28.0, x0 = box.x + 4, y0 = box.y + 4, x1 = box.x + box.w - 4, y1 = box.y + box.h - 4;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -kPi / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, kPi / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, kPi / 2, kPi);
    cairo_arc(cr, x0 + r, y0 + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, edge.a);
    cairo_set_line_width(cr, highlight ? 9.0 : 5.0);
    cairo_stroke(cr);
    cairo_restore(cr);
    const float coin = highlight ? 124.0f : 108.0f;
    // The coin grows from 108 to 124 px when highlighted but keeps its left edge at 24 and stays
    // centred vertically. It is left out if the glyph is not found.
    if (const IconGlyph* g = FindIconGlyph("coin"))
        PaintIcon(p, *g, {24.0f, h * 0.5f - coin * 0.5f, coin, coin});
    p.Label("SELL", {w * 0.64f, h * 0.3f}, 44.0f, highlight ? Palette::Gold : Palette::Cream, true, 3.0f,
            Palette::Outline);
}

// ---------------------------------------------------------------------------------------------- names

std::optional<WeaponType> Weapon(std::string_view s) {
    return kWeaponTypeNames.Parse(s);
}
std::optional<PerkType> Perk(std::string_view s) {
    return kPerkTypeNames.Parse(s);
}
bool PowerOfTwo(int v) {
    // A power of two has a single bit set, so taking away 1 clears it: 8 & 7 is 0, but 12 & 11 is
    // 8. The test for v > 0 is needed because 0 would pass the bit test.
    return v > 0 && (v & (v - 1)) == 0;
}

// A type beyond the end of the tier table counts as Normal, so a short or empty table is allowed.
WeaponTier TierOf(const WeaponTiers& tiers, WeaponType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < tiers.size() ? tiers[i] : WeaponTier::Normal;
}

}  // namespace

// Ties the tooth count to the radius, which keeps teeth about 33 px apart along the tip circle
// whatever the gear's size. Small wheels get at least 6 teeth: a radius of 20 works out at 4 and
// is raised.
int TeethForRadius(float radius) {
    return std::max(6, static_cast<int>(std::lround(radius * 0.19f)));
}

namespace sprites {

std::string GearBodyWeapon() {
    return "gear/body/weapon";
}
std::string GearBodyRare() {
    return "gear/body/rare";
}
std::string GearBodyPerk() {
    return "gear/body/perk";
}
std::string GearBodyNumber(int index) {
    // A negative index becomes 0 here, because PaintBoardSprite refuses a negative number in the
    // name.
    return fmt::format("gear/body/number/{}", std::max(0, index));
}
std::string GearBlack() {
    return "gear/black";
}
std::string GearWeaponHub(WeaponType type) {
    return fmt::format("gear/weapon/{}", kWeaponTypeNames.Name(type));
}
std::string GearPerkHub(PerkType type) {
    return fmt::format("gear/perk/{}", kPerkTypeNames.Name(type));
}
std::string GearNumberHub() {
    return "gear/number";
}
std::string GearNumberHub(int value) {
    // The value goes in as it is. PaintBoardSprite refuses zero and negative numbers, so the
    // caller must pass a positive one.
    return fmt::format("gear/number/{}", value);
}
std::string GearRing(WeaponTier tier) {
    switch (tier) {
        case WeaponTier::Mid:
            return "gear/ring/mid";
        case WeaponTier::Rare:
            return "gear/ring/rare";
        default:
            // An empty name means that there is no ring to draw. Callers must test for it before
            // asking for a sprite.
            return {};
    }
}
std::string GearMeterTrack() {
    return "gear/meter_track";
}
std::string GearMeter(float fill) {
    return fmt::format("gear/meter/{}", MeterStep(fill));
}
std::string GearMeterFull() {
    return "gear/meter";
}
std::string GearLevel(int level) {
    // Held to 1 to 4, the same range that PaintBoardSprite accepts, so an odd level shows the
    // nearest badge.
    return fmt::format("gear/level/{}", std::clamp(level, 1, 4));
}
std::string GearStars(int level) {
    // The number in the name is the gear's level and not the count of stars: "gear/stars/3" shows
    // two.
    return fmt::format("gear/stars/{}", std::clamp(level, 1, 4));
}
std::string GearStar() {
    return "gear/star";
}
std::string GearScrews() {
    return "board/screws";
}
std::string GearRv() {
    return "board/rv";
}
std::string GearReady() {
    return "board/ready";
}
std::string MotorBase() {
    return "motor/base";
}
std::string MotorArm() {
    return "motor/arm";
}
std::string MotorMeterTrack() {
    return "motor/meter_track";
}
std::string MotorMeter(float fill) {
    return fmt::format("motor/meter/{}", MeterStep(fill));
}
std::string Cell() {
    return "board/cell";
}
std::string CellHighlight() {
    return "board/cell_highlight";
}
std::string CellLocked() {
    return "board/lock";
}
std::string Sell() {
    return "board/sell";
}
std::string SellHighlight() {
    return "board/sell_highlight";
}
std::string WeaponGearPicture(WeaponType type, int level) {
    // The name does not carry the weapon's tier. Body colour and ring come from the tier table
    // given to PaintBoardSprite, so the same name can look different with another table.
    return fmt::format("gear.weapon.{}.{}", kWeaponTypeNames.Name(type), std::clamp(level, 1, 4));
}
std::string PerkGearPicture(PerkType type, int level) {
    return fmt::format("gear.perk.{}.{}", kPerkTypeNames.Name(type), std::clamp(level, 1, 4));
}
std::string NumberGearPicture(int value) {
    return fmt::format("gear.number.{}", value);
}
std::string Projectile(WeaponType type) {
    return fmt::format("bullet.{}", kWeaponTypeNames.Name(type));
}

}  // namespace sprites

// Has to agree with the sizes the painters assume, since many of them compute positions from the
// canvas constants and not from the painter. Every sprite has its pivot at the centre. Any name
// not matched here gets the gear canvas, including bare family prefixes such as "gear/number/", so
// a result does not prove that a name exists.
engine::SpriteSpec BoardSpriteSpec(std::string_view name) {
    auto square = [](int px) { return engine::SpriteSpec{px, px, {0.5f, 0.5f}, kBoardPixelsPerUnit, {}}; };
    if (name.starts_with("gear/meter")) return square(kMeterCanvasPx);
    if (name.starts_with("motor/meter") || name == "motor/base") return square(kMotorCanvasPx);
    if (name == "motor/arm") return square(kArmCanvasPx);
    if (name.starts_with("board/cell") || name == "board/lock") return square(kCellPx);
    if (name.starts_with("board/sell"))
        return {kSellWidthPx, kSellHeightPx, {0.5f, 0.5f}, kBoardPixelsPerUnit, {}};
    // This must be an exact match: a prefix test would also catch "gear/stars/<n>", whose row of
    // stars needs the full gear canvas.
    if (name == "gear/star") return square(40);
    if (name.starts_with("bullet.")) return square(96);
    return square(kGearCanvasPx);
}

// Finds the painter for a name and runs it. Returns false, with nothing painted, if the painter is
// not ready, the name is unknown, or its type or number is out of range. Fixed names use the comma
// operator to paint and return true in one line.
bool PaintBoardSprite(std::string_view name, SpritePainter& p, const WeaponTiers& tiers) {
    if (!p.Ok()) return false;
    const vec2 meterCentre{kMeterCanvasPx * 0.5f, kMeterCanvasPx * 0.5f};
    const vec2 motorCentre{kMotorCanvasPx * 0.5f, kMotorCanvasPx * 0.5f};
    std::string_view head;
    int n = 0;

    if (name == "gear/body/weapon") return PaintBody(p, kBodyWeapon), true;
    if (name == "gear/body/rare") return PaintBody(p, kBodyRare), true;
    if (name == "gear/body/perk") return PaintBody(p, kBodyPerk), true;
    if (name == "gear/black") return PaintBody(p, kBodyBlack, true), true;
    if (name.starts_with("gear/body/number/")) {
        const auto i = ParseInt(After(name, "gear/body/number/"));
        if (!i || *i < 0) return false;
        PaintBody(p, NumberBody(*i));
        return true;
    }
    if (name.starts_with("gear/weapon/")) {
        const auto t = Weapon(After(name, "gear/weapon/"));
        if (!t) return false;
        PaintWeaponHub(p, *t);
        return true;
    }
    if (name.starts_with("gear/perk/")) {
        const auto t = Perk(After(name, "gear/perk/"));
        if (!t) return false;
        PaintPerkHub(p, *t);
        return true;
    }
    // The bare name is the disc without a number, and the same name with a slash and a value has
    // it written on. The exact test cannot catch the longer form.
    if (name == "gear/number") return PaintNumberHub(p, std::nullopt), true;
    if (name.starts_with("gear/number/")) {
        const auto v = ParseInt(After(name, "gear/number/"));
        if (!v || *v <= 0) return false;
        PaintNumberHub(p, *v);
        return true;
    }
    if (name == "gear/ring/mid") return PaintRing(p, WeaponTier::Mid), true;
    if (name == "gear/ring/rare") return PaintRing(p, WeaponTier::Rare), true;
    if (name == "gear/meter_track") return PaintMeterTrack(p, meterCentre, kMeterRadius, kMeterWidth), true;
    if (name == "gear/meter")
        return PaintMeterArc(p, meterCentre, kMeterRadius, kMeterWidth, 1.0f, kMeterLit), true;
    if (name.starts_with("gear/meter/")) {
        const auto k = ParseInt(After(name, "gear/meter/"));
        if (!k || *k < 0 || *k > kMeterSteps) return false;
        // The cast comes before the division, as two ints would give 0 for every step but the
        // last.
        PaintMeterArc(p, meterCentre, kMeterRadius, kMeterWidth, static_cast<float>(*k) / kMeterSteps,
                      kMeterLit);
        return true;
    }
    if (name.starts_with("gear/level/")) {
        const auto l = ParseInt(After(name, "gear/level/"));
        if (!l || *l < 1 || *l > 4) return false;
        PaintLevel(p, *l);
        return true;
    }
    if (name.starts_with("gear/stars/")) {
        const auto l = ParseInt(After(name, "gear/stars/"));
        if (!l || *l < 1 || *l > 4) return false;
        PaintStars(p, *l);
        return true;
    }
    if (name == "gear/star") return PaintStar(p, p.Centre(), 17.0f), true;
    if (name == "board/screws") return PaintScrews(p), true;
    if (name == "board/rv") return PaintRv(p), true;
    if (name == "board/ready") return PaintReady(p), true;
    if (name == "motor/base") return PaintMotorBase(p), true;
    if (name == "motor/arm") return PaintMotorArm(p), true;
    if (name == "motor/meter_track") return PaintMeterTrack(p, motorCentre, kMotorMeterRadius, 10.0f), true;
    if (name.starts_with("motor/meter/")) {
        const auto k = ParseInt(After(name, "motor/meter/"));
        if (!k || *k < 0 || *k > kMeterSteps) return false;
        PaintMeterArc(p, motorCentre, kMotorMeterRadius, 10.0f, static_cast<float>(*k) / kMeterSteps,
                      kMotorMeterLit);
        return true;
    }
    if (name == "board/cell") return PaintCell(p, false), true;
    if (name == "board/cell_highlight") return PaintCell(p, true), true;
    if (name == "board/lock") return PaintLockedCell(p), true;
    if (name == "board/sell") return PaintSell(p, false), true;
    if (name == "board/sell_highlight") return PaintSell(p, true), true;
    // SplitLast is part of the condition, so a name without a level skips this branch, matches
    // none of the later ones and ends at the final false.
    if (name.starts_with("gear.weapon.") && SplitLast(After(name, "gear.weapon."), '.', head, n)) {
        const auto t = Weapon(head);
        if (!t || n < 1 || n > 4) return false;
        const WeaponTier tier = TierOf(tiers, *t);
        // Only Rare changes the wheel's colour. A Mid weapon keeps the steel body and is told
        // apart by its ring.
        PaintGearPicture(p, {tier == WeaponTier::Rare ? kBodyRare : kBodyWeapon, tier, n,
                             [t](SpritePainter& q) { PaintWeaponHub(q, *t); }});
        return true;
    }
    if (name.starts_with("gear.perk.") && SplitLast(After(name, "gear.perk."), '.', head, n)) {
        const auto t = Perk(head);
        if (!t || n < 1 || n > 4) return false;
        PaintGearPicture(p,
                         {kBodyPerk, WeaponTier::Normal, n, [t](SpritePainter& q) { PaintPerkHub(q, *t); }});
        return true;
    }
    if (name.starts_with("gear.number.")) {
        const auto v = ParseInt(After(name, "gear.number."));
        if (!v || *v <= 0) return false;
        const int value = *v;
        // Powers of two take the colours in turn: 1 is colour 0, 8 is colour 3, and 256 is index
        // 8, which wraps to 0 again. Any other value, such as 12, gets colour 0. The level of 0
        // leaves out stars and badge.
        PaintGearPicture(p, {NumberBody(PowerOfTwo(value) ? Log2(value) : 0), WeaponTier::Normal, 0,
                             [value](SpritePainter& q) { PaintNumberHub(q, value); }});
        return true;
    }
    if (name.starts_with("bullet.")) {
        const auto t = Weapon(After(name, "bullet."));
        if (!t) return false;
        PaintProjectile(p, *t, {6.0f, 6.0f, p.Width() - 12.0f, p.Height() - 12.0f});
        return true;
    }
    return false;
}

// Lists the sprites with a fixed name, plus the usual members of the number families. A new sprite
// has to be added here to be registered, unless one of the family prefixes in RegisterBoardSprites
// covers it.
std::vector<std::string> AllBoardSpriteNames() {
    using namespace sprites;
    std::vector<std::string> names = {GearBodyWeapon(),
                                      GearBodyRare(),
                                      GearBodyPerk(),
                                      GearBlack(),
                                      GearNumberHub(),
                                      GearRing(WeaponTier::Mid),
                                      GearRing(WeaponTier::Rare),
                                      GearMeterTrack(),
                                      GearMeterFull(),
                                      GearStar(),
                                      GearScrews(),
                                      GearRv(),
                                      GearReady(),
                                      MotorBase(),
                                      MotorArm(),
                                      MotorMeterTrack(),
                                      Cell(),
                                      CellHighlight(),
                                      CellLocked(),
                                      Sell(),
                                      SellHighlight()};
    for (int i = 0; i < static_cast<int>(kNumberBodies.size()); ++i) names.push_back(GearBodyNumber(i));
    // Eight values, 1 to 128, so each of the eight number colours appears once among the whole
    // gear pictures.
    for (int v = 1; v <= 128; v *= 2) {
        names.push_back(GearNumberHub(v));
        names.push_back(NumberGearPicture(v));
    }
    for (std::size_t i = 0; i < kWeaponTypeNames.Count(); ++i) {
        // Turns a position in the name table into the enum value, which relies on the enumerators
        // counting up from 0 without gaps.
        const auto t = static_cast<WeaponType>(i);
        names.push_back(GearWeaponHub(t));
        names.push_back(Projectile(t));
        for (int l = 1; l <= 4; ++l) names.push_back(WeaponGearPicture(t, l));
    }
    for (std::size_t i = 0; i < kPerkTypeNames.Count(); ++i) {
        const auto t = static_cast<PerkType>(i);
        names.push_back(GearPerkHub(t));
        for (int l = 1; l <= 4; ++l) names.push_back(PerkGearPicture(t, l));
    }
    for (int l = 1; l <= 4; ++l) {
        names.push_back(GearLevel(l));
        names.push_back(GearStars(l));
    }
    // Writes the step numbers directly, so no step can be lost to rounding a fraction in
    // MeterStep. Both ends are included, which makes kMeterSteps + 1 pictures per meter.
    for (int k = 0; k <= kMeterSteps; ++k) {
        names.push_back(fmt::format("gear/meter/{}", k));
        names.push_back(fmt::format("motor/meter/{}", k));
    }
    return names;
}

void RegisterBoardSprites(engine::SpriteLibrary& library, const WeaponTiers& tiers) {
    for (std::string& name : AllBoardSpriteNames()) {
        const engine::SpriteSpec spec = BoardSpriteSpec(name);
        // Name and tiers are captured by value, because the list of names is gone once the loop
        // ends and the painter may be called later.
        library.Register(name, spec, [name, tiers](SpritePainter& p) { PaintBoardSprite(name, p, tiers); });
    }
    // Open-ended families: numbers beyond those above, body colours round again.
    for (const std::string_view prefix : {"gear/number/", "gear.number.", "gear/body/number/"}) {
        // The prefix is captured as a view, which is enough here because it points at a string
        // literal that lives as long as the program.
        library.RegisterFamily(std::string(prefix), BoardSpriteSpec(prefix),
                               [prefix, tiers](std::string_view suffix, SpritePainter& p) {
                                   // Puts the full name together again so that the family goes
                                   // through the same parsing and range checks as the fixed names.
                                   // A suffix such as "abc" or "-3" is refused there and logged,
                                   // and the picture stays blank.
                                   const std::string name = std::string(prefix) + std::string(suffix);
                                   if (!PaintBoardSprite(name, p, tiers)) {
                                       engine::Log::Error("Art: no board sprite named '{}'", name);
                                   }
                               });
    }
}

}  // namespace game::art
