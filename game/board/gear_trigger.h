// GearTrigger: a motor on a motor cell: its arm turns continuously, and each time the arm points at
// one of the four neighbouring cells the gear there is swept (its group charged, the board turned).
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/board/gear.h"

#include <vector>

namespace game {

class GearHolder;
class GearConnectionManager;

class GearTrigger : public engine::Component {
public:
    static constexpr float kGrownScale = 0.7875f;
    static constexpr float kGrowSeconds = 0.2f;
    static constexpr float kShrinkSeconds = 0.4f;
    static constexpr glm::vec3 kCheckerPosition{4.22f, 0.0f, 0.0f};  // on the arm, motor units

    engine::Ref<engine::Entity> TargetTransform;
    float RotationSpeed = 100.0f;  // degrees per second; the sign is the direction
    float baseSpeed = 100.0f;
    float currentAngle = 0.0f;  // degrees of the current revolution, 0 <= value < 360
    float SpeedBoostSecondsLeft = 0.0f;
    float SpeedBoostMultiplier = 1.0f;
    engine::Ref<engine::Entity> GearTriggerCheckerTransform;
    engine::Ref<game::GearHolder> GearHolder;
    engine::Ref<GearImage> progressImage;
    engine::Ref<GearConnectionManager> connectionManager;
    std::vector<engine::Ref<Gear>> activeGears;
    engine::Event<> OnConnectionModified;
    // Whole turns of the arm since it was handed out.
    int revolutions = 0;

    GearTrigger() = default;
    explicit GearTrigger(float rotationSpeed) : RotationSpeed(rotationSpeed), baseSpeed(rotationSpeed) {}

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void ApplyLocalSpeedBoost(float seconds, float amount);
    void ApplySpeedBoost();
    float SpeedBoostApplicable() const;
    virtual void InitializeScale();
    void ScaleAndKill();
    virtual void OnPooled();
    void AddGear(Gear* gear);
    void RemoveGear(Gear* gear);

    // Turns the arm by `degrees` and sweeps every neighbouring gear the arm passes over.
    void TurnArm(float degrees);
    // The arm's world angle in degrees.
    float ArmAngle() const;

private:
    void SubscribeTuning();
    void Sweep(game::GearHolder& cell);

    double armAngle_ = 0.0;  // local, kept in [0, 360)
    engine::Subscription tuningSubscription_;
    GameData* tuningSource_ = nullptr;
    engine::Ref<GameManager> tuningOwner_;
};

}  // namespace game
