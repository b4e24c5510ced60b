/*
 * Builds the skill tree panel: a bar of three stats over a vertically scrolling area that starts
 * without nodes. The panel gets a template function that builds one node view per call, with its
 * connectors, holder, caption and labels already wired to the view's fields. From then on the
 * view's events drive its drawing: a look change repaints the holder and icon, and an animation
 * trigger moves the node's body. Beside the panel, a notifier listens for coin, purchase and level
 * changes, redraws the panel if it is shown, and sets the badge on the matching navigation button.
 */
#include "game/screens/skill_tree_view.h"

#include "engine/core/runtime.h"
#include "engine/render/sprite_library.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "game/art/palette.h"
#include "game/content/game_content.h"
#include "game/economy/coin_manager_global.h"
#include "game/progression/skill_manager.h"
#include "game/progression/ui_skill_panel_manager.h"
#include "game/progression/xp_manager.h"

#include <string>

namespace game::screens {

namespace P = art::Palette;

namespace {

// One node view, in reference pixels. The connectors are long enough that three columns of views
// side by side keep the thumb gap between them.
constexpr float kNodeWidth = 260;
constexpr float kNodeHeight = 320;
constexpr float kHolderSize = 180;
constexpr float kHolderTop = 10;
// Runs from the middle of one holder to the middle of the next. Straight up, with nodes 320 high,
// that leaves 80 pixels between the two views.
constexpr float kConnectorLength = 400;
constexpr float kConnectorWidth = 14;
constexpr int kBranchSlots = 3;
constexpr float kTopBarHeight = 150;
constexpr float kBuzzSeconds = 0.3f;
constexpr float kClaimSeconds = 0.35f;

// The holder sprite's name serves here as a state key that picks a plate colour; the sprite itself
// is not drawn. The weapon test comes first, so it wins if both names are the same, and a name
// that matches neither gives the plain slate.
engine::Color HolderColour(const SkillTreeData& tree, const SpriteName& sprite) {
    if (sprite == tree.WeaponPurchasedSprite) return P::Violet;
    if (sprite == tree.PurchasedSprite) return P::Leaf;
    return P::SlateLight;
}

// The drawn node follows what the view shows: holder colour, icon picture and material, and its
// press animations.
class SkillNodeLook : public engine::Component {
public:
    SkillNodeLook(UISkillData* view, engine::UiImage* holder, engine::UiImage* icon, engine::Entity* body)
        : view_(view), holder_(holder), icon_(icon), body_(body) {}

    // Painting happens only in answer to these two events, so until the view first raises a look
    // change the node keeps the colours and icon it was built with.
    void OnCreate() override {
        view_->OnLookChanged.Subscribe(this, [this] { Repaint(); });
        view_->OnAnimTrigger.Subscribe(this, [this](const std::string& trigger) { Play(trigger); });
    }

private:
    void Repaint() {
        UISkillData* view = view_.Get();
        const SkillManager* manager = SkillManager::Instance();
        // The colours are chosen by comparing with the manager's tree data, so without a manager
        // the whole repaint is skipped and the node stays as it was.
        if (!view || !manager) return;
        if (engine::UiImage* holder = holder_.Get())
            holder->color = HolderColour(manager->skillTreeData, view->holderImage);
        if (engine::UiImage* icon = icon_.Get()) {
            auto& sprites = GetRuntime().Get<engine::SpriteLibrary>();
            // An empty name keeps the current picture, and an unchanged name skips the library
            // lookup.
            if (!view->skillIcon.empty() && view->skillIcon != shownIcon_) {
                icon->sprite = sprites.Get(view->skillIcon);
                shownIcon_ = view->skillIcon;
            }
            // Set outside the test above, because a node can turn from greyscale to coloured while
            // its picture stays the same.
            icon->material = view->iconMaterial;
            icon->color = view->iconMaterial == engine::Material::Greyscale
                              ? engine::Color::White().WithAlpha(0.6f)
                              : engine::Color::White();
        }
    }
    // Knows two triggers, a sideways shake and a short swell; other names do nothing.
    void Play(const std::string& trigger) {
        engine::Entity* body = body_.Get();
        if (!body) return;
        auto& tweens = GetRuntime().Get<engine::Tweens>();
        if (trigger == "Buzz") {
            // The previous tween is ended first, so that quick presses do not pile one shake on
            // another. It is found by its target, which is why each new tween is given the body as
            // its target.
            tweens.KillTweensOf(body, true);
            tweens.ShakePosition(body, kBuzzSeconds, glm::vec3(14.0f, 0.0f, 0.0f))
                .SetTarget(body)
                .SetUnscaled();
        } else if (trigger == "Claim") {
            tweens.KillTweensOf(body, true);
            tweens.PunchScale(body, glm::vec3(0.18f, 0.18f, 0.0f), kClaimSeconds)
                .SetTarget(body)
                .SetUnscaled();
        }
    }

