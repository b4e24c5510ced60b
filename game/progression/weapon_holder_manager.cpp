/*
 * Builds the weapon list from the catalogue's filled slots and decides from one stored counter
 * which rows show as unlocked. BuildHolders reads catalogue and counter and passes each new row
 * its type and lock state; UnlockNextWeapon raises the counter, saves it and builds all rows
 * again, so a row's lock state is never edited in place.
 */
#include "game/progression/weapon_holder_manager.h"

#include "engine/host/profile_store.h"
#include "game/core/init.h"
#include "game/progression/deck_upgrades.h"
#include "game/shell/audio_manager.h"

#include <algorithm>
#include <string>

namespace game {

std::string PriceLabel(int price) {
    return price <= 0 ? "Free" : std::to_string(price);
}

void WeaponHolder::init(WeaponType type, const WeaponsDataAll* data, bool unlocked) {
    weaponType = type;
    if (!data && Init::instance()) data = Init::instance()->weaponsDataAll;
    weaponData = data ? data->GetWeaponData(type) : nullptr;
    // With no record for the type the row keeps its old look and its button is left unwired.
    if (!weaponData) return;
    ShowSprite(iconImage.Get(), weaponData->GearSprite(1));
    if (priceText) priceText->SetText(PriceLabel(weaponData->Price));
    if (lockedObject) lockedObject->SetActive(!unlocked);
    if (unlockedObject) unlockedObject->SetActive(unlocked);
    if (ButtonView* button = upgradeButton.Get()) {
        // Cleared first, so a second init on the same row cannot make one press buy two upgrades.
        button->onClick.Clear();
        button->interactable = unlocked;
        button->onClick.Subscribe(this, [this] {
            // The catalogue's upgrade takes its coins and parts, or refuses and changes nothing.
            if (weaponData && weaponData->UpgradeDamage(weaponData->UpgradeStep)) {
                if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Upgrade);
            }
        });
    }
}

const WeaponsDataAll* WeaponHolderManager::Catalogue() const {
    if (weaponsDataAll) return weaponsDataAll;
    return Init::instance() ? Init::instance()->weaponsDataAll : nullptr;
}

int WeaponHolderManager::UnlockedCount() {
    return std::max(1, engine::Prefs().GetInt(std::string(PREF_UNLOCKED_COUNT), 2));
}

void WeaponHolderManager::UnlockNextWeapon() {
    const WeaponsDataAll* data = Catalogue();
    if (!data) return;
    const int length = std::max(1, static_cast<int>(data->weapons.size()));
    const int current = UnlockedCount();
    // The counter stops at the number of slots: with 5 slots a stored 2 becomes 3, and a stored 9
    // becomes 5.
    const int next = current >= length ? length : std::clamp(current + 1, 1, length);
    auto& prefs = engine::Prefs();
    prefs.SetInt(std::string(PREF_UNLOCKED_COUNT), next);
    prefs.Flush();
    BuildHolders();
}

void WeaponHolderManager::BuildHolders() {
    const WeaponsDataAll* data = Catalogue();
    engine::Entity* parent = holderParent.Get();
    if (!holderTemplate || !parent || !data) return;
    // A copy of the list, so destroying the children cannot disturb the loop over it.
    const auto children = parent->Children();
    for (engine::Entity* child : children) child->Destroy();
    activeHolders.clear();
    const int unlocked = UnlockedCount();
    for (std::size_t i = 0; i < data->weapons.size(); ++i) {
        if (!data->weapons[i]) continue;
        WeaponHolder* holder = holderTemplate(parent);
        if (!holder) continue;
        // The index counts empty slots too: with 3 unlocked and slot 1 empty, slots 0 and 2 show
        // as unlocked and slot 3 as locked.
        holder->init(data->weapons[i]->weaponType, data, static_cast<int>(i) < unlocked);
        activeHolders.emplace_back(holder);
    }
}

}  // namespace game
