/*
 * Runs one reward pack as a sequence of button-driven phases. Show resets the cards and leaves
 * only the open button visible, opening makes the face-down cards usable, and the first turned
 * card locks the rest and offers the extras or the close button. A successful ad answer puts the
 * pack back to its unopened look in the premium phase, where cards turn until none is left and a
 * delayed close follows. Each turn rolls and pays through UpgradeResourceManager, so nothing is
 * decided before the click. Every way out passes through HandleClose, which raises OnContinue.
 */
#include "game/progression/packet_displayer.h"

#include "engine/core/log.h"
#include "game/monetisation/ads_manager.h"
#include "game/progression/packet_resource_manager.h"

#include <string>

namespace game {

// ------------------------------------------------------------------------------------------ card

void UpgradeCard::ResetState() {
    // Icon and texts keep their old values here; hiding the face is enough, because Reveal
    // overwrites them before showing it again.
    IsRevealed = false;
    if (unlockedContent) unlockedContent->SetActive(false);
    if (cardButton) cardButton->interactable = true;
}

void UpgradeCard::Reveal(const SpriteName& icon, const std::string& displayName, int partsAmount) {
    IsRevealed = true;
    Set(icon, displayName, partsAmount);
    if (unlockedContent) unlockedContent->SetActive(true);
    if (cardButton) cardButton->interactable = false;
}

void UpgradeCard::Set(const SpriteName& icon, const std::string& displayName, int partsAmount) {
    if (IconView* image = iconImage.Get()) {
        image->SetSprite(icon);
        // With no sprite name the image entity is hidden, so a card without an icon shows no
        // leftover picture.
        image->GetEntity().SetActive(!icon.empty());
    }
    if (nameText) nameText->SetText(displayName.empty() ? "-" : displayName);
    if (partsText) partsText->SetText(std::to_string(partsAmount));
}

// ------------------------------------------------------------------------------------------ pack

void PacketDisplayer::OnStart() {
    Wire();
}

void PacketDisplayer::Wire() {
    // Both OnStart and Show call this, whichever comes first; without the flag each button would
    // run its handler twice per click.
    if (wired_) return;
    wired_ = true;
    if (openPackButton) openPackButton->onClick.Subscribe(this, [this] { HandleOpenPacket(); });
    if (claimExtrasButton) claimExtrasButton->onClick.Subscribe(this, [this] { HandleClaimExtras(); });
    if (closeButton) closeButton->onClick.Subscribe(this, [this] { HandleClose(); });
}

void PacketDisplayer::SetAnimOpen(bool open) {
    if (engine::Animator* anim = panelAnim.Get()) anim->SetBool(AnimIsOpenBool, open);
}

void PacketDisplayer::Show() {
    engine::Log::Info("Show Packets");
    Wire();
    // A delayed close still waiting from an earlier showing would otherwise shut this one.
    CancelCall("close");
    // Must be set before the disabled check: HandleClose returns early when the pack is not open,
    // and OnContinue would then never be raised for a skipped pack.
    open_ = true;
    extrasPending_ = false;
    if (packetsDisabled) {
        engine::Log::Info("Packets disabled via Debug settings.");
        HandleClose();
        return;
    }
    if (panelRoot) panelRoot->SetActive(true);
    isPremiumPhase = false;
    SetAnimOpen(false);
    SetShown(openPackButton.Get(), true);
    SetShown(claimExtrasButton.Get(), false);
    SetShown(closeButton.Get(), false);
    if (claimExtrasButton) claimExtrasButton->interactable = true;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        UpgradeCard* card = cards[i].Get();
        if (!card) continue;
        card->ResetState();
        if (ButtonView* button = card->CardButton()) {
            // Show runs once per pack on the same cards, so the click handlers of the last pack
            // are dropped before new ones are added.
            button->onClick.Clear();
            const int index = static_cast<int>(i);
            button->onClick.Subscribe(this, [this, index] { HandleCardClick(index); });
            // ResetState has just made the button usable; it has to wait for HandleOpenPacket.
            button->interactable = false;
        }
    }
}

void PacketDisplayer::HandleOpenPacket() {
    SetAnimOpen(true);
    SetShown(openPackButton.Get(), false);
    SetCardsInteractable(true);
}

