// BaseCurrencyContainer: a generic counter of some collectable with its label and change event;
// BallsContainer is the one kind the screens hold.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/shell/views.h"

namespace game {

class BaseCurrencyContainer : public engine::Component {
public:
    engine::Event<float> OnValueChanged;  // carries the new value
    engine::Ref<TextView> valueText;
    bool inheritdefaultvalue = false;
    float currentValue = 0.0f;

    ~BaseCurrencyContainer() override = 0;

    virtual void AddValue(float amount);
    // Refused when `amount` is more than the value: false, and nothing changes.
    [[nodiscard]] virtual bool RemoveValue(float amount);
    void NullifyValue(float DefaultValue);
    float GetValue() const { return currentValue; }
    void CheckVal();

    // Scene data fills the fields after the component is added, so the first showing waits for the
    // object's first frame.
    void OnStart() override;

protected:
    virtual void UpdateText();
};

class BallsContainer final : public BaseCurrencyContainer {
public:
    ~BallsContainer() override = default;
};

}  // namespace game
