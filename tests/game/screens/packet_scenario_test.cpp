// The reward packet on the real home screen after a won battle: it covers the screen, one card turns
// for free, a rewarded ad unlocks the rest, every turned card pays what it shows, and the profile keeps
// it all across a restart.
#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"
#include "game/battle/catalogue.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/diamond_manager.h"
#include "game/progression/packet_displayer.h"
#include "game/progression/xp_manager.h"
#include "game/shell/finger_tap.h"
#include "game/shell/home_screen_manager.h"
#include "tests/game/battle_rig.h"

#include <map>
#include <string>

namespace game {
namespace {

using testing::BattleTest;

// What the profile holds of everything a card can pay.
struct Holdings {
    int coins = 0, diamonds = 0, xp = 0;
    std::map<std::string, int> parts;  // by weapon or perk name, "weapon Bullet" / "perk Health"
    bool operator==(const Holdings&) const = default;
};

class PacketScenarioTest : public BattleTest {
protected:
    // Wins the first level and comes home through the win panel; the home screen's first frame has run.
    void WinAndGoHome() {
        EnterBattle();
        waves->currentWaveIndex = waves->GetTotalWaves();
        gm->OnWin();
        RunGameSeconds(1.1f);
        ASSERT_TRUE(canvas->winPanel->Button->Press());
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->Tick();
        home = runtime->FindComponent<HomeScreenManager>();
        ASSERT_NE(home, nullptr);
        // The first win raises the player level: its panel comes first and the packet after it.
        if (ButtonView* noThanks = Button("NoThanks"); noThanks && noThanks->Visible()) {
            ASSERT_TRUE(noThanks->Press());
            runtime->RunFrames(2);
        }
        pack = home->packetDisplayer.Get();
        ASSERT_NE(pack, nullptr);
        pack->OnContinue.Subscribe(pack, [this] { ++continued; });
    }

    ButtonView* Button(const std::string& name) const {
        engine::Entity* e = runtime->FindEntity(name);
        return e ? e->GetComponent<ButtonView>() : nullptr;
    }
    // A finger tap where the player would tap the button; false when it is hidden, unusable or covered.
    bool Tap(const std::string& name) {
        ButtonView* button = Button(name);
        if (!button) return false;
        const std::optional<glm::vec2> at = TapPointOf(*runtime, *button);
        if (!at) return false;
        auto& input = runtime->Get<engine::Input>();
        input.Inject({engine::PointerPhase::Down, *at, 0});
        runtime->Tick();
        input.Inject({engine::PointerPhase::Up, *at, 0});
        runtime->Tick();
        return true;
    }
    bool Usable(const std::string& name) const {
        ButtonView* button = Button(name);
        return button && TapPointOf(*runtime, *button).has_value();
    }

    Holdings Now() const {
        Holdings h{CoinManagerGlobal::Coins(), diamondManager::Diamond(), XPManager::CurrentXP(), {}};
        const Init* init = Init::instance();
        for (const auto& w : init->weaponsDataAll->weapons) {
            if (w)
                h.parts["weapon " + std::string(kWeaponTypeNames.Name(w->weaponType))] = w->GetCurrentParts();
        }
        for (const PerkData& p : init->perksDataAll->perks)
            h.parts["perk " + std::string(kPerkTypeNames.Name(p.perkType))] = p.GetCurrentParts();
        return h;
    }
    // What the turned card `i` shows, added to `h` as the rules grant it.
    void AddShown(int i, Holdings& h) const {
        const UpgradeCard* card = pack->cards[static_cast<std::size_t>(i)].Get();
        ASSERT_TRUE(card->IsRevealed);
        const std::string& name = card->nameText->Text();
        const std::string& kind = card->kindText->Text();
        const int amount = std::stoi(card->partsText->Text());
        if (kind == "WEAPON PARTS") {
            EXPECT_GE(amount, 1);
            EXPECT_LE(amount, 5);
            h.parts["weapon " + name] += amount;
        } else if (kind == "PERK PARTS") {
            h.parts["perk " + name] += amount;
        } else if (name == "Coins") {
            EXPECT_GE(amount, 100);
            EXPECT_LE(amount, 500);
            h.coins += amount;
        } else if (name == "Diamonds") {
            h.diamonds += amount;
        } else {
            ASSERT_EQ(name, "Experience");
            h.xp += amount;
        }
    }
    int FaceUp() const {
        int n = 0;
        for (const auto& c : pack->cards) n += c->IsRevealed ? 1 : 0;
        return n;
    }

