// ToKMB: the compact number format of every money, health, armour and reward label (1.5K, 2.25M).
#pragma once

#include <string>

namespace game {

std::string ToKMB(float num);
std::string ToKMB(int num);

}  // namespace game
