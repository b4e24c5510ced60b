// SkinManager: puts a fighter look (a skin's body-part pictures) onto a fighter's renderers and its
// figure painter, by skin index or by the current map's look of a fighter type.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "game/battle/catalogue_fighters.h"
#include "game/battle/character_types.h"

#include <vector>

namespace game {

class FighterPainter;

class SkinManager : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> head, hand, body, behindHand, headArmor;
    // Optional on a fighter: set and cleared only when present.
    engine::Ref<engine::SpriteRenderer> bodyArmor, weaponBehind, weaponFront;
    std::vector<SkinData> skins;
    // The whole figure, drawn in its poses from the skin's look; optional.
    engine::Ref<FighterPainter> painter;

    void InitializeSkin(const SkinData& skinData);
    void SwitchSkin(int index);
    // The current map's look of `characterType`; none (with a warning) when the map has no looks.
    const SkinData* GetSkinForCurrentLevel(CharacterType characterType) const;
    void ApplySkinForCurrentLevel(CharacterType characterType);

private:
    void Clear();
};

}  // namespace game
