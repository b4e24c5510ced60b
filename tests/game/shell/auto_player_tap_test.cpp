// The autoplayer presses buttons with the finger, through the one touch path: a button under a panel
// is out of its reach, and the same button is pressed once the panel is gone.
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/shell/auto_player.h"
#include "tests/game/battle_rig.h"

namespace game {
namespace {

class AutoPlayerTapTest : public testing::BattleTest {};

TEST_F(AutoPlayerTapTest, TapsTheWaveButtonOnlyWhenNothingCoversIt) {
    EnterBattle(0, 1);
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    runtime->RunFrames(20);

    // A full-screen panel on a canvas above the battle's: it takes every touch.
    engine::Entity* cover = runtime->CreateEntity("Cover");
    cover->AddComponent<engine::Canvas>()->SetSortOrder(5000);
    engine::Entity* sheet = runtime->CreateEntity("CoverSheet", cover);
    engine::UiRect::Ensure(*sheet).Stretch();
    sheet->AddComponent<engine::UiImage>(engine::Color::Black().WithAlpha(0.5f));

    AutoPlayer& autoPlayer = InstallAutoPlayer(*runtime);
    runtime->RunFrames(60 * 3);  // six of its half-second turns
    EXPECT_EQ(gm->state, GameManager::GameState::GearArrange) << "the wave began under the panel";
    EXPECT_EQ(autoPlayer.presses, 0);

    cover->SetActive(false);
    ASSERT_TRUE(RunUntil([&] { return gm->state == GameManager::GameState::Combat; }, 60 * 30));
    EXPECT_GE(autoPlayer.presses, 1);
}

}  // namespace
}  // namespace game
