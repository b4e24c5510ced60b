// The board's pictures: every name paints, weapons differ by shape, states by more than colour; and,
// with COGSTORM_SCREENSHOT_DIR set, contact sheets of them at phone size to look at.
#include "game/art/board_art.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "game/art/art.h"
#include "game/art/palette.h"
#include "game/art/weapon_glyphs.h"
#include "game/battle/catalogue.h"
#include "tests/engine/render/painter_test_support.h"
#include "tests/game/game_test_support.h"

#include <cairo.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace game::art {
namespace {

using engine::SpritePainter;

// Paints one board sprite on a canvas of the size its spec asks for. An unknown name is reported
// with EXPECT, not ASSERT, so the caller still gets a painter and can go on to its other checks.
std::unique_ptr<SpritePainter> Paint(std::string_view name, const WeaponTiers& tiers = {}) {
    const engine::SpriteSpec spec = BoardSpriteSpec(name);
    auto p = std::make_unique<SpritePainter>(spec.width, spec.height);
    EXPECT_TRUE(PaintBoardSprite(name, *p, tiers)) << name;
    return p;
}

using engine::testing::Alpha;
using engine::testing::CountOpaque;

// Mean brightness (0..255) of the opaque pixels.
double MeanLuma(SpritePainter& p) {
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
            const std::uint32_t c = p.PixelAt(x, y);
            // Partly transparent edge pixels are left out, so the mean describes the body of the
            // picture and not its smoothed rim.
            if (Alpha(c) < 250) continue;
            // The weights add up to 1, so white comes out as 255 and the result stays on the
            // channel scale.
            sum += 0.3 * ((c >> 16) & 0xff) + 0.59 * ((c >> 8) & 0xff) + 0.11 * (c & 0xff);
            ++n;
        }
    }
    return n ? sum / n : 0.0;
}

// Gold here means bright red, fairly bright green and blue more than 40 below green. For instance
// (255, 200, 60) passes, while white fails because its blue is as high as its green.
bool Goldish(std::uint32_t c) {
    const int r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
    return Alpha(c) >= 200 && r > 150 && g > 110 && b < g - 40;
}

// Separate patches of gold pixels (4-connected).
int CountGoldBlobs(SpritePainter& p) {
    const int w = p.Width(), h = p.Height();
    // One flag per pixel, indexed as y * w + x. A set flag means the pixel already belongs to a
    // counted patch.
    std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
    int blobs = 0;
    std::vector<int> stack;
    for (int i = 0; i < w * h; ++i) {
        if (seen[i] || !Goldish(p.PixelAt(i % w, i / w))) continue;
        // An unseen gold pixel starts a new patch. The loop below then floods the whole patch, so
        // no other pixel of it can be counted again.
        ++blobs;
        stack.push_back(i);
        seen[i] = 1;
        while (!stack.empty()) {
            const int k = stack.back();
            stack.pop_back();
            const int x = k % w, y = k / w;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                // The bounds are tested before the index is built. Otherwise x + 1 at the right
                // edge would wrap to the first pixel of the next row and join patches on opposite
                // sides.
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int j = n[1] * w + n[0];
                if (!seen[j] && Goldish(p.PixelAt(n[0], n[1]))) {
                    // Marked when pushed, not when popped, so a pixel with several gold neighbours
                    // enters the stack once.
                    seen[j] = 1;
                    stack.push_back(j);
                }
            }
        }
    }
    return blobs;
}

// Share of pixels, among those either mask covers, that only one covers.
double MaskDifference(SpritePainter& a, SpritePainter& b) {
    // Two masks of 100 pixels that overlap by half cover 150 together and 100 singly, which gives
    // 0.67. Both canvases must have the same size, because b is read at a's coordinates.
    int either = 0, one = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const bool ia = Alpha(a.PixelAt(x, y)) >= 128, ib = Alpha(b.PixelAt(x, y)) >= 128;
            either += ia || ib;
            one += ia != ib;
        }
    }
    // Two blank pictures give 0, which reads as identical, so a pair of glyphs that paint nothing
    // cannot pass as different.
    return either ? static_cast<double>(one) / either : 0.0;
}

// Share of pixels whose colour differs clearly.
double ColourDifference(SpritePainter& a, SpritePainter& b) {
    int differ = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const std::uint32_t ca = a.PixelAt(x, y), cb = b.PixelAt(x, y);
            int d = 0;
            // Adds up the gaps of all four channels, alpha included. A gap of 31 in each of red,
            // green and blue makes 93 and counts; 30 in each makes 90 and does not.
            for (int s = 0; s < 32; s += 8)
                d += std::abs(static_cast<int>((ca >> s) & 0xff) - static_cast<int>((cb >> s) & 0xff));
            differ += d > 90;
        }
    }
    // Divides by the whole canvas, empty margins included. That is why the limits for whole gear
    // pictures are as low as 0.01 to 0.03.
    return static_cast<double>(differ) / (a.Width() * a.Height());
}

