#include "engine/host/profile_store.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace engine;

struct WritesOnDestroy : Component {
    void OnDestroy() override { Prefs().SetInt("LeftScreen", 1); }
};

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("cogstorm-profile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // What another process would read from the file now.
    int Committed(const char* key) {
        KeyValueStore reader(dir / ProfileStore::kFileName);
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
    EXPECT_EQ(Committed("Coins"), 7) << "exit commits";
}

}  // namespace