void PacketDisplayer::HandleCardClick(int index) {
    RevealAndReward(index);
    if (!isPremiumPhase) {
        SetCardsInteractable(false);
        SetShown(claimExtrasButton.Get(), true);
        SetShown(closeButton.Get(), true);
        return;
    }
    // The pending check keeps a further click from scheduling a second close. The delay leaves the
    // last card in view for 1.5 seconds.
    if (AreAllCardsRevealed() && !IsCallPending("close"))
        CallLater("close", kCloseDelaySeconds, [this] { HandleClose(); });
}

void PacketDisplayer::HandleClaimExtras() {
    if (extrasPending_) return;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        engine::Log::Warning("AdsManager instance missing, granting extras anyway (fallback)");
        OnPremiumUnlocked();
        return;
    }
    // One request at a time; the answer may come frames later, after the pack was closed or the
    // screen left.
    extrasPending_ = true;
    if (claimExtrasButton) claimExtrasButton->interactable = false;
    engine::Ref<PacketDisplayer> self(this);
    ads->TryShowRewarded(RewardedType::PacketExtras, [self](bool success) {
        PacketDisplayer* pack = self.Get();
        // HandleClose and Show also clear the flag, so an answer that arrives after the pack was
        // closed stops here.
        if (!pack || !pack->extrasPending_) return;
        pack->extrasPending_ = false;
        if (pack->claimExtrasButton) pack->claimExtrasButton->interactable = true;
        if (success && pack->open_) pack->OnPremiumUnlocked();
    });
}

// The player presses the open button a second time; HandleOpenPacket then enables just the cards
// still face down.
void PacketDisplayer::OnPremiumUnlocked() {
    isPremiumPhase = true;
    SetShown(claimExtrasButton.Get(), false);
    SetShown(closeButton.Get(), false);
    SetAnimOpen(false);
    SetShown(openPackButton.Get(), true);
    SetCardsInteractable(false);
}

void PacketDisplayer::SetCardsInteractable(bool state) {
    for (const auto& ref : cards) {
        UpgradeCard* card = ref.Get();
        ButtonView* button = card ? card->CardButton() : nullptr;
        if (!button) continue;
        button->interactable = state && !card->IsRevealed;
    }
}

bool PacketDisplayer::AreAllCardsRevealed() const {
    for (const auto& ref : cards) {
        // An empty card slot counts as turned, so it cannot hold up the closing.
        if (const UpgradeCard* card = ref.Get(); card && !card->IsRevealed) return false;
    }
    return true;
}

void PacketDisplayer::RevealAndReward(int index) {
    if (index < 0 || index >= static_cast<int>(cards.size())) return;
    UpgradeCard* card = cards[static_cast<std::size_t>(index)].Get();
    UpgradeResourceManager* manager = UpgradeResourceManager::instance();
    // A turned card has been paid: turning it again would pay twice.
    if (!card || card->IsRevealed || !manager) return;
    const UpgradeResourceManager::UpgradePacket packet = manager->GenerateRandomPacket();
    card->Reveal(packet.icon, packet.displayName, packet.partsAmount);
    if (card->kindText) {
        // Other kinds write an empty text, which clears a label left from an earlier pack.
        card->kindText->SetText(packet.rewardType == PacketRewardType::WeaponParts ? "WEAPON PARTS"
                                : packet.rewardType == PacketRewardType::PerkParts ? "PERK PARTS"
                                                                                   : "");
    }
    // The packet paid is the very one shown on the card, not a second roll.
    manager->RewardPacket(packet);
}

void PacketDisplayer::HandleClose() {
    CancelCall("close");
    // Limits OnContinue to one raise per Show, even when the close button and the delayed call
    // both lead here.
    if (!open_) return;
    open_ = false;
    // An ad still showing answers into a closed pack, which ignores it.
    extrasPending_ = false;
    if (claimExtrasButton) claimExtrasButton->interactable = true;
    // Listeners run with IsOpen already false but the panel root still active.
    OnContinue.Raise();
    if (panelRoot) panelRoot->SetActive(false);
}

}  // namespace game
