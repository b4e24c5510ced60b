/*
 * Checks what point, circle and ray queries return from a physics world, by placing named
 * colliders through the shared Scene and comparing the names that come back. Objects can be
 * queried as soon as they are added, so a tick appears only where its effect on the result is
 * being tested. Queries for several colliders fill the caller's buffer and return a count, and
 * only that many entries may be read.
 */
#include "engine/core/log.h"
#include "physics_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace physics_test;

std::string NameOf(const Collider* c) {
    return c ? c->GetEntity().Name() : "none";
}

// A board-like layout: cells on layer 8 (solid, static), a trigger zone on layer 9 and a gear on layer 10
// lying over the middle cell.
struct Board : Scene {
    Board() {
        for (int i = 0; i < 3; ++i)
            Add("cell" + std::to_string(i), {1.0f * i, 0.0f}, Carrier::None, false, 8, {1, 1});
        Add("zone", {1.0f, 0.0f}, Carrier::None, true, 9, {3, 3});
        Add("gear", {1.0f, 0.0f}, Carrier::Kinematic, false, 10);
    }
};

struct PointCase {
    glm::vec2 point;
    LayerMask mask;
    QueryTriggers triggers;
    const char* expected;
};

TEST(QueryTest, OverlapPointHonoursMaskAndTriggers) {
    Board b;
    // The cells are unit boxes centred on x = 0, 1 and 2, so (2.2, 0.3) falls in cell2, which
    // spans 1.5 to 2.5. At (1, 0) cell, gear and zone overlap, and the mask and trigger flag alone
    // decide the answer.
    const PointCase cases[] = {
        {{0.0f, 0.0f}, LayerBit(8), QueryTriggers::Include, "cell0"},
        {{2.2f, 0.3f}, LayerBit(8), QueryTriggers::Include, "cell2"},
        {{1.0f, 0.0f}, LayerBit(10), QueryTriggers::Include, "gear"},
        {{1.0f, 0.0f}, LayerBit(9), QueryTriggers::Include, "zone"},
        {{1.0f, 0.0f}, LayerBit(9), QueryTriggers::Ignore, "none"},
        {{1.0f, 1.2f}, LayerBit(8) | LayerBit(10), QueryTriggers::Include, "none"},  // in the zone only
        {{5.0f, 0.0f}, kAllLayers, QueryTriggers::Include, "none"},
        {{1.0f, 0.0f}, 0u, QueryTriggers::Include, "none"},
    };
    for (const PointCase& c : cases) {
        EXPECT_EQ(NameOf(b.physics.OverlapPoint(c.point, c.mask, c.triggers)), c.expected)
            << "at (" << c.point.x << ", " << c.point.y << ") mask " << c.mask;
    }
    std::array<Collider*, 8> all{};
    const int n = b.physics.OverlapPointAll({1.0f, 0.0f}, all, kAllLayers);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(NameOf(all[i]));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"cell1", "gear", "zone"}));
}

// The drag probes ask with a zero direction: a point probe.
TEST(QueryTest, RaycastFindsTheClosestHitPastMaskedAndTriggerColliders) {
    // Surfaces along the ray: the near circle starts at 2 - 0.5 = 1.5, mist at 3 - 0.5 = 2.5, and
    // the far box, one unit wide, at 5 - 0.5 = 4.5. The expected distances below are these.
    Scene s;
    s.Add("near", {2.0f, 0.0f}, Carrier::None, false, 1);
    s.Add("mist", {3.0f, 0.0f}, Carrier::None, true, 2);
    s.Add("far", {5.0f, 0.0f}, Carrier::None, false, 2, {1, 1});

    RaycastHit2D hit = s.physics.Raycast({0, 0}, {1, 0});
    EXPECT_EQ(NameOf(hit.collider), "near");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    // The mask drops near, on layer 1. A distance counted in lengths of the direction would be
    // 1.25 here, so 2.5 shows it is in world units.
    hit = s.physics.Raycast({0, 0}, {2, 0}, 100.0f, LayerBit(2));
    EXPECT_EQ(NameOf(hit.collider), "mist") << "direction need not be unit length";
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);

    hit = s.physics.Raycast({0, 0}, {1, 0}, 100.0f, LayerBit(2), QueryTriggers::Ignore);
    EXPECT_EQ(NameOf(hit.collider), "far");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);

    EXPECT_FALSE(s.physics.Raycast({0, 0}, {1, 0}, 1.4f)) << "too short";
    EXPECT_FALSE(s.physics.Raycast({0, 0}, {-1, 0}));
    EXPECT_FALSE(s.physics.Raycast({0, 0}, {0, 0}, 5.0f)) << "a point probe over nothing";

    hit = s.physics.Raycast({5.2f, 0.1f}, {0, 0}, 5.0f);
    EXPECT_EQ(NameOf(hit.collider), "far");
    EXPECT_EQ(hit.distance, 0.0f);

    hit = s.physics.Raycast({2.0f, 0.0f}, {1, 0}, 10.0f);
    EXPECT_EQ(NameOf(hit.collider), "near") << "a ray starting inside hits at once";
    EXPECT_EQ(hit.distance, 0.0f);
}

