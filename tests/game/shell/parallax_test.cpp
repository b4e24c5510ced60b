// The scrolling strip: pieces move left at the scroll speed and the leftmost one wraps round to the
// right, one piece width behind the rightmost.
#include "game/shell/parallax.h"

#include "tests/game/shell/shell_rig.h"

namespace game {
namespace {

using testing::ShellTest;

class ParallaxTest : public ShellTest {};

// Three pieces of sprites 10.1 wide at x 0, 10, 20: the width counted is 10.1 - 0.1 = 10. At 2 units a
// second the first piece reaches -10 after 5 s (300 frames); one frame more and it has wrapped.
TEST_F(ParallaxTest, TheLeftmostPieceWrapsRoundToTheRight) {
    engine::Entity* host = runtime->CreateEntity("Strip");
    auto* strip = host->AddComponent<Parallax>();
    for (int i = 0; i < 3; ++i) {
        engine::Entity* piece = runtime->CreateEntity("Piece");
        piece->SetPosition({10.0f * static_cast<float>(i), 1.0f, 0.0f});
        piece->AddComponent<engine::SpriteRenderer>(testing::TileSprite(10.1f, 3.0f));
        strip->backgrounds.push_back(piece);
    }
    auto* lines = host->AddComponent<engine::ParticleEffect>();
    strip->SpeedLine = lines;
    RunFrames(1);
    EXPECT_NEAR(strip->backgroundWidth, 10.0f, 1e-4f);
    EXPECT_EQ(strip->rightmostIndex, 2);
    RunFrames(10);
    EXPECT_EQ(strip->backgrounds[0]->Position().x, 0.0f) << "still until set moving";

    strip->SetMovement(true);
    EXPECT_TRUE(lines->IsPlaying());
    RunFrames(30);
    EXPECT_NEAR(strip->backgrounds[0]->Position().x, -1.0f, 1e-3f) << "2 units/s for 0.5 s";
    RunFrames(271);
    const float second = strip->backgrounds[1]->Position().x;
    const float third = strip->backgrounds[2]->Position().x;
    EXPECT_NEAR(strip->backgrounds[0]->Position().x, third + 10.0f, 1e-4f);
    EXPECT_NEAR(third - second, 10.0f, 1e-4f);
    EXPECT_EQ(strip->leftmostIndex, 1);
    EXPECT_EQ(strip->rightmostIndex, 0);

    strip->StopMovement();
    EXPECT_FALSE(strip->isMoving);
    EXPECT_FALSE(lines->IsEmitting());
    const float stopped = strip->backgrounds[1]->Position().x;
    RunFrames(10);
    EXPECT_EQ(strip->backgrounds[1]->Position().x, stopped);
}

}  // namespace
}  // namespace game