// Builds the tier table that Paint takes, indexed by the numeric value of WeaponType. A type
// without a catalogue record keeps the value-initialised tier.
WeaponTiers CatalogueTiers(const WeaponsDataAll& weapons) {
    WeaponTiers tiers{};
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        if (const WeaponData* w = weapons.GetWeaponData(static_cast<WeaponType>(i))) tiers[i] = w->weaponTier;
    }
    return tiers;
}

// ---------------------------------------------------------------------------------------------- names

class BoardArtInstall : public testing::GameTest {};

TEST_F(BoardArtInstall, EveryBoardNameAndEverySpriteTheCatalogueNamesIsPainted) {
    StartGame();
    auto& library = runtime->Get<engine::SpriteLibrary>();
    for (const std::string& name : AllBoardSpriteNames()) {
        // Two separate promises: the library knows the name, and the painter can draw it. A name
        // could be in one and not in the other.
        EXPECT_TRUE(library.Has(name)) << name;
        auto p = Paint(name);
        // An empty meter and the stars of level 1 are the pictures meant to show nothing.
        if (name == sprites::GearMeter(0.0f) || name == sprites::MotorMeter(0.0f) ||
            name == sprites::GearStars(1)) {
            // These must be exactly empty. Even a few stray pixels would show as dirt on a gear
            // without charge or stars.
            EXPECT_EQ(CountOpaque(*p), 0) << name;
        } else {
            EXPECT_GT(CountOpaque(*p), 150) << name << " is blank";
        }
    }
    const auto& content = runtime->Get<GameContent>();
    for (const auto& record : content.Weapons().weapons) {
        // The catalogue's table may hold empty slots, which have no sprites to look up.
        if (!record) continue;
        for (const auto& name : record->GearSprites) EXPECT_TRUE(library.Has(name)) << name;
        for (const auto& name : record->BulletSprites) EXPECT_TRUE(library.Has(name)) << name;
    }
    // Values past the listed ones come from the open families.
    for (const std::string name : {"gear/number/256", "gear.number.1024", "gear/body/number/13"}) {
        EXPECT_TRUE(library.Has(name)) << name;
        EXPECT_GT(CountOpaque(*Paint(name)), 150) << name;
    }
}

TEST(BoardArtNames, NamesFollowTheSchemeAndBadNamesPaintNothing) {
    using namespace sprites;
    // Single layers use slashes in their names and whole pictures use dots. The painter takes both
    // forms, so a builder that mixes them up would ask for a different picture or for none.
    EXPECT_EQ(GearWeaponHub(WeaponType::Rocket), "gear/weapon/Rocket");
    EXPECT_EQ(GearPerkHub(PerkType::Health), "gear/perk/Health");
    EXPECT_EQ(WeaponGearPicture(WeaponType::TNT, 3), "gear.weapon.TNT.3");
    EXPECT_EQ(Projectile(WeaponType::NinjaStar), "bullet.NinjaStar");
    EXPECT_EQ(GearRing(WeaponTier::Normal), "") << "a normal gear wears no frame";
    // The meter in 32 steps: half is step 16; out of range and NaN are clamped.
    EXPECT_EQ(GearMeter(0.5f), "gear/meter/16");
    // Pins the rounding to the nearest step. One step is 1/32, so 1/64 is half a step; the value
    // here times 32 is about 0.53 and gives 1, where cutting off would give 0.
    EXPECT_EQ(GearMeter(1.0f / 64.0f + 0.001f), "gear/meter/1");
    EXPECT_EQ(GearMeter(-2.0f), "gear/meter/0");
    EXPECT_EQ(GearMeter(7.0f), "gear/meter/32");
    // NaN fails every ordering comparison, so a plain clamp would let it through. It has to come
    // out as the empty meter.
    EXPECT_EQ(GearMeter(std::nanf("")), "gear/meter/0");
    // The name builder limits a level that is too high to 4. The painter is stricter: below, it
    // must refuse "gear.weapon.Rocket.5".
    EXPECT_EQ(GearStars(9), "gear/stars/4");

    // One canvas serves all the bad names, so the count after the loop also catches a painter that
    // draws part of a picture before refusing the name.
    SpritePainter p(200, 200);
    for (const std::string_view bad : {"gear/weapon/Laser", "gear.weapon.Rocket.5", "gear.weapon.Rocket.x",
                                       "gear/number/0", "gear/number/-4", "gear/meter/33", "gear/level/0",
                                       "bullet.", "board/nothing", "gear.number.", ""}) {
        EXPECT_FALSE(PaintBoardSprite(bad, p)) << bad;
    }
    EXPECT_EQ(CountOpaque(p), 0);
}

