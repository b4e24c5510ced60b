/*
 * Fills the weapon cards by category and carries out their unlock and upgrade clicks.
 * BuildDisplayers decides which categories show, each category hands its weapon types to its
 * slots, and each slot draws its weapon and wires its button to the action that fits the lock
 * state. After a click the slot initialises itself again, so the card, the button's action and its
 * usability follow the new state.
 */
#include "game/progression/weapon_displayer_manager.h"

#include "engine/core/log.h"
#include "engine/host/profile_store.h"
#include "game/battle/catalogue.h"
#include "game/economy/coin_manager_global.h"
#include "game/progression/deck_item.h"
#include "game/progression/deck_manager.h"
#include "game/progression/deck_upgrades.h"
#include "game/progression/weapon_holder_manager.h"
#include "game/shell/audio_manager.h"

namespace game {

namespace {
void PlayUpgrade() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Upgrade);
}
}  // namespace

void WeaponDisplayer::Initialise(WeaponType type) {
    weaponType = type;
    const DeckItem item = DeckItem::Weapon(type);
    const bool unlocked = WeaponsDataAll::IsWeaponUnlocked(type);
    const WeaponData* w = DeckManager::WeaponRecord(item);
    // Without a record only weaponType has changed; the texts, groups and button keep what they
    // had.
    if (!w) return;
    ShowSprite(iconImage.Get(), w->GearSprite(1));
    if (nameText) nameText->SetText(std::string(kWeaponTypeNames.Name(type)));
    const ItemUpgrade u = UpgradeOf(item);
    if (priceText) priceText->SetText(unlocked ? std::to_string(u.price) : PriceLabel(w->Price));
    if (partsText) partsText->SetText(std::to_string(u.parts) + "/" + std::to_string(u.partsRequired));
    if (levelText) levelText->SetText(LevelLabel(u.level));
    if (lockedGroup) lockedGroup->SetActive(!unlocked);
    if (unlockedGroup) unlockedGroup->SetActive(unlocked);
    ButtonView* button = buyButton.Get();
    if (!button) return;
    // Initialise runs repeatedly on the same slot, so the old handler must go first, or one click
    // would run several actions.
    button->onClick.Clear();
    button->label = unlocked ? "UPGRADE" : "UNLOCK";
    if (TextView* caption = button->GetEntity().GetComponentInChildren<TextView>(true))
        caption->SetText(button->label);
    // A negative price counts as 0 here, in step with UnlockWeapon, which asks for payment only
    // above 0.
    button->interactable = unlocked ? u.Affordable() : CoinManagerGlobal::Coins() >= std::max(0, w->Price);
    if (unlocked) {
        button->onClick.Subscribe(this, [this] { UpgradeWeapon(); });
    } else {
        button->onClick.Subscribe(this, [this] { UnlockWeapon(); });
    }
}

bool WeaponDisplayer::UnlockWeapon() {
    const WeaponData* w = DeckManager::WeaponRecord(DeckItem::Weapon(weaponType));
    // A weapon already unlocked is turned away before any coins are taken.
    if (!w || WeaponsDataAll::IsWeaponUnlocked(weaponType)) return false;
    if (w->Price > 0) {
        CoinManagerGlobal* coins = CoinManagerGlobal::Instance();
        if (!coins || !coins->RemoveCoins(w->Price)) {
            engine::Log::Info("Unlock of {} refused: {} coins needed.", kWeaponTypeNames.Name(weaponType),
                              w->Price);
            // Redrawn after a refusal too, so the button reflects the current balance.
            Initialise(weaponType);
            return false;
        }
    }
    WeaponsDataAll::UnlockWeapon(weaponType);
    PlayUpgrade();
    Initialise(weaponType);
    return true;
}

bool WeaponDisplayer::UpgradeWeapon() {
    const WeaponData* w = DeckManager::WeaponRecord(DeckItem::Weapon(weaponType));
    // The short-circuit order matters: UpgradeDamage is reached only with a record and an unlocked
    // weapon, and its result decides whether the sound plays.
    const bool bought = w && WeaponsDataAll::IsWeaponUnlocked(weaponType) && w->UpgradeDamage(w->UpgradeStep);
    if (bought) PlayUpgrade();
    Initialise(weaponType);
    return bought;
}

void WeaponCategoryDisplayer::Initialise(const WeaponCategory& category) {
    if (titleText) titleText->SetText(category.categoryName);
    for (std::size_t i = 0; i < weaponDisplayers.size(); ++i) {
        WeaponDisplayer* slot = weaponDisplayers[i].Get();
        if (!slot) continue;
        // Five slots and three types leave the last two slots hidden; types beyond the number of
        // slots are not shown.
        const bool used = i < category.weaponTypes.size();
        slot->GetEntity().SetActive(used);
        if (used) slot->Initialise(category.weaponTypes[i]);
    }
}

bool WeaponDisplayerManager::IsCategoryVisible(const WeaponCategory& category) {
    // The stored value must be exactly 1, which is what UnlockCategory writes; a category with an
    // empty key shows only when unlocked by default.
    return category.unlockedByDefault ||
           (!category.unlockPrefKey.empty() && engine::Prefs().GetInt(category.unlockPrefKey, 0) == 1);
}

void WeaponDisplayerManager::BuildDisplayers() {
    if (buildCategories) {
        // Moved out and cleared before the call, so the builder runs once and would not start
        // again if it called BuildDisplayers itself.
        const auto build = std::move(buildCategories);
        buildCategories = nullptr;
        build(*this);
    }
    for (const WeaponCategory& category : categories) {
        WeaponCategoryDisplayer* displayer = category.displayer.Get();
        // A category without weapon types is passed over entirely, so its displayer keeps its
        // present active state.
        if (category.weaponTypes.empty() || !displayer) continue;
        const bool visible = IsCategoryVisible(category);
        displayer->GetEntity().SetActive(visible);
        if (visible) displayer->Initialise(category);
    }
}

void WeaponDisplayerManager::UnlockCategory(const std::string& prefKey) {
    if (prefKey.empty()) return;
    auto& prefs = engine::Prefs();
    prefs.SetInt(prefKey, 1);
    prefs.Flush();
    // Rebuilding after the key is set lets the newly visible category appear at once.
    BuildDisplayers();
}

}  // namespace game
