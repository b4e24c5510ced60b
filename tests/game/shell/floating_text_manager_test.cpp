// Free-floating texts: one pops up near the asked point for a second and returns to the pool; with
// none free a warning and nothing shown.
#include "game/shell/floating_text_manager.h"

#include "engine/core/log.h"
#include "tests/game/shell/shell_rig.h"

#include <glm/geometric.hpp>

namespace game {
namespace {

using testing::ShellTest;

class FloatingTextManagerTest : public ShellTest {};

TEST_F(FloatingTextManagerTest, ATextShowsNearItsPointForASecond) {
    FloatingTextManager* manager = AddFloatingTextManager(*runtime, 2);
    EXPECT_TRUE(manager->GetEntity().KeptAcrossScreens());
    RunFrames(1);
    ASSERT_EQ(manager->floatingTets.size(), 2u);
    const glm::vec3 at{10.0f, -2.0f, 0.0f};
    const engine::Color gold{1.0f, 0.8f, 0.2f, 1.0f};
    manager->SpawnText(at, "+5", gold);
    ASSERT_EQ(manager->floatingTets.size(), 1u);
    FloatingTet* shown = manager->floatingtextsDefined[0].Get();
    EXPECT_TRUE(shown->GetEntity().ActiveSelf());
    EXPECT_EQ(shown->text->text, "+5");
    EXPECT_EQ(shown->text->color.g, 0.8f);
    // A point of the unit sphere times 3, seen flat: within 3 units of the asked point.
    EXPECT_LE(glm::length(shown->GetEntity().Position() - at), 3.0f + 1e-4f);
    RunFrames(55);
    EXPECT_TRUE(shown->GetEntity().ActiveSelf());
    RunFrames(7);
    EXPECT_FALSE(shown->GetEntity().ActiveSelf());
    EXPECT_EQ(manager->floatingTets.size(), 2u);
}

TEST_F(FloatingTextManagerTest, WithoutAFreeTextAWarningAndNothingShown) {
    FloatingTextManager* manager = AddFloatingTextManager(*runtime, 2);
    RunFrames(1);
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) manager->SpawnText({}, "hi", engine::Color::White());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No FloatingTet available in the queue."));
}

}  // namespace
}  // namespace game
