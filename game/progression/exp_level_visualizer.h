// ExpLevelVisualizer: the player level and the experience bar towards the next level.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_slider.h"
#include "game/shell/views.h"

namespace game {

class ExpLevelVisualizer : public engine::Component {
public:
    engine::Ref<engine::UiSlider> xpSlider;
    engine::Ref<TextView> levelText;  // "Lvl 3"
    engine::Ref<TextView> ExpText;    // "50/180": experience into this level, of the level's span

    // Shown while enabled, and kept current on the experience owner's events meanwhile.
    void OnEnable() override;
    void OnDisable() override;
    // The screen fills the slots in after creation: the first frame shows them.
    void OnStart() override { Refresh(); }

    void Refresh();
    // Adds experience through the owner.
    void AddExmp(int value);
};

}  // namespace game
