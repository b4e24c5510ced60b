// Waves with a spawner hut on the battle screen: the hut is placed when its wave begins, counts once in
// the kill target while it stands, is where enemies appear until it falls, and stands again after a
// revive; and the sub-wave counting that the hut's kill goes through.
#include "engine/physics/rigid_body_2d.h"
#include "game/battle/character_canvas.h"
#include "game/battle/enemy_spawner_hut.h"
#include "game/shell/perks_visualizer.h"
#include "tests/game/battle_rig.h"

#include <glm/geometric.hpp>

#include <set>
#include <vector>

namespace game {
namespace {

using testing::BattleTest;

// The fighter catalogue's SpawnerHut record stands for 400 health; the first level's map buffs health
// by 100 %.
constexpr float kHutBaseHealth = 400.0f;

class SpawnerHutTest : public BattleTest {
protected:
    // A wave of `perSubwave[i]` Melee in sub-wave i.
    static Wave MeleeWave(const std::vector<int>& perSubwave, bool hut, int healthBuff = 100,
                          float spawnRate = 2.0f) {
        Wave w;
        for (int n : perSubwave) {
            WaveDefination sub;
            sub.EnemyCounts.push_back(EnemySpawnEntry{CharacterType::Melee, n, n});
            w.WavesData.push_back(sub);
        }
        w.SpawnHut = hut;
        w.HealthBuff = healthBuff;
        w.SpawnRate = spawnRate;
        return w;
    }
    // Replaces the battle's own wave list before the first press, and gives the hut its own place, apart
    // from the spawn points at the right edge.
    void UseWaves(std::vector<Wave> list) {
        waves->waves = std::move(list);
        waves->currentWaveIndex = 0;
        hutPoint = runtime->CreateEntity("HutPoint");
        hutPoint->SetPosition(kHutAt);
        waves->hutSpawnPoint = hutPoint;
    }
    int StandingHuts() {
        std::vector<EnemySpawnerHut*> huts;
        runtime->FindComponents(huts);
        int n = 0;
        for (const EnemySpawnerHut* h : huts) n += h->GetEntity().ActiveInHierarchy() && h->isAlive() ? 1 : 0;
        return n;
    }

    static constexpr glm::vec3 kHutAt{2.0f, -1.0f, 0.0f};
    engine::Entity* hutPoint = nullptr;
};

TEST_F(SpawnerHutTest, AWaveWithAHutEndsOnlyWhenItsEnemiesAndTheHutAreDown) {
    EnterBattle();
    UseWaves({MeleeWave({2}, true, 150), MeleeWave({1}, false)});
    EXPECT_EQ(waves->activeHut.Get(), nullptr) << "nothing stands before the wave begins";
    BeginWave();

    EnemySpawnerHut* hut = waves->activeHut.Get();
    ASSERT_NE(hut, nullptr) << "the first wave places its hut as it begins";
    EXPECT_TRUE(hut->isAlive());
    EXPECT_TRUE(hut->IsSpawnerHut());
    EXPECT_LT(glm::distance(hut->GetEntity().Position(), kHutAt), 1e-4f);
    // 400 x wave HealthBuff 150 % x map 100 % = 600.
    EXPECT_FLOAT_EQ(hut->CurrentHealth, kHutBaseHealth * 1.5f);
    // Two Melee and the hut.
    EXPECT_EQ(waves->spawnedEnemy, 3);

    Kill(2);
    EXPECT_EQ(waves->currentWaveIndex, 0) << "both enemies are down, the hut still stands";
    EXPECT_EQ(waves->zombiesLeft, 2);

    // Full damage: no miss, no reduction. 600 - 250 = 350 left, no kill yet.
    hut->TakeDamage(250.0f, player, false, WeaponType::Bullet);
    EXPECT_FLOAT_EQ(hut->CurrentHealth, 350.0f);
    EXPECT_EQ(waves->zombiesLeft, 2);
    // Its panel shows the loss, 350 of 600, and its number rises in the label that sums normal hits.
    const CharacterCanvas* panel = hut->characterCanvas.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->HealthBarShown());
    EXPECT_FLOAT_EQ(panel->fillBarImage, 350.0f / 600.0f);
    ASSERT_NE(panel->perkVisualizer.Get(), nullptr);
    EXPECT_FLOAT_EQ(panel->perkVisualizer->accumulatedDamage, 250.0f);
    EXPECT_EQ(waves->currentWaveIndex, 0);

