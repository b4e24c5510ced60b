/*
 * Holds the player's progress through the skill tree and keeps it in the profile. The tree is
 * flattened into a list with a parallel list of parent indices, and a skill's place in that list
 * is also its saved identity, so reordering the tree changes which skills an existing profile
 * owns. Claiming a skill applies its effect, saves the purchases and then raises the events.
 * ClaimSkill takes no coins and does not check price, level or parent; IsBuyable answers those
 * questions, and the caller has to settle them first.
 */
#include "game/progression/skill_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/content/game_content.h"
#include "game/core/profile_keys.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace game {

// The build stops if these names drift from the shared profile keys, since both must address the
// same stored entries.
static_assert(SkillManager::PREFS_ATTACK == keys::SkillAttack);
static_assert(SkillManager::PREFS_ARMOR == keys::SkillArmor);
static_assert(SkillManager::PREFS_HEALTH == keys::SkillHealth);
static_assert(SkillManager::PREF_PLAYERLEVEL == keys::PlayerLevel);

// Clearing fromContent_ makes OnCreate keep the tree and catalogues passed in here instead of
// loading the game content over them.
SkillManager::SkillManager(SkillTreeData tree, const WeaponsDataAll* weapons, const PerksDataAll* perks)
    : skillTreeData(std::move(tree)), weaponsDataAll(weapons), perksDataAll(perks), fromContent_(false) {}

void SkillManager::AttachInstance() {
    if (instance_ && instance_ != this) {
        // The first instance stays registered; the later one is just marked here and destroyed in
        // OnCreate.
        duplicate_ = true;
        return;
    }
    instance_ = this;
}

void SkillManager::DetachInstance() {
    // The check lets a duplicate go away without unregistering the first instance.
    if (instance_ == this) instance_ = nullptr;
}

void SkillManager::OnCreate() {
    if (duplicate_) {
        engine::Log::Warning("SkillManager: a second instance removes itself.");
        Destroy();
        return;
    }
    if (fromContent_) {
        const GameContent& content = GetRuntime().Get<GameContent>();
        skillTreeData = content.SkillTree();
        weaponsDataAll = &content.Weapons();
        perksDataAll = &content.Perks();
    }
    Rebuild();
}

// flatList points at nodes inside skillTreeData, so this must run again whenever the tree is
// replaced.
void SkillManager::Rebuild() {
    flatList.clear();
    parentIndices.clear();
    if (skillTreeData.rootNode) SkillTreeData::Flatten(*skillTreeData.rootNode, flatList, parentIndices);
    LoadPurchases();
}

void SkillManager::LoadPurchases() {
    for (SkillNode* node : flatList) node->isPurchased = false;
    const std::string stored = engine::Prefs().GetString(PREFS_PURCHASED, "");
    std::size_t start = 0;
    // For "2,x,5" the parts are read one by one: 2 and 5 are marked and x is skipped, so one bad
    // entry does not lose the others.
    while (start <= stored.size()) {
        std::size_t end = stored.find(',', start);
        if (end == std::string::npos) end = stored.size();
        const std::string_view part(stored.data() + start, end - start);
        int index = -1;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
        // The number must fill the whole part; "3a" is rejected rather than read as 3.
        const bool whole = ec == std::errc{} && ptr == part.data() + part.size() && !part.empty();
        // Indices beyond the current tree are ignored, and the next SavePurchases drops them
        // because it writes from the node flags.
        if (whole && index >= 0 && index < static_cast<int>(flatList.size()))
            flatList[static_cast<std::size_t>(index)]->isPurchased = true;
        start = end + 1;
    }
}

void SkillManager::SavePurchases() const {
    std::string joined;
    for (std::size_t i = 0; i < flatList.size(); ++i) {
        if (!flatList[i]->isPurchased) continue;
        if (!joined.empty()) joined += ',';
        joined += std::to_string(i);
    }
    auto& prefs = engine::Prefs();
    prefs.SetString(PREFS_PURCHASED, joined);
    prefs.Flush();
}

