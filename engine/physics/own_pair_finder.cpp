#include "engine/physics/own_pair_finder.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The proxies are given the shape's box widened by this much (Box2D widens it a little more), so that a
// collider moving slowly stays inside for many steps before the broad phase looks it up again.
constexpr float kMargin = 0.25f;

glm::vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// How far a corner of the collider's box is from the box's centre (0 for a circle).
float Extent(const Collider& c) {
    const glm::vec2 h = c.Geometry().halfExtents;
    return std::sqrt(h.x * h.x + h.y * h.y);
}

// Distance from a point to the segment from a to b.
float SegmentDistance(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b) {
    const b2Vec2 ab = b - a;
    const float len2 = b2Dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(b2Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return b2Distance(p, a + t * ab);
}

// A polygon and a circle meet as Box2D's own clipping decides (the circle's centre within both radii of
// the polygon); the distance says how much room is left either way.
bool PolygonMeetsCircle(const b2PolygonShape* polygon, const b2Transform& xp, const b2CircleShape* circle,
                        const b2Transform& xc, float* room) {
    const b2Vec2 p = b2MulT(xp, b2Mul(xc, circle->m_p));
    const float radius = polygon->m_radius + circle->m_radius;
    float separation = -b2_maxFloat;
    for (int i = 0; i < polygon->m_count; ++i) {
        separation = std::max(separation, b2Dot(polygon->m_normals[i], p - polygon->m_vertices[i]));
    }
    float distance = separation;  // inside: minus the depth below the nearest face
    if (separation > 0.0f) {
        distance = b2_maxFloat;
        for (int i = 0; i < polygon->m_count; ++i) {
            const int j = i + 1 < polygon->m_count ? i + 1 : 0;
            distance = std::min(distance, SegmentDistance(p, polygon->m_vertices[i], polygon->m_vertices[j]));
        }
    }
    if (room) *room = std::max(0.0f, std::abs(distance - radius) - 1e-5f * (1.0f + radius));
    return distance <= radius;
}

// The box a proxy stands for. A turning polygon's is the same at every angle (the square around the
// circle it turns in), so a turning arm, a motor's paddle, never leaves its proxy and is never looked up
// again; a still one (a wall, a board cell) keeps its tight box.
b2AABB BoxOf(const Collider& c, const b2Fixture* f, const b2Vec2& centre) {
    const b2Shape* shape = f->GetShape();
    float half = shape->m_radius;
    if (shape->GetType() == b2Shape::e_polygon) {
        if (!c.AttachedRigidbody() || !c.AttachedRigidbody()->IsTurning()) {
            b2AABB box;
            shape->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
            return box;
        }
        half += Extent(c);
    }
    b2AABB box;
    box.lowerBound = centre - b2Vec2(half, half);
    box.upperBound = centre + b2Vec2(half, half);
    return box;
}

// Where the shape's centre (a circle's, a polygon's centroid) stands in the world.
b2Vec2 CentreOf(const b2Fixture* f) {
    const b2Shape* shape = f->GetShape();
    const b2Vec2& local = shape->GetType() == b2Shape::e_polygon
                              ? static_cast<const b2PolygonShape*>(shape)->m_centroid
                              : static_cast<const b2CircleShape*>(shape)->m_p;
    return b2Mul(f->GetBody()->GetTransform(), local);
}

bool Member(const Collider& c, const b2Fixture* f) {
    return f && f->GetBody()->IsEnabled() && f->GetBody()->GetType() != b2_dynamicBody && c.IsLive();
}

bool OnStatic(const b2Fixture* f) {
    return f->GetBody()->GetType() == b2_staticBody;
}

}  // namespace

// ---------------------------------------------------------------------------------------------- geometry

