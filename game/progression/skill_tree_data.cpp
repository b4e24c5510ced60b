/*
 * Turns a nested skill tree into a flat node list with parent indices and back, checks such parent
 * lists, totals the stat increments by level, and builds random trees. The tree in rootNode is the
 * working form. OnBeforeSerialize writes the flat pair from it and OnAfterDeserialize replaces it
 * from the pair, so a change to one side reaches the other only through these calls. The totals
 * are computed afresh from rootNode on each call, and the generator finishes by refreshing the
 * flat pair.
 */
#include "game/progression/skill_tree_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <random>

namespace game {

// ------------------------------------------------------------------------------------------ stored form

void SkillTreeData::OnAfterDeserialize() {
    // Dropped before the count is looked at, so an empty list also clears a tree left from
    // earlier.
    rootNode.reset();
    const int count = static_cast<int>(serializedNodes.size());
    if (count == 0) return;
    std::vector<std::vector<int>> children(static_cast<std::size_t>(count));
    int root = -1;
    for (int i = 0; i < count; ++i) {
        // A parent list shorter than the node list is accepted: nodes past its end count as
        // parentless.
        const int parent = i < static_cast<int>(serializedParents.size()) ? serializedParents[i] : -1;
        if (parent >= 0 && parent < count && parent != i) {
            children[static_cast<std::size_t>(parent)].push_back(i);
        } else {
            // Each later parentless node overwrites the earlier one, and the loser's subtree is
            // never built. Parents {-1, 0, -1} give root 2 as the whole tree, without nodes 0 and
            // 1.
            root = i;
        }
    }
    if (root < 0) root = 0;
    std::vector<bool> placed(static_cast<std::size_t>(count), false);
    // Copies a node and recurses into its children, so the call depth equals the depth of the
    // tree.
    std::function<SkillNode(int)> build = [&](int index) {
        SkillNode node = serializedNodes[static_cast<std::size_t>(index)];
        // The children come from the parent indices alone; branches left on a stored node would
        // otherwise appear twice or out of place.
        node.branches.clear();
        for (const int child : children[static_cast<std::size_t>(index)]) {
            if (placed[static_cast<std::size_t>(child)]) continue;
            placed[static_cast<std::size_t>(child)] = true;
            node.branches.push_back(build(child));
        }
        return node;
    };
    // The root is marked before the build so that a loop back to it is cut. Parents {1, 0} have no
    // parentless node: root 0 gets child 1, and 1 skips 0.
    placed[static_cast<std::size_t>(root)] = true;
    rootNode = build(root);
}

void SkillTreeData::OnBeforeSerialize() {
    // Cleared here and not left to Flatten, because a tree without a root returns before Flatten
    // runs.
    serializedNodes.clear();
    serializedParents.clear();
    if (!rootNode) return;
    std::vector<const SkillNode*> nodes;
    Flatten(static_cast<const SkillNode&>(*rootNode), nodes, serializedParents);
    serializedNodes.reserve(nodes.size());
    for (const SkillNode* node : nodes) {
        SkillNode copy = *node;
        copy.branches.clear();
        // Purchases belong to the player's profile, so the stored tree is written with every node
        // unbought.
        copy.isPurchased = false;
        serializedNodes.push_back(std::move(copy));
    }
}

// Works in three passes whose order matters. The range pass lets the later ones index without
// checks, and the cycle pass guarantees that the walk up in the last pass ends at -1. An empty
// list passes.
bool SkillTreeData::CheckStoredForm(const std::vector<int>& parents, std::string& field, std::string& why) {
    const int count = static_cast<int>(parents.size());
    auto fail = [&](int i, std::string reason) {
        field = fmt::format("serializedParents[{}]", i);
        why = std::move(reason);
        return false;
    };
    for (int i = 0; i < count; ++i) {
        const int p = parents[static_cast<std::size_t>(i)];
        if (p < -1 || p >= count) {
            return fail(i, fmt::format("names node {}, outside the {} nodes: node {} would be an orphan", p,
                                       count, i));
        }
        if (p == i) return fail(i, fmt::format("node {} is its own parent", i));
        // A parent on node 0 is not refused here. With no -1 anywhere in the list every walk up
        // must loop, so the cycle pass reports it.
        if (p == -1 && i > 0) {
            return fail(i, fmt::format("node {} has no parent: only node 0 is the root, so it would be an "
                                       "orphan",
                                       i));
        }
    }
    // A walk up from every node, marking the path it is on: meeting the path again is a cycle.
    enum : char { Unseen, OnPath, Done };
    std::vector<char> state(static_cast<std::size_t>(count), Unseen);
    std::vector<int> path;
    for (int start = 0; start < count; ++start) {
        path.clear();
        int node = start;
        // The walk also stops at a node that is Done, so each node is stepped through once and the
        // pass stays linear.
        while (node != -1 && state[static_cast<std::size_t>(node)] == Unseen) {
            state[static_cast<std::size_t>(node)] = OnPath;
            path.push_back(node);
            node = parents[static_cast<std::size_t>(node)];
        }
        if (node != -1 && state[static_cast<std::size_t>(node)] == OnPath) {
            // The path may hold nodes that lead into the loop without being part of it; the search
            // leaves them out of the message. Parents {-1, 2, 1} report "1 -> 2 -> 1".
            const auto from = std::find(path.begin(), path.end(), node);
            std::string loop;
            for (auto it = from; it != path.end(); ++it) loop += fmt::format("{} -> ", *it);
            loop += std::to_string(node);
            return fail(node, fmt::format("the parent indices form a cycle ({}): those nodes never reach "
                                          "the root",
                                          loop));
        }
        for (const int n : path) state[static_cast<std::size_t>(n)] = Done;
    }
    // Depth-first pre-order: a node's parent is the node before it or one of that node's ancestors.
    for (int i = 1; i < count; ++i) {
        const int p = parents[static_cast<std::size_t>(i)];
        // Climbs from the previous node until it meets this node's parent. With parents {-1, 0, 0,
        // 1}, node 3 names 1, but the climb from 2 goes to 0 and then -1: node 2 had already
        // closed the subtree of 1.
        int a = i - 1;
        while (a != -1 && a != p) a = parents[static_cast<std::size_t>(a)];
        if (a == -1) {
            return fail(i,
                        fmt::format("parent {} of node {} is not on the path from node {} to the root: the "
                                    "nodes are not in depth-first order",
                                    p, i, i - 1));
        }
    }
    field.clear();
    why.clear();
    return true;
}

// ------------------------------------------------------------------------------------------ summaries

namespace {

// Both totals below rely on the map being sorted by level: one emits entries in that order, the
// other stops at the first level that is too high.
std::map<int, SkillTreeData::LevelSummary> SumsPerLevel(const std::optional<SkillNode>& root) {
    std::map<int, SkillTreeData::LevelSummary> sums;
    if (!root) return sums;
    std::vector<const SkillNode*> nodes;
    std::vector<int> parents;
    SkillTreeData::Flatten(*root, nodes, parents);
    for (const SkillNode* node : nodes) {
        // The entry is created before the type is looked at, so a level holding only GearSpeed,
        // Weapon or Perk nodes still appears, with zero sums.
        SkillTreeData::LevelSummary& s = sums[node->minimumPlayerLevel];
        s.Level = node->minimumPlayerLevel;
        switch (node->skillType) {
            case ESkillType::Attack:
                s.Attack += node->incrementValue;
                break;
            case ESkillType::Defence:
                s.Defence += node->incrementValue;
                break;
            case ESkillType::Health:
                s.Health += node->incrementValue;
                break;
            default:
                break;
        }
    }
    return sums;
}

}  // namespace

std::vector<SkillTreeData::LevelSummary> SkillTreeData::CumulativePerLevel() const {
    std::vector<LevelSummary> out;
    LevelSummary running;
    for (const auto& [level, s] : SumsPerLevel(rootNode)) {
        running.Level = level;
        running.Attack += s.Attack;
        running.Defence += s.Defence;
        running.Health += s.Health;
        // A copy of the running totals is stored. Attack nodes of 5 at level 1 and 6 at level 3
        // give entries 5 and 11, and level 2 gets none.
        out.push_back(running);
    }
    return out;
}

std::tuple<int, int, int> SkillTreeData::GetCumulativeStatsForLevel(int level) const {
    int attack = 0, defence = 0, health = 0;
    for (const auto& [l, s] : SumsPerLevel(rootNode)) {
        if (l > level) break;
        attack += s.Attack;
        defence += s.Defence;
        health += s.Health;
    }
    return {attack, defence, health};
}

// ------------------------------------------------------------------------------------------ generator

void SkillTreeData::AutoGenerateRandom(int minDepth, int maxDepth, int seed) {
    // A fixed seed repeats its tree within one standard library, but the distributions used below
    // may give other values in another.
    std::mt19937 rng(
        seed < 0 ? static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())
                 : static_cast<std::uint32_t>(seed));
    auto draw = [&] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); };
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto randomType = [&] {
        return static_cast<ESkillType>(between(0, static_cast<int>(kESkillTypeNames.Count()) - 1));
    };

    // Children are kept by index until the end, so growing the pool never moves a node under a holder.
    struct Built {
        SkillNode node;
        std::vector<int> children;
    };
    std::vector<Built> pool;
    auto make = [&](ESkillType type, int level, int price, int increment) {
        Built b;
        b.node.skillType = type;
        b.node.minimumPlayerLevel = level;
        b.node.priceToPurchase = price;
        b.node.incrementValue = increment;
        pool.push_back(std::move(b));
        return static_cast<int>(pool.size()) - 1;
    };
    auto attach = [&](int parent, int child) {
        pool[static_cast<std::size_t>(parent)].children.push_back(child);
    };
    // The reference lasts only until the next make(), which may move the pool. Callers pass ints
    // read from it by value, so they are copied before the pool grows.
    auto at = [&](int i) -> SkillNode& { return pool[static_cast<std::size_t>(i)].node; };

    // The base is fixed apart from the root's type. The tips a and d each grow a chain of their
    // own stat, while h starts the frontier from which mixed nodes grow.
    const int root = make(randomType(), 1, 100, 5);
    int a = make(ESkillType::Attack, 1, 100, 5);
    const int h = make(ESkillType::Health, 1, 120, 6);
    int d = make(ESkillType::Defence, 1, 110, 4);
    attach(root, a);
    attach(root, h);
    attach(root, d);
    std::vector<int> frontier{h};

    // Keeps the range valid for any arguments: a minimum of 1 and a maximum of 0 both become 2.
    const int m = std::max(minDepth, 2);
    const int depth = between(m, std::max(m, maxDepth));
    for (int level = 2; level <= depth; ++level) {
        // A chain that misses its draw once has index -1 from then on and never resumes.
        const bool attackOn = a >= 0 && draw() < 0.55f;
        const bool defenceOn = d >= 0 && draw() < 0.55f;
        int slots = 0, count = 0;
        if (!attackOn && !defenceOn) {
            slots = 3;
            count = between(1, 3);
        } else {
            slots = attackOn && defenceOn ? 1 : 2;
            count = !frontier.empty() && draw() < 0.65f ? 1 : 0;
        }
        int nextA = -1, nextD = -1;
        if (attackOn) {
            // Each link costs 50 more and adds 1 more than the last: 100/5, 150/6, 200/7.
            nextA = make(ESkillType::Attack, level, at(a).priceToPurchase + 50, at(a).incrementValue + 1);
            attach(a, nextA);
        }
        if (defenceOn) {
            nextD = make(ESkillType::Defence, level, at(d).priceToPurchase + 50, at(d).incrementValue + 1);
            attach(d, nextD);
        }
        std::vector<int> next;
        if (count >= 1 && !frontier.empty()) {
            // Only the first frontier node grows; its siblings remain leaves.
            const int p = frontier.front();
            for (int i = 0; i < count; ++i) {
                // From a parent priced 120 with increment 6, three children cost 180, 190 and 200
                // and add 7, 8 and 9.
                const int n = make(randomType(), level, at(p).priceToPurchase + 60 + 10 * i,
                                   at(p).incrementValue + 1 + i);
                attach(p, n);
                next.push_back(n);
            }
        }
        // When a chain grew but the frontier did not, one node hung from h keeps the next frontier
        // from being empty. At level 2 it costs 250 and adds 9.
        if (next.empty() && slots - count >= 1 && (nextA >= 0 || nextD >= 0)) {
            const int n = make(randomType(), level, 50 * level + 150, level + 7);
            attach(h, n);
            next.push_back(n);
        }
        if (nextA < 0 && nextD < 0 && next.empty()) break;
        a = nextA;
        d = nextD;
        frontier = std::move(next);
    }

    // Nests the nodes only now that the pool has stopped growing, copying each by index.
    std::function<SkillNode(int)> assemble = [&](int i) {
        SkillNode node = pool[static_cast<std::size_t>(i)].node;
        for (const int c : pool[static_cast<std::size_t>(i)].children) node.branches.push_back(assemble(c));
        return node;
    };
    rootNode = assemble(root);
    // Without this the flat pair would still describe the previous tree.
    OnBeforeSerialize();
}

}  // namespace game
