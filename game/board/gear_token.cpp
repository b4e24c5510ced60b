#include "game/board/gear_token.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/battle/character_handler.h"
#include "game/board/gear.h"
#include "game/core/game_manager.h"
#include "game/core/pool_manager.h"

#include <glm/geometric.hpp>

namespace game {

void GearToken::InitData(Gear* from, int count) {
    gear = from;
    batchCount = count;
    flying = true;
    if (!from) return;
    gearType = from->gearType;
    weaponType = from->weaponType;
    perkType = from->perkType;
    sprite.clear();
    if (from->gearType == GearType::Weapon) {
        GearData probe;
        probe.type = GearType::Weapon;
        probe.WeaponType = from->weaponType;
        if (const WeaponData* weapon = probe.WeaponData()) sprite = weapon->BulletSprite(from->gearLevel);
    } else if (from->gearType == GearType::Perk) {
        GearData probe;
        probe.type = GearType::Perk;
        probe.PerkType = from->perkType;
        if (const PerkData* perk = probe.PerkData()) sprite = perk->icon;
    }
}

void GearToken::OnUpdate() {
    if (!flying) return;
    const GameManager* gm = GameManager::Instance();
    const UnifiedCharacterHandler* player = gm ? gm->playerCH.Get() : nullptr;
    if (!player) {
        Arrive();
        return;
    }
    engine::Entity& e = GetEntity();
    const glm::vec3 target = player->GetEntity().Position();
    const glm::vec3 here = e.Position();
    const glm::vec3 to = target - here;
    const float distance = glm::length(glm::vec2(to));
    const float step = kSpeed * GetRuntime().DeltaTime();
    if (distance <= std::max(step, kArrivalDistance)) {
        e.SetPosition(target);
        Arrive();
        return;
    }
    e.SetPosition(here + to * (step / distance));
}

void GearToken::Arrive() {
    flying = false;
    // The fighter's gun takes a weapon token's batch once it exists; a perk applies itself now.
    if (gearType == GearType::Perk) {
        if (Gear* g = gear.Get()) g->ApplyPerkEffect();
    }
    OnArrived.Raise(this);
    if (PoolManager* pools = PoolManager::Instance(); pools && pools->DynamicBulletPool) {
        pools->DynamicBulletPool->Return(this);
    } else {
        GetEntity().SetActive(false);
    }
}

void GearToken::OnPooled() {
    flying = false;
    gear.Reset();
    batchCount = 0;
    OnArrived.Clear();
}

}  // namespace game
