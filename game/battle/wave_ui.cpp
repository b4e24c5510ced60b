/*
 * Turns kill and sub-wave events into an animated bar, circles and the counter text.
 * InitializeWave or RefreshWave first rebuilds the circles and zeroes the counters for a wave.
 * From then on OnEnemyKilled moves the bar, and on reaching the kill target it runs
 * OnSubwaveCleared and then AdvanceToNextSubwave; CompleteSubwave runs the same pair when the
 * kills fell short. The counters hold the real progress and change at once, while the tweens
 * merely bring the picture after them.
 */
#include "game/battle/wave_ui.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "game/battle/wave_manager.h"

#include <fmt/format.h>

namespace game {

// ------------------------------------------------------------------------------------------ SubWave

void SubWave::SetFill(float value) {
    // A tween still running would overwrite this value on its next step, so it is stopped first.
    fillTween_.Kill();
    fill = value;
    if (engine::UiImage* image = FillImage.Get()) image->fillAmount = value;
}

void SubWave::FillTo(float value, float seconds) {
    fillTween_.Kill();
    // The tween outlives this call, and ResetUI may destroy the circle meanwhile, so the callbacks
    // go through a Ref and test it instead of capturing this.
    engine::Ref<SubWave> self(this);
    fillTween_ = GetRuntime()
                     .Get<engine::Tweens>()
                     .To([self] { return self ? self->fill : 0.0f; },
                         [self](float v) {
                             if (SubWave* s = self.Get()) {
                                 s->fill = v;
                                 if (engine::UiImage* image = s->FillImage.Get()) image->fillAmount = v;
                             }
                         },
                         value, seconds)
                     .SetTarget(this);
}

// ------------------------------------------------------------------------------------------ WaveUI

int WaveUI::EnemiesOf(int subwave) const {
    const WaveManager* waves = wavemanager.Get();
    const Wave* wave = waves ? waves->GetCurrentWave() : nullptr;
    // Zero covers both a missing manager and a wave index past the end of the list.
    return wave ? wave->NumberOfEnemies(subwave) : 0;
}

void WaveUI::SetWaveText(int shownSubwave) {
    TextView* text = waveText.Get();
    if (!text) return;
    // The manager's own text wins and shownSubwave is then ignored. Without a manager the text
    // counts sub-waves: 2 of 3 reads "Wave 2/3".
    if (const WaveManager* waves = wavemanager.Get()) {
        text->SetText(waves->GetWaveProgess());
    } else {
        text->SetText(fmt::format("Wave {}/{}", shownSubwave, totalSubwaves));
    }
}

void WaveUI::BuildCircles(int count) {
    engine::Entity* container = circleContainer.Get();
    for (int i = 0; i < count; ++i) {
        SubWave* circle = circleTemplate ? circleTemplate(container, i, count) : nullptr;
        if (!circle) {
            // Without a template the counting still runs; only the picture is missing.
            engine::Entity* e = GetRuntime().CreateEntity("SubWave" + std::to_string(i), container);
            circle = e->AddComponent<SubWave>();
        }
        circle->SetFill(0.0f);
        subwaveCircles.emplace_back(circle);
    }
}

void WaveUI::InitializeWave(int numberOfSubwaves) {
    // Has to come before BuildCircles, which appends to subwaveCircles and would otherwise leave
    // the last wave's circles in front.
    ResetUI();
    totalSubwaves = numberOfSubwaves;
    completedSubwaves = 0;
    currentSubwaveIndex = 0;
    currentSubwaveEnemyKilled = 0;
    currentSubwaveTotalEnemies = EnemiesOf(0);
    BuildCircles(numberOfSubwaves);
    if (!subwaveCircles.empty()) {
        if (SubWave* first = subwaveCircles.front().Get()) first->SetFill(1.0f);
    }
    SetWaveText(completedSubwaves + 1);
    ResetMainFill();
}

void WaveUI::RefreshWave() {
    const WaveManager* waves = wavemanager.Get();
    const Wave* wave = waves ? waves->GetCurrentWave() : nullptr;
    // Returning before ResetUI keeps the old picture when there is no current wave to draw.
    if (!wave) return;
    ResetUI();
    totalSubwaves = wave->NumberOfSubwaves();
    completedSubwaves = 0;
    currentSubwaveIndex = 0;
    currentSubwaveEnemyKilled = 0;
    currentSubwaveTotalEnemies = wave->NumberOfEnemies(0);
    BuildCircles(totalSubwaves);
    ResetMainFill();
    SetWaveText(completedSubwaves + 1);
}

void WaveUI::OnEnemyKilled() {
    // Surplus kills are dropped. After the last sub-wave the counter stays at its target, so later
    // kills stop here too; a target of 0 lets no kill through and leaves the clear to
    // CompleteSubwave.
    if (currentSubwaveEnemyKilled >= currentSubwaveTotalEnemies) return;
    ++currentSubwaveEnemyKilled;
    if (totalSubwaves <= 0) return;
    const float perSubwave = 1.0f / static_cast<float>(totalSubwaves);
    // Finished sub-waves plus the share of the running one. With 4 sub-waves, index 1 and 3 of 6
    // kills: 0.25 + 0.5 * 0.25 = 0.375.
    float target = static_cast<float>(currentSubwaveIndex) * perSubwave;
    if (currentSubwaveTotalEnemies > 0) {
        target += static_cast<float>(currentSubwaveEnemyKilled) /
                  static_cast<float>(currentSubwaveTotalEnemies) * perSubwave;
    }
    UpdateMainFill(target);
    if (currentSubwaveEnemyKilled >= currentSubwaveTotalEnemies) {
        OnSubwaveCleared();
        AdvanceToNextSubwave();
    }
}

void WaveUI::OnSubwaveCleared() {
    if (currentSubwaveIndex >= 0 && static_cast<std::size_t>(currentSubwaveIndex) < subwaveCircles.size()) {
        if (SubWave* circle = subwaveCircles[static_cast<std::size_t>(currentSubwaveIndex)].Get()) {
            circle->FillTo(1.0f, kClearedSeconds);
        }
    }
    ++completedSubwaves;
    if (totalSubwaves > 0) {
        MoveBar(static_cast<float>(currentSubwaveIndex + 1) / static_cast<float>(totalSubwaves),
                kClearedSeconds);
    }
    SetWaveText(completedSubwaves);
}

void WaveUI::AdvanceToNextSubwave() {
    // On the last sub-wave the index and counters stay as they are; the guards in OnEnemyKilled
    // and CompleteSubwave rely on that to ignore late calls.
    if (currentSubwaveIndex + 1 >= totalSubwaves) return;
    ++currentSubwaveIndex;
    currentSubwaveEnemyKilled = 0;
    currentSubwaveTotalEnemies = EnemiesOf(currentSubwaveIndex);
    UpdateMainFill(static_cast<float>(currentSubwaveIndex) / static_cast<float>(totalSubwaves));
}

void WaveUI::SetSubwaveTarget(int kills) {
    // Call it after the sub-wave has begun, since AdvanceToNextSubwave overwrites the target, and
    // before its kills: a target at or below the count already reached makes OnEnemyKilled drop
    // further kills.
    currentSubwaveTotalEnemies = kills;
}

void WaveUI::CompleteSubwave(int index) {
    // If the kills already cleared the sub-wave, the index has moved on and no longer matches. The
    // last one does not move on, so the count decides: with 3 sub-waves, completedSubwaves is 3,
    // above index 2, and the call is ignored.
    if (index != currentSubwaveIndex || completedSubwaves > index) return;
    currentSubwaveEnemyKilled = currentSubwaveTotalEnemies;
    OnSubwaveCleared();
    AdvanceToNextSubwave();
}

void WaveUI::UpdateMainFill(float targetFill) {
    MoveBar(targetFill, kBarSeconds);
}

void WaveUI::MoveBar(float target, float seconds) {
    // One tween at a time drives the bar. The new one starts from the value shown now, so quick
    // kills bend the movement without a jump.
    fillTween.Kill();
    CustomImageSlider* bar = mainFill.Get();
    if (!bar) return;
    engine::Ref<CustomImageSlider> ref(bar);
    fillTween = GetRuntime()
                    .Get<engine::Tweens>()
                    .To([ref] { return ref ? ref->currentFillValue : 0.0f; },
                        [ref](float v) {
                            if (CustomImageSlider* b = ref.Get()) b->setfillamount(v);
                        },
                        target, seconds)
                    .SetTarget(this);
}

float WaveUI::MainFillValue() const {
    const CustomImageSlider* bar = mainFill.Get();
    return bar ? bar->currentFillValue : 0.0f;
}

void WaveUI::ResetMainFill() {
    fillTween.Kill();
    if (CustomImageSlider* bar = mainFill.Get()) bar->ResetFill();
}

void WaveUI::ResetUI() {
    // Stopped before the bar is reset, or the old wave's animation would fill it again.
    fillTween.Kill();
    for (const auto& circle : subwaveCircles) {
        if (SubWave* c = circle.Get()) c->GetEntity().Destroy();
    }
    subwaveCircles.clear();
    if (CustomImageSlider* bar = mainFill.Get()) bar->ResetFill();
}

}  // namespace game
