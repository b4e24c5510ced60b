/*
 * Builds the reward packet popup and hands its widgets to a PacketDisplayer, which runs it from
 * then on. BuildPacketView reads the number of cards from the game content, fits them into a grid,
 * lays a cover over them and adds the button row. Two small links keep the picture in step with
 * the state: PackCoverLook shows or hides the cover from the animator's state, and each icon slot
 * redraws when its sprite name changes.
 */
#include "game/screens/packet_view.h"

#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/content/game_content.h"
#include "game/content/packets_reader.h"
#include "game/progression/packet_displayer.h"
#include "game/screens/view_factory.h"

#include <algorithm>
#include <memory>
#include <string>

namespace game::screens {

namespace {

// The popup's card on the canvas, the area the cards share inside it, and the button row under them.
constexpr Box kPopupCard{50, 250, 980, 1420};
// The cards end at 1130 and the buttons run from 1190 to 1370, inside the popup's height of 1420.
// Moving one of these means checking the others.
constexpr Box kCardArea{30, 170, 920, 960};
constexpr float kCardGap = 30.0f;
constexpr float kButtonTop = 1190.0f, kButtonHeight = 180.0f;
constexpr std::string_view kFallbackIcon = "icon/gear";

// The pack's lid state: closed until opened, closed again while the extras wait to be opened.
std::shared_ptr<const engine::AnimatorController> PackController() {
    // Built on the first call and shared afterwards; it is const because each animator given it
    // uses the same object.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddState("Closed");
        c->AddState("Open");
        c->AddTransition("Closed", "Open").When(PacketDisplayer::AnimIsOpenBool, true);
        c->AddTransition("Open", "Closed").When(PacketDisplayer::AnimIsOpenBool, false);
        return c;
    }();
    return controller;
}

// The cover lies over the cards while the pack is closed.
class PackCoverLook : public engine::Component {
public:
    PackCoverLook(engine::Animator* anim, engine::Entity* cover) : anim_(anim), cover_(cover) {}
    void OnLateUpdate() override {
        const engine::Animator* anim = anim_.Get();
        engine::Entity* cover = cover_.Get();
        // Anything but "Open" counts as closed, so the cover also shows in whatever state the
        // animator starts from.
        if (anim && cover) cover->SetActive(!anim->IsInState("Open"));
    }

private:
    engine::Ref<engine::Animator> anim_;
    engine::Ref<engine::Entity> cover_;
};

// An icon whose drawn image follows the sprite the card puts in it; a name nothing paints shows a gear.
IconView* AddIconSlot(engine::Entity* parent, const std::string& name, Box box) {
    engine::Entity* e = AddIcon(parent, name, box, std::string(kFallbackIcon));
    auto* slot = e->AddComponent<IconView>();
    auto* image = e->GetComponent<engine::UiImage>();
    // The callback holds plain pointers because the slot and the image sit on the same entity. Has
    // is asked first so that an unknown name draws the gear.
    slot->OnSpriteChanged.Subscribe(slot, [slot, image] {
        auto& sprites = slot->GetRuntime().Get<engine::SpriteLibrary>();
        const std::string& wanted = slot->Sprite();
        image->sprite = sprites.Get(sprites.Has(wanted) ? wanted : std::string(kFallbackIcon));
    });
    return slot;
}

// The back and the face fill the same box. The face is created second so that it lies over the
// back, and it stays inactive until the card is turned.
UpgradeCard* BuildCard(engine::Entity* parent, int index, Box box) {
    const std::string name = "PacketCard" + std::to_string(index);
    engine::Entity* root = AddPanel(parent, name + "Slot", box, Look::Plain);
    auto* card = root->AddComponent<UpgradeCard>();
    // The back: the card's button, a question to tap.
    ButtonView* back = AddButton(root, name, {0, 0, box.w, box.h}, "?", Look::Secondary);
    if (auto* label = back->GetEntity().GetComponentInChildren<engine::UiText>(true)) label->fontSize = 200;
    card->cardButton = back;
    // The face, over the back once turned: the reward's picture, its name and its amount.
    engine::Entity* face = AddPanel(root, name + "Face", {0, 0, box.w, box.h}, Look::Card);
    // The texts are stacked down from the icon, and the amount takes the height that is left. In a
    // grid of two by two a card is 445 by 465, so the icon is 178, the name starts at 214, the
    // kind at 294 and the amount at 344, with 109 units left for it.
    const float icon = std::min(box.w, box.h) * 0.4f;
    const float nameTop = 36 + icon, kindTop = nameTop + 80, amountTop = kindTop + 50;
    card->iconImage = AddIconSlot(face, name + "Icon", {(box.w - icon) / 2, 30, icon, icon});
    card->nameText = AddText(face, name + "Name", {16, nameTop, box.w - 32, 80}, "", Look::Title);
    card->kindText = AddText(face, name + "Kind", {16, kindTop, box.w - 32, 50}, "", Look::Plain);
    card->partsText =
        AddText(face, name + "Amount", {16, amountTop, box.w - 32, box.h - amountTop - 12}, "", Look::Big);
    card->unlockedContent = face;
    face->SetActive(false);
    return card;
}

}  // namespace

