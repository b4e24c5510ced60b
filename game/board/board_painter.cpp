#include "game/board/board_painter.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_library.h"
#include "game/art/palette.h"
#include "game/board/board_builder.h"
#include "game/board/board_geometry.h"
#include "game/board/drag_manager.h"
#include "game/board/gear.h"
#include "game/board/gear_controller.h"
#include "game/board/gear_holder.h"
#include "game/board/gear_trigger.h"
#include "game/board/grid_locker.h"

#include <cmath>
#include <string>

namespace game {

namespace {
using art::Palette::Brass;
using engine::Color;
using engine::RectF;
constexpr float kPi = 3.14159265f;

RectF Centred(glm::vec2 at, float w, float h) {
    return RectF{at.x - w * 0.5f, at.y - h * 0.5f, w, h};
}

engine::TextStyle Label(float px, Color color) {
    engine::TextStyle s;
    s.pixelSize = px;
    s.bold = true;
    s.color = color;
    s.outlineWidth = std::fmax(2.0f, px * 0.08f);
    s.outlineColor = art::Palette::Outline;
    return s;
}

// A bar of `fill` (0..1) on a dark track.
void Meter(engine::Renderer& r, RectF box, float fill, Color color) {
    r.FillRoundedRect(box, box.h * 0.5f, art::Palette::Outline);
    const float inset = std::fmax(2.0f, box.h * 0.2f);
    RectF inner{box.x + inset, box.y + inset, (box.w - 2 * inset) * std::fmin(std::fmax(fill, 0.0f), 1.0f),
                box.h - 2 * inset};
    if (inner.w > 1.0f) r.FillRoundedRect(inner, inner.h * 0.5f, color);
}

// A thick line as a quad.
void Bar(engine::Renderer& r, glm::vec2 a, glm::vec2 b, float width, Color color) {
    const glm::vec2 d = b - a;
    const float len = std::hypot(d.x, d.y);
    if (len < 1.0f) return;
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (width * 0.5f);
    const engine::Vertex v[4] = {
        {a + n, color, {0, 0}}, {b + n, color, {1, 0}}, {b - n, color, {1, 1}}, {a - n, color, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.DrawGeometry(v, 4, idx, 6, 0);
}

Color TypeColour(const Gear& g) {
    switch (g.gearType) {
        case GearType::Weapon:
            return Brass;
        case GearType::Number:
            return art::Palette::SteelLight;
        case GearType::Perk:
            return art::Palette::Leaf;
        default:
            return art::Palette::Steel;
    }
}
}  // namespace

engine::SpriteRef BoardPainter::Sprite(const char* name) {
    auto& library = GetRuntime().Get<engine::SpriteLibrary>();
    return library.Has(name) ? library.Get(name) : nullptr;
}

std::string BoardPainter::Glyph(const Gear& gear) {
    std::string name;
    if (gear.gearType == GearType::Weapon) name = std::string(kWeaponTypeNames.Name(gear.weaponType));
    if (gear.gearType == GearType::Perk) name = std::string(kPerkTypeNames.Name(gear.perkType));
    // Two letters tell the thirty weapons apart at a glance better than one.
    std::string glyph;
    for (char c : name) {
        if (glyph.empty() || (c >= 'A' && c <= 'Z')) glyph.push_back(c);
        if (glyph.size() == 2) break;
    }
    if (glyph.size() == 1 && name.size() > 1) glyph.push_back(name[1]);
    return glyph;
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

void BoardPainter::DrawWheel(engine::Renderer& r, glm::vec2 at, float diameter, float rotation, Color tint) {
    if (!wheel_) wheel_ = Sprite("shape/gear");
    if (wheel_ && wheel_->texture != 0) {
        const RectF dst = Centred(at, diameter, diameter);
        r.DrawTexture(wheel_->texture, wheel_->region, dst, -rotation, {diameter * 0.5f, diameter * 0.5f},
                      tint, false, false);
    } else {
        r.FillRoundedRect(Centred(at, diameter, diameter), diameter * 0.5f, tint);
    }
}

void BoardPainter::DrawCell(engine::Renderer& r, const engine::Camera& camera) {
    const auto* cell = GetEntity().GetComponent<GearHolder>();
    if (!cell) return;
    const float px = board_geometry::kCellSize * camera.PixelsPerUnit();
    const glm::vec2 at = camera.WorldToScreen(GetEntity().Position());
    const RectF plate = Centred(at, px * 0.94f, px * 0.94f);
    r.FillRoundedRect(plate, px * 0.14f, art::Palette::Outline);
    const float inset = px * 0.04f;
    const RectF inner{plate.x + inset, plate.y + inset, plate.w - 2 * inset, plate.h - 2 * inset};
    r.FillRoundedRect(inner, px * 0.11f, cell->IsUsable() ? art::Palette::SlateLight : art::Palette::Slate);
    // A socket in the middle where a gear's axle sits.
    r.FillRoundedRect(Centred(at, px * 0.12f, px * 0.12f), px * 0.06f, art::Palette::Dusk);
}

void BoardPainter::DrawLock(engine::Renderer& r, const engine::Camera& camera) {
    const auto* lock = GetEntity().GetComponent<GridLocker>();
    if (!lock) return;
    const float ppu = camera.PixelsPerUnit();
    const float px = board_geometry::kCellSize * ppu;
    // Shade every cell behind the lock, and put the lock and its price on their middle.
    for (const auto& c : lock->gridColliders) {
        if (!c) continue;
        const glm::vec2 at = camera.WorldToScreen(c->GetEntity().Position());
        r.FillRoundedRect(Centred(at, px * 0.94f, px * 0.94f), px * 0.14f, Color{0.02f, 0.03f, 0.06f, 0.72f});
    }
    const glm::vec2 at = camera.WorldToScreen(GetEntity().Position());
    if (!lockIcon_) lockIcon_ = Sprite("icon/lock");
    const float icon = px * 0.5f;
    if (lockIcon_ && lockIcon_->texture != 0) {
        r.DrawTexture(lockIcon_->texture, lockIcon_->region, Centred({at.x, at.y - px * 0.12f}, icon, icon),
                      0.0f, {icon * 0.5f, icon * 0.5f}, Color::White(), false, false);
    }
    r.DrawText(std::to_string(lock->price), Centred({at.x, at.y + px * 0.3f}, px, px * 0.3f),
               Label(px * 0.26f, art::Palette::Gold));
}

void BoardPainter::DrawGear(engine::Renderer& r, const engine::Camera& camera) {
    const auto* gear = GetEntity().GetComponent<Gear>();
    if (!gear) return;
    const float ppu = camera.PixelsPerUnit();
    const float grown = GetEntity().LossyScale().x / Gear::kGrownScale;  // 0 .. 1 while it grows in
    const float px = board_geometry::kCellSize * board_geometry::kCellFill * ppu * grown;
    if (px < 2.0f) return;
    const glm::vec2 at = camera.WorldToScreen(GetEntity().Position());
    const bool dark = gear->draggableItem.iaPurchased && !gear->isAttached;
    if (gear->superRarityOutline && gear->superRarityOutline->ActiveSelf()) {
        r.FillRoundedRect(Centred(at, px * 1.08f, px * 1.08f), px * 0.54f, Color{0.6f, 0.41f, 0.93f, 0.55f});
    } else if (gear->midRarityOutline && gear->midRarityOutline->ActiveSelf()) {
        r.FillRoundedRect(Centred(at, px * 1.04f, px * 1.04f), px * 0.52f, Color{0.31f, 0.77f, 0.4f, 0.5f});
    }
    float rotation = 0.0f;
    if (const GearController* c = gear->gearController.Get(); c && c->rotatingTransform) {
        rotation = c->rotatingTransform->Rotation();
    }
    const Color base = TypeColour(*gear);
    const Color tint = dark ? Color{base.r * 0.42f, base.g * 0.42f, base.b * 0.48f, 1.0f} : base;
    DrawWheel(r, at, px, rotation, tint);
    // The hub: dark disc, the written level and the type's glyph.
    r.FillRoundedRect(Centred(at, px * 0.56f, px * 0.56f), px * 0.28f, art::Palette::Ink);
    if (gear->isNumbersGear()) {
        r.DrawText("+" + std::to_string(gear->gearLevel), Centred(at, px * 0.6f, px * 0.3f),
                   Label(px * 0.26f, art::Palette::Cream));
    } else {
        r.DrawText(Glyph(*gear), Centred({at.x, at.y - px * 0.07f}, px * 0.6f, px * 0.22f),
                   Label(px * 0.2f, art::Palette::Cream));
        r.DrawText("L" + std::to_string(gear->gearLevel),
                   Centred({at.x, at.y + px * 0.14f}, px * 0.6f, px * 0.18f),
                   Label(px * 0.15f, art::Palette::Gold));
        // Readiness: the charge filling, or the cooldown running out.
        const float fill = gear->weaponImage ? gear->weaponImage->fillAmount : 0.0f;
        Meter(r, Centred({at.x, at.y + px * 0.43f}, px * 0.7f, px * 0.11f), fill,
              gear->isCoolingDown ? art::Palette::Sky : art::Palette::Gold);
        if (gear->readyToClick) {
            r.DrawText("TAP", Centred({at.x, at.y - px * 0.45f}, px, px * 0.2f),
                       Label(px * 0.17f, art::Palette::Gold));
        }
    }
    // Stars for the levels above the first.
    int stars = 0;
    for (const auto& s : gear->upgradeStars.stars) stars += s && s->ActiveSelf() ? 1 : 0;
    const float star = px * 0.11f;
    for (int i = 0; i < stars; ++i) {
        const float x =
            at.x + (static_cast<float>(i) - (static_cast<float>(stars) - 1.0f) * 0.5f) * star * 1.4f;
        r.FillRoundedRect(Centred({x, at.y - px * 0.3f}, star, star), star * 0.2f, art::Palette::Gold);
    }
    if (gear->lockedScrews && gear->lockedScrews->ActiveSelf()) {
        for (int i = 0; i < 4; ++i) {
            const float a = kPi * 0.25f + kPi * 0.5f * static_cast<float>(i);
            const glm::vec2 p = at + glm::vec2(std::cos(a), std::sin(a)) * (px * 0.36f);
            r.FillRoundedRect(Centred(p, px * 0.08f, px * 0.08f), px * 0.04f, art::Palette::Iron);
        }
    }
    if (gear->StatsObject && gear->StatsObject->ActiveSelf() && gear->StatsText && !gear->isNumbersGear()) {
        r.DrawText(gear->StatsText->Text(), Centred({at.x, at.y + px * 0.62f}, px * 1.2f, px * 0.2f),
                   Label(px * 0.17f, art::Palette::Mist));
    }
}

void BoardPainter::DrawMotor(engine::Renderer& r, const engine::Camera& camera) {
    const auto* motor = GetEntity().GetComponent<GearTrigger>();
    if (!motor) return;
    const float ppu = camera.PixelsPerUnit();
    const float grown = GetEntity().LossyScale().x / GearTrigger::kGrownScale;
    const float px = board_geometry::kCellSize * ppu * grown;
    if (px < 2.0f) return;
    const glm::vec2 at = camera.WorldToScreen(GetEntity().Position());
    const float angle = motor->ArmAngle() * kPi / 180.0f;
    // The arm reaches the neighbouring cells' centres; y is down on screen.
    const glm::vec2 tip = at + glm::vec2(std::cos(angle), -std::sin(angle)) * px;
    Bar(r, at, tip, px * 0.16f, art::Palette::Outline);
    Bar(r, at, tip, px * 0.1f, art::Palette::Tangerine);
    r.FillRoundedRect(Centred(tip, px * 0.22f, px * 0.22f), px * 0.11f, art::Palette::Tangerine);
    DrawWheel(r, at, px * 0.8f, motor->ArmAngle(), art::Palette::Copper);
    r.FillRoundedRect(Centred(at, px * 0.4f, px * 0.4f), px * 0.2f, art::Palette::Ink);
    r.DrawText("M", Centred(at, px * 0.4f, px * 0.3f), Label(px * 0.22f, art::Palette::Tangerine));
    const float fill = motor->progressImage ? motor->progressImage->fillAmount : 0.0f;
    Meter(r, Centred({at.x, at.y + px * 0.46f}, px * 0.7f, px * 0.1f), fill, art::Palette::Tangerine);
}

void BoardPainter::DrawSellZone(engine::Renderer& r, const engine::Camera& camera) {
    const auto* zone = GetEntity().GetComponent<GearSellZone>();
    if (!zone || !zone->active || !zone->triggerColl) return;
    const float ppu = camera.PixelsPerUnit();
    const glm::vec2 size = zone->triggerColl->Size() * ppu;
    const glm::vec2 at = camera.WorldToScreen(GetEntity().Position());
    const bool over = !zone->inside.empty();
    const RectF box = Centred(at, size.x, size.y);
    r.FillRoundedRect(box, size.y * 0.3f, art::Palette::Outline);
    const float inset = size.y * 0.06f;
    r.FillRoundedRect(RectF{box.x + inset, box.y + inset, box.w - 2 * inset, box.h - 2 * inset},
                      size.y * 0.25f, over ? art::Palette::Ember : Color{0.55f, 0.2f, 0.23f, 1.0f});
    const std::string price = zone->priceLabel ? zone->priceLabel->Text() : std::string();
    r.DrawText("SELL  +" + price, Centred(at, size.x, size.y * 0.6f),
               Label(size.y * 0.38f, over ? art::Palette::Gold : art::Palette::Cream));
}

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

void DressBoard(const BuiltBoard& board) {
    for (GearHolder* cell : board.cells) {
        cell->GetEntity().AddComponent<BoardPainter>(BoardPainter::Kind::Cell)->sortingLayer = 1;
    }
    for (GridLocker* lock : board.lockers) {
        lock->GetEntity().AddComponent<BoardPainter>(BoardPainter::Kind::Lock)->sortingLayer = 4;
    }
}

}  // namespace game