void SkillManager::ClaimSkill(int index) {
    if (index < 0 || index >= static_cast<int>(flatList.size())) return;
    SkillNode& node = *flatList[static_cast<std::size_t>(index)];
    // A second claim would add the increment to the stored stat again.
    if (node.isPurchased) return;
    node.isPurchased = true;
    auto& prefs = engine::Prefs();
    // A stored value near the end of the range (an edited profile) stops there rather than wrapping.
    auto raise = [&](std::string_view key) {
        // Added in 64 bits first: 2147483600 plus 100 would overflow an int, and is clamped to
        // 2147483647 instead.
        const std::int64_t raised = std::int64_t{prefs.GetInt(key, 0)} + node.incrementValue;
        prefs.SetInt(key, static_cast<std::int32_t>(
                              std::clamp<std::int64_t>(raised, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max())));
    };
    switch (node.skillType) {
        case ESkillType::Attack:
            raise(PREFS_ATTACK);
            break;
        case ESkillType::Defence:
            raise(PREFS_ARMOR);
            break;
        case ESkillType::Health:
            raise(PREFS_HEALTH);
            break;
        // No stat is stored for this kind; just the purchase itself is recorded.
        case ESkillType::GearSpeed:
            break;
        case ESkillType::Weapon:
            // The unlock call does not use the pointer, which merely tells whether a catalogue is
            // present. Without one the purchase is still recorded.
            if (weaponsDataAll) WeaponsDataAll::UnlockWeapon(node.weaponType);
            break;
        case ESkillType::Perk:
            if (perksDataAll) PerksDataAll::UnlockPerk(node.perkType);
            break;
    }
    prefs.Flush();
    SavePurchases();
    // Raised after everything is stored, so listeners that read the profile see the new values.
    OnSkillPurchased.Raise();
    OnSkillUnlocked.Raise(node);
}

bool SkillManager::IsAvailable(int index) const {
    if (index < 0 || index >= static_cast<int>(flatList.size())) return false;
    if (flatList[static_cast<std::size_t>(index)]->isPurchased) return false;
    const int parent = parentIndices[static_cast<std::size_t>(index)];
    // A parent of -1 marks a node without a parent, which is open from the start.
    return parent == -1 || flatList[static_cast<std::size_t>(parent)]->isPurchased;
}

std::vector<int> SkillManager::GetAvailableSkillIndices() const {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(flatList.size()); ++i)
        if (IsAvailable(i)) out.push_back(i);
    return out;
}

int SkillManager::GetFlatIndex(const SkillNode* node) const {
    for (std::size_t i = 0; i < flatList.size(); ++i)
        if (flatList[i] == node) return static_cast<int>(i);
    return -1;
}

bool SkillManager::IsBuyable(int index, int coins) const {
    // Also rejects a bad index, which is why the access below needs no range check.
    if (!IsAvailable(index)) return false;
    const SkillNode& node = *flatList[static_cast<std::size_t>(index)];
    return GetPlayerLevel() >= node.minimumPlayerLevel && coins >= node.priceToPurchase;
}

bool SkillManager::HasBuyableSkill(int coins) const {
    for (int i = 0; i < static_cast<int>(flatList.size()); ++i)
        if (IsBuyable(i, coins)) return true;
    return false;
}

int SkillManager::GetPlayerLevel() {
    // The profile counts levels from 0 and the game from 1, so a stored 4 is level 5.
    return engine::Prefs().GetInt(PREF_PLAYERLEVEL, 0) + 1;
}

// Takes the stored, zero-based number: after SetPlayerLevel(4), GetPlayerLevel returns 5.
void SkillManager::SetPlayerLevel(int value) {
    engine::Prefs().SetInt(PREF_PLAYERLEVEL, value);
}

// Reads the running total that ClaimSkill raises rather than summing purchased nodes; the health
// and armor getters work the same way.
int SkillManager::GetAttackSkillValue() {
    return engine::Prefs().GetInt(PREFS_ATTACK, 0);
}
int SkillManager::GetHealthSkillValue() {
    return engine::Prefs().GetInt(PREFS_HEALTH, 0);
}
int SkillManager::GetArmorSkillValue() {
    return engine::Prefs().GetInt(PREFS_ARMOR, 0);
}

}  // namespace game
