/*
 * Reads an item's upgrade figures from its catalogue record, buys upgrades, and turns figures and
 * sprite names into what the cards draw. UpgradeOf returns a copy of the figures, so call it again
 * after BuyUpgrade. An item with no weapon or perk record gives zeros and cannot be upgraded.
 */
#include "game/progression/deck_upgrades.h"

#include "engine/core/runtime.h"
#include "engine/render/sprite_library.h"
#include "game/art/palette.h"
#include "game/economy/coin_manager_global.h"
#include "game/progression/deck_manager.h"

#include <algorithm>

namespace game {

// PartsCovered also demands a record; without that, the default 0 parts of 0 at price 0 would
// pass.
bool ItemUpgrade::Affordable() const {
    return PartsCovered() && CoinManagerGlobal::Coins() >= price;
}

ItemUpgrade UpgradeOf(const DeckItem& item) {
    ItemUpgrade u;
    if (const WeaponData* w = DeckManager::WeaponRecord(item)) {
        u.hasRecord = true;
        u.level = w->UpgradeLvl();
        u.parts = w->GetCurrentParts();
        u.partsRequired = w->partsRequiredToUpgrade();
        // The price depends on the level, so the level must be read first.
        u.price = w->CalculateRequiredUpgradePrice(u.level);
    } else if (const PerkData* p = DeckManager::PerkRecord(item)) {
        u.hasRecord = true;
        u.level = p->UpgradeLvl();
        u.parts = p->GetCurrentParts();
        u.partsRequired = p->partsRequiredToUpgrade();
        u.price = p->CalculateRequiredUpgradePrice(u.level);
    }
    return u;
}

bool BuyUpgrade(const DeckItem& item) {
    if (const WeaponData* w = DeckManager::WeaponRecord(item)) return w->UpgradeDamage(w->UpgradeStep);
    if (const PerkData* p = DeckManager::PerkRecord(item)) return p->UpgradeAmount(p->UpgradeStep);
    return false;
}

float PartsFill(int current, int required) {
    // Avoids dividing by zero. Otherwise 3 parts of 4 give 0.75, and 6 of 4 are held at 1.
    if (required <= 0) return 0.0f;
    return std::clamp(static_cast<float>(current) / static_cast<float>(required), 0.0f, 1.0f);
}

std::string LevelLabel(int level) {
    return "Lvl. " + std::to_string(level);
}

void ShowSprite(engine::UiImage* image, const SpriteName& name) {
    if (!image) return;
    auto& library = image->GetEntity().GetRuntime().Get<engine::SpriteLibrary>();
    image->sprite = !name.empty() && library.Has(name) ? library.Get(name) : engine::SpriteRef{};
    // Without a sprite the image would draw its plain colour: nothing is drawn instead.
    image->color = image->sprite ? engine::Color::White() : engine::Color::Clear();
}

// Sets only the colour, chosen by matching the name against the manager's frame names. If two of
// those names were equal, the later test would win; an unknown name or a missing manager gives
// SlateLight.
void ShowFrame(engine::UiImage* image, const SpriteName& name) {
    if (!image) return;
    namespace P = art::Palette;
    const DeckManager* deck = DeckManager::Instance();
    engine::Color color = P::SlateLight;
    if (deck && name == deck->NotUnlockedGearSprite) color = P::Iron;
    if (deck && name == deck->PerkSprites) color = P::Leaf.WithAlpha(0.55f);
    if (deck && name == deck->RareWeaponSprites) color = P::Brass;
    if (deck && name == deck->WeaponSprites) color = P::Sky.WithAlpha(0.55f);
    image->color = color;
}

}  // namespace game
