/*
 * Keeps a table of parameter slots, each with a value and a handler that carries changes into the
 * fighter's stats or the battle's tuning record. Set-up is lazy: the first frame, later updates
 * and lookups by type retry it until a living fighter is found. The slots are then registered and
 * their values pushed through the handlers. From there an increase stores the new value and calls
 * the handler with both new and old, since many handlers add only the difference.
 */
#include "game/economy/parameters_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/battle/character_canvas.h"
#include "game/battle/character_handler.h"
#include "game/core/game_data.h"
#include "game/core/game_manager.h"
#include "game/core/numbers.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {
constexpr float kMaxValueFactor = 10.0f;
}  // namespace

// ------------------------------------------------------------------------------------------ one parameter

void PowerupParameter::Change(float newValue) {
    // The old value is kept because the store comes first: a handler that reads the slot already
    // sees the new value.
    const float old = currentValue;
    currentValue = newValue;
    if (onClaimAction) onClaimAction(newValue, old);
}

void PowerupParameter::IncreaseByPercent(float percent) {
    // With a base of 200 and a current value of 260, 10 percent adds 20 and gives 280; with a base
    // of 0 it adds 10 points.
    Change(currentValue + (defaultValue == 0.0f ? percent : percent / 100.0f * defaultValue));
}

void PowerupParameter::Increment(float value) {
    Change(currentValue + value);
}

void PowerupParameter::Use(int count) {
    if (!isConsumable) return;
    // Spending stops at 0 and bypasses Change, so the handler is not told.
    currentValue = std::max(0.0f, currentValue - static_cast<float>(count));
}

bool PowerupParameter::Shuffler(engine::Random& random) const {
    // A value of 25 beats the draws 0 to 24, a chance of 25 in 100; 0 beats none and 100 beats
    // them all.
    return currentValue > static_cast<float>(random.Range(0, 100));
}

// ------------------------------------------------------------------------------------------ set-up

void ParametersManager::OnStart() {
    EnsureInitialised();
}

void ParametersManager::OnUpdate() {
    if (!initialised_) EnsureInitialised();
}

bool ParametersManager::EnsureInitialised() {
    if (initialised_) return true;
    // A fighter assigned beforehand wins over the game manager's.
    if (!playerCH) {
        if (const GameManager* gm = GameManager::Instance()) playerCH = gm->playerCH;
    }
    // Before its first frame the fighter still carries its construction stats, so its maximum health
    // would be a made-up one; the set-up waits a frame or two instead.
    const UnifiedCharacterHandler* fighter = playerCH.Get();
    if (!fighter || !fighter->IsCharacterAlive) return false;
    // Registration comes first because it installs the handlers that the next call runs. The flag
    // is set last, so a failed attempt above leaves the set-up to be retried.
    InitialiseParameters();
    ApplyLoadedBuffs();
    initialised_ = true;
    return true;
}

void ParametersManager::Register(UpgradeType type, float defaultValue, bool setsCurrent,
                                 std::function<void(float, float)> handler) {
    // An existing slot is reused, so the icon and consumable flag given by scene data survive.
    // Without setsCurrent its current value survives too.
    auto& slot = powerupParameters[static_cast<std::size_t>(type)];
    if (!slot) slot.emplace();
    slot->name = std::string(kUpgradeTypeNames.Name(type));
    slot->type = type;
    slot->onClaimAction = std::move(handler);
    slot->defaultValue = defaultValue;
    if (setsCurrent) slot->currentValue = defaultValue;
    slot->maxValue = kMaxValueFactor * defaultValue;
}

