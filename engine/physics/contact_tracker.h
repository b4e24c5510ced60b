// ContactTracker: which collider pairs touch, the enter/stay/exit difference from one physics step to
// the next, and the delivery of those callbacks to the components of both entities, safe against
// callbacks that switch colliders off, deactivate or destroy objects.
#pragma once

#include "engine/physics/physics_types.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class Component;
class Entity;

class ContactTracker {
public:
    struct Pair {
        std::uint64_t key = 0;
        Collider* a = nullptr;  // the lower id
        Collider* b = nullptr;
        bool trigger = false;
        bool native = false;    // found by Box2D (a dynamic body takes part) rather than by our own pass
        bool enteredA = false;  // enter delivered to a's side, so it is owed an exit
        bool enteredB = false;
        glm::vec2 point{0.0f};
        glm::vec2 normal{0.0f};  // from a towards b
    };

    static std::uint64_t Key(const Collider& x, const Collider& y);

    // --- Filled during a step
    void BeginStep() {
        found_.clear();
        own_.clear();
        ownSorted_ = true;
    }
    // `normal` points from x towards y; both only matter for solid pairs. Our own pass adds its pairs in
    // the order of their keys, which spares sorting them.
    void Add(Collider& x, Collider& y, bool native, bool trigger, glm::vec2 point, glm::vec2 normal);
    // One of our own pass, already in order: `a` has the lower id and the normal points from a to b.
    void AddOwn(std::uint64_t key, Collider& a, Collider& b, bool trigger, glm::vec2 point,
                glm::vec2 normal) {
        if (!own_.empty() && own_.back().key >= key) ownSorted_ = false;
        Pair& p = own_.emplace_back();
        p.key = key;
        p.a = &a;
        p.b = &b;
        p.trigger = trigger;
        p.point = point;
        p.normal = normal;
    }
    // Diffs this step's pairs against the last step's and delivers exits, then enters, then stays. Stays
    // go only to components that override the stay callback of the pair's kind.
    void Commit(float dt);

    // --- Ending overlaps at once (collider or body switched off, pair ignored): exits now.
    void EndPairsOf(const Collider& collider);
    void EndPair(const Collider& x, const Collider& y);
    // Re-scans after every exit, since the exit's callbacks may end other pairs themselves.
    template <class Pred>
    void EndPairsWhere(Pred pred) {
        for (;;) {
            auto it = std::find_if(pairs_.begin(), pairs_.end(), pred);
            if (it == pairs_.end()) return;
            const Pair ended = *it;
            pairs_.erase(it);
            ++endings_;
            DeliverExit(ended);
        }
    }

    bool Touching(const Collider& x, const Collider& y) const;
    std::size_t Count() const { return pairs_.size(); }

    // The contact of the collision callback being delivered.
    const ContactPoint2D& CurrentContact() const { return current_; }

private:
    enum class Kind { Enter, Stay, Exit };
    struct PendingEvent {
        Kind kind;
        Pair pair;  // exits carry the ended pair; the others look theirs up again when delivered
    };

    Pair* Find(std::uint64_t key);
    void DeliverEnterOrStay(Kind kind, std::uint64_t key, float dt);
    void DeliverExit(const Pair& pair);
    // Calls the hook on every live component of self's entity; with watchPair, stops early once a
    // callback has ended the pair.
    void DeliverSide(Kind kind, const Pair& pair, bool toA, float dt, bool watchPair);
    bool ListensToStay(Collider& collider, bool trigger) const;
    static void LearnStayListeners(Collider& collider);
    static bool ListensToStay(const Component& component, bool trigger);

    std::vector<Pair> pairs_;  // touching as of the last step, sorted by key
    std::vector<Pair> found_;  // this step's, from Box2D
    struct KeyAt {
        std::uint64_t key;
        std::uint32_t index;  // in found_
    };
    std::vector<KeyAt> foundOrder_;  // found_ in key order
    std::vector<Pair> own_;          // this step's, from our own pass
    bool ownSorted_ = true;
    std::vector<Pair> next_;
    std::vector<PendingEvent> events_;
    ContactPoint2D current_;
    // Counts pairs ended outside Commit; delivery looks its pair up again only when this moved.
    std::uint64_t endings_ = 0;
};

}  // namespace engine
