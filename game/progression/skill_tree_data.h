// SkillTreeData: the authored skill tree, kept as a tree of nodes and stored as a flat list (depth-first
// pre-order) with the parent index of each node; also the holder sprites of its views and the authoring
// helpers (stats per level, a random tree).
#pragma once

#include "game/battle/catalogue.h"
#include "game/core/enum_names.h"
#include "game/progression/skill_node.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace game {

inline constexpr EnumNames<ESkillType, 6> kESkillTypeNames{
    {"Attack", "Defence", "Health", "GearSpeed", "Weapon", "Perk"}};

struct SkillTreeData {
    struct LevelSummary {
        int Level = 0;
        int Attack = 0;
        int Defence = 0;
        int Health = 0;
        bool operator==(const LevelSummary&) const = default;
    };

    std::optional<SkillNode> rootNode;  // empty: a tree without nodes
    // The stored form: nodes without their children, and each node's parent index (-1 for the root).
    std::vector<SkillNode> serializedNodes;
    std::vector<int> serializedParents;

    // Indexed by ESkillType; the Weapon and Perk entries may be left out.
    std::vector<SpriteName> SkillSprites;
    SpriteName Locked, Unlocked, PurchasedSprite, WeaponPurchasedSprite;

    // Rebuilds `rootNode` from the stored form. A parent index outside the list leaves its node without
    // a parent; the root is the last such node (the first node when all have one). Every node is placed
    // at most once, so even a stored form the loader would refuse cannot loop.
    void OnAfterDeserialize();
    // The stored form from `rootNode`.
    void OnBeforeSerialize();

    // The nodes under `root` in pre-order and each one's parent position in that list. Walks with its
    // own stack, so a deep chain costs no call depth.
    template <class Node>
    static void Flatten(Node& root, std::vector<Node*>& nodes, std::vector<int>& parents);

    // Whether `parents` is the stored form of one tree in pre-order: index 0 is the only root, no
    // parent index leaves the list, no chain of parents loops, and each node follows its parent's
    // subtree order. False with `field` and `why` naming the first fault. Iterative: never recurses.
    static bool CheckStoredForm(const std::vector<int>& parents, std::string& field, std::string& why);

    // Running totals of the attack, defence and health increments, one entry per minimum player level
    // that has any node, lowest level first.
    std::vector<LevelSummary> CumulativePerLevel() const;
    // The same sums over every node whose minimum player level is at most `level`.
    std::tuple<int, int, int> GetCumulativeStatsForLevel(int level) const;

    // Replaces the tree with a random one of at least two levels (authoring: nothing in the game calls
    // it). A negative seed draws from the clock.
    void AutoGenerateRandom(int minDepth, int maxDepth, int seed);
};

template <class Node>
void SkillTreeData::Flatten(Node& root, std::vector<Node*>& nodes, std::vector<int>& parents) {
    nodes.clear();
    parents.clear();
    struct Pending {
        Node* node;
        int parent;
    };
    std::vector<Pending> stack{{&root, -1}};
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        const int index = static_cast<int>(nodes.size());
        nodes.push_back(p.node);
        parents.push_back(p.parent);
        // Pushed in reverse so that the first child comes off the stack first.
        for (auto it = p.node->branches.rbegin(); it != p.node->branches.rend(); ++it)
            stack.push_back({&*it, index});
    }
}

}  // namespace game
