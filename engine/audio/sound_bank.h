// SoundBank: the names of the synthesised sounds every game screen can play, and the recipes that
// render them at start-up.
#pragma once

#include "engine/audio/audio_clip.h"

#include <string_view>
#include <vector>

namespace engine {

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

// Renders every sound above; deterministic, so every run sounds the same.
std::vector<AudioClip> SynthesizeSoundBank();

}  // namespace engine
