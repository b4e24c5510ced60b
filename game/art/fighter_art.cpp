/*
 * Draws the animated fighters with cairo from their sprite names and registers those names with
 * the sprite library. A name splits into a look, which selects a palette and a Build of
 * proportions, head and weapon, and a rest that is either one body part or a pose with a frame.
 * For a pose, PoseOf turns the frame into joint angles, and PaintFigure bundles colours, build,
 * angles and ink into a Figure that the part painters read while they work in nested, rotated
 * frames. Paint order is depth order: later calls cover earlier ones. Before rotation +x is
 * forward and y grows downwards.
 */
#include "game/art/fighter_art.h"

#include "engine/core/log.h"
#include "game/art/palette.h"
#include "game/art/shaded.h"

#include <cairo.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace game::art {

namespace {

using engine::Color;
using engine::SpritePainter;

constexpr double kPi = 3.14159265358979;
double Rad(float degrees) {
    return static_cast<double>(degrees) * kPi / 180.0;
}

// ---------------------------------------------------------------------------------------------- looks

// A map's dress: the same fighter kinds in the colours of the place.
struct Theme {
    Color skin, cloth, cloth2, metal, eye;
};
// Indexed by FighterLookId::theme, which ParseFighterLook takes from the position in
// kFighterThemes, so the two lists must stay in the same order and this one must be at least as
// long.
constexpr std::array<Theme, 4> kThemes{{
    // valley: green rotters in brown rags
    {Color::Rgb(0x8DBE5A), Color::Rgb(0x7A5A3A), Color::Rgb(0x4E6B8A), Color::Rgb(0x7D8698), Palette::Gold},
    // canyon: sun-dried bandits in red and sand
    {Color::Rgb(0xC9A46E), Color::Rgb(0xA8432E), Color::Rgb(0xE0B060), Palette::Copper, Palette::Ember},
    // ridge: frost ghouls in grey furs
    {Color::Rgb(0xA9CCDD), Color::Rgb(0x4A5D7A), Color::Rgb(0xE8F0F8), Palette::SteelLight, Palette::Aqua},
    // bog: purple swamp things in moss
    {Color::Rgb(0x8E78B8), Color::Rgb(0x3F6B52), Color::Rgb(0x9A8450), Color::Rgb(0x5B6478),
     Color::Rgb(0xC6F24A)},
}};
constexpr Theme kHero{Color::Rgb(0xF2C9A0), Color::Rgb(0x3E7FD0), Palette::Brass, Palette::Brass,
                      Palette::Cream};

// The head also serves as a key for the kind: PoseOf picks the reaching arms by it, and PaintTorso
// picks the ragged hem and the cape's colour. A new head therefore needs a look at those tests as
// well as at PaintHead and PaintHeadArmor.
enum class Head { Zombie, Hood, Helmet, Bandana, Horned, Crown, Spiked, Goggles, Bat, Cap };
// PoseOf chooses how the arms are held by the weapon, and PaintWeapon draws it in the front hand,
// except the Launcher, which PaintLauncher lays on the shoulder.
enum class Weapon { Club, Bow, Axe, Javelin, Hammer, Longbow, GreatSword, Launcher, Claws, Blaster };

// A kind's silhouette: its proportions, its head and its weapon.
struct Build {
    // BuildOf fills these by position, so reordering the fields silently changes every silhouette.
    // Lengths are canvas pixels.
    float torsoW, torsoH, headR, legLen, legW, armLen, armW;
    float hunch;  // degrees the torso leans forward at rest
    Head head;
    Weapon weapon;
    // The flags come last and default to false, so BuildOf can leave them out of the braces and
    // set by name just those a kind needs.
    bool armour = false;
    bool spikes = false;
    bool cape = false;
    bool flies = false;
    bool shooter = false;
};

// The hero is decided before the type, so id.type has no effect on a hero look. The hero's gear
// adds up with the level: 0 is plain, 1 brings the chest plate, and 2 brings the cape too, which
// also puts the gold crest on the cap.
Build BuildOf(const FighterLookId& id) {
    if (id.hero) {
        Build b{40, 50, 21, 46, 15, 40, 12, 0, Head::Cap, Weapon::Blaster};
        b.armour = id.heroLevel >= 1;
        b.cape = id.heroLevel >= 2;
        b.shooter = true;
        return b;
    }
    switch (id.type) {
        case CharacterType::Melee:
            return {40, 50, 22, 46, 14, 40, 11, 16, Head::Zombie, Weapon::Club};
        case CharacterType::Shooter: {
            Build b{32, 54, 19, 52, 12, 40, 10, 0, Head::Hood, Weapon::Bow};
            b.shooter = true;
            return b;
        }
        case CharacterType::MeleeMid: {
            Build b{56, 56, 23, 40, 18, 42, 15, 8, Head::Helmet, Weapon::Axe};
            b.armour = true;
            return b;
        }
        case CharacterType::ShooterMid: {
            Build b{40, 56, 20, 48, 14, 42, 12, 4, Head::Bandana, Weapon::Javelin};
            b.shooter = true;
            return b;
        }
        case CharacterType::BossMelee: {
            Build b{70, 62, 27, 36, 22, 46, 20, 12, Head::Horned, Weapon::Hammer};
            b.spikes = true;
            return b;
        }
        case CharacterType::BossArcher: {
            Build b{50, 62, 23, 44, 16, 46, 14, 0, Head::Crown, Weapon::Longbow};
            b.cape = true;
            b.shooter = true;
            return b;
        }
        case CharacterType::MegaBoss: {
            Build b{78, 66, 27, 34, 24, 48, 22, 6, Head::Spiked, Weapon::GreatSword};
            b.armour = true;
            b.spikes = true;
            return b;
        }
        case CharacterType::MegaBossArcher: {
            Build b{72, 62, 25, 36, 22, 44, 20, 0, Head::Goggles, Weapon::Launcher};
            b.armour = true;
            b.shooter = true;
            return b;
        }
        case CharacterType::FlyingTroop: {
            // Leg length 0 makes PaintLeg return early, and the flies flag turns on the wings and
            // the hover height.
            Build b{44, 44, 24, 0, 0, 34, 11, 20, Head::Bat, Weapon::Claws};
            b.flies = true;
            return b;
        }
        // A type without a case of its own gets the same build as Melee, so it still paints as a
        // figure.
        default:
            return {40, 50, 22, 46, 14, 40, 11, 16, Head::Zombie, Weapon::Club};
    }
}

// ---------------------------------------------------------------------------------------------- poses

struct PoseState {
    float bob = 0;       // pixels the body sinks
    float lean = 0;      // degrees forward, added to the build's hunch
    float legFront = 0;  // degrees forward from straight down
    float legBack = 0;
    // Arm angles are relative to the torso, which is itself turned by hunch plus lean. On the
    // canvas an arm points at its angle minus that turn: 90 on a torso leaning 16 degrees ends up
    // 74 degrees from straight down.
    float armFront = 15;  // degrees forward from hanging
    float armBack = -10;
    // Scales the length in PaintArm, so the hand moves along the arm's line without changing its
    // angle. At 0.35 an arm of 40 pixels puts the hand 14 pixels from the shoulder.
    float armBackReach = 1;  // share of the arm's length (a hand drawing a string is near the chest)
    float headTilt = 0;
    // The turn is made about the feet, so 90 would lay the figure flat on its back.
    float fall = 0;  // degrees the whole figure has fallen backwards
    bool hurt = false;
    bool dead = false;
    int shot = 0;     // 0 ready (loaded), 1 released with a flash, 2 recovering
    float wing = 0;   // -1 .. 1 flap
    float hover = 0;  // pixels above the ground, flyers
};

// Works in two steps: the build first sets how the arms rest, then the pose adds to those angles
// or replaces them. Idle and Walk mostly add, so the reaching or aiming arms survive in them.
// Attack and Death index tables of three entries with the frame unchecked, so the frame must be in
// range on entry; PaintFighterSprite tests it against FighterFrames.
PoseState PoseOf(const Build& b, FighterPose pose, int frame) {
    PoseState s;
    const bool zombie = b.head == Head::Zombie || b.head == Head::Horned;
    if (zombie) s.armFront = 70;  // reaching for the living
    if (b.weapon == Weapon::Bow || b.weapon == Weapon::Longbow || b.weapon == Weapon::Blaster) {
        s.armFront = 60;
    }
    if (b.weapon == Weapon::Launcher) {
        s.armFront = 80;
        s.armBack = 70;
        s.armBackReach = 0.7f;
    }
    if (b.flies) s.hover = 70;
    switch (pose) {
        case FighterPose::Idle:
            s.bob = frame == 1 ? 2.0f : 0.0f;
            s.armFront += frame == 1 ? 4.0f : 0.0f;
            s.wing = frame == 1 ? -0.6f : 0.6f;
            s.hover += frame == 1 ? -3.0f : 0.0f;
            break;
        case FighterPose::Walk: {
            const float phase = static_cast<float>(frame) * 90.0f;
            // Contact, passing, the other contact, passing: the legs apart on the even frames.
            const float sw = static_cast<float>(std::cos(Rad(phase)));
            // Frames 0 to 3 give sw = 1, 0, -1, 0, so the front leg goes 28, 0, -28, 0 degrees
            // while the back leg mirrors it, and frame 3 leads smoothly back to frame 0.
            s.legFront = 28.0f * sw;
            s.legBack = -28.0f * sw;
            s.bob = 4.0f * (1.0f - std::fabs(sw));
            // An ordinary front arm swings against the front leg, as in a natural walk. The
            // reaching arms of the Zombie and Horned heads only sway by 6 degrees round their 70.
            s.armFront += zombie ? 6.0f * sw : -18.0f * sw;
            s.armBack += 18.0f * sw;
            s.wing = frame % 2 == 0 ? 1.0f : -1.0f;
            s.hover += frame % 2 == 0 ? 0.0f : -5.0f;
            s.lean = 4.0f;
            break;
        }
        case FighterPose::Attack:
            if (!b.shooter) {
                // Wind-up, blow, recovery. 200 degrees is past straight up, so the arm starts
                // behind the head, and the lean goes from backwards to well forwards to put weight
                // behind the blow.
                const std::array<float, 3> arm{200.0f, 55.0f, 85.0f};
                const std::array<float, 3> lean{-10.0f, 16.0f, 6.0f};
                s.armFront = arm[static_cast<std::size_t>(frame)];
                s.lean = lean[static_cast<std::size_t>(frame)];
                s.armBack = frame == 0 ? -30.0f : 20.0f;
                s.legFront = frame == 1 ? 22.0f : 8.0f;
                s.legBack = frame == 1 ? -18.0f : -6.0f;
                // Must follow the table lookup, since it replaces that angle: a flyer claws from
                // above, 150 to 100 and back to 150, in place of the wide swing.
                if (b.flies) s.armFront = frame == 1 ? 100.0f : 150.0f;
            } else if (b.weapon == Weapon::Javelin) {
                const std::array<float, 3> arm{205.0f, 95.0f, 70.0f};
                s.armFront = arm[static_cast<std::size_t>(frame)];
                s.lean = frame == 0 ? -10.0f : 12.0f;
                s.legFront = 18.0f;
                s.legBack = -14.0f;
                // The frame doubles as the shot state: 0 still holds the javelin, 1 leaves the
                // hand empty, 2 shows the next one in hand.
                s.shot = frame;
            } else {
                s.shot = frame;
                if (b.weapon == Weapon::Bow || b.weapon == Weapon::Longbow) {
                    s.armFront = 90;
                    // In frame 0 the back hand is drawn up close to the chest to hold the string;
                    // from frame 1 on it is let go and the arm stretches out again. PaintWeapon
                    // moves the string by the same shot state, so the two must change together.
                    s.armBack = frame == 0 ? 95.0f : 80.0f;
                    s.armBackReach = frame == 0 ? 0.35f : 0.8f;
                } else if (b.weapon == Weapon::Blaster) {
                    // The release frame kicks the barrel up by 8 degrees while the lean below
                    // rocks the body back by 6. A Launcher matches neither branch and keeps the
                    // carrying arms set at the top.
                    s.armFront = frame == 1 ? 98.0f : 90.0f;
                    s.armBack = 80;
                    s.armBackReach = 0.7f;
                }
                s.lean = frame == 1 ? -6.0f : 0.0f;
                s.legFront = 10;
                s.legBack = -8;
            }
            break;
        case FighterPose::Hit:
            s.lean = -16;
            s.headTilt = -16;
            s.armFront = 30;
            s.armBack = -40;
            s.hurt = true;
            s.legFront = 10;
            break;
        case FighterPose::Death: {
            const std::array<float, 3> fall{8.0f, 50.0f, 86.0f};
            // The fall goes in three steps, 8, 50 and 86 degrees. The eyes are squeezed in frame 0
            // and crossed from frame 1 on, when dead is set.
            s.fall = fall[static_cast<std::size_t>(frame)];
            s.lean = -12;
            s.hurt = true;
            s.dead = frame >= 1;
            s.armFront = 120;
            s.armBack = 100;
            s.legFront = 20;
            // A flyer drops with the fall: from 70 pixels to 42 in frame 0, then to the ground.
            s.hover = frame == 0 ? s.hover * 0.6f : 0.0f;
            s.wing = 0.3f;
            break;
        }
    }
    return s;
}

// ---------------------------------------------------------------------------------------------- parts

struct Figure {
    // Ink, build and pose are locals of PaintFigure or PaintPart, held here by reference, so a
    // Figure must not outlive the call that made it.
    cairo_t* cr;
    const Ink& ink;
    const Theme& theme;
    const Build& b;
    const PoseState& s;
};

// Draws a limb from its joint at the origin down +y. The ends reach 0.3 of the width past both
// joints so that neighbouring pieces overlap: width 10 and length 35 cover y from -3 to 38.
void Capsule(const Figure& f, Color c, float w, float len) {
    Shaded(f.cr, f.ink, c,
           [&](cairo_t* cr) { RoundRectPath(cr, -w * 0.5, -w * 0.3, w, len + w * 0.6, w * 0.5); });
}

// Turns the drawing frame so that +y points along a limb at `forward` degrees from straight down.
void LimbFrame(cairo_t* cr, float forward) {
    // Cairo's positive angles turn +x towards +y, which is clockwise on the canvas, so the sign is
    // flipped: forward 90 makes +y point along +x, the way the figure faces.
    cairo_rotate(cr, -Rad(forward));
}

void Dot(const Figure& f, double x, double y, double r, Color c) {
    // Small details are left out of the flash picture. Dot, Eyes and Mouth test this themselves,
    // so their callers need no guard of their own.
    if (f.ink.flash) return;
    cairo_new_path(f.cr);
    CirclePath(f.cr, x, y, r);
    SetSource(f.cr, c);
    cairo_fill(f.cr);
}

// The point (x, y) is the centre of the front eye. The glow colour is not used while the fighter
// is hurt.
void Eyes(const Figure& f, double x, double y, double r, bool two, Color glow) {
    cairo_t* cr = f.cr;
    if (f.ink.flash) return;
    auto eye = [&](double ex) {
        if (f.s.hurt) {
            // Squeezed shut, or crossed out once the fight is over.
            SetSource(cr, Palette::Outline);
            cairo_set_line_width(cr, 3.0);
            cairo_move_to(cr, ex - r, y - r);
            cairo_line_to(cr, ex + r, y + r);
            if (f.s.dead) {
                cairo_move_to(cr, ex + r, y - r);
                cairo_line_to(cr, ex - r, y + r);
            }
            cairo_stroke(cr);
            return;
        }
        // Three discs stacked from the largest to the smallest: a dark rim, the iris, and a
        // highlight shifted forward and up. Another order would bury the smaller ones.
        Dot(f, ex, y, r + 1.5, Palette::Outline);
        Dot(f, ex, y, r, glow);
        Dot(f, ex + r * 0.3, y - r * 0.3, r * 0.35, Color::White());
    };
    eye(x);
    // The second eye sits 2.6 radii further back. For the Melee head of radius 22 the eye radius
    // is 4.4, the front eye is at x = 11 and the other just behind the middle, at about -0.4.
    if (two) eye(x - r * 2.6);
}

void Mouth(const Figure& f, double x, double y, double w, bool teeth) {
    if (f.ink.flash) return;
    cairo_t* cr = f.cr;
    cairo_new_path(cr);
    cairo_move_to(cr, x - w, y);
    cairo_line_to(cr, x, y + 2);
    SetSource(cr, Palette::Outline);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    if (teeth) {
        for (int i = 0; i < 2; ++i) {
            // Both teeth start left of the mouth's middle. With the Melee values x = 12.1 and w =
            // 11 they begin at 4.4 and 9.9.
            const double tx = x - w * 0.7 + i * w * 0.5;
            cairo_move_to(cr, tx, y);
            cairo_line_to(cr, tx + 3, y + 6);
            cairo_line_to(cr, tx + 6, y + 1);
            cairo_close_path(cr);
        }
        SetSource(cr, Palette::Cream);
        cairo_fill(cr);
    }
}

// The head, centred on the current origin, facing +x.
void PaintHead(const Figure& f) {
    cairo_t* cr = f.cr;
    const float r = f.b.headR;
    const Theme& t = f.theme;
    // Within each case the pieces go from back to front. Shaded receives the ink and deals with
    // the flash itself, but strokes and fills made directly with cairo need the flash test round
    // them, or they would show up on the flash picture.
    switch (f.b.head) {
        case Head::Zombie:
            Shaded(cr, f.ink, t.skin, [&](cairo_t* c) { EllipsePath(c, 0, 0, r, r * 1.05); });
            // A stitched scar across the crown.
            if (!f.ink.flash) {
                SetSource(cr, Palette::Shade(t.skin, -0.55f));
                cairo_set_line_width(cr, 2.5);
                cairo_move_to(cr, -r * 0.6, -r * 0.55);
                cairo_line_to(cr, r * 0.2, -r * 0.75);
                for (int i = 0; i < 3; ++i) {
                    // Three stitches at -0.45, -0.2 and 0.05 of the radius, each a short line
                    // crossing the scar.
                    const double sx = -r * 0.45 + i * r * 0.25;
                    cairo_move_to(cr, sx, -r * 0.8);
                    cairo_line_to(cr, sx + 2, -r * 0.45);
                }
                cairo_stroke(cr);
            }
            Eyes(f, r * 0.5, -r * 0.1, r * 0.2, true, t.eye);
            Mouth(f, r * 0.55, r * 0.5, r * 0.5, true);
            break;
        case Head::Hood:
            Shaded(cr, f.ink, t.cloth, [&](cairo_t* c) {
                cairo_move_to(c, -r * 1.05, r * 0.9);
                cairo_curve_to(c, -r * 1.3, -r * 0.8, -r * 0.2, -r * 1.6, r * 0.2, -r * 1.25);
                cairo_curve_to(c, r * 0.9, -r * 0.9, r * 1.15, 0, r * 1.0, r * 0.9);
                cairo_close_path(c);
            });
            // The dark oval sits forward of the centre, inside the hood's opening, so the glowing
            // eyes stand out against shadow and not against skin.
            Shaded(
                cr, f.ink, Palette::Shade(t.skin, -0.45f),
                [&](cairo_t* c) { EllipsePath(c, r * 0.3, r * 0.1, r * 0.6, r * 0.7); }, false);
            Eyes(f, r * 0.55, 0, r * 0.17, true, t.eye);
            break;
        case Head::Helmet:
            Shaded(cr, f.ink, t.skin, [&](cairo_t* c) { RoundRectPath(c, -r, -r, r * 2, r * 2, r * 0.45); });
            Eyes(f, r * 0.55, r * 0.05, r * 0.18, true, t.eye);
            Mouth(f, r * 0.6, r * 0.6, r * 0.5, false);
            break;
        case Head::Bandana:
            Shaded(cr, f.ink, t.skin, [&](cairo_t* c) { CirclePath(c, 0, 0, r); });
            Eyes(f, r * 0.5, 0, r * 0.18, true, t.eye);
            Mouth(f, r * 0.55, r * 0.5, r * 0.4, false);
            break;
        case Head::Horned:
            for (int side = 0; side < 2; ++side) {
                // The horns are drawn before the skull, which then covers their roots; drawn after
                // it they would look stuck on the face.
                const double sx = side == 0 ? -r * 0.55 : r * 0.45;
                Shaded(cr, f.ink, Palette::Cream, [&](cairo_t* c) {
                    cairo_move_to(c, sx - r * 0.25, -r * 0.6);
                    cairo_curve_to(c, sx - r * 0.6, -r * 1.3, sx - r * 0.1, -r * 1.8, sx + r * 0.35,
                                   -r * 1.75);
                    cairo_curve_to(c, sx, -r * 1.45, sx + r * 0.05, -r * 1.0, sx + r * 0.3, -r * 0.7);
                    cairo_close_path(c);
                });
            }
            Shaded(cr, f.ink, t.skin, [&](cairo_t* c) { EllipsePath(c, 0, 0, r * 1.05, r); });
            Eyes(f, r * 0.55, -r * 0.15, r * 0.2, true, t.eye);
            // Tusks.
            Shaded(
                cr, f.ink, Palette::Cream,
                [&](cairo_t* c) {
                    cairo_move_to(c, r * 0.45, r * 0.45);
                    cairo_line_to(c, r * 0.6, r * 0.05);
                    cairo_line_to(c, r * 0.72, r * 0.5);
                    cairo_close_path(c);
                },
                false);
            break;
        case Head::Crown:
            Shaded(cr, f.ink, t.cloth, [&](cairo_t* c) {
                cairo_move_to(c, -r * 1.1, r * 0.95);
                cairo_curve_to(c, -r * 1.3, -r * 0.6, -r * 0.4, -r * 1.2, r * 0.2, -r * 1.1);
                cairo_curve_to(c, r * 0.9, -r * 0.9, r * 1.1, 0, r * 1.0, r * 0.95);
                cairo_close_path(c);
            });
            Shaded(cr, f.ink, Palette::Cream,
                   [&](cairo_t* c) { EllipsePath(c, r * 0.3, r * 0.1, r * 0.62, r * 0.72); });
            Eyes(f, r * 0.55, 0, r * 0.18, true, t.eye);
            Shaded(cr, f.ink, Palette::Gold, [&](cairo_t* c) {
                cairo_move_to(c, -r * 0.8, -r * 0.9);
                for (int i = 0; i < 4; ++i) {
                    // Four points, each 0.45 of the radius wide, starting at -0.8. The last ends
                    // at -0.8 + 4 * 0.45 = 1.0, exactly where the line down to the band begins, so
                    // changing the count or the width means moving that corner too.
                    const double x0 = -r * 0.8 + i * r * 0.45;
                    cairo_line_to(c, x0 + r * 0.22, -r * 1.75);
                    cairo_line_to(c, x0 + r * 0.45, -r * 0.9);
                }
                cairo_line_to(c, r * 1.0, -r * 0.6);
                cairo_line_to(c, -r * 0.8, -r * 0.6);
                cairo_close_path(c);
            });
            break;
        case Head::Spiked:
            Shaded(cr, f.ink, t.metal, [&](cairo_t* c) {
                for (int i = 0; i < 3; ++i) {
                    const double x0 = -r * 0.75 + i * r * 0.6;
                    cairo_move_to(c, x0, -r * 0.6);
                    // The middle spike is taller: its tip is at 2.0 radii above the centre and the
                    // others at 1.8. The bases at -0.6 disappear under the helmet painted next.
                    cairo_line_to(c, x0 + r * 0.2, -r * 1.8 + (i == 1 ? -r * 0.2 : 0));
                    cairo_line_to(c, x0 + r * 0.45, -r * 0.6);
                    cairo_close_path(c);
                }
            });
            Shaded(cr, f.ink, t.metal,
                   [&](cairo_t* c) { RoundRectPath(c, -r * 1.05, -r * 1.05, r * 2.1, r * 2.1, r * 0.5); });
            // A glowing visor slit.
            Shaded(
                cr, f.ink, Palette::Outline,
                [&](cairo_t* c) { RoundRectPath(c, -r * 0.1, -r * 0.25, r * 1.1, r * 0.4, 3); }, false);
            // This head has no call to Eyes, so being hurt is shown by leaving the slit dark.
            if (!f.ink.flash && !f.s.hurt) {
                cairo_new_path(cr);
                RoundRectPath(cr, r * 0.05, -r * 0.15, r * 0.8, r * 0.2, 2);
                SetSource(cr, t.eye);
                cairo_fill(cr);
            }
            break;
        case Head::Goggles:
            Shaded(cr, f.ink, t.metal, [&](cairo_t* c) { RoundRectPath(c, -r, -r, r * 2, r * 2, r * 0.7); });
            Shaded(cr, f.ink, Palette::Iron, [&](cairo_t* c) { CirclePath(c, r * 0.5, -r * 0.05, r * 0.5); });
            // The single lens stands in for the eyes: it goes dark when hurt, since Eyes is not
            // called here.
            Dot(f, r * 0.5, -r * 0.05, r * 0.3, f.s.hurt ? Palette::Outline : t.eye);
            // Antenna.
            if (!f.ink.flash) {
                SetSource(cr, Palette::Outline);
                cairo_set_line_width(cr, 3);
                cairo_move_to(cr, -r * 0.4, -r);
                cairo_line_to(cr, -r * 0.7, -r * 1.7);
                cairo_stroke(cr);
            }
            Shaded(
                cr, f.ink, Palette::Ember, [&](cairo_t* c) { CirclePath(c, -r * 0.7, -r * 1.75, 5); }, false);
            break;
        case Head::Bat:
            Shaded(cr, f.ink, t.skin, [&](cairo_t* c) {
                cairo_move_to(c, -r * 0.9, -r * 0.2);
                cairo_line_to(c, -r * 0.7, -r * 1.7);
                cairo_line_to(c, -r * 0.1, -r * 0.8);
                cairo_line_to(c, r * 0.35, -r * 1.7);
                cairo_line_to(c, r * 0.9, -r * 0.2);
                // With y downwards, an arc from just above the right side to just above the left
                // one passes through the bottom, so it closes the ears' outline with the cheeks
                // and chin.
                cairo_arc(c, 0, 0, r * 0.95, -0.2, kPi + 0.2);
                cairo_close_path(c);
            });
            Eyes(f, r * 0.45, -r * 0.05, r * 0.22, true, t.eye);
            Mouth(f, r * 0.5, r * 0.5, r * 0.4, true);
            break;
        case Head::Cap:
            Shaded(cr, f.ink, t.skin, [&](cairo_t* c) { CirclePath(c, 0, 0, r); });
            if (!f.ink.flash) {
                // The hurt face borrows the squeezed or crossed eye from Eyes; otherwise the hero
                // gets a plain dark pupil in place of the glowing eye of the other kinds. One eye
                // is drawn in both cases.
                if (f.s.hurt) {
                    Eyes(f, r * 0.5, 0, r * 0.18, false, t.eye);
                } else {
                    Dot(f, r * 0.5, 0, r * 0.2, Palette::Outline);
                    Dot(f, r * 0.56, -r * 0.05, r * 0.08, Color::White());
                }
            }
            Mouth(f, r * 0.6, r * 0.5, r * 0.3, false);
            break;
    }
}

// Helmets and hats over the head: the part a skin calls headArmor.
void PaintHeadArmor(const Figure& f) {
    cairo_t* cr = f.cr;
    const float r = f.b.headR;
    const Theme& t = f.theme;
    // Uses the same origin as PaintHead and must be called after it, in the same frame, to sit on
    // the head. Heads without a case here have no separate headgear, so their headArmor part is an
    // empty picture.
    switch (f.b.head) {
        case Head::Helmet:
            Shaded(cr, f.ink, t.metal, [&](cairo_t* c) {
                cairo_move_to(c, -r * 1.15, -r * 0.05);
                // From pi to 2 pi the sine is negative, which is upwards on the canvas, so this is
                // the dome over the head.
                cairo_arc(c, 0, -r * 0.05, r * 1.15, kPi, 2 * kPi);
                cairo_line_to(c, r * 1.15, -r * 0.05);
                cairo_close_path(c);
            });
            // The nose guard.
            Shaded(cr, f.ink, t.metal,
                   [&](cairo_t* c) { RoundRectPath(c, r * 0.7, -r * 0.2, r * 0.22, r * 0.75, 3); });
            break;
        case Head::Bandana:
            Shaded(cr, f.ink, t.cloth, [&](cairo_t* c) {
                cairo_move_to(c, -r * 1.05, -r * 0.25);
                cairo_arc(c, 0, -r * 0.15, r * 1.05, kPi + 0.1, 2 * kPi - 0.1);
                cairo_line_to(c, r * 1.0, -r * 0.2);
                cairo_close_path(c);
            });
            // The knot's tails and a feather.
            Shaded(cr, f.ink, t.cloth, [&](cairo_t* c) {
                cairo_move_to(c, -r * 0.9, -r * 0.35);
                cairo_line_to(c, -r * 1.8, -r * 0.05);
                cairo_line_to(c, -r * 1.6, r * 0.3);
                cairo_line_to(c, -r * 0.8, -r * 0.05);
                cairo_close_path(c);
            });
            Shaded(cr, f.ink, t.cloth2,
                   [&](cairo_t* c) { EllipsePath(c, -r * 0.6, -r * 1.35, r * 0.22, r * 0.6); });
            break;
        case Head::Cap:
            Shaded(cr, f.ink, t.cloth, [&](cairo_t* c) {
                cairo_move_to(c, -r * 1.05, -r * 0.15);
                cairo_arc(c, 0, -r * 0.15, r * 1.05, kPi, 2 * kPi);
                cairo_line_to(c, r * 1.6, -r * 0.1);
                cairo_line_to(c, r * 1.5, r * 0.08);
                cairo_line_to(c, -r * 1.05, r * 0.0);
                cairo_close_path(c);
            });
            // Brass goggles pushed up on the cap.
            Shaded(cr, f.ink, t.metal, [&](cairo_t* c) { CirclePath(c, r * 0.35, -r * 0.55, r * 0.3); });
            Dot(f, r * 0.35, -r * 0.55, r * 0.16, Palette::Sky);
            // In a Cap build the cape flag is set from hero level 2 on, so it also marks the looks
            // that get the gold crest.
            if (f.b.cape) {
                Shaded(cr, f.ink, Palette::Gold, [&](cairo_t* c) {
                    cairo_move_to(c, -r * 0.3, -r * 1.15);
                    cairo_line_to(c, -r * 0.05, -r * 1.55);
                    cairo_line_to(c, r * 0.15, -r * 1.15);
                    cairo_close_path(c);
                });
            }
            break;
        default:
            break;
    }
}

void PaintTorso(const Figure& f) {
    cairo_t* cr = f.cr;
    // The origin is the middle of the hip line and the torso rises from y = 0 to -h.
    // PaintBodyArmor measures from the same point, so both need the same frame.
    const float w = f.b.torsoW, h = f.b.torsoH;
    const Theme& t = f.theme;
    // The cape comes first so that the torso covers its inner edge and only the part behind the
    // back stays visible.
    if (f.b.cape) {
        Shaded(cr, f.ink, f.b.head == Head::Cap ? Palette::Ember : Palette::Shade(t.cloth, -0.3f),
               [&](cairo_t* c) {
                   cairo_move_to(c, -w * 0.3, -h + 4);
                   cairo_curve_to(c, -w * 1.1, -h * 0.4, -w * 1.0, h * 0.1, -w * 0.9, h * 0.25);
                   cairo_line_to(c, -w * 0.1, h * 0.1);
                   cairo_close_path(c);
               });
    }
    Shaded(cr, f.ink, t.cloth, [&](cairo_t* c) { RoundRectPath(c, -w * 0.5, -h, w, h, w * 0.3); });
    // A belt; ragged hems for the rotters.
    Shaded(
        cr, f.ink, Palette::Shade(t.cloth2, -0.2f),
        [&](cairo_t* c) { RoundRectPath(c, -w * 0.5, -h * 0.3, w, h * 0.14, 2); }, false);
    if (f.b.head == Head::Zombie || f.b.head == Head::Bat) {
        if (!f.ink.flash) {
            cairo_new_path(cr);
            // The zigzag starts 2 pixels inside the torso and dips to 6 below it. Each of the four
            // tatters is a quarter of the width, so the last one ends exactly at the right edge.
            cairo_move_to(cr, -w * 0.5, -2);
            for (int i = 0; i < 4; ++i) {
                cairo_line_to(cr, -w * 0.5 + (i + 0.5) * w / 4, 6);
                cairo_line_to(cr, -w * 0.5 + (i + 1) * w / 4, -2);
            }
            cairo_close_path(cr);
            SetSource(cr, t.cloth);
            cairo_fill_preserve(cr);
            SetSource(cr, f.ink.outlineColor);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    }
}

// Plates over the chest: the part a skin calls bodyArmor.
void PaintBodyArmor(const Figure& f) {
    cairo_t* cr = f.cr;
    const float w = f.b.torsoW, h = f.b.torsoH;
    const Theme& t = f.theme;
    // Armour and spikes are independent: a build can have either or both, and the shoulder guard
    // then goes over the plate. A build with neither paints nothing here.
    if (f.b.armour) {
        Shaded(cr, f.ink, t.metal,
               [&](cairo_t* c) { RoundRectPath(c, -w * 0.42, -h * 0.92, w * 0.84, h * 0.58, w * 0.2); });
        Dot(f, -w * 0.2, -h * 0.78, 3, Palette::Shade(t.metal, -0.5f));
        Dot(f, w * 0.2, -h * 0.78, 3, Palette::Shade(t.metal, -0.5f));
    }
    if (f.b.spikes) {
        // Shoulder guard with spikes.
        Shaded(cr, f.ink, t.metal,
               [&](cairo_t* c) { EllipsePath(c, w * 0.05, -h * 0.9, w * 0.42, h * 0.16); });
        Shaded(cr, f.ink, Palette::Cream, [&](cairo_t* c) {
            for (int i = 0; i < 3; ++i) {
                const double x0 = -w * 0.3 + i * w * 0.25;
                cairo_move_to(c, x0, -h * 0.98);
                cairo_line_to(c, x0 + w * 0.08, -h * 1.25);
                cairo_line_to(c, x0 + w * 0.16, -h * 0.98);
                cairo_close_path(c);
            }
        });
    }
}

void PaintLeg(const Figure& f, float forward, bool back) {
    // Besides skipping flyers, this keeps a leg length of 0 from reaching the capsule below as a
    // negative length.
    if (f.b.flies || f.b.legLen <= 0.0f) return;
    cairo_t* cr = f.cr;
    cairo_save(cr);
    LimbFrame(cr, forward);
    // The far leg is darkened so that the two stay apart to the eye when they cross; PaintArm does
    // the same with the far sleeve and hand.
    const Color trousers = back ? Palette::Shade(f.theme.cloth2, -0.25f) : f.theme.cloth2;
    Capsule(f, trousers, f.b.legW, f.b.legLen - 6);
    // The foot points forward.
    Shaded(f.cr, f.ink, Palette::Shade(f.theme.cloth, -0.35f),
           [&](cairo_t* c) { RoundRectPath(c, -f.b.legW * 0.5, f.b.legLen - 10, f.b.legW * 1.5, 10, 4); });
    cairo_restore(cr);
}

void PaintWings(const Figure& f) {
    if (!f.b.flies) return;
    cairo_t* cr = f.cr;
    const Color membrane = Palette::Shade(f.theme.cloth, -0.1f);
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        cairo_translate(cr, side == 0 ? -6 : 4, -f.b.torsoH * 0.75);
        // A wing value of 1 gives a spread of 60 degrees and -1 gives 8, so the two wings swing
        // through 52 degrees between the ends of the flap. Side 0 is painted first and darker,
        // which makes it the far wing.
        const float spread = 34.0f + 26.0f * f.s.wing;
        cairo_rotate(cr, -Rad(side == 0 ? 90 + spread : 60 + spread));
        Shaded(cr, f.ink, side == 0 ? Palette::Shade(membrane, -0.25f) : membrane, [&](cairo_t* c) {
            cairo_move_to(c, 0, 0);
            cairo_line_to(c, -14, 78);
            cairo_curve_to(c, -3, 68, 8, 70, 13, 80);
            cairo_curve_to(c, 18, 65, 29, 62, 36, 68);
            cairo_curve_to(c, 34, 44, 29, 18, 0, 0);
            cairo_close_path(c);
        });
        cairo_restore(cr);
    }
}

// The weapon in the hand, along +y of the hand's frame (the arm's direction) unless it turns itself.
void PaintWeapon(const Figure& f) {
    cairo_t* cr = f.cr;
    const Theme& t = f.theme;
    const Color wood = Color::Rgb(0x8A5A32);
    // Several cases turn the drawing frame and leave it turned, so a caller must put cairo_save
    // and cairo_restore round this call, as PaintArm does, or the turn carries over into whatever
    // is drawn next.
    switch (f.b.weapon) {
        case Weapon::Club:
            // The turn adds to the arm's angle. At the blow of a Melee fighter the arm is at 55
            // and the club at 55 + 70 = 125 degrees; the torso leans 16 + 16 = 32 the other way,
            // which leaves the club at 93, almost level.
            cairo_rotate(cr, -Rad(70));
            Shaded(cr, f.ink, wood, [&](cairo_t* c) {
                cairo_move_to(c, -4, -4);
                cairo_line_to(c, 4, -4);
                cairo_line_to(c, 9, 40);
                cairo_curve_to(c, 10, 52, -10, 52, -9, 40);
                cairo_close_path(c);
            });
            Dot(f, 2, 34, 2.5, Palette::Shade(wood, -0.5f));
            break;
        case Weapon::Axe:
            cairo_rotate(cr, -Rad(80));
            Shaded(cr, f.ink, wood, [&](cairo_t* c) { RoundRectPath(c, -4, -8, 8, 58, 3); });
            Shaded(cr, f.ink, t.metal, [&](cairo_t* c) {
                cairo_move_to(c, 2, 30);
                cairo_curve_to(c, 26, 22, 30, 44, 26, 56);
                cairo_curve_to(c, 18, 48, 8, 48, 2, 50);
                cairo_close_path(c);
            });
            break;
        case Weapon::Hammer:
            cairo_rotate(cr, -Rad(80));
            Shaded(cr, f.ink, wood, [&](cairo_t* c) { RoundRectPath(c, -5, -8, 10, 66, 4); });
            Shaded(cr, f.ink, t.metal, [&](cairo_t* c) { RoundRectPath(c, -22, 48, 44, 28, 6); });
            break;
        case Weapon::GreatSword:
            cairo_rotate(cr, -Rad(85));
            Shaded(cr, f.ink, Palette::SteelLight, [&](cairo_t* c) {
                cairo_move_to(c, -7, 8);
                cairo_line_to(c, 7, 8);
                cairo_line_to(c, 6, 86);
                cairo_line_to(c, 0, 100);
                cairo_line_to(c, -6, 86);
                cairo_close_path(c);
            });
            Shaded(cr, f.ink, Palette::Gold, [&](cairo_t* c) { RoundRectPath(c, -16, 2, 32, 8, 3); });
            Shaded(cr, f.ink, Palette::Shade(wood, -0.3f),
                   [&](cairo_t* c) { RoundRectPath(c, -4, -12, 8, 16, 3); });
            break;
        case Weapon::Bow:
        case Weapon::Longbow: {
            const double half = f.b.weapon == Weapon::Longbow ? 46 : 34;
            // The bow stands across the arm; the string runs back to the drawing hand.
            cairo_new_path(cr);
            if (!f.ink.flash) {
                // Negative y runs back along the arm towards the archer. For a Shooter the bow
                // hand is 40 pixels out, so a pull of 26 puts the nock 14 pixels from the
                // shoulder, the same distance as the back hand's reach of 0.35 * 40 in the first
                // attack frame.
                const double pull = f.s.shot == 0 ? -26 : -2;
                SetSource(cr, Palette::Cream);
                cairo_set_line_width(cr, 2);
                cairo_move_to(cr, -half, 2);
                cairo_line_to(cr, 0, pull);
                cairo_line_to(cr, half, 2);
                cairo_stroke(cr);
                if (f.s.shot == 0) {
                    // The nocked arrow, pointing out along the arm.
                    SetSource(cr, Palette::Outline);
                    cairo_set_line_width(cr, 3);
                    cairo_move_to(cr, 0, pull);
                    cairo_line_to(cr, 0, 30);
                    cairo_stroke(cr);
                    cairo_move_to(cr, -5, 24);
                    cairo_line_to(cr, 0, 34);
                    cairo_line_to(cr, 5, 24);
                    cairo_close_path(cr);
                    SetSource(cr, Palette::SteelLight);
                    cairo_fill(cr);
                }
            }
            Shaded(
                cr, f.ink, f.b.weapon == Weapon::Longbow ? Palette::Gold : wood,
                [&](cairo_t* c) {
                    cairo_move_to(c, -half, 2);
                    cairo_curve_to(c, -half * 0.6, 22, half * 0.6, 22, half, 2);
                    cairo_curve_to(c, half * 0.6, 14, -half * 0.6, 14, -half, 2);
                    cairo_close_path(c);
                },
                false);
            break;
        }
        case Weapon::Javelin:
            if (f.s.shot == 1) break;  // in flight
            // In the wind-up the arm is at 205, and 205 + 250 = 455 is a full circle plus 95, so
            // the javelin lies nearly level with its point forward although the hand is behind the
            // head. In the recovery 70 + 90 = 160 holds it almost upright.
            cairo_rotate(cr, -Rad(f.s.shot == 0 ? 250 : 90));
            Shaded(cr, f.ink, wood, [&](cairo_t* c) { RoundRectPath(c, -3, -40, 6, 90, 3); });
            Shaded(cr, f.ink, Palette::SteelLight, [&](cairo_t* c) {
                cairo_move_to(c, -6, 48);
                cairo_line_to(c, 0, 66);
                cairo_line_to(c, 6, 48);
                cairo_close_path(c);
            });
            break;
        case Weapon::Launcher:
            // Carried on the shoulder: lies along the forward axis whatever the arm does.
            break;
        case Weapon::Claws:
            for (int i = 0; i < 3; ++i) {
                cairo_save(cr);
                // The three claws fan out at -25, 0 and 25 degrees about the hand.
                cairo_rotate(cr, Rad(-25 + i * 25));
                Shaded(
                    cr, f.ink, Palette::Cream,
                    [&](cairo_t* c) {
                        cairo_move_to(c, -2.5, 0);
                        cairo_line_to(c, 0, 14);
                        cairo_line_to(c, 2.5, 0);
                        cairo_close_path(c);
                    },
                    false);
                cairo_restore(cr);
            }
            break;
        case Weapon::Blaster:
            // The barrel goes on along the arm, the grip hangs below it.
            Shaded(cr, f.ink, t.metal, [&](cairo_t* c) { RoundRectPath(c, -9, -4, 18, 40, 5); });
            Shaded(cr, f.ink, Palette::Copper, [&](cairo_t* c) { RoundRectPath(c, -6, 30, 12, 12, 3); });
            Shaded(cr, f.ink, Palette::Shade(wood, -0.2f),
                   [&](cairo_t* c) { RoundRectPath(c, -16, 0, 12, 10, 3); });
            if (f.s.shot == 1) {
                Shaded(
                    cr, f.ink, Palette::Gold,
                    [&](cairo_t* c) {
                        cairo_move_to(c, 0, 42);
                        for (int i = 0; i < 8; ++i) {
                            const double a = i * kPi / 4;
                            // Long and short radii alternate over eight corners, which makes a
                            // star of four long points centred 10 pixels beyond the muzzle.
                            const double rr = i % 2 == 0 ? 16 : 7;
                            cairo_line_to(c, std::sin(a) * rr, 52 + std::cos(a) * rr);
                        }
                        cairo_close_path(c);
                    },
                    false);
            }
            break;
    }
}

void PaintLauncher(const Figure& f) {
    // Called for every figure from PaintFigure; other weapons return here because PaintArm has
    // them drawn in the hand. The tube hangs in the torso's frame, so it leans with the body and
    // ignores the arm angles.
    if (f.b.weapon != Weapon::Launcher) return;
    cairo_t* cr = f.cr;
    const float h = f.b.torsoH;
    cairo_save(cr);
    cairo_translate(cr, 0, -h * 0.95);
    Shaded(cr, f.ink, Palette::Shade(f.theme.cloth2, -0.1f),
           [&](cairo_t* c) { RoundRectPath(c, -40, -14, 92, 26, 8); });
    Shaded(cr, f.ink, f.theme.metal, [&](cairo_t* c) { RoundRectPath(c, 44, -17, 14, 32, 4); });
    Shaded(
        cr, f.ink, Palette::Ember, [&](cairo_t* c) { RoundRectPath(c, -18, -14, 10, 26, 2); }, false);
    if (f.s.shot == 1) {
        Shaded(
            cr, f.ink, Palette::Tangerine,
            [&](cairo_t* c) {
                cairo_move_to(c, 58, -1);
                for (int i = 0; i < 8; ++i) {
                    const double a = i * kPi / 4;
                    const double rr = i % 2 == 0 ? 20 : 9;
                    cairo_line_to(c, 68 + std::cos(a) * rr, -1 + std::sin(a) * rr);
                }
                cairo_close_path(c);
            },
            false);
    }
    cairo_restore(cr);
}

// Paints from the shoulder at the origin: sleeve, weapon, then hand. Only the front arm carries
// the weapon, and the far arm is drawn in darker colours.
void PaintArm(const Figure& f, float forward, float reach, bool front) {
    cairo_t* cr = f.cr;
    cairo_save(cr);
    LimbFrame(cr, forward);
    const float len = f.b.armLen * reach;
    const Color sleeve = front ? f.theme.cloth : Palette::Shade(f.theme.cloth, -0.25f);
    // The sleeve stops half an arm width short so that the hand finishes the limb. For a Shooter's
    // full arm of 40 and width 10 the length passed is 35, and the hand's centre lies at 40.
    Capsule(f, sleeve, f.b.armW, len - f.b.armW * 0.5f);
    cairo_translate(cr, 0, len);
    if (front) {
        cairo_save(cr);
        PaintWeapon(f);
        cairo_restore(cr);
    }
    // The hand goes on last to cover the grip, so the weapon looks held and not laid on top.
    Shaded(cr, f.ink, front ? f.theme.skin : Palette::Shade(f.theme.skin, -0.2f),
           [&](cairo_t* c) { CirclePath(c, 0, 0, f.b.armW * 0.62); });
    cairo_restore(cr);
}

void PaintFigure(SpritePainter& p, const FighterLookId& id, FighterPose pose, int frame, bool flash) {
    cairo_t* cr = p.Context();
    // Without a cairo context there is nothing to draw on, so the call leaves without painting.
    if (!cr) return;
    const Theme& theme = id.hero ? kHero : kThemes[static_cast<std::size_t>(id.theme)];
    const Build b = BuildOf(id);
    const PoseState s = PoseOf(b, pose, frame);
    Ink ink;
    ink.flash = flash;
    // The three widest builds, BossMelee, MegaBossArcher and MegaBoss, get the heavier outline; a
    // BossArcher is 50 wide and keeps the thin one.
    ink.outline = b.torsoW > 60 ? 4.5f : 3.5f;
    const Figure f{cr, ink, theme, b, s};

    // The sprite's pivot height counts from the bottom while cairo counts from the top, hence the
    // 1 - pivot. This puts the ground point on the pivot that FighterSpriteSpec gives, so a figure
    // stands at its sprite's position.
    const double feetY = kFighterCanvasH * (1.0 - kFighterPivotY);
    cairo_save(cr);
    // A fallen figure lies behind where it stood, kept on the canvas.
    cairo_translate(cr, kFighterCanvasW * 0.5 + s.fall / 90.0 * 55.0, feetY - s.hover);
    // Drawn before the fall's rotation so that it stays flat. It disappears from the second death
    // frame on, when the fall has reached 50 degrees, and the flash picture never has one.
    if (!flash && s.fall < 45) {
        // Contact shadow on the ground (left in place by a flyer).
        cairo_save(cr);
        cairo_new_path(cr);
        // The origin has already been raised by the hover height, so adding it back puts the
        // shadow on the ground.
        EllipsePath(cr, 0, s.hover + 2, b.torsoW * 0.7, 6);
        SetSource(cr, Color{0, 0, 0, 0.28f});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_rotate(cr, -Rad(s.fall));
    // For a Melee build with legs of 46 the hip is 42 pixels above the origin, and bob lowers it
    // from there.
    const double hipY = -(b.legLen - 4) + s.bob;
    PaintLeg(f, s.legBack, true);
    cairo_translate(cr, 0, hipY);
    // Back leg first, from the hip; the front leg goes over the torso's hem.
    cairo_save(cr);
    // Everything up to the matching restore turns about the hip, so wings, back arm and torso lean
    // as one piece.
    cairo_rotate(cr, Rad(b.hunch + s.lean));
    const double shoulderY = -b.torsoH + b.armW * 0.8;
    PaintWings(f);
    cairo_save(cr);
    cairo_translate(cr, -b.torsoW * 0.15, shoulderY);
    PaintArm(f, s.armBack, s.armBackReach, false);
    cairo_restore(cr);
    PaintTorso(f);
    cairo_restore(cr);
    cairo_save(cr);
    PaintLeg(f, s.legFront, false);
    cairo_restore(cr);
    // The lean is entered a second time because the front leg, painted in between, hangs from the
    // upright hip yet must cover the torso and stay under the chest plate. Merging the two blocks
    // would tilt the leg or change the layering.
    cairo_save(cr);
    cairo_rotate(cr, Rad(b.hunch + s.lean));
    PaintBodyArmor(f);
    cairo_save(cr);
    // The head's centre is 0.8 of its radius above the torso, so the two overlap by a fifth of the
    // radius and no neck is needed.
    cairo_translate(cr, b.torsoW * 0.08, -b.torsoH - b.headR * 0.8);
    // Half of the hunch is taken back so that a bent fighter still looks ahead: with a hunch of 16
    // the resting head tilts by 8.
    cairo_rotate(cr, Rad(s.headTilt - b.hunch * 0.5f));
    PaintHead(f);
    PaintHeadArmor(f);
    cairo_restore(cr);
    // Goes over the head but under the front arm, which is painted last and so appears to hold the
    // tube.
    PaintLauncher(f);
    cairo_translate(cr, b.torsoW * 0.12, shoulderY);
    PaintArm(f, s.armFront, 1.0f, true);
    cairo_restore(cr);
    cairo_restore(cr);
}

// One part of a figure centred on a square canvas, as a skin shows it apart from the figure.
void PaintPart(SpritePainter& p, const FighterLookId& id, std::string_view part) {
    cairo_t* cr = p.Context();
    if (!cr) return;
    const Theme& theme = id.hero ? kHero : kThemes[static_cast<std::size_t>(id.theme)];
    const Build b = BuildOf(id);
    // A part is shown at rest, in the first idle frame, and with the default ink: neither a flash
    // nor the heavier outline of wide builds applies.
    const PoseState s = PoseOf(b, FighterPose::Idle, 0);
    Ink ink;
    const Figure f{cr, ink, theme, b, s};
    cairo_save(cr);
    cairo_translate(cr, p.Width() * 0.5, p.Height() * 0.5);
    if (part == "head") {
        PaintHead(f);
    } else if (part == "headArmor") {
        PaintHeadArmor(f);
    } else if (part == "body") {
        // The torso painters draw upwards from the hip line, so moving down by half the height
        // centres the part; the chest plate below gets the same shift and keeps its place relative
        // to the torso.
        cairo_translate(cr, 0, b.torsoH * 0.5);
        PaintTorso(f);
    } else if (part == "bodyArmor") {
        cairo_translate(cr, 0, b.torsoH * 0.5);
        PaintBodyArmor(f);
    } else if (part == "hand") {
        cairo_translate(cr, 0, -b.armLen * 0.5);
        PaintArm(f, 0, 1, false);
    } else if (part == "behindHand") {
        cairo_translate(cr, 0, -b.armLen * 0.5);
        PaintArm(f, 0, 1, false);
    } else if (part == "weaponFront") {
        // Weapons reach from the hand mostly along +y, so the hand is raised 40 pixels above the
        // centre to make room for them.
        cairo_translate(cr, 0, -40);
        PaintWeapon(f);
    }
    // weaponBehind: no kind carries a second weapon; the name still resolves to an empty picture.
    cairo_restore(cr);
}

// Accepts the text only if all of it is a number: an empty string, trailing characters or a value
// too large for int give nullopt. A minus sign is accepted, which is why callers also test for
// values below zero.
std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<FighterPose> ParsePose(std::string_view s) {
    for (std::size_t i = 0; i < kFighterPoseNames.size(); ++i) {
        if (kFighterPoseNames[i] == s) return static_cast<FighterPose>(i);
    }
    return std::nullopt;
}

// Splits "fighter/<look>/<rest>"; false for other names.
bool SplitFighterName(std::string_view name, std::string_view& look, std::string_view& rest) {
    constexpr std::string_view kPrefix = "fighter/";
    if (!name.starts_with(kPrefix)) return false;
    name.remove_prefix(kPrefix.size());
    const auto slash = name.find('/');
    if (slash == std::string_view::npos) return false;
    look = name.substr(0, slash);
    rest = name.substr(slash + 1);
    return true;
}

}  // namespace

// Numbers the frames of all poses in one run: the frame counts of the earlier poses are summed and
// the frame added. If the first two poses had 2 and 4 frames, frame 1 of the third would be slot
// 7. The frame is not checked, so one that is too large lands in the next pose's slots.
int FighterFrameSlot(FighterPose pose, int frame) {
    int slot = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(pose); ++i) slot += kFighterFrames[i];
    return slot + frame;
}

