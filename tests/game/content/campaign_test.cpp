// The campaign as shipped: its levels walk the maps in chapters that end on bosses, every wave keeps
// weapons coming from the shop, and the waves of a level grow to its end.
#include "game/content/game_content.h"
#include "game/core/init.h"
#include "tests/game/game_test_support.h"

#include <set>

namespace game {
namespace {

class CampaignTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartGame();
        ASSERT_TRUE(RunUntil([] { return Init::instance() != nullptr; }));
        init = Init::instance();
        content = &runtime->Get<GameContent>();
        map = content->FindAsset(GameContent::kMapAssetPath);
        ASSERT_NE(map, nullptr);
    }
    static bool IsBoss(CharacterType t) {
        return t >= CharacterType::BossMelee && t <= CharacterType::MegaBossArcher;
    }
    static bool HasType(const Wave& w, const std::function<bool(CharacterType)>& pred) {
        for (const WaveDefination& sub : w.WavesData) {
            for (const EnemySpawnEntry& e : sub.EnemyCounts) {
                if (e.count > 0 && pred(e.enemyType)) return true;
            }
        }
        return false;
    }
    Init* init = nullptr;
    GameContent* content = nullptr;
    const Map* map = nullptr;
};

TEST_F(CampaignTest, LevelsWalkTheMapsInChaptersThatEndOnABoss) {
    const int levels = static_cast<int>(map->waveDatas.size());
    const int maps = static_cast<int>(map->mapArray.size());
    ASSERT_GE(levels, 30);
    ASSERT_EQ(maps, 4);
    // The first levels tour the maps once (the game's rule for levels below the number of maps); from
    // there on a map, once left, is not come back to, and every chapter is a handful of levels.
    for (int l = 0; l < maps; ++l) EXPECT_EQ(init->DetermineMapId(l), l);
    std::set<int> left;
    int chapterLength = 0;
    for (int l = maps; l < levels; ++l) {
        SCOPED_TRACE("level " + std::to_string(l + 1));
        const int m = init->DetermineMapId(l);
        ++chapterLength;
        const bool lastOfChapter = l + 1 == levels || init->DetermineMapId(l + 1) != m;
        if (!lastOfChapter) continue;
        EXPECT_FALSE(left.contains(m)) << "map " << m << " comes back";
        left.insert(m);
        EXPECT_GE(chapterLength, 5);
        chapterLength = 0;
        EXPECT_TRUE(HasType(map->waveDatas[static_cast<std::size_t>(l)].waves.back(), IsBoss))
            << "a chapter ends on a boss";
    }
    EXPECT_EQ(left.size(), 4u) << "every map has its chapter";
    // The giants are rare: at most the last two chapters' finals bring one.
    int megaLevels = 0;
    for (const WaveData& level : map->waveDatas) {
        bool mega = false;
        for (const Wave& w : level.waves) {
            mega = mega || HasType(w, [](CharacterType t) {
                       return t == CharacterType::MegaBoss || t == CharacterType::MegaBossArcher;
                   });
        }
        megaLevels += mega ? 1 : 0;
    }
    EXPECT_GE(megaLevels, 1);
    EXPECT_LE(megaLevels, 2);
}

TEST_F(CampaignTest, EveryLevelKeepsWeaponsOnOfferAndPlacesHutsWhereTheyCount) {
    bool hutWithSubWaves = false;
    for (std::size_t l = 0; l < map->waveDatas.size(); ++l) {
        SCOPED_TRACE("level " + std::to_string(l + 1));
        const auto& waves = map->waveDatas[l].waves;
        // The battle opens with guns offered, and no hut: the first wave is not moved on to.
        EXPECT_EQ(waves.front().GearTypeSelection, GearSelectionType::WeaponMix);
        EXPECT_FALSE(waves.front().SpawnHut);
        int sinceWeapons = 0;
        bool rare = false;
        for (const Wave& w : waves) {
            const bool weapons = w.GearTypeSelection == GearSelectionType::WeaponMix ||
                                 w.GearTypeSelection == GearSelectionType::WeaponRare;
            sinceWeapons = weapons ? 0 : sinceWeapons + 1;
            EXPECT_LE(sinceWeapons, 2) << "three waves in a row offer no weapon first";
            rare = rare || w.GearTypeSelection == GearSelectionType::WeaponRare;
            hutWithSubWaves = hutWithSubWaves || (w.SpawnHut && w.WavesData.size() > 1);
            EXPECT_GT(w.netEnemiesToSpawn(), 0);
        }
        EXPECT_TRUE(rare) << "a rare weapon is offered now and then";
    }
    EXPECT_TRUE(hutWithSubWaves) << "a hut stands over a wave of several sub-waves";
}

// Within a level the waves only grow: their buffs never fall, the pause between spawns never
// lengthens, and the last wave brings more enemies than the first. (Across levels the balance runs set
// the enemies' strength against what each board fires, so a strong board meets strong enemies.)
TEST_F(CampaignTest, EveryLevelsWavesGrowFromTheFirstToTheLast) {
    for (std::size_t l = 0; l < map->waveDatas.size(); ++l) {
        SCOPED_TRACE("level " + std::to_string(l + 1));
        const auto& waves = map->waveDatas[l].waves;
        for (std::size_t w = 1; w < waves.size(); ++w) {
            SCOPED_TRACE("wave " + std::to_string(w + 1));
            EXPECT_GE(waves[w].HealthBuff, waves[w - 1].HealthBuff);
            EXPECT_GE(waves[w].AttackBuff, waves[w - 1].AttackBuff);
            EXPECT_LE(waves[w].SpawnRate, waves[w - 1].SpawnRate);
        }
        EXPECT_GT(waves.back().netEnemiesToSpawn(), waves.front().netEnemiesToSpawn());
    }
}

}  // namespace
}  // namespace game
