// The battlefield's scroll on the real battle screen, driven by the waves: a cleared wave walks the
// fighter one view on and hands back to arranging at the scroll's end, a cleared sub-wave half a view;
// the board, the pipe and the gears stay where they are on the screen and keep working, enemies keep
// coming from past the right edge, and the ground's tiles never run out.
#include "engine/input/touch_script.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_catalogue.h"
#include "game/board/gear_holder.h"
#include "game/board/gear_token.h"
#include "game/core/pool_manager.h"
#include "game/shell/moveable_elements.h"
#include "tests/game/battle_rig.h"

#include <set>
#include <vector>

namespace game {
namespace {

using State = GameManager::GameState;

// The view is 10.8 units wide (9.6 x 1080 / 1920 either side of the centre); a wave's scroll is one
// view, a sub-wave's half of one.
constexpr float kWaveStep = 10.8f;
constexpr float kSubwaveStep = kWaveStep * 0.5f;
constexpr float kHalfView = kWaveStep * 0.5f;

class BattlefieldScrollTest : public testing::BattleTest {
protected:
    void Enter(int level = 0) {
        EnterBattle(level, 1);
        scroller = waves->moveAbleElememnts.Get();
        ASSERT_NE(scroller, nullptr);
        camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        gm->onGameStateChanged.Subscribe(gm, [this](State s) { states.push_back(s); });
        homeX = player->GetEntity().Position().x;
    }
    float CameraX() const { return camera->GetEntity().Position().x; }
    glm::vec2 Screen(const engine::Entity& e) const { return camera->WorldToScreen(e.Position()); }
    // Whole-wave scrolls, each waited out.
    void Scroll(int times) {
        for (int i = 0; i < times; ++i) {
            scroller->MoveForward();
            RunGameSeconds(2.5f);
        }
    }
    Gear* PutNumberGear(GearHolder* cell) {
        Gear* gear = PoolManager::Instance()->GenericGearPool->Get(cell->GetEntity().Position(), 0.0f,
                                                                   gm->gearParent.Get(), true);
        gear->InitGear(*GearCatalogue::Instance()->NumberRecord(0));
        gear->draggableItem.iaPurchased = true;
        gear->OnPurchased();
        cell->AttachGear(gear);
        return gear;
    }
    GearHolder* FreeCell(int skip = 0) {
        for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
            GearHolder* c = r.Get();
            if (c && c->IsUsable() && !c->HasGear() && !c->triggerIfApplicable && skip-- == 0) return c;
        }
        return nullptr;
    }

