// CollectMoney: battle coins granted one second (game time) after an animation earns them.
#pragma once

#include "engine/core/component.h"

#include <glm/vec3.hpp>

namespace game {

class CollectMoney : public engine::Component {
public:
    static constexpr float kDelaySeconds = 1.0f;  // game time

    float moneyChached = 0.0f;  // the amount the next grant pays

    // Every call schedules a grant; a later call overwrites the amount the pending ones will pay.
    // The position belongs to the animation that calls it and is not used here.
    void AddMoneyWithDelay(glm::vec3 position, int money);
    void AddMoneyWithDelay(glm::vec3 position, float money);
    void AddMoney();
};

}  // namespace game
