// Replays: a run seed and the same presses give the same battles, state hash for state hash, whatever
// the home screen drew in between; another seed gives other battles.
#include "engine/physics/rigid_body_2d.h"
#include "game/core/battle_state_hash.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/screens/screens.h"
#include "game/shell/auto_player.h"
#include "tests/game/game_test_support.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {
namespace {

using testing::GameTest;
using testing::SourceData;
using testing::TempDir;

// The stand-in battle itself draws only the order in which its enemies appear, and nothing it shows
// depends on that order yet. This drifting body stands for what the fighters will bring: it takes a new
// course from the battle's "combat" stream every half second, so the stream's draws show in the hash
// through the body's position and velocity.
class Drifter : public engine::Component {
public:
    void OnStart() override { Steer(); }
    void OnUpdate() override {
        sinceTurn_ += GetRuntime().DeltaTime();
        if (sinceTurn_ >= 0.5f) {
            sinceTurn_ = 0.0f;
            Steer();
        }
    }

private:
    void Steer() {
        const glm::vec2 course = GetRuntime().Rng("combat").InsideUnitCircle() * 3.0f;
        GetEntity().GetComponent<engine::RigidBody2D>()->SetVelocity(course);
    }
    float sinceTurn_ = 0.0f;
};

using Hashes = std::vector<BattleStateHash>;

class ReplayTest : public GameTest {
protected:
    // A fresh profile, the real screens and the autoplayer, until `battles` battles have ended. Every
    // battle gets a Drifter; `atHome` runs whenever the home screen has been built.
    Hashes Play(std::uint64_t seed, int battles, const std::function<void()>& atHome = {}) {
        TempDir dir;
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeConfig{true, dir.Path().string(), seed});
        runtime->OnScreenLoaded.Subscribe([&](int screen) {
            if (screen == screens::kBattleScreen) {
                engine::Entity* body = runtime->CreateEntity("Drifter");
                body->AddComponent<engine::RigidBody2D>();
                body->AddComponent<Drifter>();
            }
            if (screen == screens::kHomeScreen && atHome) atHome();
        });
        EXPECT_TRUE(InstallGame(*runtime, GameOptions{SourceData().string()}));
        AutoPlayer& player = InstallAutoPlayer(*runtime);
        EXPECT_TRUE(RunUntil([&] { return static_cast<int>(player.battleHashes.size()) >= battles; },
                             60 * 60 * 10 * battles));
        Hashes hashes = player.battleHashes;
        runtime.reset();
        return hashes;
    }
};

std::vector<std::string> Lines(const Hashes& hashes) {
    std::vector<std::string> out;
    for (const auto& h : hashes) out.push_back(h.Line());
    return out;
}

TEST_F(ReplayTest, TheSameSeedAndPressesGiveTheSameHashes) {
    const Hashes first = Play(5, 2);
    const Hashes second = Play(5, 2);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(Lines(first), Lines(second));
    // What the hash stands on: a won first battle of ten waves, the second one numbered on, the drifter.
    const BattleStateHash& won = first[0];
    EXPECT_EQ(won.battleNumber, 1);
    EXPECT_EQ(won.level, 0);
    EXPECT_EQ(won.wave, 10);
    EXPECT_EQ(won.totalWaves, 10);
    EXPECT_EQ(won.coins, 88) << "a won first level pays 88 coins to a fresh profile";
    EXPECT_TRUE(won.playerAlive);
    // The player's fighter and the drifter, and any gear token still on its way when the last enemy
    // fell (level 1's huts lengthen its fourth and seventh waves, so the win comes at another moment of
    // the board's firing); the fallen enemies and the huts have no bodies left.
    EXPECT_GE(won.bodies, 2);
    EXPECT_EQ(first[1].battleNumber, 2);
    EXPECT_EQ(first[1].level, 1);
}

TEST_F(ReplayTest, AnotherSeedGivesAnotherHash) {
    const Hashes a = Play(5, 1);
    const Hashes b = Play(6, 1);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NE(a[0].value, b[0].value);
}

TEST_F(ReplayTest, ABattleDoesNotContinueTheDrawsOfWhatCameBefore) {
    const Hashes plain = Play(8, 2);
    // The same run with the home screen drawing from every stream the battle uses, as a longer stay
    // there with its particles and shakes would.
    const Hashes busyHome = Play(8, 2, [this] {
        for (const char* purpose : {"combat", "waves", "particles", "shake"}) {
            for (int i = 0; i < 100; ++i) runtime->Rng(purpose).Value();
        }
    });
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(Lines(plain), Lines(busyHome));
}

TEST_F(ReplayTest, EachBattleHasItsOwnSeed) {
    // Two battles of one run start from different seeds, as do the same battle of two levels.
    EXPECT_NE(GameManager::BattleSeed(1, 0, 1), GameManager::BattleSeed(1, 0, 2));
    EXPECT_NE(GameManager::BattleSeed(1, 0, 1), GameManager::BattleSeed(1, 1, 1));
    EXPECT_NE(GameManager::BattleSeed(1, 0, 1), GameManager::BattleSeed(2, 0, 1));
    EXPECT_EQ(GameManager::BattleSeed(3, 4, 5), GameManager::BattleSeed(3, 4, 5));
}

class BattleStateHashTest : public GameTest {};

TEST_F(BattleStateHashTest, BodiesCountToTheirRoundedPositionAndVelocity) {
    StartRuntime();
    EXPECT_EQ(HashBattleState(*runtime).value, 0u) << "no battle, no fingerprint";
    runtime->CreateEntity("Session")->AddComponent<GameManager>();
    auto* body = runtime->CreateEntity("Body")->AddComponent<engine::RigidBody2D>();
    body->Teleport({1.0f, 2.0f});
    const BattleStateHash start = HashBattleState(*runtime);
    EXPECT_EQ(start.bodies, 1);
    body->Teleport({1.0002f, 2.0f});
    EXPECT_EQ(HashBattleState(*runtime).value, start.value) << "a fifth of the precision step is no change";
    body->Teleport({1.002f, 2.0f});
    const std::uint64_t moved = HashBattleState(*runtime).value;
    EXPECT_NE(moved, start.value);
    body->SetVelocity({0.0f, 0.5f});
    EXPECT_NE(HashBattleState(*runtime).value, moved);
    body->SetSimulated(false);
    EXPECT_EQ(HashBattleState(*runtime).bodies, 0) << "a body out of the simulation is not live";
}

TEST(BattleStateHashLine, ShowsWhatWasHashed) {
    BattleStateHash h;
    h.battleNumber = 2;
    h.level = 0;
    h.wave = 3;
    h.totalWaves = 10;
    h.kills = 12;
    h.battleCoinsMilli = -1250;
    h.coins = 40;
    h.playerAlive = false;
    h.bodies = 4;
    h.frames = 600;
    h.value = 0xabcull;
    EXPECT_EQ(h.Line(),
              "state hash battle=2 level=1 wave=3/10 kills=12 battleCoins=-1.250 coins=40 alive=0 bodies=4 "
              "frames=600 hash=0000000000000abc");
}

}  // namespace
}  // namespace game
