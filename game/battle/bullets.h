// The pooled projectile kinds: DynamicBullet (a token on its way to the fighter), BulletBaseClass (a shot),
// and EnemySpawnerHut; the fields the pools set, until their flight and hits land.
#pragma once

#include "engine/core/component.h"
#include "game/battle/catalogue.h"
#include "game/core/poolable.h"

namespace game {

class DynamicBullet : public engine::Component {
public:
    int pooledCount = 0;
    void OnPooled() { ++pooledCount; }
};

class BulletBaseClass : public engine::Component {
public:
    SpriteName sprite;
    float arcHeight = 0.0f;
    float arcHeightVariation = 0.0f;
    float bulletSpeed = 0.0f;
    bool isTrajectoryBullet = true;
    int trailClears = 0;
    int pooledCount = 0;
    PoolHandle<BulletBaseClass> pool;  // the pool it goes back to; set on every hand-out

    void InitializePool(PoolHandle<BulletBaseClass> owner) { pool = std::move(owner); }
    void ClearTrail() { ++trailClears; }
    void OnPooled() { ++pooledCount; }
};

class EnemySpawnerHut : public engine::Component {};

}  // namespace game
