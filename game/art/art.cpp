/*
 * Binds sprite and sound recipes to a runtime. InstallArt sets the two colours, collects a tier
 * for each weapon from the game content if there is any, and passes those tiers to
 * RegisterSprites, which adds the gear and the icon family before handing the library to the
 * board, fighter and battle recipes. Sounds go in last.
 */
#include "game/art/art.h"

#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "game/art/battle_art.h"
#include "game/art/board_art.h"
#include "game/art/fighter_art.h"
#include "game/art/gear_art.h"
#include "game/art/icons.h"
#include "game/art/palette.h"
#include "game/art/sounds.h"
#include "game/content/game_content.h"

#include <string>

namespace game::art {

void RegisterSprites(engine::SpriteLibrary& library, const WeaponTiers& tiers) {
    library.Register("shape/gear", {}, [](engine::SpritePainter& p) {
        GearShape g;
        g.teeth = 10;
        g.radius = 58.0f;
        g.body = Palette::Steel;
        g.spokes = 5;
        PaintGear(p, {62.0f, 60.0f}, g);
    });
    library.RegisterFamily("icon/", {}, [](std::string_view suffix, engine::SpritePainter& p) {
        if (const IconGlyph* glyph = FindIconGlyph(suffix)) {
            PaintIcon(p, *glyph, {4, 4, 120, 120});
        } else {
            engine::Log::Error("Art: no icon glyph named '{}'", suffix);
        }
    });
    // The board must register before the battle art, because the latter registers "bullet.Uzi"
    // again to replace the board's picture.
    RegisterBoardSprites(library, tiers);
    RegisterFighterSprites(library);
    RegisterBattleSprites(library);
}

void InstallArt(engine::Runtime& runtime) {
    auto& render = runtime.Get<engine::RenderSystem>();
    render.groundColor = Palette::Ink;
    render.letterboxColor = Palette::Night;
    // The whole-gear pictures wear their weapon's tier frame, which the catalogue decides.
    WeaponTiers tiers{};
    // Without content, or for a weapon with no data, the tier keeps its value-initialised default.
    // The index into tiers is the WeaponType's own number.
    if (const GameContent* content = runtime.Find<GameContent>()) {
        const WeaponsDataAll& weapons = content->Weapons();
        for (std::size_t i = 0; i < tiers.size(); ++i) {
            if (const WeaponData* w = weapons.GetWeaponData(static_cast<WeaponType>(i)))
                tiers[i] = w->weaponTier;
        }
    }
    RegisterSprites(runtime.Get<engine::SpriteLibrary>(), tiers);
    RegisterSounds(runtime.Get<engine::SoundBank>());
}

}  // namespace game::art
