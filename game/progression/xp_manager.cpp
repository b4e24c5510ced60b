/*
 * Keeps the experience total and player level in the stored profile and raises the level when the
 * total reaches the next requirement. AddXP stores the new total and then runs CheckLevelUp, which
 * may climb several levels at once. A second stored level records how far level-ups have been
 * paid; the gap between the two tells what is still owed, so a reward survives a restart. OnCreate
 * must load the table before OnStart checks against it.
 */
#include "game/progression/xp_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/content/game_content.h"
#include "game/core/init.h"
#include "game/core/profile_keys.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

namespace {
// Takes 64 bits so that a sum of two ints is exact before it is cut to the range from 0 to the
// largest int.
int Saturate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}
}  // namespace

int XPManager::CurrentXP() {
    return engine::Prefs().GetInt(keys::CurrentXP, 0);
}
int XPManager::CurrentLevel() {
    return engine::Prefs().GetInt(keys::PlayerLevel, 0);
}

void XPManager::OnCreate() {
    const GameContent* content = GetRuntime().Find<GameContent>();
    // Without a table in the content, the member values already set stay in force.
    if (!content || content->Progression().xpToNextLevel.empty()) return;
    const ProgressionData& data = content->Progression();
    xpToNextLevel = data.xpToNextLevel;
    baseXPPerWave = data.baseXPPerWave;
    wavesPerLevel = data.wavesPerLevel;
}

void XPManager::OnStart() {
    // A profile from before the award was remembered has been paid for what it holds.
    if (!engine::Prefs().HasKey(keys::LevelUpPaidLevel)) MarkLevelUpsPaid();
    CheckLevelUp();
    if (UnpaidLevelUpFrom())
        if (Init* init = Init::instance()) init->LevelUpDone = true;
}

std::optional<int> XPManager::UnpaidLevelUpFrom() {
    auto& prefs = engine::Prefs();
    if (!prefs.HasKey(keys::LevelUpPaidLevel)) return std::nullopt;
    const int paid = prefs.GetInt(keys::LevelUpPaidLevel, 0);
    if (paid >= CurrentLevel()) return std::nullopt;
    // With 3 paid and level 5 this gives 3, so levels 4 and 5 are owed.
    return std::max(0, paid);
}

void XPManager::MarkLevelUpsPaid() {
    engine::Prefs().SetInt(keys::LevelUpPaidLevel, CurrentLevel());
}

void XPManager::AddXP(int value) {
    engine::Log::Info("XP added ");
    // The total only grows; saturate rather than wrap on absurd totals.
    engine::Prefs().SetInt(keys::CurrentXP, Saturate(static_cast<std::int64_t>(CurrentXP()) + value));
    // Raised before the level check: a listener here sees the new total but still the old level.
    OnXPChanged.Raise();
    CheckLevelUp();
}

// Past the table each level adds a fixed step. With 3 entries ending in 500, 60 per wave and 3
// waves, level 3 needs 500 + 180 = 680 and level 4 needs 860.
int XPManager::XPRequirementForLevel(int level) const {
    if (level < 0) return 0;
    const int length = static_cast<int>(xpToNextLevel.size());
    if (level < length) return xpToNextLevel[static_cast<std::size_t>(level)];
    const std::int64_t last = xpToNextLevel.empty() ? 0 : xpToNextLevel.back();
    return Saturate(last + static_cast<std::int64_t>(baseXPPerWave) * wavesPerLevel *
                               (static_cast<std::int64_t>(level) - length + 1));
}

int XPManager::XPForPreviousLevel() const {
    const int level = CurrentLevel();
    return level == 0 ? 0 : XPRequirementForLevel(level - 1);
}

int XPManager::XPForNextLevel() const {
    return XPRequirementForLevel(CurrentLevel());
}

// Climbs while the total meets the current level's requirement. With a table of 100 and 250 and
// the step of 180, a total of 260 passes level 0 and 1 and stops at level 2, which needs 430.
void XPManager::CheckLevelUp() {
    const int stored = CurrentLevel();
    const int xp = CurrentXP();
    int level = stored;
    // A tuning whose requirements stop growing (a zero step past the table) must not loop for ever.
    constexpr int kLevelCap = 100000;
    while (level < kLevelCap && xp >= XPRequirementForLevel(level)) ++level;
    if (level <= stored) return;
    // Must come before the new level is stored: it records the old level as paid, and afterwards
    // it would mark the new one and lose the award.
    if (!engine::Prefs().HasKey(keys::LevelUpPaidLevel)) MarkLevelUpsPaid();
    engine::Prefs().SetInt(keys::PlayerLevel, level);
    OnLevelChanged.Raise();
    engine::Log::Info("MarkignLevelUPDOne");
    if (Init* init = Init::instance()) init->LevelUpDone = true;
}

void XPManager::ForceLevelUp() {
    AddXP(std::max(1, XPForNextLevel() - CurrentXP()));
}

}  // namespace game
