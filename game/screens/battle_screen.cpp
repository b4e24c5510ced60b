#include "game/screens/screens.h"

#include "engine/anim/particle_effect.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/art/battle_art.h"
#include "game/art/board_art.h"
#include "game/art/palette.h"
#include "game/battle/battle_layers.h"
#include "game/battle/character_handler.h"
#include "game/battle/fighter_view.h"
#include "game/battle/fire_area.h"
#include "game/battle/gear_info_popup.h"
#include "game/battle/pipe_painter.h"
#include "game/battle/scenery_painter.h"
#include "game/battle/shot_view.h"
#include "game/battle/wave_manager.h"
#include "game/battle/wave_ui.h"
#include "game/board/active_grid.h"
#include "game/board/board_builder.h"
#include "game/board/board_layers.h"
#include "game/board/board_painter.h"
#include "game/board/drag_manager.h"
#include "game/board/draggable_item.h"
#include "game/board/gear_catalogue.h"
#include "game/board/gear_connection_manager.h"
#include "game/board/gear_helper.h"
#include "game/board/gear_token.h"
#include "game/board/gear_trigger_added.h"
#include "game/content/game_content.h"
#include "game/core/canvas_data.h"
#include "game/core/end_panels.h"
#include "game/core/game_initializer.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/core/pool_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/ui_gear_purchase.h"
#include "game/monetisation/revive_panel.h"
#include "game/retention/mission_tutorials.h"
#include "game/screens/battle_hud.h"
#include "game/screens/powerup_view.h"
#include "game/screens/shop_view.h"
#include "game/screens/view_factory.h"
#include "game/shell/camera_controller.h"
#include "game/shell/custom_image_slider.h"
#include "game/shell/moveable_elements.h"

#include <array>
#include <cmath>
#include <string>

