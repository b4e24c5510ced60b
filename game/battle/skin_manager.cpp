/*
 * A fighter's look is set in two places: single pictures on the body-part renderers and the whole
 * skin on the figure painter. A skin comes either from the component's own list or from the
 * current map, and both ways end in InitializeSkin. InitializeSkin and Clear cover the same
 * renderers, so a new body part has to be added to both.
 */
#include "game/battle/skin_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_library.h"
#include "game/battle/fighter_painter.h"
#include "game/battle/map.h"
#include "game/core/init.h"

namespace game {

namespace {

// A name nothing paints leaves the part empty rather than drawing a placeholder on a fighter.
engine::SpriteRef Picture(engine::Runtime& runtime, const SpriteName& name) {
    if (name.empty()) return nullptr;
    auto* library = runtime.Find<engine::SpriteLibrary>();
    if (!library || !library->Has(name)) return nullptr;
    return library->Get(name);
}

// A missing renderer is skipped, but a null sprite is still stored: a skin without some part
// thereby removes the one left by the skin before it.
void Put(const engine::Ref<engine::SpriteRenderer>& renderer, engine::SpriteRef sprite) {
    if (renderer) renderer->sprite = std::move(sprite);
}

}  // namespace

void SkinManager::InitializeSkin(const SkinData& skinData) {
    engine::Runtime& rt = GetRuntime();
    Put(head, Picture(rt, skinData.head));
    Put(hand, Picture(rt, skinData.hand));
    Put(body, Picture(rt, skinData.body));
    Put(behindHand, Picture(rt, skinData.behindHand));
    Put(headArmor, Picture(rt, skinData.headArmor));
    Put(bodyArmor, Picture(rt, skinData.bodyArmor));
    Put(weaponBehind, Picture(rt, skinData.weaponBehind));
    Put(weaponFront, Picture(rt, skinData.weaponFront));
    if (FighterPainter* p = painter.Get()) {
        p->look = FighterLook(skinData);
        p->scale = skinData.scale;
    }
}

void SkinManager::SwitchSkin(int index) {
    // Negative values are refused before the cast to an unsigned index. With three skins, 0 to 2
    // pass; anything else leaves the present look as it is.
    if (index < 0 || index >= static_cast<int>(skins.size())) {
        engine::Log::Warning("Invalid skin index or missing SkinData in array.");
        return;
    }
    InitializeSkin(skins[static_cast<std::size_t>(index)]);
}

const SkinData* SkinManager::GetSkinForCurrentLevel(CharacterType characterType) const {
    // A missing Init or map passes null down the chain, so the single test below catches each
    // case.
    const Init* init = Init::instance();
    const Map* map = init ? init->map : nullptr;
    const MapArray* entry = map ? &map->GetCurrentMapArray() : nullptr;
    if (!entry || !entry->LevelSkinData) {
        engine::Log::Warning("LevelSkinData not found for current map.");
        return nullptr;
    }
    return entry->LevelSkinData->Get(characterType);
}

void SkinManager::ApplySkinForCurrentLevel(CharacterType characterType) {
    const SkinData* skin = GetSkinForCurrentLevel(characterType);
    if (!skin) {
        engine::Log::Warning("Selected SkinData is null for the given CharacterType.");
        // Without this the fighter would go on wearing its previous look.
        Clear();
        return;
    }
    InitializeSkin(*skin);
}

void SkinManager::Clear() {
    for (const auto* r :
         {&head, &hand, &body, &behindHand, &headArmor, &bodyArmor, &weaponBehind, &weaponFront})
        Put(*r, nullptr);
    // Only the look is emptied; the scale stays until the next InitializeSkin overwrites it.
    if (FighterPainter* p = painter.Get()) p->look.clear();
}

}  // namespace game
