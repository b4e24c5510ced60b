// PacketComposition: what a reward packet's cards are rolled from (the card count, the weights of the
// five kinds and the amount ranges with their pictures), as data/packets.json authors it.
#pragma once

#include <string>

namespace game {

struct PacketComposition {
    int cardCount = 4;
    int coinRewardMin = 100, coinRewardMax = 500;  // both ends included
    std::string coinIcon = "icon/coin";
    int diamondRewardMin = 5, diamondRewardMax = 20;
    std::string diamondIcon = "icon/diamond";
    int expRewardMin = 50, expRewardMax = 200;
    std::string expIcon = "icon/star";
    // Relative weights of the kinds, in the order the roll walks them.
    float chanceWeapon = 40, chancePerk = 40, chanceCoin = 10, chanceDiamond = 5, chanceExp = 5;
};

}  // namespace game
