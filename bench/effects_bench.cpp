// Frame cost of value animation and effects, and their heap allocations in a steady-state frame:
// running tweens with a stream of new ones, particle effects, trails and animators, drawn headless.
#include "engine/anim/animator.h"
#include "engine/anim/particle_effect.h"
#include "engine/anim/trail_renderer.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/tween/tweens.h"

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

#include <memory>
#include <vector>

namespace {

using engine::Ease;
using engine::Entity;

// 500 endless yoyo tweens, and every frame ten hits that kill a running punch and start a new one.
void BM_TweensFrame(benchmark::State& state) {
    engine::Runtime rt;
    auto& tweens = rt.Get<engine::Tweens>();
    for (int i = 0; i < 500; ++i) {
        Entity* e = rt.CreateEntity("bobbing");
        // Durations run from 1.000 to 1.499 seconds, so the tweens drift apart and don't all turn
        // round on the same frame.
        tweens.LocalMoveY(e, 1.0f, 1.0f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    std::vector<Entity*> targets;
    for (int i = 0; i < 100; ++i) targets.push_back(rt.CreateEntity("hit"));
    std::size_t next = 0;
    // Takes the targets in turn. Ten hits a frame over 100 targets bring each one round again
    // after 10 frames; at 60 frames a second that is about 0.17 seconds, inside the 0.2 second
    // punch, so there is still a running one to kill. The index is captured by reference and
    // carries on from the warm-up into the timed loop.
    auto hit = [&] {
        Entity* e = targets[next++ % targets.size()];
        // Must come before the new tweens are made: the old punch would otherwise go on driving
        // the same scale, and a later kill would take the new ones too.
        tweens.KillTweensOf(e);
        engine::Sequence s = tweens.NewSequence();
        s.Append(tweens.Scale(e, 1.3f, 0.1f)).Append(tweens.Scale(e, 1.0f, 0.1f).SetEase(Ease::InQuad));
    };
    for (int i = 0; i < 120; ++i) {  // the pool grows to its working size
        for (int h = 0; h < 10; ++h) hit();
        rt.Tick();
    }
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        // The window opens before the hits, so allocations from killing and creating tweens count
        // as well as those of the tick.
        const long long before = bench::Allocations();
        for (int h = 0; h < 10; ++h) hit();
        rt.Tick();
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_TweensFrame)->Unit(benchmark::kMicrosecond);

struct Mover : engine::Component {
    float phase = 0.0f;
    void OnUpdate() override {
        phase += GetRuntime().DeltaTime();
        // A closed looping path that stays within 3 units sideways and 5 up or down, and repeats
        // when phase has grown by two pi, about 6.3 seconds.
        GetEntity().SetPosition({std::sin(phase * 3.0f) * 3.0f, std::cos(phase * 2.0f) * 5.0f, 0.0f});
    }
};

// 20 particle streams, 50 trails on moving objects and 50 animators, simulated and drawn.
void BM_EffectsFrame(benchmark::State& state) {
    engine::Runtime rt;
    rt.CreateEntity("camera")->AddComponent<engine::Camera>();
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimationClip idle;
    idle.loop = true;
    // The first and last keys are equal, so the loop restarts without a jump. The hit clip below
    // also starts and ends at 1.0, which matches the start of idle.
    idle.Track(engine::AnimProperty::LocalScale).Key(0.0f, 1.0f).Key(0.5f, 1.2f).Key(1.0f, 1.0f);
    engine::AnimationClip hit;
    hit.Track(engine::AnimProperty::LocalScale).Key(0.0f, 1.0f).Key(0.1f, 1.3f).Key(0.2f, 1.0f);
    controller->AddState("Idle", idle);
    controller->AddState("Hit", hit);
    controller->AddTransition("Idle", "Hit").OnTrigger("Hit");
    // Hit returns to Idle by itself when its clip ends, so the loop below needs only to set the
    // trigger.
    controller->AddTransition("Hit", "Idle").AfterEnd();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 20; ++i) {
        auto* fx = rt.CreateEntity("sparks")->AddComponent<engine::ParticleEffect>();
        fx->rate = 60.0f;
        fx->gravity = {0.0f, -9.8f};
        fx->Play();
    }
    for (int i = 0; i < 50; ++i) {
        Entity* e = rt.CreateEntity("projectile");
        // Starting phases from 0.0 to 4.9 spread the objects along the path, so the trails don't
        // lie on top of each other.
        e->AddComponent<Mover>()->phase = 0.1f * static_cast<float>(i);
        e->AddComponent<engine::TrailRenderer>();
        // All 50 animators are given the same controller, whose states and transitions are
        // complete by now.
        animators.push_back(e->AddComponent<engine::Animator>(controller));
    }
    auto& render = rt.Get<engine::RenderSystem>();
    // The warm-up draws as well as ticks, so that buffers filled only by drawing can also grow
    // before allocations are counted.
    for (int i = 0; i < 120; ++i) {
        rt.Tick();
        render.Draw();
    }
    long long allocations = 0, frames = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const long long before = bench::Allocations();
        // One animator is triggered each frame, before the tick that can act on it. Each gets its
        // turn every 50 frames, about 0.83 seconds at 60 frames a second, by when its 0.2 second
        // hit is over.
        animators[next++ % animators.size()]->SetTrigger("Hit");
        rt.Tick();
        render.Draw();
        allocations += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so this benchmark has to be linked as a program of its own.
BENCHMARK_MAIN();
