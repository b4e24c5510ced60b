// UIGearPurchase: the battle's gear shop, as far as the session opens and closes it.
#pragma once

#include "engine/core/component.h"

namespace game {

class UIGearPurchase : public engine::Component {
public:
    int initializations = 0;
    bool shown = false;
    void Initialize() { ++initializations; }
    void OnShow(bool show) { shown = show; }
};

}  // namespace game
