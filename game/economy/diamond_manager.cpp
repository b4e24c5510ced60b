/*
 * Works on an integer held in the profile store: a change loads it, saves the new amount and then
 * raises the event whose listener redraws the label from the store.
 */
#include "game/economy/diamond_manager.h"

#include "engine/host/profile_store.h"
#include "game/core/profile_keys.h"
#include "game/economy/balance_math.h"
#include "game/economy/number_format.h"

namespace game {

int diamondManager::Diamond() {
    return engine::Prefs().GetInt(keys::Diamonds, 0);
}
void diamondManager::SetDiamond(int value) {
    engine::Prefs().SetInt(keys::Diamonds, value);
}

void diamondManager::OnStart() {
    GetEntity().KeepAcrossScreens();
    OnDiamondValueChanged.Subscribe(this, [this] { UpdateDiamondText(); });
    UpdateDiamondText();
}

void diamondManager::AddDiamonds(int value, bool noinvoke) {
    SetDiamond(SaturatingAdd(Diamond(), value));
    // A quiet credit is stored all the same; the label waits for the next raise or a direct
    // UpdateDiamondText.
    if (!noinvoke) OnDiamondValueChanged.Raise();
}

bool diamondManager::RemoveDiamonds(int value) {
    const int diamonds = Diamond();
    if (diamonds < value) return false;
    // Negated in 64 bits, where even the lowest int has a positive counterpart.
    SetDiamond(SaturatingAdd(diamonds, -static_cast<std::int64_t>(value)));
    OnDiamondValueChanged.Raise();
    return true;
}

void diamondManager::UpdateDiamondText() {
    if (coinsText) coinsText->SetText(ToKMB(Diamond()));
}

}  // namespace game
