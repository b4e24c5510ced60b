#include "engine/physics/contact_tracker.h"

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/stay_listeners.h"

#include <algorithm>
#include <utility>

namespace engine {

std::uint64_t ContactTracker::Key(const Collider& x, const Collider& y) {
    std::uint32_t lo = x.Id(), hi = y.Id();
    if (lo > hi) std::swap(lo, hi);
    return (std::uint64_t{lo} << 32) | hi;
}

void ContactTracker::Add(Collider& x, Collider& y, bool native, bool trigger, glm::vec2 point,
                         glm::vec2 normal) {
    const bool swapped = x.Id() > y.Id();
    Pair p;
    p.key = Key(x, y);
    p.a = swapped ? &y : &x;
    p.b = swapped ? &x : &y;
    p.trigger = trigger;
    p.native = native;
    p.point = point;
    p.normal = swapped ? -normal : normal;
    if (native) {
        found_.push_back(p);
        return;
    }
    if (!own_.empty() && own_.back().key >= p.key) ownSorted_ = false;
    own_.push_back(p);
}

ContactTracker::Pair* ContactTracker::Find(std::uint64_t key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return (it != pairs_.end() && it->key == key) ? &*it : nullptr;
}

bool ContactTracker::Touching(const Collider& x, const Collider& y) const {
    const std::uint64_t key = Key(x, y);
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key;
}

// ---------------------------------------------------------------------------------------------- commit

// Asked for both colliders of every pair each step: the hooks are looked at again only when the entity's
// list of components changed, which its version tells without reading the components (a component may
// well take the memory of one that went).
bool ContactTracker::ListensToStay(Collider& collider, bool trigger) const {
    if (!collider.stayKnown_ || collider.stayVersion_ != collider.GetEntity().ComponentsVersion())
        LearnStayListeners(collider);
    return trigger ? collider.triggerStayHeard_ : collider.collisionStayHeard_;
}

void ContactTracker::Commit(float dt) {
    const auto byKey = [](const auto& l, const auto& r) { return l.key < r.key; };
    // Box2D's pairs come in the order of its contact list: their keys are sorted, not the pairs themselves.
    foundOrder_.clear();
    for (std::size_t k = 0; k < found_.size(); ++k)
        foundOrder_.push_back({found_[k].key, static_cast<std::uint32_t>(k)});
    std::sort(foundOrder_.begin(), foundOrder_.end(), byKey);
    if (!ownSorted_) std::sort(own_.begin(), own_.end(), byKey);
    // This step's pairs in key order, from both lists at once. Box2D's own report of a pair wins over our
    // pass's (it carries the solver's manifold); a pair reported twice counts once.
    std::size_t ni = 0, oi = 0;
    const Pair* last = nullptr;
    const auto nextFound = [&]() -> const Pair* {
        for (;;) {
            if (ni == found_.size() && oi == own_.size()) return nullptr;
            const bool native =
                oi == own_.size() || (ni < found_.size() && foundOrder_[ni].key <= own_[oi].key);
            const Pair* p = native ? &found_[foundOrder_[ni++].index] : &own_[oi++];
            if (last && last->key == p->key) continue;
            last = p;
            return p;
        }
    };

    next_.clear();
    events_.clear();
    std::size_t i = 0;
    const Pair* f = nextFound();
    while (i < pairs_.size() || f) {
        if (!f || (i < pairs_.size() && pairs_[i].key < f->key)) {
            events_.push_back({Kind::Exit, pairs_[i]});
            ++i;
            continue;
        }
        Pair& p = next_.emplace_back(*f);
        if (i == pairs_.size() || f->key < pairs_[i].key) {
            events_.push_back({Kind::Enter, p});
        } else {
            p.enteredA = pairs_[i].enteredA;
            p.enteredB = pairs_[i].enteredB;
            ++i;
        }
        if (ListensToStay(*p.a, p.trigger) || ListensToStay(*p.b, p.trigger))
            events_.push_back({Kind::Stay, p});
        f = nextFound();
    }
    pairs_.swap(next_);

    // Callbacks may end pairs (EndPairsOf) but never add any, so events_ is stable while we walk it.
    for (const PendingEvent& e : events_) {
        if (e.kind == Kind::Exit) DeliverExit(e.pair);
    }
    for (const PendingEvent& e : events_) {
        if (e.kind == Kind::Enter) DeliverEnterOrStay(Kind::Enter, e.pair.key, dt);
    }
    for (const PendingEvent& e : events_) {
        if (e.kind == Kind::Stay) DeliverEnterOrStay(Kind::Stay, e.pair.key, dt);
    }
}

// ---------------------------------------------------------------------------------------------- ending

void ContactTracker::EndPairsOf(const Collider& collider) {
    EndPairsWhere([&](const Pair& p) { return p.a == &collider || p.b == &collider; });
}

void ContactTracker::EndPair(const Collider& x, const Collider& y) {
    const std::uint64_t key = Key(x, y);
    EndPairsWhere([key](const Pair& p) { return p.key == key; });
}

// ---------------------------------------------------------------------------------------------- delivery

bool ContactTracker::ListensToStay(const Component& c, bool trigger) {
    return trigger ? StayListeners::ListensToTriggerStay(c) : StayListeners::ListensToCollisionStay(c);
}

void ContactTracker::LearnStayListeners(Collider& collider) {
    const Entity& entity = collider.GetEntity();
    collider.stayKnown_ = true;
    collider.stayVersion_ = entity.ComponentsVersion();
    collider.triggerStayHeard_ = false;
    collider.collisionStayHeard_ = false;
    for (const auto& c : entity.Components()) {
        // One on its way out still counts here; the delivery skips it.
        collider.triggerStayHeard_ = collider.triggerStayHeard_ || StayListeners::ListensToTriggerStay(*c);
        collider.collisionStayHeard_ =
            collider.collisionStayHeard_ || StayListeners::ListensToCollisionStay(*c);
    }
}

void ContactTracker::DeliverEnterOrStay(Kind kind, std::uint64_t key, float dt) {
    Pair* p = Find(key);
    std::uint64_t seen = endings_;
    for (bool toA : {true, false}) {
        // A callback on the first side may have ended this pair, or others (which moves this one).
        if (endings_ != seen) {
            p = Find(key);
            seen = endings_;
        }
        if (!p) return;
        bool& entered = toA ? p->enteredA : p->enteredB;
        if (kind == Kind::Enter) {
            entered = true;
        } else if (!entered) {
            continue;
        }
        const Pair copy = *p;
        DeliverSide(kind, copy, toA, dt, true);
    }
}

void ContactTracker::DeliverExit(const Pair& pair) {
    if (pair.enteredA) DeliverSide(Kind::Exit, pair, true, 0.0f, false);
    if (pair.enteredB) DeliverSide(Kind::Exit, pair, false, 0.0f, false);
}

void ContactTracker::DeliverSide(Kind kind, const Pair& pair, bool toA, float dt, bool watchPair) {
    Collider& self = toA ? *pair.a : *pair.b;
    Collider& other = toA ? *pair.b : *pair.a;
    const ContactPoint2D contact{pair.point, toA ? -pair.normal : pair.normal};
    const Entity& entity = self.GetEntity();
    const std::uint64_t seen = endings_;
    // By index: a callback may add components to this entity.
    for (std::size_t i = 0; i < entity.Components().size(); ++i) {
        Component* c = entity.Components()[i].get();
        if (c->IsDestroying()) continue;
        if (kind == Kind::Stay && !ListensToStay(*c, pair.trigger)) continue;
        current_ = contact;  // nested deliveries overwrite it
        if (pair.trigger) {
            switch (kind) {
                case Kind::Enter:
                    c->OnTriggerEnter(other);
                    break;
                case Kind::Stay:
                    c->OnTriggerStay(other, dt);
                    break;
                case Kind::Exit:
                    c->OnTriggerExit(other);
                    break;
            }
        } else {
            switch (kind) {
                case Kind::Enter:
                    c->OnCollisionEnter(other);
                    break;
                case Kind::Stay:
                    c->OnCollisionStay(other, dt);
                    break;
                case Kind::Exit:
                    c->OnCollisionExit(other);
                    break;
            }
        }
        if (watchPair && endings_ != seen && !Find(pair.key)) return;
    }
}

}  // namespace engine
