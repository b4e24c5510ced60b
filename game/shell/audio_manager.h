// AudioManager: one-shot sounds by kind and the battle music that follows the session's state.
#pragma once

#include "engine/core/event.h"
#include "game/core/enum_names.h"
#include "game/core/singleton.h"

#include <optional>

namespace game {

enum class SoundType {
    BowSound = 0,
    WinSound,
    LoseSound,
    CollectSound,
    Upgrade,
    FreezeBlast,
    SpeedupSound,
    BlastSound,
    ZombieImpact,
    ZombieDeath,
    TileTick,
    TileTickLight,
    HutDestruction,
};
inline constexpr EnumNames<SoundType, 13> kSoundTypeNames{
    {"BowSound", "WinSound", "LoseSound", "CollectSound", "Upgrade", "FreezeBlast", "SpeedupSound",
     "BlastSound", "ZombieImpact", "ZombieDeath", "TileTick", "TileTickLight", "HutDestruction"}};

// The synthesised clips and the players arrive with the audio module; until then a request is kept as
// the last sound played, which is what the session's tests listen for.
class AudioManager : public Singleton<AudioManager> {
public:
    std::optional<SoundType> lastPlayed;
    int playedCount = 0;
    int musicState = -1;  // the game state whose music is playing; -1 before a battle

    void PlaySound(SoundType soundType, float audioscale = 1.0f);
    // Called by the session when a battle starts: the music follows its state from now on.
    void SubscribeGamanager();
};

}  // namespace game
