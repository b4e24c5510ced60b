/*
 * Each frame Draw picks one routine by the painter's kind, and that routine reads the state of
 * another component on the same entity, drawing nothing when it is missing. World positions go
 * through the camera to canvas pixels, SpriteScale gives the size, and Stamp lays the sprites over
 * each other in call order. Pick keeps each layer's sprite between frames and looks it up again
 * only when its key changes, so a key has to cover everything its name function uses. The Dress
 * functions attach the painters and set their sorting layers.
 */
#include "game/board/board_painter.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_library.h"
#include "game/art/board_art.h"
#include "game/art/palette.h"
#include "game/board/board_builder.h"
#include "game/board/drag_manager.h"
#include "game/board/draggable_item.h"
#include "game/board/gear.h"
#include "game/board/gear_controller.h"
#include "game/board/gear_holder.h"
#include "game/board/gear_trigger.h"
#include "game/board/grid_locker.h"

#include <cmath>
#include <string>

namespace game {

namespace {
using engine::Color;
using engine::RectF;
namespace sprites = art::sprites;

// RectF starts at its top left corner, so half the size comes off: 40 by 20 centred at (100, 50)
// gives x 80, y 40.
RectF Centred(glm::vec2 at, float w, float h) {
    return RectF{at.x - w * 0.5f, at.y - h * 0.5f, w, h};
}

// The outline is 8% of the text size but at least 2 pixels: 50 pixel text gets 4, while 20 pixel
// text would get 1.6 and is raised to 2.
engine::TextStyle Label(float px, Color color) {
    engine::TextStyle s;
    s.pixelSize = px;
    s.bold = true;
    s.color = color;
    s.outlineWidth = std::fmax(2.0f, px * 0.08f);
    s.outlineColor = art::Palette::Outline;
    return s;
}

// Canvas pixels per sprite pixel for a board of `cellSize` world units a cell: the sprites are
// painted for cells of art::kCellPx.
float SpriteScale(const engine::Camera& camera, float cellSize) {
    return camera.PixelsPerUnit() * cellSize / static_cast<float>(art::kCellPx);
}

// A centred sprite at `scale` canvas pixels per sprite pixel, turned `degrees` anticlockwise.
void Stamp(engine::Renderer& r, const engine::Sprite* s, glm::vec2 at, float scale, float degrees = 0.0f) {
    // A null sprite is a normal input: Pick returns one for an empty or unknown name, and that
    // layer is simply left out.
    if (!s || s->texture == 0) return;
    const float w = s->pixelSize.x * scale, h = s->pixelSize.y * scale;
    if (w < 1.0f || h < 1.0f) return;
    // The sign flips because the renderer's angle runs against the anticlockwise one taken here;
    // the pivot is the middle of the rectangle, so the sprite turns in place.
    r.DrawTexture(s->texture, s->region, Centred(at, w, h), -degrees, {w * 0.5f, h * 0.5f}, Color::White(),
                  false, false);
}

// Looks at the entity's own active flag, not at its parents; an empty ref counts as hidden.
bool Shown(const engine::Ref<engine::Entity>& e) {
    return e && e->ActiveSelf();
}

// The meter's step: the lit part changes its picture only when it crosses a painted step.
int MeterStep(float fill) {
    // Written as a negated test so that NaN ends here too, along with zero and negative fills, and
    // never reaches lround.
    if (!(fill > 0.0f)) return 0;
    // Rounds to the nearest step and caps at full. With 20 steps, a fill of 0.52 gives 10.4 and so
    // step 10, while 0.02 gives 0.4 and so step 0, which draws no lit part.
    return static_cast<int>(std::lround(std::fmin(fill, 1.0f) * static_cast<float>(art::kMeterSteps)));
}
}  // namespace

// A new layer's key is INT_MIN, which no caller here uses, so the first call does a lookup. `name`
// runs only when the key differs from the last one. A failed lookup is remembered as well: the
// layer stays null until its key changes, even if the sprite turns up in the library later. The
// layer holds the reference behind the returned pointer, so use the pointer before picking for
// that layer again.
template <typename NameFn>
const engine::Sprite* BoardPainter::Pick(Layer& layer, int key, NameFn&& name) {
    if (layer.key != key) {
        layer.key = key;
        auto& library = GetRuntime().Get<engine::SpriteLibrary>();
        const std::string n = name();
        layer.sprite = !n.empty() && library.Has(n) ? library.Get(n) : nullptr;
    }
    return layer.sprite.get();
}

void BoardPainter::Draw(engine::Renderer& r, const engine::Camera& camera) {
    switch (kind_) {
        case Kind::Cell:
            DrawCell(r, camera);
            break;
        case Kind::Lock:
            DrawLock(r, camera);
            break;
        case Kind::Gear:
            DrawGear(r, camera);
            break;
        case Kind::Motor:
            DrawMotor(r, camera);
            break;
        case Kind::SellZone:
            DrawSellZone(r, camera);
            break;
    }
}

void BoardPainter::DrawCell(engine::Renderer& r, const engine::Camera& camera) {
    const auto* cell = GetEntity().GetComponent<GearHolder>();
    if (!cell) return;
    // Lit while a held gear would land (or merge) here.
    bool target = false;
    if (const DragManager* drag = DragManager::Instance()) {
        if (const DraggableItem* item = drag->draggableObject.Get(); item && item->isBeingDragged) {
            // A held item can have several probes; one of them naming this cell is enough to light
            // it.
            for (const auto& probe : item->RaycastPoints) target = target || probe.AssumedGrid.Get() == cell;
        }
    }
    // Cells, locks and sell zones all use plate_ with overlapping keys. That works because a
    // painter's kind is set in the constructor and does not change afterwards.
    const engine::Sprite* s = Pick(plate_, target ? 1 : 0,
                                   [target] { return target ? sprites::CellHighlight() : sprites::Cell(); });
    Stamp(r, s, camera.WorldToScreen(GetEntity().Position()), SpriteScale(camera, cellSize));
}

void BoardPainter::DrawLock(engine::Renderer& r, const engine::Camera& camera) {
    const auto* lock = GetEntity().GetComponent<GridLocker>();
    if (!lock) return;
    const float scale = SpriteScale(camera, cellSize);
    const float px = cellSize * camera.PixelsPerUnit();
    const engine::Sprite* s = Pick(plate_, 0, [] { return sprites::CellLocked(); });
    // The text is rebuilt only when the price changes; INT_MIN at the start makes the first draw
    // build it.
    if (priceShown_ != lock->price) {
        priceShown_ = lock->price;
        priceText_ = std::to_string(lock->price);
    }
    // Every cell behind the lock shows the lock and, in its lower third, what opening it costs.
    for (const auto& c : lock->gridColliders) {
        if (!c) continue;
        const glm::vec2 at = camera.WorldToScreen(c->GetEntity().Position());
        Stamp(r, s, at, scale);
        // On a 160 pixel cell the text box is centred 48 pixels below the middle and is 41.6 high,
        // so it ends at 68.8, inside the cell's edge at 80.
        r.DrawText(priceText_, Centred({at.x, at.y + px * 0.3f}, px, px * 0.26f),
                   Label(px * 0.2f, art::Palette::Gold));
    }
}

void BoardPainter::DrawGear(engine::Renderer& r, const engine::Camera& camera) {
    const auto* gear = GetEntity().GetComponent<Gear>();
    if (!gear) return;
    const float grown = GetEntity().LossyScale().x / Gear::kGrownScale;  // 0 .. 1 while it grows in
    const float scale = SpriteScale(camera, cellSize) * grown;
    // A gear that has barely begun to grow, or has shrunk almost to nothing, is skipped whole,
    // text included.
    if (scale * art::kGearCanvasPx < 2.0f) return;
    const glm::vec2 at = camera.WorldToScreen(GetEntity().Position());

    const bool black = gear->SpriteRen && gear->SpriteRen->sprite == sprites::GearBlack();
    const bool rare = Shown(gear->superRarityOutline);
    const bool mid = Shown(gear->midRarityOutline);
    const bool number = gear->isNumbersGear();
    const bool perk = gear->gearType == GearType::Perk;
    const int index = gear->GetIndex();
    // The tests run in the same order as in the name function below, so key and picture agree:
    // black wins over number, number over perk, perk over rare. A number gear with index 3 gets
    // key 103; a negative index yields an empty name and so no body.
    const int bodyKey = black ? -1 : number ? 100 + index : perk ? 2 : rare ? 1 : 0;
    const engine::Sprite* body = Pick(body_, bodyKey, [=] {
        if (black) return sprites::GearBlack();
        if (number) return index >= 0 ? sprites::GearBodyNumber(index) : std::string();
        if (perk) return sprites::GearBodyPerk();
        return rare ? sprites::GearBodyRare() : sprites::GearBodyWeapon();
    });
    float rotation = 0.0f;
    // Only the body takes this rotation. The ring, hub, meter and level are stamped without it, so
    // they stay upright while the gear turns.
    if (const GearController* c = gear->gearController.Get(); c && c->rotatingTransform) {
        rotation = c->rotatingTransform->Rotation();
    }
    Stamp(r, body, at, scale, rotation);

    // Rare wins when both outlines are shown.
    const WeaponTier tier = rare ? WeaponTier::Rare : mid ? WeaponTier::Mid : WeaponTier::Normal;
    Stamp(r, Pick(ring_, static_cast<int>(tier), [tier] { return sprites::GearRing(tier); }), at, scale);

    const int typeIndex = perk ? static_cast<int>(gear->perkType) : static_cast<int>(gear->weaponType);
    // The offsets keep the three families apart, since their raw values overlap: type 2 is key 2
    // for a weapon and 1002 for a perk, and a number gear of level 8 is 1000008.
    const int hubKey = number ? 1'000'000 + gear->gearLevel : (perk ? 1000 : 0) + typeIndex;
    const engine::Sprite* hub = Pick(hub_, hubKey, [gear, number, perk] {
        if (number) return sprites::GearNumberHub(gear->gearLevel);
        return perk ? sprites::GearPerkHub(gear->perkType) : sprites::GearWeaponHub(gear->weaponType);
    });
    Stamp(r, hub, at, scale);

    if (!number) {
        // Readiness round the hub: the charge filling, or the cooldown running out.
        const int step = MeterStep(gear->weaponImage ? gear->weaponImage->fillAmount : 0.0f);
        Stamp(r, Pick(track_, 0, [] { return sprites::GearMeterTrack(); }), at, scale);
        // The fill is worked out from the step, not from the raw amount, so one key stands for
        // exactly one picture.
        const float fill = static_cast<float>(step) / static_cast<float>(art::kMeterSteps);
        if (step > 0) Stamp(r, Pick(meter_, step, [fill] { return sprites::GearMeter(fill); }), at, scale);
        const int level = gear->gearLevel;
        Stamp(r, Pick(level_, level, [level] { return sprites::GearLevel(level); }), at, scale);
    }
    // A number gear's value is its whole story: stars are for weapon and perk levels.
    int stars = 0;
    for (const auto& s : gear->upgradeStars.stars) stars += Shown(s) && !number ? 1 : 0;
    if (stars > 0) {
        // The key is the count of shown stars, while the name function is given one more: two
        // shown stars ask for GearStars(3).
        Stamp(r, Pick(stars_, stars, [stars] { return sprites::GearStars(stars + 1); }), at, scale);
    }
    if (Shown(gear->lockedScrews))
        Stamp(r, Pick(screws_, 0, [] { return sprites::GearScrews(); }), at, scale);
    if (Shown(gear->rvRewardIndicator)) Stamp(r, Pick(rv_, 0, [] { return sprites::GearRv(); }), at, scale);
    if (gear->readyToClick) Stamp(r, Pick(ready_, 0, [] { return sprites::GearReady(); }), at, scale);

    if (Shown(gear->StatsObject) && gear->StatsText && !number) {
        // Includes the growth factor, so the text grows with its gear. Fully grown on a 160 pixel
        // cell, the box is centred 92.8 pixels below the middle, just past the cell's edge at 80.
        const float px = cellSize * camera.PixelsPerUnit() * grown;
        r.DrawText(gear->StatsText->Text(), Centred({at.x, at.y + px * 0.58f}, px * 1.2f, px * 0.2f),
                   Label(px * 0.15f, art::Palette::Mist));
    }
}

void BoardPainter::DrawMotor(engine::Renderer& r, const engine::Camera& camera) {
    const auto* motor = GetEntity().GetComponent<GearTrigger>();
    if (!motor) return;
    const float grown = GetEntity().LossyScale().x / GearTrigger::kGrownScale;
    const float scale = SpriteScale(camera, cellSize) * grown;
    if (scale * art::kMotorCanvasPx < 2.0f) return;
    const glm::vec2 at = camera.WorldToScreen(GetEntity().Position());
    Stamp(r, Pick(base_, 0, [] { return sprites::MotorBase(); }), at, scale);
    Stamp(r, Pick(track_, 0, [] { return sprites::MotorMeterTrack(); }), at, scale);
    const int step = MeterStep(motor->progressImage ? motor->progressImage->fillAmount : 0.0f);
    const float fill = static_cast<float>(step) / static_cast<float>(art::kMeterSteps);
    if (step > 0) Stamp(r, Pick(meter_, step, [fill] { return sprites::MotorMeter(fill); }), at, scale);
    // The arm's angle counts from +x; its picture points up at rotation 0.
    Stamp(r, Pick(arm_, 0, [] { return sprites::MotorArm(); }), at, scale, motor->ArmAngle() - 90.0f);
}

void BoardPainter::DrawSellZone(engine::Renderer& r, const engine::Camera& camera) {
    const auto* zone = GetEntity().GetComponent<GearSellZone>();
    // The zone is drawn only while it takes gears, between ShowPrice and HidePrice.
    if (!zone || !zone->active || !zone->triggerColl) return;
    const glm::vec2 size = zone->triggerColl->Size() * camera.PixelsPerUnit();
    const glm::vec2 at = camera.WorldToScreen(GetEntity().Position());
    // GearSellZone::Track keeps this list, so the highlight matches what a release would sell.
    const bool over = !zone->inside.empty();
    const engine::Sprite* s =
        Pick(plate_, over ? 1 : 0, [over] { return over ? sprites::SellHighlight() : sprites::Sell(); });
    // The picture fills the zone's height; the price goes under the picture's own "SELL".
    const float scale = size.y / static_cast<float>(art::kSellHeightPx);
    Stamp(r, s, at, scale);
    // Only the height is fitted. The width follows the picture's own proportions and may differ
    // from the collider's, so the text is placed by this width and not by size.x.
    const float w = static_cast<float>(art::kSellWidthPx) * scale;
    const std::string& price = zone->priceLabel ? zone->priceLabel->Text() : priceText_;
    r.DrawText("+" + price, Centred({at.x + w * 0.14f, at.y + size.y * 0.17f}, w * 0.6f, size.y * 0.38f),
               Label(size.y * 0.3f, over ? art::Palette::Gold : art::Palette::Cream));
}

// Adds a painter without looking for an earlier one, so call it once for each gear. Sorting layers
// run cell 1, gear 2, motor 3, lock 4; change one with the others in mind.
void DressGear(Gear* gear) {
    if (!gear) return;
    auto* painter = gear->GetEntity().AddComponent<BoardPainter>(BoardPainter::Kind::Gear);
    painter->sortingLayer = 2;
}

void DressMotor(GearTrigger* motor) {
    if (!motor) return;
    auto* painter = motor->GetEntity().AddComponent<BoardPainter>(BoardPainter::Kind::Motor);
    painter->sortingLayer = 3;
}

// The pointers in `cells` and `lockers` must not be null: they are used unchecked, unlike those
// given to DressGear and DressMotor.
void DressBoard(const BuiltBoard& board) {
    for (GearHolder* cell : board.cells) {
        cell->GetEntity().AddComponent<BoardPainter>(BoardPainter::Kind::Cell)->sortingLayer = 1;
    }
    for (GridLocker* lock : board.lockers) {
        lock->GetEntity().AddComponent<BoardPainter>(BoardPainter::Kind::Lock)->sortingLayer = 4;
    }
}

}  // namespace game