// Splits at the first dot and tries the hero before the map themes, since there the second half is
// a level and not a type name. Everything after this relies on its checks: the theme index is used
// on kThemes directly.
std::optional<FighterLookId> ParseFighterLook(std::string_view look) {
    const auto dot = look.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view theme = look.substr(0, dot);
    const std::string_view kind = look.substr(dot + 1);
    FighterLookId id;
    if (theme == "hero") {
        const auto level = ParseInt(kind);
        if (!level || *level < 0 || *level >= kHeroLooks) return std::nullopt;
        id.hero = true;
        id.heroLevel = *level;
        return id;
    }
    bool found = false;
    for (std::size_t i = 0; i < kFighterThemes.size(); ++i) {
        if (kFighterThemes[i] == theme) {
            id.theme = static_cast<int>(i);
            found = true;
        }
    }
    // SpawnerHut is a valid type name but has no fighter to draw, so it is refused like an unknown
    // one.
    const auto type = kCharacterTypeNames.Parse(kind);
    if (!found || !type || *type == CharacterType::SpawnerHut) return std::nullopt;
    id.type = *type;
    return id;
}

namespace sprites {
std::string FighterLook(std::string_view theme, CharacterType type) {
    return fmt::format("{}.{}", theme, kCharacterTypeNames.Name(type));
}
std::string HeroLook(int level) {
    return fmt::format("hero.{}", level);
}
// Builds the name that PaintFighterSprite takes apart, so the two must change together. The pose
// indexes the name table and the frame goes in as given; a frame out of range is only noticed when
// painting is refused.
std::string Fighter(std::string_view look, FighterPose pose, int frame, bool flash) {
    return fmt::format("fighter/{}/{}/{}{}", look, kFighterPoseNames[static_cast<std::size_t>(pose)], frame,
                       flash ? "/flash" : "");
}
std::string FighterPart(std::string_view look, std::string_view part) {
    return fmt::format("fighter/{}/{}", look, part);
}
}  // namespace sprites

