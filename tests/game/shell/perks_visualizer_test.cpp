// A fighter's floating labels: normal hits summed on one label for its 0.8 s, criticals on their own,
// perk words, a full set of labels refusing with a warning, labels rising and fading, and every label
// coming back when the fighter is put away.
#include "game/shell/perks_visualizer.h"

#include "engine/core/log.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "tests/game/battle_rig.h"
#include "tests/game/shell/shell_rig.h"

#include <cstdlib>

#include <string>
#include <vector>

namespace game {
namespace {

using testing::ShellTest;

}  // namespace

const engine::Color kWhite = engine::Color::White();
const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

namespace {

class PerksVisualizerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        fighter = runtime->CreateEntity("Fighter");
        visualizer = AddPerksVisualizer(fighter);
        RunFrames(1);
    }
    std::vector<const engine::WorldText*> Shown() const {
        std::vector<const engine::WorldText*> out;
        for (const auto& label : visualizer->TextsArray) {
            if (label->GetEntity().ActiveInHierarchy()) out.push_back(label.Get());
        }
        return out;
    }

    engine::Entity* fighter = nullptr;
    PerksVisualizer* visualizer = nullptr;
};

TEST_F(PerksVisualizerTest, StartsWithEveryLabelHiddenAndFree) {
    ASSERT_EQ(visualizer->TextsArray.size(), 4u);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(visualizer->TestsQueue.Size(), 4u);
    EXPECT_EQ(visualizer->GetEntity().Parent(), fighter) << "labels ride on the fighter";
}

// Hits at 0 s (10), 0.2 s (12.5) and 0.5 s (7) read 10, 10 + 12.5 = 22.5, 22.5 + 7 = 29.5 on one label.
// A critical 50 at 0.3 s shows its own red label. The sum hides 0.8 s after its first hit, not after
// its last.
TEST_F(PerksVisualizerTest, NormalHitsSumOnOneLabelAndACriticalShowsItsOwn) {
    visualizer->TriggerDamage(10.0f, kWhite, false);
    const engine::WorldText* sum = visualizer->activeDamageText.Get();
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->text, "10");
    RunFrames(12);
    visualizer->TriggerDamage(12.5f, kWhite, false);
    EXPECT_EQ(visualizer->activeDamageText.Get(), sum);
    EXPECT_EQ(sum->text, "22.5");
    RunFrames(6);
    visualizer->TriggerDamage(50.0f, kRed, true);
    ASSERT_EQ(Shown().size(), 2u);
    const engine::WorldText* critical = Shown()[0] == sum ? Shown()[1] : Shown()[0];
    EXPECT_EQ(critical->text, "50");
    EXPECT_EQ(critical->color.r, 1.0f);
    EXPECT_EQ(critical->color.g, 0.0f);
    EXPECT_GT(critical->size, sum->size) << "a critical reads larger";
    EXPECT_EQ(visualizer->activeDamageText.Get(), sum) << "the critical does not take over the sum";
    RunFrames(12);
    visualizer->TriggerDamage(7.0f, kWhite, false);
    EXPECT_EQ(sum->text, "29.5");
    EXPECT_FLOAT_EQ(visualizer->accumulatedDamage, 29.5f);

    // 0.5 s now; 0.75 s after the first hit the sum still shows, at 0.85 s it is gone and free.
    RunFrames(15);
    EXPECT_TRUE(sum->GetEntity().ActiveSelf());
    RunFrames(6);
    EXPECT_FALSE(sum->GetEntity().ActiveSelf());
    EXPECT_EQ(visualizer->activeDamageText.Get(), nullptr);
    EXPECT_EQ(visualizer->accumulatedDamage, 0.0f);
    // The critical came at 0.3 s and lives to 1.1 s; 1.15 s now.
    EXPECT_TRUE(critical->GetEntity().ActiveSelf());
    RunFrames(18);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(visualizer->TestsQueue.Size(), 4u);

    // The next hit starts a new sum.
    visualizer->TriggerDamage(5.0f, kWhite, false);
    ASSERT_NE(visualizer->activeDamageText.Get(), nullptr);
    EXPECT_EQ(visualizer->activeDamageText->text, "5");
}

TEST_F(PerksVisualizerTest, NumbersAreWholeWithoutDecimalsElseWithOne) {
    struct Case {
        float damage;
        const char* text;
    };
    const Case cases[] = {
        {10.0f, "10"},
        {22.5f, "22.5"},
        {0.0f, "0"},
        {1250.0f, "1250"},
        {3.14159f, "3.1"},
        // Not whole, so one decimal even where it rounds to a whole number.
        {2.96f, "3.0"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        const std::size_t n = PerksVisualizer::FormatDamage(c.damage, buffer, sizeof buffer);
        EXPECT_EQ(std::string(buffer, n), c.text) << c.damage;
    }
}

TEST_F(PerksVisualizerTest, PerkWordsTakeTheirStyle) {
    visualizer->styles[static_cast<int>(ShowPerk::Miss)] = {kRed, "MISS"};
    visualizer->TriggerPerk(ShowPerk::Miss);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0]->text, "MISS");
    EXPECT_EQ(Shown()[0]->color.r, 1.0f);
    EXPECT_EQ(Shown()[0]->color.b, 0.0f);

    visualizer->TriggerPerk(ShowPerk::Miss, "x2");
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1]->text, "x2");
    EXPECT_EQ(Shown()[1]->color.g, 0.0f);
    // A perk word is not a damage sum: a normal hit takes a label of its own.
    visualizer->TriggerDamage(4.0f, kWhite, false);
    EXPECT_EQ(Shown().size(), 3u);
    RunFrames(50);
    EXPECT_TRUE(Shown().empty());
}