PacketDisplayer* BuildPacketView(engine::Entity* canvas) {
    engine::Runtime& runtime = canvas->GetRuntime();
    // The lower bound of 1 matters: with no cards `columns` would be 0 and the row count below
    // would divide by it.
    const int count = std::clamp(runtime.Get<GameContent>().Packets().cardCount, 1, kMaxPacketCards);

    const Modal modal = AddModal(canvas, "PacketPopup", kPopupCard);
    // The displayer gets its own entity beside the modal, so hiding the modal's root does not
    // deactivate the component that has to show it again.
    auto* displayer = runtime.CreateEntity("PacketDisplayer", canvas)->AddComponent<PacketDisplayer>();
    displayer->panelRoot = modal.root;
    engine::Entity* card = modal.card;
    AddText(card, "PacketTitle", {40, 30, 900, 120}, "REWARD PACKET", Look::Big);

    engine::Entity* area = AddPanel(card, "PacketCards", kCardArea, Look::Plain);
    // One card gets one column, two to four get two, and more get three. The row count rounds up:
    // 5 cards in 3 columns make 2 rows.
    const int columns = count <= 4 ? std::min(count, 2) : 3;
    const int rows = (count + columns - 1) / columns;
    const float w = (kCardArea.w - static_cast<float>(columns - 1) * kCardGap) / static_cast<float>(columns);
    const float h = (kCardArea.h - static_cast<float>(rows - 1) * kCardGap) / static_cast<float>(rows);
    for (int i = 0; i < count; ++i) {
        const int column = i % columns, row = i / columns;
        // A short last row is centred under the others.
        const int inRow = std::min(columns, count - row * columns);
        // With 5 cards a card is about 286.7 wide and the second row holds 2, so that row starts
        // about 158.3 from the left. A full row starts at 0.
        const float rowLeft =
            (kCardArea.w - static_cast<float>(inRow) * w - static_cast<float>(inRow - 1) * kCardGap) / 2;
        const Box box{rowLeft + static_cast<float>(column) * (w + kCardGap),
                      static_cast<float>(row) * (h + kCardGap), w, h};
        displayer->cards.emplace_back(BuildCard(area, i, box));
    }

    // The closed pack's cover over the cards.
    engine::Entity* cover = AddPanel(card, "PacketCover", kCardArea, Look::Reward);
    AddIcon(cover, "PacketCoverGear", {kCardArea.w / 2 - 260, 150, 520, 520}, "icon/gear");
    AddText(cover, "PacketCoverText", {40, 720, kCardArea.w - 80, 140}, "A PACK OF PARTS", Look::Reward);
    // The animator and the cover's look sit on the popup's card, not on the cover, so they stay
    // active while the cover is hidden.
    auto* anim = card->AddComponent<engine::Animator>(PackController());
    displayer->panelAnim = anim;
    card->AddComponent<PackCoverLook>(anim, cover);

    // The row is 900 wide. The open button spans it, while the other two take 435 each with 30
    // between them, so it cannot be shown together with them without overlap.
    const float width = kPopupCard.w - 80;
    displayer->openPackButton =
        AddButton(card, "PacketOpen", {40, kButtonTop, width, kButtonHeight}, "OPEN", Look::Primary);
    displayer->claimExtrasButton = AddButton(
        card, "PacketExtras", {40, kButtonTop, width / 2 - 15, kButtonHeight}, "AD: TURN ALL", Look::Reward);
    displayer->closeButton =
        AddButton(card, "PacketClose", {40 + width / 2 + 15, kButtonTop, width / 2 - 15, kButtonHeight},
                  "CONTINUE", Look::Primary);
    return displayer;
}

}  // namespace game::screens
