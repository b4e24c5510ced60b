/*
 * Fills and shows a popup for one unlock, given either as a catalogue index or as a skill node,
 * then waits for the continue button. Both ways of filling it end in Show, which wires the button
 * again and activates the entity; HandleContinue hides it and raises OnContinue for whoever opened
 * it.
 */
#include "game/progression/weapon_unlock_displayer.h"

#include "engine/ui/ui_rect.h"
#include "game/progression/deck_upgrades.h"

namespace game {

void WeaponUnlockDisplayer::WireContinue() {
    if (ButtonView* button = continueButton.Get()) {
        // Wiring happens at creation and on each Show; without the clear, one press would run
        // HandleContinue several times.
        button->onClick.Clear();
        button->onClick.Subscribe(this, [this] { HandleContinue(); });
    }
}

void WeaponUnlockDisplayer::Show() {
    WireContinue();
    GetEntity().SetActive(true);
}

void WeaponUnlockDisplayer::Initialize(int weaponIndex, engine::Entity* target) {
    // With no catalogue or an index outside it, the popup stays as it was, shown or hidden.
    if (!weaponsDataAll || weaponIndex < 0 || weaponIndex >= static_cast<int>(weaponsDataAll->weapons.size()))
        return;
    const auto& entry = weaponsDataAll->weapons[static_cast<std::size_t>(weaponIndex)];
    if (!entry) return;
    ShowSprite(weaponIcon.Get(), entry->GearSprite(1));
    if (weaponNameText) weaponNameText->SetText(std::string(kWeaponTypeNames.Name(entry->weaponType)));
    if (headerText) headerText->SetText("WEAPON UNLOCKED");
    targetTransform = engine::Ref<engine::Entity>(target);
    Show();
}

void WeaponUnlockDisplayer::Initialize(const SkillNode& node) {
    if (node.skillType != ESkillType::Weapon && node.skillType != ESkillType::Perk) return;
    std::string name, header;
    if (node.skillType == ESkillType::Perk) {
        const PerkData* perk = perksDataAll ? perksDataAll->GetPerkData(node.perkType) : nullptr;
        if (perk) {
            // The perk's own icon comes first; GearSprite stands in when that is empty.
            ShowSprite(weaponIcon.Get(), perk->icon.empty() ? perk->GearSprite : perk->icon);
            name = kPerkTypeNames.Name(node.perkType);
            header = "PERK UNLOCKED";
        }
    } else {
        const WeaponData* weapon = weaponsDataAll ? weaponsDataAll->GetWeaponData(node.weaponType) : nullptr;
        if (weapon) {
            ShowSprite(weaponIcon.Get(), weapon->GearSprite(1));
            name = kWeaponTypeNames.Name(node.weaponType);
            header = "WEAPON UNLOCKED";
        }
    }
    if (weaponNameText) weaponNameText->SetText(name);
    if (headerText) headerText->SetText(header);
    // Drops the target of an earlier unlock by index, so continue does not move this icon there.
    targetTransform = engine::Ref<engine::Entity>();
    Show();
}

void WeaponUnlockDisplayer::HandleContinue() {
    engine::UiRect* iconRect = weaponIcon ? weaponIcon->GetEntity().GetComponent<engine::UiRect>() : nullptr;
    engine::Entity* target = targetTransform.Get();
    if (iconRect && target) {
        if (const auto* to = target->GetComponent<engine::UiRect>())
            iconRect->SetCanvasPosition(to->CanvasPosition());
    }
    // Hidden before the event is raised, so a listener that shows the next unlock at once does not
    // have it hidden again.
    GetEntity().SetActive(false);
    OnContinue.Raise();
}

}  // namespace game
