// The level catalogue: the maps (scenery, looks, buffs) and one wave list per level.
#pragma once

#include "game/battle/catalogue.h"
#include "game/battle/wave_data.h"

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

struct MapArray {
    std::string mapName;
    int mapIndex = 0;
    SpriteName icon;
    MapData mapData;
    SpriteName HutSprite;
    std::vector<int> killsForPowerUps;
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

    // The entry of Init's current map, clamped; an empty entry without maps.
    MapArray GetCurrentMapArray() const;
    SpriteName GetCurrentHutSprite() const { return GetCurrentMapArray().HutSprite; }
};

}  // namespace game
