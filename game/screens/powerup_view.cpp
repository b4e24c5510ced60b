/*
 * Builds the battle's powerup interface: the panel that offers powerup cards, the kill-progress
 * bar and the speed-up button. BuildPowerups is the entry point. It creates the parameters, the
 * manager and the panel component on one host entity, links manager and panel to each other, and
 * then builds the widgets that refer to them. After that two look components carry state to the
 * screen: PowerupCardLook repaints a card when the card signals a change, and PowerupBarLook
 * copies the manager's progress to the bar each frame.
 */
#include "game/screens/powerup_view.h"

#include "engine/core/runtime.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/art/palette.h"
#include "game/battle/gear_info_popup.h"
#include "game/content/game_content.h"
#include "game/core/game_manager.h"
#include "game/economy/parameters_manager.h"
#include "game/economy/powerup_container.h"
#include "game/economy/powerups_manager.h"
#include "game/economy/speed_up_button.h"
#include "game/screens/view_factory.h"

#include <array>
#include <string>

namespace game::screens {

namespace P = art::Palette;

namespace {

constexpr int kStarSlots = 5;  // the most levels a shipped powerup has
constexpr float kOutlinePx = 4.0f;
// The panel's card on the canvas and the three powerup cards inside it, a thumb's gap apart.
constexpr Box kPanelCard{60, 420, 960, 1080};
// Three cards of 280 with gaps of 30 between them and at both ends add up to 960, the width of the
// panel's card. They end at 810, above the button row at 880.
constexpr float kCardWidth = 280.0f, kCardHeight = 640.0f, kCardGap = 30.0f, kCardTop = 170.0f;

// One icon per upgrade type, in the enumeration's order.
constexpr std::array<const char*, kUpgradeTypeCount> kParameterIcons{
    "icon/heart",     "icon/plus", "icon/heart", "icon/sword",    "icon/sword",
    "icon/lightning", "icon/star", "icon/star",  "icon/shield",   "icon/arrow",
    "icon/shield",    "icon/gear", "icon/coin",  "icon/lightning"};

// Grey leaves the switch and shares the final return, so a value outside the enumeration also gets
// the iron plate.
engine::Color PlateColour(PowerupCard::Background background) {
    switch (background) {
        case PowerupCard::Background::Golden:
            return P::Brass;
        case PowerupCard::Background::Silver:
            return P::Steel;
        case PowerupCard::Background::Grey:
            break;
    }
    return P::Iron;
}

engine::UiImage* AddImage(engine::Entity* parent, const std::string& name, Box box, engine::Color colour,
                          float corner) {
    engine::Entity* e = parent->GetRuntime().CreateEntity(name, parent);
    // A Box measures y downwards from the parent's top, while the anchored position grows upwards,
    // hence the minus sign.
    engine::UiRect::Ensure(*e).Place(engine::UiAnchor::TopLeft, {box.x, -box.y}, {box.w, box.h});
    auto* image = e->AddComponent<engine::UiImage>(colour);
    image->cornerRadius = corner;
    // These images are decoration, so they must not catch taps meant for the buttons.
    image->raycastTarget = false;
    return image;
}

// The drawn card repaints its plate and its stars when the card shows another powerup.
class PowerupCardLook : public engine::Component {
public:
    // Both references are kept weak enough to be checked with Get before a repaint, but the card
    // must exist when OnCreate runs, since the subscription is made on it there.
    PowerupCardLook(PowerupCard* card, engine::UiImage* plate) : card_(card), plate_(plate) {}
    void OnCreate() override {
        card_->OnLookChanged.Subscribe(this, [this] { Repaint(); });
    }
    // Filled by BuildCard after the component is added. Entry i is coloured from the card's
    // `starLit[i]`, so the order must match.
    std::vector<engine::Ref<engine::UiImage>> stars;

private:
    void Repaint() {
        PowerupCard* card = card_.Get();
        if (!card) return;
        if (engine::UiImage* plate = plate_.Get()) plate->color = PlateColour(card->cardBG);
        // Stops at the shorter of the two lists, so stars without a matching flag keep their
        // colour.
        for (std::size_t i = 0; i < stars.size() && i < card->starLit.size(); ++i) {
            if (engine::UiImage* star = stars[i].Get())
                star->color = card->starLit[i] ? engine::Color::White() : P::Night;
        }
    }
    engine::Ref<PowerupCard> card_;
    engine::Ref<engine::UiImage> plate_;
};

// An icon whose drawn image follows the sprite the card puts in it.
IconView* AddIconSlot(engine::Entity* parent, const std::string& name, Box box) {
    engine::Entity* e = AddIcon(parent, name, box, "icon/star");
    auto* slot = e->AddComponent<IconView>();
    auto* image = e->GetComponent<engine::UiImage>();
    // The drawn image changes only when the slot reports a new sprite. A name the library lacks
    // falls back to the star, the picture the icon starts with.
    slot->OnSpriteChanged.Subscribe(slot, [slot, image] {
        auto& sprites = slot->GetRuntime().Get<engine::SpriteLibrary>();
        image->sprite = sprites.Has(slot->Sprite()) ? sprites.Get(slot->Sprite()) : sprites.Get("icon/star");
    });
    return slot;
}

// Card k starts at 30 + k * 310, which gives 30, 340 and 650 for the first three. The widgets
// inside are placed relative to the card's own entity, so they move with it.
PowerupCard* BuildCard(engine::Entity* parent, int k, PowerUpContainer* panel) {
    const Box box{kCardGap + static_cast<float>(k) * (kCardWidth + kCardGap), kCardTop, kCardWidth,
                  kCardHeight};
    const std::string name = "PowerupCard" + std::to_string(k);
    engine::Entity* root = parent->GetRuntime().CreateEntity(name, parent);
    auto& rect = engine::UiRect::Ensure(*root);
    rect.Place(engine::UiAnchor::TopLeft, {box.x, -box.y}, {box.w, box.h});
    auto* card = root->AddComponent<PowerupCard>();
    card->powerUpContainer = panel;
    card->rect = &rect;
    // Must be read after Place, or the card would remember the position from before it was laid
    // out.
    card->restPosition = rect.anchoredPosition;
    card->canvasdata = root->AddComponent<engine::UiGroup>();

    // Outline, plate, and the light band across its top (light from the top left).
    AddImage(root, name + "Outline", {0, 0, box.w, box.h}, P::Outline, 30.0f);
    // The plate is inset by the outline's 4 units on each side, and its corner radius is 4 less
    // than the outline's 30, so the rim keeps an even width around the corners. It starts grey and
    // keeps that colour until the first repaint.
    engine::UiImage* plate = AddImage(
        root, name + "Plate", {kOutlinePx, kOutlinePx, box.w - 2 * kOutlinePx, box.h - 2 * kOutlinePx},
        PlateColour(PowerupCard::Background::Grey), 26.0f);
    AddImage(root, name + "Highlight", {kOutlinePx + 12, kOutlinePx + 10, box.w - 2 * kOutlinePx - 24, 18},
             P::Highlight, 9.0f);
    AddImage(root, name + "Shadow",
             {kOutlinePx + 12, box.h - kOutlinePx - 28, box.w - 2 * kOutlinePx - 24, 18}, P::Shadow, 9.0f);
    // A radius of half the 160 box makes a circle. Disc and icon share the centre (140, 110), so
    // changing the size of one means shifting its corner to match.
    AddImage(root, name + "IconDisc", {60, 30, 160, 160}, P::Slate, 80.0f);
    card->IconImage = AddIconSlot(root, name + "Icon", {78, 48, 124, 124});
    card->TitleText = AddText(root, name + "Title", {14, 196, box.w - 28, 186}, "", Look::Title);
    // Two lines at a readable size rather than one shrunk below it.
    if (auto* title = card->TitleText->GetEntity().GetComponent<engine::UiText>()) {
        title->fontSize = 44.0f;
        title->wrap = true;
        title->shrinkToFit = false;
    }
    // The value text and the star row below both start 392 down the card, so they occupy the same
    // band and overlap if both are visible.
    card->PercentIncreaseText = AddText(root, name + "Value", {14, 392, box.w - 28, 60}, "", Look::Plain);

    engine::Entity* starRow = parent->GetRuntime().CreateEntity(name + "Stars", root);
    engine::UiRect::Ensure(*starRow).Place(engine::UiAnchor::TopLeft, {20, -392}, {box.w - 40, 50});
    card->StarsData = starRow;
    auto* look = root->AddComponent<PowerupCardLook>(card, plate);
    constexpr float kStar = 40.0f, kStarGap = 8.0f;
    // Five stars of 40 with four gaps of 8 take 232 of the row's 240, so the first star starts at
    // 4 and the others follow in steps of 48.
    const float rowWidth = kStarSlots * kStar + (kStarSlots - 1) * kStarGap;
    for (int i = 0; i < kStarSlots; ++i) {
        const float x = (box.w - 40 - rowWidth) / 2 + static_cast<float>(i) * (kStar + kStarGap);
        engine::Entity* frame =
            AddIcon(starRow, name + "Star" + std::to_string(i), {x, 2, kStar, kStar}, "icon/star");
        auto* star = frame->GetComponent<engine::UiImage>();
        // The same star is recorded twice: the card gets its entity, the look gets its image to
        // colour. Both lists grow together, so an index means the same star in each.
        card->inactiveStars.emplace_back(frame);
        look->stars.emplace_back(star);
    }

    // The label is left empty because the coin and the price are separate children. The price
    // starts at 84, where the coin ends, and is 142 wide, which leaves 14 free at the right edge
    // of the 240 wide button.
    ButtonView* buy = AddButton(root, name + "Buy", {20, 470, box.w - 40, 140}, "", Look::Reward);
    card->buyButton = buy;
    AddIcon(&buy->GetEntity(), name + "BuyCoin", {14, 35, 70, 70}, "icon/coin");
    card->PriceText =
        AddText(&buy->GetEntity(), name + "Price", {84, 10, box.w - 40 - 98, 120}, "", Look::Reward);
    return card;
}

void BuildPanel(engine::Entity* canvas, PowerUpContainer* panel) {
    const Modal modal = AddModal(canvas, "PowerupPanel", kPanelCard);
    // The panel component lives on the host entity, outside this modal, so hiding the root does
    // not deactivate it.
    panel->panelRoot = modal.root;
    engine::Entity* card = modal.card;
    AddText(card, "PowerupTitle", {40, 30, 880, 120}, "CHOOSE A POWERUP", Look::Big);
    for (int k = 0; k < PowerupsManager::kOfferSize; ++k)
        panel->powerupCards.emplace_back(BuildCard(card, k, panel));

    // Again an empty label, with the word, the coin and the price side by side inside the button.
    // The two buttons are 420 wide with 40 between them and at the sides, filling the 960 of the
    // card.
    ButtonView* shuffle = AddButton(card, "PowerupShuffle", {40, 880, 420, 150}, "", Look::Secondary);
    AddText(&shuffle->GetEntity(), "PowerupShuffleLabel", {20, 10, 230, 130}, "SHUFFLE", Look::Primary);
    AddIcon(&shuffle->GetEntity(), "PowerupShuffleCoin", {250, 45, 60, 60}, "icon/coin");
    panel->ShuffleButton = shuffle;
    panel->ShufflePriceText =
        AddText(&shuffle->GetEntity(), "PowerupShufflePrice", {310, 10, 100, 130}, "50", Look::Primary);
    panel->closeButton =
        AddButton(card, "PowerupClose", {500, 880, 420, 150}, "BACK TO FIGHT", Look::Primary);
}

// The kill-progress bar under the top bar: full, the next powerup panel opens.
class PowerupBarLook : public engine::Component {
public:
    PowerupBarLook(PowerupsManager* manager, engine::UiImage* fill) : manager_(manager), fill_(fill) {}
    void OnLateUpdate() override {
        const PowerupsManager* manager = manager_.Get();
        engine::UiImage* fill = fill_.Get();
        // The fill is copied as it stands, with no clamping or smoothing here, so its range is up
        // to the manager.
        if (manager && fill) fill->fillAmount = manager->experienceFill;
    }

private:
    engine::Ref<PowerupsManager> manager_;
    engine::Ref<engine::UiImage> fill_;
};

void BuildKillBar(engine::Entity* canvas, PowerupsManager* manager) {
    engine::Entity* bar = AddPanel(canvas, "PowerupBar", {330, 162, 420, 30}, Look::Panel);
    // The fill sits 4 units inside the bar on each side, and its radius of 11 is half its height,
    // which rounds the ends. SetFill below starts it empty and lets it grow from the left.
    engine::UiImage* fill = AddImage(bar, "PowerupBarFill", {4, 4, 412, 22}, P::Gold, 11.0f);
    fill->SetFill(engine::FillMethod::Horizontal, engine::FillOrigin::Left, 0.0f);
    bar->AddComponent<PowerupBarLook>(manager, fill);
}

void BuildSpeedUpButton(engine::Runtime& runtime, engine::Entity* canvas) {
    ButtonView* button = AddButton(canvas, "SpeedUp", {24, 1700, 192, 170}, "", Look::Secondary);
    // The component goes on an entity of its own with no parent, and reaches the button, icon and
    // text on the canvas through the references set below.
    auto* speed = runtime.CreateEntity("SpeedUpButton")->AddComponent<SpeedUpButton>();
    speed->button = button;
    speed->iconImage = AddIconSlot(&button->GetEntity(), "SpeedUpIcon", {61, 18, 70, 70});
    speed->activeSprite = "icon/lightning";
    speed->inactiveSprite = "icon/play";
    speed->speedText = AddText(&button->GetEntity(), "SpeedUpText", {8, 92, 176, 64}, "x1", Look::Primary);
}

}  // namespace

void BuildPowerups(engine::Runtime& runtime, engine::Entity* canvas) {
    engine::Entity* host = runtime.CreateEntity("Powerups");
    auto* params = host->AddComponent<ParametersManager>();
    // One entry per upgrade type, so a type's number can be used directly as the index. The loop
    // then fills each entry with an icon and leaves its other fields at their defaults.
    params->powerupParameters.assign(static_cast<std::size_t>(kUpgradeTypeCount), std::nullopt);
    for (int t = 0; t < kUpgradeTypeCount; ++t) {
        PowerupParameter icon;
        // The icon table is sized by the same count, so a type added without an icon would compile
        // and leave a null pointer at the table's end.
        icon.icon = kParameterIcons[static_cast<std::size_t>(t)];
        params->powerupParameters[static_cast<std::size_t>(t)] = std::move(icon);
    }
    auto* manager = host->AddComponent<PowerupsManager>();
    manager->powerupDataArray = runtime.Get<GameContent>().Powerups().powerupDataArray;
    auto* panel = host->AddComponent<PowerUpContainer>();
    // Manager and panel are linked in both directions before BuildPanel runs, which hands the
    // panel on to each card.
    panel->powerupManager = manager;
    manager->powerUpContainer = panel;
    BuildKillBar(canvas, manager);
    BuildPanel(canvas, panel);
    BuildSpeedUpButton(runtime, canvas);
}

}  // namespace game::screens
