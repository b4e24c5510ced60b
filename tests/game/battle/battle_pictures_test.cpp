// The battle's pictures drawn by the software renderer through their painters: a contact sheet of every
// fighter in every pose, one of the huts, shots, effects, panels and pipe, and each map's scenery with
// its own enemies. Set COGSTORM_SCREENSHOT_DIR to keep the PNGs and look at them.
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_painter.h"
#include "game/art/art.h"
#include "game/art/battle_art.h"
#include "game/art/fighter_art.h"
#include "game/art/palette.h"
#include "game/battle/effect_painter.h"
#include "game/battle/fighter_painter.h"
#include "game/battle/health_bar_painter.h"
#include "game/battle/hut_painter.h"
#include "game/battle/pipe_painter.h"
#include "game/battle/projectile_painter.h"
#include "game/battle/scenery_painter.h"
#include "game/content/game_content.h"
#include "tests/game/game_test_support.h"
#include "tests/game/picture_support.h"

#include <cstdlib>
#include <set>

namespace game {
namespace {

using art::FighterPose;
using testing::GameTest;

// Nine kinds, each giving one row of the contact sheet and one outline to compare; the hero is
// added separately by both users, making ten looks.
constexpr std::array<CharacterType, 9> kEnemies{
    CharacterType::Melee,      CharacterType::Shooter,        CharacterType::MeleeMid,
    CharacterType::ShooterMid, CharacterType::BossMelee,      CharacterType::BossArcher,
    CharacterType::MegaBoss,   CharacterType::MegaBossArcher, CharacterType::FlyingTroop};

struct Shown {
    FighterPose pose;
    int frame;
};
// The sheet's columns from left to right. The second pair of outer braces belongs to the array
// inside std::array and is needed because the elements are braced lists themselves.
constexpr std::array<Shown, 9> kSheetPoses{{{FighterPose::Idle, 0},
                                            {FighterPose::Walk, 0},
                                            {FighterPose::Walk, 2},
                                            {FighterPose::Attack, 0},
                                            {FighterPose::Attack, 1},
                                            {FighterPose::Attack, 2},
                                            {FighterPose::Hit, 0},
                                            {FighterPose::Death, 1},
                                            {FighterPose::Death, 2}}};

// Turns a frame number into a pose time that falls in the middle of that frame, so rounding cannot
// tip it into a neighbour: frame 2 gives 2.5 frame lengths. Hit ignores the frame and starts at
// zero.
float PoseTimeOf(FighterPose pose, int frame) {
    switch (pose) {
        case FighterPose::Idle:
            return (frame + 0.5f) * FighterPainter::kIdleFrame;
        case FighterPose::Walk:
            return (frame + 0.5f) * FighterPainter::kWalkFrame;
        case FighterPose::Attack:
            return (frame + 0.5f) * FighterPainter::kAttackFrame;
        case FighterPose::Death:
            return (frame + 0.5f) * FighterPainter::kDeathFrame;
        case FighterPose::Hit:
            return 0.0f;
    }
    // Reached only by a value outside the cases above; it keeps every path returning something.
    return 0.0f;
}

class BattlePictures : public GameTest {
protected:
    // The base set-up and StartRuntime must come first, since the lines after them reach through
    // runtime. Sprites are registered before a test adds its painters.
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        art::RegisterSprites(runtime->Get<engine::SpriteLibrary>());
        // This colour shows wherever nothing is painted, and the scrolling test tells bare pixels
        // by it.
        runtime->Get<engine::RenderSystem>().groundColor = art::Palette::Ink;
        // Half the view's height in world units: 1920 pixels over 19.2 units is 100 pixels a unit,
        // so a 1080 pixel wide picture spans x -5.4 to 5.4.
        runtime->CreateEntity("camera")->AddComponent<engine::Camera>()->orthographicSize = 9.6f;
    }
    std::string PicturePath(const std::string& name) { return testing::PicturePath(dataDir.Path(), name); }
    template <class T>
    T* Put(glm::vec2 at, int layer = 5) {
        // Each piece gets an entity of its own, placed before its painter is added. The runtime
        // makes both, so the returned pointer is only for setting fields and is no use once the
        // runtime is replaced. T needs a sortingLayer.
        engine::Entity* e = runtime->CreateEntity("piece");
        e->SetPosition({at.x, at.y, 0.0f});
        T* t = e->AddComponent<T>();
        t->sortingLayer = layer;
        return t;
    }
    // Poses a fighter by time, not by frame: PoseTimeOf picks the moment and autoAdvance stays off
    // to hold it there.
    FighterPainter* Fighter(glm::vec2 at, const std::string& look, FighterPose pose, int frame, float scale,
                            bool left) {
        auto* f = Put<FighterPainter>(at, 6);
        f->look = look;
        f->pose = pose;
        f->poseTime = PoseTimeOf(pose, frame);
        f->scale = scale;
        f->facingLeft = left;
        f->autoAdvance = false;  // the picture shows exactly the frame asked for
        return f;
    }
    // Fill and value are set independently, so a caller that wants the number to agree with the
    // bar must work out both. The offset is cleared so that the given point is the bar's own
    // place.
    HealthBarPainter* Bar(glm::vec2 at, float fill, float value, float armour, bool boss, bool player) {
        auto* b = Put<HealthBarPainter>(at, 8);
        b->fill = fill;
        b->value = value;
        b->armour = armour;
        b->boss = boss;
        b->playerSide = player;
        b->offset = {0.0f, 0.0f};
        return b;
    }
    // The map number indexes four name tables unchecked, so it must be a valid index in each.
    // Layer 0 puts the scenery behind the rest: huts 2, pipe 3, tokens 4, fighters 6, shots 7,
    // bars and effects 8.
    SceneryPainter* Scenery(int map) {
        auto* s = Put<SceneryPainter>({0.0f, 0.0f}, 0);
        s->sky = fmt::format("sky.{}", art::kSkyNames[static_cast<std::size_t>(map)]);
        s->background = fmt::format("bg.{}", art::kBgNames[static_cast<std::size_t>(map)]);
        s->ground = fmt::format("ground.{}", art::kGroundNames[static_cast<std::size_t>(map)]);
        s->path = fmt::format("path.{}", art::kPathNames[static_cast<std::size_t>(map)]);
        return s;
    }
    // A fight on map `map`: the hero with the pipe on the left, that map's enemies coming from the right,
    // shots in the air and a hut behind them.
    void BattleScene(int map) {
        Scenery(map);
        const float feet = SceneryPainter::kFootLineY;
        const std::string theme(art::kFighterThemes[static_cast<std::size_t>(map)]);
        // The pipe stands at the origin, so its waypoints read as world points. The two tokens are
        // placed by hand on its legs: x -4.1 lies on the level one at y 2.75, and y 3.3 on the
        // last upright one at x -4.85. Moving a waypoint means moving them too.
        auto* pipe = Put<PipePainter>({0, 0}, 3);
        pipe->waypoints = {{-3.4f, 2.35f, 0}, {-3.4f, 2.75f, 0}, {-4.85f, 2.75f, 0}, {-4.85f, 3.9f, 0}};
        Put<TokenPainter>({-4.1f, 2.75f}, 4)->sprite = "bullet.Arrow";
        Put<TokenPainter>({-4.85f, 3.3f}, 4)->sprite = "bullet.Rocket";
        Fighter({-4.2f, feet}, "hero.1", FighterPose::Attack, 1, 1.0f, false);
        Bar({-4.2f, feet + 1.2f}, 0.8f, 160, 25, false, true);
        auto* hut = Put<HutPainter>({4.4f, feet + 0.25f}, 2);
        hut->sprite = fmt::format("hut.{}", art::kHutNames[static_cast<std::size_t>(map)]);
        hut->scale = 0.9f;
        Bar({4.4f, feet + 1.85f}, 0.65f, 260, 0, false, false);
        struct Foe {
            CharacterType type;
            float x;
            FighterPose pose;
            int frame;
            float scale;
            float fill;
        };
        // The kinds are spread along x with mixed poses, sizes and health, so one picture shows
        // many states at once. The first stands within reach of the hero at x -4.2.
        const Foe foes[] = {{CharacterType::Melee, -2.9f, FighterPose::Attack, 1, 1.0f, 0.4f},
                            {CharacterType::MeleeMid, -1.5f, FighterPose::Walk, 1, 1.1f, 1.0f},
                            {CharacterType::Shooter, 0.3f, FighterPose::Attack, 0, 1.0f, 0.7f},
                            {CharacterType::BossMelee, 1.9f, FighterPose::Walk, 3, 1.55f, 0.9f},
                            {CharacterType::FlyingTroop, -0.6f, FighterPose::Walk, 0, 0.9f, 1.0f},
                            {CharacterType::ShooterMid, 3.3f, FighterPose::Hit, 0, 1.05f, 0.5f}};
        for (const Foe& f : foes) {
            auto* p = Fighter({f.x, feet}, art::sprites::FighterLook(theme, f.type), f.pose, f.frame, f.scale,
                              true);
            // The flash goes with the Hit pose that this kind has in the table above.
            if (f.type == CharacterType::ShooterMid) p->hitFlash = 0.6f;
            // The bar's height grows with the figure, plus a fixed gap of 0.15. BossMelee at scale
            // 1.55 gets 1.05 * 1.55 + 0.15, about 1.78 above the feet; the flyer has a taller base
            // of 1.4.
            const float top = f.type == CharacterType::FlyingTroop ? 1.4f : 1.05f;
            Bar({f.x, feet + top * f.scale + 0.15f}, f.fill, 60 * f.fill * f.scale, 0, IsBoss(f.type), false);
        }
        // Places one shot and gives it a past, because a painter that has only just appeared has
        // no path behind it to draw a trail along.
        auto shot = [&](glm::vec2 at, const char* sprite, float turn, TrailKind trail) {
            auto* s = Put<ProjectilePainter>(at, 7);
            s->sprite = sprite;
            s->rotation = turn;
            s->trail = trail;
            // Seed the trail along where it came from.
            for (int i = 6; i >= 0; --i) {
                // Walks the shot forward in steps of 0.18 from 1.08 behind its place, i = 0
                // landing exactly on it. Dividing by 57.3 turns degrees into radians: the arrow
                // turned 180 comes from the right, x 0.08 to -1.0.
                s->GetEntity().SetPosition({at.x - 0.18f * i * std::cos(turn / 57.3f),
                                            at.y - 0.18f * i * std::sin(turn / 57.3f), 0.0f});
                // Called by hand after each move so that the painter sees every point on the way,
                // with no frame run in between.
                s->OnLateUpdate();
            }
        };
        shot({-3.3f, feet + 1.5f}, "bullet.Rocket", -8.0f, TrailKind::Smoke);
        shot({-1.2f, feet + 1.9f}, "bullet.IceBall", -20.0f, TrailKind::Ice);
        shot({-1.0f, feet + 0.75f}, "bullet.Arrow", 180.0f, TrailKind::None);
        auto* boom = Put<EffectPainter>({-2.9f, feet + 0.5f}, 8);
        boom->Play(EffectKind::Explosion, 1.3f, 0.5f);
        // Set after Play, so that nothing Play does to the time can undo it; with autoAdvance off
        // the blast stays at this moment.
        boom->time = 0.12f;
        boom->autoAdvance = false;
    }
    // The tests ask for this only after a frame has been run, since it counts the colours of a
    // drawn picture.
    std::size_t Colours() { return testing::DistinctColours(*runtime); }
};

TEST_F(BattlePictures, EveryFighterInEveryPose) {
    BattleScene(0);
    // Below the field: one row per look, one column per pose, all at one size so the poses compare.
    std::vector<std::string> looks;
    for (CharacterType t : kEnemies) looks.push_back(art::sprites::FighterLook("valley", t));
    looks.push_back(art::sprites::HeroLook(2));
    for (std::size_t row = 0; row < looks.size(); ++row) {
        for (std::size_t col = 0; col < kSheetPoses.size(); ++col) {
            // Nine columns run from x -4.8 to 4.8 and ten rows from y 1.6 down to -8.48, which
            // fits the view of 5.4 by 9.6 either side of the centre. Another column or row needs
            // tighter spacing.
            const glm::vec2 at{-4.8f + 1.2f * static_cast<float>(col),
                               1.6f - 1.12f * static_cast<float>(row)};
            Fighter(at, looks[row], kSheetPoses[col].pose, kSheetPoses[col].frame, 0.78f, false);
        }
    }
    ASSERT_TRUE(
        engine::RunFramesAndSaveScreenshot(*runtime, 1, PicturePath("battle_contact_sheet"), {1080, 1920}));
    // A low bar that tells a full sheet from an empty or mostly bare one; it does not judge how
    // the figures look.
    EXPECT_GT(Colours(), 2000u);
}

TEST_F(BattlePictures, HutsShotsEffectsPanelsAndThePipe) {
    Scenery(1);
    const float feet = SceneryPainter::kFootLineY;
    for (int h = 0; h < 4; ++h) {
        // Four huts stand 2.0 apart from x -4.3 to 1.7, leaving the right side for the destroyed
        // one at 4.3.
        auto* hut = Put<HutPainter>({-4.3f + 2.0f * h, feet + 0.3f}, 2);
        hut->sprite = fmt::format("hut.{}", art::kHutNames[static_cast<std::size_t>(h)]);
        hut->scale = 0.8f;
        hut->autoAdvance = false;
        if (h == 1) hut->hitFlash = 0.7f;
    }
    auto* fallen = Put<HutPainter>({4.3f, feet + 0.3f}, 2);
    fallen->sprite = "hut.wood";
    fallen->destroyed = true;
    fallen->autoAdvance = false;
    // A fixed moment after the fall; without autoAdvance off, the frame that is run could move it
    // on.
    fallen->destroyedTime = 0.2f;
    // Every weapon's shot, in rows of ten.
    for (std::size_t i = 0; i < kWeaponTypeNames.Count(); ++i) {
        // The remainder picks the column and whole division the row: shot 13 goes to column 3 of
        // row 1, at x -1.65 and y 1.0. The cast below relies on the weapon values running from 0
        // in the name table's order.
        auto* s =
            Put<ProjectilePainter>({-4.8f + 1.05f * static_cast<float>(i % 10), 1.9f - 0.9f * (i / 10)}, 7);
        s->sprite = art::sprites::Projectile(static_cast<WeaponType>(i));
        s->size = 0.6f;
    }
    // Each effect kind through its frames.
    for (std::size_t k = 0; k < art::kEffectNames.size(); ++k) {
        // The name table, the frame counts and EffectKind are matched by index alone, so all three
        // must keep the same order.
        const int frames = art::kEffectFrames[k];
        for (int f = 0; f < frames; ++f) {
            auto* e = Put<EffectPainter>({-4.8f + 1.1f * f, -0.9f - 0.9f * static_cast<float>(k)}, 8);
            e->Play(static_cast<EffectKind>(k), 0.85f, 1.0f);
            e->autoAdvance = false;
            // Aims at the middle of frame f. A looping kind is stepped by 0.09 a frame, while
            // another kind shares 0.79 among its frames: for frame 1 of 4 that is 0.135 or about
            // 0.296. It follows Play so that this time is the one drawn.
            e->time = EffectPainter::Loops(e->kind) ? (f + 0.5f) * 0.09f : (f + 0.5f) / frames * 0.79f;
        }
    }
    // A plain fighter under each status, and the panels.
    const std::array<const char*, 4> states{"frozen", "poisoned", "burning", "flash"};
    for (int i = 0; i < 4; ++i) {
        // The same look, pose and size four times over, so that the status set by i is what
        // differs between them.
        auto* f = Fighter({1.8f + 1.0f * i, -8.4f}, "valley.MeleeMid", FighterPose::Idle, 0, 0.8f, true);
        f->frozen = i == 0;
        f->poisoned = i == 1;
        f->burning = i == 2;
        f->hitFlash = i == 3 ? 0.8f : 0.0f;
        (void)states;
    }
    // Three cases: a full bar on the player's side, a half-filled one with armour, and a nearly
    // empty boss bar with large numbers.
    Bar({1.0f, -5.6f}, 1.0f, 1200, 0, false, true);
    Bar({1.0f, -6.3f}, 0.5f, 45, 30, false, false);
    Bar({3.6f, -6.3f}, 0.15f, 2400, 150, true, false);
    auto* pipe = Put<PipePainter>({0, 0}, 3);
    // Three upright and level turns in one run; the tokens below sit on its level legs at y -9.1
    // and y -8.3.
    pipe->waypoints = {
        {-4.6f, -9.45f, 0}, {-4.6f, -9.1f, 0}, {-1.2f, -9.1f, 0}, {-1.2f, -8.3f, 0}, {1.0f, -8.3f, 0}};
    Put<TokenPainter>({-3.0f, -9.1f}, 4)->sprite = "bullet.NinjaStar";
    Put<TokenPainter>({0.2f, -8.3f}, 4)->sprite = "gear.perk.Health.1";
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 1, PicturePath("battle_contact_sheet_fx"),
                                                   {1080, 1920}));
    EXPECT_GT(Colours(), 2000u);
}

