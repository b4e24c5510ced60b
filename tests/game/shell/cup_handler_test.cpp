// The cup toy: held, the cup tips towards -90 degrees, follows the touch sideways and pours a ball
// every half second; let go, it turns back. The child counter reads its line.
#include "game/shell/cup_handler.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "tests/game/shell/shell_rig.h"

namespace game {
namespace {

using testing::ShellTest;

class CupHandlerTest : public ShellTest {};

// The camera at the origin shows 100 pixels a unit on the 1080-wide canvas: pixel 640 is world x 1.
// Each frame the cup turns 1/60 x 5 = 1/12 of the rest of the way: after 32 frames it has
// -90 x (1 - (11/12)^32) = -90 x (1 - 0.0618) = -84.4 degrees; 60 frames after release it is back
// within -84.4 x (11/12)^60 = -84.4 x 0.0054 = -0.46.
TEST_F(CupHandlerTest, PoursWhileHeldAndTurnsBackWhenLetGo) {
    MakeCamera();
    engine::Entity* cupEntity = runtime->CreateEntity("Cup");
    auto* cup = cupEntity->AddComponent<CupHandler>();
    cup->xOffset = 0.5f;
    engine::Entity* spout = runtime->CreateEntity("Spout", cupEntity);
    spout->SetLocalPosition({0.0f, 1.0f, 0.0f});
    cup->ballSpawnPos = spout;
    cup->ballTemplate = [](engine::Runtime& rt) { return rt.CreateEntity("Ball"); };
    auto* counter = cupEntity->AddComponent<ChildCountDisplay>();
    RunFrames(1);
    ASSERT_EQ(counter->ChildCount(), 1) << "the spout";

    auto& input = runtime->Get<engine::Input>();
    input.Inject({engine::PointerPhase::Down, {640.0f, 960.0f}, 0});
    RunFrames(32);
    EXPECT_NEAR(cupEntity->LocalRotation(), -84.4f, 0.1f);
    EXPECT_NEAR(cupEntity->Position().x, 1.5f, 1e-4f);
    EXPECT_EQ(counter->NumberOfChildren(), 2) << "one ball after half a second";
    RunFrames(30);
    EXPECT_EQ(counter->ChildCount(), 3);

    engine::LogCapture log;
    EXPECT_EQ(counter->DisplayChildCount(), "Number of Children: 3");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Number of Children: 3"));

    input.Inject({engine::PointerPhase::Up, {640.0f, 960.0f}, 0});
    RunFrames(61);
    EXPECT_NEAR(cupEntity->LocalRotation(), 0.0f, 0.5f);
    EXPECT_EQ(counter->ChildCount(), 3) << "no ball while not held";
}

}  // namespace
}  // namespace game
