/*
 * Turns a motor's arm each frame and finds the neighbours it passes by comparing angles, without
 * relying on physics contacts. OnUpdate hands a step to TurnArm, which counts crossings and calls
 * Sweep; Sweep triggers the gear and starts a rotation walk from its cell. Two angles are kept
 * apart: armAngle_ places the arm, while currentAngle drives the meter and the revolution count.
 * RotationSpeed is derived from baseSpeed and the tuning data, and the timed local boost is
 * multiplied in only when the arm is turned.
 */
#include "game/board/gear_trigger.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"
#include "game/board/active_grid.h"
#include "game/board/gear_holder.h"
#include "game/core/pool_manager.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr double kPi = 3.14159265358979323846;

// How often an arm turning from a0 to a1 (degrees, unwrapped) points in direction d.
int Crossings(double a0, double a1, double d) {
    // Arriving at d counts and leaving it does not, so a frame that ends exactly on d and the next
    // one that starts there give one crossing together. From 350 to 370 with d = 0 this is
    // floor(1.03) - floor(0.97) = 1.
    if (a1 > a0) return static_cast<int>(std::floor((a1 - d) / 360.0) - std::floor((a0 - d) / 360.0));
    // The mirror image for backward turns, again counting arrival but not departure: from 10 to
    // -10 with d = 0 this is 1 - 0 = 1.
    if (a1 < a0) return static_cast<int>(std::ceil((a0 - d) / 360.0) - std::ceil((a1 - d) / 360.0));
    return 0;
}
}  // namespace

void GearTrigger::OnCreate() {
    // Has to be taken before ApplySpeedBoost overwrites RotationSpeed, or the boost would become
    // part of the base.
    baseSpeed = RotationSpeed;
    ApplySpeedBoost();
    SubscribeTuning();
}

// Called from OnCreate and again from OnStart, so a motor created before the game data is there
// still gets its subscription. The check on tuningSource_ keeps a repeated call from subscribing
// twice to the same data.
void GearTrigger::SubscribeTuning() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->gamedata || tuningSource_ == gm->gamedata) return;
    tuningSource_ = gm->gamedata;
    tuningOwner_ = gm;
    tuningSubscription_ = gm->gamedata->OnGameDataChanged.Subscribe(this, [this] { ApplySpeedBoost(); });
}

// The tuning subscription is owned by this motor, so it ends with it.
void GearTrigger::OnDestroy() {
    tuningSource_ = nullptr;
}

void GearTrigger::ApplySpeedBoost() {
    const GameManager* gm = GameManager::Instance();
    const float boost = gm && gm->gamedata ? gm->gamedata->gearSpeedPercentBoost : 0.0f;
    // Worked out from baseSpeed each time, so repeated calls do not pile up: base 100 with a boost
    // of 25 gives 125 however often this runs.
    RotationSpeed = baseSpeed * (1.0f + boost / 100.0f);
}

void GearTrigger::OnStart() {
    SubscribeTuning();
    ApplySpeedBoost();
    game::GearHolder* cell = GearHolder.Get();
    if (!cell) return;
    if (ActiveGridHolder* holder = ActiveGridHolder::Instance()) {
        if (ActiveGrid* grid = holder->GetCurrentGrid()) grid->AddTriggerHolder(cell);
    }
    // Neighbouring cells read this link in AlignGearWithNeighbors to take their direction from the
    // motor.
    cell->triggerIfApplicable = this;
    // The motor stands in for its cell's picture.
    cell->GetEntity().SetActive(false);
    GetEntity().SetPosition(cell->GetEntity().Position());
}

void GearTrigger::OnUpdate() {
    const GameManager* gm = GameManager::Instance();
    // While the battle is not running nothing moves, and the local boost's remaining time stands
    // still too.
    if (!gm || !gm->gameStarted || gm->gameOver || !TargetTransform) return;
    const float dt = GetRuntime().DeltaTime();
    const float m = SpeedBoostApplicable();
    // At speed 100 with a boost of 2 and a frame of 0.02 seconds the arm turns 4 degrees, while
    // the meter below advances by 2.
    TurnArm(RotationSpeed * m * dt);
    // The revolution meter runs at the motor's own speed: a local boost turns only the arm faster.
    currentAngle += std::abs(RotationSpeed) * dt;
    if (currentAngle >= 360.0f) {
        // The excess carries over into the next turn: 358 + 5 = 363 leaves 3 and adds one
        // revolution.
        currentAngle -= 360.0f;
        ++revolutions;
        if (GearImage* meter = progressImage.Get()) meter->fillAmount = 0.0f;
    }
    if (GearImage* meter = progressImage.Get()) meter->fillAmount = currentAngle / 360.0f;
    SpeedBoostSecondsLeft = std::max(0.0f, SpeedBoostSecondsLeft - dt);
}

float GearTrigger::ArmAngle() const {
    return GetEntity().Rotation() + static_cast<float>(armAngle_);
}