void ParametersManager::InitialiseParameters() {
    // A table of the wrong size is thrown away along with its contents; one of the right size
    // keeps its slots.
    if (powerupParameters.size() != static_cast<std::size_t>(kUpgradeTypeCount)) {
        powerupParameters.assign(static_cast<std::size_t>(kUpgradeTypeCount), std::nullopt);
    }
    UnifiedCharacterHandler* fighter = playerCH.Get();
    GameManager* gm = GameManager::Instance();
    GameData* data = gm ? gm->gamedata : nullptr;
    // Every handler finds the fighter again: it may be gone by the time a card is bought.
    auto withFighter = [this](auto apply) {
        // Turns a function on a fighter into the two-number handler a slot stores; with the
        // fighter gone the change stays in the slot only.
        return [this, apply](float n, float o) {
            if (UnifiedCharacterHandler* f = playerCH.Get()) apply(*f, n, o);
        };
    };

    // The bonus fields alone feed no battle rule, so the real maximum health and attack move with them.
    Register(UpgradeType::MaxHealth, fighter ? fighter->buffsAndParams.TotalHealth : 0.0f, true,
             withFighter([](UnifiedCharacterHandler& f, float n, float o) {
                 // Going from 100 to 120 raises the maximum by 20 and heals 20. The slot starts at
                 // the fighter's own total, so the set-up pass sees a difference of 0.
                 const float d = n - o;
                 f.buffsAndParams.AddTotalHealthFlat(d);
                 f.buffsAndParams.TotalHealth += d;
                 f.Heal(static_cast<float>(RoundToEven(d)));
             }));
    Register(UpgradeType::Heal, 0.0f, false, withFighter([](UnifiedCharacterHandler& f, float n, float) {
                 // The value is a percentage of the maximum: 25 with a maximum of 200 heals 50.
                 f.Heal(static_cast<float>(RoundToEven(n / 100.0f * f.buffsAndParams.TotalHealth)));
             }));
    // The value is the share of each hit's damage that heals the fighter, in percent.
    Register(UpgradeType::Lifesteal, 0.0f, true,
             withFighter([](UnifiedCharacterHandler& f, float n, float o) {
                 // The stat takes the difference, which keeps what other sources put there, while
                 // the flag follows the slot's whole value.
                 f.buffsAndParams.HealthStealPercent += n - o;
                 f.healthSteal = n > 0.0f;
             }));
    Register(UpgradeType::AttackIncrease, 0.0f, true,
             withFighter([](UnifiedCharacterHandler& f, float n, float o) {
                 f.buffsAndParams.AddAttackFlat(n - o);
                 f.buffsAndParams.AttacksDamage += n - o;
             }));
    // No shipped powerup raises it: a boost that lasts is what AttackIncrease already is.
    Register(UpgradeType::TemporaryAttackBoost, 0.0f, false, [](float, float) {});
    Register(
        UpgradeType::DoubleDamageOnLowHealth, 0.0f, true,
        withFighter([](UnifiedCharacterHandler& f, float n, float) { f.doubleDamageOnHealth50 = n > 0.0f; }));
    Register(UpgradeType::CritChance, 0.0f, true, withFighter([](UnifiedCharacterHandler& f, float n, float) {
                 // Assigned, not added: the set-up pass already writes the slot's value over the
                 // stat.
                 f.buffsAndParams.CriticalAttackChance = n;
             }));
    Register(UpgradeType::CritDamage, 0.0f, true, withFighter([](UnifiedCharacterHandler& f, float n, float) {
                 f.buffsAndParams.CriticalDamage = n;
             }));
    Register(UpgradeType::DamageReduction, 0.0f, true,
             withFighter([](UnifiedCharacterHandler& f, float n, float o) {
                 f.buffsAndParams.AddDamageReductionPercent(n - o);
             }));
    Register(UpgradeType::EnemyMissChance, 0.0f, true,
             withFighter([](UnifiedCharacterHandler& f, float n, float o) {
                 f.buffsAndParams.AddEnemyMissChancePercent(n - o);
             }));
    Register(UpgradeType::Armor, 0.0f, true, withFighter([](UnifiedCharacterHandler& f, float n, float o) {
                 // The difference is rounded before it is added, so a change moves armour by whole
                 // points.
                 f.buffsAndParams.Armour += static_cast<float>(RoundToEven(n - o));
                 if (CharacterCanvas* canvas = f.characterCanvas.Get()) canvas->RefreshArmourUI();
             }));
    // Shop prices do not read the discount; no shipped powerup raises it.
    Register(UpgradeType::StorePriceDiscount, data ? data->defaultStorePriceDiscount : 0.0f, true,
             [data](float n, float) {
                 // The record found at set-up is captured as a plain pointer, so it must outlive
                 // this handler.
                 if (data) data->SetStoreDiscount(n);
             });
    Register(UpgradeType::MinGearSpeed, data ? data->defaultGearSpeedPercentBoost : 0.0f, true,
             [data](float n, float) {
                 if (data) data->SetGearSpeedBoost(n);
             });
    if (fighter) fighter->buffsAndParams.RecalculateDerivedStats();
}

