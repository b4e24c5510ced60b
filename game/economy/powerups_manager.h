// PowerupsManager: the battle's powerup definitions, the offer of three cards for a balance, the claims
// that raise a powerup's level and price, and the kill counter whose thresholds open the panel.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/core/singleton.h"
#include "game/economy/powerup_definitions.h"

#include <set>
#include <string>
#include <vector>

namespace engine {
class Random;
}

namespace game {

class CharacterHandler;
class PowerUpContainer;

class PowerupsManager : public Singleton<PowerupsManager> {
public:
    using PowerupUpDefinations = game::PowerupUpDefinations;
    static constexpr int kOfferSize = 3;

    // Scene data: a copy of the authored definitions, so a battle's claims end with the battle.
    std::vector<PowerupUpDefinations> powerupDataArray;
    std::vector<int> freePowerups, nonFreePowerups;
    std::set<int> recentPowerupIndices;
    engine::Ref<PowerUpContainer> powerUpContainer;
    std::vector<int> powerupHitCount;
    int hitCountToTriggerPowerup = 0;
    int gainedExperience = 0;
    int currentExperience = 0;
    int lastHitCountAchieved = 0;
    float experienceFill = 0.0f;  // the kill-progress bar, 0..1, tweened

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Opens the panel and stops the battle's time (the chest perk, a reached kill threshold); outside a
    // wave's fight it opens when the next one begins. Nothing while it is open or once the battle is over.
    void ShowPoweruppanel();
    // The offer for `currencyAmount` battle coins: indices into powerupDataArray, cheapest first.
    std::vector<int> GetAffordablePowerups(float currencyAmount);
    void OnClaimed();
    // Raises the definition's level and price and its parameter; false (and logged) at its maximum.
    bool Claim(int index);
    void OnZombieDies(CharacterHandler* a_diedZombie);
    // The kill counter's target after the one just reached.
    void NextThreshold();
    float TargetFill() const;

    void SavePowerups() const;
    void LoadPowerups();
    void ResetPowerups() const;

    // Fisher-Yates from the last position down, one draw per position.
    static void Shuffle(std::vector<int>& list, engine::Random& random);

private:
    void SortDefinitions();
    void UpdateBar();
    engine::Random& Rng();
    bool pendingOpen_ = false;
    engine::Subscription killSubscription_;
};

}  // namespace game
