// The battlefield scroll on the real battle screen: the scroller, the player's fighter and the camera
// move on together, the session passes through Transitioning, and scenery tiles that fell off the
// left edge line up again on the right.
#include "game/shell/moveable_elements.h"

#include "engine/core/log.h"
#include "game/shell/camera_controller.h"
#include "tests/game/battle_rig.h"
#include "tests/game/shell/shell_rig.h"

#include <vector>

namespace game {
namespace {

using State = GameManager::GameState;

class MoveableElementsTest : public testing::BattleTest {
protected:
    // The battle's camera on the rig it stands on, the scroller, and four tiles 10.8 units wide (one screen)
    // at x 0, 10.8, 21.6 and 32.4, at y 3 and depth 0.5.
    void SetUpScroll(float deltaX) {
        EnterBattle(0, 1);
        camera = gm->cameraController->cam.Get();
        ASSERT_NE(camera, nullptr);
        rig = camera->GetEntity().Parent();
        ASSERT_NE(rig, nullptr);
        engine::Entity* host = runtime->CreateEntity("MoveableElements");
        scroller = host->AddComponent<MoveableElements>();
        scroller->DeltaX = deltaX;
        for (int i = 0; i < 4; ++i) {
            engine::Entity* tile = runtime->CreateEntity("Tile");
            tile->SetPosition({10.8f * static_cast<float>(i), 3.0f, 0.5f});
            // The sprite sits on a child, as a tile's art does.
            engine::Entity* art = runtime->CreateEntity("Art", tile);
            art->AddComponent<engine::SpriteRenderer>(testing::TileSprite(10.8f, 4.0f));
            tiles.push_back(tile);
            scroller->Backgrounds.push_back(tile);
        }
        scroller->EvaluateDifference();
        lines = host->AddComponent<engine::ParticleEffect>();
        scroller->particles = lines;
        gm->onGameStateChanged.Subscribe(gm, [this](State s) { states.push_back(s); });
    }

