// The pooled projectile kinds: DynamicBullet (a token on its way to the fighter), BulletBaseClass (a shot),
// and EnemySpawnerHut; the fields the pools set, until their flight and hits land. The pool hooks do
// nothing yet and are virtual, so that a pool can be given stand-ins of its own through its templates.
#pragma once

#include "engine/core/component.h"
#include "game/battle/catalogue.h"
#include "game/core/poolable.h"

namespace game {

class DynamicBullet : public engine::Component {
public:
    virtual void OnPooled() {}
};

class BulletBaseClass : public engine::Component {
public:
    SpriteName sprite;
    float arcHeight = 0.0f;
    float arcHeightVariation = 0.0f;
    float bulletSpeed = 0.0f;
    bool isTrajectoryBullet = true;
    PoolHandle<BulletBaseClass> pool;  // the pool it goes back to; set on every hand-out

    void InitializePool(PoolHandle<BulletBaseClass> owner) { pool = std::move(owner); }
    virtual void ClearTrail() {}
    virtual void OnPooled() {}
};

class EnemySpawnerHut : public engine::Component {};

}  // namespace game