    // 350 - 400 is below 0: it falls at 0 and is the third kill, which clears the wave.
    hut->TakeDamage(400.0f, player, false, WeaponType::Bullet);
    EXPECT_FLOAT_EQ(hut->CurrentHealth, 0.0f);
    EXPECT_FALSE(hut->isAlive());
    EXPECT_EQ(waves->activeHut.Get(), nullptr) << "the wave forgets its fallen hut";
    EXPECT_FALSE(panel->visible) << "the panel goes with the hut";
    EXPECT_EQ(waves->currentWaveIndex, 1);
    EXPECT_EQ(waves->netZombiesKilled, 3);

    // A fallen hut takes no more hits and counts no second kill.
    hut->TakeDamage(50.0f, player, false, WeaponType::Bullet);
    EXPECT_EQ(waves->netZombiesKilled, 3);

    // The rubble stays 1.5 s, then the hut is back in its pool without a body in the world.
    RunGameSeconds(1.0f);
    EXPECT_TRUE(hut->GetEntity().ActiveSelf());
    RunGameSeconds(0.6f);
    EXPECT_FALSE(hut->GetEntity().ActiveSelf());
    ASSERT_NE(hut->body.Get(), nullptr);
    EXPECT_FALSE(hut->body->Simulated());
}

TEST_F(SpawnerHutTest, ThePlayersShotsBringDownTheHutOfTheFirstLevelsFourthWave) {
    EnterBattle();
    // Resumed at the fourth wave, the first level's first with a hut (one sub-wave).
    waves->currentWaveIndex = 3;
    ASSERT_TRUE(waves->GetCurrentWave()->SpawnHut);
    ASSERT_TRUE(waves->startWaveButton->Press());
    EnemySpawnerHut* hut = waves->activeHut.Get();
    ASSERT_NE(hut, nullptr) << "a resumed wave places its hut as it begins";
    bool shotDown = false;
    hut->OnDied.Subscribe(gm, [&](IDamagable*) { shotDown = true; });
    int frames = 0;
    while (waves->currentWaveIndex == 3 && !gm->gameOver && frames < 60 * 180) {
        runtime->Tick();
        ++frames;
    }
    EXPECT_TRUE(shotDown) << "the hut stands on the enemies' layer, in the player's sight and line of fire";
    EXPECT_EQ(waves->currentWaveIndex, 4) << "the wave ended once its enemies and the hut were down";
}

TEST_F(SpawnerHutTest, EnemiesAppearAtTheHutWhileItStandsAndAtTheSpawnPointsAfter) {
    EnterBattle();
    UseWaves({MeleeWave({3}, true), MeleeWave({1}, false)});
    // Where each enemy was first seen, in the order they appeared.
    std::vector<glm::vec3> seenAt;
    std::set<CharacterHandler*> seen;
    std::vector<CharacterHandler*> fighters;
    auto look = [&] {
        fighters.clear();
        runtime->FindComponents(fighters);
        for (CharacterHandler* c : fighters) {
            if (c->isPlayerTeam() || !c->isAlive() || !seen.insert(c).second) continue;
            seenAt.push_back(c->GetEntity().Position());
        }
    };
    ASSERT_TRUE(waves->startWaveButton->Press());
    EnemySpawnerHut* hut = waves->activeHut.Get();
    ASSERT_NE(hut, nullptr);
    look();
    // The first enemy comes at once, at the standing hut.
    ASSERT_EQ(seenAt.size(), 1u);
    EXPECT_LT(std::abs(seenAt[0].x - kHutAt.x), 0.5f);

    // The hut falls within SpawnRate (2 s) of the sub-wave's start: a quick kill, so the next enemy
    // comes on the next frame, and no longer at the hut.
    hut->TakeDamage(hut->CurrentHealth, player, false, std::nullopt);
    ASSERT_EQ(waves->activeHut.Get(), nullptr);
    for (int i = 0; i < 3; ++i) {
        runtime->Tick();
        look();
    }
    ASSERT_EQ(seenAt.size(), 2u);
    // The spawn points stand at the right edge, x = 6.
    EXPECT_GT(seenAt[1].x, 5.5f);
    // The third comes after its pause: 0.5 (Melee) x 2 s x 1 = 1 s.
    for (int i = 0; i < 90 && seenAt.size() < 3; ++i) {
        runtime->Tick();
        look();
    }
    ASSERT_EQ(seenAt.size(), 3u);
    EXPECT_GT(seenAt[2].x, 5.5f);
}

TEST_F(SpawnerHutTest, TheHutCountsOnlyInTheSubwavesThatBeginWhileItStands) {
    EnterBattle();
    UseWaves({MeleeWave({2, 2}, true), MeleeWave({1}, false)});
    BeginWave();
    EnemySpawnerHut* hut = waves->activeHut.Get();
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(waves->spawnedEnemy, 3) << "two Melee and the standing hut";
    hut->TakeDamage(hut->CurrentHealth, player, false, std::nullopt);
    Kill(2);
    EXPECT_EQ(waves->currentSubwaveIndex, 1) << "3 of 3: the first sub-wave is cleared";
    RunGameSeconds(0.6f);  // the next sub-wave begins 0.5 s later
    EXPECT_EQ(waves->zombiesLeft, 0);
    EXPECT_EQ(waves->spawnedEnemy, 2) << "the fallen hut is not waited for again";
    EXPECT_EQ(waves->activeHut.Get(), nullptr) << "a sub-wave places no new hut";
    Kill(2);
    EXPECT_EQ(waves->currentWaveIndex, 1) << "2 of 2 clears the wave";
    // Two Melee, the hut, two Melee.
    EXPECT_EQ(waves->netZombiesKilled, 5);
}

TEST_F(SpawnerHutTest, AReviveStandsTheHutUpAgainForTheRestartedWave) {
    EnterBattle();
    UseWaves({MeleeWave({2}, true), MeleeWave({1}, false)});
    BeginWave();
    EnemySpawnerHut* first = waves->activeHut.Get();
    ASSERT_NE(first, nullptr);

    // A damaged hut: 400 - 150 = 250.
    first->TakeDamage(150.0f, player, false, WeaponType::Bullet);
    Kill(1);
    waves->RestartCurrentWaveAfterRevive();
    EnemySpawnerHut* again = waves->activeHut.Get();
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->CurrentHealth, kHutBaseHealth) << "a whole hut again";
    EXPECT_EQ(StandingHuts(), 1) << "the old one went back to its pool";
    EXPECT_EQ(waves->zombiesLeft, 0);
    EXPECT_EQ(waves->spawnedEnemy, 3);