TEST_F(BattlePictures, EachMapsSceneryWithItsOwnEnemies) {
    for (int map = 0; map < 4; ++map) {
        // A new runtime for each map, so that nothing of the last scene is left in the picture.
        // The sprites, ground colour and camera belong to the runtime, which is why the steps of
        // SetUp are repeated here.
        StartRuntime();
        art::RegisterSprites(runtime->Get<engine::SpriteLibrary>());
        runtime->Get<engine::RenderSystem>().groundColor = art::Palette::Ink;
        runtime->CreateEntity("camera")->AddComponent<engine::Camera>()->orthographicSize = 9.6f;
        BattleScene(map);
        // The name carries the map, so the four pictures do not overwrite each other.
        const std::string name =
            fmt::format("battle_map_{}", art::kMapIconNames[static_cast<std::size_t>(map)]);
        ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 1, PicturePath(name), {1080, 1920}));
        EXPECT_GT(Colours(), 1000u) << name;
    }
}

// The strip is covered edge to edge and nothing spills over the top bar or the board, however far the
// field has scrolled; the far layers follow it at their own share.
TEST_F(BattlePictures, TheFieldIsCoveredEdgeToEdgeWhereverItHasScrolled) {
    SceneryPainter* scenery = Scenery(3);
    // Has to equal the colour given in SetUp, packed with full alpha in the top byte. If the two
    // drifted apart, no pixel would count as ground: holes would stay 0 whatever was drawn, and
    // spills would fail.
    const std::uint32_t ground = 0xFF000000u | 0x1B2132u;  // the render system's ground colour
    // No scroll, a part of a view each way, and more than two views of 10.8 on. The camera stays
    // put; only the scenery's entity moves.
    for (const float scrolled : {0.0f, 3.3f, -7.1f, 25.6f}) {
        scenery->GetEntity().SetPosition({scrolled, 0.0f, 0.0f});
        ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 1, PicturePath("battle_field_scroll"),
                                                       {1080, 1920}));
        std::vector<std::uint32_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(runtime->Get<engine::RenderSystem>().GetRenderer().ReadPixels(px, w, h));
        ASSERT_EQ(w, 1080);
        int holes = 0, spills = 0;
        // Every third pixel each way, a ninth of the picture, keeps four full-size checks quick.
        for (int y = 0; y < h; y += 3) {
            for (int x = 0; x < w; x += 3) {
                const bool ground_ = px[static_cast<std::size_t>(y * w + x)] == ground;
                // The strip runs from canvas y 210 (world 7.5) to 690 (world 2.7).
                if (y > 211 && y < 689) holes += ground_;
                // The few rows around each edge count for neither sum, as an edge may blend there.
                // With steps of 3 the sampled rows 210 and 690 are left out, while 207 and 693
                // must be bare and 213 to 687 covered.
                if (y < 208 || y > 692) spills += !ground_;
            }
        }
        EXPECT_EQ(holes, 0) << "scrolled " << scrolled;
        EXPECT_EQ(spills, 0) << "scrolled " << scrolled;
    }
}

