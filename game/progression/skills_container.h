// SkillsContainerManager and SkillsContainer: the battle skill track, a row of steps bought one after
// another with battle coins, each raising one skill of SkillsManager. The track ends after its last
// step: nothing is read past its price table.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/progression/skills_manager.h"
#include "game/shell/custom_image_slider.h"
#include "game/shell/views.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class SkillsContainerManager;

// One step of the track.
class SkillsContainer : public engine::Component {
public:
    engine::Ref<TextView> LevelText;
    SkillsType SkillType = SkillsType::Attack;
    int Level = 0;  // how many steps of this type up to and including this one
    engine::Ref<TextView> PerkTextPercent, PerkTextType, PerkLevelText;
    SpriteName Icon;
    engine::Ref<SkillsContainerManager> manager;
    const SkillsManager::Skills* SkillAssigned = nullptr;
    engine::Ref<engine::Entity> Filled;
    engine::Color colour;         // the drawn step's colour: claimed or pending
    std::string lastAnimTrigger;  // "Interact" once claimed
    engine::Ref<engine::Entity> ParticleSystem;
    bool completed = false;

    void Show(int index);
    void SetCompleted(bool done);
    // Claims the step: its skill one level up, the completed look.
    void Unlock();
};

class SkillsContainerManager : public engine::Component {
public:
    static constexpr std::string_view kClaimedKey = "CurrentLevelSkills";

    engine::Ref<SkillsManager> skillsManager;
    std::vector<engine::Ref<SkillsContainer>> SkillContainers;
    engine::Ref<ButtonView> UpgradeButton;
    engine::Ref<TextView> InstaPoints;
    bool intractable = false;  // the animator's "Intractable" flag
    engine::Ref<CustomImageSlider> LevelScrollBar;
    engine::Color NeutralBlue, YellowClaimed;
    engine::Ref<engine::Entity> handTutorial;
    engine::Event<bool> NotificationAvl;
    engine::Ref<CustomImageSlider> Slider;
    std::vector<int> SkillLevelValues;  // battle-coin price of each step; 0 is free
    std::vector<int> skillCounts;       // containers per SkillsType

    void Initialize();
    void Check();
    void LevelUp();
    void AssignSkills();

    static int Claimed();
    // Steps that can be claimed at all: one per container that has a price.
    int StepCount() const;
    bool Finished() const { return Claimed() >= StepCount(); }

private:
    void UpdateSlider();
    bool subscribed_ = false;
};

}  // namespace game
