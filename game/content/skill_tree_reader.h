// Skill tree reader: data/skill_tree.json into SkillTreeData, refusing a stored form that is not one tree
// (a cycle of parents, an orphan, nodes out of depth-first order) before anything walks it.
#pragma once

#include "game/battle/catalogue.h"
#include "game/content/record_reader.h"
#include "game/progression/skill_tree_data.h"

#include <string>

namespace game {

void ReadSkillTree(RecordReader& r, SkillTreeData& tree);

// Every Weapon and Perk node names a record of the catalogues: `field` and `why` name the first that
// does not.
bool CheckSkillTreeReferences(const SkillTreeData& tree, const WeaponsDataAll& weapons,
                              const PerksDataAll& perks, std::string& field, std::string& why);

}  // namespace game
