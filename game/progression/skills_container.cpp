/*
 * Sells a row of skill steps strictly in order. The track's progress is a single claimed count in
 * Prefs, and that count is also the index of the next step and of its price. AssignSkills gives
 * the steps their type and level and binds each to its skill, which Unlock needs in order to raise
 * anything. Initialize hooks up coins and button, Check redraws what can be afforded, and LevelUp
 * pays, unlocks, stores the new count and redraws.
 */
#include "game/progression/skills_container.h"

#include "engine/host/profile_store.h"
#include "game/economy/coins_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

// ------------------------------------------------------------------------------------------ one step

void SkillsContainer::Show(int index) {
    // A step with an owner asks only that owner's skillsManager; the singleton serves steps
    // without one.
    const SkillsContainerManager* owner = manager.Get();
    const SkillsManager* skills = owner ? owner->skillsManager.Get() : SkillsManager::Instance();
    const auto type = static_cast<std::size_t>(SkillType);
    // This points into SkillsArray, so Show must run again if the array is resized or replaced.
    SkillAssigned = skills && type < skills->SkillsArray.size() ? &skills->SkillsArray[type] : nullptr;
    if (TextView* t = LevelText.Get()) t->SetText(fmt::format("LVL {}", index));
    if (SkillAssigned) Icon = SkillAssigned->Icon;
    if (TextView* t = PerkTextType.Get()) t->SetText(std::string(kSkillsTypeNames.Name(SkillType)));
    // Ten percent per step of the same type: the third Attack step reads 30%.
    if (TextView* t = PerkTextPercent.Get()) t->SetText(fmt::format("{}%", Level * 10));
    if (TextView* t = PerkLevelText.Get()) t->SetText(std::to_string(Level));
    SetCompleted(completed);
}

void SkillsContainer::SetCompleted(bool done) {
    // Remembered so that a later Show redraws the step in the same state.
    completed = done;
    if (engine::Entity* filled = Filled.Get()) filled->SetActive(done);
    if (const SkillsContainerManager* owner = manager.Get())
        colour = done ? owner->YellowClaimed : owner->NeutralBlue;
}

void SkillsContainer::Unlock() {
    // Raises the stored level relative to its present value, so calling this twice for one step
    // would raise the skill twice.
    if (SkillAssigned) SkillAssigned->SetLevel(SkillAssigned->Level() + 1);
    SetCompleted(true);
    lastAnimTrigger = "Interact";
    if (engine::Entity* particles = ParticleSystem.Get()) particles->SetActive(true);
}

// ------------------------------------------------------------------------------------------ the track

int SkillsContainerManager::Claimed() {
    // A negative stored count is read as 0, which keeps it usable as an index.
    return std::max(0, engine::Prefs().GetInt(kClaimedKey, 0));
}

int SkillsContainerManager::StepCount() const {
    return static_cast<int>(std::min(SkillContainers.size(), SkillLevelValues.size()));
}

void SkillsContainerManager::Initialize() {
    if (!skillsManager) skillsManager = SkillsManager::Instance();
    // The flag is set only when a CoinsManager was found, so a later Initialize tries again but
    // never subscribes twice.
    if (!subscribed_) {
        if (CoinsManager* coins = CoinsManager::Instance()) {
            coins->OnmoneyValueChanged.Subscribe(this, [this] { Check(); });
            subscribed_ = true;
        }
    }
    if (ButtonView* button = UpgradeButton.Get()) {
        // Cleared first so that a repeated Initialize does not make one click buy two steps.
        button->onClick.Clear();
        button->onClick.Subscribe(this, [this] { LevelUp(); });
    }
    Check();
    // The stored count can exceed the containers present, so it is capped before it is used to
    // index them.
    const int claimed = std::min(Claimed(), static_cast<int>(SkillContainers.size()));
    if (claimed > 0) {
        UpdateSlider();
        for (int i = 0; i < claimed; ++i)
            if (SkillsContainer* c = SkillContainers[static_cast<std::size_t>(i)].Get())
                c->SetCompleted(true);
    }
}

void SkillsContainerManager::Check() {
    const int claimed = Claimed();
    const CoinsManager* coins = CoinsManager::Instance();
    const float balance = coins ? coins->coins : 0.0f;
    ButtonView* button = UpgradeButton.Get();
    // This test has to come before the price lookup, since claimed is past the usable steps here.
    if (claimed >= StepCount()) {
        // The last step is behind: nothing more to buy, and no price to read.
        if (TextView* t = InstaPoints.Get()) t->SetText("MAX");
        if (engine::Entity* hand = handTutorial.Get()) hand->SetActive(false);
        NotificationAvl.Raise(false);
        if (button) button->interactable = false;
        intractable = false;
        return;
    }
    const int price = SkillLevelValues[static_cast<std::size_t>(claimed)];
    if (price != 0) {
        if (TextView* t = InstaPoints.Get())
            t->SetText(fmt::format("{}/{}", static_cast<long long>(std::nearbyint(balance)), price));
        if (engine::Entity* hand = handTutorial.Get()) hand->SetActive(false);
    } else {
        if (TextView* t = InstaPoints.Get()) t->SetText("Free");
        if (engine::Entity* hand = handTutorial.Get()) hand->SetActive(true);
    }
    // Without a CoinsManager the balance is 0, so only a free step counts as affordable.
    const bool affordable = balance >= static_cast<float>(price);
    NotificationAvl.Raise(affordable);
    if (button) button->interactable = affordable;
    intractable = affordable;
}

void SkillsContainerManager::LevelUp() {
    // Read once, so that the price, the unlocked step and the new count all concern the same step.
    const int claimed = Claimed();
    if (claimed >= StepCount()) return;
    const int price = SkillLevelValues[static_cast<std::size_t>(claimed)];
    // Free steps bypass the coins altogether; a refused payment returns before anything has
    // changed.
    if (price > 0) {
        CoinsManager* coins = CoinsManager::Instance();
        if (!coins || !coins->RemoveCoins(static_cast<float>(price))) return;
    }
    if (SkillsContainer* c = SkillContainers[static_cast<std::size_t>(claimed)].Get()) c->Unlock();
    // Stored before the two calls below because both read the count back from Prefs.
    engine::Prefs().SetInt(kClaimedKey, claimed + 1);
    Check();
    UpdateSlider();
}

void SkillsContainerManager::AssignSkills() {
    skillCounts.assign(kSkillsTypeNames.Count(), 0);
    for (std::size_t i = 0; i < SkillContainers.size(); ++i) {
        SkillsContainer* c = SkillContainers[i].Get();
        if (!c) continue;
        // Types repeat in enum order: containers 0, 1 and 2 are Attack, MaxHealth and Defence, and
        // container 3 is Attack again with Level 2. An empty slot uses up its turn without being
        // counted.
        const auto type = static_cast<SkillsType>(i % kSkillsTypeNames.Count());
        // Set before Show, which looks up the skill through the owner.
        c->manager = this;
        c->SkillType = type;
        c->Level = ++skillCounts[static_cast<std::size_t>(type)];
        c->Show(static_cast<int>(i) + 1);
    }
}

void SkillsContainerManager::UpdateSlider() {
    // Guards the division. The share is taken over all containers, priced or not: 3 claimed of 12
    // fill 0.25.
    if (SkillContainers.empty()) return;
    const float share = static_cast<float>(std::min(Claimed(), static_cast<int>(SkillContainers.size()))) /
                        static_cast<float>(SkillContainers.size());
    if (CustomImageSlider* slider = Slider.Get()) slider->setfillamount(share);
}

}  // namespace game