bool OwnPairFinder::Overlapping(const b2Fixture* a, const b2Fixture* b, float* room) {
    if (room) *room = 0.0f;
    const b2Shape* sa = a->GetShape();
    const b2Shape* sb = b->GetShape();
    const b2Transform& xa = a->GetBody()->GetTransform();
    const b2Transform& xb = b->GetBody()->GetTransform();
    // Circles meet circles in most pairs (sensors, walkers, sights): no need for the general distance test.
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle) {
        const b2Vec2 ca = b2Mul(xa, static_cast<const b2CircleShape*>(sa)->m_p);
        const b2Vec2 cb = b2Mul(xb, static_cast<const b2CircleShape*>(sb)->m_p);
        const float reach = sa->m_radius + sb->m_radius;
        // The general test counts shapes closer than ten times epsilon as overlapping; so does this one.
        const float limit = reach + 10.0f * b2_epsilon;
        const float d2 = b2DistanceSquared(ca, cb);
        if (room) *room = std::max(0.0f, std::abs(std::sqrt(d2) - limit) - 1e-5f * (1.0f + limit));
        return d2 < limit * limit;
    }
    // A box and a circle: cheaper than the general test, and it tells the room left.
    if (sa->GetType() == b2Shape::e_polygon && sb->GetType() == b2Shape::e_circle) {
        return PolygonMeetsCircle(static_cast<const b2PolygonShape*>(sa), xa,
                                  static_cast<const b2CircleShape*>(sb), xb, room);
    }
    if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_polygon) {
        return PolygonMeetsCircle(static_cast<const b2PolygonShape*>(sb), xb,
                                  static_cast<const b2CircleShape*>(sa), xa, room);
    }
    return b2TestOverlap(sa, 0, sb, 0, xa, xb);
}

void OwnPairFinder::ContactGeometry(const b2Fixture* fa, const b2Fixture* fb, glm::vec2& point,
                                    glm::vec2& normal) {
    const b2Shape* sa = fa->GetShape();
    const b2Shape* sb = fb->GetShape();
    const b2Transform& xa = fa->GetBody()->GetTransform();
    const b2Transform& xb = fb->GetBody()->GetTransform();
    const bool polyA = sa->GetType() == b2Shape::e_polygon;
    const bool polyB = sb->GetType() == b2Shape::e_polygon;
    b2Manifold m;
    bool flipped = false;
    if (!polyA && !polyB) {
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(sa), xa, static_cast<const b2CircleShape*>(sb),
                         xb);
    } else if (polyA && !polyB) {
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sa), xa,
                                  static_cast<const b2CircleShape*>(sb), xb);
    } else if (!polyA && polyB) {
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(sb), xb,
                                  static_cast<const b2CircleShape*>(sa), xa);
        flipped = true;
    } else {
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(sa), xa,
                          static_cast<const b2PolygonShape*>(sb), xb);
    }
    if (m.pointCount > 0) {
        b2WorldManifold wm;
        if (flipped) {
            wm.Initialize(&m, xb, sb->m_radius, xa, sa->m_radius);
            normal = -FromB2(wm.normal);
        } else {
            wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
            normal = FromB2(wm.normal);
        }
        point = FromB2(wm.points[0]);
        return;
    }
    // Deep inside each other, where the clipping finds no face: push apart along the centres.
    b2AABB ba, bb;
    sa->ComputeAABB(&ba, xa, 0);
    sb->ComputeAABB(&bb, xb, 0);
    const glm::vec2 ca = FromB2(ba.GetCenter()), cb = FromB2(bb.GetCenter());
    const glm::vec2 d = cb - ca;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    normal = len > 1e-6f ? d / len : glm::vec2(0.0f, 1.0f);
    point = (ca + cb) * 0.5f;
}

// ---------------------------------------------------------------------------------------------- membership

