// The daily streak popup: one row per streak day (its number, reward and tick), the time left for the
// whole streak, the claim of every done day and the close that restarts an ended streak.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "game/retention/daily_streak_manager.h"
#include "game/shell/views.h"

#include <vector>

namespace game {

// One day's row.
class DailyStreakContainer : public engine::Component {
public:
    engine::Ref<TextView> dayText;
    engine::Ref<TextView> rewardAmountText;
    engine::Ref<TextView> targetLevelsText;
    engine::Entity* rewardIconImage = nullptr;
    engine::Entity* completedTick = nullptr;
    engine::Entity* todayMark = nullptr;
    int dayIndex = 0;

    void Init(const DailyStreakManager& manager, int index);
    void UpdateProgress(int current, int required);
    void SetCompleted(bool done);
    void PlayParticleEffect() {}
};

class DailyStreakPanel : public engine::Component {
public:
    engine::Ref<TextView> timerText;
    engine::Ref<ButtonView> claimButton;
    engine::Ref<ButtonView> closeButton;
    engine::Entity* coinParticleEffect = nullptr;
    engine::Entity* diamondParticleEffect = nullptr;
    std::vector<engine::Ref<DailyStreakContainer>> dayContainers;
    engine::Ref<DailyStreakManager> manager;
    // Which bursts the last claim played, for whoever watches the panel.
    bool playedCoinBurst = false;
    bool playedDiamondBurst = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void Open();
    void Close();
    void Refresh();
    void OnClaimPressed();

private:
    void UpdateTimer();
};

}  // namespace game

namespace game::screens {

// The popup over the home canvas (hidden at first) and the button on `battlePanel` that opens it.
DailyStreakPanel* BuildStreakPanel(engine::Entity* canvas, engine::Entity* battlePanel);

}  // namespace game::screens
