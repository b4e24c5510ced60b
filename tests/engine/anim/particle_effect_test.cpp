/*
 * Emits particles in a runtime with a recording renderer and checks their number, age, motion and
 * drawn geometry. The fixture turns the steady rate off and gives each particle a life of exactly
 * one second, so counts follow from bursts and elapsed frames alone unless a test sets otherwise.
 * Play emits its burst at once, which lets several tests look at particles or draw them without a
 * tick. Drawing is asked for explicitly, and the records of that frame are then read back through
 * Geometry.
 */
#include "engine/anim/particle_effect.h"

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::Entity;
using engine::NullRenderer;
using engine::ParticleEffect;
using engine::RenderSystem;
using engine::Runtime;

class ParticleEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto r = std::make_unique<NullRenderer>(glm::ivec2{1080, 1920});
        // The render system takes ownership in the next statement, so the plain pointer is kept
        // first for reading the records.
        renderer = r.get();
        rt.Get<RenderSystem>().SetRenderer(std::move(r));
        rt.CreateEntity("camera")->AddComponent<engine::Camera>();
        fx = e->AddComponent<ParticleEffect>();
        // With no rate, only a burst creates particles, and equal lifetime limits leave nothing
        // random about when they die.
        fx->rate = 0.0f;
        fx->lifetimeMin = fx->lifetimeMax = 1.0f;
    }
    void Run(float seconds) { rt.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // The geometry calls of the last drawn frame.
    std::vector<NullRenderer::DrawRecord> Geometry() const {
        std::vector<NullRenderer::DrawRecord> out;
        // Bounded by the renderer's own record count, and filtered because a frame can hold other
        // kinds of record than geometry.
        for (std::size_t i = 0; i < renderer->RecordCount(); ++i) {
            if (renderer->Records()[i].kind == NullRenderer::DrawKind::Geometry)
                out.push_back(renderer->Records()[i]);
        }
        return out;
    }

    Runtime rt;
    NullRenderer* renderer = nullptr;
    Entity* e = rt.CreateEntity("effect");
    ParticleEffect* fx = nullptr;
};

TEST_F(ParticleEffectTest, ABurstLivesItsLifetimeAndANonLoopingEffectThenStops) {
    fx->looping = false;
    fx->duration = 0.2f;
    fx->burst = 12;
    fx->Play();
    EXPECT_EQ(fx->AliveCount(), 12);
    EXPECT_TRUE(fx->IsPlaying());
    // Past the 0.2 s of emission but within the 1 s of life, so only the living particles keep the
    // effect playing.
    Run(0.5f);
    EXPECT_EQ(fx->AliveCount(), 12);
    EXPECT_TRUE(fx->IsPlaying()) << "its particles are still alive";
    Run(0.6f);
    EXPECT_EQ(fx->AliveCount(), 0);
    EXPECT_FALSE(fx->IsPlaying());
}

TEST_F(ParticleEffectTest, ARateFillsUpToRateTimesLifetimeAndTheBufferCaps) {
    fx->rate = 30.0f;
    fx->Play();
    Run(0.5f);
    // 30 a second for half a second gives 15. Once the first ones reach their one second, births
    // and deaths balance at 30 * 1 = 30.
    EXPECT_NEAR(fx->AliveCount(), 15, 1);
    Run(2.0f);
    EXPECT_NEAR(fx->AliveCount(), 30, 1) << "as many die as are born";

    Entity* small = rt.CreateEntity("small");
    auto* capped = small->AddComponent<ParticleEffect>();
    capped->maxParticles = 8;
    capped->burst = 20;
    capped->rate = 100.0f;
    capped->Play();
    Run(0.5f);
    // The burst alone asks for 20, so the limit already holds at Play and the rate cannot push
    // past it.
    EXPECT_EQ(capped->AliveCount(), 8);
}

