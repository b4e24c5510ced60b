/*
 * Runs a fighter's life in battle: set-up from its record, a frame step, damage, status effects,
 * death and reuse through a pool. In each frame CheckTransitions picks the target and the state
 * from the sight list, then ExecuteState moves, holds or attacks. Hits and damage over time both
 * end in CharacterDied, which acts once per life because IsCharacterAlive guards it. The same flag
 * makes InitCharacter ignore a living fighter, so the pool callbacks clear it.
 * UnifiedCharacterHandler adds the enemy's record and look, and CharacterHandlerPool hands the
 * enemies out.
 */
#include "game/battle/character_handler.h"

#include "game/battle/skin_manager.h"
#include "game/shell/camera_controller.h"
#include "game/shell/perks_visualizer.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/tween/tweens.h"
#include "game/battle/battle_layers.h"
#include "game/battle/character_canvas.h"
#include "game/battle/detection_sensor.h"
#include "game/battle/fighter_animator.h"
#include "game/battle/guns_handler.h"
#include "game/battle/hit_punch.h"
#include "game/battle/ux_manager.h"
#include "game/battle/wave_manager.h"
#include "game/content/game_content.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/core/pool_manager.h"
#include "game/economy/coins_manager.h"
#include "game/retention/mission_types.h"
#include "game/shell/audio_manager.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kPopInSeconds = 0.4f;
constexpr float kFaceLeftSeconds = 0.3f;
constexpr float kKnockbackSeconds = 0.1f;
constexpr float kDeathParticleSeconds = 10.0f;
constexpr float kWalkingSpeed = 0.1f;  // world units per second above which the walk pose shows
constexpr float kHealAndResetShare = 2.0f;
constexpr float kMergeHealthShare = 0.7f;
constexpr float kMergeAttackShare = 0.5f;
constexpr float kShortest = 0.00001f;
// Keeps the knockback division away from zero when scaleFactor is 0.
constexpr float kMinScaleFactor = 0.001f;
// Damage over time adds up frame times in single precision; this slack keeps the sum of sixty 1/60 s
// frames from falling a hair short of one second and costing an extra tick.
constexpr float kTimeSlack = 1e-4f;
constexpr std::size_t kSightReserve = 16;

// A vector shorter than kShortest gives zero instead of being divided by its length, so a fighter
// standing exactly on its target gets no direction rather than a NaN position.
glm::vec2 UnitOrZero(glm::vec2 v) {
    const float length = glm::length(v);
    return length < kShortest ? glm::vec2(0.0f) : v / length;
}

void Play(SoundType sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound, 1.0f);
}

void ReportMission(MissionTypesEnum kind, int count, std::optional<int> context = std::nullopt) {
    if (MissionTypes* missions = MissionTypes::Instance()) missions->InvokeMission(kind, count, context);
}

// The effect is passed as a pointer to member, so one helper serves each effect of the set; a
// fighter without the set plays nothing.
void PlayEffect(const engine::Ref<UXmanager>& ux, engine::Ref<engine::ParticleEffect> UXmanager::*effect) {
    if (UXmanager* set = ux.Get()) UXmanager::PlayIfIdle(set->*effect);
}
void StopEffect(const engine::Ref<UXmanager>& ux, engine::Ref<engine::ParticleEffect> UXmanager::*effect) {
    if (UXmanager* set = ux.Get()) UXmanager::StopAndClear(set->*effect);
}

void SetShownRef(const engine::Ref<engine::Entity>& entity, bool shown) {
    if (engine::Entity* e = entity.Get()) e->SetActive(shown);
}

