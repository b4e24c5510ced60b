// GearTriggerAdded: the button that buys one more motor while the board is arranged, each at twice the
// last price.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/game_manager.h"
#include "game/shell/views.h"

#include <vector>

namespace game {

class GearHolder;

class GearTriggerAdded : public engine::Component {
public:
    engine::Ref<ButtonView> addTriggerButton;
    engine::Ref<TextView> priceText;
    int price = 50;  // battle coins

    void OnStart() override;
    // Shown only while the board is arranged: a motor bought mid-wave would land under the player's
    // fingers while touches are off.
    void OnGameStateChanged(GameManager::GameState state);
    void UpdateUI();
    void OnButtonPressed();
    // Puts a motor on a random usable free cell; false (and nothing placed) when there is none.
    bool AddRandomTrigger();
    // A cell of the current layout that could take a motor now, or none.
    bool HasFreeCell() const;

private:
    void CollectFreeCells();
    std::vector<GearHolder*> free_;
    bool arranging_ = true;
};

}  // namespace game