// ---------------------------------------------------------------------------------------------- looks

// Two glyphs are told apart when their outlines differ in a good share of their area, or, for the
// round ones (ball, saw, shield, helmet), when their colours and inner marks differ over much of it.
void ExpectApart(SpritePainter& a, SpritePainter& b, std::string_view what) {
    const double shape = MaskDifference(a, b), colour = ColourDifference(a, b);
    // Either measure is enough. Shape 0.05 with colour 0.25 passes; 0.10 with 0.15 fails, and the
    // message prints both so the glyph can be adjusted.
    EXPECT_TRUE(shape > 0.15 || colour > 0.2)
        << what << " look alike: shape " << shape << ", colour " << colour;
}

TEST(BoardArtLooks, EveryWeaponAndPerkHasItsOwnGlyph) {
    std::vector<std::unique_ptr<SpritePainter>> glyphs;
    // Casts the name index to the enum, so the name table must follow the enum's numeric order for
    // the messages to name the right weapon.
    for (std::size_t i = 0; i < kWeaponTypeNames.Count(); ++i) {
        glyphs.push_back(std::make_unique<SpritePainter>(96, 96));
        PaintWeaponGlyph(*glyphs.back(), static_cast<WeaponType>(i), {0, 0, 96, 96});
        EXPECT_GT(CountOpaque(*glyphs.back()), 96 * 96 / 10) << kWeaponTypeNames.names[i];
    }
    int bySilhouette = 0, pairs = 0;
    for (std::size_t a = 0; a < glyphs.size(); ++a) {
        // Starting at a + 1 compares each pair once and never a glyph with itself.
        for (std::size_t b = a + 1; b < glyphs.size(); ++b) {
            ExpectApart(*glyphs[a], *glyphs[b],
                        fmt::format("{} and {}", kWeaponTypeNames.names[a], kWeaponTypeNames.names[b]));
            // Counts the pairs that outline alone tells apart, with the same 0.15 as ExpectApart,
            // for the stricter total after the loops.
            bySilhouette += MaskDifference(*glyphs[a], *glyphs[b]) > 0.15;
            ++pairs;
        }
    }
    // Shape first: colour may settle only a few pairs of round glyphs.
    EXPECT_GE(bySilhouette, pairs - 10);
    std::vector<std::unique_ptr<SpritePainter>> perks;
    for (std::size_t i = 0; i < kPerkTypeNames.Count(); ++i) {
        perks.push_back(std::make_unique<SpritePainter>(96, 96));
        // Perks need only differ in pairs; there is no limit here on how many of them rely on
        // colour.
        PaintPerkGlyph(*perks.back(), static_cast<PerkType>(i), {0, 0, 96, 96});
    }
    for (std::size_t a = 0; a < perks.size(); ++a) {
        for (std::size_t b = a + 1; b < perks.size(); ++b) {
            ExpectApart(*perks[a], *perks[b],
                        fmt::format("{} and {}", kPerkTypeNames.names[a], kPerkTypeNames.names[b]));
        }
    }
}

TEST(BoardArtLooks, WholeGearPicturesDifferByWeaponAndByLevel) {
    auto rocket1 = Paint(sprites::WeaponGearPicture(WeaponType::Rocket, 1));
    auto torpedo1 = Paint(sprites::WeaponGearPicture(WeaponType::Torpedo, 1));
    auto rocket4 = Paint(sprites::WeaponGearPicture(WeaponType::Rocket, 4));
    // Both wheels share most of their pixels and differ in the middle, so a small share of the
    // canvas is already a clear difference.
    EXPECT_GT(ColourDifference(*rocket1, *torpedo1), 0.03);
    EXPECT_GT(ColourDifference(*rocket1, *rocket4), 0.01) << "level written and stars";
    auto plus2 = Paint(sprites::NumberGearPicture(2));
    auto plus4 = Paint(sprites::NumberGearPicture(4));
    // Here the body itself changes colour, which covers far more of the canvas, so the limit is
    // much higher.
    EXPECT_GT(ColourDifference(*plus2, *plus4), 0.2) << "another number, another body colour";
}

TEST(BoardArtLooks, TheBlackGearIsFarDarkerThanEveryBody) {
    auto black = Paint(sprites::GearBlack());
    const double dark = MeanLuma(*black);
    std::vector<std::string> bodies = {sprites::GearBodyWeapon(), sprites::GearBodyRare(),
                                       sprites::GearBodyPerk()};
    for (int i = 0; i < 8; ++i) bodies.push_back(sprites::GearBodyNumber(i));
    for (const auto& name : bodies) {
        auto body = Paint(name);
        // With a body at a mean brightness of 100, the black gear has to stay below 60.
        EXPECT_LT(dark, MeanLuma(*body) * 0.6) << name;
        // Also stops a blank picture from passing as dark: MeanLuma returns 0 when it finds no
        // opaque pixel.
        EXPECT_NEAR(CountOpaque(*black), CountOpaque(*body), 40) << "same wheel, only darker: " << name;
    }
}