TEST_F(ParticleEffectTest, StopEndsEmissionAndClearEndsTheParticles) {
    fx->rate = 60.0f;
    fx->Play();
    Run(0.5f);
    const int alive = fx->AliveCount();
    fx->Stop();
    // After an explicit Stop the effect counts as not playing even with particles alive, unlike a
    // non-looping effect that runs out by itself.
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_EQ(fx->AliveCount(), alive);
    Run(0.75f);  // the oldest have lived their second
    // At Stop the ages ran from 0 to 0.5 s, and now from 0.75 to 1.25 s, so about half are gone.
    // Another half second takes even the youngest past one second.
    EXPECT_LT(fx->AliveCount(), alive);
    EXPECT_GT(fx->AliveCount(), 0);
    Run(0.5f);
    EXPECT_EQ(fx->AliveCount(), 0);

    fx->Play();
    Run(0.5f);
    fx->Clear();
    EXPECT_EQ(fx->AliveCount(), 0);
    EXPECT_TRUE(fx->IsPlaying()) << "clearing does not stop emission";
    Run(0.5f);
    EXPECT_GT(fx->AliveCount(), 0);
    // With true, Stop removes the living particles as well as ending emission.
    fx->Stop(true);
    EXPECT_EQ(fx->AliveCount(), 0);
}

TEST_F(ParticleEffectTest, LoopingRepeatsTheBurstEveryCycle) {
    fx->duration = 0.25f;
    fx->burst = 5;
    // A life far longer than the run, so no burst dies before the count and the bursts simply add
    // up.
    fx->lifetimeMin = fx->lifetimeMax = 10.0f;
    fx->Play();
    Run(1.0f);
    EXPECT_EQ(fx->AliveCount(), 25);  // at 0, 0.25, 0.5, 0.75 and 1.0
}

TEST_F(ParticleEffectTest, APooledEffectPlaysAfreshEachTimeItIsActivated) {
    fx->playOnEnable = true;
    fx->looping = false;
    fx->burst = 6;
    EXPECT_EQ(fx->AliveCount(), 0);
    rt.Tick();
    EXPECT_EQ(fx->AliveCount(), 6) << "played on its first frame";
    // Shorter than the one-second life: if the old particles were not cleared, the count after
    // reactivation would be 12.
    Run(0.25f);
    e->SetActive(false);  // back to the pool, particles still alive
    e->SetActive(true);   // taken out again
    EXPECT_EQ(fx->AliveCount(), 6) << "a fresh burst, the old particles cleared";
    // No tick has run since the activation, so age zero shows that the restart happens inside
    // SetActive.
    EXPECT_FLOAT_EQ(fx->ParticleAt(0).age, 0.0f);
    EXPECT_TRUE(fx->IsPlaying());
}

TEST_F(ParticleEffectTest, WorldParticlesStayBehindAndLocalOnesFollow) {
    fx->speedMin = fx->speedMax = 0.0f;
    fx->burst = 1;
    Entity* other = rt.CreateEntity("local");
    auto* local = other->AddComponent<ParticleEffect>();
    local->speedMin = local->speedMax = 0.0f;
    local->burst = 1;
    local->worldSpace = false;
    e->SetPosition({2, 0, 0});
    other->SetPosition({2, 0, 0});
    fx->Play();
    local->Play();
    // Both entities move after emission with no speed on the particles, so any difference in where
    // they are drawn comes from worldSpace alone.
    e->SetPosition({-2, 0, 0});
    other->SetPosition({-2, 0, 0});
    rt.Tick();
    rt.Get<RenderSystem>().Draw();
    const auto drawn = Geometry();
    ASSERT_EQ(drawn.size(), 2u);
    // The view is 1080 px wide with x = 0 at 540, so the particle left at 2 is drawn at 924 and
    // the one that followed to -2 at 156.
    const float right = 540.0f + 2.0f * 192.0f, left = 540.0f - 2.0f * 192.0f;  // 192 px per unit
    EXPECT_NEAR(drawn[0].box.x + drawn[0].box.w / 2, right, 1.0f);
    EXPECT_NEAR(drawn[1].box.x + drawn[1].box.w / 2, left, 1.0f);
}

