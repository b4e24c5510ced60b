// XPManager: the player's experience total and the player level derived from it.
#pragma once

#include "engine/core/event.h"
#include "game/core/singleton.h"

#include <vector>

namespace game {

class XPManager : public Singleton<XPManager> {
public:
    std::vector<int> xpToNextLevel;  // cumulative experience needed to leave level i
    int baseXPPerWave = 60;
    int wavesPerLevel = 3;
    engine::Event<> OnXPChanged;
    engine::Event<> OnLevelChanged;

    static int CurrentXP();
    static int CurrentLevel();

    void AddXP(int value);
    int XPRequirementForLevel(int level) const;
    void CheckLevelUp();
};

}  // namespace game
