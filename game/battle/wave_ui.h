// WaveUI: the current wave's progress on the battle screen: a circle per sub-wave, filled as each is
// cleared, a bar that grows with every kill, and the wave counter.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_image.h"
#include "game/shell/custom_image_slider.h"
#include "game/shell/views.h"

#include <functional>
#include <vector>

namespace game {

class WaveManager;

// One sub-wave's circle: its fill (0..1) is shown by FillImage when the screen gives one.
class SubWave : public engine::Component {
public:
    engine::Ref<engine::UiImage> FillImage;
    float fill = 0.0f;

    void SetFill(float value);
    void FillTo(float value, float seconds);

private:
    engine::Tween fillTween_;
};

class WaveUI : public engine::Component {
public:
    static constexpr float kBarSeconds = 0.3f;      // a kill's step of the bar
    static constexpr float kClearedSeconds = 0.5f;  // a cleared sub-wave's circle and bar

    // Makes the circle of sub-wave `index` of `count` inside `container`.
    std::function<SubWave*(engine::Entity* container, int index, int count)> circleTemplate;
    engine::Ref<engine::Entity> circleContainer;
    engine::Ref<CustomImageSlider> mainFill;
    engine::Ref<TextView> waveText;
    std::vector<engine::Ref<SubWave>> subwaveCircles;
    int totalSubwaves = 0;
    int completedSubwaves = 0;
    engine::Tween fillTween;
    int currentSubwaveEnemyKilled = 0;
    int currentSubwaveTotalEnemies = 0;
    int currentSubwaveIndex = 0;
    engine::Ref<WaveManager> wavemanager;

    void InitializeWave(int numberOfSubwaves);
    void RefreshWave();
    void OnEnemyKilled();
    void UpdateMainFill(float targetFill);
    void OnSubwaveCleared();
    void AdvanceToNextSubwave();
    void ResetMainFill();
    void ResetUI();

    // The controller's own kill target for the sub-wave that begins: a standing hut counts, an entry
    // that never spawns does not.
    void SetSubwaveTarget(int kills);
    // The controller ended sub-wave `index` (also when enemies it waited for were skipped): the display
    // shows it cleared if the kills did not.
    void CompleteSubwave(int index);

    // The bar's value now (its animation's current point).
    float MainFillValue() const;

private:
    void MoveBar(float target, float seconds);
    void BuildCircles(int count);
    int EnemiesOf(int subwave) const;
    void SetWaveText(int shownSubwave);
};

}  // namespace game
