// WeaponHolderManager and WeaponHolder: the weapon list, whose first rows show as unlocked by a stored
// counter ("UnlockedWeaponCount"), each row with its gear picture, price and upgrade button.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_image.h"
#include "game/battle/catalogue.h"
#include "game/core/singleton.h"
#include "game/shell/views.h"

#include <functional>
#include <string_view>
#include <vector>

namespace game {

class WeaponHolder : public engine::Component {
public:
    engine::Ref<engine::Entity> lockedObject;
    engine::Ref<engine::Entity> unlockedObject;
    engine::Ref<engine::UiImage> iconImage;
    engine::Ref<TextView> priceText;
    engine::Ref<ButtonView> upgradeButton;
    const WeaponData* weaponData = nullptr;  // shared catalogue record
    WeaponType weaponType = WeaponType::Bullet;

    // `data` empty: the profile singleton's catalogue.
    void init(WeaponType type, const WeaponsDataAll* data, bool unlocked);
};

class WeaponHolderManager : public Singleton<WeaponHolderManager> {
public:
    static constexpr std::string_view PREF_UNLOCKED_COUNT = "UnlockedWeaponCount";

    std::function<WeaponHolder*(engine::Entity* parent)> holderTemplate;
    engine::Ref<engine::Entity> holderParent;
    const WeaponsDataAll* weaponsDataAll = nullptr;  // empty: the profile singleton's
    std::vector<engine::Ref<WeaponHolder>> activeHolders;

    void OnStart() override { BuildHolders(); }
    static int UnlockedCount();
    void UnlockNextWeapon();
    void BuildHolders();

private:
    const WeaponsDataAll* Catalogue() const;
};

// "Free" for a price of 0 or less, else the price in digits.
std::string PriceLabel(int price);

}  // namespace game
