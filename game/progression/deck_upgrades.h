// The upgrade figures of one deck item (level, parts, price) read from the catalogue and the profile,
// the one upgrade operation every deck screen buys with, and the sprite helpers its views share.
#pragma once

#include "engine/ui/ui_image.h"
#include "game/battle/catalogue.h"
#include "game/progression/deck_item.h"

namespace game {

struct ItemUpgrade {
    bool hasRecord = false;  // false: the item is no weapon or perk of the catalogue (all figures 0)
    int level = 0;
    int parts = 0;
    int partsRequired = 0;
    int price = 0;  // at the current level

    bool PartsCovered() const { return hasRecord && parts >= partsRequired; }
    // The player can pay it now: the coins cover the price and the parts the requirement.
    bool Affordable() const;
};

ItemUpgrade UpgradeOf(const DeckItem& item);
// One catalogue upgrade by the record's UpgradeStep; it charges the price and parts itself and
// refuses (false, nothing changed) when they fall short.
bool BuyUpgrade(const DeckItem& item);
// Parts shown as "{current}/{required}", and the fill they give (0 for no requirement).
float PartsFill(int current, int required);
// "Lvl. 3"
std::string LevelLabel(int level);

// The named sprite on the image, or none when nothing paints that name.
void ShowSprite(engine::UiImage* image, const SpriteName& name);
// The gear-frame backgrounds are plain plates in their kind's colour.
void ShowFrame(engine::UiImage* image, const SpriteName& name);

}  // namespace game
