// The cup toy: CupHandler tips a cup while it is held and pours balls from it, and follows the touch
// sideways; BallUnparenter lets go of every ball that leaves its area; ChildCountDisplay counts what
// its object holds.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"

#include <functional>
#include <string>

namespace engine {
class Collider;
class Runtime;
}  // namespace engine

namespace game {

class CupHandler : public engine::Component {
public:
    static constexpr float kPouringAngle = -90.0f;  // degrees about the screen axis

    // Makes one ball; the cup places it.
    std::function<engine::Entity*(engine::Runtime&)> ballTemplate;
    float spawnInterval = 0.5f;  // seconds between two balls while pouring
    float rotationSpeed = 5.0f;  // share of the way to the target angle per second
    float xOffset = 0.0f;        // world units between the touch and the cup
    engine::Ref<engine::Entity> ballSpawnPos;
    bool isTouching = false;
    float originalRotation = 0.0f;
    float spawnTimer = 0.0f;

    void OnStart() override;
    void OnUpdate() override;

private:
    void SpawnBall();
};

class BallUnparenter : public engine::Component {
public:
    void OnTriggerExit(engine::Collider& other) override;
};

class ChildCountDisplay : public engine::Component {
public:
    int ChildCount() const;
    int NumberOfChildren() const { return ChildCount(); }
    // "Number of Children: N", also written to the log.
    std::string DisplayChildCount() const;
};

}  // namespace game
