// The player level from the experience total: the table, the steps past it, and level-ups of one or
// several levels at once.
#include "engine/core/log.h"
#include "tests/game/progression/progression_rig.h"

namespace game {
namespace {

using testing::ProgressionTest;

struct LevelCase {
    int xp;
    int level;
};

// Table [100, 250], then 180 a level: level 2 needs 250, level 3 430, level 4 610.
TEST_F(ProgressionTest, TheLevelIsTheFirstWhoseRequirementExceedsTheExperience) {
    UseTable({100, 250});
    for (const LevelCase c : {LevelCase{99, 0}, {100, 1}, {249, 1}, {250, 2}, {430, 3}, {609, 3}, {610, 4}}) {
        SCOPED_TRACE(c.xp);
        Prefs().SetInt("CurrentXP", c.xp);
        Prefs().SetInt("PlayerLevel", 0);
        xp->CheckLevelUp();
        EXPECT_EQ(XPManager::CurrentLevel(), c.level);
    }
}

TEST_F(ProgressionTest, RequirementsPastTheTableAndWithoutOne) {
    UseTable({100, 250});
    EXPECT_EQ(xp->XPRequirementForLevel(-1), 0);
    EXPECT_EQ(xp->XPRequirementForLevel(1), 250);
    EXPECT_EQ(xp->XPRequirementForLevel(5), 250 + 180 * 4);
    UseTable({});
    for (int level : {0, 1, 7}) EXPECT_EQ(xp->XPRequirementForLevel(level), 180 * (level + 1)) << level;
}

// 1,000 experience from level 0: level 5 needs 250 + 4 x 180 = 970, level 6 needs 1,150.
TEST_F(ProgressionTest, AJumpOfSeveralLevelsIsOneCheckThatRemembersWhereItStarted) {
    UseTable({100, 250});
    Init::instance()->LevelUpDone = false;
    int levelEvents = 0, xpEvents = 0;
    xp->OnLevelChanged.Subscribe([&] { ++levelEvents; });
    xp->OnXPChanged.Subscribe([&] { ++xpEvents; });
    engine::LogCapture log;
    xp->AddXP(1000);
    EXPECT_EQ(XPManager::CurrentXP(), 1000);
    EXPECT_EQ(XPManager::CurrentLevel(), 6);
    EXPECT_EQ(levelEvents, 1);
    EXPECT_EQ(xpEvents, 1);
    EXPECT_TRUE(Init::instance()->LevelUpDone);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "MarkignLevelUPDOne"));
    ASSERT_TRUE(xp->UnpaidLevelUpFrom().has_value());
    EXPECT_EQ(*xp->UnpaidLevelUpFrom(), 0);

    // A later level-up before the panel pays keeps the first start.
    xp->AddXP(150);  // 1,150: level 7
    EXPECT_EQ(XPManager::CurrentLevel(), 7);
    EXPECT_EQ(*xp->UnpaidLevelUpFrom(), 0);
    xp->MarkLevelUpsPaid();
    xp->AddXP(10);  // still level 7
    EXPECT_FALSE(xp->UnpaidLevelUpFrom().has_value());
    EXPECT_EQ(levelEvents, 2);
}

TEST_F(ProgressionTest, TheLevelNeverGoesDownAndTheForcedLevelUpAddsWhatIsMissing) {
    UseTable({100, 250});
    Prefs().SetInt("CurrentXP", 120);
    Prefs().SetInt("PlayerLevel", 3);  // the skill tree may have raised it
    xp->CheckLevelUp();
    EXPECT_EQ(XPManager::CurrentLevel(), 3);

    Prefs().SetInt("PlayerLevel", 1);
    xp->ForceLevelUp();  // 250 - 120 = 130 more
    EXPECT_EQ(XPManager::CurrentXP(), 250);
    EXPECT_EQ(XPManager::CurrentLevel(), 2);
    Prefs().SetInt("CurrentXP", 500);  // already past level 2's requirement: at least 1
    xp->ForceLevelUp();
    EXPECT_EQ(XPManager::CurrentXP(), 501);
}

TEST_F(ProgressionTest, TheShippedTableComesFromTheContent) {
    const ProgressionData& data = runtime->Get<GameContent>().Progression();
    EXPECT_EQ(xp->xpToNextLevel, data.xpToNextLevel);
    EXPECT_GE(xp->xpToNextLevel.size(), 50u);
    EXPECT_EQ(xp->baseXPPerWave, data.baseXPPerWave);
    EXPECT_EQ(xp->wavesPerLevel, data.wavesPerLevel);
}

}  // namespace
}  // namespace game
