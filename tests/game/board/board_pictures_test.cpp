// The board drawn by the software renderer while arranging, with a bought gear held over the sell
// zone: a readable picture, not a blank one. Set COGSTORM_SCREENSHOT_DIR to keep the PNG.
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "game/board/active_grid.h"
#include "game/board/board_geometry.h"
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

// Draws the real battle screen while a gear is being dragged and judges the result by its pixels.
// A test fills a free cell with a gear, lets some frames pass, then calls HoldAndMove to press and
// drag without letting go. The picture is saved and read back in that state, and Release then
// drops the gear where the finger stopped. The two helpers share heldAt, so HoldAndMove has to
// come before Release.
class BoardPictures : public testing::BattleTest {
protected:
    // Presses on `gear` and moves the finger to `world` in ten steps, one frame each, still held.
    void HoldAndMove(Gear* gear, glm::vec3 world) {
        const engine::Camera* camera = engine::Camera::Main();
        const glm::vec2 from = camera->WorldToScreen(gear->GetEntity().Position());
        const glm::vec2 to = camera->WorldToScreen(world);
        auto& input = runtime->Get<engine::Input>();
        input.Inject({engine::PointerPhase::Down, from, 0});
        runtime->Tick();
        // The steps run from a tenth of the way to the whole of it, so the last move lands exactly
        // on the target. Each event gets its own frame, so that the drag passes through the points
        // between instead of jumping.
        for (int i = 1; i <= 10; ++i) {
            input.Inject(
                {engine::PointerPhase::Move, from + (to - from) * (static_cast<float>(i) / 10.0f), 0});
            runtime->Tick();
        }
        heldAt = to;
    }
    void Release() {
        runtime->Get<engine::Input>().Inject({engine::PointerPhase::Up, heldAt, 0});
        runtime->Tick();
    }
    glm::vec2 heldAt{};
};

TEST_F(BoardPictures, TheBoardIsDrawnWithAGearHeldOverTheSellZone) {
    EnterBattle(0, 1);
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    GearHolder* cell = nullptr;
    for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
        // There is no break, so the last free cell is the one used.
        if (r && r->IsUsable() && !r->HasGear() && !r->triggerIfApplicable) cell = r.Get();
    }
    ASSERT_NE(cell, nullptr);
    Gear* gear = PoolManager::Instance()->GenericGearPool->Get(cell->GetEntity().Position(), 0.0f,
                                                               gm->gearParent.Get(), true);
    gear->InitGear(*GearCatalogue::Instance()->NumberRecord(2));
    gear->draggableItem.iaPurchased = true;
    gear->OnPurchased();
    cell->AttachGear(gear);
    // The gear has to finish growing in and be known to the physics world before a press can find
    // it.
    runtime->RunFrames(20);

    HoldAndMove(gear, GearSellZone::Instance()->GetEntity().Position());
    // The picture is only worth taking if the zone has noticed the held gear, so this is checked
    // first.
    ASSERT_FALSE(GearSellZone::Instance()->inside.empty());
    const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
    // An unset variable and an empty one both fall back to the test's own data directory.
    const auto path = ((keep && *keep) ? std::filesystem::path(keep) : dataDir.Path()) / "board_drag.png";
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 5, path.string()));
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(runtime->Get<engine::RenderSystem>().GetRenderer().ReadPixels(pixels, w, h));
    // A blank picture has a single colour, so more than twenty means that something was drawn.
    EXPECT_GT(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(), 20u);
    Release();
    EXPECT_FALSE(cell->HasGear()) << "released over the zone: sold";
}

// While a gear is held over a free cell that cell is lit, and only that one: its rim (outside the
// gear's teeth) differs from the rim of another free cell.
TEST_F(BoardPictures, TheCellUnderAHeldGearIsLit) {
    EnterBattle(0, 1);
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    std::vector<GearHolder*> free;
    for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
        if (r && r->IsUsable() && !r->HasGear() && !r->triggerIfApplicable) free.push_back(r.Get());
    }
    // Three cells are needed: the first gives up the gear, the second is the target and the third
    // is never touched, as the measure of an unlit rim. They are gathered before the gear is
    // placed, while the first still counts as free.
    ASSERT_GE(free.size(), 3u);
    Gear* gear = PoolManager::Instance()->GenericGearPool->Get(free[0]->GetEntity().Position(), 0.0f,
                                                               gm->gearParent.Get(), true);
    gear->InitGear(*GearCatalogue::Instance()->NumberRecord(0));
    gear->draggableItem.iaPurchased = true;
    gear->OnPurchased();
    free[0]->AttachGear(gear);
    runtime->RunFrames(20);

    HoldAndMove(gear, free[1]->GetEntity().Position());
    const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
    const auto path =
        ((keep && *keep) ? std::filesystem::path(keep) : dataDir.Path()) / "board_drag_cell.png";
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 20, path.string()));
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(runtime->Get<engine::RenderSystem>().GetRenderer().ReadPixels(pixels, w, h));
    const engine::Camera* camera = engine::Camera::Main();
    // Just inside a cell's top-left corner, where no gear reaches.
    const float inset = board_geometry::kCellSize * 0.45f * camera->PixelsPerUnit();
    // The sample lies 0.45 of a cell from the centre on both axes, a twentieth of a cell inside
    // the edge. Screen y grows downwards, so subtracting from both goes up and left. The pixels
    // are stored row by row, hence y times the width plus x. The lambda holds the buffer by
    // reference and so reads whichever picture was fetched last.
    auto rim = [&](const GearHolder* c) {
        const glm::vec2 at = camera->WorldToScreen(c->GetEntity().Position()) - glm::vec2(inset, inset);
        return pixels[static_cast<std::size_t>(at.y) * static_cast<std::size_t>(w) +
                      static_cast<std::size_t>(at.x)];
    };
    EXPECT_NE(rim(free[1]), rim(free[2])) << "the target cell is lit";
    EXPECT_EQ(rim(free[0]), rim(free[2])) << "the cell the gear left is not";
    Release();
    runtime->RunFrames(30);
    EXPECT_EQ(free[1]->attachedGear.Get(), gear);
    ASSERT_TRUE(
        engine::RunFramesAndSaveScreenshot(*runtime, 2, (dataDir.Path() / "board_dropped.png").string()));
    // Overwrites the picture of the drag with the one after the drop, so the next comparison sees
    // the board at rest.
    ASSERT_TRUE(runtime->Get<engine::RenderSystem>().GetRenderer().ReadPixels(pixels, w, h));
    EXPECT_EQ(rim(free[1]), rim(free[2])) << "dropped: no cell is lit";
}

}  // namespace
}  // namespace game
