// ParametersManager: the battle's powerup parameters, one PowerupParameter per upgrade type, each
// applying its changes to the player's fighter or the battle's tuning record.
#pragma once

#include "engine/core/ref.h"
#include "game/battle/catalogue.h"
#include "game/core/singleton.h"
#include "game/economy/powerup_definitions.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Random;
}

namespace game {

class UnifiedCharacterHandler;

struct PowerupParameter {
    std::string name;
    UpgradeType type = UpgradeType::MaxHealth;
    SpriteName icon;
    float defaultValue = 0.0f;
    float currentValue = 0.0f;
    float maxValue = 0.0f;
    bool isConsumable = false;
    std::function<void(float newValue, float oldValue)> onClaimAction;

    // Percentages are of the base value, not of the current one; of nothing, they count as plain points.
    void IncreaseByPercent(float percent);
    void Increment(float value);
    void Use(int count);
    // True when the value beats a draw from [0, 100).
    bool Shuffler(engine::Random& random) const;

private:
    void Change(float newValue);
};

class ParametersManager : public Singleton<ParametersManager> {
public:
    // Indexed by UpgradeType; scene data may fill slots (their icons) before the battle starts.
    std::vector<std::optional<PowerupParameter>> powerupParameters;
    engine::Ref<UnifiedCharacterHandler> playerCH;

    void OnStart() override;
    void OnUpdate() override;

    // The parameters are set up once the player's fighter stands on the field with its own stats:
    // the maximum health's base is the fighter's, which it only has from its first frame. False until
    // then.
    bool EnsureInitialised();
    bool IsInitialised() const { return initialised_; }

    // The slot of `t`, or none for a type that has no parameter.
    PowerupParameter* GetParameterByType(UpgradeType t);
    void IncreaseByPercent(UpgradeType t, float percent);
    void IncrementParameter(UpgradeType t, float value);
    void UsePowerup(UpgradeType t, int count);
    // 0, or the parameter's value rounded when it beats a draw from [0, 100).
    int ShuffleChanceBasedPowerup(UpgradeType type);

    void SaveParameters() const;
    void LoadParameters();

private:
    void InitialiseParameters();
    void ApplyLoadedBuffs();
    void Register(UpgradeType type, float defaultValue, bool setsCurrent,
                  std::function<void(float, float)> handler);
    bool initialised_ = false;
};

}  // namespace game
