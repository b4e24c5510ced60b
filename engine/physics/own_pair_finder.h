// OwnPairFinder: the pairs Box2D leaves out (colliders on two non-dynamic bodies, say a walker moved by
// code inside a static trigger), found with a broad phase of their own so that only what moved is
// looked at again.
#pragma once

#include <box2d/b2_broad_phase.h>
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

class b2Fixture;

namespace engine {

class Collider;
class ContactTracker;
class PhysicsWorld;

// Holds a proxy for every live collider on an enabled kinematic or static body (Box2D's own world keeps
// the dynamic ones). A candidate is a pair whose fattened boxes overlap. Its exact overlap is tested
// again only once the two have moved further between them than the room the last test found (how far
// two circles, or a box and a circle, were from the edge of touching), or changed otherwise; until
// then the last result stands.
class OwnPairFinder {
public:
    // Membership follows the collider's state: live, its body enabled and not dynamic.
    void Sync(Collider& collider);
    void Remove(Collider& collider);
    // Once a step, after Box2D's: moves the proxies of the colliders marked as changed, finds the new
    // candidates, and adds the touching pairs to `contacts`. Clears the marks.
    void Gather(const PhysicsWorld& world, std::vector<Collider*>& changed, ContactTracker& contacts);

    // Exact overlap of two fixtures where their bodies stand now; `room`, when given, is how far apart
    // from the edge of overlapping they are (0 where that is not worked out).
    static bool Overlapping(const b2Fixture* a, const b2Fixture* b, float* room = nullptr);
    // Where and along which normal (from a to b) two solid shapes touch.
    static void ContactGeometry(const b2Fixture* a, const b2Fixture* b, glm::vec2& point, glm::vec2& normal);

    // Called back by the broad phase.
    void AddPair(void* proxyUserDataA, void* proxyUserDataB);

private:
    struct Candidate {
        std::uint64_t key = 0;
        Collider* a = nullptr;  // the lower id
        Collider* b = nullptr;
        int proxyA = 0, proxyB = 0;
        bool fresh = true;  // not tested yet
        bool touching = false;
        float room = 0.0f;  // how far the two may move together before the result can change
        double mark = 0.0;  // their travel when last tested
        std::uint32_t epochA = 0, epochB = 0;
        bool trigger = false;
        glm::vec2 point{0.0f};
        glm::vec2 normal{0.0f};  // from a towards b
    };

    void Test(const PhysicsWorld& world, Candidate& c) const;
    void Travel(Collider& c, const b2Vec2& centre);

    // What the pass over the candidates reads of each proxy, kept together by proxy id. A pair is tested
    // again only once the two have travelled further than the room they had.
    struct ProxyState {
        double travel = 0.0;         // how far any point of the shape may have moved (a bound, only growing)
        std::uint64_t boxMoved = 0;  // the pass in which the proxy's box last moved
        std::uint32_t epoch = 0;     // the collider's count of changes other than motion
        bool onStatic = false;       // its body was static when the proxy was made
    };

    b2BroadPhase broadPhase_;
    std::vector<ProxyState> states_;
    std::vector<Candidate> candidates_;  // sorted by key
    std::vector<Candidate> found_;       // new ones of this step, merged in after the broad phase
    std::uint64_t pass_ = 0;             // counts the calls of Gather
};

}  // namespace engine