TEST(BoardArtLooks, StarsUnderAGearCountLevelMinusOne) {
    // Level 1 shows none ... level 4 three, on their own and on the whole picture's lower band.
    for (int level = 1; level <= 4; ++level) {
        auto stars = Paint(sprites::GearStars(level));
        // Counting patches works only while the stars stand apart. Stars that touch would merge
        // into one patch and the count would fall short.
        EXPECT_EQ(CountGoldBlobs(*stars), level - 1) << "level " << level;
        auto level1 = Paint(sprites::GearLevel(level));
        EXPECT_GT(CountOpaque(*level1), 1500) << "the level is written in a badge";
    }
    auto one = Paint(sprites::GearStar());
    EXPECT_EQ(CountGoldBlobs(*one), 1);
}

TEST(BoardArtLooks, MetersGrowWithTheirFillAndTiersFrameTheGear) {
    // Starts below zero so that step 0, which paints nothing, still passes the strict comparison.
    int last = -1;
    // Every fourth step is enough to show growth. The last one must be kMeterSteps itself, since
    // the check after the loop takes its count as that of a full meter.
    for (int k = 0; k <= kMeterSteps; k += 4) {
        auto m = Paint(fmt::format("gear/meter/{}", k));
        const int n = CountOpaque(*m);
        EXPECT_GT(n, last) << "step " << k;
        last = n;
    }
    auto full = Paint(sprites::GearMeterFull());
    // Allows 5 percent either way between the separate full picture and the last step.
    EXPECT_NEAR(CountOpaque(*full), last, last / 20);

    // Just outside the teeth, straight up: the frame's ring.
    const int x = kGearCanvasPx / 2, y = kGearCanvasPx / 2 - static_cast<int>(kGearTipRadiusPx + 7.0f);
    auto mid = Paint(sprites::GearRing(WeaponTier::Mid));
    auto rare = Paint(sprites::GearRing(WeaponTier::Rare));
    auto body = Paint(sprites::GearBodyWeapon());
    const std::uint32_t m = mid->PixelAt(x, y), r = rare->PixelAt(x, y);
    EXPECT_EQ(Alpha(m), 255u);
    // Shift 8 is green and 16 is red, so green must lead by more than 40. The next check does the
    // same for blue over green.
    EXPECT_GT((m >> 8) & 0xff, ((m >> 16) & 0xff) + 40) << "green";
    EXPECT_GT(r & 0xff, ((r >> 8) & 0xff) + 40) << "violet";
    // Tested at the same point as the rings. Some faint spill from the body is allowed there, but
    // not a tooth that would cover the frame.
    EXPECT_LT(Alpha(body->PixelAt(x, y)), 60u) << "the teeth end inside the frame";
    // The rare frame glows beyond its ring and carries studs the mid one lacks.
    EXPECT_GT(CountOpaque(*rare, 16), CountOpaque(*mid, 16) * 3 / 2);
    // Two rows from the top of the canvas, where the rare frame's glow must still be stronger than
    // whatever the mid one leaves.
    EXPECT_GT(Alpha(rare->PixelAt(x, 2)), Alpha(mid->PixelAt(x, 2)));
}

TEST(BoardArtLooks, AThumbCanGrabAGearAndTheMotorArmReachesItsNeighbour) {
    // 120 canvas pixels is the smallest target a thumb hits on a 6-inch phone at 1080x1920.
    EXPECT_GE(2.0f * kGearTipRadiusPx, 120.0f);
    // Centres of neighbouring cells lie kCellPx apart, so this keeps at least 16 pixels between
    // the tip circles of two gears side by side.
    EXPECT_LE(2.0f * kGearTipRadiusPx + 16.0f, static_cast<float>(kCellPx)) << "room between neighbours";
    // The constant and the formula must agree. Changing the tip radius may therefore call for a
    // new kGearTeeth.
    EXPECT_EQ(kGearTeeth, TeethForRadius(kGearTipRadiusPx));
    EXPECT_GT(TeethForRadius(120.0f), TeethForRadius(60.0f));
    auto arm = Paint(sprites::MotorArm());
    const engine::SpriteSpec spec = BoardSpriteSpec(sprites::MotorArm());
    // The arm turns about the middle of its canvas, so its reach is measured from there.
    const int cx = spec.width / 2, cy = spec.height / 2;
    EXPECT_EQ(Alpha(arm->PixelAt(cx, cy - static_cast<int>(kMotorArmReachPx))), 255u)
        << "the striker, straight up";
    // The same distance to the right must be empty. This shows that the arm points one way and
    // that the check above did not hit something round.
    EXPECT_EQ(Alpha(arm->PixelAt(cx + static_cast<int>(kMotorArmReachPx), cy)), 0u);
    // Half a cell from the motor's centre is the shared edge, so any longer reach ends inside the
    // neighbour.
    EXPECT_GT(kMotorArmReachPx, kCellPx * 0.5f) << "the tip passes over the next cell";
}

