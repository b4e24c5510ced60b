// The money effects of the battle screen: floating "+N$" texts, coins flying to their counter, and
// the coin grant that lands a second after its animation.
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/economy/bonus.h"
#include "game/economy/coins_manager.h"
#include "game/economy/collect_money.h"
#include "game/economy/play_money.h"
#include "tests/game/game_test_support.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>

namespace game {
namespace {

using testing::GameTest;

// Fixture and tests for the money effects: each test builds a few UI elements under one canvas,
// starts an effect and then steps the runtime's clock to check where things stand. A world point
// reaches the canvas through the camera, so the camera must exist before an effect is played.
// Texts and coins are pooled and reused, and a tick has to pass before the pools are used. Flights
// and grants are timed, so they are checked shortly before and after they fall due.
class MoneyEffects : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        engine::Entity* eye = runtime->CreateEntity("Camera");
        camera = eye->AddComponent<engine::Camera>();
        camera->orthographicSize = 5.0f;
        canvas = runtime->CreateEntity("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // Makes an 80 x 80 child of the canvas whose centre sits at canvasPoint, counted from the
    // canvas's bottom left corner. Texts, coins and the counter all share this parent, so their
    // canvas positions can be compared directly.
    engine::Entity* Element(const std::string& name, glm::vec2 canvasPoint) {
        engine::Entity* e = runtime->CreateEntity(name, canvas);
        auto& rect = engine::UiRect::Ensure(*e);
        rect.Place(engine::UiAnchor::BottomLeft, canvasPoint, {80, 80});
        rect.pivot = glm::vec2(0.5f);  // placed by its centre, as a coin or a text is
        return e;
    }
    static glm::vec2 At(engine::Entity* e) { return engine::UiRect::Ensure(*e).CanvasPosition(); }
    // Steps the runtime until its own clock has moved on by the given time. The slack of 1e-6
    // keeps rounding in the summed frame times from costing an extra frame; a run can still end up
    // to a frame late, so checks after it need some tolerance.
    void RunSeconds(float seconds) {
        const double until = runtime->GetTime().time + seconds;
        RunUntil([&] { return runtime->GetTime().time >= until - 1e-6; }, 100000);
    }

    engine::Camera* camera = nullptr;
    engine::Entity* canvas = nullptr;
};

TEST_F(MoneyEffects, ABonusTextShowsTheAmountOverTheWorldPointAndFloats) {
    engine::Entity* host = Element("Bonus", {0, 0});
    auto* bonus = host->AddComponent<Bonus>();
    bonus->parent = host;
    bonus->bonustext = host->AddComponent<TextView>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle");
    controller->AddState("Float");
    controller->AddTransition(engine::AnimatorController::kAnyState, "Float").OnTrigger("Float");
    bonus->bonusanimator = host->AddComponent<engine::Animator>(controller);

    const glm::vec3 world{1.0f, 2.0f, 0.0f};
    // An explicit false puts the text exactly on the point; the loop below leaves the argument out
    // and gets the scatter.
    bonus->playbonus(world, 1.5f, false);
    EXPECT_EQ(bonus->bonustext->Text(), "+1.5$");
    const glm::vec2 exact = camera->WorldToScreen(world);
    EXPECT_LT(glm::distance(engine::UiRect::Ensure(*host).ScreenCenter(), exact), 0.01f);
    runtime->Tick();
    EXPECT_TRUE(bonus->bonusanimator->IsInState("Float"));

    // Without the flag the text lands somewhere within 0.3 world units of the point.
    const float reach = Bonus::kScatterRadius * camera->PixelsPerUnit();
    // Counts the texts that landed more than 0.01 pixels off the point. The scatter is random, so
    // the check below asks for more than 15 of 20 instead of all of them.
    int moved = 0;
    for (int i = 0; i < 20; ++i) {
        bonus->playbonus(world, 2.0f);
        const float d = glm::distance(engine::UiRect::Ensure(*host).ScreenCenter(), exact);
        EXPECT_LE(d, reach + 0.01f);
        if (d > 0.01f) ++moved;
    }
    EXPECT_GT(moved, 15) << "scattered, not stacked";
    EXPECT_EQ(bonus->bonustext->Text(), "+2$");
}

TEST_F(MoneyEffects, ThePanelReusesItsTextsRoundRobin) {
    auto* panel = canvas->AddComponent<MoneyCountPanel>();
    std::vector<Bonus*> texts;
    for (int i = 0; i < 2; ++i) {
        engine::Entity* e = Element("Bonus" + std::to_string(i), {0, 0});
        auto* b = e->AddComponent<Bonus>();
        b->parent = e;
        b->bonustext = e->AddComponent<TextView>();
        panel->BonusQueue.bonuses.push_back(b);
        texts.push_back(b);
    }
    runtime->Tick();
    // Three amounts over two texts: 1 goes to the first, 2 to the second, and 3 comes round to the
    // first again and replaces its "+1$".
    panel->BonusQueue.playbonus(1, {0, 0, 0});
    panel->BonusQueue.playbonus(2, {0, 0, 0}, true);
    panel->BonusQueue.playbonus(3, {0, 0, 0});
    EXPECT_EQ(texts[0]->bonustext->Text(), "+3$");
    EXPECT_EQ(texts[1]->bonustext->Text(), "+2$");

    // A text gone with its object leaves the round.
    runtime->Destroy(&texts[1]->GetEntity());
    runtime->Tick();
    // One text is left, so the last amount played, 5, has to end up on it.
    panel->BonusQueue.playbonus(4, {0, 0, 0});
    panel->BonusQueue.playbonus(5, {0, 0, 0});
    EXPECT_EQ(texts[0]->bonustext->Text(), "+5$");
}

TEST_F(MoneyEffects, CoinsFlyToTheCounterWithACircularEaseAndComeBackToTheQueue) {
    engine::Entity* counter = Element("Counter", {540, 1800});
    std::vector<engine::Entity*> sprites = {Element("Coin0", {0, 0}), Element("Coin1", {0, 0})};
    auto* fly = canvas->AddComponent<PlayMoney>();
    fly->target = counter;
    for (engine::Entity* s : sprites) fly->moneysprites.push_back(s);
    runtime->Tick();
    EXPECT_FALSE(sprites[0]->ActiveSelf()) << "idle coins are hidden";
    ASSERT_EQ(fly->MoneySpritesQueue.size(), 2u);

    const glm::vec2 screenStart{100.0f, 1500.0f};
    // The flag says which space the point is in: false takes it as screen pixels, true as a world
    // point that goes through the camera.
    fly->Playmoney({screenStart.x, screenStart.y, 0}, false);
    fly->Playmoney(camera->GetEntity().Position(), true);  // the second from the world's centre
    EXPECT_TRUE(sprites[0]->ActiveSelf());
    // Read only after Playmoney has moved the coin to its starting point; taken earlier, it would
    // give the place where the coin was created and spoil the ratio below.
    const glm::vec2 start = At(sprites[0]);
    const glm::vec2 goal = At(counter);
    EXPECT_LT(glm::distance(engine::UiRect::Ensure(*sprites[0]).ScreenCenter(), screenStart), 0.01f);
    EXPECT_LT(glm::distance(engine::UiRect::Ensure(*sprites[1]).ScreenCenter(),
                            camera->WorldToScreen(camera->GetEntity().Position())),
              0.01f);

    // Every coin in the air: a third does nothing, now or later.
    fly->Playmoney({500, 500, 0}, false);
    EXPECT_TRUE(fly->MoneySpritesQueue.empty());

    // Half the 0.5 s flight: circular ease-out has covered sqrt(1 - 0.5^2) = 0.866 of the way.
    RunSeconds(0.25f);
    const glm::vec2 mid = At(sprites[0]);
    const float covered = glm::distance(mid, start) / glm::distance(goal, start);
    EXPECT_NEAR(covered, std::sqrt(0.75f), 0.04f);

    // Now 0.55 s into a flight of 0.5 s, so both coins have landed while the counter's punch is
    // still running.
    RunSeconds(0.3f);
    EXPECT_LT(glm::distance(At(sprites[0]), goal), 0.5f);
    EXPECT_FALSE(sprites[0]->ActiveSelf());
    EXPECT_FALSE(sprites[1]->ActiveSelf());
    EXPECT_EQ(fly->MoneySpritesQueue.size(), 2u) << "only the two that flew came back";
    EXPECT_TRUE(runtime->Get<engine::Tweens>().IsTweening(counter)) << "the counter punches as they land";
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(counter->LocalScale().x, 1.0f) << "and settles back";
    // One of the two returned coins is taken again, which leaves one in the queue.
    fly->Playmoney({500, 500, 0}, false);
    EXPECT_EQ(fly->MoneySpritesQueue.size(), 1u);
}

TEST_F(MoneyEffects, ADelayedGrantPaysTheLatestAmountOneSecondAfterEachCall) {
    auto* coins = runtime->CreateEntity("CoinsManager")->AddComponent<CoinsManager>();
    coins->initialize();
    auto* collect = runtime->CreateEntity("Collect")->AddComponent<CollectMoney>();
    // Due at 1.0 s; the call at 0.5 s falls due at 1.5 s. The amount is read when a grant pays,
    // not when it is asked for, so the total is 7.5 + 7.5 = 15 and not 5 + 7.5 = 12.5.
    collect->AddMoneyWithDelay(glm::vec3(0.0f), 5);
    RunSeconds(0.5f);
    collect->AddMoneyWithDelay(glm::vec3(0.0f), 7.5f);  // overwrites what both grants will pay
    RunSeconds(0.4f);
    // At 0.9 s neither grant is due yet.
    EXPECT_FLOAT_EQ(coins->coins, 0.0f);
    RunSeconds(0.2f);  // 1.1 s after the first call
    EXPECT_FLOAT_EQ(coins->coins, 7.5f);
    RunSeconds(0.5f);  // 1.1 s after the second
    EXPECT_FLOAT_EQ(coins->coins, 15.0f);
}

}  // namespace
}  // namespace game
