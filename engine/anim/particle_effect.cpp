/*
 * Simulates a cloud of 2D particles and draws it either in the world through a camera or on a
 * screen layer measured in canvas pixels. Live particles fill the front of a fixed buffer, with
 * alive_ as their count, and Spawn, Simulate and both draw paths rely on that packing. Each update
 * ages and moves the particles, then emits new ones. Drawing gathers all shapes into shared vertex
 * and index lists that Flush sends in one call and empties.
 */
#include "engine/anim/particle_effect.h"

#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr int kDiscSegments = 12;
constexpr float kCanvasHeight = 1920.0f;  // the canvas's reference height, in canvas pixels
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Unit circle points for the disc fan, computed once.
struct DiscTable {
    glm::vec2 rim[kDiscSegments];
    DiscTable() {
        for (int i = 0; i < kDiscSegments; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kDiscSegments;
            rim[i] = {std::cos(a), std::sin(a)};
        }
    }
};
const DiscTable kDisc;

}  // namespace

// ---------------------------------------------------------------------------------------------- control

void ParticleEffect::EnsureBuffer() {
    // At least one slot is kept even when maxParticles is zero or negative. A smaller size drops
    // the particles beyond it, so alive_ is cut to match.
    const std::size_t capacity = static_cast<std::size_t>(std::max(1, maxParticles));
    if (particles_.size() == capacity) return;
    particles_.resize(capacity);
    alive_ = std::min(alive_, static_cast<int>(capacity));
    // Room for the larger of the two shapes: a disc takes 13 vertices and 36 indices, a sprite
    // quad 4 and 6. For 100 particles that is 1300 and 3600.
    vertices_.reserve(capacity * (kDiscSegments + 1));
    indices_.reserve(capacity * kDiscSegments * 3);
}

// Restarts the cycle and its burst without removing particles still in flight; call Clear first
// for an empty start.
void ParticleEffect::Play() {
    EnsureBuffer();
    if (screenSpace) EnsureScreenLayer();
    playing_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(burst);
}

void ParticleEffect::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleEffect::Clear() {
    alive_ = 0;
}

// Works on a stopped effect too, because Simulate moves live particles whether or not the effect
// is playing.
void ParticleEffect::Emit(int count) {
    if (count <= 0) return;
    EnsureBuffer();
    if (screenSpace) EnsureScreenLayer();
    Random& rng = GetRuntime().Rng("particles");
    for (int i = 0; i < count; ++i) Spawn(rng);
}

void ParticleEffect::PlayAtScreenPoint(glm::vec2 outputPixels) {
    // Mode and point are set before Play, whose burst reads both to place its particles.
    screenSpace = true;
    SetScreenPointFromPixels(outputPixels);
    Play();
}

float ParticleEffect::CanvasScale() const {
    auto* system = GetRuntime().Find<RenderSystem>();
    const RectF vp = system ? system->Viewport() : RectF{0.0f, 0.0f, 1080.0f, kCanvasHeight};
    // A viewport 960 pixels high gives 0.5. An empty one gives 1, so callers can divide by the
    // scale.
    return vp.h > 0.0f ? vp.h / kCanvasHeight : 1.0f;
}

void ParticleEffect::SetScreenPointFromPixels(glm::vec2 px) {
    auto* system = GetRuntime().Find<RenderSystem>();
    const RectF vp = system ? system->Viewport() : RectF{0.0f, 0.0f, 1080.0f, kCanvasHeight};
    const float s = CanvasScale();
    // Canvas y grows upwards and pixel y downwards. In a viewport at the origin and 960 high,
    // pixel (270, 240) becomes (540, 1920 - 480) = (540, 1440).
    screenPoint = {(px.x - vp.x) / s, kCanvasHeight - (px.y - vp.y) / s};
}

// ---------------------------------------------------------------------------------------------- simulation

glm::vec2 ParticleEffect::EmitterOrigin() const {
    if (screenSpace) return screenPoint;
    if (worldSpace) return glm::vec2(GetEntity().Position());
    // Local particles start around zero, and Draw adds the entity's position, so the cloud follows
    // the entity. World particles take the position once, at birth.
    return glm::vec2(0.0f);
}

void ParticleEffect::Spawn(Random& rng) {
    if (alive_ >= static_cast<int>(particles_.size())) return;  // full: the newest are dropped
    // The spread is centred on the direction: 90 with a spread of 30 gives angles from 75 to 105
    // degrees.
    const float angle = (direction + rng.Range(-spread * 0.5f, spread * 0.5f)) * kDegToRad;
    const float speed = rng.Range(speedMin, speedMax);
    glm::vec2 offset(0.0f);
    if (emitRadius > 0.0f) offset = rng.InsideUnitCircle() * emitRadius;
    Particle& p = particles_[static_cast<std::size_t>(alive_++)];
    p.position = EmitterOrigin() + offset;
    p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
    p.age = 0.0f;
    // Drawing divides age by lifetime, so it must stay above zero.
    p.lifetime = std::max(1e-3f, rng.Range(lifetimeMin, lifetimeMax));
    p.rotation = 0.0f;
    p.spin = rng.Range(spinMin, spinMax);
}

