// Shop reader: data/shop.json into the first offer's candidates and the rare weapon list, refusing
// any entry that names no gear of the catalogue.
#pragma once

#include "game/battle/catalogue.h"
#include "game/content/record_reader.h"
#include "game/economy/shop_data.h"

#include <string>

namespace game {

void ReadShop(RecordReader& r, ShopData& shop);

// Every first-offer entry and rare index names a record: `field` and `why` name the first that does not.
bool CheckShopReferences(const ShopData& shop, const WeaponsDataAll& weapons, const PerksDataAll& perks,
                         std::string& field, std::string& why);

}  // namespace game
