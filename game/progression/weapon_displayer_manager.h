// The weapon category panel: categories of weapons shown by stored flags, each a row of weapon cards
// that unlock a weapon for its price or buy its next upgrade with coins and parts.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_image.h"
#include "game/battle/catalogue_types.h"
#include "game/shell/home_screen_panels.h"
#include "game/shell/views.h"

#include <functional>
#include <string>
#include <vector>

namespace game {

class WeaponDisplayer : public engine::Component {
public:
    engine::Ref<engine::Entity> lockedGroup;
    engine::Ref<engine::Entity> unlockedGroup;
    engine::Ref<engine::UiImage> iconImage;
    engine::Ref<TextView> nameText;
    engine::Ref<TextView> priceText;  // the unlock price while locked, then the next upgrade's
    engine::Ref<TextView> partsText;  // "{current}/{required}" once unlocked
    engine::Ref<TextView> levelText;
    engine::Ref<ButtonView> buyButton;
    WeaponType weaponType = WeaponType::Bullet;

    void Initialise(WeaponType type);
    // Pays the weapon's price in profile coins and unlocks it; a refused payment unlocks nothing.
    bool UnlockWeapon();
    bool UpgradeWeapon();
};

class WeaponCategoryDisplayer;

struct WeaponCategory {
    std::string categoryName;
    engine::Ref<WeaponCategoryDisplayer> displayer;
    std::vector<WeaponType> weaponTypes;
    std::string unlockPrefKey;
    bool unlockedByDefault = false;
};

class WeaponCategoryDisplayer : public engine::Component {
public:
    engine::Ref<TextView> titleText;
    std::vector<engine::Ref<WeaponDisplayer>> weaponDisplayers;

    const std::vector<engine::Ref<WeaponDisplayer>>& Displayers() const { return weaponDisplayers; }
    void Initialise(const WeaponCategory& category);
};

class WeaponDisplayerManager : public HomeScreenPanels {
public:
    std::vector<WeaponCategory> categories;
    // Scene data made on the panel's first showing: fills `categories` (run once).
    std::function<void(WeaponDisplayerManager&)> buildCategories;

    void OnStart() override { BuildDisplayers(); }
    void RefreshPanel() override { BuildDisplayers(); }
    void BuildDisplayers();
    void UnlockCategory(const std::string& prefKey);
    static bool IsCategoryVisible(const WeaponCategory& category);
};

}  // namespace game
