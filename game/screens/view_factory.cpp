/*
 * Builds the interface's entities, pairing each logical view with the engine control that draws
 * it. Small binding components on the same entity keep the pairs in step: text flows from view to
 * label, presses flow from control to view, and the interactable flag flows from view to control.
 * Boxes measured downwards from the top left are converted in Place, and a Look picks both fill
 * and text style.
 */
#include "game/screens/view_factory.h"

#include "engine/core/runtime.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "game/art/palette.h"

namespace game::screens {

namespace P = art::Palette;

namespace {

constexpr float kCorner = 28.0f;  // layout pixels

// Keeps the drawn label in step with the view's text.
class TextBinding : public engine::Component {
public:
    TextBinding(TextView* view, engine::UiText* label) : view_(view), label_(label) {}
    void OnCreate() override {
        // The event reports only later changes, so the text the view already holds is copied
        // first.
        label_->text = view_->Text();
        view_->OnTextChanged.Subscribe(this, [this] {
            if (view_ && label_) label_->text = view_->Text();
        });
    }

private:
    // Both ends are held as references that are tested before use in the handler, since either
    // component may be gone when the text changes.
    engine::Ref<TextView> view_;
    engine::Ref<engine::UiText> label_;
};

// A tap on the drawn button is a press of the view; the view's interactable flag shows on the button.
class ButtonBinding : public engine::Component {
public:
    ButtonBinding(ButtonView* view, engine::UiButton* button) : view_(view), button_(button) {}
    void OnCreate() override {
        button_->onClick.Subscribe(this, [this] {
            if (view_) view_->Press();
        });
        // Syncing at creation lets a view that starts disabled show as such before the first late
        // update.
        Sync();
    }
    // The flag is a plain field that raises no event, so it is copied on each late update, after
    // the frame's ordinary updates may have changed it. The view is the master: a value set
    // directly on the drawn button is overwritten.
    void OnLateUpdate() override { Sync(); }

private:
    void Sync() {
        if (view_ && button_) button_->interactable = view_->interactable;
    }
    engine::Ref<ButtonView> view_;
    engine::Ref<engine::UiButton> button_;
};

void Place(engine::Entity* e, Box box) {
    auto& rect = engine::UiRect::Ensure(*e);
    // Box counts y downwards and the rect upwards, hence the minus: a box at (90, 190) is placed
    // at (90, -190) from the parent's top-left corner.
    rect.Place(engine::UiAnchor::TopLeft, {box.x, -box.y}, {box.w, box.h});
}

engine::Color Fill(Look look) {
    switch (look) {
        case Look::Panel:
            return P::Slate;
        case Look::Card:
            return P::SlateLight;
        case Look::Bar:
            return P::Night.WithAlpha(0.85f);
        case Look::Primary:
            return P::Sky;
        case Look::Secondary:
            return P::Dusk;
        case Look::Reward:
            return P::Gold;
        case Look::Dim:
            return P::Night.WithAlpha(0.7f);
        // Plain, Title, Big and Balance have no fill, so a panel with one of these looks is an
        // invisible container for its children.
        default:
            return engine::Color::Clear();
    }
}

void Style(engine::UiText& text, Look look) {
    switch (look) {
        case Look::Big:
            text.fontSize = 120;
            text.bold = true;
            text.color = P::Gold;
            text.outlineWidth = 4;
            text.outlineColor = P::Outline;
            break;
        case Look::Title:
            text.fontSize = 64;
            text.bold = true;
            text.color = P::Cream;
            break;
        case Look::Reward:
            text.fontSize = 52;
            text.bold = true;
            // Reward captions use the dark outline colour to stand out on the gold fill that Fill
            // gives the same look.
            text.color = P::Outline;
            break;
        case Look::Primary:
        case Look::Secondary:
            text.fontSize = 52;
            text.bold = true;
            text.color = P::Cream;
            break;
        case Look::Balance:
            text.fontSize = 64;
            text.bold = true;
            text.color = P::Cream;
            text.hAlign = engine::HAlign::Left;
            break;
        default:
            text.fontSize = 44;
            text.color = P::Mist;
            break;
    }
    // The sizes above are upper limits, as longer text is shrunk to its box.
    text.shrinkToFit = true;
}

engine::Entity* MakeChild(engine::Entity* parent, const std::string& name, Box box) {
    engine::Entity* e = parent->GetRuntime().CreateEntity(name, parent);
    Place(e, box);
    return e;
}

}  // namespace

engine::Entity* AddCanvas(engine::Runtime& runtime, const std::string& name) {
    engine::Entity* root = runtime.CreateEntity(name);
    // No background image: the frame is cleared with the game's ground colour, once.
    root->AddComponent<engine::Canvas>();
    return root;
}

engine::Entity* AddPanel(engine::Entity* parent, const std::string& name, Box box, Look look) {
    engine::Entity* e = MakeChild(parent, name, box);
    auto* image = e->AddComponent<engine::UiImage>(Fill(look));
    // Bar and Dim keep square corners, so a dim or bar that reaches the screen's edges leaves no
    // gaps there.
    image->cornerRadius = look == Look::Bar || look == Look::Dim ? 0.0f : kCorner;
    return e;
}

TextView* AddText(engine::Entity* parent, const std::string& name, Box box, std::string text, Look look) {
    engine::Entity* e = MakeChild(parent, name, box);
    auto* view = e->AddComponent<TextView>(std::move(text));
    // The label starts without text; TextBinding fills it from the view, so callers change the
    // returned view and not the label.
    auto* label = e->AddComponent<engine::UiText>();
    Style(*label, look);
    e->AddComponent<TextBinding>(view, label);
    return view;
}

ButtonView* AddButton(engine::Entity* parent, const std::string& name, Box box, std::string label,
                      Look look) {
    engine::Entity* e = AddPanel(parent, name, box, look);
    // The view takes a copy of the label because the same string is moved into the caption below.
    // Moving it here would leave the caption with a moved-from string.
    auto* view = e->AddComponent<ButtonView>(label);
    auto* button = e->AddComponent<engine::UiButton>();
    button->pressedScale = 0.94f;
    engine::Entity* caption = parent->GetRuntime().CreateEntity(name + "Label", e);
    // The margins of 16 at the sides and 8 above and below keep the caption off the button's edge,
    // and a long one shrinks within them. The caption has no TextBinding, so it keeps the label
    // given here unless its own text is set.
    engine::UiRect::Ensure(*caption).Stretch(16, 8, 16, 8);
    auto* text = caption->AddComponent<engine::UiText>(std::move(label));
    Style(*text, look);
    e->AddComponent<ButtonBinding>(view, button);
    return view;
}

engine::Entity* AddIcon(engine::Entity* parent, const std::string& name, Box box, const std::string& sprite) {
    engine::Entity* e = MakeChild(parent, name, box);
    auto* image =
        e->AddComponent<engine::UiImage>(parent->GetRuntime().Get<engine::SpriteLibrary>().Get(sprite));
    image->preserveAspect = true;
    // An icon takes no touches, so one lying over a button does not block the press.
    image->raycastTarget = false;
    return e;
}

TextView* AddBalance(engine::Entity* parent, const std::string& name, Box box,
                     const std::string& iconSprite) {
    constexpr float kInset = 14.0f;  // layout pixels between the plate's edge and the icon
    // The icon is a square as high as the plate less both insets, so the box must be higher than
    // 28. A 300 x 92 box gives an icon of 64, text starting at 28 + 64 + 10 = 102 and a text width
    // of 300 - 102 - 14 = 184.
    const float icon = box.h - 2 * kInset;
    engine::Entity* plate = AddPanel(parent, name + "Plate", box, Look::Panel);
    AddIcon(plate, name + "Icon", {kInset, kInset, icon, icon}, iconSprite);
    const float textX = 2 * kInset + icon + 10.0f;
    // The amount carries the bare name and the plate and icon get suffixes, so a search by that
    // name finds the text. It reads "0" until the caller sets it.
    return AddText(plate, name, {textX, 0, box.w - textX - kInset, box.h}, "0", Look::Balance);
}

Modal AddModal(engine::Entity* canvas, const std::string& name, Box card) {
    engine::Entity* root = canvas->GetRuntime().CreateEntity(name, canvas);
    engine::UiRect::Ensure(*root).Stretch();
    root->AddComponent<engine::UiImage>(Fill(Look::Dim));  // catches the touches behind the card
    engine::Entity* body = AddPanel(root, name + "Card", card, Look::Panel);
    // Hiding the root hides the card with it, so callers can go on filling the card before the
    // popup is first shown.
    root->SetActive(false);
    return {root, body};
}

}  // namespace game::screens