namespace game::screens {

namespace {
// The battlefield strip is canvas y 210..690: world y 7.5 down to 2.7 across the whole width. The
// fighters' feet stand on the scenery's path line; the player holds the left end, enemies walk in
// from past the right edge (the view ends at x 5.4).
constexpr float kFootLine = SceneryPainter::kFootLineY;
constexpr glm::vec3 kPlayerPosition{-4.1f, kFootLine, 0.0f};
constexpr std::array<glm::vec3, 3> kSpawnPoints{
    {{6.0f, kFootLine, 0.0f}, {6.0f, kFootLine + 0.22f, 0.0f}, {6.0f, kFootLine - 0.22f, 0.0f}}};
constexpr float kMotorDegreesPerSecond = 180.0f;
constexpr glm::vec3 kHutPosition{4.5f, kFootLine + 0.1f, 0.0f};
// Behind everything else of the battlefield.
constexpr int kSceneryLayer = -20;
// The board spans world x -4..4 and y 2.6..-5.4; the pipe's intake is the strip just below it, its
// path climbs the 1.4-unit margin left of the board. First point at the intake, last at the gun.
constexpr glm::vec2 kPipeIntakeCentre{0.0f, -5.62f};
constexpr glm::vec2 kPipeIntakeSize{8.6f, 0.24f};
constexpr std::array<glm::vec3, 6> kPipeWaypoints{{{-4.2f, -5.62f, 0.0f},
                                                   {-4.7f, -5.3f, 0.0f},
                                                   {-4.7f, 1.8f, 0.0f},
                                                   {-4.75f, 3.0f, 0.0f},
                                                   {-4.6f, kFootLine + 0.5f, 0.0f},
                                                   {-3.8f, kFootLine + 0.6f, 0.0f}}};
// Over the scenery, under the board's pieces and the fighters.
constexpr int kPipeLayer = -5;
// World units per second squared. The pipe's tokens fall through it; projectiles and walkers make
// their bodies with a gravity scale of 0, so only what should fall does.
constexpr glm::vec2 kBattleGravity{0.0f, -9.81f};
// Half the canvas height at 100 pixels a unit: world units and canvas pixels meet 1 to 100.
constexpr float kCameraHalfHeight = 9.6f;
// The view is 10.8 units wide (1080 canvas pixels). A wave's scroll walks the fighter one view on, a
// sub-wave's half of one: the next fight comes into sight from the right as the last leaves on the left.
constexpr float kViewWidth = 10.8f;
constexpr float kWaveScrollDistance = kViewWidth;
// The near ground and the path are laid in tiles one view wide; four cover the view and the scroll
// that may come next with one to spare, and ShiftAllBackgrounds moves those left behind to the front.
constexpr int kSceneryTiles = 4;
constexpr float kTileWidth = kViewWidth;
// Tiles overlap by a hair so that no seam of background shows between them at any window size.
constexpr float kTileOverlap = 0.02f;
// The ground's picture hangs from the horizon; it is shown down to the strip's foot (world 2.7),
// not into the board.
constexpr float kHorizonY = 4.45f;
constexpr float kStripBottomY = 2.7f;
constexpr float kPathY = SceneryPainter::kFootLineY;
constexpr int kGroundLayer = -19;
constexpr int kPathLayer = -18;
// The board area of the canvas (x 140..940, y 700..1500: five rows of cells) in the world: its centre.
constexpr glm::vec2 kBoardCentre{0.0f, -1.4f};
// The sell zone: a plate under the board (canvas y 1510..1670), shown while a bought gear is dragged;
// as wide as its picture is at that height.
constexpr glm::vec2 kSellZoneCentre{0.0f, -6.3f};
constexpr glm::vec2 kSellZoneSize{1.6f * art::kSellWidthPx / art::kSellHeightPx, 1.6f};

// The pools make gears and motors that draw themselves.
PoolManager::Templates DrawnTemplates() {
    PoolManager::Templates t = PoolManager::DefaultTemplates();
    t.bowGear = [] {
        Gear* gear = MakeGearObject(*engine::Runtime::Current());
        DressGear(gear);
        return gear;
    };
    t.gearTrigger = [] {
        GearTrigger* motor = MakeMotorObject(*engine::Runtime::Current());
        // The battle's motors turn once in two seconds: the board visibly works, and a weapon beside
        // a motor fires about once a second.
        motor->baseSpeed = kMotorDegreesPerSecond;
        motor->ApplySpeedBoost();
        DressMotor(motor);
        return motor;
    };
    t.dynamicBullet = [] {
        GearToken* token = MakeGearTokenObject(*engine::Runtime::Current());
        DressToken(token);
        return token;
    };
    auto shot = [](const char* name) {
        return [name]() -> BulletBaseClass* {
            TrajectoryBullet2D* bullet = MakeProjectileObject(*engine::Runtime::Current(), name);
            DressShot(bullet);
            return bullet;
        };
    };
    t.Bullet = shot("Bullet");
    t.ParabolicBullet = shot("ParabolicBullet");
    t.ExplosiveBullet = shot("ExplosiveBullet");
    t.ExplosionParticle = [] {
        engine::Entity* blast = MakeExplosionParticleObject(*engine::Runtime::Current());
        DressExplosion(blast);
        return blast;
    };
    t.fireEffect = [] {
        engine::Entity* patch = MakeFireAreaObject(*engine::Runtime::Current());
        DressFireArea(patch);
        return patch;
    };
    return t;
}

// The pipe: its intake lies across the foot of the board, where the tokens that fired gears drop
// into it; it runs up the board's left margin into the battlefield and ends at the fighter's hand.
void BuildPipe(engine::Runtime& runtime, GameManager* gm, engine::Entity* rig) {
    MakePipeIntake(runtime, kPipeIntakeCentre, kPipeIntakeSize, rig);
    auto* pipe = runtime.CreateEntity("Pipe", rig)->AddComponent<PipePainter>();
    pipe->sortingLayer = kPipeLayer;
    for (std::size_t i = 0; i < kPipeWaypoints.size(); ++i) {
        engine::Entity* point = runtime.CreateEntity("PathPoint" + std::to_string(i), &pipe->GetEntity());
        point->SetPosition(kPipeWaypoints[i]);
        gm->pathPoints.emplace_back(point);
        pipe->waypoints.push_back(kPipeWaypoints[i]);
    }
}

// The layout the current level is played on; null when the level has none.
const BoardLayoutData* LevelLayout(const GameContent& content, int level) {
    const BoardLayoutsData& boards = content.Boards();
    if (level < 0 || static_cast<std::size_t>(level) >= boards.levelLayouts.size()) return nullptr;
    const int index = boards.levelLayouts[static_cast<std::size_t>(level)];
    if (index < 0 || static_cast<std::size_t>(index) >= boards.layouts.size()) return nullptr;
    return &boards.layouts[static_cast<std::size_t>(index)];
}

// The current level's board: its cells and locks, drawn, and the holder that starts them.
DragManager* BuildBoard(engine::Runtime& runtime, const GameContent& content, engine::Entity* rig) {
    // Only the current level's entry is filled: the others would never be shown in this battle.
    const int level = Init::CurrentLevelSelected();
    std::vector<engine::Ref<ActiveGrid>> grids(static_cast<std::size_t>(std::max(level, 0) + 1));
    if (const BoardLayoutData* layout = LevelLayout(content, level)) {
        const BuiltBoard built = BuildBoardLayout(runtime, *layout, kBoardCentre, rig);
        DressBoard(built);
        grids[static_cast<std::size_t>(level)] = built.grid;
    } else {
        engine::Log::Warning("level {} has no board layout: the battle has no board", level);
    }
    runtime.CreateEntity("ActiveGridHolder")->AddComponent<ActiveGridHolder>(std::move(grids));

    engine::Entity* zoneHost = runtime.CreateEntity("GearSellZone", rig);
    zoneHost->SetPosition({kSellZoneCentre.x, kSellZoneCentre.y, 0.0f});
    auto* zone = zoneHost->AddComponent<GearSellZone>();
    zone->priceLabel = zoneHost->AddComponent<TextView>();
    zone->triggerColl = zoneHost->AddComponent<engine::Collider>(
        engine::ColliderDef::Box(kSellZoneSize).Trigger().OnLayer(board_layers::kLock));
    // Under the gears: the held gear stays in sight over the zone.
    zoneHost->AddComponent<BoardPainter>(BoardPainter::Kind::SellZone)->sortingLayer = 1;
    auto* drag = runtime.CreateEntity("DragManager")->AddComponent<DragManager>();
    drag->gearSellZone = zone;
    return drag;
}

WinPanel* BuildWinPanel(engine::Entity* canvas) {
    const Modal modal = AddModal(canvas, "WinPanel", {90, 520, 900, 880});
    auto* panel = modal.root->AddComponent<WinPanel>();
    engine::Entity* root = modal.card;
    AddText(root, "Title", {40, 40, 820, 160}, "VICTORY!", Look::Big);
    AddText(root, "CoinsLabel", {60, 220, 360, 100}, "Coins", Look::Plain);
    panel->CoinsText = AddText(root, "Coins", {440, 220, 400, 100}, "+0", Look::Title);
    AddText(root, "XpLabel", {60, 340, 360, 100}, "Experience", Look::Plain);
    panel->xpText = AddText(root, "Xp", {440, 340, 400, 100}, "+0", Look::Title);
    panel->tripleCoinsButton =
        AddButton(root, "DoubleCoins", {150, 500, 600, 140}, "DOUBLE COINS (AD)", Look::Reward);
    panel->Button = AddButton(root, "Continue", {150, 680, 600, 140}, "CONTINUE", Look::Primary);
    return panel;
}

FailPanel* BuildFailPanel(engine::Entity* canvas) {
    const Modal modal = AddModal(canvas, "FailPanel", {90, 480, 900, 960});
    auto* panel = modal.root->AddComponent<FailPanel>();
    engine::Entity* root = modal.card;
    AddText(root, "Title", {40, 40, 820, 140}, "DEFEATED", Look::Big);
    panel->WaveText = AddText(root, "Wave", {40, 190, 820, 90}, "", Look::Plain);
    AddText(root, "CoinsLabel", {60, 300, 360, 100}, "Coins", Look::Plain);
    panel->coinsWon = AddText(root, "Coins", {440, 300, 400, 100}, "0", Look::Title);
    AddText(root, "XpLabel", {60, 420, 360, 100}, "Experience", Look::Plain);
    panel->xpWon = AddText(root, "Xp", {440, 420, 400, 100}, "+0", Look::Title);
    panel->tripleCoinsButton =
        AddButton(root, "DoubleCoins", {150, 560, 600, 140}, "DOUBLE COINS (AD)", Look::Reward);
    panel->button = AddButton(root, "Home", {150, 740, 280, 140}, "HOME", Look::Primary);
    panel->noThanksButton = AddButton(root, "NoThanks", {470, 740, 280, 140}, "NO THANKS", Look::Secondary);
    return panel;
}

// An icon slot of the gear popup: the drawn image follows the sprite the popup puts in the slot.
IconView* AddIconSlot(engine::Entity* parent, const std::string& name, Box box) {
    engine::Entity* e = AddIcon(parent, name, box, "shape/circle");
    auto* slot = e->AddComponent<IconView>();
    auto* image = e->GetComponent<engine::UiImage>();
    slot->OnSpriteChanged.Subscribe(slot, [slot, image] {
        auto& sprites = slot->GetRuntime().Get<engine::SpriteLibrary>();
        image->sprite =
            sprites.Has(slot->Sprite()) ? sprites.Get(slot->Sprite()) : sprites.Get("shape/circle");
    });
    return slot;
}

// The details of a weapon gear: its name and tier, its pictures at this level and the next two, its
// reload, cooldown and damage, and a line about the weapon.
void BuildGearInfoPopup(engine::Entity* canvas, GearInfoPopup* popup) {
    const Modal modal = AddModal(canvas, "GearInfoPopup", {90, 420, 900, 1080});
    engine::Entity* card = modal.card;
    popup->root = modal.root;
    popup->placeholder = "shape/circle";
    popup->nameTxt = AddText(card, "Name", {40, 30, 820, 120}, "", Look::Big);
    popup->tierTxt = AddText(card, "Tier", {40, 150, 820, 80}, "", Look::Plain);
    popup->leftIconImg = AddIconSlot(card, "IconLeft", {90, 260, 180, 180});
    popup->iconImg = AddIconSlot(card, "Icon", {330, 230, 240, 240});
    popup->rightIconImg = AddIconSlot(card, "IconRight", {630, 260, 180, 180});
    const char* labels[] = {"Reload", "Cooldown", "Damage"};
    engine::Ref<TextView>* values[] = {&popup->reloadTxt, &popup->cooldownTxt, &popup->dmgTxt};
    for (int i = 0; i < 3; ++i) {
        const float y = 500.0f + 100.0f * static_cast<float>(i);
        AddText(card, std::string(labels[i]) + "Label", {60, y, 380, 90}, labels[i], Look::Plain);
        *values[i] = AddText(card, labels[i], {460, y, 380, 90}, "", Look::Title);
    }
    popup->summaryTxt = AddText(card, "Summary", {40, 800, 820, 90}, "", Look::Plain);
    popup->closeBtn = AddButton(card, "Close", {250, 920, 400, 130}, "CLOSE", Look::Secondary);
}

RevivePanel* BuildRevivePanel(engine::Entity* canvas) {
    const Modal modal = AddModal(canvas, "RevivePanel", {140, 600, 800, 720});
    auto* panel = modal.root->AddComponent<RevivePanel>();
    engine::Entity* root = modal.card;
    AddText(root, "Title", {40, 40, 720, 120}, "REVIVE?", Look::Title);
    panel->timerTxt = AddText(root, "Timer", {40, 180, 720, 160}, "10", Look::Title);
    panel->reviveBtn = AddButton(root, "Revive", {100, 380, 600, 140}, "REVIVE (AD)", Look::Reward);
    panel->noThanksButton = AddButton(root, "NoThanks", {100, 550, 600, 120}, "NO THANKS", Look::Secondary);
    return panel;
}

// The camera stands on a rig that the scroller carries on from wave to wave. Everything drawn in the
// lower world (the board with its gears, motors and tokens, the pipe, the sell zone) stands on the same
// rig, so it keeps its place on the screen while the battlefield slides past above it.
engine::Entity* BuildCameraRig(engine::Runtime& runtime, GameManager* gm) {
    engine::Entity* rig = runtime.CreateEntity("CameraRig");
    engine::Entity* cameraHost = runtime.CreateEntity("Camera", rig);
    gm->cameraController = cameraHost->AddComponent<CameraController>();
    cameraHost->AddComponent<engine::Camera>()->orthographicSize = kCameraHalfHeight;
    return rig;
}

// One tile of the near ground and the path, one view wide, with its left edge `index` views along.
engine::Entity* AddSceneryTile(engine::Runtime& runtime, engine::Entity* parent, int index,
                               const MapData& map) {
    auto& sprites = runtime.Get<engine::SpriteLibrary>();
    engine::Entity* tile = runtime.CreateEntity("SceneryTile" + std::to_string(index), parent);
    tile->SetPosition({kTileWidth * static_cast<float>(index), 0.0f, 0.0f});
    auto layer = [&](const std::string& name, const std::string& sprite, float y, float height, int order) {
        if (sprite.empty() || !sprites.Has(sprite)) return;
        engine::Entity* e = runtime.CreateEntity(name, tile);
        e->SetLocalPosition({0.0f, y, 0.0f});
        auto* r = e->AddComponent<engine::SpriteRenderer>(sprites.Get(sprite));
        const float h = height > 0.0f ? height : r->sprite->WorldSize().y;
        r->size = {kTileWidth + kTileOverlap, h};
        r->sortingLayer = order;
    };
    layer("Ground", map.bottomBackground, kHorizonY, kHorizonY - kStripBottomY, kGroundLayer);
    layer("Path", map.path, kPathY, 0.0f, kPathLayer);
    return tile;
}

// Streaks that fly past the battlefield while it scrolls: they ride on the camera, so on the screen
// they rush to the left as the fighter walks on.
engine::ParticleEffect* BuildSpeedLines(engine::Runtime& runtime, engine::Entity* rig) {
    engine::Entity* host = runtime.CreateEntity("SpeedLines", rig);
    host->SetPosition({kViewWidth * 0.5f + 0.3f, 5.2f, 0.0f});
    auto* lines = host->AddComponent<engine::ParticleEffect>();
    lines->maxParticles = 48;
    lines->rate = 36.0f;
    lines->emitRadius = 2.0f;
    lines->direction = 180.0f;
    lines->spread = 3.0f;
    lines->speedMin = 16.0f;
    lines->speedMax = 22.0f;
    lines->lifetimeMin = 0.45f;
    lines->lifetimeMax = 0.7f;
    lines->startSize = 0.14f;
    lines->endSize = 0.06f;
    lines->softDisc = true;
    lines->startColor = art::Palette::Cream.WithAlpha(0.8f);
    lines->endColor = art::Palette::Cream.WithAlpha(0.0f);
    lines->worldSpace = false;
    lines->sortingLayer = kPathLayer + 1;
    return lines;
}

// The battlefield ahead: the scroller carries the spawn points and the hut's place on with the fighter
// and recycles the ground's tiles; the far layers (sky, hills) are painted behind at their own pace.
MoveableElements* BuildBattlefield(engine::Runtime& runtime, WaveManager* waves, engine::Entity* rig) {
    engine::Entity* field = runtime.CreateEntity("Battlefield");
    auto* scroller = field->AddComponent<MoveableElements>();
    scroller->DeltaX = kWaveScrollDistance;
    scroller->cameraRig = rig;
    scroller->mainCam = rig->GetComponentInChildren<engine::Camera>();
    scroller->particles = BuildSpeedLines(runtime, rig);
    for (std::size_t i = 0; i < kSpawnPoints.size(); ++i) {
        engine::Entity* point = runtime.CreateEntity("SpawnPoint" + std::to_string(i), field);
        point->SetPosition(kSpawnPoints[i]);
        waves->spawnPoints.emplace_back(point);
    }
    waves->universalSpawnPoint = waves->spawnPoints.front();
    // A hut stands inside the view at the far end of the path, where the player can see it fall.
    engine::Entity* hutPoint = runtime.CreateEntity("HutSpawnPoint", field);
    hutPoint->SetPosition(kHutPosition);
    waves->hutSpawnPoint = hutPoint;
    waves->moveAbleElememnts = scroller;

    auto* far = runtime.CreateEntity("Scenery")->AddComponent<SceneryPainter>();
    far->sortingLayer = kSceneryLayer;
    const Init* init = Init::instance();
    const MapData* map = init ? init->GetCurrentMapData() : nullptr;
    if (!map) return scroller;
    far->SetMap(*map);
    // The near layers are the tiles.
    far->ground.clear();
    far->path.clear();
    engine::Entity* tiles = runtime.CreateEntity("SceneryTiles");
    for (int i = 0; i < kSceneryTiles; ++i)
        scroller->Backgrounds.emplace_back(AddSceneryTile(runtime, tiles, i, *map));
    scroller->EvaluateDifference();
    return scroller;
}

// A battle resumed from a saved run puts its fighter where it stood, further along the field: the
// battlefield catches up with it on the first frame, so the fighter stands at its place on the screen.
class BattlefieldCatchUp : public engine::Component {
public:
    BattlefieldCatchUp(MoveableElements* scroller, UnifiedCharacterHandler* player)
        : scroller_(scroller), player_(player) {}
    void OnStart() override {
        MoveableElements* scroller = scroller_.Get();
        const UnifiedCharacterHandler* player = player_.Get();
        if (!scroller || !player) return;
        // The whole way, footwork included: the fighter then stands exactly at its place on the screen,
        // where the pipe ends.
        const float distance = player->GetEntity().Position().x - kPlayerPosition.x;
        if (std::abs(distance) > 1e-3f) scroller->CatchUp(distance);
    }

private:
    engine::Ref<MoveableElements> scroller_;
    engine::Ref<UnifiedCharacterHandler> player_;
};

// Under the top bar, over the sky: the wave's bar, with a circle for each sub-wave along it that
// fills as the sub-wave is cleared.
WaveUI* BuildWaveDisplay(engine::Entity* canvas, WaveManager* waves, TextView* waveText) {
    constexpr Box kPlate{250, 214, 580, 64};
    constexpr float kTrackX = 30, kTrackW = 520, kTrackH = 18, kCircle = 48;
    engine::Entity* plate = AddPanel(canvas, "WaveProgress", kPlate, Look::Bar);
    plate->GetComponent<engine::UiImage>()->cornerRadius = kPlate.h * 0.5f;
    engine::Entity* track = AddPanel(
        plate, "WaveTrack", {kTrackX, (kPlate.h - kTrackH) * 0.5f, kTrackW, kTrackH}, Look::Secondary);
    track->GetComponent<engine::UiImage>()->cornerRadius = kTrackH * 0.5f;
    engine::Entity* fill = AddPanel(track, "WaveFill", {0, 0, 0, kTrackH}, Look::Secondary);
    auto* fillImage = fill->GetComponent<engine::UiImage>();
    fillImage->color = art::Palette::Leaf;
    fillImage->cornerRadius = kTrackH * 0.5f;
    auto* bar = fill->AddComponent<CustomImageSlider>();
    bar->startvalue = 0.0f;
    bar->endvalue = kTrackW;

    auto* ui = plate->AddComponent<WaveUI>();
    ui->mainFill = bar;
    ui->waveText = waveText;
    ui->circleContainer = plate;
    ui->wavemanager = waves;
    // Circle i stands where the bar is when sub-wave i is cleared.
    ui->circleTemplate = [=](engine::Entity* container, int index, int count) -> SubWave* {
        const float share = static_cast<float>(index + 1) / static_cast<float>(std::max(count, 1));
        const float x = kTrackX + kTrackW * share - kCircle * 0.5f;
        const Box box{std::min(x, kPlate.w - kCircle - 4), (kPlate.h - kCircle) * 0.5f, kCircle, kCircle};
        engine::Entity* ring = AddIcon(container, "SubWave" + std::to_string(index), box, "shape/circle");
        ring->GetComponent<engine::UiImage>()->color = art::Palette::Outline;
        engine::Entity* inner = AddIcon(ring, "Fill", {6, 6, kCircle - 12, kCircle - 12}, "shape/circle");
        auto* innerImage = inner->GetComponent<engine::UiImage>();
        innerImage->color = art::Palette::Leaf;
        innerImage->SetFill(engine::FillMethod::Radial, engine::FillOrigin::Top, 0.0f);
        auto* circle = ring->AddComponent<SubWave>();
        circle->FillImage = innerImage;
        return circle;
    };
    waves->waveUI = ui;
    return ui;
}

// "BOSS INCOMING!" across the battlefield, from the move on to a boss wave until the boss appears.
engine::Entity* BuildBossBanner(engine::Entity* canvas) {
    engine::Entity* banner = AddPanel(canvas, "BossIncoming", {90, 330, 900, 150}, Look::Bar);
    banner->GetComponent<engine::UiImage>()->color = art::Palette::Ember.WithAlpha(0.85f);
    AddIcon(banner, "BossMark", {30, 15, 120, 120}, "bar/boss");
    AddText(banner, "BossIncomingText", {160, 15, 700, 120}, "BOSS INCOMING!", Look::Big);
    banner->SetActive(false);
    return banner;
}
}  // namespace

// The motor shop beside the wave button, a thumb's width with the layout's gaps on both sides: its
// title, and the price or "NO ROOM". It shows itself only while the board is arranged.
void BuildMotorButton(engine::Runtime& runtime, engine::Entity* canvas) {
    ButtonView* button = AddButton(canvas, "AddMotor", {864, 1700, 192, 170}, "", Look::Secondary);
    AddText(&button->GetEntity(), "AddMotorTitle", {8, 22, 176, 64}, "MOTOR", Look::Primary);
    auto* shop = runtime.CreateEntity("GearTriggerAdded")->AddComponent<GearTriggerAdded>();
    shop->addTriggerButton = button;
    shop->priceText = AddText(&button->GetEntity(), "AddMotorPrice", {8, 92, 176, 56}, "", Look::Plain);
}

void BuildBattleScreen(engine::Runtime& runtime) {
    auto& content = runtime.Get<GameContent>();
    // The physics world outlives screens, so the battle sets the gravity it plays under.
    runtime.Get<engine::PhysicsWorld>().SetGravity(kBattleGravity);
    battle_layers::ApplyBattleLayerMatrix(runtime.Get<engine::PhysicsWorld>());

    // The session first: it must be listening before the camera reports its first placement.
    engine::Entity* session = runtime.CreateEntity("GameManager");
    auto* gm = session->AddComponent<GameManager>(&content.Data());
    gm->AllWeaponData = &content.Weapons();
    gm->perksDataAll = &content.Perks();
    session->AddComponent<PoolManager>(DrawnTemplates());
    session->AddComponent<GearCatalogue>(&content.Weapons(), &content.Perks());
    session->AddComponent<GearConnectionManager>();
    session->AddComponent<GearHelper>();
    auto* enemies = session->AddComponent<CharacterHandlerPool>();
    enemies->UnifiedCH = [] {
        UnifiedCharacterHandler* enemy = MakeBareEnemy(*engine::Runtime::Current());
        DressFighter(*enemy);
        return enemy;
    };
    gm->characterHandlerPool = enemies;
    gm->UIgearPurchase = session->AddComponent<UIGearPurchase>();
    gm->missionTutorials = session->AddComponent<MissionTutorials>();
    gm->gearInfoPopup = session->AddComponent<GearInfoPopup>();
    session->AddComponent<GameInitializer>();
    engine::Entity* rig = BuildCameraRig(runtime, gm);
    gm->gearParent = runtime.CreateEntity("GearParent", rig);
    gm->DynamicBtransform = runtime.CreateEntity("DynamicBullets", rig);
    BuildPipe(runtime, gm, rig);

    engine::Entity* wavesHost = runtime.CreateEntity("WaveManager");
    auto* waves = wavesHost->AddComponent<WaveManager>();
    gm->waveManager = waves;
    MoveableElements* scroller = BuildBattlefield(runtime, waves, rig);

    engine::Entity* player = runtime.CreateEntity("Player");
    player->SetPosition(kPlayerPosition);
    auto* fighter = player->AddComponent<UnifiedCharacterHandler>();
    fighter->characterData = &content.Fighters().player;
    fighter->characterType = content.Fighters().player.characterType;
    AddFighterParts(*fighter, CharacterTeam::PlayerTeam);
    DressFighter(*fighter);
    gm->playerCH = fighter;
    wavesHost->AddComponent<BattlefieldCatchUp>(scroller, fighter);

    gm->coinsmanager = runtime.CreateEntity("CoinsManager")->AddComponent<CoinsManager>();
    BuildBoard(runtime, content, rig);

    engine::Entity* canvas = AddCanvas(runtime, "BattleCanvas");
    auto* canvasData = canvas->AddComponent<CanvasData>();
    auto* hud = canvas->AddComponent<BattleHud>();
    engine::Entity* top = AddPanel(canvas, "TopBar", {0, 0, 1080, 200}, Look::Bar);
    hud->waveText = AddText(top, "Wave", {24, 24, 306, 100}, "", Look::Title);
    // Centred on the bar: the balance every purchase of the battle is checked against.
    hud->battleCoinsText = AddBalance(top, "BattleCoins", {354, 44, 372, 112}, "icon/coin");
    // Under the wave counter: how many of this sub-wave's enemies are still to fall.
    hud->fieldText = AddText(top, "EnemiesLeft", {24, 124, 306, 60}, "", Look::Plain);
    gm->coinsmanager->coinsText = hud->battleCoinsText;
    hud->homeButton = AddButton(top, "Home", {860, 40, 180, 120}, "HOME", Look::Secondary);
    canvasData->WaveText = hud->waveText;
    BuildWaveDisplay(canvas, waves, hud->waveText.Get());
    waves->bossIncomingObj = BuildBossBanner(canvas);
    // The shop covers this line while it is open, the sell zone under its cards included: it alone
    // decides when the line shows.
    hud->stateText = AddText(canvas, "State", {90, 1540, 900, 100}, "", Look::Plain);
    hud->startWaveButton = AddButton(canvas, "StartWave", {456, 1700, 384, 170}, "START WAVE", Look::Primary);
    waves->startWaveButton = hud->startWaveButton;
    BuildMotorButton(runtime, canvas);
    BuildShopView(runtime, canvas, gm);

    canvasData->winPanel = BuildWinPanel(canvas);
    canvasData->failPanel = BuildFailPanel(canvas);
    canvasData->revivePanel = BuildRevivePanel(canvas);
    BuildGearInfoPopup(canvas, gm->gearInfoPopup.Get());
    BuildPowerups(runtime, canvas);
}

}  // namespace game::screens
