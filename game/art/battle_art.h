// BattleArt: the names and recipes of the battlefield's pictures other than the fighters: each map's
// scenery, the spawner huts, hit and status effects, trails, the fighter panel's badges and the pipe.
//
// Scenery (at kBattlePixelsPerUnit, every layer tiles left to right):
//   sky.<name>      kSkyW x kSkyH, the whole strip behind everything, pivot centre
//   bg.<name>       kBgW x kBgH, hills or cliffs standing on the horizon, pivot bottom centre
//   ground.<name>   kGroundW x kGroundH, the near ground below the horizon, pivot top centre
//   path.<name>     kPathW x kPathH, the track the fighters walk on, pivot centre
//   map.<name>      a small picture of a map for the level carousel
// Huts: hut.<name> (pivot at its foot), hut.<name>/flash (plain white), hut.rubble.
// Effects, centred unless said: fx/explosion/<0..5>, fx/fire/<0..3> (pivot bottom: a patch on the
// ground, loops), fx/freeze/<0..4>, fx/blood/<0..3>, fx/spark/<0..3>, fx/dust/<0..4>, fx/flash,
// fx/poison/<0..3> and fx/flames/<0..2> (loops laid over a fighter, pivot bottom), fx/ice (a fighter
// frozen in a block, pivot bottom), fx/trail/<smoke|ice|spark|fire>/<0..kTrailSteps-1> (one soft dot of a
// trail, fainter with each step). Panel: bar/armour (a shield badge), bar/boss (the boss mark). Pipe:
// pipe/segment (runs along +x, stretched to length), pipe/joint (the flange over a bend), pipe/mouth (the
// funnel at its start), pipe/token (the glowing capsule that carries a token's picture).
#pragma once

#include "engine/render/sprite_library.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game::art {

inline constexpr float kBattlePixelsPerUnit = 100.0f;
inline constexpr int kSkyW = 1080, kSkyH = 480;
inline constexpr int kBgW = 1080, kBgH = 280;
inline constexpr int kGroundW = 1080, kGroundH = 200;
inline constexpr int kPathW = 1080, kPathH = 70;

// The scenery names each map may use; "<layer>.<name>" for the layers above.
inline constexpr std::array<std::string_view, 4> kSkyNames{"day", "dusk", "snow", "night"};
inline constexpr std::array<std::string_view, 4> kBgNames{"valley", "canyon", "ridge", "bog"};
inline constexpr std::array<std::string_view, 4> kGroundNames{"grass", "sand", "snow", "mud"};
inline constexpr std::array<std::string_view, 4> kPathNames{"dirt", "stone", "ice", "planks"};
inline constexpr std::array<std::string_view, 4> kMapIconNames{"valley", "canyon", "ridge", "bog"};
inline constexpr std::array<std::string_view, 4> kHutNames{"wood", "clay", "ice", "bone"};

// Effect kinds and their frame counts, in the order of EffectPainter's kinds.
inline constexpr std::array<std::string_view, 9> kEffectNames{
    "explosion", "fire", "freeze", "blood", "spark", "dust", "flash", "poison", "flames"};
inline constexpr std::array<int, 9> kEffectFrames{6, 4, 5, 4, 4, 5, 1, 4, 3};
inline constexpr std::array<std::string_view, 4> kTrailNames{"smoke", "ice", "spark", "fire"};
inline constexpr int kTrailSteps = 6;

namespace sprites {
std::string Effect(std::string_view kind, int frame);  // "fx/<kind>/<frame>", "fx/flash" for the flash
std::string Trail(std::string_view kind, int step);    // "fx/trail/<kind>/<step>"
std::string HutFlash(std::string_view hut);            // "<hut>/flash"
}  // namespace sprites

// Paints the named battlefield sprite; false for a name outside the scheme above.
bool PaintBattleSprite(std::string_view name, engine::SpritePainter& painter);
engine::SpriteSpec BattleSpriteSpec(std::string_view name);
std::vector<std::string> AllBattleSpriteNames();
// `name` is "<layer>.<known name>" for layer "sky", "bg", "ground", "path", "map" or "hut".
bool IsBattleSpriteName(std::string_view name, std::string_view layer);

void RegisterBattleSprites(engine::SpriteLibrary& library);

}  // namespace game::art
