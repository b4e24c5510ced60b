// A returning player whose profile sits on a disk that cannot be written: the game shows the stored
// progress with one warning, never takes the file for damaged and leaves it as it was.
#include "game/core/init.h"
#include "game/core/profile_keys.h"
#include "game/screens/screens.h"
#include "game/shell/home_screen_manager.h"
#include "tests/engine/store/test_vfs.h"
#include "tests/game/game_test_support.h"

#include <string>

namespace game {
namespace {

using testing::GameTest;
using testing::SourceData;

class ReadOnlyProfileTest : public GameTest {
protected:
    // The real game on this test's folder, its profile opened through `vfs`.
    void StartGameThrough(const engine::testing::TestVfs& vfs) {
        StartRuntime();
        runtime->Install(
            std::make_unique<engine::ProfileStore>(*runtime, engine::KeyValueStoreOptions{vfs.Name()}));
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{SourceData().string()}));
    }
    std::filesystem::path ProfilePath() const { return dataDir.Path() / engine::ProfileStore::kFileName; }

    engine::testing::TestVfs vfs;  // outlives the runtime: the fixture's TearDown ends that first
};

TEST_F(ReadOnlyProfileTest, TheHomeScreenShowsTheStoredProgressAndNothingIsReset) {
    // A first start, then progress as a few won battles would leave it.
    StartGame();
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime.reset();
    {
        engine::KeyValueStore profile(ProfilePath());
        ASSERT_EQ(profile.GetInt(keys::NewPlayer), 1);
        profile.SetInt(keys::Coins, 640);
        profile.SetInt(keys::LevelUnlocked, 3);
        profile.SetInt(keys::CurrentLevelSelected, 3);
    }

    vfs.SetReadOnlyDisk(true);
    engine::LogCapture log;
    StartGameThrough(vfs);
    EXPECT_TRUE(Prefs().IsReadOnly());
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen)) << "a returning player, not a new one";
    runtime->Tick();
    auto* home = runtime->FindComponent<HomeScreenManager>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->coinsText->Text(), "640");
    EXPECT_EQ(home->levelText->Text(), "Level 4");  // the 0-based selection 3
    EXPECT_EQ(Init::LevelUnlocked(), 3);

    // The game goes on and saves as usual; none of it reaches the disk, and nobody is told twice.
    Prefs().SetInt(keys::Coins, 700);
    runtime->NotifyFocus(false);
    runtime->RunFrames(30);
    runtime.reset();
    std::size_t storeLines = 0;
    for (const auto& line : log.Lines()) {
        if (line.text.find("KeyValueStore") == std::string::npos) continue;
        ++storeLines;
        EXPECT_EQ(line.level, engine::LogLevel::Warning) << line.text;
        EXPECT_NE(line.text.find("will be saved"), std::string::npos) << line.text;
    }
    EXPECT_EQ(storeLines, 1u);

    // The disk writable again: the file was neither moved aside nor reset.
    vfs.SetReadOnlyDisk(false);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos) << entry.path();
    engine::KeyValueStore profile(ProfilePath());
    EXPECT_FALSE(profile.WasRecovered());
    EXPECT_EQ(profile.GetInt(keys::Coins), 640);
    EXPECT_EQ(profile.GetInt(keys::LevelUnlocked), 3);
}

}  // namespace
}  // namespace game