TEST(QueryTest, OverlapCircleFillsAtMostTheBufferAndFiltersByLayer) {
    Scene s;
    // A grid of 10 by 4 centres, 0.1 apart, all inside the query circle. Even numbers go to layer
    // 11 and odd ones to 12, twenty each; with fewer circles than buffer entries the full-buffer
    // check would fail.
    for (int i = 0; i < 40; ++i) {
        s.Add("z" + std::to_string(i), {0.1f * static_cast<float>(i % 10), 0.1f * static_cast<float>(i / 10)},
              Carrier::Kinematic, false, i % 2 == 0 ? 11 : 12);
    }
    s.Add("outside", {4.0f, 0.0f}, Carrier::None, false, 11);
    PhysicsWorld::QueryBuffer buffer{};
    EXPECT_EQ(s.physics.OverlapCircle({0.5f, 0.2f}, 2.0f, buffer), PhysicsWorld::kQueryBufferSize);
    EXPECT_TRUE(std::none_of(buffer.begin(), buffer.end(), [](Collider* c) { return c == nullptr; }));
    // Cleared because the earlier query left the buffer full, which would hide whether entry 20 is
    // written again.
    buffer.fill(nullptr);
    EXPECT_EQ(s.physics.OverlapCircle({0.5f, 0.2f}, 2.0f, buffer, LayerBit(12)), 20);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + 20,
                            [](Collider* c) { return c->GetEntity().Layer() == 12; }));
    EXPECT_EQ(buffer[20], nullptr) << "nothing written past the count";
    // The edge: "outside" is 3.05 units from the centre with a 0.5 radius.
    EXPECT_EQ(s.physics.OverlapCircle({0.5f, 0.2f}, 2.0f, std::span<Collider*>(buffer.data(), 3)), 3);
    std::array<Collider*, 1> one{};
    EXPECT_EQ(s.physics.OverlapCircle({1.0f, 0.0f}, 2.4f, one, LayerBit(11)), 1);
    // Circles overlap when their centres are closer than both radii together. Against outside at
    // (4, 0), 3.0 exceeds 2.4 + 0.5 = 2.9 and misses, while 2.9 is within 2.45 + 0.5 = 2.95 and
    // hits.
    EXPECT_EQ(s.physics.OverlapCircle({4.0f, 3.0f}, 2.4f, one), 0);
    EXPECT_EQ(s.physics.OverlapCircle({4.0f, 2.9f}, 2.45f, one), 1);
}

TEST(QueryTest, RotatedBoxIsQueriedInItsTurnedShape) {
    Scene s;
    Entity* plank = s.Add("plank", {0.0f, 0.0f}, Carrier::None, false, 0, {4.0f, 0.2f});
    EXPECT_TRUE(s.physics.OverlapPoint({1.8f, 0.0f}));
    // The plank's half extents are 2 by 0.1. After the turn it covers x within 0.1 and y within 2,
    // so (1.8, 0) is outside and (0, 1.8) inside; the tick lets the world take up the rotation.
    plank->SetRotation(90.0f);
    s.rt.Tick();
    EXPECT_FALSE(s.physics.OverlapPoint({1.8f, 0.0f}));
    EXPECT_EQ(NameOf(s.physics.OverlapPoint({0.0f, 1.8f})), "plank");
    EXPECT_TRUE(Scene::Col(plank).OverlapPoint({0.05f, -1.9f}));
}

