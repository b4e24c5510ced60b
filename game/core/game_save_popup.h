// GameSavePopup: the home screen's question whether to continue the saved run.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/shell/views.h"

namespace game {

class GameSavePopup : public engine::Component {
public:
    engine::Ref<TextView> infoText;
    engine::Ref<ButtonView> continueButton;
    engine::Ref<ButtonView> cancelButton;
    engine::Event<> OnClosed;

    void Init(int waveIndex);
    void Show() { SetShown(this, true); }
    void Hide();
};

}  // namespace game