engine::SpriteSpec FighterSpriteSpec(std::string_view name) {
    std::string_view look, rest;
    // A part's name has no slash after the look, while a pose's name has one before the frame.
    // Only that shape is tested, so an unknown part also gets the square canvas, and any other
    // name gets the full figure's.
    if (SplitFighterName(name, look, rest) && rest.find('/') == std::string_view::npos) {
        return engine::SpriteSpec{128, 128, {0.5f, 0.5f}, kFighterPixelsPerUnit, {}};
    }
    return engine::SpriteSpec{
        kFighterCanvasW, kFighterCanvasH, {0.5f, kFighterPivotY}, kFighterPixelsPerUnit, {}};
}

// Everything is checked before the first stroke, so false means the canvas was not touched. For
// "fighter/hero.0/idle/0/flash" the look is "hero.0", the pose "idle", and the remaining "0/flash"
// gives frame 0 with the flash set.
bool PaintFighterSprite(std::string_view name, SpritePainter& painter) {
    std::string_view look, rest;
    if (!painter.Ok() || !SplitFighterName(name, look, rest)) return false;
    const auto id = ParseFighterLook(look);
    if (!id) return false;
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) {
        for (const std::string_view part : kFighterParts) {
            if (part == rest) {
                PaintPart(painter, *id, part);
                return true;
            }
        }
        return false;
    }
    const auto pose = ParsePose(rest.substr(0, slash));
    if (!pose) return false;
    std::string_view frameText = rest.substr(slash + 1);
    bool flash = false;
    // The suffix must come off before the number is read, because ParseInt refuses text with
    // anything after the digits.
    if (frameText.ends_with("/flash")) {
        flash = true;
        frameText.remove_suffix(6);
    }
    const auto frame = ParseInt(frameText);
    // This is the range check that PoseOf's frame tables depend on.
    if (!frame || *frame < 0 || *frame >= FighterFrames(*pose)) return false;
    PaintFigure(painter, *id, *pose, *frame, flash);
    return true;
}

