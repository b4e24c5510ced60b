/*
 * Draws one skill tree node and, through Init, the whole subtree below it, as each view spawns,
 * places and initialises the views of its children. RefreshState then switches a view between
 * bought, available and locked. A click runs OnSkillPurchase, which takes the coins, has the
 * SkillManager claim the node by its flat index and asks the panel to refresh. Init has to come
 * first, since it sets the node, the panel and the index that the other two use.
 */
#include "game/progression/ui_skill_data.h"

#include "engine/anim/particle_effect.h"
#include "engine/core/log.h"
#include "engine/ui/ui_rect.h"
#include "game/economy/coin_manager_global.h"
#include "game/progression/skill_manager.h"
#include "game/progression/ui_skill_panel_manager.h"
#include "game/shell/audio_manager.h"

#include <glm/trigonometric.hpp>

#include <array>
#include <cmath>

namespace game {

namespace {

// Connector angles by child count, from the left (degrees counter-clockwise from straight up).
constexpr std::array<float, 3> kThreeWays{50.0f, 0.0f, -50.0f};
constexpr std::array<float, 2> kTwoWays{50.0f, -50.0f};

void Show(const engine::Ref<engine::Entity>& e, bool shown) {
    if (engine::Entity* entity = e.Get()) entity->SetActive(shown);
}

}  // namespace

std::string UISkillData::InfoText(const SkillNode& node) {
    switch (node.skillType) {
        case ESkillType::Weapon:
            return std::string(kWeaponTypeNames.Name(node.weaponType));
        case ESkillType::Perk:
            return std::string(kPerkTypeNames.Name(node.perkType));
        default:
            return "+" + std::to_string(node.incrementValue);
    }
}

// Tries the catalogue entry of a weapon or perk first and falls back to the tree's sprite for the
// type. Without a manager the result is an empty name.
SpriteName UISkillData::IconFor(const SkillNode& node) const {
    const SkillManager* manager = uiPanelManager ? uiPanelManager->Manager() : nullptr;
    if (manager && node.skillType == ESkillType::Weapon && manager->weaponsDataAll) {
        if (const WeaponData* w = manager->weaponsDataAll->GetWeaponData(node.weaponType))
            return w->GearSprite(1);
    }
    if (manager && node.skillType == ESkillType::Perk && manager->perksDataAll) {
        for (const PerkData& p : manager->perksDataAll->perks)
            if (p.perkType == node.perkType) return p.icon;
    }
    if (!manager) return {};
    const auto& sprites = manager->skillTreeData.SkillSprites;
    const auto type = static_cast<std::size_t>(node.skillType);
    switch (node.skillType) {
        case ESkillType::Weapon:
            // The enum value is the index, so Weapon (4) needs five entries and Perk (5) needs
            // six; shorter lists are allowed and give no icon.
            return sprites.size() > 4 ? sprites[type] : SpriteName{};
        case ESkillType::Perk:
            return sprites.size() >= 6 ? sprites[type] : SpriteName{};
        default:
            return type < sprites.size() ? sprites[type] : SpriteName{};
    }
}

void UISkillData::Init(const SkillNode& node, UISkillPanelManager* panel) {
    uiPanelManager = panel;
    // Only the address is kept, so the tree must outlive the view and its nodes must not move.
    refSkillInfo = &node;
    skillIcon = IconFor(node);
    // Taken while the icon still has its normal material; RefreshState puts this one back after a
    // locked node was shown in greyscale.
    defaultIconMat = iconMaterial;
    if (TextView* info = skillInfoTxt.Get()) info->SetText(InfoText(node));
    const SkillManager* manager = panel ? panel->Manager() : nullptr;
    skillIndex = manager ? manager->GetFlatIndex(&node) : -1;
    // Registering before the children are spawned means that a parent precedes its descendants.
    if (panel) panel->Register(this);

    const std::size_t children = node.branches.size();
    // One child goes straight up, two or three fan out, and with more the slots keep the angles
    // they already have.
    const float* angles = children == 3 ? kThreeWays.data() : children == 2 ? kTwoWays.data() : nullptr;
    for (std::size_t i = 0; i < children && i < branches.size(); ++i) {
        if (angles)
            branches[i].angle = angles[i];
        else if (children == 1)
            branches[i].angle = 0.0f;
    }
    if (TextView* price = Price.Get()) price->SetText(std::to_string(node.priceToPurchase));

    if (children > branches.size()) {
        engine::Log::Warning("UISkillData: node {} has {} children and the view {} branch slots.", skillIndex,
                             children, branches.size());
    }
    // Hides every connector first, so slots beyond the number of children stay dark.
    for (Branch& b : branches) Show(b.connectedImage, false);
    const auto* rect = GetEntity().GetComponent<engine::UiRect>();
    for (std::size_t i = 0; i < children && i < branches.size(); ++i) {
        Branch& b = branches[i];
        const float radians = glm::radians(b.angle);
        // Turns "straight up" counter-clockwise by the angle: 50 degrees at length 100 gives about
        // (-76.6, 64.3), up and to the left.
        const glm::vec2 offset{-std::sin(radians) * b.length, std::cos(radians) * b.length};
        if (engine::Entity* line = b.connectedImage.Get()) {
            line->SetActive(true);
            line->SetLocalRotation(b.angle);
        }
        if (engine::Entity* point = b.skillSpawnPoint.Get())
            engine::UiRect::Ensure(*point).anchoredPosition = branchOrigin + offset;
        UISkillData* child = panel ? panel->SpawnView() : nullptr;
        // Without a view the child's whole subtree is left undrawn, though its connector already
        // shows.
        if (!child) continue;
        if (auto* childRect = child->GetEntity().GetComponent<engine::UiRect>(); childRect && rect) {
            // Both views hang from the content element, so the spawn point taken from this view's
            // middle is a position there too.
            const glm::vec2 middle = rect->anchoredPosition + (glm::vec2(0.5f) - rect->pivot) * rect->Size();
            const glm::vec2 spawn = middle + branchOrigin + offset;
            // The distance from the child's pivot to its middle: size 80 x 80 with pivot (0.5, 0)
            // gives (0, 40). Subtracting it and the child's branchOrigin below puts the child's
            // own origin point on the spawn point.
            const glm::vec2 childMiddle = (glm::vec2(0.5f) - childRect->pivot) * childRect->Size();
            childRect->anchoredPosition = spawn - childMiddle - child->branchOrigin;
            child->GetEntity().SetLocalRotation(0.0f);
        }
        // Runs after the child is placed, because its Init reads that position to place the
        // grandchildren.
        child->Init(node.branches[i], panel);
    }
    if (ButtonView* button = purchaseSkillButton.Get()) {
        // Without this a second Init would leave two handlers, and one click would try to buy
        // twice.
        button->onClick.Clear();
        button->onClick.Subscribe(this, [this] { OnSkillPurchase(); });
    }
    OnLookChanged.Raise();
}

void UISkillData::RefreshState(bool isUnlocked, bool isPurchasedNow, bool canAfford) {
    isPurchased = isPurchasedNow;
    skillIcon = refSkillInfo ? IconFor(*refSkillInfo) : skillIcon;
    const SkillManager* manager = uiPanelManager ? uiPanelManager->Manager() : nullptr;
    const SkillTreeData* tree = manager ? &manager->skillTreeData : nullptr;
    const bool unlocksItem = refSkillInfo && (refSkillInfo->skillType == ESkillType::Weapon ||
                                              refSkillInfo->skillType == ESkillType::Perk);
    ButtonView* button = purchaseSkillButton.Get();
    // Bought is tested first, so it wins whatever isUnlocked says.
    if (isPurchased) {
        if (tree) holderImage = unlocksItem ? tree->WeaponPurchasedSprite : tree->PurchasedSprite;
        iconMaterial = defaultIconMat;
        Show(collectedSkillImage, true);
        Show(backgroundGlowImage, false);
        // The button stays live on a bought node; OnSkillPurchase ignores the click.
        if (button) button->interactable = true;
        Show(Locked, false);
        Show(PriceContainer, false);
        if (TextView* level = LevellShower.Get()) SetShown(level, false);
        Show(notificationIcon, false);
    } else if (isUnlocked) {
        if (tree) holderImage = tree->Locked;
        iconMaterial = defaultIconMat;
        Show(collectedSkillImage, false);
        Show(backgroundGlowImage, unlocksItem);
        // Raised on every refresh while a weapon or perk node is available, not just when it first
        // becomes so.
        if (unlocksItem) SetTrigger("Activate");
        if (button) button->interactable = true;
        Show(Locked, false);
        Show(PriceContainer, true);
        if (TextView* level = LevellShower.Get()) SetShown(level, false);
        // The balance affects only this icon. The button works either way, and a click without
        // enough coins answers with "Buzz".
        Show(notificationIcon, canAfford);
    } else {
        if (tree) holderImage = tree->Locked;
        iconMaterial = engine::Material::Greyscale;
        Show(collectedSkillImage, false);
        Show(backgroundGlowImage, false);
        if (button) button->interactable = false;
        Show(Locked, true);
        Show(PriceContainer, false);
        if (TextView* level = LevellShower.Get()) {
            level->SetText("Lvl " + std::to_string(refSkillInfo ? refSkillInfo->minimumPlayerLevel : 0));
            SetShown(level, true);
        }
        Show(notificationIcon, false);
    }
    OnLookChanged.Raise();
}

void UISkillData::OnSkillPurchase() {
    // Asks the node and not the view's own isPurchased, which changes only on a refresh.
    if (!refSkillInfo || refSkillInfo->isPurchased) return;
    CoinManagerGlobal* coins = CoinManagerGlobal::Instance();
    // Coins() is static, so the balance can be read before the instance is known to exist.
    if (CoinManagerGlobal::Coins() < refSkillInfo->priceToPurchase || !coins) {
        SetTrigger("Buzz");
        return;
    }
    // The payment is checked again where it is taken: a refused one buys nothing.
    if (!coins->RemoveCoins(refSkillInfo->priceToPurchase)) {
        SetTrigger("Buzz");
        return;
    }
    SetTrigger("Claim");
    UISkillPanelManager* panel = uiPanelManager.Get();
    SkillManager* manager = panel ? panel->Manager() : SkillManager::Instance();
    // Claimed only once the coins are taken, and before the refresh, which has to see the new
    // state.
    if (manager) manager->ClaimSkill(skillIndex);
    if (panel) panel->Refresh();
    // Done here as well so that the price disappears even for a view without a panel.
    Show(PriceContainer, false);
    if (engine::ParticleEffect* particles = purchaseParticle.Get()) particles->Play();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Upgrade, 1.0f);
}

void UISkillData::SetTrigger(const std::string& trigger) {
    // Stored before the event, so a listener that reads the field sees the new trigger.
    lastAnimTrigger = trigger;
    OnAnimTrigger.Raise(trigger);
}

}  // namespace game
