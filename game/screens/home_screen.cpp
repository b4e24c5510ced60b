#include "game/screens/screens.h"

#include "game/core/game_save_popup.h"
#include "game/economy/coin_manager_global_displayer.h"
#include "game/economy/diamond_manager.h"
#include "game/screens/deck_view.h"
#include "game/screens/missions_view.h"
#include "game/screens/packet_view.h"
#include "game/screens/skill_tree_view.h"
#include "game/screens/stats_view.h"
#include "game/screens/streak_view.h"
#include "game/screens/view_factory.h"
#include "game/shell/home_screen_manager.h"
#include "game/shell/home_screen_panels.h"

#include <vector>

namespace game::screens {

namespace {

// The area between the top bar and the navigation row, where one panel shows at a time.
constexpr Box kPanelArea{0, 160, 1080, 1580};
constexpr float kNavTop = 1750;
constexpr float kNavHeight = 170;

struct NavEntry {
    std::string name;   // the button's object is "Nav_" + name
    std::string label;  // what it says: short, so six fit a phone's width at a readable size
    int levelToUnlock = 0;
    HomeScreenPanels* panel = nullptr;
};

// A panel of the home screen: an empty area under the top bar with the panel component on it.
template <typename PanelT = HomeScreenPanels>
PanelT* AddHomePanel(engine::Entity* canvas, const std::string& name) {
    engine::Entity* root = AddPanel(canvas, name, kPanelArea, Look::Plain);
    return root->AddComponent<PanelT>();
}

// The bottom row: one button per panel, evenly spread, each with its highlight and lock.
ButtonSelectionManager* BuildNavigation(engine::Entity* canvas, const std::vector<NavEntry>& entries) {
    engine::Entity* row = AddPanel(canvas, "Navigation", {0, kNavTop, 1080, kNavHeight}, Look::Bar);
    auto* manager = row->AddComponent<ButtonSelectionManager>();
    const float width = 1080.0f / static_cast<float>(entries.empty() ? 1 : entries.size());
    float x = 0;
    for (const NavEntry& entry : entries) {
        engine::Entity* slot = AddPanel(row, "Nav_" + entry.name, {x, 0, width, kNavHeight}, Look::Bar);
        auto* button = slot->AddComponent<PanelButtons>();
        button->levelToUnlock = entry.levelToUnlock;
        // The active button sits in a gold frame.
        button->selectedCanvas =
            AddPanel(slot, "Selected", {6, 10, width - 12, kNavHeight - 20}, Look::Reward);
        button->Button =
            AddButton(slot, "Button", {10, 20, width - 20, kNavHeight - 40}, entry.label, Look::Secondary);
        // Opaque, so the label under it does not show through.
        engine::Entity* lock = AddPanel(slot, "Lock", {10, 20, width - 20, kNavHeight - 40}, Look::Panel);
        AddText(lock, "LockText", {0, 20, width - 20, kNavHeight - 80},
                "LVL " + std::to_string(entry.levelToUnlock), Look::Plain);
        button->lockSprite = lock;
        button->Panel = entry.panel;
        manager->panelButtons.emplace_back(button);
        x += width;
    }
    return manager;
}

}  // namespace

void BuildHomeScreen(engine::Runtime& runtime) {
    engine::Entity* canvas = AddCanvas(runtime, "HomeCanvas");
    auto* home = canvas->AddComponent<HomeScreenManager>();

    // The battle panel: the level to play next and the way into it.
    HomeScreenPanels* battlePanel = AddHomePanel(canvas, "HomePanel");
    engine::Entity* battle = &battlePanel->GetEntity();
    AddText(battle, "Title", {90, 100, 900, 200}, "COGSTORM", Look::Big);
    engine::Entity* level = AddPanel(battle, "LevelCard", {140, 400, 800, 480});
    home->levelText = AddText(level, "LevelNumber", {40, 50, 720, 160}, "Level 1", Look::Title);
    home->mapNameText = AddText(level, "MapName", {40, 220, 720, 100}, "", Look::Plain);
    home->wavesText = AddText(level, "Waves", {40, 320, 720, 100}, "", Look::Plain);
    // The player's own level, told apart from the campaign level above by its star.
    AddIcon(battle, "BattleExpStar", {140, 905, 90, 90}, "icon/star");
    AddExperienceBar(battle, "BattleExp", {250, 905, 690, 95});
    home->playButton = AddButton(battle, "PlayButton", {240, 1020, 600, 180}, "PLAY", Look::Primary);

    engine::Entity* offer = AddPanel(battle, "HomeCoinOffer", {90, 1220, 900, 340}, Look::Card);
    AddText(offer, "OfferTitle", {40, 20, 820, 90}, "Watch an ad for double coins", Look::Plain);
    home->coinsFromLvlLabel = AddText(offer, "OfferCoins", {40, 105, 820, 90}, "", Look::Title);
    home->homeCoinOfferButton = AddButton(offer, "OfferWatch", {60, 205, 380, 115}, "WATCH", Look::Reward);
    home->homeCoinCancelButton =
        AddButton(offer, "OfferCancel", {480, 205, 360, 115}, "NO THANKS", Look::Secondary);
    offer->SetActive(false);
    home->homeCoinOfferRoot = offer;

    // The bottom navigation: the battle panel first, then one line per home-screen panel (its label,
    // the displayed player level that unlocks it, and its panel built under the canvas).
    std::vector<NavEntry> navigation;
    navigation.push_back({"BATTLE", "PLAY", 0, battlePanel});
    navigation.push_back({"UPGRADES", "STATS", 2, BuildStatsPanel(canvas, kPanelArea)});
    navigation.push_back({"SKILLS", "SKILLS", 2, BuildSkillTreePanel(canvas, kPanelArea)});
    navigation.push_back({"DECK", "DECK", 1, BuildDeckPanel(canvas, kPanelArea)});
    navigation.push_back({"WEAPONS", "GEARS", 3, BuildWeaponCategoryPanel(canvas, kPanelArea)});
    navigation.push_back({"MISSIONS", "TASKS", 1, BuildMissionsPanel(canvas, kPanelArea)});
    home->buttonSelectionManager = BuildNavigation(canvas, navigation);

    engine::Entity* top = AddPanel(canvas, "TopBar", {0, 0, 1080, 160}, Look::Bar);
    TextView* coins = AddBalance(top, "Coins", {30, 24, 440, 112}, "icon/coin");
    coins->GetEntity().AddComponent<CoinManagerGlobalDisplayer>();
    home->coinsText = coins;
    TextView* diamonds = AddBalance(top, "Diamonds", {610, 24, 440, 112}, "icon/diamond");
    if (diamondManager* gems = diamondManager::Instance()) {
        gems->coinsText = diamonds;
        gems->UpdateDiamondText();
    }

    BuildStreakPanel(canvas, battle);
    // The level-up panel waits under the saved run's question, which is asked first.
    home->levelUpDisplayer = BuildLevelUpPanel(canvas);
    home->packetDisplayer = BuildPacketView(canvas);

    // The saved run's question sits above everything else.
    const Modal popupModal = AddModal(canvas, "SavePopup", {90, 640, 900, 560});
    auto* popup = popupModal.root->AddComponent<GameSavePopup>();
    engine::Entity* popupRoot = popupModal.card;
    popup->infoText = AddText(popupRoot, "Info", {40, 60, 820, 200}, "", Look::Title);
    popup->continueButton = AddButton(popupRoot, "Continue", {60, 340, 360, 150}, "CONTINUE", Look::Primary);
    popup->cancelButton = AddButton(popupRoot, "Cancel", {480, 340, 360, 150}, "NEW BATTLE", Look::Secondary);
    home->savePopup = popup;
    home->weaponUnlockDisplayer = BuildWeaponUnlockPopup(canvas);
}

}  // namespace game::screens