    engine::Ref<UISkillData> view_;
    engine::Ref<engine::UiImage> holder_, icon_;
    engine::Ref<engine::Entity> body_;
    SpriteName shownIcon_;
};

// The node template: connectors first so that they pass under the holders, then the holder plate and
// its button with the glow, icon, bought mark, lock and notification, then a caption plate with what
// the node gives and its price or level.
UISkillData* BuildNodeView(engine::Entity& content) {
    engine::Runtime& runtime = content.GetRuntime();
    // The child count before the node is added gives its number: the first node in an empty
    // content is SkillNode0, the next SkillNode1.
    const int serial = static_cast<int>(content.Children().size());
    engine::Entity* root = runtime.CreateEntity("SkillNode" + std::to_string(serial), &content);
    auto& rect = engine::UiRect::Ensure(*root);
    // Anchor and pivot are both at the bottom centre, so a node's position counts upwards from the
    // content's bottom edge. The boxes used for the parts inside the node count downwards from the
    // top left instead.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};
    rect.pivot = {0.5f, 0.0f};
    rect.sizeDelta = {kNodeWidth, kNodeHeight};
    auto* view = root->AddComponent<UISkillData>();
    // The connectors start at the holder's middle, which is the point a parent's connector ends on.
    view->branchOrigin = {0.0f, kNodeHeight * 0.5f - kHolderTop - kHolderSize * 0.5f};

    for (int i = 0; i < kBranchSlots; ++i) {
        engine::Entity* line = runtime.CreateEntity("Connector" + std::to_string(i), root);
        auto& lineRect = engine::UiRect::Ensure(*line);
        lineRect.anchorMin = lineRect.anchorMax = {0.5f, 0.5f};
        lineRect.pivot = {0.5f, 0.0f};
        // With the present sizes the origin is 160 - 10 - 90 = 60 above the node's middle. The
        // pivot at the line's lower end lets it grow, or turn, from that point.
        lineRect.anchoredPosition = view->branchOrigin;
        lineRect.sizeDelta = {kConnectorWidth, kConnectorLength};
        auto* image = line->AddComponent<engine::UiImage>(P::Brass.WithAlpha(0.85f));
        image->raycastTarget = false;
        // Every slot starts hidden, so a node with fewer than three branches shows no stray lines;
        // whatever uses a slot has to switch its line on.
        line->SetActive(false);
        engine::Entity* spawn = runtime.CreateEntity("Spawn" + std::to_string(i), root);
        engine::UiRect::Ensure(*spawn).sizeDelta = {0, 0};
        view->branches.push_back({line, spawn, kConnectorLength, 0.0f});
    }

    // Everything that moves when the node is pressed hangs from one body.
    engine::Entity* body = runtime.CreateEntity("Body", root);
    // The body fills the root, so the boxes below can be given in the node's own 260 by 320
    // measure. The connectors stay outside it and hold still while the node shakes.
    engine::UiRect::Ensure(*body).Stretch();
    const float holderLeft = (kNodeWidth - kHolderSize) * 0.5f;
    const Box holderBox{holderLeft, kHolderTop, kHolderSize, kHolderSize};
    // The glow reaches 18 pixels past the holder on each side: it starts at 22, -8 and is 216
    // square, so its top stands 8 pixels above the node's own rect.
    view->backgroundGlowImage = AddPanel(
        body, "Glow", {holderLeft - 18, kHolderTop - 18, kHolderSize + 36, kHolderSize + 36}, Look::Plain);
    if (auto* glow = view->backgroundGlowImage->GetComponent<engine::UiImage>()) {
        glow->color = P::Gold.WithAlpha(0.45f);
        glow->cornerRadius = 48;
        // The decorations are taken out of raycasts so that presses go to the button.
        glow->raycastTarget = false;
    }
    engine::Entity* plate = AddPanel(body, "Plate", holderBox, Look::Card);
    auto* plateImage = plate->GetComponent<engine::UiImage>();
    plateImage->cornerRadius = 40;
    plateImage->raycastTarget = false;
    // The button itself is clear, so that its disabled tint never fades the plate.
    ButtonView* holder = AddButton(body, "Holder", holderBox, "", Look::Plain);
    view->purchaseSkillButton = holder;
    engine::Entity* button = &holder->GetEntity();
    engine::Entity* icon = AddIcon(button, "Icon", {25, 25, kHolderSize - 50, kHolderSize - 50}, "icon/star");
    view->collectedSkillImage =
        AddIcon(button, "Bought", {kHolderSize - 74, kHolderSize - 74, 68, 68}, "icon/check");
    if (auto* check = view->collectedSkillImage->GetComponent<engine::UiImage>()) check->color = P::Leaf;
    // This covers the whole button, so it too must let raycasts through, or a press on a locked
    // node would land on the dim instead.
    engine::Entity* locked = AddPanel(button, "Locked", {0, 0, kHolderSize, kHolderSize}, Look::Dim);
    if (auto* dim = locked->GetComponent<engine::UiImage>()) {
        dim->cornerRadius = 40;
        dim->color = P::Night.WithAlpha(0.4f);
        dim->raycastTarget = false;
    }
    AddIcon(locked, "LockIcon", {kHolderSize - 78, 8, 70, 70}, "icon/lock");
    view->Locked = locked;
    engine::Entity* badge = AddPanel(button, "Notification", {kHolderSize - 40, -14, 54, 54}, Look::Plain);
    if (auto* dot = badge->GetComponent<engine::UiImage>()) {
        dot->color = P::Ember;
        // Half of the 54 pixel side, which rounds the square into a dot.
        dot->cornerRadius = 27;
        dot->raycastTarget = false;
    }
    view->notificationIcon = badge;

    // The caption's plate hides the connector that runs up behind it to the holder.
    const float captionTop = kHolderTop + kHolderSize + 6;
    // The caption starts at 10 + 180 + 6 = 196 and takes the remaining 124 pixels of the node's
    // height.
    engine::Entity* caption =
        AddPanel(body, "Caption", {14, captionTop, kNodeWidth - 28, kNodeHeight - captionTop}, Look::Panel);
    if (auto* plateLook = caption->GetComponent<engine::UiImage>()) {
        plateLook->color = P::Night.WithAlpha(0.9f);
        plateLook->raycastTarget = false;
    }
    const float captionWidth = kNodeWidth - 28;
    view->skillInfoTxt = AddText(caption, "Info", {6, 4, captionWidth - 12, 56}, "", Look::Title);
    engine::Entity* price = AddPanel(caption, "Price", {20, 64, captionWidth - 40, 50}, Look::Plain);
    AddIcon(price, "PriceIcon", {0, 3, 44, 44}, "icon/coin");
    view->Price = AddText(price, "PriceText", {52, 0, captionWidth - 92, 50}, "0", Look::Balance);
    view->PriceContainer = price;
    // Shares the row at y 64 with the price container, so the two overlap if both are shown at
    // once.
    view->LevellShower = AddText(caption, "LevelLock", {6, 64, captionWidth - 12, 50}, "", Look::Plain);

    // Added last because it needs the view and the finished plate, icon and body. It colours the
    // plate's image, not the clear button's.
    root->AddComponent<SkillNodeLook>(view, plateImage, icon->GetComponent<engine::UiImage>(), body);
    return view;
}

// The skill tree button's notification: on while some node can be bought now.
class SkillTreeNotifier : public engine::Component {
public:
    explicit SkillTreeNotifier(UISkillPanelManager* panel) : panel_(panel) {}

