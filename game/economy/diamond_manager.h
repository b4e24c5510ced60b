// diamondManager: the diamond balance ("Diamonds"), read and written straight through the store.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"
#include "game/shell/views.h"

namespace game {

class diamondManager : public Singleton<diamondManager> {
public:
    engine::Ref<TextView> coinsText;  // the diamond label
    engine::Event<> OnDiamondValueChanged;

    static int Diamond();
    static void SetDiamond(int value);
    // A credit stops at the ends of the 32-bit range rather than wrapping to the opposite sign.
    void AddDiamonds(int value, bool noinvoke = false);
    // Refused when the balance is short: false, and nothing changes.
    [[nodiscard]] bool RemoveDiamonds(int value);
    // Screens that hang a new label on the manager show the balance at once through it.
    void UpdateDiamondText();

    void OnStart() override;
};

}  // namespace game