void ParticleEffect::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0.0f)) return;
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity. The floor at zero stops a long step from
    // reversing it.
    const float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * seconds) : 1.0f;
    for (int i = 0; i < alive_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap and i stays put, since the moved one has not
            // been aged in this step.
            p = particles_[static_cast<std::size_t>(--alive_)];  // order does not matter to a cloud
            continue;
        }
        p.velocity = (p.velocity + gravity * seconds) * keep;
        p.position += p.velocity * seconds;
        p.rotation += p.spin * seconds;
        ++i;
    }
    // A stopped effect emits nothing more, but its remaining particles have already been moved
    // above.
    if (!playing_) return;

    Random& rng = GetRuntime().Rng("particles");
    if (IsEmitting() && rate > 0.0f) {
        // A one-shot effect emits only for what is left of its duration: at 0.75 s of 1 s, a step
        // of 0.5 s counts as 0.25 s.
        const float emitting = looping ? seconds : std::min(seconds, duration - cycleTime_);
        emitCarry_ += rate * emitting;
        // The fraction carries over, so the rate holds at any frame rate: 10 per second in steps
        // of 0.25 s gives 2 particles, then 3.
        const int due = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(due);
        for (int i = 0; i < due; ++i) Spawn(rng);
    }
    cycleTime_ += seconds;
    if (looping && duration > 0.0f) {
        // One long step may span several cycles, each with its burst: 1.25 s from the start of a
        // 0.5 s cycle fires two and leaves 0.25 s.
        while (cycleTime_ >= duration) {
            cycleTime_ -= duration;
            for (int i = 0; i < burst; ++i) Spawn(rng);
        }
    } else if (!looping && cycleTime_ >= duration && alive_ == 0) {
        // A one-shot effect counts as playing until its last particle has died, not just until
        // emission ends.
        playing_ = false;
    }
}

void ParticleEffect::OnEnable() {
    // An enable before the start is left to OnStart, which keeps the first burst from being fired
    // twice.
    if (playOnEnable && Started()) {
        Clear();
        Play();
    }
}

void ParticleEffect::OnStart() {
    if (playOnEnable) Play();
}

void ParticleEffect::OnUpdate() {
    Runtime& rt = GetRuntime();
    Simulate(unscaledTime ? rt.UnscaledDeltaTime() : rt.DeltaTime());
}

// ---------------------------------------------------------------------------------------------- drawing

void ParticleEffect::AddShape(glm::vec2 at, float sizePx, float rotationDegrees, Color color, glm::vec2 uvMin,
                              glm::vec2 uvMax) {
    // Indices count from the shapes already gathered, since the whole batch shares one vertex
    // list.
    const int base = static_cast<int>(vertices_.size());
    const float r = sizePx * 0.5f;
    if (!sprite) {
        // A transparent rim makes the colour fade from the centre outwards.
        const Color rim = softDisc ? color.WithAlpha(0.0f) : color;
        vertices_.push_back(Vertex{at, color, {0.5f, 0.5f}});
        for (int i = 0; i < kDiscSegments; ++i) {
            vertices_.push_back(Vertex{at + kDisc.rim[i] * r, rim, {0.5f, 0.5f}});
        }
        for (int i = 0; i < kDiscSegments; ++i) {
            indices_.push_back(base);
            indices_.push_back(base + 1 + i);
            // The modulo closes the fan: the last triangle, i = 11, joins rim vertex 12 back to
            // rim vertex 1.
            indices_.push_back(base + 1 + (i + 1) % kDiscSegments);
        }
        return;
    }
    // A quad of the sprite's proportions, turned counter-clockwise on screen as in the world.
    const float aspect = sprite->pixelSize.x > 0.0f ? sprite->pixelSize.y / sprite->pixelSize.x : 1.0f;
    const float c = std::cos(rotationDegrees * kDegToRad), s = std::sin(rotationDegrees * kDegToRad);
    // sizePx is the width, and the height follows the sprite: a 200 by 100 sprite at size 40 is
    // drawn 40 by 20.
    const glm::vec2 corners[4] = {{-r, r * aspect}, {r, r * aspect}, {r, -r * aspect}, {-r, -r * aspect}};
    const glm::vec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 k = corners[i];
        const glm::vec2 turned{k.x * c - k.y * s, k.x * s + k.y * c};
        // Corners are turned with y up, then y is negated because screen y grows downwards.
        vertices_.push_back(Vertex{at + glm::vec2(turned.x, -turned.y), color, uvs[i]});
    }
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    for (int q : quad) indices_.push_back(base + q);
}