    // The managers are looked up once, here; one that does not exist yet at this point is not
    // listened to later. The closing refresh sets the badge for the state the screen opens in.
    void OnStart() override {
        if (CoinManagerGlobal* coins = CoinManagerGlobal::Instance())
            coins->OnCoinValueChanged.Subscribe(this, [this] { Refresh(); });
        if (SkillManager* skills = SkillManager::Instance())
            skills->OnSkillPurchased.Subscribe(this, [this] { Refresh(); });
        // A level gained on this screen opens the nodes gated by it.
        if (XPManager* xp = XPManager::Instance()) xp->OnLevelChanged.Subscribe(this, [this] { Refresh(); });
        Refresh();
    }

    void Refresh() {
        UISkillPanelManager* panel = panel_.Get();
        if (!panel) return;
        // Only a shown panel is redrawn, but the badge below is updated either way, since it
        // matters most while the panel is closed.
        if (IsShown(panel)) panel->Refresh();
        PanelButtons* button = FindButton(*panel);
        if (!button) return;
        const SkillManager* skills = SkillManager::Instance();
        // Without a skill manager the badge is switched off.
        button->SetNotification(skills && skills->HasBuyableSkill(CoinManagerGlobal::Coins()));
    }

private:
    // Finds the navigation button by the name of the panel's entity, so renaming that entity loses
    // the badge. A failed search is not remembered, and the next refresh tries again.
    PanelButtons* FindButton(UISkillPanelManager& panel) {
        if (PanelButtons* b = button_.Get()) return b;
        auto* navigation = GetRuntime().FindComponent<ButtonSelectionManager>();
        PanelButtons* b = navigation ? navigation->Find(panel.GetEntity().Name()) : nullptr;
        if (!b) return nullptr;
        if (!b->notificationIcon && b->Button) {
            // The navigation row gives its buttons no badge of their own; this one carries it.
            engine::Entity* at = &b->Button->GetEntity();
            // The badge hangs on the button's top right corner: on a button 200 wide it spans x
            // 154 to 198 and stands 6 pixels above the edge.
            const glm::vec2 size = engine::UiRect::Ensure(*at).Size();
            engine::Entity* badge =
                AddPanel(at, "SkillsNotification", {size.x - 46, -6, 44, 44}, Look::Plain);
            if (auto* dot = badge->GetComponent<engine::UiImage>()) {
                dot->color = P::Ember;
                dot->cornerRadius = 22;
                dot->raycastTarget = false;
            }
            badge->SetActive(false);
            b->notificationIcon = badge;
        }
        button_ = b;
        return b;
    }

