#include "game/art/art.h"

#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "game/art/gear_art.h"
#include "game/art/icons.h"
#include "game/art/palette.h"
#include "game/art/sounds.h"

#include <string>

namespace game::art {

void RegisterSprites(engine::SpriteLibrary& library) {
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
}

void InstallArt(engine::Runtime& runtime) {
    auto& render = runtime.Get<engine::RenderSystem>();
    render.groundColor = Palette::Ink;
    render.letterboxColor = Palette::Night;
    RegisterSprites(runtime.Get<engine::SpriteLibrary>());
    RegisterSounds(runtime.Get<engine::SoundBank>());
}

}  // namespace game::art
