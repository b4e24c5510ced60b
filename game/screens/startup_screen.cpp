/*
 * Creates one entity, marks it to survive screen changes and hangs the game's long-lived managers
 * on it as components. Init comes last: it takes the level-to-map table in its constructor and is
 * then handed the mission, streak, tracker and deck components made before it.
 */
#include "game/screens/screens.h"

#include "game/content/game_content.h"
#include "game/core/init.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/diamond_manager.h"
#include "game/monetisation/ads_manager.h"
#include "game/monetisation/progression_tracker.h"
#include "game/progression/deck_manager.h"
#include "game/progression/packet_resource_manager.h"
#include "game/progression/skill_manager.h"
#include "game/progression/xp_manager.h"
#include "game/retention/daily_streak_manager.h"
#include "game/retention/mission_types.h"
#include "game/shell/audio_manager.h"

namespace game::screens {

namespace {
// Levels past the first four, which tour the four maps once: the campaign's chapters, each on one map
// (scripts/campaign/campaign.py prints this table).
const std::vector<int> kOverflowLevelToMapId = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1,
                                                1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3};
}  // namespace

// Everything on this screen lives for the whole run.
void BuildStartupScreen(engine::Runtime& runtime) {
    engine::Entity* root = runtime.CreateEntity("Game");
    root->KeepAcrossScreens();
    auto* missions = root->AddComponent<MissionTypes>();
    auto* streak = root->AddComponent<DailyStreakManager>();
    auto* tracker = root->AddComponent<ProgressionTracker>();
    auto* deck = root->AddComponent<DeckManager>();
    root->AddComponent<AdsManager>();
    root->AddComponent<CoinManagerGlobal>();
    root->AddComponent<diamondManager>();
    root->AddComponent<XPManager>();
    // The packets are read from GameContent here, and Get gives a reference with no null check, so
    // the content has to be registered with the runtime before this screen is built.
    root->AddComponent<UpgradeResourceManager>(runtime.Get<GameContent>().Packets());
    root->AddComponent<SkillManager>();
    root->AddComponent<AudioManager>();
    auto* init = root->AddComponent<Init>(kOverflowLevelToMapId);
    // These assignments run after AddComponent has returned, so Init's constructor cannot rely on
    // them.
    init->sceneMargin = kBattleScreen;
    init->missionManager = missions;
    init->dailyStreakManager = streak;
    init->progressiontracker = tracker;
    init->deckManager = deck;
}

}  // namespace game::screens