// ---------------------------------------------------------------------------------------------- shapes

// The figure's alpha mask: the shape a player tells a kind or a pose by before colour.
std::vector<bool> Mask(const std::string& name) {
    const engine::SpriteSpec spec = art::FighterSpriteSpec(name);
    engine::SpritePainter p(spec.width, spec.height);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one. A refused name is reported and the mask is still built.
    EXPECT_TRUE(art::PaintFighterSprite(name, p)) << name;
    std::vector<bool> mask(static_cast<std::size_t>(spec.width * spec.height));
    // Alpha is the top byte of a pixel, and only values above 128 count, so faint edges and soft
    // shadows stay out of the outline.
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x)
            mask[static_cast<std::size_t>(y * spec.width + x)] = (p.PixelAt(x, y) >> 24) > 128;
    }
    return mask;
}

// Share of the pixels covered by either mask that only one covers.
float Difference(const std::vector<bool>& a, const std::vector<bool>& b) {
    // Both masks must have the same size, since a's length bounds the walk through b. If 300
    // pixels are covered by either and 60 by only one, the result is 0.2.
    int either = 0, one = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        either += a[i] || b[i];
        one += a[i] != b[i];
    }
    // Two empty masks count as equal, which also avoids dividing by zero.
    return either ? static_cast<float>(one) / static_cast<float>(either) : 0.0f;
}

