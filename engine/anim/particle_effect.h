// ParticleEffect: a burst or stream of short-lived particles (sparks, blood, dust, coins) emitted from
// its entity, or from a point of the screen for effects played over the UI. The particle buffer is
// allocated once for `maxParticles`; playing never allocates. Draws come from Runtime::Rng("particles").
#pragma once

#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/world_drawable.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class Random;

class ParticleEffect : public WorldDrawable {
public:
    // --- Emission
    int maxParticles = 64;  // read when the buffer is made: at the first Play or Emit
    bool looping = true;    // a looping effect emits until stopped
    float duration = 1.0f;  // seconds of one emission cycle
    float rate = 10.0f;     // particles per second while emitting
    int burst = 0;          // particles at the start of every cycle
    // Plays afresh on the first frame and whenever the entity is activated again (a pooled effect
    // taken out of its pool), its old particles cleared.
    bool playOnEnable = false;
    float emitRadius = 0.0f;  // particles start anywhere inside this circle

    // --- Particles. Units are world units, or canvas pixels in screen space.
    float lifetimeMin = 0.5f, lifetimeMax = 1.0f;  // seconds
    float speedMin = 1.0f, speedMax = 2.0f;
    float direction = 90.0f;                 // degrees counter-clockwise from +x
    float spread = 360.0f;                   // degrees: the cone's full width around `direction`
    glm::vec2 gravity{0.0f};                 // acceleration, y up
    float drag = 0.0f;                       // share of the speed lost per second
    float startSize = 0.2f, endSize = 0.0f;  // diameter, scaled by the entity's scale in the world
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    float spinMin = 0.0f, spinMax = 0.0f;  // degrees per second (sprites)
    SpriteRef sprite;                      // none: a plain disc
    bool softDisc = false;                 // a disc fading to its rim: a glow rather than a dot
    bool unscaledTime = false;

    // World particles stay where they were emitted as the entity moves on; local ones move with it.
    bool worldSpace = true;
    // Over the UI: emitted from `screenPoint` in canvas pixels (origin bottom-left, y up, 1920 high)
    // and drawn in a screen layer at `screenLayerOrder` (the canvas draws at 100).
    bool screenSpace = false;
    glm::vec2 screenPoint{0.0f};
    int screenLayerOrder = 150;

    struct Particle {
        glm::vec2 position;  // world, entity-relative or canvas, by the space the effect is in
        glm::vec2 velocity;
        float age;
        float lifetime;
        float rotation;
        float spin;
    };

    // Starts a new cycle (with its burst). Playing an effect that plays restarts the cycle.
    void Play();
    // Stops emitting; the particles alive live out their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);
    // Screen space: moves the emitter to an output pixel (a camera's WorldToScreen) and plays.
    void PlayAtScreenPoint(glm::vec2 outputPixels);
    void SetScreenPointFromPixels(glm::vec2 outputPixels);

    // From Play until Stop, or until a non-looping effect's particles are all gone.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && (looping || cycleTime_ < duration); }
    int AliveCount() const { return alive_; }
    const Particle& ParticleAt(int index) const { return particles_[static_cast<std::size_t>(index)]; }

    // Advances the simulation; the frame calls it with its (scaled or unscaled) time.
    void Simulate(float seconds);

    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void Draw(Renderer& renderer, const Camera& camera) override;

protected:
    void DetachInstance() override;

private:
    void EnsureBuffer();
    void Spawn(Random& rng);
    void EnsureScreenLayer();
    void DrawScreen(Renderer& renderer);
    // Appends one particle's triangles to the batch; `at` and `sizePx` in output pixels.
    void AddShape(glm::vec2 at, float sizePx, float rotationDegrees, Color color, glm::vec2 uvMin,
                  glm::vec2 uvMax);
    void Flush(Renderer& renderer);
    glm::vec2 EmitterOrigin() const;
    float CanvasScale() const;

    std::vector<Particle> particles_;  // the first alive_ are live
    int alive_ = 0;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;  // fraction of a particle owed by the rate
    int screenLayer_ = 0;

    std::vector<Vertex> vertices_;  // one batch per draw, reused
    std::vector<int> indices_;
};

}  // namespace engine
