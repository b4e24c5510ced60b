// PacketDisplayer and UpgradeCard: a reward packet on screen. One card turns for free; a rewarded ad
// unlocks the rest, which then turn one by one, each rolled and granted the moment it turns.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/battle/catalogue.h"
#include "game/battle/gear_info_popup.h"
#include "game/shell/views.h"

#include <string>
#include <vector>

namespace game {

class UpgradeCard : public engine::Component {
public:
    engine::Ref<IconView> iconImage;
    engine::Ref<TextView> nameText;
    engine::Ref<TextView> partsText;
    // What the amount is of, for parts ("WEAPON PARTS"): a perk's name alone could read as a balance.
    engine::Ref<TextView> kindText;
    engine::Ref<ButtonView> cardButton;
    engine::Ref<engine::Entity> unlockedContent;  // the face, shown once turned
    bool IsRevealed = false;

    ButtonView* CardButton() const { return cardButton.Get(); }

    void ResetState();
    void Reveal(const SpriteName& icon, const std::string& displayName, int partsAmount);
    void Set(const SpriteName& icon, const std::string& displayName, int partsAmount);
};

class PacketDisplayer : public engine::Component {
public:
    static constexpr std::string_view AnimIsOpenBool = "isOpen";
    static constexpr float kCloseDelaySeconds = 1.5f;

    std::vector<engine::Ref<UpgradeCard>> cards;
    engine::Ref<ButtonView> openPackButton;
    engine::Ref<ButtonView> claimExtrasButton;
    engine::Ref<ButtonView> closeButton;
    engine::Ref<engine::Animator> panelAnim;
    engine::Ref<engine::Entity> panelRoot;  // shown while the pack is
    // Set by the debug scenario settings to skip the pack.
    bool packetsDisabled = false;
    bool isPremiumPhase = false;

    engine::Event<> OnContinue;

    void OnStart() override;

    void Show();
    void HandleOpenPacket();
    void HandleCardClick(int index);
    void HandleClaimExtras();
    void OnPremiumUnlocked();
    // Usable makes only the face-down cards usable; a turned card stays as it is.
    void SetCardsInteractable(bool state);
    bool AreAllCardsRevealed() const;
    void RevealAndReward(int index);
    void HandleClose();

    bool IsOpen() const { return open_; }
    // Whether a rewarded ad for the extras is being shown.
    bool ExtrasPending() const { return extrasPending_; }

private:
    void Wire();
    void SetAnimOpen(bool open);

    bool wired_ = false;
    bool open_ = false;  // between Show and HandleClose
    bool extrasPending_ = false;
};

}  // namespace game