TEST(FighterShapes, EveryKindHasItsOwnOutlineAndEveryPoseMovesIt) {
    std::vector<std::vector<bool>> kinds;
    std::vector<std::string> names;
    for (CharacterType t : kEnemies) names.push_back(art::sprites::FighterLook("valley", t));
    names.push_back(art::sprites::HeroLook(0));
    for (const std::string& look : names)
        kinds.push_back(Mask(art::sprites::Fighter(look, FighterPose::Idle, 0)));
    for (std::size_t a = 0; a < kinds.size(); ++a) {
        // Starting at a + 1 compares each pair once and no look with itself: 45 pairs for ten
        // looks.
        for (std::size_t b = a + 1; b < kinds.size(); ++b)
            EXPECT_GT(Difference(kinds[a], kinds[b]), 0.2f) << names[a] << " and " << names[b];
    }
    for (const std::string& look : names) {
        const auto idle = Mask(art::sprites::Fighter(look, FighterPose::Idle, 0));
        // The limit is lower than between kinds, 0.08 against 0.2, because a pose moves the parts
        // of one and the same figure.
        for (const Shown s : {Shown{FighterPose::Walk, 1}, Shown{FighterPose::Attack, 1},
                              Shown{FighterPose::Hit, 0}, Shown{FighterPose::Death, 2}}) {
            EXPECT_GT(Difference(idle, Mask(art::sprites::Fighter(look, s.pose, s.frame))), 0.08f)
                << look << " " << art::kFighterPoseNames[static_cast<std::size_t>(s.pose)];
        }
    }
    // The flash copy covers the figure's very shape.
    const std::string melee = art::sprites::Fighter("valley.Melee", FighterPose::Walk, 2);
    // Nearly equal and not exactly, which leaves room for a few edge pixels crossing the alpha
    // limit.
    EXPECT_LT(Difference(Mask(melee), Mask(melee + "/flash")), 0.02f);
}

