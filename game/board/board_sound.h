// PlayBoardSound: the board's one way to ask for a sound; nothing plays without an AudioManager.
#pragma once

#include "game/shell/audio_manager.h"

namespace game {

inline void PlayBoardSound(SoundType type) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(type);
}

}  // namespace game