    MoveableElements* scroller = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<State> states;
    float homeX = 0.0f;
};

// The wave's last kill moves the controller on; on the next frame the scroll starts (Transitioning) and
// runs 2.4 s; the session is handed back after subwaveDelay (2 s) and arranging opens at the scroll's
// end, when the fighter and the camera stand one view on. The button refuses until then.
TEST_F(BattlefieldScrollTest, AClearedWaveWalksOnOneViewAndOpensArrangingAtTheScrollsEnd) {
    Enter();
    BeginWave();
    ASSERT_EQ(waves->GetCurrentWave()->NumberOfSubwaves(), 1);
    Kill(waves->GetCurrentWave()->NumberOfEnemies(0));
    EXPECT_EQ(waves->currentWaveIndex, 1);
    EXPECT_TRUE(waves->IsWaveRunning()) << "the field is still to scroll on";
    runtime->Tick();
    EXPECT_EQ(gm->state, State::Transitioning);
    ASSERT_TRUE(scroller->particles);
    EXPECT_TRUE(scroller->particles->IsEmitting()) << "speed lines while the field slides";

    // 1.2 s in: halfway, linear.
    RunGameSeconds(1.2f);
    EXPECT_NEAR(CameraX(), kWaveStep * 0.5f, 0.25f);
    EXPECT_NEAR(player->GetEntity().Position().x - homeX, kWaveStep * 0.5f, 0.25f);
    // 2.1 s in: handed back, but the field still moves and the button does nothing.
    RunGameSeconds(0.9f);
    EXPECT_EQ(gm->state, State::Transitioning);
    EXPECT_FALSE(waves->startWaveButton->Visible());
    waves->HandleWaveStartClick();
    EXPECT_EQ(gm->state, State::Transitioning) << "no wave starts during the scroll";
    // 2.5 s in: arrived.
    RunGameSeconds(0.4f);
    EXPECT_EQ(states, (std::vector<State>{State::Combat, State::Transitioning, State::GearArrange}));
    EXPECT_FLOAT_EQ(CameraX(), kWaveStep);
    EXPECT_FLOAT_EQ(player->GetEntity().Position().x, homeX + kWaveStep);
    EXPECT_FLOAT_EQ(scroller->GetEntity().Position().x, kWaveStep);
    EXPECT_FALSE(scroller->particles->IsEmitting());
    EXPECT_FALSE(waves->IsWaveRunning());
    EXPECT_TRUE(waves->startWaveButton->Visible());
    BeginWave();
    EXPECT_EQ(gm->state, State::Combat) << "the next wave begins where the fighter now stands";
}

// A fighter that falls to a lingering burn during the scroll and is revived fights the new wave at
// once; the scroll's end then leaves the battle in combat instead of opening arranging over it.
TEST_F(BattlefieldScrollTest, ARevivedFightDuringTheScrollStaysInCombatAtItsEnd) {
    Enter();
    BeginWave();
    Kill(waves->GetCurrentWave()->NumberOfEnemies(0));
    runtime->Tick();
    RunGameSeconds(1.0f);
    ASSERT_EQ(gm->state, State::Transitioning);
    gm->OnRevive();
    EXPECT_EQ(gm->state, State::Combat);
    RunGameSeconds(2.0f);
    EXPECT_EQ(gm->state, State::Combat);
    EXPECT_TRUE(waves->IsWaveRunning());
    EXPECT_EQ(waves->currentWaveIndex, 1);
}

// A cleared sub-wave scrolls half a view at once: the fighter and the camera in 1.2 s, the scroller in
// 2.4 s. The next sub-wave begins 0.5 s later and its enemies come from where the spawn points are
// going (6 + 5.4 = 11.4), past the right edge even of the view the camera is heading for (5.4 + 5.4).
TEST_F(BattlefieldScrollTest, ASubwaveScrollHoldsTransitioningUntilTheNextSubwaveAndSpawnsAhead) {
    Enter();
    waves->currentWaveIndex = 1;
    ASSERT_EQ(waves->GetCurrentWave()->NumberOfSubwaves(), 2);
    BeginWave();
    Kill(waves->GetCurrentWave()->NumberOfEnemies(0));
    EXPECT_EQ(gm->state, State::Transitioning) << "the sub-wave's scroll starts at once";
    waves->spawnEnemies = true;
    std::vector<CharacterHandler*> fighters;
    auto firstEnemy = [&]() -> CharacterHandler* {
        fighters.clear();
        runtime->FindComponents(fighters);
        for (CharacterHandler* c : fighters) {
            if (!c->isPlayerTeam() && c->isAlive()) return c;
        }
        return nullptr;
    };
    RunGameSeconds(0.4f);
    EXPECT_EQ(gm->state, State::Transitioning);
    EXPECT_EQ(firstEnemy(), nullptr);
    RunUntil([&] { return gm->state == State::Combat; }, 30);
    EXPECT_EQ(gm->state, State::Combat);
    const CharacterHandler* enemy = firstEnemy();
    ASSERT_NE(enemy, nullptr);
    EXPECT_NEAR(enemy->GetEntity().Position().x, 6.0f + kSubwaveStep, 0.3f);
    EXPECT_GT(enemy->GetEntity().Position().x, CameraX() + kHalfView);

    RunGameSeconds(0.8f);  // 1.3 s: the camera and the fighter have arrived
    EXPECT_FLOAT_EQ(CameraX(), kSubwaveStep);
    EXPECT_FLOAT_EQ(player->GetEntity().Position().x, homeX + kSubwaveStep);
    RunGameSeconds(1.2f);  // 2.5 s: so has the scroller
    EXPECT_FLOAT_EQ(scroller->GetEntity().Position().x, kSubwaveStep);
    EXPECT_EQ(states, (std::vector<State>{State::Combat, State::Transitioning, State::Combat}));
}

// Four tiles one view wide (10.82 drawn, a hair of overlap) start at x 0, 10.8, 21.6, 32.4. After
// scroll k the camera stands at 10.8 k with its left edge at 10.8 k - 5.4; a tile whose right edge
// (x + 5.41) lies left of it moves behind the last one. Tile 0 at x 0 still shows 0.01 after the first
// scroll, so after scroll k >= 1 the row runs from 10.8 (k - 1) to 10.8 (k + 2): the view, and the whole
// next scroll, always stand on ground.
TEST_F(BattlefieldScrollTest, TilesLeftBehindLineUpAheadAtTheirSpacingHoweverFarTheFieldGoes) {
    Enter();
    ASSERT_EQ(scroller->Backgrounds.size(), 4u);
    EXPECT_FLOAT_EQ(scroller->BackgroundWidthDifference, kWaveStep);
    std::vector<engine::Entity*> start;
    for (const auto& t : scroller->Backgrounds) start.push_back(t.Get());
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        Scroll(1);
        ASSERT_EQ(scroller->Backgrounds.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const float expected = kWaveStep * static_cast<float>(k - 1 + static_cast<int>(i));
            EXPECT_NEAR(scroller->Backgrounds[i]->Position().x, expected, 1e-3f) << i;
            // The row keeps its order: the tiles take turns, tile (k - 1 + i) mod 4 at place i.
            EXPECT_EQ(scroller->Backgrounds[i].Get(),
                      start[static_cast<std::size_t>(k - 1 + static_cast<int>(i)) % 4]);
        }
        const auto* ground = scroller->Backgrounds.back()->GetComponentInChildren<engine::SpriteRenderer>();
        ASSERT_NE(ground, nullptr);
    }
}