TEST_F(ParticleEffectTest, GravityAndSpreadShapeTheMotion) {
    fx->burst = 50;
    fx->speedMin = fx->speedMax = 2.0f;
    fx->direction = 90.0f;
    fx->spread = 30.0f;
    fx->gravity = {0.0f, -20.0f};
    fx->Play();
    for (int i = 0; i < fx->AliveCount(); ++i) {
        const auto& p = fx->ParticleAt(i);
        // The spread is the full angle, 15 degrees to each side of straight up, so the upward
        // speed is at least 2 * cos(15) = 1.93.
        EXPECT_GT(p.velocity.y, 2.0f * std::cos(15.0f * 3.14159f / 180.0f) - 1e-3f);  // inside the cone
    }
    Run(0.5f);
    // Gravity has taken 20 * 0.5 = 10 from an upward speed of at most 2, leaving about -8.
    for (int i = 0; i < fx->AliveCount(); ++i) EXPECT_LT(fx->ParticleAt(i).velocity.y, 0.0f) << "falling";
}

TEST_F(ParticleEffectTest, DrawsDiscsInOneBatch) {
    fx->burst = 10;
    fx->startSize = fx->endSize = 0.5f;
    fx->startColor = fx->endColor = engine::Color::White();
    fx->Play();
    rt.Get<RenderSystem>().Draw();
    ASSERT_EQ(Geometry().size(), 1u);
    // Each disc is made of 12 triangles, so ten particles give 120 in a single call.
    EXPECT_EQ(renderer->LastFrame().triangles, 10 * 12);
    fx->Clear();
    rt.Get<RenderSystem>().Draw();
    EXPECT_TRUE(Geometry().empty());
}

TEST_F(ParticleEffectTest, AScreenBurstPlaysAtAScreenPointOverTheUi) {
    fx->burst = 20;
    fx->speedMin = fx->speedMax = 0.0f;
    fx->startSize = fx->endSize = 40.0f;  // canvas pixels
    fx->PlayAtScreenPoint({300.0f, 500.0f});
    EXPECT_FLOAT_EQ(fx->screenPoint.x, 300.0f);
    // The point passed in counts y from the top, while screenPoint counts it from the bottom: 1920
    // - 500 = 1420. The drawn box counts from the top again, so its centre is back at 500.
    EXPECT_FLOAT_EQ(fx->screenPoint.y, 1920.0f - 500.0f);
    rt.Get<RenderSystem>().Draw();
    const auto drawn = Geometry();
    ASSERT_EQ(drawn.size(), 1u) << "drawn once, in its screen layer rather than the world";
    EXPECT_NEAR(drawn[0].box.x + drawn[0].box.w / 2, 300.0f, 1.0f);
    EXPECT_NEAR(drawn[0].box.y + drawn[0].box.h / 2, 500.0f, 1.0f);
    EXPECT_NEAR(drawn[0].box.w, 40.0f, 1.0f);

    fx->Destroy();  // takes its layer with it
    rt.Tick();
    rt.Get<RenderSystem>().Draw();
    EXPECT_TRUE(Geometry().empty());
}

TEST(ParticleEffectSeedTest, TheSameSeedEmitsTheSameParticles) {
    // Each call builds its own runtime, so no random numbers used by an earlier call can shift the
    // result. The velocity is returned by value because the effect goes away with the runtime.
    auto first = [](std::uint64_t seed) {
        engine::RuntimeConfig config;
        config.seed = seed;
        Runtime rt(config);
        auto* fx = rt.CreateEntity("e")->AddComponent<ParticleEffect>();
        fx->burst = 3;
        fx->Play();
        return fx->ParticleAt(2).velocity;
    };
    EXPECT_EQ(first(3), first(3));
    EXPECT_NE(first(3), first(4));
}

}  // namespace
