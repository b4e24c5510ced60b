// ProjectilePainter: draws a shot in flight from plain fields: its picture (a weapon's bullet sprite),
// its size and turn, and a fading trail of its last positions kept in a fixed ring.
#pragma once

#include "engine/render/world_drawable.h"
#include "game/art/battle_art.h"
#include "game/battle/battle_painter.h"

#include <array>
#include <glm/vec3.hpp>
#include <string>

namespace game {

enum class TrailKind { None = 0, Smoke, Ice, Spark, Fire };

class ProjectilePainter : public engine::WorldDrawable {
public:
    static constexpr int kMaxTrail = 16;

    std::string sprite;  // "bullet.Arrow"; pictures point along +x
    float size = 0.45f;  // world units across the picture's longer side
    // The turn, degrees anticlockwise; with useEntityRotation the entity's own rotation is added.
    float rotation = 0.0f;
    bool useEntityRotation = true;
    TrailKind trail = TrailKind::None;
    int trailLength = 8;  // positions kept, at most kMaxTrail
    bool visible = true;

    // Forgets the trail (a pooled shot starts its next flight without the last one's).
    void ClearTrail() { trailCount_ = 0; }
    int TrailCount() const { return trailCount_; }

    void OnLateUpdate() override;
    void Draw(engine::Renderer& renderer, const engine::Camera& camera) override;

private:
    std::string shown_;
    SpriteSlot picture_;
    std::array<SpriteSlot, art::kTrailSteps> dots_;
    TrailKind dotKind_ = TrailKind::None;
    std::array<glm::vec3, kMaxTrail> trail_{};
    int trailHead_ = 0, trailCount_ = 0;
};

}  // namespace game
