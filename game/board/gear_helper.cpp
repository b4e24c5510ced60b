/*
 * Turns a perk gear into its effect on the fighter, the coins, the motors or the power-up panel.
 * ApplyPerk looks up the perk's record, scales the gear's Amount where the record asks for it,
 * then branches on the kind; the speed perk goes on to ApplySpeedBoost, which reaches the motors
 * of the current layout. OnStart has to fetch the fighter first, or healing, armor and the skill
 * bonus are skipped.
 */
#include "game/board/gear_helper.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "game/battle/character_handler.h"
#include "game/board/active_grid.h"
#include "game/board/gear.h"
#include "game/board/gear_holder.h"
#include "game/board/gear_trigger.h"
#include "game/core/game_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/powerups_manager.h"
#include "game/progression/skill_manager.h"
#include "game/retention/mission_types.h"

#include <cmath>

namespace game {

void GearHelper::OnStart() {
    if (const GameManager* gm = GameManager::Instance()) Handler = gm->playerCH;
}

void GearHelper::ApplyPerk(Gear* gear) {
    if (!gear) return;
    // Counted before the effect, so a perk that ends up changing nothing still counts as used.
    MissionTypes::Invoke(MissionTypesEnum::UsePerks, 1);
    GearData probe;
    // PerkData answers only for records of the Perk type, so the probe needs its type set as well
    // as the kind.
    probe.type = GearType::Perk;
    probe.PerkType = gear->perkType;
    const PerkData* record = probe.PerkData();
    float amount = static_cast<float>(gear->Amount);
    // The attack skill is a percentage that strengthens the perks made to scale with it.
    const CharacterHandler* fighter = Handler.Get();
    // An Amount of 20 with a skill value of 15 becomes 23.
    if (record && record->scaledBoost && fighter && fighter->characterData)
        amount *= 1.0f + static_cast<float>(SkillManager::GetAttackSkillValue()) / 100.0f;
    switch (gear->perkType) {
        case PerkType::Speedup:
            if (record) ApplySpeedBoost(amount, record->duration);
            break;
        case PerkType::Coins:
            // Pays the gear's level, not the scaled amount, so the skill bonus does not touch
            // coins.
            if (CoinsManager* coins = CoinsManager::Instance())
                coins->AddCoins(static_cast<float>(gear->gearLevel));
            break;
        case PerkType::Health:
            if (CharacterHandler* fighter = Handler.Get()) fighter->Heal(std::nearbyint(amount));
            break;
        case PerkType::Armor:
            if (CharacterHandler* fighter = Handler.Get())
                fighter->AddArmor(static_cast<int>(std::nearbyint(amount)));
            break;
        case PerkType::Chest:
            if (PowerupsManager* powerups = PowerupsManager::Instance()) {
                powerups->ShowPoweruppanel();
                break;
            }
            ++skippedPerks;
            if (bool& logged = skipLogged_[static_cast<std::size_t>(gear->perkType)]; !logged) {
                logged = true;
                engine::Log::Info("GearHelper: perk {} has nothing to act on yet.",
                                  kPerkTypeNames.Name(gear->perkType));
            }
            break;
        case PerkType::DamageBoost:
        case PerkType::AttackSpeed:
            break;
    }
}

void GearHelper::ApplySpeedBoost(float amount, float seconds) {
    const ActiveGridHolder* holder = ActiveGridHolder::Instance();
    const ActiveGrid* grid = holder ? holder->GetCurrentGrid() : nullptr;
    if (!grid) return;
    for (const auto& r : grid->triggerGearHolders) {
        GearHolder* cell = r.Get();
        if (!cell) continue;
        engine::Log::Info("Applying perk:");
        // The motor takes seconds first and amount second, the reverse of this method's own order;
        // both are floats, so a swap would still compile.
        if (GearTrigger* motor = cell->triggerIfApplicable.Get())
            motor->ApplyLocalSpeedBoost(seconds, amount);
    }
}

}  // namespace game
