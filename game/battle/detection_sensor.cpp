/*
 * Turns contacts with the sight circle into enter and leave reports to the owning fighter. Init
 * has to run first, since a contact is dropped while no fighter is set. Entry and exit find the
 * target behind a collider in the same way, so both reports name the same object.
 */
#include "game/battle/detection_sensor.h"

#include "engine/physics/collider.h"
#include "game/battle/character_handler.h"

namespace game {

namespace {

// The target a collider stands for: the IDamagable on its object, or on the object it belongs to.
IDamagable* DamagableBehind(const engine::Collider& collider) {
    return collider.GetEntity().GetComponentInParent<IDamagable>();
}

}  // namespace

void DetectionSensor::Init(CharacterHandler* handler) {
    characterHandler = handler;
    // A null handler still replaces the stored one, which silences the sensor; the circle keeps
    // its last size.
    if (!handler) return;
    const float radius = handler->buffsAndParams.SightRadius;
    if (engine::Collider* circle = detectionCollider.Get()) {
        circle->Reshape(engine::ColliderDef::Circle(radius, circle->Offset()));
    }
    if (engine::Entity* range = rangeVisualizer.Get()) {
        // The scale is a diameter: a sight radius of 3 gives 6 by 6.
        range->SetLocalScale(glm::vec3(2.0f * radius, 2.0f * radius, 0.0f));
    }
}

void DetectionSensor::SwitchCollider(bool isActive) {
    if (engine::Collider* circle = detectionCollider.Get()) circle->SetEnabled(isActive);
}

void DetectionSensor::OnTriggerEnter(engine::Collider& other) {
    CharacterHandler* handler = characterHandler.Get();
    IDamagable* seen = DamagableBehind(other);
    // The fighter must not report itself when its own collider touches its circle.
    if (!handler || !seen || seen == handler) return;
    handler->OpponentEnteredInSight(seen);
}

void DetectionSensor::OnTriggerExit(engine::Collider& other) {
    CharacterHandler* handler = characterHandler.Get();
    IDamagable* gone = DamagableBehind(other);
    if (!handler || !gone || gone == handler) return;
    handler->OpponentRemovedFromSight(gone);
}

}  // namespace game
