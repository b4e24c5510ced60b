// SkillsManager: the three skills of the battle skill track (attack, health, armour) and their stored
// levels. One for the whole run.
#pragma once

#include "game/battle/catalogue.h"
#include "game/core/enum_names.h"
#include "game/core/singleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class SkillsType { Attack = 0, MaxHealth = 1, Defence = 2 };
inline constexpr EnumNames<SkillsType, 3> kSkillsTypeNames{{"Attack", "MaxHealth", "Defence"}};

class SkillsManager : public Singleton<SkillsManager> {
public:
    static constexpr std::string_view kLevelKey = "SkillsLevel";  // followed by the skill's Index

    struct Skills {
        std::string name;
        int Index = 0;
        SkillsType type = SkillsType::Attack;
        SpriteName Icon;

        int Level() const;  // 1 until the track raises it
        void SetLevel(int level) const;
    };

    std::vector<Skills> SkillsArray;

    // Skill k's level x (value / 100, whole hundreds) x 10; 0 for a skill that does not exist.
    int GetSkillValue(int k, int value) const;
};

}  // namespace game
