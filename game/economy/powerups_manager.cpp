/*
 * Counts a battle's kills towards thresholds, opens the powerup panel with time stopped, draws the
 * cards it offers and applies the ones claimed. A kill that reaches the target asks for the panel,
 * which opens at once or leaves a pending flag that OnUpdate retries. Each claim raises a level
 * and price in powerupDataArray, and OnClaimed then resumes the fight and moves the kill target
 * on. The free and priced pools and the record of recent cards hold positions in that array, so
 * its order must not change after OnStart.
 */
#include "game/economy/powerups_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "engine/tween/tweens.h"
#include "game/battle/character_handler.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/economy/coins_manager.h"
#include "game/economy/parameters_manager.h"
#include "game/economy/powerup_container.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {
constexpr float kBarSeconds = 0.5f;

// Stored values are tied to a definition's position, not its name, so reordering the array hands a
// stored level to another powerup.
std::string LevelKey(int i) {
    return fmt::format("Powerup_{}_Level", i);
}
std::string PriceKey(int i) {
    return fmt::format("Powerup_{}_Price", i);
}
}  // namespace

// ------------------------------------------------------------------------------------------ battle start

void PowerupsManager::OnStart() {
    SortDefinitions();
    // The current map's thresholds replace those set on the component; without a map the
    // component's own list stands.
    if (const Init* init = Init::instance(); init && init->map && !init->map->mapArray.empty()) {
        powerupHitCount = init->map->GetCurrentMapArray().killsForPowerUps;
    }
    // With an empty list the target keeps its present value, and a target of 0 means that kills
    // open no panel.
    if (!powerupHitCount.empty()) hitCountToTriggerPowerup = powerupHitCount.front();
    UpdateBar();
    if (GameManager* gm = GameManager::Instance()) {
        killSubscription_ =
            gm->OnZombiesDied.Subscribe(this, [this](CharacterHandler* c) { OnZombieDies(c); });
    }
}

// The handler captures this object, so it must be gone from the session's event before the object
// is.
void PowerupsManager::OnDestroy() {
    if (GameManager* gm = GameManager::Instance(); gm && killSubscription_)
        gm->OnZombiesDied.Unsubscribe(killSubscription_);
}

// Clears both pools first, so a second call cannot list a definition twice.
void PowerupsManager::SortDefinitions() {
    freePowerups.clear();
    nonFreePowerups.clear();
    for (int i = 0; i < static_cast<int>(powerupDataArray.size()); ++i) {
        (powerupDataArray[static_cast<std::size_t>(i)].price == 0 ? freePowerups : nonFreePowerups)
            .push_back(i);
    }
    engine::Log::Info("Powerups Sorted: Free = {0}, Non-Free = {1}", freePowerups.size(),
                      nonFreePowerups.size());
}

engine::Random& PowerupsManager::Rng() {
    return GetRuntime().Rng("powerups");
}

// ------------------------------------------------------------------------------------------ the panel

// A panel opened while the wave's fighting is over (a threshold reached by its last kill, a chest token
// arriving during the scroll or the arranging) would end in a fight with no wave: it then opens when
// the next wave's fight begins.
void PowerupsManager::ShowPoweruppanel() {
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->gameOver) return;
    // Without a session the panel may open at any time; with one, combat must be running, the team
    // active and no revive waiting for an answer.
    const bool fighting =
        !gm || (gm->state == GameManager::GameState::Combat && gm->isteamActivated && !gm->IsRevivePending());
    if (!fighting) {
        pendingOpen_ = true;
        return;
    }
    pendingOpen_ = false;
    PowerUpContainer* panel = powerUpContainer.Get();
    if (!panel) {
        engine::Log::Warning("PowerupsManager: no powerup panel to open.");
        return;
    }
    // A chest that arrives while the last choice fades away opens the next panel after it.
    if (panel->IsClosing()) {
        // OnUpdate asks again on its next run, until the closing sequence is over.
        pendingOpen_ = true;
        return;
    }
    if (panel->IsOpen()) return;
    // Init changes the session's state, and the speed button answers a state change by writing the
    // time scale. Zero is therefore written after Init, or that answer could set time running
    // under the open panel.
    panel->Init();
    GetRuntime().SetTimeScale(0.0f);
}

// Retries a postponed opening through the same checks: ShowPoweruppanel clears the flag when it
// gets past the fight check and sets it again when it still has to wait. A battle that is over
// drops the request.
void PowerupsManager::OnUpdate() {
    if (!pendingOpen_) return;
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->gameOver) {
        pendingOpen_ = false;
        return;
    }
    ShowPoweruppanel();
}

