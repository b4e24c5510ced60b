#include "game/shell/auto_player.h"

#include "engine/core/log.h"
#include "game/core/game_manager.h"
#include "game/shell/views.h"

#include <array>
#include <string_view>

namespace game {

namespace {
// In order of preference: continue a saved run, start, fight, move on from an end panel, and turn
// down the ad offers (an autoplayer watches no ads).
constexpr std::array<std::string_view, 5> kPreferredButtons = {"Continue", "PlayButton", "StartWave",
                                                               "NoThanks", "OfferCancel"};
}  // namespace

void AutoPlayer::OnUpdate() {
    auto& runtime = GetRuntime();
    sinceLastPress_ += runtime.UnscaledDeltaTime();
    if (sinceLastPress_ < pressIntervalSeconds || runtime.ScreenChangePending()) return;
    for (std::string_view name : kPreferredButtons) {
        for (const auto& entity : runtime.Entities()) {
            if (entity->Name() != name || !entity->ActiveInHierarchy()) continue;
            ButtonView* button = entity->GetComponent<ButtonView>();
            if (button && button->Press()) {
                ++presses;
                sinceLastPress_ = 0.0f;
                return;
            }
        }
    }
}

void AutoPlayer::OnLateUpdate() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (watchedBattle_.Get() != gm) {
        watchedBattle_ = gm;
        battleEndSeen_ = false;
    }
    if (!gm->gameOver || battleEndSeen_) return;
    battleEndSeen_ = true;
    battleHashes.push_back(HashBattleState(GetRuntime()));
    engine::Log::Info("AutoPlayer: {}", battleHashes.back().Line());
    OnBattleHashed.Raise(battleHashes.back());
}

AutoPlayer& InstallAutoPlayer(engine::Runtime& runtime) {
    engine::Entity* host = runtime.CreateEntity("AutoPlayer");
    host->KeepAcrossScreens();
    engine::Log::Info("AutoPlayer: playing by itself");
    return *host->AddComponent<AutoPlayer>();
}

}  // namespace game
