// UISkillData: the view of one skill tree node (holder, icon, what it gives, price, level lock, bought
// mark, connectors to its children) and its purchase button. The drawn look follows OnLookChanged.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "game/battle/catalogue.h"
#include "game/progression/skill_node.h"
#include "game/shell/views.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace engine {
class ParticleEffect;
}  // namespace engine

namespace game {

class UISkillPanelManager;

class UISkillData : public engine::Component {
public:
    // One child slot: the connector line and the point the child's view is placed on.
    struct Branch {
        engine::Ref<engine::Entity> connectedImage;
        engine::Ref<engine::Entity> skillSpawnPoint;
        float length = 0;  // reference pixels from this view's middle to the spawn point
        float angle = 0;   // degrees, counter-clockwise from straight up
    };

    // What the drawn holder and icon show; the screens turn these into pictures.
    SpriteName holderImage;
    SpriteName skillIcon;
    engine::Material iconMaterial = engine::Material::Normal;
    engine::Material defaultIconMat = engine::Material::Normal;
    engine::Ref<TextView> skillInfoTxt;
    engine::Ref<engine::Entity> backgroundGlowImage;
    engine::Ref<engine::Entity> collectedSkillImage;
    engine::Ref<ButtonView> purchaseSkillButton;
    engine::Ref<engine::Entity> PriceContainer;
    engine::Ref<engine::Entity> notificationIcon;
    std::vector<Branch> branches;
    // Where the connectors start, from the view's middle: a child view is placed so that its own start
    // point lands on the spawn point.
    glm::vec2 branchOrigin{0.0f};
    const SkillNode* refSkillInfo = nullptr;  // a node of the skill manager's tree
    engine::Ref<UISkillPanelManager> uiPanelManager;
    int skillIndex = -1;
    engine::Ref<TextView> Price;
    bool isPurchased = false;
    engine::Ref<TextView> LevellShower;
    engine::Ref<engine::Entity> Locked;
    std::string lastAnimTrigger;  // "Activate", "Buzz" or "Claim": the drawn view plays it
    engine::Ref<engine::ParticleEffect> purchaseParticle;

    engine::Event<> OnLookChanged;
    engine::Event<const std::string&> OnAnimTrigger;

    // Sets the view up for `node` and, through the panel's template, the views of all its children.
    void Init(const SkillNode& node, UISkillPanelManager* panel);
    void RefreshState(bool isUnlocked, bool isPurchasedNow, bool canAfford);
    void OnSkillPurchase();

    static std::string InfoText(const SkillNode& node);

private:
    void SetTrigger(const std::string& trigger);
    SpriteName IconFor(const SkillNode& node) const;
};

}  // namespace game
