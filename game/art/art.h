// Art: puts the game's look and sound into a runtime: the ground and letterbox colours, the sprite
// recipes (the gear, the "icon/..." glyphs and the board's pictures) and the sound recipes.
#pragma once

#include "engine/core/runtime.h"
#include "engine/render/sprite_library.h"
#include "game/art/board_art.h"

namespace game::art {

void RegisterSprites(engine::SpriteLibrary& library, const WeaponTiers& tiers = {});

// Everything above and the sounds; called when the game installs.
void InstallArt(engine::Runtime& runtime);

}  // namespace game::art
