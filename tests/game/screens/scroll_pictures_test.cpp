// The battle screen halfway through the scroll on to a boss wave, with the boss banner, and the wave
// button's refusal without a weapon gear, drawn by the software renderer. Set COGSTORM_SCREENSHOT_DIR to
// keep the PNGs.
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"
#include "tests/game/battle_rig.h"
#include "tests/game/picture_support.h"

#include <cstdlib>
#include <set>

namespace game {
namespace {

class ScrollPictures : public testing::BattleTest {
protected:
    std::string PicturePath(const std::string& name) { return testing::PicturePath(dataDir.Path(), name); }
    std::size_t Colours() { return testing::DistinctColours(*runtime); }
};

TEST_F(ScrollPictures, HalfwayToABossWaveAndTheRefusal) {
    EnterBattle(0, 1);
    auto one = [](CharacterType type) {
        Wave w;
        WaveDefination sub;
        sub.EnemyCounts.push_back(EnemySpawnEntry{type, 1, 1});
        w.WavesData.push_back(sub);
        return w;
    };
    waves->waves = {one(CharacterType::Melee), one(CharacterType::MegaBoss)};
    BeginWave();
    Kill();
    RunGameSeconds(1.2f);
    ASSERT_EQ(gm->state, GameManager::GameState::Transitioning);
    ASSERT_TRUE(waves->bossIncomingObj->ActiveInHierarchy());
    ASSERT_TRUE(
        engine::RunFramesAndSaveScreenshot(*runtime, 1, PicturePath("battle_scroll_boss"), {1080, 1920}));
    EXPECT_GT(Colours(), 100u);

    RunGameSeconds(1.5f);
    for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
        if (r && r->attachedGear && r->attachedGear->gearType == GearType::Weapon) {
            r->lockGear = false;
            r->DestroyGear();
        }
    }
    runtime->RunFrames(30);
    ASSERT_TRUE(waves->startWaveButton->Press());
    ASSERT_TRUE(
        engine::RunFramesAndSaveScreenshot(*runtime, 2, PicturePath("battle_no_weapon"), {1080, 1920}));
    EXPECT_GT(Colours(), 100u);
}

}  // namespace
}  // namespace game