void ParametersManager::ApplyLoadedBuffs() {
    for (auto& slot : powerupParameters) {
        // Passing the default as the old value makes difference handlers add only what lies above
        // the base: 15 over a default of 0 adds 15, and an equal pair adds nothing.
        if (slot && slot->onClaimAction) slot->onClaimAction(slot->currentValue, slot->defaultValue);
    }
}

// ------------------------------------------------------------------------------------------ operations

PowerupParameter* ParametersManager::GetParameterByType(UpgradeType t) {
    // A lookup may be the call that completes the set-up. The pointer returned leads into the
    // table and dies if the table is rebuilt.
    EnsureInitialised();
    const auto i = static_cast<std::size_t>(t);
    if (i >= powerupParameters.size() || !powerupParameters[i]) return nullptr;
    return &*powerupParameters[i];
}

void ParametersManager::IncreaseByPercent(UpgradeType t, float percent) {
    if (PowerupParameter* p = GetParameterByType(t)) p->IncreaseByPercent(percent);
}

void ParametersManager::IncrementParameter(UpgradeType t, float value) {
    if (PowerupParameter* p = GetParameterByType(t)) p->Increment(value);
}

void ParametersManager::UsePowerup(UpgradeType t, int count) {
    if (PowerupParameter* p = GetParameterByType(t)) p->Use(count);
}

int ParametersManager::ShuffleChanceBasedPowerup(UpgradeType type) {
    const PowerupParameter* p = GetParameterByType(type);
    if (!p) return 0;
    // Its own stream: the chance rolls neither take from nor shift the combat's draws.
    const int r = GetRuntime().Rng("powerup chance").Range(0, 100);
    // The value must be strictly greater: 35 against a draw of 20 returns 35, against 35 it
    // returns 0.
    return p->currentValue > static_cast<float>(r) ? RoundToEven(p->currentValue) : 0;
}

// ------------------------------------------------------------------------------------------ stored values

namespace {
// These two take their defaults from the tuning record at set-up, so they are neither written to
// the store nor read from it.
bool IsBattleTuning(UpgradeType t) {
    return t == UpgradeType::MinGearSpeed || t == UpgradeType::StorePriceDiscount;
}
std::string ValueKey(UpgradeType t) {
    // The key holds the enum's number, so reordering UpgradeType would hand stored values to the
    // wrong parameters.
    return fmt::format("Powerup_{}_CurrentValue", static_cast<int>(t));
}
}  // namespace

void ParametersManager::SaveParameters() const {
    auto& store = engine::Prefs();
    for (const auto& slot : powerupParameters) {
        if (slot && !IsBattleTuning(slot->type)) store.SetFloat(ValueKey(slot->type), slot->currentValue);
    }
    store.Flush();
}

// Only the numbers are replaced, with the default for a missing key; no handler runs here.
void ParametersManager::LoadParameters() {
    const auto& store = engine::Prefs();
    for (auto& slot : powerupParameters) {
        if (slot && !IsBattleTuning(slot->type))
            slot->currentValue = store.GetFloat(ValueKey(slot->type), slot->defaultValue);
    }
}

}  // namespace game