// Sweeps happen before armAngle_ is updated, so code called from a sweep still reads the old value
// from ArmAngle. Neighbours are handled in the order top, bottom, left, right, not in the order
// the arm reaches them.
void GearTrigger::TurnArm(float degrees) {
    const double base = GetEntity().Rotation();
    const double a0 = base + armAngle_;
    const double a1 = a0 + degrees;
    game::GearHolder* cell = GearHolder.Get();
    if (cell) {
        const glm::vec3 centre = GetEntity().Position();
        // The sensor on the arm's tip passes over each neighbouring cell where the arm points at it.
        for (game::GearHolder* n : cell->Neighbors()) {
            if (!n) continue;
            const glm::vec3 to = n->GetEntity().Position() - centre;
            // A neighbour at the motor's own position has no direction to cross.
            if (to.x == 0.0f && to.y == 0.0f) continue;
            const double d = std::atan2(static_cast<double>(to.y), static_cast<double>(to.x)) * 180.0 / kPi;
            // A long step may pass a cell more than once: a turn of 720 degrees sweeps each
            // neighbouring gear twice.
            for (int k = Crossings(a0, a1, d); k > 0; --k) Sweep(*n);
        }
    }
    armAngle_ = std::fmod(armAngle_ + degrees, 360.0);
    // fmod keeps the sign, so a backward step from 5 by 15 gives -10, which becomes 350.
    if (armAngle_ < 0.0) armAngle_ += 360.0;
    if (engine::Entity* arm = TargetTransform.Get()) arm->SetLocalRotation(static_cast<float>(armAngle_));
}

// An empty cell, or a gear not linked back to a holder, is passed over. The two nulls tell
// RotateGear to start a new walk with no sender.
void GearTrigger::Sweep(game::GearHolder& cell) {
    Gear* gear = cell.attachedGear.Get();
    if (!gear || !gear->attachedHolder) return;
    gear->OnRotationTriggered();
    cell.RotateGear(nullptr, nullptr);
}

float GearTrigger::SpeedBoostApplicable() const {
    return SpeedBoostSecondsLeft > 0.0f ? SpeedBoostMultiplier : 1.0f;
}

// A new boost replaces the running one and does not add to it: with 3 seconds left, a call for 5
// leaves 5.
void GearTrigger::ApplyLocalSpeedBoost(float seconds, float amount) {
    engine::Log::Info("Applying Speed up for {} seconds amount {}", seconds, amount);
    SpeedBoostSecondsLeft = seconds;
    SpeedBoostMultiplier = amount;
}

void GearTrigger::InitializeScale() {
    engine::Entity& e = GetEntity();
    auto& tweens = GetRuntime().Get<engine::Tweens>();
    // Ends a shrink that may still be running from ScaleAndKill, whose completion would otherwise
    // return the motor to the pool.
    tweens.KillTweensOf(&e);
    e.SetLocalScale(0.0f);
    engine::Ref<GearTrigger> self(this);
    tweens.Scale(&e, kGrownScale, kGrowSeconds).SetEase(engine::Ease::OutBack).OnComplete([self] {
        GearTrigger* t = self.Get();
        if (t && t->GearTriggerCheckerTransform)
            t->GearTriggerCheckerTransform->SetLocalPosition(kCheckerPosition);
    });
    // One random angle sets both the arm and the meter, so a start at 90 shows the meter a quarter
    // full and the first revolution is counted after 270 degrees more.
    const float start = GetRuntime().Rng("board").Range(0.0f, 360.0f);
    armAngle_ = start;
    if (engine::Entity* arm = TargetTransform.Get()) arm->SetLocalRotation(start);
    currentAngle = start;
    if (GearImage* meter = progressImage.Get()) meter->fillAmount = currentAngle / 360.0f;
}

// The motor goes back to the pool only once it has shrunk. The callback holds a reference that it
// checks, as the motor may be gone by then.
void GearTrigger::ScaleAndKill() {
    engine::Entity& e = GetEntity();
    auto& tweens = GetRuntime().Get<engine::Tweens>();
    tweens.KillTweensOf(&e);
    engine::Ref<GearTrigger> self(this);
    tweens.Scale(&e, 0.0f, kShrinkSeconds).OnComplete([self] {
        GearTrigger* t = self.Get();
        if (!t) return;
        if (PoolManager* pools = PoolManager::Instance()) {
            pools->ReturnGearTrigger(t);
        } else {
            t->GetEntity().SetActive(false);
        }
    });
}

// RotationSpeed and baseSpeed are left alone, so a reused motor keeps its tuning, while a local
// boost is not passed on.
void GearTrigger::OnPooled() {
    activeGears.clear();
    currentAngle = 0.0f;
    armAngle_ = 0.0;
    revolutions = 0;
    if (GearImage* meter = progressImage.Get()) meter->fillAmount = 0.0f;
    if (engine::Entity* arm = TargetTransform.Get()) arm->SetLocalRotation(0.0f);
    SpeedBoostSecondsLeft = 0.0f;
    SpeedBoostMultiplier = 1.0f;
    OnConnectionModified.Clear();
}

void GearTrigger::AddGear(Gear* gear) {
    if (!gear) return;
    for (auto& r : activeGears) {
        if (r.Get() == gear) return;
    }
    activeGears.emplace_back(gear);
}

// A gear that is not listed changes nothing; passing null drops the entries whose gear no longer
// exists.
void GearTrigger::RemoveGear(Gear* gear) {
    std::erase_if(activeGears, [gear](const engine::Ref<Gear>& r) { return r.Get() == gear; });
}

}  // namespace game
