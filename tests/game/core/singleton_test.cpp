// Single instances: the last one created, and never one that has been destroyed.
#include "game/core/canvas_data.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/core/routine_runner.h"
#include "game/economy/coins_manager.h"
#include "game/screens/screens.h"
#include "tests/game/battle_rig.h"

namespace game {
namespace {

using testing::BattleTest;
using testing::GameTest;

// Checks what the Instance() lookups return as objects come and go. CoinsManager shows the basic
// rule with two components in one runtime, a real battle shows it across screen changes, and
// RoutineRunner shows it across two runtimes. Destroy() is followed by a Tick before the instance
// is read again.
class SingletonTest : public GameTest {};

TEST_F(SingletonTest, TheInstanceIsTheLastCreatedAndNeverADestroyedOne) {
    StartRuntime();
    auto* first = runtime->CreateEntity("a")->AddComponent<CoinsManager>();
    auto* second = runtime->CreateEntity("b")->AddComponent<CoinsManager>();
    EXPECT_EQ(CoinsManager::Instance(), second);
    first->GetEntity().Destroy();
    runtime->Tick();
    // The one destroyed here is not the registered one, so its going must leave the registration
    // alone.
    EXPECT_EQ(CoinsManager::Instance(), second) << "an older one going does not clear the newer";
    second->GetEntity().Destroy();
    runtime->Tick();
    EXPECT_EQ(CoinsManager::Instance(), nullptr);
}

class ScreenSingletonTest : public BattleTest {};

TEST_F(ScreenSingletonTest, BattleInstancesAreGoneAfterTheScreenChange) {
    EnterBattle();
    ASSERT_NE(GameManager::Instance(), nullptr);
    ASSERT_NE(CanvasData::Instance(), nullptr);
    // Remembered before the change so that the same object, not merely some object, is found
    // afterwards.
    Init* init = Init::instance();
    gm->HomeScreen();
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(CanvasData::Instance(), nullptr);
    EXPECT_EQ(CoinsManager::Instance(), nullptr);
    EXPECT_EQ(Init::instance(), init) << "the start-up object stays";

    // Back in battle, the instances are the new screen's.
    init->LoadGame();
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_FALSE(GameManager::Instance()->IsDestroying());
}

TEST_F(SingletonTest, TheRoutineRunnerBelongsToTheRuntimeAliveNow) {
    StartRuntime();
    RoutineRunner& first = RoutineRunner::Instance();
    EXPECT_EQ(&RoutineRunner::Instance(), &first);
    EXPECT_TRUE(first.GetEntity().KeptAcrossScreens());
    StartRuntime();
    RoutineRunner& second = RoutineRunner::Instance();
    // The runtimes are compared, not the two runners: `first` went with its runtime and must not
    // be used any more, and a new object could even lie at its old address.
    EXPECT_EQ(&second.GetRuntime(), runtime.get());
}

}  // namespace
}  // namespace game
