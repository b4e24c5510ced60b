#include "game/shell/audio_manager.h"

#include "game/core/game_manager.h"

namespace game {

void AudioManager::PlaySound(SoundType soundType, float /*audioscale*/) {
    lastPlayed = soundType;
    ++playedCount;
}

void AudioManager::SubscribeGamanager() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The event dies with the battle screen; the handler dies with this manager, whichever goes first.
    gm->onGameStateChanged.Subscribe(
        this, [this](GameManager::GameState state) { musicState = static_cast<int>(state); });
    musicState = static_cast<int>(GameManager::GameState::GearArrange);
}

}  // namespace game
