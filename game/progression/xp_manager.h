// XPManager: the player's experience total and the player level derived from it.
#pragma once

#include "engine/core/event.h"
#include "game/core/singleton.h"

#include <optional>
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

    // Takes the table from the loaded content, when there is one.
    void OnCreate() override;
    // A longer or steeper table can raise the level at start-up, and an award left unpaid when the
    // program last ended is offered again.
    void OnStart() override;

    void AddXP(int value);
    int XPRequirementForLevel(int level) const;
    int XPForPreviousLevel() const;
    int XPForNextLevel() const;
    void CheckLevelUp();
    // Adds the experience still missing for the next level, at least 1 (the debug tools' level-up).
    void ForceLevelUp();

    // The stored level before the level-ups not yet paid by the level-up panel: a jump of several
    // levels pays every one of them. None once they are paid.
    static std::optional<int> UnpaidLevelUpFrom();
    static void MarkLevelUpsPaid();
};

}  // namespace game
