// The reward packet drawn by the software renderer on the home screen: closed, with its free card
// turned, and with every card turned after the extras. Set COGSTORM_SCREENSHOT_DIR to keep the PNGs.
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "game/progression/packet_displayer.h"
#include "game/screens/screens.h"
#include "game/shell/home_screen_manager.h"
#include "tests/game/game_test_support.h"
#include "tests/game/picture_support.h"

#include <cstdlib>
#include <set>

namespace game {
namespace {

// Takes one pack through its phases in a single test, pressing its buttons through component
// pointers, so the touch path plays no part here. Each phase depends on the one before: the lid
// opens, the free card turns, an ad unlocks the rest, the lid opens again. After each stage some
// frames run, a PNG is saved, and a count of more than 20 distinct colours stands for a picture
// that isn't blank.
class PacketPictures : public testing::GameTest {
protected:
    std::string PicturePath(const std::string& name) { return testing::PicturePath(dataDir.Path(), name); }
    std::size_t Colours() { return testing::DistinctColours(*runtime); }
};

TEST_F(PacketPictures, ThePackClosedOpenedAndTurnedIsDrawn) {
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    ads->SetReady(engine::AdType::Rewarded, true);
    PacketDisplayer* pack = runtime->FindComponent<HomeScreenManager>()->packetDisplayer.Get();
    ASSERT_NE(pack, nullptr);
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 30, PicturePath("packet_closed")));
    EXPECT_GT(Colours(), 20u);

    ASSERT_TRUE(pack->openPackButton->Press());
    ASSERT_TRUE(pack->cards[0]->CardButton()->Press());
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 10, PicturePath("packet_free_card")));
    EXPECT_GT(Colours(), 20u);
    EXPECT_TRUE(pack->cards[0]->unlockedContent->ActiveInHierarchy());

    ads->QueueOutcome(engine::AdOutcome::Finished);
    ASSERT_TRUE(pack->claimExtrasButton->Press());
    // The ad's answer arrives in a later frame, so the test waits up to 60 frames for the premium
    // phase.
    ASSERT_TRUE(RunUntil([&] { return pack->isPremiumPhase; }, 60));
    // The premium phase starts with the lid closed again, so the cards need a second press of the
    // open button.
    ASSERT_TRUE(pack->openPackButton->Press());
    // Starts at 1 because card 0 was turned as the free one and stays turned.
    for (std::size_t i = 1; i < pack->cards.size(); ++i)
        ASSERT_TRUE(pack->cards[i]->CardButton()->Press()) << i;
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 10, PicturePath("packet_all_cards")));
    EXPECT_GT(Colours(), 20u);
    for (const auto& card : pack->cards) EXPECT_TRUE(card->unlockedContent->ActiveInHierarchy());
}

}  // namespace
}  // namespace game
