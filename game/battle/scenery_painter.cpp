#include "game/battle/scenery_painter.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

#include <cmath>

namespace game {

namespace {
void Refresh(std::string& shown, const std::string& name, SpriteSlot& slot) {
    if (shown != name) {
        shown = name;
        slot.Reset();
    }
}
}  // namespace

void SceneryPainter::SetMap(const MapData& map) {
    sky = map.sky;
    background = map.Bg;
    ground = map.bottomBackground;
    path = map.path;
}

void SceneryPainter::Layer(engine::Renderer& r, const engine::Camera& camera, SpriteSlot& slot,
                           const std::string& name, float anchorY, float parallax, float height) {
    if (name.empty()) return;
    auto& library = GetRuntime().Get<engine::SpriteLibrary>();
    const engine::Sprite* sprite = slot.Get(library, [&name] { return name; });
    if (!sprite || sprite->texture == 0 || sprite->pixelSize.y <= 0.0f) return;
    if (height <= 0.0f) height = sprite->pixelSize.y / sprite->pixelsPerUnit;
    const glm::vec3 origin = GetEntity().Position();
    const float ppu = camera.PixelsPerUnit();
    const float tileW =
        std::round(sprite->pixelSize.x / sprite->pixelSize.y * height * ppu) / ppu;  // world units
    if (tileW <= 0.01f) return;
    const glm::vec2 half = camera.HalfExtents();
    const glm::vec3 centre = camera.ScreenToWorld({camera.ViewportRect().x + camera.ViewportRect().w * 0.5f,
                                                   camera.ViewportRect().y + camera.ViewportRect().h * 0.5f});
    // A layer follows the entity's movement by its share, and the camera's by the rest: far layers
    // drift slowly past a camera that walks on, the near ones stay put in the world.
    const float start = origin.x * parallax + centre.x * (1.0f - parallax);
    const float left = centre.x - half.x;
    const float first = start + std::floor((left - start) / tileW) * tileW;
    const float y = origin.y + anchorY;  // world y of the sprite's pivot
    for (float x = first; x < centre.x + half.x; x += tileW) {
        SpriteStamp s;
        s.screen = camera.WorldToScreen({x + tileW * sprite->pivot.x, y, 0.0f});
        s.worldHeight = height;
        // Whole pixels, so that tiles meet without a seam; at the painted scale the copy is unscaled,
        // which the software renderer does several times faster.
        const float k = height * ppu / sprite->pixelSize.y;
        const float w = std::round(sprite->pixelSize.x * k), h = std::round(sprite->pixelSize.y * k);
        s.screen = {std::round(s.screen.x), std::round(s.screen.y)};
        const engine::RectF dst{s.screen.x - sprite->pivot.x * w, s.screen.y - (1.0f - sprite->pivot.y) * h,
                                w, h};
        r.DrawTexture(sprite->texture, sprite->region, dst, 0.0f, {0.0f, 0.0f}, engine::Color::White(), false,
                      false);
    }
}

void SceneryPainter::Draw(engine::Renderer& r, const engine::Camera& camera) {
    if (!visible) return;
    Refresh(shownSky_, sky, sky_);
    Refresh(shownBackground_, background, background_);
    Refresh(shownGround_, ground, ground_);
    Refresh(shownPath_, path, path_);
    const glm::vec3 origin = GetEntity().Position();
    const glm::vec2 a = camera.WorldToScreen({origin.x, origin.y + top, 0.0f});
    const glm::vec2 b = camera.WorldToScreen({origin.x, origin.y + bottom, 0.0f});
    const engine::RectF view = camera.ViewportRect();
    r.PushClip({view.x, a.y, view.w, b.y - a.y});
    const float stripH = top - bottom;
    Layer(r, camera, sky_, sky, (top + bottom) * 0.5f, skyParallax, stripH);
    Layer(r, camera, background_, background, horizon - 0.05f, backgroundParallax, 0.0f);
    // The ground keeps its painted height; the strip's clip cuts what hangs below.
    Layer(r, camera, ground_, ground, horizon, 1.0f, 0.0f);
    Layer(r, camera, path_, path, pathY, 1.0f, 0.0f);
    r.PopClip();
}

}  // namespace game
