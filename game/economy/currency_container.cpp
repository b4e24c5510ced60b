/*
 * Adds to, takes from or overwrites a float value; each change reaches the listeners before the
 * container redraws its own label.
 */
#include "game/economy/currency_container.h"

#include "game/economy/number_format.h"

namespace game {

// A pure virtual destructor still needs a body, because the derived destructor calls it.
BaseCurrencyContainer::~BaseCurrencyContainer() = default;

void BaseCurrencyContainer::OnStart() {
    // Adding nothing announces the starting value to listeners.
    AddValue(0.0f);
    if (inheritdefaultvalue) UpdateText();
}

void BaseCurrencyContainer::AddValue(float amount) {
    currentValue += amount;
    OnValueChanged.Raise(currentValue);
    UpdateText();
}

bool BaseCurrencyContainer::RemoveValue(float amount) {
    // The negated comparison also refuses a NaN amount.
    if (!(amount <= currentValue)) return false;
    currentValue -= amount;
    OnValueChanged.Raise(currentValue);
    UpdateText();
    return true;
}

void BaseCurrencyContainer::NullifyValue(float DefaultValue) {
    currentValue = DefaultValue;
    OnValueChanged.Raise(currentValue);
    UpdateText();
}

void BaseCurrencyContainer::CheckVal() {
    if (inheritdefaultvalue) UpdateText();
}

void BaseCurrencyContainer::UpdateText() {
    if (valueText) valueText->SetText(ToKMB(currentValue));
}

}  // namespace game