TEST(BoardArtLooks, ProjectilesFlyTipFirstAlongX) {
    // A knife is long; lying along +x it is wider than tall.
    auto knife = Paint(sprites::Projectile(WeaponType::Knife));
    // Start values lie outside the canvas on the wrong side, so the first solid pixel replaces all
    // four.
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (int y = 0; y < knife->Height(); ++y) {
        for (int x = 0; x < knife->Width(); ++x) {
            if (Alpha(knife->PixelAt(x, y)) < 128) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
        }
    }
    // Compares the extent of the solid pixels: one that is 60 long may be at most 29 high.
    EXPECT_GT(maxX - minX, 2 * (maxY - minY));
}

// ---------------------------------------------------------------------------------------------- sheets

// Paints `src` onto `cr` with its centre at `at`, scaled and turned.
void Blit(cairo_t* cr, SpritePainter& src, double x, double y, double scale = 1.0, double degrees = 0.0) {
    // The surface borrows the painter's pixels without copying them, so src must stay alive until
    // the drawing is done. The const_cast only satisfies cairo's signature; the pixels are used as
    // a source and read, not written.
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(const_cast<unsigned char*>(src.Pixels()), CAIRO_FORMAT_ARGB32,
                                            src.Width(), src.Height(), src.Stride());
    cairo_save(cr);
    // Cairo applies these to the picture in reverse order: it is scaled first, then turned, then
    // moved. Rotating before translating would swing the picture around the corner of the sheet.
    cairo_translate(cr, x, y);
    cairo_rotate(cr, degrees * 3.14159265358979 / 180.0);
    cairo_scale(cr, scale, scale);
    // Moves the picture's middle to the origin, so scaling and turning happen about its centre.
    cairo_set_source_surface(cr, s, -src.Width() * 0.5, -src.Height() * 0.5);
    cairo_paint(cr);
    // Also puts back the previous source, so the context no longer refers to pixels that may be
    // freed as soon as the caller drops src.
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

void BlitName(cairo_t* cr, std::string_view name, double x, double y, double degrees = 0.0) {
    // An empty name stands for a layer that is absent, such as the ring of a normal gear. Paint
    // would report it as a failure.
    if (name.empty()) return;
    auto p = Paint(name);
    Blit(cr, *p, x, y, 1.0, degrees);
}

// The layers of a gear on the board, as the board stacks them.
void BoardGear(cairo_t* cr, double x, double y, std::string_view body, std::string_view hub,
               std::string_view ring, int level, float meter, double turn) {
    BlitName(cr, ring, x, y);
    // Only the wheel turns. The ring, hub, meter and level stay upright, so the picture and the
    // writing remain readable at any angle.
    BlitName(cr, body, x, y, turn);
    BlitName(cr, hub, x, y);
    // A negative fill means no meter at all, while 0 still draws the empty track. In the same way,
    // level 0 below leaves out both stars and badge.
    if (meter >= 0.0f) {
        BlitName(cr, sprites::GearMeterTrack(), x, y);
        BlitName(cr, sprites::GearMeter(meter), x, y);
    }
    if (level > 0) {
        BlitName(cr, sprites::GearStars(level), x, y);
        BlitName(cr, sprites::GearLevel(level), x, y);
    }
}

void Caption(SpritePainter& sheet, std::string_view text, double x, double y) {
    sheet.Label(text, {static_cast<float>(x), static_cast<float>(y)}, 22.0f, Palette::Mist, false);
}

void SaveSheet(SpritePainter& sheet, const std::filesystem::path& path) {
    // Copies into tightly packed rows through PixelAt, because a painter's own rows are addressed
    // by a stride. An ASSERT in a helper leaves only the helper, so the calling test carries on
    // after a failed save.
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(sheet.Width() * sheet.Height()));
    for (int y = 0; y < sheet.Height(); ++y) {
        for (int x = 0; x < sheet.Width(); ++x)
            argb[static_cast<std::size_t>(y * sheet.Width() + x)] = sheet.PixelAt(x, y);
    }
    ASSERT_TRUE(engine::SavePng(argb, sheet.Width(), sheet.Height(), path.string()));
}

