// The wave display on the real battle screen: a circle per sub-wave, a bar that grows with every kill
// by the share of the sub-wave it stands for, the wave counter, and how a revive and a hut count.
#include "game/battle/wave_ui.h"

#include "game/battle/enemy_spawner_hut.h"
#include "tests/game/battle_rig.h"

#include <vector>

namespace game {
namespace {

// The bar's track is 520 canvas pixels long.
constexpr float kTrackWidth = 520.0f;

class WaveUITest : public testing::BattleTest {
protected:
    static Wave MeleeWave(const std::vector<int>& perSubwave, bool hut = false) {
        Wave w;
        for (int n : perSubwave) {
            WaveDefination sub;
            sub.EnemyCounts.push_back(EnemySpawnEntry{CharacterType::Melee, n, n});
            w.WavesData.push_back(sub);
        }
        w.SpawnHut = hut;
        w.SpawnRate = 2.0f;
        return w;
    }
    // The battle's own wave list replaced before the first press, and the display started on it as the
    // controller starts it.
    void UseWaves(std::vector<Wave> list) {
        waves->waves = std::move(list);
        waves->currentWaveIndex = 0;
        ui = waves->waveUI.Get();
        ASSERT_NE(ui, nullptr);
        ui->InitializeWave(waves->GetCurrentWave()->NumberOfSubwaves());
    }
    std::vector<float> Fills() const {
        std::vector<float> out;
        for (const auto& c : ui->subwaveCircles) out.push_back(c ? c->fill : -1.0f);
        return out;
    }
    // The bar once its animation has run.
    float Bar() {
        RunGameSeconds(0.55f);
        return ui->MainFillValue();
    }
    float BarWidth() const { return ui->mainFill->recttransform->Size().x; }
    const std::string& Text() const { return ui->waveText->Text(); }

    WaveUI* ui = nullptr;
};

// Sub-waves of 3 and 2: a kill in the first moves the bar by 1/3 of its half, one in the second by 1/2
// of the other half. Clearing a sub-wave fills its circle; the next wave starts the display afresh.
TEST_F(WaveUITest, CirclesAndBarFollowTheKillsOfEachSubwave) {
    EnterBattle();
    UseWaves({MeleeWave({3, 2}), MeleeWave({1})});
    EXPECT_EQ(Fills(), (std::vector<float>{1.0f, 0.0f}))
        << "the first circle stands for the sub-wave at hand";
    EXPECT_EQ(Text(), "WAVE 1/2");
    EXPECT_EQ(ui->MainFillValue(), 0.0f);
    BeginWave();
    EXPECT_EQ(ui->currentSubwaveTotalEnemies, 3);

    const struct {
        float bar;  // after the kill, worked out from the rule
        float width;
    } kills[] = {
        {0.0f / 2 + 1.0f / 3 * 0.5f, kTrackWidth / 6},  // 1/6
        {0.0f / 2 + 2.0f / 3 * 0.5f, kTrackWidth / 3},  // 1/3
        {1.0f / 2, kTrackWidth / 2},                    // cleared: (0 + 1) / 2
    };
    for (const auto& k : kills) {
        Kill();
        EXPECT_NEAR(Bar(), k.bar, 1e-4f);
        EXPECT_NEAR(BarWidth(), k.width, 0.05f);
    }
    EXPECT_EQ(ui->completedSubwaves, 1);
    EXPECT_EQ(ui->currentSubwaveIndex, 1);
    EXPECT_EQ(ui->currentSubwaveTotalEnemies, 2);
    EXPECT_EQ(Fills(), (std::vector<float>{1.0f, 0.0f}));
    ASSERT_TRUE(RunUntil([&] { return gm->state == GameManager::GameState::Combat; }, 60));

    Kill();
    EXPECT_NEAR(Bar(), 0.5f + 1.0f / 2 * 0.5f, 1e-4f);  // 3/4
    EXPECT_NEAR(BarWidth(), 390.0f, 0.05f);
    Kill();
    // The wave is cleared: the controller moves on and the display starts the next wave.
    EXPECT_EQ(waves->currentWaveIndex, 1);
    EXPECT_EQ(Text(), "WAVE 2/2");
    RunGameSeconds(0.6f);
    EXPECT_EQ(Fills(), (std::vector<float>{1.0f}));
    EXPECT_EQ(ui->MainFillValue(), 0.0f);
    EXPECT_EQ(ui->totalSubwaves, 1);
}

// A standing hut is one more kill of its sub-wave, so two enemies and the hut move the bar by thirds,
// and the bar is full only when the hut falls.
TEST_F(WaveUITest, AStandingHutIsAKillOfItsSubwave) {
    EnterBattle();
    UseWaves({MeleeWave({2}, true), MeleeWave({1})});
    BeginWave();
    ASSERT_NE(waves->activeHut.Get(), nullptr);
    EXPECT_EQ(ui->currentSubwaveTotalEnemies, 3);
    Kill(2);
    EXPECT_NEAR(Bar(), 2.0f / 3, 1e-4f);
    EXPECT_EQ(ui->completedSubwaves, 0);
    EnemySpawnerHut* hut = waves->activeHut.Get();
    hut->TakeDamage(hut->CurrentHealth, player, false, std::nullopt);
    EXPECT_EQ(waves->currentWaveIndex, 1);
}

// A revive starts the wave over: the circles are rebuilt all empty, the bar is empty and the counting
// starts at the first sub-wave again.
TEST_F(WaveUITest, AReviveStartsTheDisplayOverWithEmptyCircles) {
    EnterBattle();
    UseWaves({MeleeWave({1, 2}), MeleeWave({1})});
    BeginWave();
    Kill();
    ASSERT_TRUE(RunUntil([&] { return gm->state == GameManager::GameState::Combat; }, 60));
    Kill();
    EXPECT_NEAR(Bar(), 0.75f, 1e-4f);
    waves->RestartCurrentWaveAfterRevive();
    EXPECT_EQ(Fills(), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(ui->MainFillValue(), 0.0f);
    EXPECT_EQ(ui->currentSubwaveIndex, 0);
    EXPECT_EQ(ui->currentSubwaveTotalEnemies, 1);
    EXPECT_EQ(Text(), "WAVE 1/2");
}

// Without a controller the display counts sub-waves itself: "Wave 1/3" at the start, the number of
// cleared sub-waves after each clear.
TEST_F(WaveUITest, WithoutAControllerTheTextCountsSubwaves) {
    EnterBattle();
    ui = waves->waveUI.Get();
    ASSERT_NE(ui, nullptr);
    ui->wavemanager = nullptr;
    ui->InitializeWave(3);
    EXPECT_EQ(Text(), "Wave 1/3");
    ui->OnSubwaveCleared();
    EXPECT_EQ(Text(), "Wave 1/3");
    ui->AdvanceToNextSubwave();
    ui->OnSubwaveCleared();
    EXPECT_EQ(Text(), "Wave 2/3");
    EXPECT_NEAR(Bar(), 2.0f / 3, 1e-4f);
    ui->AdvanceToNextSubwave();
    ui->AdvanceToNextSubwave();  // the last one: nothing further
    EXPECT_EQ(ui->currentSubwaveIndex, 2);
}

}  // namespace
}  // namespace game
