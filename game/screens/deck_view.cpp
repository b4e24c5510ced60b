/*
 * Builds the widgets for the deck screen, the weapon list and their pop-ups, and hands them to the
 * displayer components that run them. Each public builder creates a panel or modal, adds its
 * component and stores the labels, images and buttons in that component's fields. The deck panel
 * also passes on a card factory and a layout handler, which places the two grids whenever the deck
 * reports a rebuilt layout. The weapon list builds only its frame at first and leaves a callback
 * to make the cards. Pop-ups are registered through KeepOnTop while the canvas is being built,
 * because their draw order is settled once, at the first frame.
 */
#include "game/screens/deck_view.h"

#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_text.h"
#include "game/art/palette.h"
#include "game/core/init.h"
#include "game/progression/deck_displayer.h"
#include "game/progression/deck_manager.h"
#include "game/progression/weapon_displayer_manager.h"
#include "game/progression/weapon_unlock_displayer.h"

#include <array>
#include <string>
#include <vector>

namespace game::screens {

namespace {

namespace P = art::Palette;

// Every label here is at least 36 px on the 1080-wide canvas, also on the grid's cards, which settle
// at 0.8 of their size: their labels are drawn at 46 px or more.
constexpr float kSmallText = 40.0f;
// At the settled scale this gives 46 * 0.8 = 36.8 px, just above the 36 px floor. kSmallText would
// shrink to 32 px there, so it is used only on the deck slots and weapon cards.
constexpr float kCardText = 46.0f;

// Collection grid: three cards a row across the panel. The cards settle at 0.8 of their cell about
// their top-left corner, so the cells overlap by what the cards give up, leaving 24 px between them.
constexpr float kEntryW = 400.0f, kEntryH = 425.0f, kEntrySettled = 0.8f, kEntryGap = 24.0f;
// Works out to 400 * 0.8 + 24 - 400 = -56. A cell is still 400 wide, so cards start 400 - 56 = 344
// px apart: 320 px of settled card and 24 px of gap.
constexpr float kEntryGapX = kEntryW * kEntrySettled + kEntryGap - kEntryW;
// The same sum downwards: 425 * 0.8 + 24 - 425 = -61, which puts the rows 364 px apart.
constexpr float kEntryGapY = kEntryH * kEntrySettled + kEntryGap - kEntryH;
// The side padding centres the settled row: 36 + 3 * 320 + 2 * 24 + 36 = 1080. A change to the
// card width, scale or gap needs a new value here.
constexpr float kGridPadX = 36.0f, kGridPadY = 12.0f;
constexpr float kLockedHeader = 90.0f;
// Used to find the panel's left edge when the grids are shifted. The rest of the deck panel takes
// its width from the area passed in, so the two have to agree.
constexpr float kPanelWidth = 1080.0f;

// Deck slots: two rows of three at the top of the panel.
constexpr float kSlotW = 320.0f, kSlotH = 220.0f;
constexpr float kSlotLeft = 30.0f, kSlotGap = 15.0f, kSlotTop = 100.0f;

// Styles the UiText that sits on the same entity as the TextView. Callers keep the TextView for
// changing the text later; size, weight and colour are set once here.
TextView* Label(engine::Entity* parent, const std::string& name, Box box, std::string text, float px,
                engine::Color color = P::Cream, bool bold = true) {
    TextView* view = AddText(parent, name, box, std::move(text), Look::Plain);
    auto* label = view->GetEntity().GetComponent<engine::UiText>();
    label->fontSize = px;
    label->bold = bold;
    label->color = color;
    return view;
}

// A button whose caption is a text view, so that the deck screens can relabel it.
ButtonView* CaptionButton(engine::Entity* parent, const std::string& name, Box box,
                          const std::string& caption, Look look = Look::Primary, float captionLeft = 16.0f) {
    // The button gets an empty caption of its own, so that the text is not drawn twice; the
    // visible words come from the child text view below.
    ButtonView* button = AddButton(parent, name, box, "", look);
    TextView* text = AddText(&button->GetEntity(), name + "Caption",
                             {captionLeft, 0, box.w - captionLeft - 16, box.h}, caption, look);
    // Reward buttons take the dark outline colour for their caption, the other looks take cream.
    text->GetEntity().GetComponent<engine::UiText>()->color = look == Look::Reward ? P::Outline : P::Cream;
    // Records the starting caption on the button as well. Relabelling the child text view does not
    // update this field by itself.
    button->label = caption;
    return button;
}

// A flat coloured plate for frames and bars. It is no raycast target, so a press on it goes to the
// button it decorates.
engine::UiImage* Image(engine::Entity* parent, const std::string& name, Box box, engine::Color color,
                       float corner = 0.0f) {
    engine::Entity* e = AddPanel(parent, name, box, Look::Plain);
    auto* image = e->GetComponent<engine::UiImage>();
    image->color = color;
    image->cornerRadius = corner;
    image->raycastTarget = false;
    return image;
}

// An image that shows a sprite undistorted: white leaves the sprite's colours as they are and the
// aspect ratio is kept inside the box. Without a sprite name it starts as a plain panel, ready for
// its owner to set the picture later.
engine::UiImage* Picture(engine::Entity* parent, const std::string& name, Box box,
                         const std::string& sprite = {}) {
    engine::Entity* e =
        sprite.empty() ? AddPanel(parent, name, box, Look::Plain) : AddIcon(parent, name, box, sprite);
    auto* image = e->GetComponent<engine::UiImage>();
    image->color = engine::Color::White();
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

// A bar of parts: the plate, its fill from the left and the "3/5" over it.
void PartsBar(engine::Entity* parent, const std::string& name, Box box, float px,
              engine::Ref<engine::UiImage>& fill, engine::Ref<TextView>& text) {
    // Creation order is draw order: plate, then fill, then text. The fill has the full size of the
    // plate, and its fill amount, 0 at first, decides how much of it shows.
    Image(parent, name + "Back", box, P::Night, 12.0f);
    engine::UiImage* bar = Image(parent, name + "Fill", box, P::Leaf, 12.0f);
    bar->SetFill(engine::FillMethod::Horizontal, engine::FillOrigin::Left, 0.0f);
    // The fill and the text go back through the reference parameters, so callers pass their
    // component's fields directly and update the bar through them.
    fill = bar;
    text = Label(parent, name + "Text", box, "0/0", px);
}

// The overlays are built before the navigation and the top bar; on the first frame they move to the
// canvas's end, where they draw over everything and take the touches first.
class OverlayOrder : public engine::Component {
public:
    // Held as Refs, since an overlay may be destroyed before the first frame; such an entry is
    // skipped. The list order matters: each overlay is moved to the end in turn, so the last one
    // registered ends up in front.
    std::vector<engine::Ref<engine::Entity>> overlays;
    void OnStart() override {
        for (auto& overlay : overlays) {
            if (engine::Entity* e = overlay.Get())
                e->SetSiblingIndex(static_cast<int>(e->Parent()->Children().size()));
        }
    }
};

// Shares one holder entity per canvas, found by its name and created on first use. Register
// overlays during the build: the list is walked in OnStart, so one added after that keeps the
// place it was created in.
void KeepOnTop(engine::Entity* canvas, engine::Entity* overlay) {
    engine::Entity* holder = canvas->FindChild("OverlayOrder");
    if (!holder) holder = canvas->GetRuntime().CreateEntity("OverlayOrder", canvas);
    auto* order = holder->GetComponent<OverlayOrder>();
    if (!order) order = holder->AddComponent<OverlayOrder>();
    order->overlays.emplace_back(overlay);
}

// A vertical scroll view in `box` of the parent; the returned entity is its content, whose height
// the caller sets.
engine::Entity* VerticalScroll(engine::Entity* parent, const std::string& name, Box box) {
    engine::Entity* viewport = AddPanel(parent, name, box, Look::Plain);
    auto* scroll = viewport->AddComponent<engine::UiScrollView>();
    scroll->horizontal = false;
    scroll->movementType = engine::UiScrollView::Movement::Clamped;
    engine::Entity* content = viewport->GetRuntime().CreateEntity(name + "Content", viewport);
    auto& rect = engine::UiRect::Ensure(*content);
    // Both anchors lie on the viewport's top edge and span its width, so a width delta of 0 means
    // as wide as the viewport. With the pivot at the top, a larger height extends the content
    // downwards and leaves its start in place.
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    // Starts exactly as tall as the viewport, which leaves nothing to scroll until the caller sets
    // the real height.
    rect.sizeDelta = {0.0f, box.h};
    scroll->SetViewport(viewport->GetComponent<engine::UiRect>());
    scroll->SetContent(&rect);
    return content;
}

// ------------------------------------------------------------------------------------------ deck panel

DeckEntryUI* MakeEntry(engine::Entity* parent) {
    const std::string n = "DeckEntry";
    ButtonView* select = AddButton(parent, n, {0, 0, kEntryW, kEntryH}, "", Look::Card);
    engine::Entity* e = &select->GetEntity();
    auto* entry = e->AddComponent<DeckEntryUI>();
    entry->selectButton = select;
    // gearIcon is the coloured plate behind the picture, not a picture itself; the icon sits 24 px
    // inside it on all sides.
    entry->gearIcon = Image(e, n + "Frame", {24, 24, 240, 240}, P::SlateLight, 28.0f);
    entry->icon = Picture(e, n + "Icon", {48, 48, 192, 192});
    entry->addedMark = AddIcon(e, n + "InDeck", {10, 10, 86, 86}, "icon/check");
    engine::Entity* upgrade = AddIcon(e, n + "Upgrade", {284, 150, 100, 100}, "icon/arrow");
    upgrade->GetComponent<engine::UiImage>()->color = P::Gold;
    entry->upgradeNotification = upgrade;
    entry->detailsButton = CaptionButton(e, n + "Details", {280, 24, 108, 108}, "i", Look::Secondary);
    entry->nameText = Label(e, n + "Name", {12, 270, 376, 72}, "", kCardText + 6.0f);
    entry->lvlText = Label(e, n + "Level", {12, 346, 170, 66}, "", kCardText, P::Mist);
    PartsBar(e, n + "Parts", {186, 348, 200, 64}, kCardText, entry->fillImg, entry->partsTxt);
    // Created after the other parts, so the dimming covers the card. It is no raycast target,
    // which lets presses through to the select and details buttons below.
    engine::Entity* lock = AddPanel(e, n + "Lock", {0, 0, kEntryW, kEntryH}, Look::Dim);
    lock->GetComponent<engine::UiImage>()->raycastTarget = false;
    AddIcon(lock, n + "LockIcon", {140, 84, 120, 120}, "icon/lock");
    entry->lockObj = lock;
    // The name stays readable over the lock.
    entry->nameText->GetEntity().SetSiblingIndex(static_cast<int>(e->Children().size()));
    return entry;
}

// Builds the deck slot for an index from 0 to 5, filled row by row. Index 4 is column 1, row 1: x
// = 30 + 335 = 365 and y = 100 + 235 = 335.
CurrentDeckEntryUI* MakeSlot(engine::Entity* parent, int index) {
    const std::string n = "DeckSlot" + std::to_string(index);
    const float x = kSlotLeft + static_cast<float>(index % 3) * (kSlotW + kSlotGap);
    const float y = kSlotTop + static_cast<float>(index / 3) * (kSlotH + kSlotGap);
    ButtonView* select = AddButton(parent, n, {x, y, kSlotW, kSlotH}, "", Look::Card);
    engine::Entity* e = &select->GetEntity();
    auto* slot = e->AddComponent<CurrentDeckEntryUI>();
    slot->selectButton = select;
    // Lies under the card panel, which has the same size. Hiding cardObj uncovers this label,
    // while the select button on the slot's root keeps working.
    Label(e, n + "Empty", {0, 0, kSlotW, kSlotH}, "EMPTY", kSmallText, P::Dusk);
    engine::Entity* card = AddPanel(e, n + "Card", {0, 0, kSlotW, kSlotH}, Look::Card);
    card->GetComponent<engine::UiImage>()->raycastTarget = false;
    slot->cardObj = card;
    slot->cardGroup = card->AddComponent<engine::UiGroup>();
    // The group covers the card's whole subtree, so presses on a filled slot reach the slot's own
    // button beneath it.
    slot->cardGroup->blocksRaycasts = false;
    slot->gearIcon = Image(card, n + "Frame", {10, 10, 110, 110}, P::SlateLight, 18.0f);
    slot->icon = Picture(card, n + "Icon", {18, 18, 94, 94});
    slot->lvlText = Label(card, n + "Level", {130, 12, 120, 52}, "", kSmallText, P::Mist);
    engine::Entity* upgrade = AddIcon(card, n + "Upgrade", {252, 8, 60, 60}, "icon/arrow");
    upgrade->GetComponent<engine::UiImage>()->color = P::Gold;
    slot->upgradeNotification = upgrade;
    PartsBar(card, n + "Parts", {130, 70, 180, 50}, kSmallText, slot->fillImg, slot->partsTxt);
    slot->nameText = Label(card, n + "Name", {10, 126, 300, 80}, "", kCardText);
    return slot;
}

// Builds the small pop-up for one item, with choose, details and upgrade buttons. Names, level and
// prices start empty or at a default, to be filled in through the fields of the component on the
// modal's root.
WeponDropPopup* MakeItemPopup(engine::Entity* canvas) {
    const Modal modal = AddModal(canvas, "DeckItemPopup", {220, 600, 640, 640});
    auto* popup = modal.root->AddComponent<WeponDropPopup>();
    engine::Entity* c = modal.card;
    popup->popupRect = c->GetComponent<engine::UiRect>();
    // Puts the pivot in the middle of the card, so scaling popupRect works from its centre and not
    // from a corner.
    popup->popupRect->pivot = {0.5f, 0.5f};
    popup->icon = Picture(c, "ItemIcon", {30, 30, 160, 160});
    popup->nameText = Label(c, "ItemName", {210, 30, 320, 80}, "", 56.0f);
    popup->lvlText = Label(c, "ItemLevel", {210, 110, 320, 64}, "", 44.0f, P::Mist);
    popup->closeButton = CaptionButton(c, "ItemClose", {530, 20, 92, 92}, "X", Look::Secondary);
    // The left inset of 80 px clears the icon added next, which ends at 14 + 60 = 74. The caption
    // keeps 280 - 80 - 16 = 184 px.
    popup->chooseButton = CaptionButton(c, "ItemChoose", {30, 215, 280, 120}, "Choose", Look::Primary, 80.0f);
    popup->chooseButtonImage = Picture(&popup->chooseButton->GetEntity(), "ItemChooseIcon", {14, 30, 60, 60});
    popup->detailsBtn = CaptionButton(c, "ItemDetails", {330, 215, 280, 120}, "DETAILS", Look::Secondary);
    popup->requiredCoinsText = AddBalance(c, "ItemPrice", {30, 355, 280, 100}, "icon/coin");
    TextView* parts = AddBalance(c, "ItemParts", {330, 355, 280, 100}, "icon/gear");
    popup->partsText = parts;
    popup->upgradeButton = CaptionButton(c, "ItemUpgrade", {30, 480, 580, 130}, "UPGRADE", Look::Reward);
    engine::Entity* note =
        AddIcon(&popup->upgradeButton->GetEntity(), "ItemUpgradeReady", {490, 25, 80, 80}, "icon/arrow");
    popup->upgradeNotification = note;
    return popup;
}

// Builds the large details modal. Weapons and perks share one layout and differ in the block of
// three figures, for which both versions are made.
WeponDetailsPanel* MakeDetailsPanel(engine::Entity* canvas) {
    const Modal modal = AddModal(canvas, "DeckDetails", {90, 260, 900, 1360});
    auto* panel = modal.root->AddComponent<WeponDetailsPanel>();
    engine::Entity* c = modal.card;
    panel->titleText = Label(c, "DetailsTitle", {40, 30, 700, 90}, "", 64.0f, P::Gold);
    panel->closeButton = CaptionButton(c, "DetailsClose", {780, 24, 96, 96}, "X", Look::Secondary);
    Image(c, "DetailsIconPlate", {40, 140, 240, 240}, P::SlateLight, 28.0f);
    panel->itemIcon = Picture(c, "DetailsIcon", {60, 160, 200, 200});
    panel->itemNameText = Label(c, "DetailsName", {300, 150, 560, 90}, "", 64.0f);
    panel->lvlText = Label(c, "DetailsLevel", {300, 250, 560, 80}, "", 48.0f, P::Mist);

    auto statRows = [&](const std::string& group, const std::array<const char*, 3>& names,
                        std::array<engine::Ref<TextView>*, 3> values) {
        // Both groups are given this same box, so they overlap unless one is hidden; this builder
        // hides neither. The rows start at 20, 120 and 220, and the last ends at 310 within the
        // 330 px height.
        engine::Entity* g = AddPanel(c, group, {40, 410, 820, 330}, Look::Card);
        for (std::size_t i = 0; i < 3; ++i) {
            const float y = 20.0f + static_cast<float>(i) * 100.0f;
            Label(g, group + names[i], {30, y, 420, 90}, names[i], 48.0f, P::Mist, false);
            *values[i] = Label(g, group + names[i] + "Value", {460, y, 330, 90}, "", 52.0f);
        }
        return g;
    };
    // The values are passed as pointers to the panel's own Ref fields, so the lambda fills them in
    // place. They must stand in the same order as the row names, or a figure would appear beside
    // the wrong caption.
    panel->weaponStatsGroup = statRows("WeaponStats", {"Damage", "Speed", "Extra"},
                                       {&panel->damageText, &panel->speedText, &panel->extraStatText});
    panel->perkStatsGroup = statRows("PerkStats", {"Amount", "Reload", "Cooldown"},
                                     {&panel->amountText, &panel->reloadText, &panel->cooldownText});

    panel->toggleButton = CaptionButton(c, "DetailsToggle", {40, 770, 820, 130}, "Add", Look::Primary);
    engine::Entity* cost = AddPanel(c, "DetailsCost", {40, 930, 820, 130}, Look::Card);
    panel->partIcon = Picture(cost, "DetailsPartIcon", {20, 15, 100, 100}, "icon/gear");
    panel->requiredPartsText = Label(cost, "DetailsParts", {130, 15, 260, 100}, "0/0", 52.0f);
    Picture(cost, "DetailsCoinIcon", {420, 15, 100, 100}, "icon/coin");
    panel->requiredMoneyText = Label(cost, "DetailsPrice", {530, 15, 270, 100}, "0", 52.0f, P::Gold);
    panel->upgradeButton = CaptionButton(c, "DetailsUpgrade", {40, 1090, 820, 140}, "UPGRADE", Look::Reward);
    return panel;
}

// Recolours the three filter buttons from the deck's current filter. It is called at the end of
// the layout handler, so a new filter shows on the buttons once the grid has been rebuilt.
void HighlightFilter(DeckDisplayer& deck) {
    const std::array<std::pair<ButtonView*, DeckDisplayer::FilterType>, 3> buttons{
        {{deck.allButton.Get(), DeckDisplayer::FilterType::All},
         {deck.weaponsButton.Get(), DeckDisplayer::FilterType::Weapons},
         {deck.perksButton.Get(), DeckDisplayer::FilterType::Perks}}};
    for (const auto& [button, filter] : buttons) {
        if (!button) continue;
        if (auto* image = button->GetEntity().GetComponent<engine::UiImage>())
            image->color = filter == deck.currentFilter ? P::Sky : P::Dusk;
    }
}

}  // namespace

// Builds the deck screen from top to bottom: title, slots, filters, then the scrolling collection.
// The collection's cards are not made here; the deck gets the factory and the spacing it needs to
// lay them out itself.
HomeScreenPanels* BuildDeckPanel(engine::Entity* canvas, Box area) {
    engine::Entity* root = AddPanel(canvas, "DeckPanel", area, Look::Plain);
    auto* deck = root->AddComponent<DeckDisplayer>();
    Label(root, "DeckTitle", {40, 10, 1000, 84}, "YOUR DECK", 64.0f, P::Gold);
    root->AddComponent<CurrentDeckDisplayer>();
    // Slots are added in index order, so the position in currentDeckEntryUIs matches the place on
    // screen. MakeSlot's rows of three and filterTop's two rows both rely on there being six.
    for (int i = 0; i < 6; ++i) deck->currentDeckEntryUIs.emplace_back(MakeSlot(root, i));

    // Comes to 100 + 2 * 220 + 15 + 20 = 575, which is 20 px below the second slot row. The grid
    // then starts at 705 and takes the rest of the area.
    const float filterTop = kSlotTop + 2 * kSlotH + kSlotGap + 20.0f;
    deck->allButton = CaptionButton(root, "DeckFilterAll", {30, filterTop, 320, 110}, "ALL", Look::Secondary);
    deck->weaponsButton =
        CaptionButton(root, "DeckFilterWeapons", {380, filterTop, 320, 110}, "WEAPONS", Look::Secondary);
    deck->perksButton =
        CaptionButton(root, "DeckFilterPerks", {730, filterTop, 320, 110}, "PERKS", Look::Secondary);

    const float gridTop = filterTop + 130.0f;
    engine::Entity* content = VerticalScroll(root, "DeckCollection", {0, gridTop, area.w, area.h - gridTop});
    auto container = [&](const std::string& name) {
        engine::Entity* e = content->GetRuntime().CreateEntity(name, content);
        // The layout handler reads this rect without a null test, so both containers need it from
        // the start.
        engine::UiRect::Ensure(*e);
        return e;
    };
    deck->unlockedContentParent = container("DeckUnlocked");
    TextView* lockedHeader =
        Label(content, "DeckLockedHeader", {0, 0, area.w, kLockedHeader}, "LOCKED", 52.0f, P::Mist);
    deck->lockedContentParent = container("DeckLocked");
    deck->entryTemplate = MakeEntry;
    deck->entryTemplateSize = glm::vec2{kEntryW, kEntryH};
    deck->entriesPerRow = 3;
    deck->entrySpacingX = kEntryGapX;
    deck->rowSpacingY = kEntryGapY;
    deck->paddingTop = kGridPadY;
    deck->paddingLeft = kGridPadX;

    // The locked grid stands under the unlocked one, with its header between; the content grows to
    // hold both.
    engine::Ref<engine::Entity> contentRef(content);
    engine::Ref<TextView> headerRef(lockedHeader);
    // The deck can be captured as a plain pointer because the event is its own member. The content
    // and the header are separate entities, so they are held as Refs and tested on each call.
    deck->OnLayoutRebuilt.Subscribe(deck, [deck, contentRef, headerRef] {
        engine::UiRect* unlocked = deck->unlockedContentParent->GetComponent<engine::UiRect>();
        engine::UiRect* locked = deck->lockedContentParent->GetComponent<engine::UiRect>();
        const float top = unlocked->sizeDelta.y;
        // The containers are sized for whole cells; moved so that the settled cards start at the
        // padding from the panel's left edge.
        const float shift = unlocked->sizeDelta.x * 0.5f - kPanelWidth * 0.5f;
        // The shift is half the container's width less 540. A container 1200 wide moves by 600 -
        // 540 = 60, so its left edge lies 600 left of that, at -540 from the panel's centre, which
        // is the panel's left edge.
        unlocked->anchoredPosition = {shift, 0.0f};
        const bool anyLocked = !deck->spawnedLockedEntries.empty();
        if (TextView* header = headerRef.Get()) {
            header->GetEntity().SetActive(anyLocked);
            // Offsets are negative because y grows upwards from the content's top. With an
            // unlocked grid 800 high, the header goes to -800 and the locked grid to -890.
            header->GetEntity().GetComponent<engine::UiRect>()->anchoredPosition.y = -top;
        }
        locked->anchoredPosition = {shift, -(top + kLockedHeader)};
        if (engine::Entity* c = contentRef.Get()) {
            // The header and the locked grid count only when there are locked cards. An 800 px
            // unlocked grid and a 400 px locked one give 800 + 90 + 400 = 1290; with nothing
            // locked the height stays 800, so there is no blank space to scroll into.
            c->GetComponent<engine::UiRect>()->sizeDelta.y =
                top + (anyLocked ? kLockedHeader + locked->sizeDelta.y : 0.0f);
        }
        HighlightFilter(*deck);
    });

    deck->weaponDropPopup = MakeItemPopup(canvas);
    // The item pop-up needs the way back to the deck, as it acts on the deck's items.
    deck->weaponDropPopup->deckDisplayer = deck;
    deck->weaponDetailsPanel = MakeDetailsPanel(canvas);
    KeepOnTop(canvas, &deck->weaponDropPopup->GetEntity());
    // Registered after the item pop-up, so the details end up in front when both are open.
    KeepOnTop(canvas, &deck->weaponDetailsPanel->GetEntity());
    return deck;
}

// ------------------------------------------------------------------------------------------ weapons

namespace {

constexpr float kCardW = 320.0f, kCardH = 460.0f, kCardGap = 20.0f, kCardLeft = 30.0f;
constexpr float kCategoryTitle = 100.0f;

// Builds one weapon card. Parts that depend on ownership hang under unlockedGroup or lockedGroup,
// so a state change is a matter of switching two entities; name, picture, price and button belong
// to both states.
WeaponDisplayer* MakeWeaponCard(engine::Entity* parent, const std::string& n, Box box) {
    engine::Entity* e = AddPanel(parent, n, box, Look::Card);
    auto* card = e->AddComponent<WeaponDisplayer>();
    Image(e, n + "Frame", {70, 14, 180, 180}, P::SlateLight, 24.0f);
    card->iconImage = Picture(e, n + "Icon", {80, 24, 160, 160});
    card->nameText = Label(e, n + "Name", {10, 198, 300, 60}, "", 44.0f);
    // The price line: the unlock price while locked, the next upgrade's (with the parts) once owned.
    AddIcon(e, n + "Coin", {14, 262, 50, 50}, "icon/coin");
    card->priceText = Label(e, n + "Price", {70, 258, 120, 56}, "", kSmallText, P::Gold);
    engine::Entity* owned = AddPanel(e, n + "Owned", {0, 0, kCardW, kCardH}, Look::Plain);
    // The owned group spans the whole card, so it must not take touches itself. The buy button is
    // added after it and therefore also lies above it.
    owned->GetComponent<engine::UiImage>()->raycastTarget = false;
    card->levelText = Label(owned, n + "Level", {8, 8, 120, 52}, "", kSmallText, P::Mist);
    card->partsText = Label(owned, n + "Parts", {190, 258, 122, 56}, "", kSmallText, P::Leaf);
    card->unlockedGroup = owned;
    card->lockedGroup = AddIcon(e, n + "Locked", {14, 14, 70, 70}, "icon/lock");
    card->buyButton = CaptionButton(e, n + "Buy", {14, 330, 292, 110}, "UNLOCK", Look::Primary);
    return card;
}

// One category per tier, in catalogue order; all shown from the start.
void BuildWeaponCategories(WeaponDisplayerManager& manager, engine::Entity* content, Box area) {
    // Sorts the weapons into tiers before any widget is made, since a block's height depends on
    // how many weapons it holds. The tier's numeric value is the index, so it has to lie between 0
    // and 2, and names below must follow the same order.
    std::array<std::vector<WeaponType>, 3> byTier;
    // Without an Init instance or its weapon data the lists stay empty, no category is added and
    // the content height becomes 0.
    if (const Init* init = Init::instance(); init && init->weaponsDataAll) {
        for (const auto& w : init->weaponsDataAll->weapons)
            if (w) byTier[static_cast<std::size_t>(w->weaponTier)].push_back(w->weaponType);
    }
    const std::array<const char*, 3> names{"COMMON", "ADVANCED", "RARE"};
    float y = 0.0f;
    for (std::size_t t = 0; t < byTier.size(); ++t) {
        const auto& types = byTier[t];
        // An empty tier gets neither a title nor a category, and y does not move, so the next
        // block closes the gap.
        if (types.empty()) continue;
        // Adding 2 rounds the division up: 7 weapons give 9 / 3 = 3 rows, and the block is 100 + 3
        // * 480 = 1540 px high.
        const int rows = (static_cast<int>(types.size()) + 2) / 3;
        const float h = kCategoryTitle + static_cast<float>(rows) * (kCardH + kCardGap);
        const std::string n = std::string("Category") + names[t];
        engine::Entity* block = AddPanel(content, n, {0, y, area.w, h}, Look::Plain);
        auto* displayer = block->AddComponent<WeaponCategoryDisplayer>();
        displayer->titleText = Label(block, n + "Title", {40, 10, 1000, 80}, names[t], 56.0f, P::Mist);
        for (std::size_t i = 0; i < types.size(); ++i) {
            // The fifth card, i = 4, lands in column 1 of row 1: x = 30 + 340 = 370 and cy = 100 +
            // 480 = 580, measured inside the block.
            const float x = kCardLeft + static_cast<float>(i % 3) * (kCardW + kCardGap);
            const float cy = kCategoryTitle + static_cast<float>(i / 3) * (kCardH + kCardGap);
            displayer->weaponDisplayers.emplace_back(MakeWeaponCard(
                block, "Weapon" + std::string(kWeaponTypeNames.Name(types[i])), {x, cy, kCardW, kCardH}));
        }
        WeaponCategory category;
        category.categoryName = names[t];
        category.displayer = displayer;
        // Same order as displayer->weaponDisplayers, so index i means the same weapon in both
        // lists.
        category.weaponTypes = types;
        // The key is made from the visible title, so rewording a tier's name also changes its key.
        category.unlockPrefKey = std::string("WeaponCategory_") + names[t];
        category.unlockedByDefault = true;
        manager.categories.push_back(std::move(category));
        y += h;
    }
    content->GetComponent<engine::UiRect>()->sizeDelta.y = y;
}

}  // namespace

// Builds the title and the empty scroll list, then leaves the cards to buildCategories on the
// manager.
HomeScreenPanels* BuildWeaponCategoryPanel(engine::Entity* canvas, Box area) {
    engine::Entity* root = AddPanel(canvas, "WeaponsPanel", area, Look::Plain);
    auto* manager = root->AddComponent<WeaponDisplayerManager>();
    Label(root, "WeaponsTitle", {40, 10, 1000, 84}, "WEAPONS", 64.0f, P::Gold);
    engine::Entity* content = VerticalScroll(root, "WeaponsList", {0, 110, area.w, area.h - 110});
    // The thirty cards are made when the panel is first shown, not with every home screen.
    manager->buildCategories = [contentRef = engine::Ref<engine::Entity>(content),
                                area](WeaponDisplayerManager& m) {
        // The callback runs after this function has returned, so it holds the area by value and
        // the content as a Ref that is tested first. It appends blocks and categories without
        // clearing old ones, so a second run would duplicate them.
        if (contentRef) BuildWeaponCategories(m, contentRef.Get(), area);
    };
    return manager;
}

// ------------------------------------------------------------------------------------------ unlock popup

WeaponUnlockDisplayer* BuildWeaponUnlockPopup(engine::Entity* canvas) {
    // Builds the pop-up that announces an unlock. Header, picture and name stay blank until
    // Initialize is called with something to show.
    const Modal modal = AddModal(canvas, "UnlockPopup", {140, 520, 800, 820});
    auto* popup = modal.root->AddComponent<WeaponUnlockDisplayer>();
    engine::Entity* c = modal.card;
    popup->headerText = Label(c, "UnlockHeader", {40, 40, 720, 100}, "", 64.0f, P::Gold);
    Image(c, "UnlockIconPlate", {230, 170, 340, 340}, P::SlateLight, 36.0f);
    popup->weaponIcon = Picture(c, "UnlockIcon", {250, 190, 300, 300});
    popup->weaponNameText = Label(c, "UnlockName", {40, 530, 720, 100}, "", 64.0f);
    popup->continueButton =
        CaptionButton(c, "UnlockContinue", {150, 660, 500, 130}, "CONTINUE", Look::Primary);
    // Takes the weapon and perk data from Init at build time. If there is no Init yet, both fields
    // keep their defaults.
    if (const Init* init = Init::instance()) {
        popup->weaponsDataAll = init->weaponsDataAll;
        popup->perksDataAll = init->perksDataAll;
    }
    // Called once the continue button has been assigned; keep it after that step.
    popup->WireContinue();
    KeepOnTop(canvas, modal.root);
    return popup;
}

// Shows the unlock pop-up for a skill node and tells the caller whether it really opened. The
// result is false when no pop-up exists in the runtime, and also when Initialize leaves it hidden
// for this node, so a caller can carry on without waiting for it to close.
bool ShowSkillUnlockPopup(engine::Runtime& runtime, const SkillNode& node) {
    auto* popup = runtime.FindComponent<WeaponUnlockDisplayer>(true);
    if (!popup) return false;
    popup->Initialize(node);
    return popup->IsShown();
}

}  // namespace game::screens
