// GearToken: the token a fired gear sends to the player's fighter; on arrival it reports itself (a
// perk gear's token applies its perk) and goes back to its pool.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/bullets.h"

namespace game {

class Gear;

class GearToken : public DynamicBullet {
public:
    static constexpr float kSpeed = 12.0f;            // world units per second
    static constexpr float kArrivalDistance = 0.05f;  // world units

    engine::Ref<Gear> gear;
    GearType gearType = GearType::Weapon;
    WeaponType weaponType = WeaponType::Bullet;
    PerkType perkType = PerkType::Health;
    int batchCount = 0;
    SpriteName sprite;
    bool flying = false;
    engine::Event<GearToken*> OnArrived;

    void InitData(Gear* from, int count);
    void OnUpdate() override;
    void OnPooled() override;

private:
    void Arrive();
};

}  // namespace game
