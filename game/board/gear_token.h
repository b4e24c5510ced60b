// GearToken: the token a fired gear releases. It falls from the gear as a physics body until it meets
// the pipe's intake, then glides along the session's waypoint path to the player's fighter; there a
// weapon token makes the fighter's gun fire its batch and a perk token applies its perk, as long as
// the gear that released it still stands on the board.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/ease.h"
#include "game/battle/bullets.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class Entity;
class RigidBody2D;
class Runtime;
}  // namespace engine

namespace game {

class Gear;

class GearToken : public DynamicBullet {
public:
    static constexpr float kPathSeconds = 0.8f;
    static constexpr float kToFirstWaypointSeconds = 0.15f;
    static constexpr float kLookAhead = 0.01f;  // of the path, for facing along it
    static constexpr int kSamplesPerSegment = 10;
    static constexpr float kRadius = 0.1f;  // world units
    static constexpr const char* kPipeTag = "Pipe";

    GearType gearType = GearType::Weapon;
    PerkType perkType = PerkType::Health;
    SpriteName sprite;
    engine::Ref<engine::RigidBody2D> body;
    // The end of the path was reached, whatever became of the gear meanwhile.
    engine::Event<GearToken*> OnArrived;
    // The fighter's gun was given this token's batch.
    engine::Event<GearToken*> OnFired;

    // Remembers the gear and dresses the token as its weapon's shot or its perk; `count` is the batch.
    void InitData(Gear* from, int count);
    void Run(float pathDuration, engine::Ease ease);
    void OnPathComplete();
    // The releasing gear still stands on the board as that very gear (not sold, merged away, or
    // handed out again as another).
    bool OwnerStillOnBoard() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnPooled() override;

private:
    engine::Routine Lifetime(float seconds);
    void ReturnToPool();

    std::uint64_t ownerHandOut_ = 0;
    std::vector<glm::vec3> pathScratch_;  // the path's points, kept between runs
};

// A token ready for the token pool: a falling body with a small trigger on the token layer.
GearToken* MakeGearTokenObject(engine::Runtime& runtime);
// The pipe's intake: the trigger (tagged "Pipe", on the pipe layer) that sends tokens along the path.
engine::Entity* MakePipeIntake(engine::Runtime& runtime, glm::vec2 centre, glm::vec2 size,
                               engine::Entity* parent = nullptr);

}  // namespace game
