// GearTriggerAdded: the button that buys one more motor during a battle, each at twice the last price.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/shell/views.h"

namespace game {

class GearHolder;

class GearTriggerAdded : public engine::Component {
public:
    engine::Ref<ButtonView> addTriggerButton;
    engine::Ref<TextView> priceText;
    int price = 50;  // battle coins

    void OnStart() override;
    void UpdateUI();
    void OnButtonPressed();
    // Puts a motor on a random usable free cell; false (and nothing placed) when there is none.
    bool AddRandomTrigger();
    // A cell of the current layout that could take a motor now, or none.
    bool HasFreeCell() const;

private:
    void CollectFreeCells();
    std::vector<GearHolder*> free_;
};

}  // namespace game
