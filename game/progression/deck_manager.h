// DeckManager: the player's deck of weapons and perks, as far as the new-player seeding needs it.
#pragma once

#include "engine/core/component.h"

namespace game {

class DeckManager : public engine::Component {
public:
    int maxDeckCount = 6;
};

}  // namespace game