void PowerupsManager::OnClaimed() {
    // Cards are held back as recent only within one panel visit, so that a shuffle brings new
    // ones; the next panel draws from all again.
    recentPowerupIndices.clear();
    // Back to the fight the panel interrupted. A panel opened by a wave's last kill sits over the
    // scroll to the next wave, which has taken the state on meanwhile: that scroll, not the panel,
    // decides what comes next, or the battle would wait in a fight with no wave for ever.
    if (GameManager* gm = GameManager::Instance(); gm && gm->state == GameManager::GameState::Powerups) {
        gm->SwitchGameState(GameManager::GameState::Combat);
    }
    NextThreshold();
}

// ------------------------------------------------------------------------------------------ the offer

std::vector<int> PowerupsManager::GetAffordablePowerups(float currencyAmount) {
    // Heal and powerups at their maximum level are kept out of every stage of the draw.
    auto offerable = [this](int i) {
        const PowerupUpDefinations& d = powerupDataArray[static_cast<std::size_t>(i)];
        return d.upgradeType != UpgradeType::Heal && !d.AtMaxLevel();
    };
    std::vector<int> offer;
    auto typeOffered = [&](int i) {
        const UpgradeType t = powerupDataArray[static_cast<std::size_t>(i)].upgradeType;
        return std::any_of(offer.begin(), offer.end(), [&](int o) {
            return powerupDataArray[static_cast<std::size_t>(o)].upgradeType == t;
        });
    };
    auto recent = [&](int i) { return recentPowerupIndices.count(i) > 0; };
    auto add = [&](int i) {
        offer.push_back(i);
        recentPowerupIndices.insert(i);
    };
    // Two the balance pays for, of two different kinds.
    auto takeTwo = [&](const std::vector<int>& pool, bool priced) {
        // Adds cards until the offer holds two, so a second call only fills what the first left
        // open. With 60 coins and prices 40, 60 and 90, the first two are candidates; if both
        // raise the same type, only the one shuffled to the front is taken.
        std::vector<int> candidates;
        for (int i : pool) {
            const bool affordable =
                !priced ||
                static_cast<float>(powerupDataArray[static_cast<std::size_t>(i)].price) <= currencyAmount;
            if (affordable && offerable(i)) candidates.push_back(i);
        }
        Shuffle(candidates, Rng());
        for (int i : candidates) {
            if (offer.size() >= 2) break;
            if (!recent(i) && !typeOffered(i)) add(i);
        }
    };
    takeTwo(nonFreePowerups, true);
    // Free powerups step in only when the priced pool gave fewer than two cards.
    if (offer.size() < 2) takeTwo(freePowerups, false);

    // The third at any price.
    std::vector<int> all;
    for (int i = 0; i < static_cast<int>(powerupDataArray.size()); ++i) {
        if (offerable(i)) all.push_back(i);
    }
    Shuffle(all, Rng());
    // Adds at most one card of a new type, whatever it costs, so the player may see something
    // still out of reach.
    for (int i : all) {
        if (!recent(i) && !typeOffered(i)) {
            add(i);
            break;
        }
    }
    // With too few types left, the rule of different kinds is dropped, but cards seen in this
    // visit stay out.
    for (int i : all) {
        if (offer.size() >= kOfferSize) break;
        if (!recent(i)) add(i);
    }
    // As a last resort recent cards may return, though never twice in one offer. With fewer than
    // three offerable powerups the offer stays short, and with none it is empty.
    if (offer.size() < kOfferSize) {
        recentPowerupIndices.clear();
        for (int i : all) {
            if (offer.size() >= kOfferSize) break;
            if (std::find(offer.begin(), offer.end(), i) == offer.end()) add(i);
        }
    }
    // Cards of equal price keep the order in which they were drawn.
    std::stable_sort(offer.begin(), offer.end(), [this](int a, int b) {
        return powerupDataArray[static_cast<std::size_t>(a)].price <
               powerupDataArray[static_cast<std::size_t>(b)].price;
    });
    return offer;
}

void PowerupsManager::Shuffle(std::vector<int>& list, engine::Random& random) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
        const int j = random.Range(0, i + 1);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

// ------------------------------------------------------------------------------------------ claims

