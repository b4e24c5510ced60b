// The wave button and what the move on to the next wave shows, on the real battle screen: no wave
// without a weapon gear on the board, none while one runs; the boss banner; the next wave's hut
// standing where the scroll takes the fighter.
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/battle/enemy_spawner_hut.h"
#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_catalogue.h"
#include "game/board/gear_holder.h"
#include "game/core/pool_manager.h"
#include "tests/game/battle_rig.h"

#include <vector>

namespace game {
namespace {

using State = GameManager::GameState;

class WaveButtonTest : public testing::BattleTest {
protected:
    static Wave OneSubwave(CharacterType type, int count, bool hut = false) {
        Wave w;
        WaveDefination sub;
        sub.EnemyCounts.push_back(EnemySpawnEntry{type, count, count});
        w.WavesData.push_back(sub);
        w.SpawnHut = hut;
        w.SpawnRate = 2.0f;
        return w;
    }
    void UseWaves(std::vector<Wave> list) {
        waves->waves = std::move(list);
        waves->currentWaveIndex = 0;
    }
    std::vector<GearHolder*> Cells() const {
        std::vector<GearHolder*> out;
        for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
            if (r) out.push_back(r.Get());
        }
        return out;
    }
    // Takes every weapon gear off the board, fixed ones too; what is left are the perk gears.
    void RemoveWeapons() {
        for (GearHolder* cell : Cells()) {
            const Gear* g = cell->attachedGear.Get();
            if (!g || g->gearType != GearType::Weapon) continue;
            cell->lockGear = false;
            cell->DestroyGear();
        }
        runtime->RunFrames(2);
    }
    engine::Entity* Warning() const { return runtime->FindEntity("NoWeaponPopup"); }
};

// The first board holds a heal perk beside its two weapons. With the weapons gone the button refuses:
// a logged line and the no-weapon warning on the screen. A weapon gear put on a cell lets the wave
// begin.
TEST_F(WaveButtonTest, WithOnlyPerkGearsTheButtonRefusesAndSaysWhy) {
    EnterBattle();
    ASSERT_TRUE(waves->HasAnyWeaponPlaced());
    RemoveWeapons();
    int perks = 0;
    for (GearHolder* cell : Cells()) {
        if (const Gear* g = cell->attachedGear.Get()) perks += g->gearType == GearType::Perk ? 1 : 0;
    }
    ASSERT_GE(perks, 1) << "a perk gear stays on the board";
    EXPECT_FALSE(waves->HasAnyWeaponPlaced());

    engine::LogCapture log;
    ASSERT_NE(Warning(), nullptr);
    EXPECT_FALSE(Warning()->ActiveInHierarchy());
    ASSERT_TRUE(waves->startWaveButton->Press());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No weapons placed!"));
    EXPECT_FALSE(waves->IsWaveRunning());
    EXPECT_NE(gm->state, State::Combat);
    runtime->RunFrames(30);
    EXPECT_TRUE(Warning()->ActiveInHierarchy());
    // Closed, the player arranges again.
    engine::Entity* close = runtime->FindEntity("NoWeaponClose");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->GetComponent<ButtonView>()->Press());
    runtime->RunFrames(60);
    EXPECT_FALSE(Warning()->ActiveInHierarchy());
    EXPECT_FALSE(waves->IsWaveRunning());

    GearHolder* free = nullptr;
    for (GearHolder* cell : Cells()) {
        if (!free && cell->IsUsable() && !cell->HasGear() && !cell->triggerIfApplicable) free = cell;
    }
    ASSERT_NE(free, nullptr);
    Gear* gear = PoolManager::Instance()->GenericGearPool->Get(free->GetEntity().Position(), 0.0f,
                                                               gm->gearParent.Get(), true);
    gear->InitGear(*GearCatalogue::Instance()->WeaponRecord(WeaponType::Bullet));
    gear->draggableItem.iaPurchased = true;
    free->AttachGear(gear);
    EXPECT_TRUE(waves->HasAnyWeaponPlaced());
    BeginWave();
    EXPECT_TRUE(waves->IsWaveRunning());
    EXPECT_EQ(gm->state, State::Combat);
}

// While a wave runs the button is hidden, and a press that reaches the controller anyway changes
// nothing: the kills counted so far stand.
TEST_F(WaveButtonTest, APressDuringAWaveDoesNothing) {
    EnterBattle();
    UseWaves({OneSubwave(CharacterType::Melee, 3), OneSubwave(CharacterType::Melee, 1)});
    BeginWave();
    Kill();
    runtime->Tick();
    EXPECT_FALSE(waves->startWaveButton->Press()) << "hidden";
    waves->HandleWaveStartClick();
    waves->ForceStartWave();
    EXPECT_EQ(waves->zombiesLeft, 1);
    EXPECT_EQ(waves->spawnedEnemy, 3);
}

// Moving on to a wave with a MegaBoss shows "BOSS INCOMING!" through the scroll and the arranging; it
// goes when the boss appears. Moving on to a wave without a boss shows nothing.
TEST_F(WaveButtonTest, TheBossBannerComesWithTheMoveToABossWaveAndGoesWhenTheBossSpawns) {
    EnterBattle();
    UseWaves({OneSubwave(CharacterType::Melee, 1), OneSubwave(CharacterType::MegaBoss, 1),
              OneSubwave(CharacterType::Melee, 1)});
    engine::Entity* banner = waves->bossIncomingObj.Get();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->ActiveSelf());
    BeginWave();
    Kill();
    EXPECT_TRUE(banner->ActiveInHierarchy());
    RunGameSeconds(2.5f);
    EXPECT_EQ(gm->state, State::GearArrange);
    EXPECT_TRUE(banner->ActiveInHierarchy()) << "it stands while the player arranges for the boss";

    waves->spawnEnemies = true;
    ASSERT_TRUE(waves->startWaveButton->Press());
    runtime->Tick();
    EXPECT_FALSE(banner->ActiveSelf()) << "the boss is the wave's first enemy";
    Kill();
    EXPECT_EQ(waves->currentWaveIndex, 2);
    EXPECT_FALSE(banner->ActiveSelf());
}

// The next wave's hut is placed as the controller moves on, one scroll ahead of the hut's place: off
// the right of the view at first, then at its place in the view the fighter walks into.
TEST_F(WaveButtonTest, TheNextWavesHutStandsWhereTheScrollTakesTheFighter) {
    EnterBattle();
    UseWaves({OneSubwave(CharacterType::Melee, 1), OneSubwave(CharacterType::Melee, 1, true)});
    const engine::Entity* hutPoint = waves->hutSpawnPoint.Get();
    ASSERT_NE(hutPoint, nullptr);
    const float hutX = hutPoint->Position().x;
    const engine::Camera* camera = engine::Camera::Main();
    const float halfView = camera->HalfExtents().x;
    BeginWave();
    Kill();
    EnemySpawnerHut* hut = waves->activeHut.Get();
    ASSERT_NE(hut, nullptr);
    // One view (10.8) on from its place.
    EXPECT_NEAR(hut->GetEntity().Position().x, hutX + 10.8f, 1e-3f);
    EXPECT_GT(hut->GetEntity().Position().x, camera->GetEntity().Position().x + halfView);
    RunGameSeconds(2.5f);
    const float fromCentre = hut->GetEntity().Position().x - camera->GetEntity().Position().x;
    EXPECT_NEAR(fromCentre, hutX, 1e-3f) << "where a hut stands in the first view";
    EXPECT_LT(fromCentre, halfView);
    EXPECT_TRUE(hut->isAlive());
}

}  // namespace
}  // namespace game
