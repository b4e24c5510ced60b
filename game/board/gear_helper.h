// GearHelper: applies a perk gear's effect when its token reaches the fighter, and the motors' speed
// boost of the speed perk.
#pragma once

#include "engine/core/ref.h"
#include "game/core/singleton.h"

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
};

}  // namespace game