// Tells a part from a pose by name alone, without painting. The whole rest must equal a part's
// name, so a name with a pose and frame gives false.
bool IsFighterPartName(std::string_view name) {
    std::string_view look, rest;
    if (!SplitFighterName(name, look, rest) || !ParseFighterLook(look)) return false;
    for (const std::string_view part : kFighterParts) {
        if (part == rest) return true;
    }
    return false;
}

std::vector<std::string> AllFighterLooks() {
    std::vector<std::string> looks;
    for (const std::string_view theme : kFighterThemes) {
        // Takes the types numbered below SpawnerHut, so a new fighter type has to be placed before
        // it in the enum to be listed and have its parts registered.
        for (int t = 0; t < static_cast<int>(CharacterType::SpawnerHut); ++t) {
            looks.push_back(sprites::FighterLook(theme, static_cast<CharacterType>(t)));
        }
    }
    for (int l = 0; l < kHeroLooks; ++l) looks.push_back(sprites::HeroLook(l));
    return looks;
}

void RegisterFighterSprites(engine::SpriteLibrary& library) {
    for (const std::string& look : AllFighterLooks()) {
        for (const std::string_view part : kFighterParts) {
            std::string name = sprites::FighterPart(look, part);
            const engine::SpriteSpec spec = FighterSpriteSpec(name);
            // The name is captured by value because the recipe may run long after this loop's
            // string is gone.
            library.Register(name, spec, [name](SpritePainter& p) { PaintFighterSprite(name, p); });
        }
    }
    // One family for every look, pose and part: the names are many and painted only when a fighter
    // of that look first shows them.
    library.RegisterFamily("fighter/", FighterSpriteSpec("fighter/hero.0/idle/0"),
                           [](std::string_view suffix, SpritePainter& p) {
                               // The recipe gets only what follows the prefix, so the full name is
                               // put together again for the parser. A name that cannot be parsed
                               // leaves the canvas unpainted and an error in the log.
                               const std::string name = "fighter/" + std::string(suffix);
                               if (!PaintFighterSprite(name, p)) {
                                   engine::Log::Error("Art: no fighter sprite named '{}'", name);
                               }
                           });
}

}  // namespace game::art
