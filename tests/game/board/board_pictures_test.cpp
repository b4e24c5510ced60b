// The board drawn by the software renderer while arranging, with a bought gear held over the sell
// zone: a readable picture, not a blank one. Set COGSTORM_SCREENSHOT_DIR to keep the PNG.
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "game/board/active_grid.h"
#include "game/board/drag_manager.h"
#include "game/board/gear.h"
#include "game/board/gear_catalogue.h"
#include "game/board/gear_holder.h"
#include "game/core/pool_manager.h"
#include "tests/game/battle_rig.h"

#include <cstdlib>
#include <set>

namespace game {
namespace {

using BoardPictures = testing::BattleTest;

TEST_F(BoardPictures, TheBoardIsDrawnWithAGearHeldOverTheSellZone) {
    EnterBattle(0, 1);
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    GearHolder* cell = nullptr;
    for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
        if (r && r->IsUsable() && !r->HasGear() && !r->triggerIfApplicable) cell = r.Get();
    }
    ASSERT_NE(cell, nullptr);
    Gear* gear = PoolManager::Instance()->GenericGearPool->Get(cell->GetEntity().Position(), 0.0f,
                                                               gm->gearParent.Get(), true);
    gear->InitGear(*GearCatalogue::Instance()->NumberRecord(2));
    gear->draggableItem.iaPurchased = true;
    gear->OnPurchased();
    cell->AttachGear(gear);
    runtime->RunFrames(20);

    const engine::Camera* camera = engine::Camera::Main();
    const glm::vec2 from = camera->WorldToScreen(gear->GetEntity().Position());
    const glm::vec2 to = camera->WorldToScreen(GearSellZone::Instance()->GetEntity().Position());
    auto& input = runtime->Get<engine::Input>();
    input.Inject({engine::PointerPhase::Down, from, 0});
    runtime->Tick();
    for (int i = 1; i <= 10; ++i) {
        input.Inject({engine::PointerPhase::Move, from + (to - from) * (static_cast<float>(i) / 10.0f), 0});
        runtime->Tick();
    }
    ASSERT_FALSE(GearSellZone::Instance()->inside.empty());
    const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
    const auto path = ((keep && *keep) ? std::filesystem::path(keep) : dataDir.Path()) / "board_drag.png";
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 5, path.string()));
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(runtime->Get<engine::RenderSystem>().GetRenderer().ReadPixels(pixels, w, h));
    EXPECT_GT(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(), 20u);
    input.Inject({engine::PointerPhase::Up, to, 0});
    runtime->Tick();
    EXPECT_FALSE(cell->HasGear()) << "released over the zone: sold";
}

}  // namespace
}  // namespace game
