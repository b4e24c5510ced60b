// GearInfoPopup: the details popup of one weapon gear (name, tier, reload, cooldown, damage, the
// pictures of its level and the next two, and a line about the weapon), with the image slot it shows.
#pragma once

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/catalogue.h"
#include "game/shell/views.h"

#include <array>
#include <string>

namespace game {

class Gear;

// An image slot that shows one named sprite; the screens attach the drawn image to it.
class IconView : public engine::Component {
public:
    const SpriteName& Sprite() const { return sprite_; }
    void SetSprite(SpriteName sprite) {
        if (sprite == sprite_) return;
        sprite_ = std::move(sprite);
        OnSpriteChanged.Raise();
    }
    engine::Event<> OnSpriteChanged;

private:
    SpriteName sprite_;
};

class GearInfoPopup : public engine::Component {
public:
    engine::Ref<engine::Entity> root;
    engine::Ref<ButtonView> closeBtn;
    engine::Ref<IconView> leftIconImg, iconImg, rightIconImg;
    SpriteName placeholder;
    engine::Ref<TextView> nameTxt, tierTxt, reloadTxt, cooldownTxt, dmgTxt, summaryTxt;
    // The gear whose details are shown; empty while the popup is closed.
    engine::Ref<Gear> shownGear;
    // The catalogue the gear's record comes from; the session's (or the profile's) when not set.
    const WeaponsDataAll* weapons = nullptr;

    // The slots are scene data wired after creation: the first frame hides the root and wires the
    // close button (unless the popup was opened before it).
    void OnCreate() override;
    void OnStart() override;
    // Shows the popup for a weapon gear; nothing for a missing gear, another kind of gear, a weapon
    // without a record or a record without gear pictures.
    void Init(Gear* gear);
    void Close();
    bool IsOpen() const;

    // The texts and pictures the popup shows, worked out apart from the slots that show them.
    struct Shown {
        std::string name, tier, reload, cooldown, damage, summary;
        std::array<SpriteName, 3> icons;  // left, middle, right
    };
    static Shown Describe(const WeaponData& record, int gearLevel, const SpriteName& placeholder);
    // "{0:0.#} s": at most one decimal, a trailing zero dropped.
    static std::string CooldownText(float seconds);
    static std::string Description(WeaponType type, float extraStat);

private:
    const WeaponsDataAll* Catalogue() const;
    void WireClose();

    bool closeWired_ = false;
    bool opened_ = false;
};

}  // namespace game
