// CharacterCanvas: a fighter's (or a spawner hut's) small panel in the world: the health bar with its
// value, the armour panel, the boss icon. It keeps the panel's state as plain fields; a painter draws it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/character_types.h"
#include "game/battle/enemy_spawner_hut.h"

#include <string>

namespace game {

class CharacterHandler;
class PerksVisualizer;

class CharacterCanvas : public engine::Component {
public:
    // --- What the painter draws
    bool visible = true;            // the whole panel (hidden with a pooled or dead fighter)
    bool healthPanelShown = false;  // healthPanel
    float fillBarImage = 1.0f;      // the bar's fill, 0..1
    std::string HealthText;         // ToKMB of the current health
    bool bossIconShown = false;     // bossIcon
    bool armourPanelShown = false;  // armourPanel
    std::string ArmourText;         // ToKMB of the armour

    engine::Ref<CharacterHandler> attachedCH;
    engine::Ref<EnemySpawnerHut> attachedHut;
    engine::Ref<PerksVisualizer> perkVisualizer;  // the floating numbers and labels; optional
    // A hut's health as the hut reports it; a total below 0: the hut has no stats.
    float hutHealth = 0.0f;
    float hutTotalHealth = -1.0f;
    bool forceEnable = false;                 // always show the health panel (bosses)
    engine::Event<int, int> OnHealthUpdated;  // current and maximum, truncated

    void InitCanvas(CharacterHandler* characterHandler);
    void InitCanvas(EnemySpawnerHut* hut);
    void SetHutHealth(float current, float total);
    void RefreshHealthUI();
    void RefreshArmourUI();
    void ChangeHealth();
    void DeactivateHealthBars();
    void DisableArmour();
    static bool IsBoss(CharacterType type) { return game::IsBoss(type); }

    // The bar as it is drawn: the panel and its health panel both shown.
    bool HealthBarShown() const { return visible && healthPanelShown; }
};

}  // namespace game
