// IDamagable: anything in the battle that can be hit: fighters and spawner huts. Every damage goes
// through TakeDamage; what it does to health is the target's own rule.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/catalogue_types.h"

#include <optional>

namespace game {

class CharacterHandler;

class IDamagable {
public:
    virtual ~IDamagable() = default;

    // The object that stands for the target in the world (its position is the target's).
    virtual engine::Entity& Transform() = 0;
    virtual engine::Event<IDamagable*>& DiedEvent() = 0;
    virtual bool isAlive() const = 0;
    // `attacker` may be none; `weaponType` is absent for fire and explosion damage.
    virtual void TakeDamage(float damageCount, CharacterHandler* attacker, bool critical,
                            std::optional<WeaponType> weaponType) = 0;
    // A spawner hut: targeting rules put huts last.
    virtual bool IsSpawnerHut() const { return false; }
};

// A weak reference to a target: empty once the object behind it is destroyed, like engine::Ref.
class DamagableRef {
public:
    DamagableRef() = default;
    DamagableRef(IDamagable* target) { *this = target; }  // NOLINT: reads like a pointer
    DamagableRef& operator=(IDamagable* target) {
        target_ = target;
        owner_ = target ? dynamic_cast<engine::Object*>(target) : nullptr;
        return *this;
    }
    IDamagable* Get() const { return owner_ ? target_ : nullptr; }
    IDamagable* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const IDamagable* other) const { return Get() == other; }
    void Reset() { *this = nullptr; }

private:
    engine::Ref<engine::Object> owner_;
    IDamagable* target_ = nullptr;
};

// The IDamagable on an object, or none.
inline IDamagable* DamagableOn(const engine::Entity& entity) {
    return entity.GetComponent<IDamagable>();
}

}  // namespace game