// After three scrolls the board, the pipe and the sell zone stand where they stood on the screen, and a
// drag from one cell to another lands on the cell under the finger.
TEST_F(BattlefieldScrollTest, TheBoardStaysPutOnTheScreenAndADragAfterThreeScrollsLandsOnItsCell) {
    Enter();
    GearHolder* from = FreeCell(0);
    GearHolder* to = FreeCell(1);
    ASSERT_TRUE(from && to);
    const glm::vec2 fromBefore = Screen(from->GetEntity());
    const glm::vec2 pipeEndBefore = Screen(*gm->pathPoints.back().Get());
    const glm::vec2 playerBefore = Screen(player->GetEntity());
    Scroll(3);
    EXPECT_FLOAT_EQ(CameraX(), 3 * kWaveStep);
    const std::pair<glm::vec2, glm::vec2> places[] = {{fromBefore, Screen(from->GetEntity())},
                                                      {pipeEndBefore, Screen(*gm->pathPoints.back().Get())},
                                                      {playerBefore, Screen(player->GetEntity())}};
    for (const auto& [before, after] : places) {
        EXPECT_NEAR(after.x, before.x, 0.5f);
        EXPECT_NEAR(after.y, before.y, 0.5f);
    }

    ASSERT_EQ(gm->state, State::GearArrange);
    Gear* gear = PutNumberGear(from);
    runtime->RunFrames(20);  // grown in, and where the physics world sees it
    engine::Drag(*runtime, Screen(gear->GetEntity()), Screen(to->GetEntity()), 12);
    EXPECT_FALSE(from->HasGear());
    EXPECT_EQ(to->attachedGear.Get(), gear);
}

// Three scrolls on, the first wave is fought for real: the board's gears still mesh and fire, their
// tokens drop into the pipe and reach the fighter, and the enemies that walk in from the right edge
// fall to the gun's shots; the cleared wave scrolls the field on once more.
TEST_F(BattlefieldScrollTest, GearsFireAndTokensReachTheFighterAfterThreeScrolls) {
    Enter();
    Scroll(3);
    int fired = 0;
    std::vector<DynamicBullet*> tokens;
    std::set<GearToken*> heard;
    std::vector<float> enemyX;
    gm->OnZombiesDied.Subscribe(gm, [&](CharacterHandler* enemy) {
        if (enemy) enemyX.push_back(enemy->GetEntity().Position().x);
    });
    ASSERT_TRUE(waves->startWaveButton->Press());
    int frames = 0;
    while (waves->currentWaveIndex == 0 && !gm->gameOver && frames < 60 * 120) {
        runtime->Tick();
        ++frames;
        tokens.clear();
        runtime->FindComponents(tokens, true);
        for (DynamicBullet* b : tokens) {
            auto* token = dynamic_cast<GearToken*>(b);
            if (token && heard.insert(token).second) {
                token->OnFired.Subscribe(gm, [&fired](GearToken*) { ++fired; });
            }
        }
    }
    EXPECT_EQ(waves->currentWaveIndex, 1) << "the wave ended on its kill target";
    EXPECT_GE(fired, 1) << "tokens came through the pipe to the gun";
    ASSERT_EQ(enemyX.size(), 2u);
    // They fell in the view the fighter stands in, three views on.
    for (float x : enemyX) {
        EXPECT_GT(x, CameraX() - kHalfView);
        EXPECT_LT(x, CameraX() + kHalfView + 1.0f);
    }
    RunGameSeconds(2.5f);
    EXPECT_EQ(gm->state, State::GearArrange);
    EXPECT_FLOAT_EQ(CameraX(), 4 * kWaveStep);
}

