#include "game/screens/shop_view.h"

#include "engine/render/camera.h"
#include "engine/render/sprite_library.h"
#include "engine/render/world_drawable.h"
#include "game/art/palette.h"
#include "game/battle/wave_manager.h"
#include "game/board/board_painter.h"
#include "game/board/drag_manager.h"
#include "game/board/gear_holder.h"
#include "game/content/game_content.h"
#include "game/core/game_manager.h"
#include "game/economy/gear_selector_manager.h"
#include "game/economy/no_weapon_popup.h"
#include "game/economy/ui_gear_purchase.h"
#include "game/screens/view_factory.h"

#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace game::screens {

namespace {
namespace P = art::Palette;

// The offer cards stand in a row under the board (canvas y 1532..1692, above START WAVE), 18 px
// apart; the reroll button stands in the bottom row, between the speed-up and START WAVE. Each card
// shows its gear at a little over half its board size at the top left, the price under it, and the
// labels in the wide column beside it, where the longest names still read at the full label size.
constexpr float kRowTop = 1532.0f;
constexpr float kRowHeight = 160.0f;
constexpr float kCardWidth = 336.0f;
constexpr std::array<float, 3> kCardLefts{18.0f, 372.0f, 726.0f};
constexpr Box kRerollBox{240.0f, 1700.0f, 192.0f, 170.0f};
constexpr float kCardGearScale = 0.55f;
constexpr float kGearZoneWidth = 104.0f;        // the gear (88 px) and its price under it
constexpr glm::vec2 kCellCentre{52.0f, 52.0f};  // from the card's top left
constexpr float kLineHeight = 44.0f;
// The canvas meets the world 100 pixels to a unit, centred on the camera, which stands at the origin
// of the rig that carries it, the board and the cards.
constexpr float kPixelsPerUnit = 100.0f;
constexpr float kCanvasCentreX = 540.0f, kCanvasCentreY = 960.0f;
// Under the cells (1) and the gears (2): the card is the ground its gear stands on.
constexpr int kCardLayer = 0;
constexpr float kCorner = 24.0f;
// The effect lines of weapon cards, each in its effect's colour.
const std::array<EffectColor, 8> kEffectColors{{{BulletEffectType::Burst, P::Tangerine},
                                                {BulletEffectType::Freeze, P::Aqua},
                                                {BulletEffectType::Pierce, P::SteelLight},
                                                {BulletEffectType::Boomerang, P::Brass},
                                                {BulletEffectType::Ricochet, P::Sky},
                                                {BulletEffectType::Poison, P::Leaf},
                                                {BulletEffectType::FreezeBurst, P::Aqua},
                                                {BulletEffectType::Lightning, P::Gold}}};

glm::vec3 CanvasToWorld(float x, float y) {
    return {(x - kCanvasCentreX) / kPixelsPerUnit, (kCanvasCentreY - y) / kPixelsPerUnit, 0.0f};
}

engine::TextStyle Label(float px, engine::Color color, bool bold = true) {
    engine::TextStyle s;
    s.pixelSize = px;
    s.bold = bold;
    s.color = color;
    s.outlineWidth = 2.0f;
    s.outlineColor = P::Outline;
    return s;
}

// Draws an offer card in the world, under its gear: the plate, the name and effect lines, and the
// price with its coin, or the ad badge when the ad pays for the gear. A card that cannot be taken
// shows its price in Mist and says why.
class OfferCardPainter : public engine::WorldDrawable {
public:
    void Draw(engine::Renderer& r, const engine::Camera& camera) override {
        const auto* card = GetEntity().GetComponent<UIGearOption>();
        if (!card) return;
        const float ppu = camera.PixelsPerUnit();
        const float scale = ppu / kPixelsPerUnit;
        const glm::vec2 centre = camera.WorldToScreen(GetEntity().Position());
        const float w = kCardWidth * scale, h = kRowHeight * scale;
        const engine::RectF plate{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        r.FillRoundedRect({plate.x, plate.y + 4.0f * scale, plate.w, plate.h}, kCorner * scale, P::Shadow);
        r.FillRoundedRect(plate, kCorner * scale, P::Outline);
        const float border = 4.0f * scale;
        r.FillRoundedRect({plate.x + border, plate.y + border, plate.w - 2 * border, plate.h - 2 * border},
                          (kCorner - 4.0f) * scale, P::Slate);
        r.FillRoundedRect({plate.x + border, plate.y + border, plate.w - 2 * border, 10.0f * scale},
                          4.0f * scale, P::Highlight.WithAlpha(0.12f));
        if (!card->HasGearAttached()) return;
        const float colX = plate.x + (kGearZoneWidth + 4.0f) * scale;
        const float colW = (kCardLabelColumnWidth)*scale;
        const std::string& name = card->weaponTypeText ? card->weaponTypeText->Text() : empty_;
        const std::string& effect = card->specialSkillText ? card->specialSkillText->Text() : empty_;
        const std::vector<CardLabelLine> lines = CardLabelLines(r, name, effect, scale);
        const float lineH = kLineHeight * scale;
        float y = plate.y + (plate.h - lineH * static_cast<float>(lines.size())) * 0.5f;
        for (const CardLabelLine& line : lines) {
            r.DrawText(line.text, {colX, y, colW, lineH},
                       Label(line.px, line.effect ? EffectColour(*card) : P::Cream, false));
            y += lineH;
        }
        const engine::RectF priceBox{plate.x + 4.0f * scale, plate.y + 104.0f * scale,
                                     (kGearZoneWidth - 8.0f) * scale, 48.0f * scale};
        if (card->rvOfferVisible) {
            r.FillRoundedRect(priceBox, 14.0f * scale, P::Gold);
            r.DrawText("AD", priceBox, Label(kCardLabelPx * scale, P::Outline, true));
            return;
        }
        const std::string& price = card->gearPrice ? card->gearPrice->Text() : empty_;
        const bool open = card->interactive;
        r.FillRoundedRect(priceBox, 14.0f * scale, open ? P::SlateLight : P::Ink);
        r.DrawText(price, priceBox,
                   Label(FitPx(r, price, priceBox.w - 4.0f * scale, kCardLabelPx * scale),
                         open ? P::Gold : P::Mist));
    }

private:
    // The largest size up to `px` at which the text fits `width`.
    static float FitPx(engine::Renderer& r, const std::string& text, float width, float px) {
        const float measured = r.MeasureText(text, Label(px, P::Cream)).x;
        return measured > width && measured > 0.0f ? px * width / measured : px;
    }
    static engine::Color EffectColour(const UIGearOption& card) {
        const WeaponData* weapon = card.entry ? card.entry->WeaponData() : nullptr;
        if (weapon) {
            for (const EffectColor& c : card.effectColors) {
                if (c.effectType == weapon->bulletEffectType) return c.color;
            }
        }
        return P::Cream;
    }
    std::string empty_;
};

UIGearOption* BuildCard(engine::Runtime& runtime, engine::Entity* tray, int index) {
    const float left = kCardLefts[static_cast<std::size_t>(index)];
    const float centreY = kRowTop + kRowHeight * 0.5f;
    engine::Entity* host = runtime.CreateEntity("OfferCard" + std::to_string(index), tray);
    host->SetLocalPosition(CanvasToWorld(left + kCardWidth * 0.5f, centreY));
    auto* card = host->AddComponent<UIGearOption>();
    host->AddComponent<OfferCardPainter>()->sortingLayer = kCardLayer;
    card->effectColors.assign(kEffectColors.begin(), kEffectColors.end());
    engine::Entity* cellHost = runtime.CreateEntity("OfferCell" + std::to_string(index), host);
    cellHost->SetLocalPosition({(kCellCentre.x - kCardWidth * 0.5f) / kPixelsPerUnit,
                                (kRowHeight * 0.5f - kCellCentre.y) / kPixelsPerUnit, 0.0f});
    auto* cell = cellHost->AddComponent<GearHolder>();
    cell->isOptionGearHolder = true;
    auto* cellPainter = cellHost->AddComponent<BoardPainter>(BoardPainter::Kind::Cell);
    cellPainter->sortingLayer = 1;
    cellPainter->cellSize *= kCardGearScale;
    card->gearScale = kCardGearScale;
    card->gearHolder = cell;
    // The labels are the card's own views: its painter draws them.
    card->gearPrice = host->AddComponent<TextView>();
    engine::Entity* nameHost = runtime.CreateEntity("OfferName", host);
    card->weaponTypeText = nameHost->AddComponent<TextView>();
    engine::Entity* effectHost = runtime.CreateEntity("OfferEffect", host);
    card->specialSkillText = effectHost->AddComponent<TextView>();
    card->priceContainer = runtime.CreateEntity("OfferPrice", host);
    card->PriceTextSet = runtime.CreateEntity("OfferPriceText", card->priceContainer.Get());
    card->rvOffer = runtime.CreateEntity("OfferRv", host);
    return card;
}

ButtonView* BuildReroll(engine::Entity* canvas, UIGearPurchase* shop) {
    ButtonView* button = AddButton(canvas, "Reroll", kRerollBox, "", Look::Secondary);
    engine::Entity* e = &button->GetEntity();
    AddText(e, "RerollTitle", {8, 16, 176, 60}, "REROLL", Look::Primary);
    engine::Entity* price = AddPanel(e, "RerollPriceContainer", {24, 88, 144, 56}, Look::Card);
    shop->RerollPriceText = AddText(price, "RerollPrice", {0, 0, 144, 56}, "Free", Look::Title);
    engine::Entity* rv = AddPanel(e, "RvOffer", {24, 88, 144, 56}, Look::Reward);
    AddText(rv, "RerollAd", {0, 0, 144, 56}, "AD", Look::Reward);
    rv->SetActive(false);
    shop->RerollButton = button;
    shop->rerollPriceContainer = price;
    shop->rerollRvOffer = rv;
    return button;
}

void BuildNoWeaponPopup(engine::Entity* canvas, GameManager* gm) {
    const Modal modal = AddModal(canvas, "NoWeaponPopup", {90, 640, 900, 560});
    auto* popup = modal.root->AddComponent<NoWeaponPopup>();
    popup->root = modal.root;
    popup->waveManager = gm->waveManager;
    AddText(modal.card, "Title", {40, 40, 820, 110}, "NO WEAPON!", Look::Title);
    AddText(modal.card, "Body", {40, 160, 820, 150}, "Put a weapon gear on the board to fight back.",
            Look::Plain);
    popup->continueButton =
        AddButton(modal.card, "NoWeaponContinue", {60, 370, 380, 140}, "START ANYWAY", Look::Secondary);
    popup->closeButton = AddButton(modal.card, "NoWeaponClose", {460, 370, 380, 140}, "CLOSE", Look::Primary);
    // The wave button's refusal opens the warning.
    if (WaveManager* waves = gm->waveManager.Get()) {
        engine::Ref<NoWeaponPopup> ref(popup);
        waves->noWeaponPopup = [ref] {
            if (NoWeaponPopup* p = ref.Get()) p->Show();
        };
    }
}
}  // namespace

std::vector<CardLabelLine> CardLabelLines(engine::Renderer& r, const std::string& name,
                                          const std::string& effect, float scale) {
    const float px = kCardLabelPx * scale, width = kCardLabelColumnWidth * scale;
    const auto measure = [&](const std::string& text) {
        return r.MeasureText(text, Label(px, P::Cream, false)).x;
    };
    std::vector<CardLabelLine> lines;
    const auto lay = [&](const std::string& text, bool isEffect) {
        // Words at the blanks; a word too wide for the column also at its capitals.
        std::vector<std::string> words;
        std::string word;
        const auto flush = [&] {
            if (word.empty()) return;
            if (measure(word) <= width) {
                words.push_back(word);
            } else {
                std::size_t from = 0;
                for (std::size_t i = 1; i < word.size(); ++i) {
                    if (std::isupper(static_cast<unsigned char>(word[i])) &&
                        std::islower(static_cast<unsigned char>(word[i - 1]))) {
                        words.push_back(word.substr(from, i - from));
                        from = i;
                    }
                }
                words.push_back(word.substr(from));
            }
            word.clear();
        };
        for (char c : text) {
            if (c == ' ') {
                flush();
            } else {
                word += c;
            }
        }
        flush();
        std::string line;
        const auto push = [&] {
            if (line.empty()) return;
            // A piece wider than the column even alone is narrowed to fit rather than cut.
            const float w = measure(line);
            lines.push_back({line, isEffect, w > width ? px * width / w : px});
            line.clear();
        };
        for (const std::string& w : words) {
            const std::string joined = line.empty() ? w : line + " " + w;
            if (!line.empty() && measure(joined) > width) push();
            line = line.empty() ? w : line + " " + w;
        }
        push();
    };
    lay(name, false);
    lay(effect, true);
    return lines;
}

void BuildShopView(engine::Runtime& runtime, engine::Entity* canvas, GameManager* gm) {
    if (!gm || !canvas) return;
    const ShopData& data = runtime.Get<GameContent>().Shop();
    engine::Entity& session = gm->GetEntity();
    auto* selector = session.AddComponent<GearSelectorManager>(data.RareWeaponIndices, data.firstTimePool);
    UIGearPurchase* shop = gm->UIgearPurchase.Get();
    if (!shop) {
        shop = session.AddComponent<UIGearPurchase>();
        gm->UIgearPurchase = shop;
    }
    shop->gearSelectorManager = selector;

    engine::Entity* rig = gm->gearParent ? gm->gearParent->Parent() : nullptr;
    engine::Entity* tray = runtime.CreateEntity("GearShop", rig);
    for (int i = 0; i < static_cast<int>(kCardLefts.size()); ++i)
        shop->optionList.emplace_back(BuildCard(runtime, tray, i));
    ButtonView* reroll = BuildReroll(canvas, shop);
    shop->panels = {tray, &reroll->GetEntity()};
    tray->SetActive(false);
    reroll->GetEntity().SetActive(false);
    // The battle's state line sits where the cards are; the open shop says what to do by itself.
    for (engine::Entity* child : canvas->Children()) {
        if (child->Name() == "State") shop->coveredWhileOpen.emplace_back(child);
    }

    // The sell zone lies under the cards: they step aside while a bought gear is carried.
    if (DragManager* drags = DragManager::Instance()) {
        drags->OnPurchasedGearDrag.Subscribe(shop, [shop](DraggableItem*) { shop->SetOffersHidden(true); });
        drags->OnPurchasedGearDragEnd.Subscribe(shop,
                                                [shop](DraggableItem*) { shop->SetOffersHidden(false); });
    }
    BuildNoWeaponPopup(canvas, gm);
}

}  // namespace game::screens