    HomeScreenManager* home = nullptr;
    PacketDisplayer* pack = nullptr;
    int continued = 0;
};

TEST_F(PacketScenarioTest, TheFreeCardTheExtrasAndARestartKeepWhatWasShown) {
    WinAndGoHome();
    const int cardCount = static_cast<int>(pack->cards.size());
    ASSERT_EQ(cardCount, 4) << "data/packets.json deals four cards";

    // The pack covers the home screen: closed, only its open button can be tapped.
    EXPECT_TRUE(pack->panelRoot->ActiveInHierarchy());
    EXPECT_FALSE(Usable("PlayButton"));
    EXPECT_FALSE(Usable("PacketCard0")) << "face down until the pack is open";
    EXPECT_FALSE(Button("PacketExtras")->Visible());
    EXPECT_FALSE(Button("PacketClose")->Visible());
    ASSERT_TRUE(Tap("PacketOpen"));
    EXPECT_FALSE(Button("PacketOpen")->Visible());

    // The free card: it pays what it shows, and the others wait for the extras.
    Holdings expected = Now();
    ASSERT_TRUE(Tap("PacketCard2"));
    AddShown(2, expected);
    EXPECT_EQ(Now(), expected);
    EXPECT_EQ(FaceUp(), 1);
    for (int i = 0; i < cardCount; ++i) EXPECT_FALSE(Usable("PacketCard" + std::to_string(i))) << i;
    EXPECT_TRUE(Usable("PacketExtras"));
    EXPECT_TRUE(Usable("PacketClose"));

    // The ad plays to its end: the pack closes its lid over the rest, and opens on a tap.
    ads->QueueOutcome(engine::AdOutcome::Finished);
    ASSERT_TRUE(Tap("PacketExtras"));
    ASSERT_TRUE(RunUntil([&] { return pack->isPremiumPhase; }, 60));
    EXPECT_FALSE(Button("PacketExtras")->Visible());
    EXPECT_FALSE(Button("PacketClose")->Visible());
    EXPECT_FALSE(Usable("PacketCard0"));
    ASSERT_TRUE(Tap("PacketOpen"));
    EXPECT_FALSE(Usable("PacketCard2")) << "a turned card stays turned";

    // The rest turn one by one, each paying at once; the pack closes 1.5 s after the last.
    for (int i : {0, 1, 3}) {
        ASSERT_TRUE(Tap("PacketCard" + std::to_string(i))) << i;
        AddShown(i, expected);
        EXPECT_EQ(Now(), expected) << "card " << i;
    }
    pack->HandleCardClick(1);  // a turned card pressed again pays nothing more
    EXPECT_EQ(Now(), expected);
    EXPECT_TRUE(pack->AreAllCardsRevealed());
    runtime->RunFrames(80);  // 80 frames of 1/60 s: 1.33 s after the last card turned
    EXPECT_TRUE(pack->panelRoot->ActiveInHierarchy());
    EXPECT_EQ(continued, 0);
    runtime->RunFrames(12);  // 1.53 s
    EXPECT_FALSE(pack->panelRoot->ActiveInHierarchy());
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(Usable("PlayButton")) << "the home screen is the player's again";

    // Everything paid is in the stored profile: a restart reads it back.
    runtime.reset();
    StartRuntime();
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    runtime->Tick();
    EXPECT_EQ(Now(), expected);
    EXPECT_TRUE(runtime->FindComponent<HomeScreenManager>()->packetDisplayer->panelRoot->ActiveInHierarchy())
        << "every entry to the home screen deals a new pack";
}

TEST_F(PacketScenarioTest, AFailedAdLeavesTheChoiceAndContinueClosesOnce) {
    WinAndGoHome();
    ASSERT_TRUE(Tap("PacketOpen"));
    ASSERT_TRUE(Tap("PacketCard0"));
    ads->SetReady(engine::AdType::Rewarded, false);
    ASSERT_TRUE(Tap("PacketExtras"));
    runtime->RunFrames(5);
    EXPECT_FALSE(pack->isPremiumPhase);
    EXPECT_TRUE(Usable("PacketExtras")) << "the player may try the ad again";
    EXPECT_TRUE(Usable("PacketClose"));
    EXPECT_FALSE(Usable("PacketCard1"));
    const Holdings before = Now();
    ASSERT_TRUE(Tap("PacketClose"));
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(pack->panelRoot->ActiveInHierarchy());
    pack->HandleClose();
    EXPECT_EQ(continued, 1) << "a closed pack closes once";
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(Usable("PlayButton"));
}

// An ad that ends after the player already closed the pack unlocks nothing behind the home screen.
TEST_F(PacketScenarioTest, AnAdAnsweringAfterTheCloseIsIgnored) {
    WinAndGoHome();
    ASSERT_TRUE(Tap("PacketOpen"));
    ASSERT_TRUE(Tap("PacketCard1"));
    pack->HandleClaimExtras();
    EXPECT_TRUE(pack->ExtrasPending());
    pack->HandleClose();
    runtime->RunFrames(30);
    EXPECT_FALSE(pack->isPremiumPhase);
    EXPECT_FALSE(pack->panelRoot->ActiveInHierarchy());
    EXPECT_EQ(continued, 1);
}

TEST_F(PacketScenarioTest, SwitchedOffThePackContinuesAtOnce) {
    WinAndGoHome();
    pack->HandleClose();
    continued = 0;
    pack->packetsDisabled = true;
    home->ShowPacketDisplayerOrRefreshLocks();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(pack->panelRoot->ActiveInHierarchy());
    EXPECT_TRUE(Usable("PlayButton"));
}

}  // namespace
}  // namespace game
