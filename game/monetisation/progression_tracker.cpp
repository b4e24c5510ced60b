/*
 * Sends each battle milestone to two receivers: the ad service's event log gets a named event with
 * the level, the analytics service a progression status. No state is kept here. The level is read
 * from Init during each call, so a result must be reported before the selected level changes.
 */
#include "game/monetisation/progression_tracker.h"

#include "engine/core/log.h"
#include "game/core/game_services.h"
#include "game/core/init.h"

namespace game {

namespace {
// The analytics service counts levels from 0, the ad service from 1: both see the same level.
std::string AnalyticsLevel() {
    const Init* init = Init::instance();
    return std::to_string(init ? init->CurrentLevelSelected() : 0);
}
}  // namespace

// The selected level counts from 0, so 4 gives 5 here while AnalyticsLevel gives "4". Without an
// Init the answer is 1, which matches the "0" used there.
int ProgressionTracker::CurrentLevelNumber() {
    const Init* init = Init::instance();
    return init ? init->CurrentLevelSelected() + 1 : 1;
}

int ProgressionTracker::CurrentMapNumber() {
    const Init* init = Init::instance();
    return init ? init->CurrentMapId() + 1 : 1;
}

void ProgressionTracker::SendVendraEvent(const std::string& eventName, int level) {
    engine::Log::Info("ProgressionTracker: Sending event '{}' with level {}", eventName, level);
    GameServices::Current().Ads().LogEvent(eventName, {{"level", static_cast<std::int64_t>(level)}});
}

void ProgressionTracker::FireStartEvents() {
    SendVendraEvent("level_start", CurrentLevelNumber());
    GameServices::Current().Analytics().ProgressionEvent(engine::ProgressionStatus::Start, AnalyticsLevel());
}

void ProgressionTracker::Win() {
    SendVendraEvent("win", CurrentLevelNumber());
    GameServices::Current().Analytics().ProgressionEvent(engine::ProgressionStatus::Complete,
                                                         AnalyticsLevel());
}

void ProgressionTracker::Lose() {
    SendVendraEvent("lose", CurrentLevelNumber());
    GameServices::Current().Analytics().ProgressionEvent(engine::ProgressionStatus::Fail, AnalyticsLevel());
}

// Goes to the ad service's log alone. The level is read once, so the log line and the event carry
// the same number.
void ProgressionTracker::TrackAdWatched(const std::string& placement) {
    const int level = CurrentLevelNumber();
    engine::Log::Info("ProgressionTracker: Sending event 'ad_watched' with level {}, placement {}", level,
                      placement);
    GameServices::Current().Ads().LogEvent(
        "ad_watched", {{"level", static_cast<std::int64_t>(level)}, {"placement", placement}});
}

}  // namespace game
