// A new player's first start writes its whole seeding (first unlocks, default deck) in one commit.
#include "game/battle/catalogue.h"
#include "game/core/profile_keys.h"
#include "game/screens/screens.h"
#include "tests/engine/store/test_vfs.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

using testing::GameTest;
using testing::SourceData;

class FirstStartCommitTest : public GameTest {
protected:
    engine::testing::TestVfs vfs;  // outlives the runtime: the fixture's TearDown ends that first
};

TEST_F(FirstStartCommitTest, TheSeedingCommitsOnceAndIsOnDiskAfterIt) {
    StartRuntime();
    runtime->Install(
        std::make_unique<engine::ProfileStore>(*runtime, engine::KeyValueStoreOptions{vfs.Name()}));
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{SourceData().string()}));
    const auto commitsBefore = Prefs().CommitCount();
    const int syncsBefore = vfs.Syncs();

    runtime->Tick();  // Init's first frame: the seeding, the daily streak and the missions

    EXPECT_EQ(Prefs().GetInt(keys::NewPlayer), 1);
    EXPECT_EQ(Prefs().CommitCount() - commitsBefore, 1u);
    EXPECT_EQ(vfs.Syncs() - syncsBefore, 1) << "WAL mode with full syncing: one sync a commit";
    EXPECT_FALSE(Prefs().HasPendingWrites()) << "the seeding flushes, so all of it is in that commit";

    // What another program would read now: the whole seeding.
    engine::KeyValueStore reader(dataDir.Path() / engine::ProfileStore::kFileName);
    EXPECT_EQ(reader.GetInt(keys::NewPlayer), 1);
    EXPECT_EQ(reader.GetInt(std::string(keys::WeaponUnlocked) + "Bullet"), 1);
    EXPECT_EQ(reader.GetInt(std::string(keys::WeaponDeck) + "Bullet"), 1);
    EXPECT_EQ(reader.GetInt(std::string(keys::PerkDeck) + "Health"), 1);
}

}  // namespace
}  // namespace game