    // After the hut had fallen, a revive brings it back and the wave waits for it again.
    again->TakeDamage(kHutBaseHealth, player, false, std::nullopt);
    ASSERT_EQ(waves->activeHut.Get(), nullptr);
    waves->RestartCurrentWaveAfterRevive();
    ASSERT_NE(waves->activeHut.Get(), nullptr);
    EXPECT_EQ(StandingHuts(), 1);
    EXPECT_EQ(waves->spawnedEnemy, 3);
    Kill(2);
    EXPECT_EQ(waves->currentWaveIndex, 0);
    waves->activeHut->TakeDamage(kHutBaseHealth, player, false, std::nullopt);
    EXPECT_EQ(waves->currentWaveIndex, 1);
}

TEST_F(SpawnerHutTest, KillsAfterASubwaveEndedDoNotEndTheNextOne) {
    EnterBattle();
    UseWaves({MeleeWave({2, 2}, false), MeleeWave({1}, false)});
    BeginWave();
    Kill(2);
    ASSERT_EQ(waves->currentSubwaveIndex, 1);
    // Two more fall in the 0.5 s before the next sub-wave begins.
    Kill(2);
    RunGameSeconds(0.6f);
    EXPECT_EQ(waves->zombiesLeft, 0);
    EXPECT_EQ(waves->spawnedEnemy, 2);
    Kill(1);
    EXPECT_EQ(waves->currentWaveIndex, 0) << "1 of 2";
    // The wave button does nothing while the wave runs: the count stands.
    waves->startWaveButton->Press();
    EXPECT_EQ(waves->currentSubwaveIndex, 1);
    EXPECT_EQ(waves->zombiesLeft, 1);
    Kill(1);
    EXPECT_EQ(waves->currentWaveIndex, 1);
    // Every kill still counts for the battle: 2 + 2 + 1 + 1.
    EXPECT_EQ(waves->netZombiesKilled, 6);
}

TEST_F(SpawnerHutTest, AnEntryThatCanNeverSpawnDoesNotHoldTheWaveOpen) {
    EnterBattle();
    Wave w = MeleeWave({1}, false);
    // A hut is never spawned as an enemy: only the one Melee is waited for.
    w.WavesData[0].EnemyCounts.push_back(EnemySpawnEntry{CharacterType::SpawnerHut, 2, 2});
    UseWaves({w, MeleeWave({1}, false)});
    BeginWave();
    EXPECT_EQ(waves->spawnedEnemy, 1);
    Kill(1);
    EXPECT_EQ(waves->currentWaveIndex, 1);
}

}  // namespace
}  // namespace game
