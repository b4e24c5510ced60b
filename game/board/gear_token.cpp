/*
 * Takes a token from its fall, along the waypoint path, to its effect and back to the pool.
 * InitData notes the gear and batch, the pipe's trigger starts Run, and the finished path calls
 * OnPathComplete, which fires the gun or applies the perk if the gear still qualifies. Arrival, an
 * expired lifetime and missing waypoints all leave through ReturnToPool. OnPooled then undoes what
 * the run changed, so that the next use starts with a falling body, no owner and no listeners.
 */
#include "game/board/gear_token.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/tween/tweens.h"
#include "game/battle/battle_layers.h"
#include "game/battle/character_handler.h"
#include "game/battle/guns_handler.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"
#include "game/core/game_manager.h"
#include "game/core/pool_manager.h"

#include <glm/geometric.hpp>

namespace game {

void GearToken::OnCreate() {
    if (!body) body = GetEntity().GetComponent<engine::RigidBody2D>();
    // Run stores every waypoint but the first, so paths of up to nine waypoints fit without the
    // list growing.
    pathScratch_.reserve(8);
}

// With a null gear just the owner and batch are recorded, and the type and sprite stay as they
// were.
void GearToken::InitData(Gear* from, int count) {
    owner = from;
    batchCount = count;
    if (!from) return;
    PoolManager* pools = PoolManager::Instance();
    // Gears are pooled, so the same pointer may later stand for another gear. This count is
    // compared again in OwnerStillOnBoard to tell the two apart.
    ownerHandOut_ = pools ? pools->GearHandOuts(from) : 0;
    gearType = from->gearType;
    perkType = from->perkType;
    if (from->gearType == GearType::Weapon) {
        weaponType = from->weaponType;
        // A bare record with only type and weapon filled in, used to look up the weapon's data. If
        // none is found the sprite is left unchanged.
        GearData probe;
        probe.type = GearType::Weapon;
        probe.WeaponType = from->weaponType;
        if (const WeaponData* weapon = probe.WeaponData()) sprite = weapon->BulletSprite(from->gearLevel);
    } else if (from->gearType == GearType::Perk) {
        GearData probe;
        probe.type = GearType::Perk;
        probe.PerkType = from->perkType;
        if (const PerkData* perk = probe.PerkData())
            sprite = perk->GearSprite.empty() ? perk->icon : perk->GearSprite;
    }
}

// Old routines are stopped first, so that one lifetime clock runs for each activation.
void GearToken::OnEnable() {
    StopAllRoutines();
    StartRoutine(Lifetime(maxLifetime));
}

void GearToken::OnDisable() {
    moveTween.Kill();
    StopAllRoutines();
}

// Run does not stop this clock, so the fall and the glide together have to fit into the given
// seconds; otherwise the token is pooled before it arrives.
engine::Routine GearToken::Lifetime(float seconds) {
    co_await engine::Wait(seconds);
    // A token that never found the pipe (or lost its path) does not lie about for ever.
    if (GetEntity().ActiveInHierarchy()) ReturnToPool();
}

// Launched lets the first touch of the pipe start the path and ignores later ones until the token
// has been pooled.
void GearToken::OnTriggerEnter(engine::Collider& other) {
    if (Launched || !other.CompareTag(kPipeTag)) return;
    // Marked first: a token sent back for want of waypoints is reset by its pool.
    Launched = true;
    Run(kPathSeconds, engine::Ease::Linear);
}

// Needs a GameManager with at least two waypoints, all of them still alive. Otherwise the token is
// pooled straight away and neither OnArrived nor OnFired is raised.
void GearToken::Run(float pathDuration, engine::Ease ease) {
    const GameManager* gm = GameManager::Instance();
    bool complete = gm && gm->pathPoints.size() >= 2;
    for (std::size_t i = 0; complete && i < gm->pathPoints.size(); ++i)
        complete = static_cast<bool>(gm->pathPoints[i]);
    if (!complete) {
        engine::Log::Error("Waypoints missing");
        ReturnToPool();
        return;
    }
    moveTween.Kill();
    // From here the path moves it: it leaves the physics world until it is pooled again.
    if (engine::RigidBody2D* b = body.Get()) {
        b->SetVelocity(glm::vec2(0.0f));
        b->SetSimulated(false);
    }
    engine::Entity& e = GetEntity();
    auto& tweens = GetRuntime().Get<engine::Tweens>();
    engine::Sequence sequence = tweens.NewSequence();
    // The path is laid out in the token's parent, which the battle carries along with the camera and
    // the pipe: a token on its way keeps to the pipe while the battlefield scrolls.
    const engine::Entity* parent = e.Parent();
    // The parent is captured once and all points are converted into its space now, so the token
    // must keep the same parent until the path ends.
    auto local = [parent](glm::vec3 world) { return parent ? parent->InverseTransformPoint(world) : world; };
    const glm::vec3 first = local(gm->pathPoints.front()->Position());
    const glm::vec3 offset = first - e.LocalPosition();
    // The comparison uses the squared distance, so 0.0001 means 0.01 units; a token closer than
    // that skips the lead-in. With the lead-in, a run started at the pipe lasts 0.15 + 0.8 = 0.95
    // seconds.
    if (glm::dot(offset, offset) > 0.0001f) {
        sequence.Append(tweens.LocalMove(&e, first, kToFirstWaypointSeconds).SetEase(engine::Ease::OutQuad));
    }
    pathScratch_.clear();
    // Starts at index 1 because the token already stands at waypoint 0 by then: five waypoints
    // give four path points.
    for (std::size_t i = 1; i < gm->pathPoints.size(); ++i)
        pathScratch_.push_back(local(gm->pathPoints[i]->Position()));
    engine::PathOptions options;
    options.samplesPerSegment = kSamplesPerSegment;
    options.space = engine::PathSpace::Local;
    options.lookAhead = kLookAhead;
    sequence.Append(tweens.Path(&e, pathScratch_, pathDuration, options).SetEase(ease));
    sequence.SetTarget(this);
    sequence.OnComplete([this] { OnPathComplete(); });
    // Kept so that OnDisable and OnPooled can stop the movement when the token is switched off
    // early.
    moveTween = sequence;
}

bool GearToken::OwnerStillOnBoard() const {
    Gear* g = owner.Get();
    if (!g || !g->GetEntity().ActiveInHierarchy()) return false;
    const GearHolder* holder = g->attachedHolder.Get();
    // Both links have to agree. DetachGear and DestroyGear clear them, so a token already on its
    // way does nothing once its gear has been lifted or destroyed.
    if (!holder || holder->attachedGear.Get() != g) return false;
    const PoolManager* pools = PoolManager::Instance();
    return !pools || pools->GearHandOuts(g) == ownerHandOut_;
}

void GearToken::OnPathComplete() {
    moveTween = {};  // it is completing: nothing left to kill
    // Switching off runs OnDisable, which kills moveTween; the handle is emptied beforehand so
    // that the sequence running this callback is not killed from within.
    GetEntity().SetActive(false);
    if (OwnerStillOnBoard()) {
        Gear* g = owner.Get();
        if (g->gearType == GearType::Perk) {
            g->ApplyPerkEffect();
        } else {
            const GameManager* gm = GameManager::Instance();
            const UnifiedCharacterHandler* player = gm ? gm->playerCH.Get() : nullptr;
            // Without a player or a gun the batch is dropped and OnFired stays silent, though the
            // token still counts as arrived.
            if (GunsHandler* gun = player ? player->gunHandler.Get() : nullptr) {
                gun->FireDynamic(g, batchCount);
                OnFired.Raise(this);
            }
        }
    }
    // Raised before pooling, because OnPooled clears the owner, the batch count and the listeners
    // themselves.
    OnArrived.Raise(this);
    ReturnToPool();
}

void GearToken::ReturnToPool() {
    PoolManager* pools = PoolManager::Instance();
    if (pools && pools->DynamicBulletPool) {
        pools->DynamicBulletPool->Return(this);
    } else {
        // With no pool to take it back, the token resets itself and is only switched off.
        OnPooled();
        GetEntity().SetActive(false);
    }
}

void GearToken::OnPooled() {
    moveTween.Kill();
    Launched = false;
    StopAllRoutines();
    batchCount = 1;
    owner.Reset();
    ownerHandOut_ = 0;
    sprite.clear();
    // Listeners belong to one flight; if they were kept, they would also hear the token's next
    // one.
    OnArrived.Clear();
    OnFired.Clear();
    // Back to a falling body for its next release.
    if (engine::RigidBody2D* b = body.Get()) {
        b->SetSimulated(true);
        b->SetVelocity(glm::vec2(0.0f));
        b->SetAngularVelocity(0.0f);
    }
}

GearToken* MakeGearTokenObject(engine::Runtime& runtime) {
    engine::Entity* root = runtime.CreateEntity("DynamicBullet");
    root->SetLayer(battle_layers::kToken);
    engine::BodyDef def;
    def.type = engine::BodyType::Dynamic;
    def.fixedRotation = true;  // it keeps the tilt it left the gear with
    // Added before the GearToken, whose OnCreate looks for the body on its entity.
    root->AddComponent<engine::RigidBody2D>(def);
    root->AddComponent<engine::Collider>(engine::ColliderDef::Circle(GearToken::kRadius).Trigger());
    return root->AddComponent<GearToken>();
}

engine::Entity* MakePipeIntake(engine::Runtime& runtime, glm::vec2 centre, glm::vec2 size,
                               engine::Entity* parent) {
    engine::Entity* intake = runtime.CreateEntity("PipeIntake", parent);
    // OnTriggerEnter compares this tag; without it tokens would pass the intake and fall until
    // their lifetime ran out.
    intake->SetTag(GearToken::kPipeTag);
    intake->SetLayer(battle_layers::kPipe);
    intake->SetPosition(glm::vec3(centre, 0.0f));
    intake->AddComponent<engine::Collider>(engine::ColliderDef::Box(size).Trigger());
    return intake;
}

}  // namespace game