// What is switched off is not found; a collider created this frame is found where it was enabled; code
// moves reach the queries with the next step, or at once through SyncTransforms.
TEST(QueryTest, QueriesSeeWhatIsInTheWorld) {
    Scene s;
    Entity* gear = s.Add("gear", {0.0f, 0.0f}, Carrier::Kinematic, false);
    Entity* cell = s.Add("cell", {3.0f, 0.0f}, Carrier::None, false);
    EXPECT_EQ(NameOf(s.physics.OverlapPoint({0, 0})), "gear") << "before any step";
    // No tick runs between a switch and the query after it: body simulation, collider and entity
    // activity must each act at once.
    Scene::Body(gear).SetSimulated(false);
    EXPECT_EQ(s.physics.OverlapPoint({0, 0}), nullptr);
    Scene::Body(gear).SetSimulated(true);
    Scene::Col(cell).SetEnabled(false);
    EXPECT_EQ(s.physics.OverlapPoint({3, 0}), nullptr);
    Scene::Col(cell).SetEnabled(true);
    cell->SetActive(false);
    EXPECT_EQ(s.physics.OverlapPoint({3, 0}), nullptr);
    cell->SetActive(true);
    EXPECT_EQ(NameOf(s.physics.OverlapPoint({3, 0})), "cell");

    s.rt.SetTimeScale(0.0f);
    gear->SetPosition({-5.0f, 0.0f, 0.0f});
    s.rt.Tick();
    EXPECT_EQ(NameOf(s.physics.OverlapPoint({0, 0})), "gear") << "paused: no step moved it";
    s.physics.SyncTransforms();
    EXPECT_EQ(NameOf(s.physics.OverlapPoint({-5, 0})), "gear");
    EXPECT_EQ(s.physics.OverlapPoint({0, 0}), nullptr);
    // A kinematic body moved by code gets a velocity from a step; this five-unit move must not
    // leave one.
    EXPECT_EQ(Scene::Body(gear).Velocity(), glm::vec2(0.0f)) << "a sync is a jump";
}

TEST(QueryTest, LayerChangeIsSeenByTheNextQuery) {
    Scene s;
    Entity* bullet = s.Add("bullet", {0.0f, 0.0f}, Carrier::Dynamic, true, 0);
    EXPECT_EQ(s.physics.OverlapPoint({0, 0}, LayerBit(10)), nullptr);
    bullet->SetLayer(10);
    EXPECT_EQ(NameOf(s.physics.OverlapPoint({0, 0}, LayerBit(10))), "bullet");
}

}  // namespace

namespace {

// Bad input is logged and skipped, never thrown.
TEST(QueryTest, OutOfRangeLayersAreLoggedAndTreatedAsLayerZero) {
    engine::LogCapture log;
    // The messages are expected, so they are kept off the console. The checks are all EXPECT,
    // which carry on after a failure, so the last line still turns the console back on.
    engine::Log::SetConsoleEnabled(false);
    physics_test::Scene s;
    s.Add("stray", {0.0f, 0.0f}, physics_test::Carrier::None, false, 40);
    s.rt.RunFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "once, not every step";
    EXPECT_TRUE(log.ContainsText("stray is on layer 40"));
    s.physics.SetLayerCollision(40, 1, false);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Physics: SetLayerCollision(40, 1) outside the layers 0..31"));
    // Had the call fallen back to layer 0, as the collider does, the pair (0, 1) would be off now.
    EXPECT_TRUE(s.physics.LayersCollide(0, 1));
    EXPECT_FALSE(s.physics.LayersCollide(40, 1));
    EXPECT_EQ(s.physics.OverlapPoint({0, 0}, engine::LayerBit(40)), nullptr) << "no bit for it in any mask";
    EXPECT_NE(s.physics.OverlapPoint({0, 0}), nullptr);
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
