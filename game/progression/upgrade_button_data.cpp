/*
 * Sells levels of an upgrade row for battle coins, with the running price and level held in the
 * profile store under keys built from index. Rows with the same index therefore share both values.
 * OnClick takes the payment first, then raises the stored price, then the level.
 */
#include "game/progression/upgrade_button_data.h"

#include "engine/host/profile_store.h"
#include "game/core/init.h"
#include "game/economy/coins_manager.h"

#include <cmath>
#include <limits>

namespace game {

namespace {
// With the default fields the step is 40 at level 1 and 50 at level 2, so the price goes from 100
// to 140 to 190.
float Step(int priceBase, int growth, int level) {
    return std::fabs(static_cast<float>(priceBase) +
                     static_cast<float>(growth) * static_cast<float>(level - 1));
}
}  // namespace

std::string UpgradeButtonData::PriceKey() const {
    return "priceCurrent" + std::to_string(index) + "1";
}
std::string UpgradeButtonData::LevelKey() const {
    return "LevelCurrent" + std::to_string(index);
}
float UpgradeButtonData::PriceCurrent() const {
    return engine::Prefs().GetFloat(PriceKey(), static_cast<float>(DefaultPrice));
}
int UpgradeButtonData::LevelCurrent() const {
    return engine::Prefs().GetInt(LevelKey(), 1);
}

bool UpgradeButtonData::OnClick() {
    CoinsManager* coins = CoinsManager::Instance();
    if (!coins || !coins->RemoveCoins(PriceCurrent())) return false;
    // Must run before the level is stored, because the step is computed from the level read back
    // from the profile.
    PriceCalculations();
    const int level = LevelCurrent();
    // At the largest int the level stays put, since adding one would overflow.
    if (level < std::numeric_limits<int>::max()) engine::Prefs().SetInt(LevelKey(), level + 1);
    return true;
}

void UpgradeButtonData::PriceCalculations() {
    engine::Prefs().SetFloat(PriceKey(), PriceCurrent() + Step(priceBase, pricegrowthFactor, LevelCurrent()));
}

const std::vector<float>& UpgradeButtonData::CalculateNextPrices(int levels) {
    NextPrices.clear();
    const int level = LevelCurrent();
    for (int i = 0; i < levels; ++i) {
        NextPrices.push_back(i == 0 ? static_cast<float>(DefaultPrice)
                                    : NextPrices.back() + Step(priceBase, pricegrowthFactor, level + i));
    }
    return NextPrices;
}

void UpgradeButtonData::ResetLevel() {
    engine::Prefs().SetFloat(PriceKey(), static_cast<float>(DefaultPrice));
    engine::Prefs().SetInt(LevelKey(), Init::CurrentLevelSelected());
}

}  // namespace game