    engine::Camera* camera = nullptr;
    engine::Entity* rig = nullptr;
    MoveableElements* scroller = nullptr;
    engine::ParticleEffect* lines = nullptr;
    std::vector<engine::Entity*> tiles;
    std::vector<State> states;
};

TEST_F(MoveableElementsTest, AWaveScrollCarriesEverythingOnAndEndsInArranging) {
    SetUpScroll(24.0f);
    EXPECT_FLOAT_EQ(scroller->BackgroundWidthDifference, 10.8f);
    const float playerX = player->GetEntity().Position().x;
    scroller->MoveForward();
    EXPECT_EQ(gm->state, State::Transitioning);
    EXPECT_TRUE(lines->IsPlaying());

    // Linear over 2.4 s: at 1.2 s everything is halfway, 12 units on.
    RunGameSeconds(1.2f);
    EXPECT_NEAR(rig->Position().x, 12.0f, 0.25f);
    EXPECT_NEAR(player->GetEntity().Position().x, playerX + 12.0f, 0.25f);
    EXPECT_EQ(gm->state, State::Transitioning);

    RunGameSeconds(1.3f);
    EXPECT_FLOAT_EQ(rig->Position().x, 24.0f);
    EXPECT_FLOAT_EQ(scroller->GetEntity().Position().x, 24.0f);
    EXPECT_FLOAT_EQ(player->GetEntity().Position().x, playerX + 24.0f);
    EXPECT_FLOAT_EQ(camera->GetEntity().Position().x, 24.0f) << "the framing itself stays put on the rig";
    EXPECT_FALSE(lines->IsEmitting());
    EXPECT_EQ(states, (std::vector<State>{State::Transitioning, State::GearArrange}));
    EXPECT_EQ(gm->state, State::GearArrange);
    // The arranging framing that follows moves the camera on its rig, not back to the first wave.
    RunGameSeconds(1.1f);
    EXPECT_FLOAT_EQ(camera->GetEntity().Position().x, 24.0f);
}

// The camera ends at x 24 with 5.4 units either side (9.6 x 1080 / 1920), so the left edge is 18.6.
// Tile 0 ends at 0 + 5.4 and tile 1 at 10.8 + 5.4 = 16.2: both are off screen; tile 2 ends at 27.0.
// From the last tile down: tile 1 goes to 32.4 + 10.8 = 43.2 and to the end, then tile 0 to
// 43.2 + 10.8 = 54.0 behind it.
TEST_F(MoveableElementsTest, TilesThatLeftOnTheLeftLineUpOnTheRight) {
    SetUpScroll(24.0f);
    scroller->MoveForward();
    RunGameSeconds(2.5f);
    ASSERT_EQ(scroller->Backgrounds.size(), 4u);
    const engine::Entity* expectedOrder[] = {tiles[2], tiles[3], tiles[1], tiles[0]};
    const float expectedX[] = {21.6f, 32.4f, 43.2f, 54.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(scroller->Backgrounds[i].Get(), expectedOrder[i]) << i;
        EXPECT_NEAR(scroller->Backgrounds[i]->Position().x, expectedX[i], 1e-4f) << i;
        EXPECT_EQ(scroller->Backgrounds[i]->Position().y, 3.0f);
        EXPECT_EQ(scroller->Backgrounds[i]->Position().z, 0.5f);
    }
}

// A sub-wave step is half a wave's: 12 units. The fighter and the camera take half the time (1.2 s);
// the scroller itself the whole 2.4 s. The state stays Transitioning for the sub-wave to begin.
TEST_F(MoveableElementsTest, ASubWaveStepIsHalfAWaveAndLeavesTheStateToTheSubWave) {
    SetUpScroll(24.0f);
    const float playerX = player->GetEntity().Position().x;
    scroller->SubWaveMove();
    RunGameSeconds(1.25f);
    EXPECT_FLOAT_EQ(rig->Position().x, 12.0f);
    EXPECT_FLOAT_EQ(player->GetEntity().Position().x, playerX + 12.0f);
    EXPECT_NEAR(scroller->GetEntity().Position().x, 6.25f, 0.25f) << "12 x 1.25 / 2.4";
    EXPECT_FALSE(lines->IsEmitting());
    RunGameSeconds(1.25f);
    EXPECT_FLOAT_EQ(scroller->GetEntity().Position().x, 12.0f);
    EXPECT_EQ(states, (std::vector<State>{State::Transitioning}));
    EXPECT_EQ(gm->state, State::Transitioning);
}

// A wave scroll asked for while a sub-wave step still runs starts where that step ends, so the
// fighter stops one and a half waves on.
TEST_F(MoveableElementsTest, AScrollDuringAScrollStartsFromItsEnd) {
    SetUpScroll(24.0f);
    const float playerX = player->GetEntity().Position().x;
    scroller->SubWaveMove();
    RunGameSeconds(0.5f);
    scroller->MoveForward();
    RunGameSeconds(2.5f);
    EXPECT_FLOAT_EQ(rig->Position().x, 36.0f);
    EXPECT_FLOAT_EQ(player->GetEntity().Position().x, playerX + 36.0f);
    EXPECT_FLOAT_EQ(scroller->GetEntity().Position().x, 36.0f);
    EXPECT_EQ(gm->state, State::GearArrange);
}

// Without any camera the scroll still ends on time, or the battle would wait in Transitioning.
TEST_F(MoveableElementsTest, AScrollWithoutACameraStillEnds) {
    SetUpScroll(24.0f);
    camera->SetEnabled(false);
    scroller->mainCam = nullptr;
    engine::LogCapture log;
    scroller->MoveForward();
    RunGameSeconds(2.5f);
    EXPECT_EQ(gm->state, State::GearArrange);
    EXPECT_EQ(rig->Position().x, 0.0f);
    EXPECT_TRUE(log.ContainsText("MoveableElements: no camera to tell which tiles left the screen"));
    EXPECT_EQ(scroller->Backgrounds[0].Get(), tiles[0]) << "no tile moved without a screen edge";
}

}  // namespace
}  // namespace game
