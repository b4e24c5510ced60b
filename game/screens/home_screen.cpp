#include "game/screens/screens.h"

#include "game/core/game_save_popup.h"
#include "game/economy/coin_manager_global_displayer.h"
#include "game/economy/diamond_manager.h"
#include "game/screens/view_factory.h"
#include "game/shell/home_screen_manager.h"

namespace game::screens {

void BuildHomeScreen(engine::Runtime& runtime) {
    engine::Entity* canvas = AddCanvas(runtime, "HomeCanvas");
    auto* home = canvas->AddComponent<HomeScreenManager>();

    engine::Entity* top = AddPanel(canvas, "TopBar", {0, 0, 1080, 160}, Look::Bar);
    TextView* coins = AddBalance(top, "Coins", {30, 24, 440, 112}, "icon/coin");
    coins->GetEntity().AddComponent<CoinManagerGlobalDisplayer>();
    home->coinsText = coins;
    TextView* diamonds = AddBalance(top, "Diamonds", {610, 24, 440, 112}, "icon/diamond");
    if (diamondManager* gems = diamondManager::Instance()) {
        gems->coinsText = diamonds;
        gems->UpdateDiamondText();
    }

    AddText(canvas, "Title", {90, 260, 900, 200}, "COGSTORM", Look::Big);
    engine::Entity* level = AddPanel(canvas, "LevelCard", {140, 560, 800, 520});
    home->levelText = AddText(level, "LevelNumber", {40, 60, 720, 160}, "Level 1", Look::Title);
    home->mapNameText = AddText(level, "MapName", {40, 230, 720, 100}, "", Look::Plain);
    home->wavesText = AddText(level, "Waves", {40, 340, 720, 100}, "", Look::Plain);
    home->playButton = AddButton(canvas, "PlayButton", {240, 1180, 600, 180}, "PLAY", Look::Primary);

    // The saved run's question sits above everything else.
    const Modal popupModal = AddModal(canvas, "SavePopup", {90, 640, 900, 560});
    auto* popup = popupModal.root->AddComponent<GameSavePopup>();
    engine::Entity* popupRoot = popupModal.card;
    popup->infoText = AddText(popupRoot, "Info", {40, 60, 820, 200}, "", Look::Title);
    popup->continueButton = AddButton(popupRoot, "Continue", {60, 340, 360, 150}, "CONTINUE", Look::Primary);
    popup->cancelButton = AddButton(popupRoot, "Cancel", {480, 340, 360, 150}, "NEW BATTLE", Look::Secondary);
    home->savePopup = popup;

    engine::Entity* offer = AddPanel(canvas, "HomeCoinOffer", {90, 1420, 900, 380}, Look::Card);
    AddText(offer, "OfferTitle", {40, 30, 820, 90}, "Watch an ad for double coins", Look::Plain);
    home->coinsFromLvlLabel = AddText(offer, "OfferCoins", {40, 120, 820, 90}, "", Look::Title);
    home->homeCoinOfferButton = AddButton(offer, "OfferWatch", {60, 230, 380, 120}, "WATCH", Look::Reward);
    home->homeCoinCancelButton =
        AddButton(offer, "OfferCancel", {480, 230, 360, 120}, "NO THANKS", Look::Secondary);
    offer->SetActive(false);
    home->homeCoinOfferRoot = offer;
}

}  // namespace game::screens