// Null when the game manager, its wave manager or the wave is missing; KillCoins then counts the
// wave's buff as 100 percent.
const Wave* CurrentWave() {
    const GameManager* gm = GameManager::Instance();
    const WaveManager* waves = gm ? gm->waveManager.Get() : nullptr;
    return waves ? waves->GetCurrentWave() : nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------------------ lifecycle

void CharacterHandler::OnCreate() {
    if (!rb) rb = GetEntity().GetComponent<engine::RigidBody2D>();
    // Hidden by zero scale until OnStart grows it, so the fighter does not flash at full size
    // first.
    if (engine::Entity* visual = VisualTransform.Get()) visual->SetLocalScale(0.0f);
    opponentsInSight.reserve(kSightReserve);
}

void CharacterHandler::OnStart() {
    // Looked up again because the body may have been added after the handler, as AddFighterParts
    // does.
    if (!rb) rb = GetEntity().GetComponent<engine::RigidBody2D>();
    lastPosition = Position2D();
    if (engine::Entity* visual = VisualTransform.Get()) {
        visual->SetLocalScale(0.0f);
        GetRuntime().Get<engine::Tweens>().Scale(visual, 1.0f, kPopInSeconds).SetEase(engine::Ease::OutQuad);
    }
    // Does nothing for a fighter that InitializeState has already brought to life, so its stats
    // are not rebuilt.
    InitCharacter(0);
    // Starts full, so the first attack comes on the first frame in reach instead of a whole
    // interval later. It must follow InitCharacter, which sets TimeBetweenAttacks.
    attackTimer = buffsAndParams.TimeBetweenAttacks;
    SetShownRef(iceSprite, false);
}

void CharacterHandler::RefreshStats() {}

// Begins a life: team and stats first, then the alive flag and the state, then the sensor, canvas
// and gun that work with them. A call on a living fighter changes nothing.
void CharacterHandler::InitCharacter(int level) {
    if (IsCharacterAlive) return;
    if (characterData) {
        combatType = characterData->combatType;
        characterTeam = characterData->CharacterTeam;
        OpponentLayerMask = characterData->OpponentLayerMask;
        shootableType = characterData->ShootableType;
        buffsAndParams = BuffsAndParams(characterData, level);
    } else {
        // A fighter placed without its record still fights on the record's defaults; the session's
        // own fighter is the player's whatever its fields say.
        const GameManager* gm = GameManager::Instance();
        if (gm && gm->playerCH.Get() == this) characterTeam = CharacterTeam::PlayerTeam;
        buffsAndParams = BuffsAndParams{};
        buffsAndParams.level = level;
    }
    RefreshStats();
    IsCharacterAlive = true;
    // Depends on characterTeam being settled above: enemies set off at once, the player's fighter
    // waits for a target.
    currentState = isPlayerTeam() ? CharacterState::Idle : CharacterState::Move;
    if (DetectionSensor* sensor = detectionSensor.Get()) {
        sensor->Init(this);
        sensor->SwitchCollider(!detectionInactiveAtStart);
    }
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->InitCanvas(this);
    if (GunsHandler* gun = gunHandler.Get()) gun->characterHandler = this;
    EnableBody();
    if (CharacterCanvas* canvas = characterCanvas.Get()) {
        canvas->RefreshHealthUI();
        canvas->RefreshArmourUI();
    }
}

// Wipes what the last life left behind but starts no new one. The fighter stays not alive, with
// its sensor off, until InitCharacter runs, and that would return at once if the flag were still
// set.
void CharacterHandler::InitPoolObj(PoolHandle<CharacterHandler> pool) {
    poolableRef = std::move(pool);
    ResetEffects();
    ResetAnimator();
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->visible = true;
    if (PerksVisualizer* labels = Labels()) labels->DeactivateAllTexts();
    EnableBody();
    if (DetectionSensor* sensor = detectionSensor.Get()) sensor->SwitchCollider(false);
    currentTarget.Reset();
    ClearSight();
    IsCharacterAlive = false;
    currentState = CharacterState::Idle;
}

void CharacterHandler::OnPooled() {
    // Routines and delayed calls stop first, so that a burn or a pending shot cannot act on a
    // fighter waiting in the pool or on its next life.
    StopAllRoutines();
    CancelAllCalls();
    ResetEffects();
    ResetAnimator();
    if (PerksVisualizer* labels = Labels()) labels->DeactivateAllTexts();
    currentTarget.Reset();
    ClearSight();
    IsCharacterAlive = false;
    currentState = CharacterState::Dead;
    DisableBody();
    if (DetectionSensor* sensor = detectionSensor.Get()) sensor->SwitchCollider(false);
}

// ------------------------------------------------------------------------------------------ the frame

void CharacterHandler::OnUpdate() {
    if (!IsCharacterAlive || currentState == CharacterState::Dead) return;
    // A frozen or pushed fighter skips choosing as well as acting: its attack timer stands still
    // and its walk flag keeps its last value until it is released.
    if (isFrozen || isKnockedBack) {
        HoldPosition();
        return;
    }
    CheckTransitions();
    ExecuteState();
    if (rb) {
        const glm::vec2 now = Position2D();
        const float dt = GetRuntime().DeltaTime();
        // At time scale 0 nothing moves: no walk, and no division by a zero frame.
        const bool walking = dt > 0.0f && glm::length(now - lastPosition) / dt > kWalkingSpeed;
        if (engine::Animator* anim = animator.Get()) anim->SetBool(fighter_anim::kWalk, walking);
        lastPosition = now;
    }
}

// The two sides choose differently. An enemy takes the front of the sight list anew each frame, so
// a target gained by touch or by being hit lasts only while nobody is in sight. The player's
// fighter keeps its target while that lives and then takes the nearest.
void CharacterHandler::CheckTransitions() {
    // Must come first: it removes references to vanished opponents, so the front of a non-empty
    // list is a real object.
    PruneSight();
    if (!isPlayerTeam()) {
        if (opponentsInSight.empty()) {
            // Nobody in sight: a live target (a melee contact, an attacker) is kept and chased; without
            // one the enemy walks on rather than measuring the distance to nobody.
            if (!currentTarget || !currentTarget->isAlive()) {
                currentTarget.Reset();
                currentState = CharacterState::Move;
                return;
            }
        } else {
            currentTarget = opponentsInSight.front().Get();
        }
    } else {
        if (!currentTarget || !currentTarget->isAlive()) currentTarget = closestEnemy();
        if (!currentTarget) {
            currentState = CharacterState::Idle;
            return;
        }
    }
    // DetectionRadius serves as the attack reach, measured with depth included. A target exactly
    // at the radius is attacked: with a radius of 1, distance 1 attacks and 1.1 moves.
    const glm::vec3 to = currentTarget->Transform().Position() - GetEntity().Position();
    currentState =
        glm::length(to) <= buffsAndParams.DetectionRadius ? CharacterState::Attack : CharacterState::Move;
}

void CharacterHandler::ExecuteState() {
    switch (currentState) {
        case CharacterState::Idle:
            HandleIdleState();
            break;
        case CharacterState::Move:
            HandleMoveState();
            break;
        case CharacterState::Attack:
            HandleAttackState();
            break;
        case CharacterState::Dead:
            HandleDeathState();
            break;
    }
}

void CharacterHandler::HandleIdleState() {
    HoldPosition();
}

void CharacterHandler::HandleMoveState() {
    engine::RigidBody2D* body = rb.Get();
    if (!body) return;
    IDamagable* target = currentTarget.Get();
    // An enemy without a target walks along constantMovementDirection; the player's fighter
    // without one has nowhere to go and falls back to Idle.
    if (!isPlayerTeam() || target) {
        const glm::vec2 here = Position2D();
        const glm::vec2 direction = target ? UnitOrZero(glm::vec2(target->Transform().Position()) - here)
                                           : UnitOrZero(constantMovementDirection);
        // The direction has length 1 or 0, so WalkSpeed is in world units per second: a speed of 3
        // over a 1/60 s frame moves 0.05 units.
        body->MovePosition(here + direction * buffsAndParams.WalkSpeed * GetRuntime().DeltaTime());
        FlipCharacter();
    } else {
        currentState = CharacterState::Idle;
    }
}

void CharacterHandler::HandleAttackState() {
    HoldPosition();
    // Time counts only in the Attack state; walking towards a target does not charge the next
    // attack.
    attackTimer += GetRuntime().DeltaTime();
    if (attackTimer >= buffsAndParams.TimeBetweenAttacks) {
        AttackTarget();
        // Restarts from 0 without carrying the excess over, so an interval of 1 s with frames of
        // 0.3 s attacks every 1.2 s.
        attackTimer = 0.0f;
    }
}

// CharacterDied returns at once for a fighter that is no longer alive, so coming here repeatedly
// does not pay out twice.
void CharacterHandler::HandleDeathState() {
    CharacterDied();
}

void CharacterHandler::AttackTarget() {
    if (IsShooter()) {
        // The shooter's hands throw; the gun releases the shot a moment later, when the throw lets go.
        SetAnimTrigger(GetTriggerNameForShootableType());
        if (gunHandler) {
            CallLater("ReleaseShot", kShotReleaseSeconds, [this] {
                // The fighter may die between the throw and the release, as death does not cancel
                // this call; the shot is then dropped.
                if (!IsCharacterAlive) return;
                if (GunsHandler* gun = gunHandler.Get()) gun->FireEnemy();
            });
        }
        return;
    }
    SetAnimTrigger(fighter_anim::kAttack);
    if (IDamagable* target = currentTarget.Get()) {
        // Passing itself lets the victim turn on this fighter and lets lifesteal heal it.
        target->TakeDamage(buffsAndParams.AttacksDamage, this, false, WeaponType::Melee);
    }
}

// Stone and TNT share the throwing pose, and types without a case of their own use the firing
// pose.
std::string_view CharacterHandler::GetTriggerNameForShootableType() const {
    switch (shootableType) {
        case WeaponType::Arrow:
            return fighter_anim::kArrow;
        case WeaponType::Stone:
        case WeaponType::TNT:
            return fighter_anim::kThrow;
        default:
            return fighter_anim::kFire;
    }
}

// Faces by the sign of the x scale: with a scaleFactor of 1.2, left is -1.2 and right is 1.2. The
// y and z scales stay as they are. A target at the very same x counts as being on the right.
void CharacterHandler::FlipCharacter() {
    IDamagable* target = currentTarget.Get();
    // Without a target the player's fighter keeps facing the way it did.
    if (isPlayerTeam() && !target) return;
    const bool faceLeft = target ? target->Transform().Position().x < GetEntity().Position().x
                                 : constantMovementDirection.x < 0.0f;
    engine::Entity& e = GetEntity();
    glm::vec3 scale = e.LocalScale();
    scale.x = faceLeft ? -scaleFactor : scaleFactor;
    e.SetLocalScale(scale);
}

void CharacterHandler::OnCollisionEnter(engine::Collider& other) {
    if (combatType != CombatType::Melee) return;
    // These are the tags AddFighterParts gives the two teams; a change there has to be made here
    // too.
    const std::string_view opponentTag = isPlayerTeam() ? "Enemy" : "Player";
    if (!other.CompareTag(opponentTag)) return;
    // The collider may sit on a child object, so the opponent is looked for up the hierarchy.
    if (IDamagable* opponent = other.GetEntity().GetComponentInParent<IDamagable>()) currentTarget = opponent;
}

// ------------------------------------------------------------------------------------------ sight

void CharacterHandler::OpponentEnteredInSight(IDamagable* opponent) {
    if (!opponent) return;
    PruneSight();
    // Each opponent stands in the list once; a repeated report is ignored and keeps its old place.
    if (std::any_of(opponentsInSight.begin(), opponentsInSight.end(),
                    [&](const DamagableRef& r) { return r == opponent; })) {
        return;
    }
    // The list holds fighters before huts, each group in order of arrival. With [A, hut] in sight,
    // a new fighter B gives [A, B, hut]. As enemies attack the front entry, they turn to a hut
    // only when no fighter is in the list.
    if (opponent->IsSpawnerHut()) {
        opponentsInSight.emplace_back(opponent);
        return;
    }
    auto firstHut = std::find_if(opponentsInSight.begin(), opponentsInSight.end(),
                                 [](const DamagableRef& r) { return r && r->IsSpawnerHut(); });
    // Without a hut the search gives the end of the list, so the fighter is appended.
    opponentsInSight.insert(firstHut, DamagableRef(opponent));
}

void CharacterHandler::OpponentRemovedFromSight(IDamagable* opponent) {
    std::erase_if(opponentsInSight, [&](const DamagableRef& r) { return !r || r == opponent; });
    // Only the one who left is dropped as target; the next CheckTransitions looks for another.
    if (currentTarget == opponent) currentTarget.Reset();
}

// The nearest living fighter wins over a hut at whatever distance: a fighter 5 away is taken
// before a hut 1 away. The nearest hut is the fallback, and null means nobody is left alive.
IDamagable* CharacterHandler::closestEnemy() const {
    const glm::vec3 here = GetEntity().Position();
    IDamagable* nearest = nullptr;
    IDamagable* nearestHut = nullptr;
    float best = 0.0f;
    float bestHut = 0.0f;
    for (const DamagableRef& ref : opponentsInSight) {
        IDamagable* o = ref.Get();
        if (!o || !o->isAlive()) continue;
        const glm::vec3 d = o->Transform().Position() - here;
        // Squared distances rank the same as real ones and save the square root.
        const float squared = glm::dot(d, d);
        if (o->IsSpawnerHut()) {
            if (!nearestHut || squared < bestHut) {
                nearestHut = o;
                bestHut = squared;
            }
        } else if (!nearest || squared < best) {
            nearest = o;
            best = squared;
        }
    }
    return nearest ? nearest : nearestHut;
}

// Removes only opponents whose object is gone. Dead ones that still exist stay in the list, so
// closestEnemy tests isAlive itself.
void CharacterHandler::PruneSight() {
    std::erase_if(opponentsInSight, [](const DamagableRef& r) { return !r; });
}

void CharacterHandler::ClearSight() {
    opponentsInSight.clear();
}

// ------------------------------------------------------------------------------------------ damage

void CharacterHandler::TakeDamage(float damageValue, CharacterHandler* attacker, bool critical,
                                  std::optional<WeaponType> weaponType) {
    // Recorded before the miss and armour tests, so even a hit without effect counts. DrainHealth
    // leaves it alone, so a kill by poison or fire is credited to the weapon that hit last.
    lastHitWeapon = weaponType;
    // A fighter turns on its attacker only when it has no target yet.
    if (!currentTarget && attacker && attacker->isAlive()) currentTarget = attacker;

    BuffsAndParams& stats = buffsAndParams;
    // No draw at all without a miss chance: a fighter without the powerup leaves the stream alone. The
    // draw may be exactly 1, so a full chance misses without asking it.
    const float miss = stats.EnemyMissChancePercent;
    // With a chance of 30, a draw of 0.25 gives 25 and misses, while 0.45 gives 45 and hits.
    if (miss >= 100.0f || (miss > 0.0f && miss > GetRuntime().Rng("combat").Value() * 100.0f)) {
        if (PerksVisualizer* labels = Labels()) labels->TriggerPerk(ShowPerk::Miss);
        Play(SoundType::ZombieImpact);
        return;
    }

    // The reduction comes before the armour: a hit of 50 with 20 percent reduction becomes 40, and
    // armour of 15 then leaves 25 for the health.
    float dmg = damageValue * (1.0f - stats.DamageReductionPercent / 100.0f);
    if (stats.Armour > 0.0f) {
        // Armour that covers the whole hit ends it here, without lifesteal, camera shake, number
        // or hit pose. The floor of 0 matters because of the rounding: armour 10.8 hit for 10.6
        // would lose 11.
        if (dmg <= stats.Armour) {
            // Halves go to the even neighbour: 10.5 takes 10 points, 11.5 takes 12.
            stats.Armour = std::max(0.0f, stats.Armour - std::nearbyint(dmg));
            if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->RefreshArmourUI();
            return;
        }
        const float absorbed = stats.Armour;
        stats.Armour = 0.0f;
        if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->RefreshArmourUI();
        dmg -= absorbed;
    }

    // From here dmg is what got past reduction and armour. Health may fall below 0, and lifesteal
    // takes its share of the full dmg even when less health was left.
    stats.Health -= dmg;
    // The lifesteal powerup: a share of the health the attacker's hit took heals the attacker.
    if (attacker && attacker->healthSteal && attacker->isAlive())
        attacker->Heal(dmg * attacker->buffsAndParams.HealthStealPercent / 100.0f);
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->RefreshHealthUI();
    if (CameraController* camera = CameraController::Instance()) camera->ShakeCamera();
    HitEffects(critical);
    if (PerksVisualizer* labels = Labels()) {
        labels->TriggerDamage(dmg, critical ? engine::Color{1.0f, 0.0f, 0.0f, 1.0f} : engine::Color::White(),
                              critical);
    }
    Punch();
    SetAnimTrigger(fighter_anim::kHit);
    if (!isPlayerTeam()) Play(SoundType::ZombieImpact);
    // Tested last, so a killing blow still heals its attacker and triggers its number before
    // CharacterDied hides the canvas.
    if (stats.Health <= 0.0f) CharacterDied();
}

// Null without a canvas or without labels on it; both are optional, so callers test the result.
PerksVisualizer* CharacterHandler::Labels() const {
    const CharacterCanvas* canvas = characterCanvas.Get();
    return canvas ? canvas->perkVisualizer.Get() : nullptr;
}

void CharacterHandler::HitEffects(bool /*critical*/) {
    PlayEffect(Uxeffects, &UXmanager::Blood);
    PlayEffect(Uxeffects, &UXmanager::Fire);
}

void CharacterHandler::Punch() {
    HitPunch(punchTween, VisualTransform.Get());
}

// ------------------------------------------------------------------------------------------ status effects

void CharacterHandler::FreezeForSeconds(float secs) {
    // Counted for each call, even when the fighter is already frozen.
    ReportMission(MissionTypesEnum::FreezeEnemies, 1);
    // A second freeze does not lengthen the first: 3 s begun at 0 s and repeated at 2 s still ends
    // at 3 s.
    if (isFrozen) return;
    isFrozen = true;
    SetShownRef(iceSprite, true);
    PlayEffect(Uxeffects, &UXmanager::FreezeEffect);
    StartRoutine(FreezeRoutine(secs));
}

// If this routine is stopped part-way, the lines after the wait do not run; OnPooled and Revive
// therefore call ResetEffects to clear the flag and the ice.
engine::Routine CharacterHandler::FreezeRoutine(float secs) {
    co_await engine::Wait(secs);
    isFrozen = false;
    SetShownRef(iceSprite, false);
    StopEffect(Uxeffects, &UXmanager::FreezeEffect);
}

void CharacterHandler::PoisonForSeconds(float secs, float damagePerSecond) {
    // Poison and burning have separate flags, so both can drain at the same time, but neither
    // stacks with itself.
    if (isPoisoned) return;
    isPoisoned = true;
    PlayEffect(Uxeffects, &UXmanager::PoisonEffect);
    StartRoutine(DamageOverTime(secs, damagePerSecond, true));
}

void CharacterHandler::BurnForSeconds(float secs, float damagePerSecond) {
    if (isBurning) return;
    isBurning = true;
    PlayEffect(Uxeffects, &UXmanager::BurnEffect);
    StartRoutine(DamageOverTime(secs, damagePerSecond, false));
}

// Damage is scaled by the frame time, so 10 per second for 3 s takes about 30 at any frame rate.
// The loop also ends when the fighter dies, and the clean-up below then still runs.
engine::Routine CharacterHandler::DamageOverTime(float secs, float damagePerSecond, bool poison) {
    float elapsed = 0.0f;
    while (elapsed < secs - kTimeSlack && IsCharacterAlive) {
        const float dt = GetRuntime().DeltaTime();
        // Goes straight to the health, past miss chance, reduction and armour.
        DrainHealth(damagePerSecond * dt);
        elapsed += dt;
        co_await engine::NextFrame();
    }
    if (poison) {
        StopEffect(Uxeffects, &UXmanager::PoisonEffect);
        isPoisoned = false;
    } else {
        StopEffect(Uxeffects, &UXmanager::BurnEffect);
        isBurning = false;
    }
}

void CharacterHandler::ApplyKnockback(glm::vec2 direction, float amount) {
    engine::RigidBody2D* body = rb.Get();
    if (amount <= 0.0f || !body) return;
    // A new push replaces one still running and starts from wherever that one had brought the
    // fighter.
    knockbackTween.Kill();
    const glm::vec2 push = UnitOrZero(direction);
    // While this is set, OnUpdate neither chooses a target nor attacks. The end of the tween
    // clears it, and ResetEffects does so for a push cut short.
    isKnockedBack = true;
    const float scale = std::max(std::abs(scaleFactor), kMinScaleFactor);
    // Bigger fighters are pushed less: an amount of 1 at scale 2 moves 0.5 units. A zero direction
    // moves nothing but still holds the fighter for the length of the tween.
    const glm::vec2 end = Position2D() + push * amount / scale;
    knockbackTween = GetRuntime()
                         .Get<engine::Tweens>()
                         .To([this] { return Position2D(); },
                             [this](glm::vec2 p) {
                                 if (engine::RigidBody2D* b = rb.Get()) b->MovePosition(p);
                             },
                             end, kKnockbackSeconds)
                         .SetEase(engine::Ease::OutQuad)
                         .SetTarget(this)
                         .OnComplete([this] { isKnockedBack = false; });
}

// ------------------------------------------------------------------------------------------ death

void CharacterHandler::CharacterDied() {
    if (!IsCharacterAlive) return;
    // Cleared before anything else happens, so a listener that damages the fighter again during
    // its death cannot cause a second payout.
    IsCharacterAlive = false;
    currentState = CharacterState::Dead;
    DisableBody();
    SetAnimTrigger(fighter_anim::kDeath);
    Play(SoundType::ZombieImpact);
    if (!isPlayerTeam()) EnemyPayout();
    // Listeners find the fighter already dead, with its body off and the coins for an enemy paid.
    OnDied.Raise(this);
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->DeactivateHealthBars();
    if (!isPlayerTeam()) {
        ReportMission(MissionTypesEnum::KillZombies, 1);
        if (lastHitWeapon) {
            ReportMission(MissionTypesEnum::KillEnemiesWithWeapon, 1, static_cast<int>(*lastHitWeapon));
        }
        // The ice flag still stands at this point, as dying does not reset the effects; that
        // happens on pooling or revival.
        if (isFrozen) ReportMission(MissionTypesEnum::KillIceZombies, 1);
    }
    // A fighter that did not come from a pool simply stays where it fell.
    if (poolableRef) {
        // The body stays where it fell for a while, then the pool takes it back.
        CallLater("ReturnToPool", kPooledReturnSeconds, [this] {
            PoolHandle<CharacterHandler> pool = poolableRef;
            pool.Return(this);
        });
    }
}

int CharacterHandler::CoinsFactor(CharacterType type) const {
    const int i = static_cast<int>(type);
    // A type outside the table pays the plain amount.
    if (i < 0 || i >= static_cast<int>(coinsFactor.size())) return 1;
    return coinsFactor[static_cast<std::size_t>(i)];
}

// The map and wave buffs are percents, where 100 changes nothing. Map 150, wave 120, 2 coins per
// kill and a factor of 3 give 1.5 x 1.2 x 6 = 10.8. Missing data counts as 100 percent, or as 1
// coin per kill.
float CharacterHandler::KillCoins(CharacterType type) const {
    const Init* init = Init::instance();
    const MapData* mapData = init ? init->GetCurrentMapData() : nullptr;
    const Wave* wave = CurrentWave();
    const GameManager* gm = GameManager::Instance();
    const float mapCoinBuff = mapData ? static_cast<float>(mapData->CoinBuff) : 100.0f;
    const float waveCoinBuff = wave ? static_cast<float>(wave->CoinBuff) : 100.0f;
    const float perKill = gm && gm->gamedata ? static_cast<float>(gm->gamedata->coinsPerKill) : 1.0f;
    float coins =
        mapCoinBuff / 100.0f * waveCoinBuff / 100.0f * (perKill * static_cast<float>(CoinsFactor(type)));
    // The limit itself is excluded: with ExcludeLevelsUpTo at 5, the global buff begins at level
    // 6.
    if (init && init->map && Init::CurrentLevelSelected() > init->map->ExcludeLevelsUpTo) {
        coins *= init->map->GlobalCoinBuff;
    }
    return coins;
}

void CharacterHandler::EnemyPayout() {
    const glm::vec3 here = GetEntity().Position();
    if (PoolManager* pools = PoolManager::Instance(); pools && pools->DeathParticlePool) {
        pools->DeathParticlePool->Get(here, std::nullopt, kDeathParticleSeconds, nullptr);
    }
    Play(SoundType::ZombieDeath);
    if (CoinsManager* coins = CoinsManager::Instance()) coins->AddCoins(KillCoins(characterType), false);
    // Raised before the fighter's own OnDied, because CharacterDied pays out first.
    if (GameManager* gm = GameManager::Instance()) gm->OnZombiesDied.Raise(this);
}

void CharacterHandler::Revive() {
    // InstantDisableCharacter and DespawnSilently switch the object off, so it has to come back on
    // first.
    GetEntity().SetActive(true);
    StopAllRoutines();
    // Without this, a fighter revived shortly after its death would still be taken back by the
    // pool.
    CancelCall("ReturnToPool");
    ResetEffects();
    if (engine::Collider* body = characterCollider.Get()) body->SetEnabled(true);
    EnableBody();
    // Fills up to the present total without rebuilding the stats, so gains made in battle remain;
    // armour stays as it is.
    buffsAndParams.Health = buffsAndParams.TotalHealth;
    attackTimer = buffsAndParams.TimeBetweenAttacks;
    if (CharacterCanvas* canvas = characterCanvas.Get()) {
        // DisableBody hid the canvas at death, and EnableBody does not show it again.
        canvas->visible = true;
        canvas->RefreshHealthUI();
        canvas->RefreshArmourUI();
    }
    currentTarget.Reset();
    ClearSight();
    if (DetectionSensor* sensor = detectionSensor.Get()) {
        // Off and on again: whoever stands in sight now comes in afresh, as the list was just emptied.
        sensor->SwitchCollider(false);
        sensor->SwitchCollider(!detectionInactiveAtStart);
    }
    IsCharacterAlive = true;
    currentState = isPlayerTeam() ? CharacterState::Idle : CharacterState::Move;
    ResetAnimator();
}

void CharacterHandler::HealAndReset() {
    const BuffsAndParams* base = buffsAndParams.Base();
    // The heal is twice the authored health, or twice the present total for a fighter without a
    // record.
    const float baseHealth = base ? base->Health : buffsAndParams.TotalHealth;
    buffsAndParams.Heal(kHealAndResetShare * baseHealth);
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->RefreshHealthUI();
    // A dead fighter is not stood up. One taken out by InstantDisableCharacter keeps its former
    // state, so it does come back here.
    if (currentState != CharacterState::Dead) {
        SetAnimTrigger(fighter_anim::kExit);
        Revive();
    }
}

// Takes the fighter out with OnDied, but without coins, missions, death pose or a return to the
// pool.
void CharacterHandler::InstantDisableCharacter() {
    if (!IsCharacterAlive) return;
    IsCharacterAlive = false;
    GetEntity().SetActive(false);
    OnDied.Raise(this);
}

// Unlike the other ways out, this raises no event at all. Cancelling the calls also drops a
// pending ReturnToPool, so the fighter no longer goes back to the pool by itself.
void CharacterHandler::DespawnSilently() {
    if (!GetEntity().ActiveInHierarchy()) return;
    StopAllRoutines();
    CancelAllCalls();
    IsCharacterAlive = false;
    currentState = CharacterState::Dead;
    currentTarget.Reset();
    DisableBody();
    GetEntity().SetActive(false);
}

// ------------------------------------------------------------------------------------------ stats

void CharacterHandler::Heal(float amt) {
    buffsAndParams.Heal(amt);
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->RefreshHealthUI();
}

void CharacterHandler::AddArmor(int amount) {
    buffsAndParams.Armour += static_cast<float>(amount);
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->RefreshArmourUI();
}

// The direct way to lose health, used each frame by poison and fire: no hit effects, number or
// pose, only the bar and the test for death. An amount of 0, as in a paused frame, does nothing.
void CharacterHandler::DrainHealth(float amount) {
    if (amount <= 0.0f || !IsCharacterAlive) return;
    buffsAndParams.Health -= amount;
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->RefreshHealthUI();
    if (buffsAndParams.Health <= 0.0f) CharacterDied();
}

// Raises both values alike, so the missing health stays the same: 60 of 100 plus 20 becomes 80 of
// 120.
void CharacterHandler::AddMaxHealth(float amount) {
    buffsAndParams.Health += amount;
    buffsAndParams.TotalHealth += amount;
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->RefreshHealthUI();
}

void CharacterHandler::AddAttackDamage(float amount) {
    buffsAndParams.AttacksDamage += amount;
}

void CharacterHandler::MultiplySpeedPercent(float percent) {
    buffsAndParams.IncreaseMoveSpeedPercent(percent);
}

void CharacterHandler::RecoverPlayerHealth() {
    PlayEffect(Uxeffects, &UXmanager::Upgrade);
    // The amount is the present health cut to a whole number: at 40.7 it asks for 40.
    Heal(static_cast<float>(static_cast<int>(buffsAndParams.Health)));
}

void CharacterHandler::IncreaseDamage(float percent) {
    PlayEffect(Uxeffects, &UXmanager::Upgrade);
    buffsAndParams.IncreaseAttackPercent(percent);
}

void CharacterHandler::IncreaseFireRate(float percent) {
    PlayEffect(Uxeffects, &UXmanager::Upgrade);
    buffsAndParams.IncreaseFireRatePercent(percent);
}

// The merged fighter leaves first and raises its OnDied; null is allowed and upgrades without a
// partner. The shares are passed on as 70 percent total health and 50 percent attack. The level is
// not raised here.
void CharacterHandler::UpgradeCharacter(CharacterHandler* mergingChar) {
    if (mergingChar) mergingChar->InstantDisableCharacter();
    buffsAndParams.IncreaseTotalHealthPercent(kMergeHealthShare * 100.0f);
    buffsAndParams.IncreaseAttackPercent(kMergeAttackShare * 100.0f);
    PlayEffect(Uxeffects, &UXmanager::Upgrade);
    Play(SoundType::Upgrade);
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->RefreshHealthUI();
}

// Compares the weapon and the level, not characterType, so different kinds with the same weapon
// and level count as the same.
bool CharacterHandler::isSameType(const CharacterHandler& other) const {
    return shootableType == other.shootableType && buffsAndParams.level == other.buffsAndParams.level;
}

// ------------------------------------------------------------------------------------------ helpers

glm::vec2 CharacterHandler::Position2D() const {
    return glm::vec2(GetEntity().Position());
}

// Names that the controller lacks, or holds as another kind of parameter, are ignored, so callers
// need not know which triggers a fighter's controller has. The negative test comes first because
// the index is used right after it.
void CharacterHandler::SetAnimTrigger(std::string_view name) {
    engine::Animator* anim = animator.Get();
    const engine::AnimatorController* controller = anim ? anim->Controller() : nullptr;
    if (!controller) return;
    const int param = controller->FindParam(name);
    if (param < 0 ||
        controller->Params()[static_cast<std::size_t>(param)].kind != engine::AnimParamKind::Trigger)
        return;
    anim->SetTrigger(name);
}

void CharacterHandler::ResetAnimator() {
    if (engine::Animator* anim = animator.Get()) {
        anim->Rebind();
        anim->speed = 1.0f;
    }
}

void CharacterHandler::HoldPosition() {
    if (engine::RigidBody2D* body = rb.Get()) body->MovePosition(Position2D());
}

void CharacterHandler::EnableBody() {
    if (engine::RigidBody2D* body = rb.Get()) {
        body->SetSimulated(true);
        body->SetVelocity(glm::vec2(0.0f));
        body->SetAngularVelocity(0.0f);
    }
    if (engine::Collider* collider = characterCollider.Get()) collider->SetEnabled(true);
    // The walk test measures from here, so a jump made while the body was off does not count as a
    // step.
    lastPosition = Position2D();
}

// Also hides the canvas. EnableBody does not undo that, so InitPoolObj and Revive show it
// themselves.
void CharacterHandler::DisableBody() {
    if (engine::RigidBody2D* body = rb.Get()) {
        body->SetVelocity(glm::vec2(0.0f));
        body->SetAngularVelocity(0.0f);
        body->SetSimulated(false);
    }
    if (engine::Collider* collider = characterCollider.Get()) collider->SetEnabled(false);
    if (CharacterCanvas* canvas = characterCanvas.Get()) canvas->visible = false;
}

void CharacterHandler::ResetEffects() {
    auto& tweens = GetRuntime().Get<engine::Tweens>();
    // Tweens run on three targets: the entity (the turn to the left), the handler (the knockback)
    // and the visual (the pop-in). Each has to be ended, or it would go on changing the fighter
    // after the reset.
    tweens.KillTweensOf(&GetEntity());
    tweens.KillTweensOf(this);
    punchTween.Kill();
    knockbackTween.Kill();
    if (engine::Entity* visual = VisualTransform.Get()) {
        tweens.KillTweensOf(visual);
        // A punch cut short would leave the fighter swollen on its next hand-out.
        visual->SetLocalScale(1.0f);
    }
    // Resets flags and looks only. The routines behind them must be stopped by the caller, as
    // OnPooled and Revive do, or a burn would go on draining with isBurning already false.
    isFrozen = isPoisoned = isBurning = isKnockedBack = false;
    SetShownRef(iceSprite, false);
    StopEffect(Uxeffects, &UXmanager::Blood);
    StopEffect(Uxeffects, &UXmanager::Fire);
    StopEffect(Uxeffects, &UXmanager::FreezeEffect);
    StopEffect(Uxeffects, &UXmanager::PoisonEffect);
    StopEffect(Uxeffects, &UXmanager::BurnEffect);
}

// ------------------------------------------------------------------------------------------ unified fighter

const ItemData* UnifiedCharacterHandler::EnemyRecord(CharacterType type) {
    // Null without a running runtime, without loaded content or for a type without a record.
    const engine::Runtime* runtime = engine::Runtime::Current();
    const GameContent* content = runtime ? runtime->Find<GameContent>() : nullptr;
    return content ? content->Fighters().Get(type) : nullptr;
}

void UnifiedCharacterHandler::InitializeSkin(const SkinData& look) {
    skin = look;
    if (SkinManager* skins = SkinsManager.Get()) skins->InitializeSkin(look);
}

void UnifiedCharacterHandler::InitCharacter(int level) {
    // Repeats the base's test, because the base call sets the flag and afterwards a fresh start
    // could not be told from an ignored one.
    if (IsCharacterAlive) return;
    CharacterHandler::InitCharacter(level);
    // Enemies already have their look from InitializeState; only the player's fighter takes it
    // from the record by level.
    if (!isPlayerTeam() || !characterData) return;
    if (const SkinData* look = characterData->GetSkinData(buffsAndParams.level)) {
        InitializeSkin(*look);
        scaleFactor = look->scale;
    }
    combatType = characterData->combatType;
    shootableType = characterData->ShootableType;
}

void UnifiedCharacterHandler::UpgradeCharacter(CharacterHandler* mergingChar) {
    CharacterHandler::UpgradeCharacter(mergingChar);
    if (!characterData) return;
    if (const SkinData* look = characterData->GetSkinData(buffsAndParams.level)) InitializeSkin(*look);
    combatType = characterData->combatType;
    shootableType = characterData->ShootableType;
}

bool UnifiedCharacterHandler::InitializeState(CharacterType type) {
    // The current map dresses each enemy type; without a skin manager the record's own look (if any).
    const ItemData* record = EnemyRecord(type);
    const SkinManager* skins = SkinsManager.Get();
    const SkinData* look = !record ? nullptr
                           : skins ? skins->GetSkinForCurrentLevel(type)
                                   : record->GetSkinData(0);
    // Both tests come before the first field is written, so a refused type leaves the fighter as
    // it was.
    if (!record || (skins && !look)) {
        engine::Log::Error("SkinData not found for CharacterType: {}. Cannot initialize state.",
                           kCharacterTypeNames.Name(type));
        return false;
    }
    // Declared at function level because chosen may refer to it until the end; its scale is 1.
    const SkinData plain;
    const SkinData& chosen = look ? *look : plain;
    // Must be set before InitCharacter below, which builds team, weapon and stats from it.
    characterData = record;
    characterType = type;
    combatType = record->combatType;
    shootableType = record->ShootableType;
    const float s = chosen.scale;
    // The negative x mirrors the fighter, so it turns to face left while it takes on its size.
    GetRuntime().Get<engine::Tweens>().Scale(&GetEntity(), glm::vec3(-s, s, s), kFaceLeftSeconds);
    InitializeSkin(chosen);
    scaleFactor = s;
    // The level is 0 for each enemy. This needs the fighter to be not alive yet, which InitPoolObj
    // has seen to.
    InitCharacter(0);
    return true;
}

// ------------------------------------------------------------------------------------------ fighter objects

void AddFighterParts(CharacterHandler& handler, CharacterTeam team) {
    // Builds the whole fighter in code: body, collider and effects on the entity itself, with the
    // visual, the sight, the gun and the canvas as children.
    engine::Entity& e = handler.GetEntity();
    engine::Runtime& runtime = e.GetRuntime();
    const bool player = team == CharacterTeam::PlayerTeam;
    handler.characterTeam = team;
    e.SetLayer(player ? battle_layers::kPlayer : battle_layers::kEnemy);
    e.SetTag(player ? "Player" : "Enemy");

    // Enemies walk as dynamic bodies; the player's fighter is only ever moved by code (the battlefield
    // scroll), so walking enemies meet it without pushing it.
    engine::BodyDef body;
    body.type = player ? engine::BodyType::Kinematic : engine::BodyType::Dynamic;
    body.gravityScale = 0.0f;
    body.fixedRotation = true;
    handler.rb = e.AddComponent<engine::RigidBody2D>(body);
    // The circle has radius 0.5 and its centre 0.5 up, so the entity's position is at the
    // fighter's feet.
    handler.characterCollider = e.AddComponent<engine::CircleCollider2D>(0.5f, glm::vec2(0.0f, 0.5f));
    handler.Uxeffects = e.AddComponent<UXmanager>();

    engine::Entity* visual = runtime.CreateEntity("Visual", &e);
    handler.VisualTransform = visual;
    handler.animator = visual->AddComponent<engine::Animator>(fighter_anim::FighterController());
    // A child of the visual, so the ice grows and punches along with it.
    engine::Entity* ice = runtime.CreateEntity("Ice", visual);
    ice->SetActive(false);
    handler.iceSprite = ice;

    engine::Entity* sight = runtime.CreateEntity("Sight", &e);
    sight->SetLayer(player ? battle_layers::kPlayerSight : battle_layers::kEnemySight);
    // A trigger on a layer of its own: it reports who is in sight but does not push anyone.
    auto* circle = sight->AddComponent<engine::Collider>(engine::ColliderDef::Circle(1.0f).Trigger());
    auto* sensor = sight->AddComponent<DetectionSensor>();
    sensor->detectionCollider = circle;
    sensor->characterHandler = &handler;
    handler.detectionSensor = sensor;

    engine::Entity* gunHost = runtime.CreateEntity("Gun", &e);
    gunHost->SetLocalPosition({0.3f, 0.6f, 0.0f});
    auto* gun = gunHost->AddComponent<GunsHandler>();
    gun->characterHandler = &handler;
    // Shares the fighter's animator, so the visual has to be built before the gun.
    gun->anim = handler.animator;
    handler.gunHandler = gun;

    engine::Entity* panel = runtime.CreateEntity("Canvas", &e);
    panel->SetLocalPosition({0.0f, 1.4f, 0.0f});
    // No labels are attached to this canvas here, so Labels gives null and hits show no numbers
    // until someone sets perkVisualizer.
    handler.characterCanvas = panel->AddComponent<CharacterCanvas>();
}

// Has neither record nor skin manager yet, so InitializeState gives it its record and that
// record's first look.
UnifiedCharacterHandler* MakeBareEnemy(engine::Runtime& runtime) {
    engine::Entity* e = runtime.CreateEntity("Enemy");
    auto* handler = e->AddComponent<UnifiedCharacterHandler>();
    AddFighterParts(*handler, CharacterTeam::EnemyTeam);
    return handler;
}

// ------------------------------------------------------------------------------------------ enemy pool

void CharacterHandlerPool::InitPool() {
    // One pool per component. GetOrInstantiateEnemy calls this each time, so the pool also comes
    // about on first need.
    if (enemyPool) return;
    constexpr int kReadyEnemies = 4;
    enemyPool = std::make_unique<Poolable<CharacterHandler>>(
        kReadyEnemies,
        [this]() -> CharacterHandler* {
            UnifiedCharacterHandler* enemy = UnifiedCH ? UnifiedCH() : MakeBareEnemy(GetRuntime());
            if (!enemy) return nullptr;
            enemy->GetEntity().SetParent(&GetEntity(), true);
            // Enemies made while the pool is still being constructed find enemyPool empty; they
            // receive their handle in InitPoolObj.
            if (enemyPool) enemy->poolableRef = enemyPool->Handle();
            return enemy;
        },
        [this](CharacterHandler* enemy) { enemy->InitPoolObj(enemyPool->Handle()); },
        [](CharacterHandler* enemy) { enemy->OnPooled(); });
    poolInitialized = true;
}

UnifiedCharacterHandler* CharacterHandlerPool::GetOrInstantiateEnemy(CharacterType enemyTypeId) {
    InitPool();
    auto* enemy =
        dynamic_cast<UnifiedCharacterHandler*>(enemyPool->Get(std::nullopt, std::nullopt, nullptr, true));
    if (!enemy) return nullptr;
    // A type that cannot be set up sends the fighter straight back, or it would stay out of the
    // pool unused.
    if (!enemy->InitializeState(enemyTypeId)) {
        enemyPool->Return(enemy);
        return nullptr;
    }
    return enemy;
}

void CharacterHandlerPool::ReturnEnemy(CharacterHandler* enemy) {
    if (enemyPool && enemy) enemyPool->Return(enemy);
}

}  // namespace game
