#include "game/progression/xp_manager.h"
#include "game/core/profile_keys.h"

#include "engine/core/log.h"
#include "engine/host/profile_store.h"
#include "game/core/init.h"

#include <cstdint>
#include <limits>

namespace game {

int XPManager::CurrentXP() {
    return engine::Prefs().GetInt(keys::CurrentXP, 0);
}
int XPManager::CurrentLevel() {
    return engine::Prefs().GetInt(keys::PlayerLevel, 0);
}

void XPManager::AddXP(int value) {
    engine::Log::Info("XP added ");
    // The total only grows; saturate rather than wrap on absurd totals.
    const std::int64_t total = static_cast<std::int64_t>(CurrentXP()) + value;
    engine::Prefs().SetInt(keys::CurrentXP,
                           static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max())));
    OnXPChanged.Raise();
    CheckLevelUp();
}

int XPManager::XPRequirementForLevel(int level) const {
    if (level < 0) return 0;
    const int length = static_cast<int>(xpToNextLevel.size());
    if (level < length) return xpToNextLevel[static_cast<std::size_t>(level)];
    const std::int64_t last = xpToNextLevel.empty() ? 0 : xpToNextLevel.back();
    const std::int64_t need = last + static_cast<std::int64_t>(baseXPPerWave) * wavesPerLevel *
                                         (static_cast<std::int64_t>(level) - length + 1);
    return static_cast<int>(std::min<std::int64_t>(need, std::numeric_limits<int>::max()));
}

void XPManager::CheckLevelUp() {
    const int stored = CurrentLevel();
    const int xp = CurrentXP();
    int level = stored;
    // A tuning whose requirements stop growing (a zero step past the table) must not loop for ever.
    constexpr int kLevelCap = 100000;
    while (level < kLevelCap && xp >= XPRequirementForLevel(level)) ++level;
    if (level == stored) return;
    engine::Prefs().SetInt(keys::PlayerLevel, level);
    OnLevelChanged.Raise();
    engine::Log::Info("MarkignLevelUPDOne");
    if (Init* init = Init::instance()) init->LevelUpDone = true;
}

}  // namespace game