// Four labels: a fifth at once finds none, warns once and shows nothing; a running sum still grows.
TEST_F(PerksVisualizerTest, WithoutAFreeLabelNothingShowsAndAWarningIsLogged) {
    engine::LogCapture log;
    visualizer->TriggerDamage(1.0f, kWhite, false);
    for (int i = 0; i < 3; ++i) visualizer->TriggerPerk("hut", kWhite);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    visualizer->TriggerPerk(ShowPerk::Critical);
    visualizer->TriggerDamage(9.0f, kRed, true);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No perk text available in the queue."));
    EXPECT_EQ(Shown().size(), 4u);
    visualizer->TriggerDamage(2.0f, kWhite, false);
    EXPECT_EQ(visualizer->activeDamageText->text, "3");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

// A label rises 0.8 units over its 0.8 s and fades over the last 40% of it. After 24 frames (0.4 s,
// half its life) it stands 0.4 above its place, opaque; after 42 frames (0.7 s, 0.875 of its life) its
// alpha is 1 - (0.875 - 0.6) / 0.4 = 0.3125.
TEST_F(PerksVisualizerTest, LabelsRiseAndFade) {
    visualizer->TriggerDamage(3.0f, kWhite, false);
    const engine::WorldText* label = visualizer->activeDamageText.Get();
    const glm::vec3 rest = label->GetEntity().LocalPosition();
    RunFrames(24);
    EXPECT_NEAR(label->GetEntity().LocalPosition().y - rest.y, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    RunFrames(18);
    EXPECT_NEAR(label->color.a, 0.3125f, 1e-4f);
    RunFrames(10);
    EXPECT_FALSE(label->GetEntity().ActiveSelf());
    EXPECT_EQ(label->GetEntity().LocalPosition(), rest) << "back in place for its next use";
}

// Both put every label away and stop its timer: a label shown afterwards lives its whole 0.8 s, where a
// timer left running from before would hide it 0.8 s after the first labels appeared.
TEST_F(PerksVisualizerTest, DeactivateAllTextsAndInitializePerksPutEveryLabelAway) {
    for (const bool deactivate : {true, false}) {
        const char* name = deactivate ? "DeactivateAllTexts" : "InitializePerks";
        visualizer->TriggerDamage(1.0f, kWhite, false);
        visualizer->TriggerDamage(2.0f, kRed, true);
        visualizer->TriggerPerk(ShowPerk::DoubleTurn);
        if (deactivate) {
            visualizer->DeactivateAllTexts();
        } else {
            visualizer->InitializePerks();
        }
        EXPECT_TRUE(Shown().empty()) << name;
        EXPECT_EQ(visualizer->TestsQueue.Size(), 4u) << name;
        EXPECT_EQ(visualizer->activeDamageText.Get(), nullptr) << name;
        EXPECT_EQ(visualizer->accumulatedDamage, 0.0f) << name;
        RunFrames(30);
        visualizer->TriggerDamage(6.0f, kWhite, false);
        RunFrames(40);
        EXPECT_EQ(Shown().size(), 1u) << name;
        RunFrames(20);
        EXPECT_TRUE(Shown().empty()) << name;
    }
}

// A fighter put away by its pool loses its timers; its labels must not stay taken for ever.
TEST_F(PerksVisualizerTest, AFighterPutAwayGetsAllItsLabelsBack) {
    visualizer->TriggerDamage(1.0f, kWhite, false);
    visualizer->TriggerDamage(2.0f, kRed, true);
    fighter->SetActive(false);
    RunFrames(2);
    fighter->SetActive(true);
    EXPECT_EQ(visualizer->TestsQueue.Size(), 4u);
    EXPECT_EQ(visualizer->activeDamageText.Get(), nullptr);
    EXPECT_TRUE(Shown().empty());
    engine::LogCapture log;
    for (int i = 0; i < 4; ++i) visualizer->TriggerPerk("ok", kWhite);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class BattleLabelsTest : public testing::BattleTest {};

// On the battle screen the player's sum is drawn in the world above the fighter, a critical beside it.
TEST_F(BattleLabelsTest, TheSumIsDrawnAboveTheFighter) {
    EnterBattle(0, 1);
    PerksVisualizer* labels = AddPerksVisualizer(&player->GetEntity());
    ASSERT_NE(labels, nullptr);
    labels->TriggerDamage(10.0f, kWhite, false);
    labels->TriggerDamage(12.5f, kWhite, false);
    labels->TriggerDamage(40.0f, kRed, true);
    runtime->RunFrames(6);
    auto& system = runtime->Get<engine::RenderSystem>();
    auto* renderer = dynamic_cast<engine::NullRenderer*>(&system.GetRenderer());
    ASSERT_NE(renderer, nullptr);
    system.Draw();
    const engine::Camera* camera = engine::Camera::Main();
    const glm::vec2 fighter = camera->WorldToScreen(player->GetEntity().Position());
    int found = 0;
    for (std::size_t i = 0; i < renderer->RecordCount(); ++i) {
        const auto& r = renderer->Records()[i];
        if (r.kind != engine::NullRenderer::DrawKind::Text || (r.text != "22.5" && r.text != "40")) continue;
        ++found;
        EXPECT_LT(r.box.y, fighter.y - 100.0f) << r.text << ": over a unit above the fighter";
    }
    EXPECT_EQ(found, 2);
    const std::string picture = dataDir.Path() / "battle_labels.png";
    const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
    EXPECT_TRUE(engine::RunFramesAndSaveScreenshot(
        *runtime, 1, keep && *keep ? (std::filesystem::path(keep) / "battle_labels.png").string() : picture));
}

}  // namespace
}  // namespace game
