// FighterArt: the names and recipes of every fighter's pictures: whole figures in their poses, the
// body parts a skin names, and a white flash copy of each figure for hits.
//
// A look is "<theme>.<kind>": theme one of kFighterThemes (a map's dress: "valley", "canyon",
// "ridge", "bog") with kind a CharacterType name ("valley.Melee"), or "hero" with the player's skin
// level ("hero.0" ... "hero.2"). Its sprites:
//   fighter/<look>/<pose>/<frame>         the whole figure, facing right (+x), feet on the pivot
//   fighter/<look>/<pose>/<frame>/flash   the same figure in plain white
//   fighter/<look>/<part>                 one body part (head, hand, body, behindHand, headArmor,
//                                         bodyArmor, weaponBehind, weaponFront), as a skin names it
// with <pose> one of idle, walk, attack, hit, death and <frame> 0 .. FighterFrames(pose) - 1. A figure
// canvas is kFighterCanvasW x kFighterCanvasH pixels at kFighterPixelsPerUnit, pivot at the feet: a
// plain fighter stands about one world unit tall; bosses are bulkier and grow by their skin's scale.
#pragma once

#include "engine/render/sprite_library.h"
#include "game/battle/character_types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::art {

enum class FighterPose { Idle = 0, Walk, Attack, Hit, Death };
inline constexpr std::array<std::string_view, 5> kFighterPoseNames{"idle", "walk", "attack", "hit", "death"};
inline constexpr std::array<int, 5> kFighterFrames{2, 4, 3, 1, 3};
inline constexpr int kFighterFrameSlots = 2 + 4 + 3 + 1 + 3;  // all frames of all poses
inline constexpr std::array<std::string_view, 4> kFighterThemes{"valley", "canyon", "ridge", "bog"};
inline constexpr std::array<std::string_view, 8> kFighterParts{
    "head", "hand", "body", "behindHand", "headArmor", "bodyArmor", "weaponBehind", "weaponFront"};
inline constexpr int kHeroLooks = 3;

inline constexpr int kFighterCanvasW = 240;
inline constexpr int kFighterCanvasH = 200;
inline constexpr float kFighterPixelsPerUnit = 160.0f;
inline constexpr float kFighterPivotY = 0.07f;  // the feet, from the bottom of the canvas

inline int FighterFrames(FighterPose pose) {
    return kFighterFrames[static_cast<std::size_t>(pose)];
}
// Index of (pose, frame) among all kFighterFrameSlots frames.
int FighterFrameSlot(FighterPose pose, int frame);

// What a look name says: whose figure, in which dress.
struct FighterLookId {
    bool hero = false;
    int heroLevel = 0;
    int theme = 0;  // index in kFighterThemes
    CharacterType type = CharacterType::Melee;
};
std::optional<FighterLookId> ParseFighterLook(std::string_view look);

namespace sprites {
std::string FighterLook(std::string_view theme, CharacterType type);  // "<theme>.<Type>"
std::string HeroLook(int level);                                      // "hero.<level>"
std::string Fighter(std::string_view look, FighterPose pose, int frame, bool flash = false);
std::string FighterPart(std::string_view look, std::string_view part);
}  // namespace sprites

// Paints the named fighter sprite (any name of the scheme above); false for a name outside it.
bool PaintFighterSprite(std::string_view name, engine::SpritePainter& painter);
engine::SpriteSpec FighterSpriteSpec(std::string_view name);

// "fighter/<look>/<part>" with a look and a part of the scheme: a name a skin may give.
bool IsFighterPartName(std::string_view name);

// Every look of every theme and the hero's.
std::vector<std::string> AllFighterLooks();

void RegisterFighterSprites(engine::SpriteLibrary& library);

}  // namespace game::art
