// The level catalogue: the maps (scenery, looks, buffs) and one wave list per level.
#pragma once

#include "game/battle/catalogue.h"
#include "game/battle/catalogue_fighters.h"
#include "game/battle/character_types.h"
#include "game/battle/wave_data.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct MapData {
    SpriteName Bg;
    SpriteName sky;
    SpriteName bottomBackground;
    SpriteName path;
    int CoinBuff = 100;
};

// The enemies' looks on one map: one skin per fighter type, the hut excepted.
struct LevelSkinData {
    SkinData Melee, Shooter, MeleeMid, ShooterMid, BossMelee, BossArcher, MegaBoss, MegaBossArcher,
        FlyingTroop;

    // None for the hut and for any value outside the types.
    const SkinData* Get(CharacterType type) const;
    SkinData* Get(CharacterType type);
};

struct MapArray {
    std::string mapName;
    int mapIndex = 0;
    SpriteName icon;
    MapData mapData;
    // Named after its type, so the type is spelt in full inside the record.
    std::optional<game::LevelSkinData> LevelSkinData;
    SpriteName HutSprite;
    std::vector<int> killsForPowerUps;
};

// Every enemy type's record, the same on every map.
struct EnemyItemSet {
    ItemData Melee, Shooter, MeleeMid, ShooterMid, BossMelee, BossArcher, MegaBoss, MegaBossArcher,
        FlyingTroop, SpawnerHut;

    // None for any value outside the types.
    const ItemData* Get(CharacterType type) const;
    ItemData* Get(CharacterType type);
    // The records of the fighter catalogue, entry i as type i; a type without one keeps its default.
    static EnemyItemSet From(const FighterCatalogue& fighters);
};

struct Buff {
    float Health = 100.0f;
    float Attack = 100.0f;
};

struct MapBuffData {
    std::vector<Buff> buffs;
    // Clamped to the table; (100, 100) without one.
    Buff GetBuff(int index) const;
};

struct Map {
    std::vector<MapArray> mapArray;
    std::vector<WaveData> waveDatas;
    MapBuffData mapBuffData;
    float GlobalCoinBuff = 1.0f;
    int ExcludeLevelsUpTo = -1;
    EnemyItemSet enemyItems;

    // The entry of Init's current map, clamped; an empty entry without maps.
    const MapArray& GetCurrentMapArray() const;
    const SpriteName& GetCurrentHutSprite() const { return GetCurrentMapArray().HutSprite; }
    // Authoring step kept from the level tools: resets the sight-to-attack distances of the plain
    // fighters. No game flow calls it.
    void AutoDataCopy();
};

}  // namespace game