    engine::Ref<UISkillPanelManager> panel_;
    engine::Ref<PanelButtons> button_;
};

// Each stat is 320 wide, and the callers step by 350, which leaves 30 between them and ends the
// third at 1050. The height of 114 leaves 18 above and below in the bar.
TextView* AddStat(engine::Entity* bar, const std::string& name, float x, const std::string& icon) {
    return AddBalance(bar, name, {x, 18, 320, 114}, icon);
}

}  // namespace

// The caller gets the panel back inactive and has to show it. The game content must already be
// registered with the runtime.
UISkillPanelManager* BuildSkillTreePanel(engine::Entity* canvas, Box area) {
    engine::Runtime& runtime = canvas->GetRuntime();
    engine::Entity* root = AddPanel(canvas, "SkillTreePanel", area, Look::Plain);
    auto* panel = root->AddComponent<UISkillPanelManager>();
    // The panel keeps a pointer into the shared game content, not a copy, so that content has to
    // outlive it.
    panel->characterData = &runtime.Get<GameContent>().Fighters().player;

    engine::Entity* bar = AddPanel(root, "SkillStats", {0, 0, area.w, kTopBarHeight}, Look::Bar);
    panel->attackValaueTxt = AddStat(bar, "SkillAttack", 30, "icon/sword");
    panel->armorValaueTxt = AddStat(bar, "SkillArmor", 380, "icon/shield");
    panel->healthValaueTxt = AddStat(bar, "SkillHealth", 730, "icon/heart");

    engine::Entity* viewport =
        AddPanel(root, "SkillScroll", {0, kTopBarHeight, area.w, area.h - kTopBarHeight}, Look::Plain);
    auto* scroll = viewport->AddComponent<engine::UiScrollView>();
    scroll->horizontal = false;
    scroll->movementType = engine::UiScrollView::Movement::Clamped;
    // The scroll view's own entity is also its viewport.
    scroll->SetViewport(viewport->GetComponent<engine::UiRect>());
    engine::Entity* content = runtime.CreateEntity("SkillContent", viewport);
    auto& contentRect = engine::UiRect::Ensure(*content);
    contentRect.anchorMin = contentRect.anchorMax = {0.5f, 0.0f};
    contentRect.pivot = {0.5f, 0.0f};
    // The content starts exactly as tall as the viewport, so there is nothing to scroll until it
    // is made taller: an area 1500 high gives 1350 for both.
    contentRect.sizeDelta = {UISkillPanelManager::kContentWidth, area.h - kTopBarHeight};
    scroll->SetContent(&contentRect);
    panel->scrollRect = scroll;
    panel->skillDataParent = content;
    panel->skillDataTemplate = [](engine::Entity& parent) { return BuildNodeView(parent); };

    // Hangs from the canvas and not from the panel's root, which is switched off just below; under
    // the root it would be switched off too.
    engine::Entity* notifier = runtime.CreateEntity("SkillTreeNotifier", canvas);
    notifier->AddComponent<SkillTreeNotifier>(panel);
    root->SetActive(false);
    return panel;
}

}  // namespace game::screens
