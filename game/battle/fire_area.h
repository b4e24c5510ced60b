// FireArea: the burning patch a fire bomb leaves on the ground: everything that can be hit inside it
// burns at a rate per second of game time, step by physics step, until the patch goes out.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Collider;
class Entity;
class Runtime;
}  // namespace engine

namespace game {

class CharacterHandler;

class FireArea : public engine::Component {
public:
    engine::Ref<engine::Collider> areaCollider;
    float damagePerSecond = 0.0f;
    float duration = 0.0f;
    engine::Ref<CharacterHandler> owner;

    // Takes the circle of its object, or adds one, and makes it a trigger.
    void OnCreate() override;
    void Init(float radius, float dps, float duration, CharacterHandler* owner);
    // Per physics step, with that step's game time: the total per game second is the same at any speed.
    void OnTriggerStay(engine::Collider& other, float dt) override;
    void OnDisable() override;

private:
    engine::Routine BurnOut(float seconds);
    void TakeOut();

    bool burning_ = false;
};

// A fire patch ready for the fire-effect pool: a kinematic body (a pooled patch is moved by code and
// must still meet the huts, which stand on static bodies), its trigger and its flames. Patches overlap
// one another a lot: as kinematic bodies those pairs never reach Box2D's contact list.
engine::Entity* MakeFireAreaObject(engine::Runtime& runtime);

}  // namespace game
