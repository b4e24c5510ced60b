// UpgradeButtonData: an upgrade row priced in battle coins, whose price grows with every level bought.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/views.h"

#include <string>
#include <vector>

namespace game {

class UpgradeButtonData : public engine::Component {
public:
    int index = 0;  // selects the row's stored price and level
    int DefaultPrice = 100;
    int pricegrowthFactor = 10;
    int priceBase = 40;
    std::vector<float> NextPrices;
    // Scene data kept for the row's look; no rule reads them.
    engine::Ref<TextView> PerkText;
    engine::Ref<TextView> Pricetxt;
    bool inheritData = true;
    bool ShouldUseSameValuesForAllMap = false;
    int UpgradeType = 0;
    float upgradeFactor = 0.0f;
    float upgradeIncrementFactor = 0.0f;

    // "priceCurrent" + index + "1" and "LevelCurrent" + index.
    std::string PriceKey() const;
    std::string LevelKey() const;
    float PriceCurrent() const;
    int LevelCurrent() const;

    // Buys one level with battle coins; a refused payment buys nothing.
    virtual bool OnClick();
    // The price grows by |priceBase + pricegrowthFactor x (level - 1)|, at the level before the purchase.
    virtual void PriceCalculations();
    // The prices of the next `levels` purchases, from DefaultPrice on; kept in NextPrices.
    const std::vector<float>& CalculateNextPrices(int levels = 5);
    // Back to DefaultPrice, at the profile's selected level.
    void ResetLevel();
};

}  // namespace game
