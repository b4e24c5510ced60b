/*
 * Both painters work from world positions, turning them into screen positions with the camera on
 * each draw, and fetch their pictures through sprite slots. The pipe goes down in layers:
 * stretched segments first, then joints over the places where segments meet, then the mouth at the
 * first waypoint. The token stamps its capsule and then lays the carried picture over it.
 */
#include "game/battle/pipe_painter.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

#include <cmath>

namespace game {

void PipePainter::Draw(engine::Renderer& r, const engine::Camera& camera) {
    // With fewer than two points there is no run to draw, and front() and back() below need a list
    // that is not empty.
    if (!visible || waypoints.size() < 2) return;
    auto& library = GetRuntime().Get<engine::SpriteLibrary>();
    const engine::Sprite* segment = segment_.Get(library, [] { return std::string("pipe/segment"); });
    const engine::Sprite* joint = joint_.Get(library, [] { return std::string("pipe/joint"); });
    const engine::Sprite* mouth = mouth_.Get(library, [] { return std::string("pipe/mouth"); });
    const float ppu = camera.PixelsPerUnit();
    const float thick = width * ppu;
    // The points are laid out from the entity, which may be carried along with the camera.
    const glm::vec3 origin = GetEntity().Position();
    if (segment && segment->texture != 0) {
        for (std::size_t i = 0; i + 1 < waypoints.size(); ++i) {
            const glm::vec2 a = camera.WorldToScreen(origin + waypoints[i]);
            const glm::vec2 b = camera.WorldToScreen(origin + waypoints[i + 1]);
            const glm::vec2 d = b - a;
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            // A run this short has no useful direction and is left to the joints.
            if (len < 0.5f) continue;
            // The segment picture runs along +x; it is stretched to the run and turned onto it.
            const glm::vec2 mid = (a + b) * 0.5f;
            // The box is centred on the midpoint and reaches 0.2 of the thickness past each end,
            // so neighbouring runs overlap at a bend. A run of 100 at thickness 20 starts 4 early
            // and is 108 long.
            const engine::RectF dst{mid.x - len * 0.5f - thick * 0.2f, mid.y - thick * 0.5f,
                                    len + thick * 0.4f, thick};
            const float degrees = std::atan2(d.y, d.x) * 57.2957795f;
            r.DrawTexture(segment->texture, segment->region, dst, degrees, {dst.w * 0.5f, dst.h * 0.5f},
                          engine::Color::White(), false, false);
        }
    }
    SpriteStamp s;
    s.worldHeight = width * 1.45f;
    // Inner points only: with two waypoints this loop does nothing. The last point gets its joint
    // below, and the first gets the larger mouth instead.
    for (std::size_t i = 1; i + 1 < waypoints.size(); ++i) {
        s.screen = camera.WorldToScreen(origin + waypoints[i]);
        DrawStamp(r, camera, joint, s);
    }
    s.screen = camera.WorldToScreen(origin + waypoints.back());
    DrawStamp(r, camera, joint, s);
    s.screen = camera.WorldToScreen(origin + waypoints.front());
    s.worldHeight = width * 2.0f;
    DrawStamp(r, camera, mouth, s);
}

void TokenPainter::Draw(engine::Renderer& r, const engine::Camera& camera) {
    if (!visible) return;
    auto& library = GetRuntime().Get<engine::SpriteLibrary>();
    SpriteStamp s;
    s.screen = camera.WorldToScreen(GetEntity().Position());
    s.worldHeight = size * 1.5f;
    DrawStamp(r, camera, capsule_.Get(library, [] { return std::string("pipe/token"); }), s);
    if (sprite.empty()) return;
    if (sprite != shown_) {
        shown_ = sprite;
        picture_.Reset();
    }
    // The stamp keeps its screen position, but the turn is set only now, so the capsule stays
    // upright while the picture follows the entity's rotation. At size 0.36 the capsule is 0.54
    // high and the picture 0.252.
    s.worldHeight = size * 0.7f;
    s.degrees = GetEntity().Rotation();
    DrawStamp(r, camera, picture_.Get(library, [this] { return sprite; }), s);
}

}  // namespace game
