// SkillManager: which skill tree nodes the player has bought, and what buying one does (a skill value
// raised, a weapon or a perk unlocked). One for the whole run.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/battle/catalogue.h"
#include "game/progression/skill_tree_data.h"

#include <string_view>
#include <vector>

namespace game {

class SkillManager : public engine::Component {
public:
    static constexpr std::string_view PREFS_PURCHASED = "PurchasedSkillIndices";
    static constexpr std::string_view PREFS_ATTACK = "PREFSATTACK";
    static constexpr std::string_view PREFS_ARMOR = "PREFSARMOR";
    static constexpr std::string_view PREFS_HEALTH = "PREFSHEALTH";
    static constexpr std::string_view PREF_PLAYERLEVEL = "PlayerLevel";

    // This manager's own copy of the tree: the bought flags live on its nodes.
    SkillTreeData skillTreeData;
    const WeaponsDataAll* weaponsDataAll = nullptr;
    const PerksDataAll* perksDataAll = nullptr;
    std::vector<SkillNode*> flatList;  // nodes of skillTreeData in flat (pre-order) order
    std::vector<int> parentIndices;
    engine::Event<> OnSkillPurchased;
    engine::Event<const SkillNode&> OnSkillUnlocked;

    // Without arguments the tree and the catalogues come from the loaded content.
    SkillManager() = default;
    SkillManager(SkillTreeData tree, const WeaponsDataAll* weapons, const PerksDataAll* perks);

    // The first one made; a later one removes itself as it is created.
    static SkillManager* Instance() { return instance_; }

    void OnCreate() override;

    // Flattens the tree and reads the bought nodes from the profile again.
    void Rebuild();
    void ClaimSkill(int index);
    std::vector<int> GetAvailableSkillIndices() const;
    bool IsAvailable(int index) const;
    int GetFlatIndex(const SkillNode* node) const;
    // Available, within the player level and no dearer than `coins`: what the tree's notification shows.
    bool HasBuyableSkill(int coins) const;
    bool IsBuyable(int index, int coins) const;

    static int GetPlayerLevel();  // the displayed level: stored level + 1
    static void SetPlayerLevel(int value);
    static int GetAttackSkillValue();
    static int GetHealthSkillValue();
    static int GetArmorSkillValue();

protected:
    void AttachInstance() override;
    void DetachInstance() override;

private:
    void LoadPurchases();
    void SavePurchases() const;

    bool fromContent_ = true;
    bool duplicate_ = false;
    inline static SkillManager* instance_ = nullptr;
};

}  // namespace game
