/*
 * Keeps skill levels in Prefs under one key per skill Index, reading them back on each call, so
 * two skills must not share an Index.
 */
#include "game/progression/skills_manager.h"

#include "engine/host/profile_store.h"

namespace game {

namespace {
std::string LevelKey(int index) {
    return std::string(SkillsManager::kLevelKey) + std::to_string(index);
}
}  // namespace

int SkillsManager::Skills::Level() const {
    return engine::Prefs().GetInt(LevelKey(Index), 1);
}

void SkillsManager::Skills::SetLevel(int level) const {
    engine::Prefs().SetInt(LevelKey(Index), level);
}

int SkillsManager::GetSkillValue(int k, int value) const {
    if (k < 0 || k >= static_cast<int>(SkillsArray.size())) return 0;
    // The division truncates first: level 3 with value 250 gives 3 * 2 * 10 = 60, and values below
    // 100 give 0.
    return SkillsArray[static_cast<std::size_t>(k)].Level() * (value / 100) * 10;
}

}  // namespace game
