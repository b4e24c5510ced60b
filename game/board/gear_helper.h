// GearHelper: applies a perk gear's effect when its token reaches the fighter, and the motors' speed
// boost of the speed perk.
#pragma once

#include "engine/core/ref.h"
#include "game/core/singleton.h"

#include <array>

namespace game {

class Gear;
class GearConnectionManager;
class UnifiedCharacterHandler;

class GearHelper : public Singleton<GearHelper> {
public:
    engine::Ref<GearConnectionManager> connectionManager;
    engine::Ref<UnifiedCharacterHandler> Handler;
    // Perks that this battle cannot apply yet, counted so that a tester sees they arrived.
    int skippedPerks = 0;

    void OnStart() override;
    void ApplyPerk(Gear* gear);
    void ApplySpeedBoost(float amount, float seconds);

private:
    // Each skipped kind is logged once a battle: a perk gear fires every few seconds, and formatting
    // the line each time would allocate in the middle of combat.
    std::array<bool, 7> skipLogged_{};
};

}  // namespace game