void OwnPairFinder::Sync(Collider& c) {
    const bool want = Member(c, c.fixture_);
    // No pair of two static colliders is kept: a collider whose body stops being static looks for its
    // pairs anew, as one coming in does.
    if (want && c.ownProxy_ != b2BroadPhase::e_nullProxy) {
        bool& onStatic = states_[static_cast<std::size_t>(c.ownProxy_)].onStatic;
        const bool nowStatic = OnStatic(c.fixture_);
        if (onStatic && !nowStatic) {
            Remove(c);
        } else {
            onStatic = nowStatic;
        }
    }
    const bool has = c.ownProxy_ != b2BroadPhase::e_nullProxy;
    if (want == has) return;
    if (!want) {
        Remove(c);
        return;
    }
    const b2Vec2 centre = CentreOf(c.fixture_);
    b2AABB box = BoxOf(c, c.fixture_, centre);
    box.lowerBound -= b2Vec2(kMargin, kMargin);
    box.upperBound += b2Vec2(kMargin, kMargin);
    c.ownProxy_ = broadPhase_.CreateProxy(box, &c);
    if (states_.size() <= static_cast<std::size_t>(c.ownProxy_))
        states_.resize(static_cast<std::size_t>(c.ownProxy_) + 1);
    states_[static_cast<std::size_t>(c.ownProxy_)] =
        ProxyState{0.0, pass_, c.pairEpoch_, OnStatic(c.fixture_)};
    c.ownLower_ = FromB2(box.lowerBound);
    c.ownUpper_ = FromB2(box.upperBound);
    Travel(c, centre);
}

void OwnPairFinder::Remove(Collider& c) {
    if (c.ownProxy_ == b2BroadPhase::e_nullProxy) return;
    broadPhase_.DestroyProxy(c.ownProxy_);
    c.ownProxy_ = b2BroadPhase::e_nullProxy;
    std::erase_if(candidates_, [&c](const Candidate& k) { return k.a == &c || k.b == &c; });
}

// ---------------------------------------------------------------------------------------------- each step

void OwnPairFinder::Travel(Collider& c, const b2Vec2& at) {
    // A circle turning about its own centre moves no point; a polygon's corners sweep its extent.
    const float extent = c.fixture_->GetShape()->GetType() == b2Shape::e_polygon ? Extent(c) : 0.0f;
    const glm::vec2 centre = FromB2(at);
    const float angle = c.fixture_->GetBody()->GetAngle();
    float turn = angle - c.ownLastAngle_;
    if (!(turn >= -b2_pi && turn <= b2_pi)) turn = std::remainder(turn, 2.0f * b2_pi);
    const glm::vec2 d = centre - c.ownLastCentre_;
    ProxyState& state = states_[static_cast<std::size_t>(c.ownProxy_)];
    state.travel += static_cast<double>(std::sqrt(d.x * d.x + d.y * d.y) + std::abs(turn) * extent);
    state.epoch = c.pairEpoch_;
    c.ownLastCentre_ = centre;
    c.ownLastAngle_ = angle;
}

void OwnPairFinder::AddPair(void* proxyUserDataA, void* proxyUserDataB) {
    Collider* x = static_cast<Collider*>(proxyUserDataA);
    Collider* y = static_cast<Collider*>(proxyUserDataB);
    if (x->fixture_->GetBody() == y->fixture_->GetBody()) return;
    // Two static bodies never meet (see Test): most of the board's cells stand next to each other, and
    // as candidates they were most of the list walked every step.
    if (OnStatic(x->fixture_) && OnStatic(y->fixture_)) return;
    if (x->Id() > y->Id()) std::swap(x, y);
    const std::uint64_t key = ContactTracker::Key(*x, *y);
    auto it = std::lower_bound(candidates_.begin(), candidates_.end(), key,
                               [](const Candidate& k, std::uint64_t v) { return k.key < v; });
    if (it != candidates_.end() && it->key == key) return;
    Candidate k;
    k.key = key;
    k.a = x;
    k.b = y;
    k.proxyA = x->ownProxy_;
    k.proxyB = y->ownProxy_;
    found_.push_back(k);
}

