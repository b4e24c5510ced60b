/*
 * Checks when preferences written through Prefs() reach the file on disk, by reading it through a
 * second store. Writes wait for a commit, which comes at a screen change, at loss of focus and
 * when the runtime is destroyed. A commit refused because another connection holds the write lock
 * stays pending and is tried again at the end of a later frame.
 */
#include "engine/host/profile_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "engine/core/log.h"
#include "tests/engine/store/test_vfs.h"

namespace {

using namespace engine;

// Writes while its screen is being torn down, so the value is saved with the switch only if the
// commit comes after the destruction.
struct WritesOnDestroy : Component {
    void OnDestroy() override { Prefs().SetInt("LeftScreen", 1); }
};

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("cogstorm-profile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted earlier run may have left under the same name.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // What another process would read from the file now.
    int Committed(const char* key) {
        KeyValueStore reader(dir / ProfileStore::kFileName);
        // -1 stands for a key not committed yet; no test stores it as a value.
        return reader.GetInt(key, -1);
    }
    std::filesystem::path dir;
};

TEST_F(ProfileStoreTest, CommitsAtScreenChangeFocusLossAndExit) {
    {
        Runtime rt(RuntimeConfig{true, dir.string(), 1});
        rt.AddScreen("a", [](Runtime& r) { r.CreateEntity("leaver")->AddComponent<WritesOnDestroy>(); });
        rt.AddScreen("b", nullptr);
        rt.StartScreen(0);
        Prefs().SetInt("Coins", 5);
        EXPECT_EQ(Committed("Coins"), -1) << "writes wait for a commit";
        rt.LoadScreen(1);
        rt.RunFrames(18);
        ASSERT_EQ(rt.CurrentScreen(), 1);
        EXPECT_EQ(Committed("Coins"), 5);
        EXPECT_EQ(Committed("LeftScreen"), 1) << "what the old screen wrote on its way out is in";

        Prefs().SetInt("Coins", 6);
        rt.NotifyFocus(false);
        EXPECT_EQ(Committed("Coins"), 6);

        Prefs().SetInt("Coins", 7);
    }
    // Read after the block, as the runtime's destruction is what commits here.
    EXPECT_EQ(Committed("Coins"), 7) << "exit commits";
}

TEST_F(ProfileStoreTest, ACommitRefusedByAHeldLockLandsOnALaterFrame) {
    // Declared before the runtime, so that it outlives the store that uses it.
    engine::testing::TestVfs vfs;
    Runtime rt(RuntimeConfig{true, dir.string(), 1});
    // Must come before anything reaches the store: once a module has been made, Install refuses a
    // replacement.
    rt.Install(std::make_unique<ProfileStore>(rt, KeyValueStoreOptions{vfs.Name()}));
    rt.AddScreen("a", nullptr);
    rt.StartScreen(0);
    Prefs().SetInt("Coins", 5);
    ASSERT_TRUE(Prefs().Flush());

    // A second copy of the game holds the write lock while this one saves.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / ProfileStore::kFileName).c_str(), &other), SQLITE_OK);
    // Takes the write lock at once, without writing anything, and holds it until the ROLLBACK.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    Prefs().SetInt("Coins", 6);
    rt.NotifyFocus(false);
    EXPECT_TRUE(Prefs().IsWaitingForLock());
    for (int frame = 0; frame < 30; ++frame) {
        rt.Tick();
        Prefs().SetInt("Coins", 7 + frame);  // the game goes on writing meanwhile
    }
    EXPECT_EQ(vfs.Sleeps(), 0) << "no frame waited for the lock";
    EXPECT_TRUE(Prefs().HasPendingWrites());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    rt.Tick();  // nothing asks for a flush: the frame's end retries by itself
    EXPECT_FALSE(Prefs().IsWaitingForLock());
    EXPECT_FALSE(Prefs().HasPendingWrites());
    EXPECT_EQ(Committed("Coins"), 36);  // 7 + 29, the last write of the locked frames
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