TEST(FighterShapes, AMapRecoloursALookButKeepsItsOutline) {
    const std::string valley = art::sprites::Fighter("valley.BossArcher", FighterPose::Walk, 1);
    const std::string bog = art::sprites::Fighter("bog.BossArcher", FighterPose::Walk, 1);
    EXPECT_LT(Difference(Mask(valley), Mask(bog)), 0.01f);
    engine::SpritePainter a(art::kFighterCanvasW, art::kFighterCanvasH),
        b(art::kFighterCanvasW, art::kFighterCanvasH);
    ASSERT_TRUE(art::PaintFighterSprite(valley, a));
    ASSERT_TRUE(art::PaintFighterSprite(bog, b));
    // Counts pixels whose packed value differs at all. The outlines were just shown to agree, so a
    // large count must come from colour.
    int differ = 0;
    for (int y = 0; y < art::kFighterCanvasH; ++y) {
        for (int x = 0; x < art::kFighterCanvasW; ++x) differ += a.PixelAt(x, y) != b.PixelAt(x, y);
    }
    EXPECT_GT(differ, 2000) << "the colours are the map's own";
}

TEST(FighterShapes, NamesOutsideTheSchemePaintNothing) {
    engine::SpritePainter p(art::kFighterCanvasW, art::kFighterCanvasH);
    // Each name breaks the scheme in its own way: a frame too high, a kind with no figure, an
    // unknown map, an unknown hero, an unknown pose, an unknown part, nothing after the look, and
    // a frame that is not a number.
    for (const char* bad :
         {"fighter/valley.Melee/idle/2", "fighter/valley.SpawnerHut/idle/0", "fighter/moon.Melee/idle/0",
          "fighter/hero.3/idle/0", "fighter/valley.Melee/dance/0", "fighter/valley.Melee/wing",
          "fighter/valley.Melee", "fighter/valley.Melee/walk/x"}) {
        EXPECT_FALSE(art::PaintFighterSprite(bad, p)) << bad;
    }
    // Parts and whole pose frames share the same prefix, so the check has to tell them apart by
    // what follows the look.
    EXPECT_TRUE(art::IsFighterPartName("fighter/bog.FlyingTroop/weaponBehind"));
    EXPECT_FALSE(art::IsFighterPartName("fighter/bog.FlyingTroop/idle/0"));
}

}  // namespace
}  // namespace game