// A copy at half size: how a 1080-pixel-wide canvas looks on a small phone.
void SaveWithHalf(SpritePainter& sheet, const std::filesystem::path& dir, const std::string& stem) {
    SaveSheet(sheet, dir / (stem + ".png"));
    SpritePainter half(sheet.Width() / 2, sheet.Height() / 2);
    cairo_t* cr = half.Context();
    // The scale has to be set before the source. Cairo fixes a source to the transform in force
    // when it is set, so the other order would copy the sheet at full size.
    cairo_scale(cr, 0.5, 0.5);
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(const_cast<unsigned char*>(sheet.Pixels()), CAIRO_FORMAT_ARGB32,
                                            sheet.Width(), sheet.Height(), sheet.Stride());
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(s);
    SaveSheet(half, dir / (stem + "_540.png"));
}

class BoardArtSheets : public testing::GameTest {};

TEST_F(BoardArtSheets, ContactSheetsPaintAndAreKeptWhenAsked) {
    StartGame();
    const WeaponTiers tiers = CatalogueTiers(runtime->Get<GameContent>().Weapons());
    // Null when the variable is not set. The sheets are painted either way, so the painting code
    // is exercised on every run and only the saving is optional.
    const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");

    // Sheet 1: every weapon, at a level that runs 1..4 along the rows, as whole pictures with their tiers.
    constexpr int kCol = 216, kRow = 236;
    // Five columns of 216 fill the 1080 width, and six rows leave room for 30 weapons. More than
    // that would run off the bottom.
    SpritePainter weapons(1080, 6 * kRow + 20);
    weapons.RoundedRect({0, 0, 1080, static_cast<float>(weapons.Height())}, 0,
                        engine::Fill::Solid(Palette::Ink));
    for (std::size_t i = 0; i < kWeaponTypeNames.Count(); ++i) {
        const auto t = static_cast<WeaponType>(i);
        // Weapon 7 falls in column 2 of row 1, so its centre is at x 540 and y 346.
        const double x = kCol * (i % 5) + kCol * 0.5, y = kRow * (i / 5) + 110;
        // Five columns against four levels shift the level by one per row: row 0 starts at level
        // 1, row 1 at level 2.
        auto p = Paint(sprites::WeaponGearPicture(t, static_cast<int>(i % 4) + 1), tiers);
        Blit(weapons.Context(), *p, x, y);
        Caption(weapons, kWeaponTypeNames.names[i], x, y + 112);
    }

    // Sheet 2: a board in play, with every state, then numbers, perks and projectiles.
    SpritePainter board(1080, 1900);
    cairo_t* cr = board.Context();
    board.RoundedRect({0, 0, 1080, 1900}, 0, engine::Fill::Solid(Palette::Ink));
    // Four columns centred on x 540. left is the outer edge of column 0, whereas top is already
    // the centre line of row 0, so only columns add half a pitch.
    const double pitch = kCellPx, left = 540 - 2 * pitch, top = 40 + pitch * 0.5;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const double x = left + pitch * (col + 0.5), y = top + pitch * row;
            const bool locked = row == 2 && col == 3, lit = row == 2 && col == 2;
            BlitName(cr,
                     locked ? sprites::CellLocked()
                     : lit  ? sprites::CellHighlight()
                            : sprites::Cell(),
                     x, y);
        }
    }
    // Centre of a cell, by the same formula as the loop above, so that gears land on the cells
    // drawn there.
    auto at = [&](int col, int row) { return std::pair{left + pitch * (col + 0.5), top + pitch * row}; };
    board.Label("120", {static_cast<float>(at(3, 2).first), static_cast<float>(at(3, 2).second + 52)}, 40.0f,
                Palette::Gold, true, 3.0f, Palette::Outline);
    {
        auto [x, y] = at(1, 1);
        BlitName(cr, sprites::MotorBase(), x, y);
        BlitName(cr, sprites::MotorMeterTrack(), x, y);
        BlitName(cr, sprites::MotorMeter(0.62f), x, y);
        BlitName(cr, sprites::MotorArm(), x, y, 35.0);
    }
    using WT = WeaponType;
    auto weaponGear = [&](int col, int row, WT t, int level, float meter, bool connected) {
        auto [x, y] = at(col, row);
        const WeaponTier tier = tiers[static_cast<std::size_t>(t)];
        // Being disconnected outranks the tier: such a gear gets the black body but keeps the ring
        // of its tier.
        const std::string body = !connected                 ? sprites::GearBlack()
                                 : tier == WeaponTier::Rare ? sprites::GearBodyRare()
                                                            : sprites::GearBodyWeapon();
        BoardGear(cr, x, y, body, sprites::GearWeaponHub(t), sprites::GearRing(tier), level, meter, 11.25);
    };
    // The first four stand directly above, left, right and below the motor in cell (1, 1). The
    // knife is cut off, so it is black and has no meter.
    weaponGear(1, 0, WT::Rocket, 2, 0.4f, true);
    weaponGear(0, 1, WT::Arrow, 1, 0.8f, true);
    weaponGear(2, 1, WT::Nuke, 4, 1.0f, true);
    weaponGear(1, 2, WT::Boomerang, 3, 0.15f, true);
    weaponGear(3, 1, WT::Knife, 1, -1.0f, false);
    {
        auto [x, y] = at(0, 0);
        BoardGear(cr, x, y, sprites::GearBodyNumber(2), sprites::GearNumberHub(4), "", 0, -1.0f, 0.0);
        BlitName(cr, sprites::GearScrews(), x, y);
    }
    {
        auto [x, y] = at(2, 0);
        BoardGear(cr, x, y, sprites::GearBodyPerk(), sprites::GearPerkHub(PerkType::Health), "", 2, 0.6f,
                  0.0);
        BlitName(cr, sprites::GearReady(), x, y);
    }
    {
        auto [x, y] = at(0, 2);
        BoardGear(cr, x, y, sprites::GearBlack(), sprites::GearWeaponHub(WT::SawBlade),
                  sprites::GearRing(tiers[static_cast<std::size_t>(WT::SawBlade)]), 1, -1.0f, 0.0);
        BlitName(cr, sprites::GearRv(), x, y);
    }
    // A dragged gear over the highlighted cell, a little lifted.
    {
        auto [x, y] = at(2, 2);
        // Drawn after every cell and gear of the board so that it lies on top. Y grows downwards,
        // so the minus lifts it.
        BoardGear(cr, x + 14, y - 18, sprites::GearBodyWeapon(), sprites::GearWeaponHub(WT::Bullet), "", 1,
                  -1.0f, 0.0);
    }
    // Running height for the rows below the board. Each block adds its own height before the next
    // one, so a taller block means a larger step after it.
    double y0 = top + pitch * 2 + 140;
    BlitName(cr, sprites::Sell(), 300, y0 + 20);
    BlitName(cr, sprites::SellHighlight(), 780, y0 + 20);
    board.Label("+18", {410, static_cast<float>(y0 + 70)}, 40.0f, Palette::Gold, true, 3.0f,
                Palette::Outline);
    y0 += 230;
    for (int i = 0; i < 7; ++i) {
        const double x = 80 + 153 * i;
        // Numbers 1, 2, 4 up to 64. Seven pictures at 153 pixels apart end at x 998, inside the
        // sheet.
        auto p = Paint(sprites::NumberGearPicture(1 << i));
        Blit(cr, *p, x, y0, 0.75);
    }
    y0 += 170;
    for (int i = 0; i < 7; ++i) {
        const double x = 80 + 153 * i;
        auto p = Paint(sprites::PerkGearPicture(static_cast<PerkType>(i), i % 4 + 1));
        Blit(cr, *p, x, y0, 0.75);
        Caption(board, kPerkTypeNames.names[static_cast<std::size_t>(i)], x, y0 + 84);
    }
    y0 += 170;
    for (std::size_t i = 0; i < kWeaponTypeNames.Count(); ++i) {
        // Fifteen to a row, the last one at x 992; number 15 starts a second row 80 pixels lower.
        const double x = 40 + 68 * (i % 15), y = y0 + 80 * (i / 15);
        auto p = Paint(sprites::Projectile(static_cast<WeaponType>(i)));
        Blit(cr, *p, x, y, 0.66);
    }
    y0 += 180;
    for (int k = 0; k <= 4; ++k) {
        const double x = 110 + 210 * k;
        // Fills of 0, a quarter, half, three quarters and full. The first gear gets level 1
        // instead of 0, because level 0 would hide its badge.
        BoardGear(cr, x, y0 + 60, sprites::GearBodyWeapon(), sprites::GearWeaponHub(WT::Sword),
                  sprites::GearRing(WeaponTier::Mid), k == 0 ? 1 : k, k / 4.0f, 0.0);
    }

    EXPECT_GT(CountOpaque(weapons), 1080 * 600);
    if (keep) {
        const std::filesystem::path dir(keep);
        std::filesystem::create_directories(dir);
        SaveWithHalf(weapons, dir, "board_art_weapons");
        SaveWithHalf(board, dir, "board_art_board");
    }
}

