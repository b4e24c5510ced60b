// Sounds: the names of the game's synthesised sounds and their recipes, registered with the runtime's
// sound bank when the game installs.
#pragma once

#include "engine/audio/sound_bank.h"

#include <string_view>

namespace game::art {

namespace sounds {
inline constexpr std::string_view kClick = "click";
inline constexpr std::string_view kCoin = "coin";
inline constexpr std::string_view kMerge = "merge";
inline constexpr std::string_view kUpgrade = "upgrade";
inline constexpr std::string_view kWin = "win";
inline constexpr std::string_view kLose = "lose";
inline constexpr std::string_view kHit = "hit";
inline constexpr std::string_view kShoot = "shoot";
inline constexpr std::string_view kExplosion = "explosion";
inline constexpr std::string_view kWave = "wave";
inline constexpr std::string_view kFreeze = "freeze";
inline constexpr std::string_view kSpeedUp = "speedup";
inline constexpr std::string_view kDeath = "death";
inline constexpr std::string_view kTick = "tick";
inline constexpr std::string_view kTickLight = "tick_light";
inline constexpr std::string_view kCrumble = "crumble";
// Looping background tracks.
inline constexpr std::string_view kMusicCalm = "music_calm";
inline constexpr std::string_view kMusicBattle = "music_battle";
}  // namespace sounds

// Every sound above, by name; deterministic, so every run sounds the same.
void RegisterSounds(engine::SoundBank& bank);

}  // namespace game::art