// A token already on its way when a sub-wave's scroll starts keeps to the pipe, which moves with the
// camera: it arrives at the pipe's end where that end now is, not where it was.
TEST_F(BattlefieldScrollTest, ATokenOnItsWayKeepsToThePipeThroughAScroll) {
    Enter();
    Gear* weapon = nullptr;
    for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
        Gear* g = r ? r->attachedGear.Get() : nullptr;
        if (g && g->gearType == GearType::Weapon) weapon = g;
    }
    ASSERT_NE(weapon, nullptr);
    auto* token = dynamic_cast<GearToken*>(PoolManager::Instance()->DynamicBulletPool->Get(
        weapon->GetEntity().Position(), 0.0f, gm->DynamicBtransform.Get(), true));
    ASSERT_NE(token, nullptr);
    token->InitData(weapon, 1);
    bool arrived = false;
    glm::vec3 arrivedAt{0.0f}, pipeEnd{0.0f};
    token->OnArrived.Subscribe(gm, [&](GearToken* t) {
        arrived = true;
        arrivedAt = t->GetEntity().Position();
        pipeEnd = gm->pathPoints.back()->Position();
    });
    const float endBefore = gm->pathPoints.back()->Position().x;
    token->Run(GearToken::kPathSeconds, engine::Ease::Linear);
    scroller->SubWaveMove();
    // The token's way (0.15 + 0.8 s) ends while the camera still moves (1.2 s).
    RunGameSeconds(1.0f);
    ASSERT_TRUE(arrived);
    EXPECT_GT(pipeEnd.x, endBefore + 0.5f) << "the pipe had moved on";
    EXPECT_NEAR(arrivedAt.x, pipeEnd.x, 0.05f);
    EXPECT_NEAR(arrivedAt.y, pipeEnd.y, 0.05f);
}

// A run saved where the fighter stands a view on (knocked 0.3 back from its place) continues there: the
// battlefield catches up with the fighter at the battle's start, the whole 10.5, so the fighter stands
// exactly where it always stands on the screen, at the pipe's end.
TEST_F(BattlefieldScrollTest, ARunResumedAViewOnStartsWithTheFieldCaughtUp) {
    Enter();
    const glm::vec2 playerOnScreen = Screen(player->GetEntity());
    BeginWave();
    Kill(waves->GetCurrentWave()->NumberOfEnemies(0));
    RunGameSeconds(2.5f);
    ASSERT_EQ(gm->state, State::GearArrange);
    const glm::vec3 p = player->GetEntity().Position();
    player->GetEntity().SetPosition({p.x - 0.3f, p.y, p.z});
    gm->SaveGame();

    Init::instance()->loadingSavedGame = true;
    Init::instance()->LoadGame();
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime->Tick();
    gm = GameManager::Instance();
    waves = gm->waveManager.Get();
    player = gm->playerCH.Get();
    camera = engine::Camera::Main();
    EXPECT_EQ(waves->currentWaveIndex, 1);
    const float caughtUp = kWaveStep - 0.3f;
    EXPECT_NEAR(player->GetEntity().Position().x, homeX + caughtUp, 1e-3f);
    EXPECT_NEAR(CameraX(), caughtUp, 1e-3f);
    EXPECT_NEAR(Screen(player->GetEntity()).x, playerOnScreen.x, 0.5f);
    MoveableElements* field = waves->moveAbleElememnts.Get();
    ASSERT_NE(field, nullptr);
    EXPECT_NEAR(field->GetEntity().Position().x, caughtUp, 1e-3f);
    // The view's left edge is 10.5 - 5.4 = 5.1; the first tile (x 0, right edge 5.41) still reaches into
    // it, so the row stays where it was: 0 ... 32.4, covering the view and the next scroll.
    EXPECT_NEAR(field->Backgrounds.front()->Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(field->Backgrounds.back()->Position().x, 3 * kWaveStep, 1e-3f);
}

// However far the field catches up, the row of tiles is moved by whole tiles so that its first one
// still reaches into the view: by 10.8 floor(d / 10.8) (the first tile's left edge, -5.4 + that, at or
// left of the view's, d - 5.4), keeping the row's order and spacing.
TEST_F(BattlefieldScrollTest, CatchingUpLaysTheTilesAroundTheNewView) {
    const struct {
        float distance;
        float firstTile;
    } cases[] = {{10.5f, 0.0f}, {kWaveStep, kWaveStep}, {8 * kWaveStep, 8 * kWaveStep}, {93.1f, 86.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        states.clear();
        Enter();
        scroller->CatchUp(c.distance);
        EXPECT_NEAR(CameraX(), c.distance, 1e-3f);
        for (std::size_t i = 0; i < scroller->Backgrounds.size(); ++i) {
            EXPECT_NEAR(scroller->Backgrounds[i]->Position().x,
                        c.firstTile + kWaveStep * static_cast<float>(i), 2e-3f);
        }
        EXPECT_LE(c.firstTile - kHalfView, CameraX() - kHalfView + 1e-3f);
        EXPECT_GE(c.firstTile + 3 * kWaveStep + kHalfView, CameraX() + kHalfView + kWaveStep);
    }
}

}  // namespace
}  // namespace game