TEST_F(BoardArtSheets, TheRuntimeStacksAGearsLayersOnOneCentre) {
    // Drawn by the engine, not by hand: layers placed at one position at their own size must meet.
    StartRuntime();
    // StartRuntime alone does not install the game, so the sprites are registered by hand before
    // any are looked up.
    RegisterSprites(runtime->Get<engine::SpriteLibrary>());
    auto& library = runtime->Get<engine::SpriteLibrary>();
    engine::Entity* eye = runtime->CreateEntity("camera");
    // This is half the visible height: 1920 pixels over 19.2 units. The pixel checks below add
    // kCellPx directly to screen positions, so they depend on this scale.
    eye->AddComponent<engine::Camera>()->orthographicSize = 9.6f;  // 100 output pixels a unit at 1080x1920
    // Each layer takes the next order, so the order of the calls is the stacking order. Moving a
    // place call changes what covers what.
    int order = 0;
    auto place = [&](const std::string& name, glm::vec2 at, float degrees = 0.0f) {
        engine::Entity* e = runtime->CreateEntity(name);
        e->SetPosition({at.x, at.y, 0.0f});
        e->SetRotation(degrees);
        auto* r = e->AddComponent<engine::SpriteRenderer>(library.Get(name));
        r->orderInLayer = order++;
    };
    const float pitch = kCellPx / kBoardPixelsPerUnit;
    for (int col = -1; col <= 1; ++col) place(sprites::Cell(), {col * pitch, 0.0f});
    place(sprites::MotorBase(), {-pitch, 0.0f});
    place(sprites::MotorMeterTrack(), {-pitch, 0.0f});
    place(sprites::MotorMeter(0.3f), {-pitch, 0.0f});
    place(sprites::GearRing(WeaponTier::Rare), {0.0f, 0.0f});
    // Turned by half a tooth pitch. The checks below on the hub must hold whatever the angle of
    // the wheel.
    place(sprites::GearBodyRare(), {0.0f, 0.0f}, 360.0f / kGearTeeth * 0.5f);
    place(sprites::GearNumberHub(), {0.0f, 0.0f});
    place(sprites::GearStars(3), {0.0f, 0.0f});
    place(sprites::GearLevel(3), {0.0f, 0.0f});
    place(sprites::GearBlack(), {pitch, 0.0f});
    place(sprites::GearNumberHub(8), {pitch, 0.0f});
    place(sprites::MotorArm(), {-pitch, 0.0f}, 180.0f);

    const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
    // This test saves its picture on every run, so an unset or empty variable falls back to the
    // test's own data directory.
    const std::filesystem::path dir = keep && *keep ? std::filesystem::path(keep) : dataDir.Path();
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 2, (dir / "board_art_in_engine.png").string(),
                                                   {1080, 1920}));
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    // An ASSERT, because everything below indexes into px and would read out of range if it stayed
    // empty.
    ASSERT_TRUE(runtime->Get<engine::RenderSystem>().GetRenderer().ReadPixels(px, w, h));
    ASSERT_EQ(w, 1080);
    auto luma = [&](int x, int y) {
        const std::uint32_t c = px[static_cast<std::size_t>(y * w + x)];
        return 0.3 * ((c >> 16) & 0xff) + 0.59 * ((c >> 8) & 0xff) + 0.11 * (c & 0xff);
    };
    // Middle of the 1080 by 1920 output, where the world origin appears. Rows count downwards, so
    // minus y is up.
    const int cx = 540, cy = 960;
    // In all four directions from the position, the hub's dark well ends at its bright bezel at the
    // same distance: the hub sits on the wheel's centre, where the position is.
    const int dirs[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    std::vector<int> wellEdge;
    for (const auto& d : dirs) {
        // Walks outwards until the brightness reaches 80. The limit on r ends the walk even if it
        // meets no bright edge.
        int r = 20;
        while (r < 80 && luma(cx + d[0] * r, cy + d[1] * r) < 80.0) ++r;
        wellEdge.push_back(r);
    }
    for (const int r : wellEdge) {
        // A hub off centre shortens one walk and lengthens the opposite one. A shift of 3 pixels
        // upwards would leave both the upper and the lower walk outside the tolerance.
        EXPECT_NEAR(r, kGearHubRadiusPx - 6.0f, 2.5f);
    }
    EXPECT_GT(luma(cx, cy - static_cast<int>(kGearTipRadiusPx + 7.0f)), 90.0) << "the rare ring above";
    // The black gear beside it is darker than the rare one at the same place on its rim.
    const int rim = static_cast<int>(kGearTipRadiusPx * 0.9f);
    // Both points lie near the left rim of their wheel, one cell apart. The added 1.0 allows for
    // tiny differences in rendering.
    EXPECT_LT(luma(cx + kCellPx - rim, cy), luma(cx - rim + 10, cy) + 1.0);
    // The arm, turned half a revolution, points down: its striker lies below the motor, nothing above.
    const int mx = cx - kCellPx, reach = static_cast<int>(kMotorArmReachPx);
    EXPECT_GT(luma(mx, cy + reach), 80.0);
    // The spot the striker would cover without the turn. It must show the dark background, or the
    // rotation has not been applied.
    EXPECT_LT(luma(mx, cy - reach), 40.0);
}

}  // namespace
}  // namespace game::art
