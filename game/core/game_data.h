// GameData: the battle's tuning record, authored in data/gamedata.json, with its few run-time values.
#pragma once

#include "engine/core/event.h"
#include "game/battle/catalogue_types.h"

#include <vector>

namespace game {

// The values alone: a plain record, so a copy or a comparison takes every field, a new one included.
struct GameDataValues {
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

    bool operator==(const GameDataValues&) const = default;
};

struct GameData : GameDataValues {
    // Listeners belong to the record they subscribed to: a copy starts without any, and an assigned
    // record keeps its own.
    class ChangeEvent : public engine::Event<> {
    public:
        ChangeEvent() = default;
        ChangeEvent(const ChangeEvent&) : engine::Event<>() {}
        ChangeEvent& operator=(const ChangeEvent&) { return *this; }
    };

    ChangeEvent OnGameDataChanged;

    const GameDataValues& Values() const { return *this; }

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
};

}  // namespace game