void OwnPairFinder::Test(const PhysicsWorld& world, Candidate& k) const {
    const b2Fixture* fa = k.a->fixture_;
    const b2Fixture* fb = k.b->fixture_;
    k.touching = false;
    k.room = 0.0f;
    const ProxyState& sa = states_[static_cast<std::size_t>(k.proxyA)];
    const ProxyState& sb = states_[static_cast<std::size_t>(k.proxyB)];
    k.mark = sa.travel + sb.travel;
    k.epochA = sa.epoch;
    k.epochB = sb.epoch;
    // Two static bodies never meet: a collider that code moves around should have a kinematic body.
    if (fa->GetBody()->GetType() == b2_staticBody && fb->GetBody()->GetType() == b2_staticBody) return;
    if (!world.ShouldCollide(*k.a, *k.b)) return;
    if (!Overlapping(fa, fb, &k.room)) return;
    k.touching = true;
    k.trigger = fa->IsSensor() || fb->IsSensor();
    if (!k.trigger) ContactGeometry(fa, fb, k.point, k.normal);
}

void OwnPairFinder::Gather(const PhysicsWorld& world, std::vector<Collider*>& changed,
                           ContactTracker& contacts) {
    ++pass_;
    for (Collider* c : changed) {
        if (c->ownProxy_ == b2BroadPhase::e_nullProxy) continue;
        const b2Vec2 centre = CentreOf(c->fixture_);
        Travel(*c, centre);
        b2AABB box = BoxOf(*c, c->fixture_, centre);
        if (box.lowerBound.x >= c->ownLower_.x && box.lowerBound.y >= c->ownLower_.y &&
            box.upperBound.x <= c->ownUpper_.x && box.upperBound.y <= c->ownUpper_.y) {
            continue;  // still inside: its candidates stand, only their overlaps are tested again
        }
        const b2Vec2 moved =
            box.GetCenter() - 0.5f * b2Vec2(c->ownLower_.x + c->ownUpper_.x, c->ownLower_.y + c->ownUpper_.y);
        box.lowerBound -= b2Vec2(kMargin, kMargin);
        box.upperBound += b2Vec2(kMargin, kMargin);
        c->ownLower_ = FromB2(box.lowerBound);
        c->ownUpper_ = FromB2(box.upperBound);
        states_[static_cast<std::size_t>(c->ownProxy_)].boxMoved = pass_;
        // The broad phase stretches the box ahead by four times the travel it is told of. Told half of it,
        // a crowd of slow walkers makes fewer needless candidates than it saves in re-insertions.
        broadPhase_.MoveProxy(c->ownProxy_, box, 0.5f * moved);
    }

    // New candidates, merged into the sorted list from the back, in place.
    found_.clear();
    broadPhase_.UpdatePairs(this);
    if (!found_.empty()) {
        std::sort(found_.begin(), found_.end(),
                  [](const Candidate& l, const Candidate& r) { return l.key < r.key; });
        std::size_t i = candidates_.size(), j = found_.size();
        candidates_.resize(i + j);
        std::size_t out = i + j;
        while (j > 0) {
            if (i > 0 && candidates_[i - 1].key > found_[j - 1].key) {
                candidates_[--out] = candidates_[--i];
            } else {
                candidates_[--out] = found_[--j];
            }
        }
    }

    // Candidates whose fattened boxes parted are dropped; the others are tested again where one moved.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        Candidate& k = candidates_[i];
        const ProxyState& sa = states_[static_cast<std::size_t>(k.proxyA)];
        const ProxyState& sb = states_[static_cast<std::size_t>(k.proxyB)];
        const bool boxMoved = sa.boxMoved == pass_ || sb.boxMoved == pass_;
        if (boxMoved && !broadPhase_.TestOverlap(k.proxyA, k.proxyB)) continue;
        if (k.fresh || k.epochA != sa.epoch || k.epochB != sb.epoch ||
            sa.travel + sb.travel - k.mark > k.room) {
            Test(world, k);
            k.fresh = false;
        }
        if (k.touching) contacts.AddOwn(k.key, *k.a, *k.b, k.trigger, k.point, k.normal);
        if (kept != i) candidates_[kept] = k;
        ++kept;
    }
    candidates_.resize(kept);

    for (Collider* c : changed) c->queryPending_ = false;
    changed.clear();
}

}  // namespace engine
