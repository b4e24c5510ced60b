// GameData: the battle's tuning record, authored in data/gamedata.json, with its few run-time values.
#pragma once

#include "engine/core/event.h"
#include "game/battle/catalogue_types.h"

#include <vector>

namespace game {

struct GameData {
    int defaultCoins = 0;
    int coinsPerKill = 1;
    int xpPerWave = 5;
    int xpMultiplier = 3;
    float defaultStorePriceDiscount = 0.0f;
    float defaultGearSpeedPercentBoost = 0.0f;
    float storePriceDiscount = 0.0f;
    float gearSpeedPercentBoost = 0.0f;
    float defaultTimeScale = 1.0f;
    float coinsMultiplierRate = 1.0f;
    int speedUpUnlockLevel = 2;
    std::vector<WeaponType> InitialShopCatalogue;
    int firstRollPriceClamp = 20;

    engine::Event<> OnGameDataChanged;

    GameData() = default;
    // Events are not copied: a copy starts without listeners.
    GameData(const GameData& other) { CopyValues(other); }
    GameData& operator=(const GameData& other) {
        if (this != &other) CopyValues(other);
        return *this;
    }

    void SetStoreDiscount(float pct) {
        storePriceDiscount = pct;
        OnGameDataChanged.Raise();
    }
    void SetGearSpeedBoost(float pct) {
        gearSpeedPercentBoost = pct;
        OnGameDataChanged.Raise();
    }
    void ResetRuntimeValues() {
        storePriceDiscount = defaultStorePriceDiscount;
        gearSpeedPercentBoost = defaultGearSpeedPercentBoost;
        OnGameDataChanged.Raise();
    }

private:
    void CopyValues(const GameData& o) {
        defaultCoins = o.defaultCoins;
        coinsPerKill = o.coinsPerKill;
        xpPerWave = o.xpPerWave;
        xpMultiplier = o.xpMultiplier;
        defaultStorePriceDiscount = o.defaultStorePriceDiscount;
        defaultGearSpeedPercentBoost = o.defaultGearSpeedPercentBoost;
        storePriceDiscount = o.storePriceDiscount;
        gearSpeedPercentBoost = o.gearSpeedPercentBoost;
        defaultTimeScale = o.defaultTimeScale;
        coinsMultiplierRate = o.coinsMultiplierRate;
        speedUpUnlockLevel = o.speedUpUnlockLevel;
        InitialShopCatalogue = o.InitialShopCatalogue;
        firstRollPriceClamp = o.firstRollPriceClamp;
    }
};

}  // namespace game
