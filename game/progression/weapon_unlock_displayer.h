// WeaponUnlockDisplayer: the popup that announces a newly unlocked weapon or perk.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_image.h"
#include "game/battle/catalogue.h"
#include "game/progression/skill_node.h"
#include "game/shell/views.h"

namespace game {

class WeaponUnlockDisplayer : public engine::Component {
public:
    engine::Ref<engine::UiImage> weaponIcon;
    engine::Ref<TextView> weaponNameText;
    engine::Ref<ButtonView> continueButton;
    const WeaponsDataAll* weaponsDataAll = nullptr;
    const PerksDataAll* perksDataAll = nullptr;
    engine::Ref<engine::Entity> targetTransform;  // where the icon goes on continue; may be empty
    engine::Ref<TextView> headerText;
    engine::Event<> OnContinue;

    void OnCreate() override { WireContinue(); }
    void Initialize(int weaponIndex, engine::Entity* target);
    // Shows the popup for a claimed node that unlocks a weapon or a perk; other nodes leave it hidden.
    void Initialize(const SkillNode& node);
    void HandleContinue();
    bool IsShown() const { return GetEntity().ActiveSelf(); }
    // Wires the continue button (at creation, and again once the screen has set it).
    void WireContinue();

private:
    void Show();
};

}  // namespace game
