// The battle skill track: steps bought in order with battle coins, free steps, a refused payment, and
// the end of the track after its last step.
#include "game/economy/coins_manager.h"
#include "game/progression/skills_container.h"
#include "tests/game/game_test_support.h"

#include <vector>

namespace game {
namespace {

using testing::GameTest;

class SkillsTrack : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        coins = runtime->CreateEntity("Coins")->AddComponent<CoinsManager>();
        engine::Entity* host = runtime->CreateEntity("Track");
        skills = host->AddComponent<SkillsManager>();
        skills->SkillsArray = {{"Attack", 0, SkillsType::Attack, "icon/sword"},
                               {"Health", 1, SkillsType::MaxHealth, "icon/heart"},
                               {"Armour", 2, SkillsType::Defence, "icon/shield"}};
        track = host->AddComponent<SkillsContainerManager>();
        track->skillsManager = skills;
        track->UpgradeButton = host->AddComponent<ButtonView>();
        track->InstaPoints = runtime->CreateEntity("Points")->AddComponent<TextView>();
        track->handTutorial = runtime->CreateEntity("Hand");
        track->NotificationAvl.Subscribe([this](bool on) { notified.push_back(on); });
    }
    // `count` steps with their prices (the price table may be shorter than the row).
    void Build(int count, std::vector<int> prices) {
        for (int i = 0; i < count; ++i) {
            auto* c = runtime->CreateEntity("Step" + std::to_string(i))->AddComponent<SkillsContainer>();
            c->LevelText = c->GetEntity().AddComponent<TextView>();
            track->SkillContainers.emplace_back(c);
        }
        track->SkillLevelValues = std::move(prices);
        track->AssignSkills();
        track->Initialize();
    }
    SkillsContainer* Step(int i) { return track->SkillContainers[static_cast<std::size_t>(i)].Get(); }

    CoinsManager* coins = nullptr;
    SkillsManager* skills = nullptr;
    SkillsContainerManager* track = nullptr;
    std::vector<bool> notified;
};

TEST_F(SkillsTrack, StepsTakeTurnsOverTheThreeSkills) {
    Build(5, {0, 10, 10, 10, 10});
    // Types cycle Attack, MaxHealth, Defence; the level counts the steps of the type so far.
    EXPECT_EQ(Step(3)->SkillType, SkillsType::Attack);
    EXPECT_EQ(Step(3)->Level, 2);
    EXPECT_EQ(Step(4)->SkillType, SkillsType::MaxHealth);
    EXPECT_EQ(Step(4)->Level, 2);
    EXPECT_EQ(Step(4)->LevelText->Text(), "LVL 5");
    EXPECT_EQ(track->skillCounts, (std::vector<int>{2, 2, 1}));
}

TEST_F(SkillsTrack, AFreeStepThenPaidStepsUntilTheCoinsRunOut) {
    Build(3, {0, 15, 40});
    EXPECT_EQ(track->InstaPoints->Text(), "Free");
    EXPECT_TRUE(track->handTutorial->ActiveSelf());
    EXPECT_TRUE(track->UpgradeButton->Press());
    EXPECT_EQ(SkillsContainerManager::Claimed(), 1);
    EXPECT_EQ(skills->SkillsArray[0].Level(), 2) << "the first step raises the attack skill from 1";
    EXPECT_TRUE(Step(0)->completed);

    coins->AddCoins(20.5f);  // the label rounds halves to even: 20
    EXPECT_EQ(track->InstaPoints->Text(), "20/15");
    EXPECT_FALSE(track->handTutorial->ActiveSelf());
    EXPECT_TRUE(track->UpgradeButton->Press());
    EXPECT_FLOAT_EQ(coins->coins, 5.5f);
    EXPECT_EQ(skills->SkillsArray[1].Level(), 2);
    EXPECT_EQ(track->InstaPoints->Text(), "6/40");
    EXPECT_FALSE(track->UpgradeButton->interactable);
    EXPECT_EQ(notified.back(), false);

    // A press the button would refuse, forced through: the payment is refused and nothing is bought.
    track->LevelUp();
    EXPECT_EQ(SkillsContainerManager::Claimed(), 2);
    EXPECT_FLOAT_EQ(coins->coins, 5.5f);
    EXPECT_EQ(skills->SkillsArray[2].Level(), 1);
}

TEST_F(SkillsTrack, TheTrackEndsAfterItsLastStep) {
    Build(2, {0, 0});
    track->LevelUp();
    track->LevelUp();
    EXPECT_EQ(SkillsContainerManager::Claimed(), 2);
    EXPECT_TRUE(track->Finished());
    EXPECT_EQ(track->InstaPoints->Text(), "MAX");
    EXPECT_FALSE(track->UpgradeButton->interactable);
    EXPECT_EQ(notified.back(), false);
    // More presses and more coins change nothing, and nothing is read past the two prices.
    coins->AddCoins(100.0f);
    track->LevelUp();
    EXPECT_EQ(SkillsContainerManager::Claimed(), 2);
    EXPECT_FLOAT_EQ(coins->coins, 100.0f);
    EXPECT_EQ(track->InstaPoints->Text(), "MAX");
}

TEST_F(SkillsTrack, APriceTableShorterThanTheRowEndsTheTrackAtItsLastPrice) {
    Prefs().SetInt("CurrentLevelSkills", 1);
    Build(4, {0});
    EXPECT_TRUE(track->Finished());
    EXPECT_EQ(track->InstaPoints->Text(), "MAX");
    EXPECT_TRUE(Step(0)->completed) << "claimed steps show as claimed when the track starts";
    EXPECT_FALSE(Step(1)->completed);
}

TEST(SkillsValue, LevelTimesWholeHundredsTimesTen) {
    testing::TempDir dir;
    engine::Runtime runtime(engine::RuntimeConfig{true, dir.Path().string(), 1});
    auto* skills = runtime.CreateEntity("Skills")->AddComponent<SkillsManager>();
    skills->SkillsArray = {{"Attack", 4, SkillsType::Attack, ""}};
    engine::Prefs().SetInt("SkillsLevel4", 3);
    // 3 x (250 / 100 = 2) x 10 = 60.
    EXPECT_EQ(skills->GetSkillValue(0, 250), 60);
    EXPECT_EQ(skills->GetSkillValue(1, 250), 0) << "no such skill";
}

}  // namespace
}  // namespace game
