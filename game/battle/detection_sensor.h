// DetectionSensor: a fighter's sight: a circle trigger that reports opponents coming into and going out
// of view to its fighter, which keeps them in its opponents-in-sight list.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace engine {
class Collider;
}

namespace game {

class CharacterHandler;

class DetectionSensor : public engine::Component {
public:
    engine::Ref<CharacterHandler> characterHandler;
    engine::Ref<engine::Collider> detectionCollider;  // a circle trigger
    engine::Ref<engine::Entity> rangeVisualizer;      // optional: scaled to the sight circle

    // Remembers the fighter and gives the circle the fighter's sight radius.
    void Init(CharacterHandler* handler);
    // Off: the circle leaves the world and every opponent in it goes out of sight.
    void SwitchCollider(bool isActive);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