void ParticleEffect::Flush(Renderer& renderer) {
    if (!indices_.empty()) {
        renderer.DrawGeometry(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()), sprite ? sprite->texture : 0);
    }
    // Clearing keeps the vectors' capacity, so later frames reuse the memory.
    vertices_.clear();
    indices_.clear();
}

namespace {
// The sprite's region as texture coordinates.
void SpriteUv(Renderer& renderer, const Sprite& sprite, glm::vec2& uvMin, glm::vec2& uvMax) {
    uvMin = {0.0f, 0.0f};
    uvMax = {1.0f, 1.0f};
    const glm::ivec2 size = renderer.TextureSize(sprite.texture);
    // Without a region or a known texture size the whole texture is used, which also avoids
    // dividing by zero.
    if (sprite.region.w <= 0.0f || size.x <= 0 || size.y <= 0) return;
    uvMin = {sprite.region.x / static_cast<float>(size.x), sprite.region.y / static_cast<float>(size.y)};
    uvMax = {(sprite.region.x + sprite.region.w) / static_cast<float>(size.x),
             (sprite.region.y + sprite.region.h) / static_cast<float>(size.y)};
}
}  // namespace

void ParticleEffect::Draw(Renderer& renderer, const Camera& camera) {
    if (screenSpace || alive_ == 0) return;
    if (sprite && sprite->texture == 0) return;
    const Entity& e = GetEntity();
    const glm::vec3 at = e.Position();
    const glm::vec2 origin = worldSpace ? glm::vec2(0.0f) : glm::vec2(at);
    // The entity's x scale affects only the size of particles, not their distance from the
    // emitter.
    const float scale = std::fabs(e.LossyScale().x) * camera.PixelsPerUnit();
    const RectF vp = camera.ViewportRect();
    glm::vec2 uvMin{0.0f}, uvMax{1.0f};
    if (sprite) SpriteUv(renderer, *sprite, uvMin, uvMax);
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        const float k = p.age / p.lifetime;
        const float size = (startSize + (endSize - startSize) * k) * scale;
        const Color color = Color::Lerp(startColor, endColor, k);
        if (size < 0.5f || color.a <= 0.0f) continue;
        const glm::vec2 px = camera.WorldToScreen(glm::vec3(origin + p.position, at.z));
        // The margin is the full size rather than half, because a turned square reaches about 0.71
        // of its size from its centre.
        if (px.x + size < vp.x || px.y + size < vp.y || px.x - size > vp.x + vp.w ||
            px.y - size > vp.y + vp.h) {
            continue;
        }
        AddShape(px, size, p.rotation, color, uvMin, uvMax);
    }
    Flush(renderer);
}

void ParticleEffect::EnsureScreenLayer() {
    // The layer is registered once and stays through Stop and Clear, so screenLayerOrder is read
    // only at that moment.
    if (screenLayer_ != 0) return;
    screenLayer_ = GetRuntime().Get<RenderSystem>().AddScreenLayer(screenLayerOrder,
                                                                   [this](Renderer& r) { DrawScreen(r); });
}

void ParticleEffect::DrawScreen(Renderer& renderer) {
    // The layer's callback remains registered while the effect is disabled, so visibility is
    // checked on each draw.
    if (!screenSpace || alive_ == 0 || !IsActiveAndEnabled()) return;
    if (sprite && sprite->texture == 0) return;
    auto* system = GetRuntime().Find<RenderSystem>();
    const RectF vp = system ? system->Viewport() : RectF{0.0f, 0.0f, 1080.0f, kCanvasHeight};
    const float s = CanvasScale();
    glm::vec2 uvMin{0.0f}, uvMax{1.0f};
    if (sprite) SpriteUv(renderer, *sprite, uvMin, uvMax);
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = particles_[static_cast<std::size_t>(i)];
        const float k = p.age / p.lifetime;
        const float size = (startSize + (endSize - startSize) * k) * s;
        const Color color = Color::Lerp(startColor, endColor, k);
        if (size < 0.5f || color.a <= 0.0f) continue;
        AddShape({vp.x + p.position.x * s, vp.y + (kCanvasHeight - p.position.y) * s}, size, p.rotation,
                 color, uvMin, uvMax);
    }
    Flush(renderer);
}

void ParticleEffect::DetachInstance() {
    // The callback holds this object's pointer, so the layer has to go before the object does.
    // Find is used because the render system may already be gone.
    if (screenLayer_ != 0) {
        if (auto* system = GetRuntime().Find<RenderSystem>()) system->RemoveScreenLayer(screenLayer_);
        screenLayer_ = 0;
    }
    WorldDrawable::DetachInstance();
}

}  // namespace engine