bool PowerupsManager::Claim(int index) {
    if (index < 0 || index >= static_cast<int>(powerupDataArray.size())) return false;
    PowerupUpDefinations& d = powerupDataArray[static_cast<std::size_t>(index)];
    if (d.AtMaxLevel()) {
        engine::Log::Warning("Powerup {} has reached its maximum level.", d.name);
        return false;
    }
    // After a claim the definition already carries the next level's price: at 100 with an
    // increment of 50, one claim leaves level 1 and price 150. A caller that charges for the card
    // needs the price from before the call.
    d.level += 1;
    d.price += d.priceIncrement;
    if (ParametersManager* params = ParametersManager::Instance()) {
        using PT = PowerupUpDefinations::PowerupType;
        switch (d.powertype) {
            case PT::PercentIncrement:
                params->IncreaseByPercent(d.upgradeType, static_cast<float>(d.percentIncrease));
                break;
            case PT::ValueIncrement:
                params->IncrementParameter(d.upgradeType, static_cast<float>(d.valueIncrease));
                break;
            // This type sends both amounts, the fixed value first and the percentage second.
            case PT::Temproary:
                params->IncrementParameter(d.upgradeType, static_cast<float>(d.valueIncrease));
                params->IncreaseByPercent(d.upgradeType, static_cast<float>(d.percentIncrease));
                break;
        }
    }
    engine::Log::Info("Powerup {0} claimed. Level: {1}, New Price: {2}", d.name, d.level, d.price);
    return true;
}

// ------------------------------------------------------------------------------------------ kill counter

void PowerupsManager::OnZombieDies(CharacterHandler* a_diedZombie) {
    // A hut's fall is reported without a fighter: it is no kill of an enemy.
    if (!a_diedZombie) return;
    currentExperience += 1;
    // Kills are still counted once the thresholds are used up, but they no longer open a panel or
    // move the bar.
    if (hitCountToTriggerPowerup <= 0) return;
    // A reached target stays in place until a card is claimed, so the comparison with the last one
    // reached keeps further kills from opening the panel again for it.
    if (currentExperience >= hitCountToTriggerPowerup && lastHitCountAchieved != hitCountToTriggerPowerup) {
        lastHitCountAchieved = hitCountToTriggerPowerup;
        ShowPoweruppanel();
    }
    UpdateBar();
}

// With thresholds 10 and 30, the first call moves the target to 30; the second finds no third
// entry and sets it to 0, which OnZombieDies reads as finished.
void PowerupsManager::NextThreshold() {
    gainedExperience += 1;
    if (gainedExperience < static_cast<int>(powerupHitCount.size())) {
        hitCountToTriggerPowerup = powerupHitCount[static_cast<std::size_t>(gainedExperience)];
        UpdateBar();
    } else {
        hitCountToTriggerPowerup = 0;
        engine::Log::Error("All experience collected");
    }
}

// Measures progress from the last threshold reached, not from zero: with 10 reached, 30 next and
// 15 kills, the bar stands at 5 of 20, or 0.25.
float PowerupsManager::TargetFill() const {
    const int span = hitCountToTriggerPowerup - lastHitCountAchieved;
    // Between reaching a threshold and getting the next one both values are equal, so this avoids
    // a division by zero and shows an empty bar.
    if (span == 0) return 0.0f;
    const float fill =
        static_cast<float>(currentExperience - lastHitCountAchieved) / static_cast<float>(span);
    return std::clamp(fill, 0.0f, 1.0f);
}

void PowerupsManager::UpdateBar() {
    auto& tweens = GetRuntime().Get<engine::Tweens>();
    // A tween still running from the previous kill would write the same field, so it is stopped
    // first.
    tweens.KillTweensOf(this);
    tweens.To(this, &experienceFill, TargetFill(), kBarSeconds);
}

// ------------------------------------------------------------------------------------------ stored values

void PowerupsManager::SavePowerups() const {
    auto& store = engine::Prefs();
    for (int i = 0; i < static_cast<int>(powerupDataArray.size()); ++i) {
        store.SetInt(LevelKey(i), powerupDataArray[static_cast<std::size_t>(i)].level);
        store.SetInt(PriceKey(i), powerupDataArray[static_cast<std::size_t>(i)].price);
    }
    store.Flush();
    engine::Log::Info("Powerups saved.");
}

void PowerupsManager::LoadPowerups() {
    const auto& store = engine::Prefs();
    for (int i = 0; i < static_cast<int>(powerupDataArray.size()); ++i) {
        PowerupUpDefinations& d = powerupDataArray[static_cast<std::size_t>(i)];
        d.level = store.GetInt(LevelKey(i), 0);
        // A price that was never stored falls back to the one already in the definition, while a
        // missing level counts as 0.
        d.price = store.GetInt(PriceKey(i), d.price);
    }
    engine::Log::Info("Powerups loaded.");
}

// Removes only the stored values; the levels and prices in memory stay as they are until the
// definitions are set up again.
void PowerupsManager::ResetPowerups() const {
    auto& store = engine::Prefs();
    for (int i = 0; i < static_cast<int>(powerupDataArray.size()); ++i) {
        store.DeleteKey(LevelKey(i));
        store.DeleteKey(PriceKey(i));
    }
    store.Flush();
    engine::Log::Info("Powerups reset.");
}

}  // namespace game
