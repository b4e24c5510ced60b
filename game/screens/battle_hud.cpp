#include "game/screens/battle_hud.h"

#include "engine/core/runtime.h"
#include "game/battle/wave_manager.h"
#include "game/core/canvas_data.h"
#include "game/core/game_manager.h"
#include "game/monetisation/revive_panel.h"

#include <fmt/format.h>

#include <algorithm>

namespace game::screens {

namespace {
const char* StateLabel(GameManager::GameState state, bool running) {
    switch (state) {
        case GameManager::GameState::Combat:
            return running ? "Fight!" : "Arrange your gears";
        case GameManager::GameState::GearArrange:
            return "Arrange your gears";
        case GameManager::GameState::Powerups:
            return "Choose a powerup";
        case GameManager::GameState::Transitioning:
            return "Wave cleared!";
    }
    return "";
}
}  // namespace

void BattleHud::OnStart() {
    if (homeButton) homeButton->onClick.Subscribe(this, [this] { LeaveForHome(); });
}

void BattleHud::OnUpdate() {
    const GameManager* gm = GameManager::Instance();
    const WaveManager* waves = gm ? gm->waveManager.Get() : nullptr;
    if (!gm || !waves) return;
    const bool running = waves->IsWaveRunning();
    const int wave = waves->currentWaveIndex;
    const int total = waves->GetTotalWaves();
    // Texts change only when what they show changes: an idle frame builds no strings. The wave display
    // writes the wave counter while there are waves to fight; the end is written here.
    if (waveText && (wave != shownWave_ || total != shownTotal_)) {
        shownWave_ = wave;
        shownTotal_ = total;
        if (waves->AreAllWavesCompleted()) {
            waveText->SetText("ALL WAVES CLEARED");
        } else if (!waves->waveUI) {
            waveText->SetText(waves->GetWaveProgess());
        }
    }
    const int stateCode = static_cast<int>(gm->state) + (gm->gameOver ? 10 : 0);
    if (stateText && (stateCode != shownState_ || running != shownRunning_)) {
        shownState_ = stateCode;
        shownRunning_ = running;
        stateText->SetText(gm->gameOver ? "" : StateLabel(gm->state, running));
    }
    // Only while enemies come: during a scroll the count belongs to a sub-wave already over.
    const bool fighting = running && gm->state == GameManager::GameState::Combat;
    const int left = fighting ? std::max(0, waves->spawnedEnemy - waves->zombiesLeft) : -1;
    if (fieldText && left != shownLeft_) {
        shownLeft_ = left;
        fieldText->SetText(left < 0 ? std::string()
                                    : fmt::format("{} {} left", left, left == 1 ? "enemy" : "enemies"));
    }
    const bool canStart = !gm->gameOver && !running && !gm->IsRevivePending();
    if (startWaveButton) SetShown(startWaveButton.Get(), canStart);
    // A fallen fighter cannot walk away from the revive offer.
    const CanvasData* canvas = CanvasData::Instance();
    const bool reviveOpen = canvas && IsShown(canvas->revivePanel.Get());
    if (homeButton) SetShown(homeButton.Get(), !gm->gameOver && !gm->IsRevivePending() && !reviveOpen);
}

void BattleHud::LeaveForHome() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->gameOver || gm->IsRevivePending()) return;
    gm->SaveGame();
    // The battle goes on behind the fade home: a last kill landing there must not pay a win, nor a
    // late death a fail, for a run the player has just saved to continue later.
    gm->gameOver = true;
    gm->StopAllRoutines();
    gm->HomeScreen();
}

}  // namespace game::screens
