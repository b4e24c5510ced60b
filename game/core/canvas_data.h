// CanvasData: the battle screen's panels and a few screen-wide hooks.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"
#include "game/shell/views.h"

namespace game {

class WinPanel;
class FailPanel;
class RevivePanel;

class CanvasData : public Singleton<CanvasData> {
public:
    engine::Ref<WinPanel> winPanel;
    engine::Ref<FailPanel> failPanel;
    engine::Ref<RevivePanel> revivePanel;
    engine::Ref<TextView> WaveText;
    engine::Ref<TextView> journeyInrogressText;
    engine::Ref<engine::Entity> OboardingUI;

    // Hooks the session and the waves call; the screen shows what it likes on them.
    void JourneyInProgress(bool flag) { journeyInProgress = flag; }
    void ShowWaveClear() { ++wavesCleared; }
    void DeactivateWaveText() { SetShown(WaveText.Get(), false); }
    // Shows the on-boarding hint once per profile.
    void CheckOnBoarding();

    bool journeyInProgress = false;
    int wavesCleared = 0;
};

}  // namespace game
