// The skill tree's stored form: rebuilt into the tree and back, refused by the loader when its parent
// indices are not one tree, and the shipped tree's shape and prices; plus the authoring helpers.
#include "game/progression/skill_tree_data.h"
#include "game/content/game_content.h"
#include "game/content/skill_tree_reader.h"
#include "tests/game/game_test_support.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace game {
namespace {

SkillNode Node(ESkillType type, int increment, int level = 1, int price = 10) {
    SkillNode n;
    n.skillType = type;
    n.incrementValue = increment;
    n.minimumPlayerLevel = level;
    n.priceToPurchase = price;
    return n;
}

// Reads the whole file through stream iterators. A file that can't be opened gives an empty string
// here, on which json::parse throws in the callers.
std::string ShippedTreeText() {
    std::ifstream in(testing::SourceData() / "skill_tree.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SkillTreeStoredForm, RebuildsTheTreeAndFlattensItBackTheSame) {
    SkillTreeData tree;
    tree.serializedNodes = {Node(ESkillType::Attack, 1), Node(ESkillType::Defence, 2),
                            Node(ESkillType::Health, 3), Node(ESkillType::Attack, 4),
                            Node(ESkillType::Health, 5)};
    // Entry i holds the index of node i's parent, -1 for the root. Here nodes 1 and 3 hang under
    // 0, node 2 under 1 and node 4 under 3, which is depth-first order: each subtree is complete
    // before the next sibling starts.
    tree.serializedParents = {-1, 0, 1, 0, 3};
    tree.OnAfterDeserialize();
    ASSERT_TRUE(tree.rootNode);
    const SkillNode& root = *tree.rootNode;
    EXPECT_EQ(root.incrementValue, 1);
    ASSERT_EQ(root.branches.size(), 2u);
    EXPECT_EQ(root.branches[0].incrementValue, 2);
    ASSERT_EQ(root.branches[0].branches.size(), 1u);
    EXPECT_EQ(root.branches[0].branches[0].incrementValue, 3);
    EXPECT_EQ(root.branches[1].branches[0].incrementValue, 5);

    // Copied by value before flattening, because OnBeforeSerialize works on this same object and
    // the list could not be compared with itself afterwards.
    const std::vector<int> parents = tree.serializedParents;
    tree.OnBeforeSerialize();
    EXPECT_EQ(tree.serializedParents, parents);
    std::vector<int> increments;
    for (const SkillNode& n : tree.serializedNodes) increments.push_back(n.incrementValue);
    EXPECT_EQ(increments, (std::vector<int>{1, 2, 3, 4, 5}));

    SkillTreeData empty;
    empty.OnAfterDeserialize();
    EXPECT_FALSE(empty.rootNode);
}

TEST(SkillTreeStoredForm, ParentIndicesThatAreNotOneTreeAreRefused) {
    // An accepted case expects field to stay empty and has no words. The empty words still pass
    // the search below, since finding an empty string succeeds at position 0.
    struct Case {
        const char* what;
        std::vector<int> parents;
        bool ok;
        std::string field;  // the entry the refusal names
        std::string words;  // a part of the reason
    };
    // Some lists break more than one rule, and the expected words fix which one is reported: in
    // {-1, 0, 3, 2} entry 2 also points at a later node, yet a cycle must be named, while {-1, 2,
    // 0} has no loop (1 -> 2 -> 0) and breaks only the order. In {-1, 0, 0, 1} node 3 belongs
    // under node 1, but node 2, a sibling of node 1, has already closed that subtree.
    const std::vector<Case> cases = {
        {"a chain and a fork", {-1, 0, 1, 0}, true, "", ""},
        {"only a root", {-1}, true, "", ""},
        {"two nodes pointing at each other", {1, 0}, false, "serializedParents[0]", "cycle (0 -> 1 -> 0)"},
        {"a cycle beside the root", {-1, 0, 3, 2}, false, "serializedParents[2]", "cycle (2 -> 3 -> 2)"},
        {"a node its own parent", {-1, 1}, false, "serializedParents[1]", "its own parent"},
        {"a parent past the list", {-1, 0, 7}, false, "serializedParents[2]", "orphan"},
        {"a parent below -1", {-1, -2}, false, "serializedParents[1]", "orphan"},
        {"a second root", {-1, 0, -1}, false, "serializedParents[2]", "orphan"},
        {"a child before its parent", {-1, 2, 0}, false, "serializedParents[1]", "depth-first order"},
        {"a child after a cousin's subtree",
         {-1, 0, 0, 1},
         false,
         "serializedParents[3]",
         "depth-first order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string field, why;
        EXPECT_EQ(SkillTreeData::CheckStoredForm(c.parents, field, why), c.ok) << why;
        EXPECT_EQ(field, c.field);
        EXPECT_NE(why.find(c.words), std::string::npos) << why;
    }
}

class SkillTreeLoader : public testing::GameTest {
protected:
    // The shipped file with its parents replaced; the reader's verdict.
    bool ReadWithParents(const std::vector<int>& parents, std::string& field, std::string& why) {
        nlohmann::json doc = nlohmann::json::parse(ShippedTreeText());
        const std::size_t count = parents.size();
        // The node list is cut to the length of the parents list, since differing lengths are
        // refused on their own and would hide the fault under test. The parents must not outnumber
        // the shipped nodes, or the erase would start past the end.
        doc["serializedNodes"].erase(doc["serializedNodes"].begin() + static_cast<long>(count),
                                     doc["serializedNodes"].end());
        doc["serializedParents"] = parents;
        ContentRecords records;
        return ReadContentText(ContentKind::SkillTree, doc.dump(), records, field, why);
    }
};

TEST_F(SkillTreeLoader, ACycleOrAnOrphanStopsTheLoadWithALineNamingTheEntry) {
    std::string field, why;
    EXPECT_TRUE(ReadWithParents({-1, 0, 1}, field, why)) << why;
    // Entry 0 points to 2, 2 to 1 and 1 back to 0, so no entry is -1 and the walk from entry 0
    // never reaches a root.
    EXPECT_FALSE(ReadWithParents({2, 0, 1}, field, why));
    EXPECT_EQ(field, "serializedParents[0]");
    EXPECT_NE(why.find("cycle"), std::string::npos) << why;
    EXPECT_FALSE(ReadWithParents({-1, 0, 9}, field, why));
    EXPECT_EQ(field, "serializedParents[2]");
    EXPECT_NE(why.find("orphan"), std::string::npos) << why;
    // These indices do form one tree in depth-first order; the refusal is about the root having
    // four children, so it names the node entry instead of a parent entry.
    EXPECT_FALSE(ReadWithParents({-1, 0, 0, 0, 0}, field, why)) << "four children";
    EXPECT_EQ(field, "serializedNodes[0]");
}

TEST_F(SkillTreeLoader, AMismatchedParentListAndAnUnknownWeaponAreRefused) {
    nlohmann::json doc = nlohmann::json::parse(ShippedTreeText());
    // Leaves one parent fewer than there are nodes. The fault belongs to the list as a whole, so
    // the expected field has no index.
    doc["serializedParents"].erase(doc["serializedParents"].end() - 1);
    ContentRecords records;
    std::string field, why;
    EXPECT_FALSE(ReadContentText(ContentKind::SkillTree, doc.dump(), records, field, why));
    EXPECT_EQ(field, "serializedParents");

    // A weapon node naming a type without a record in the catalogue.
    ASSERT_TRUE(ReadContentText(ContentKind::SkillTree, ShippedTreeText(), records, field, why)) << why;
    const auto& nodes = records.skillTree.serializedNodes;
    const auto weapon = std::find_if(nodes.begin(), nodes.end(),
                                     [](const SkillNode& n) { return n.skillType == ESkillType::Weapon; });
    ASSERT_NE(weapon, nodes.end());
    WeaponsDataAll weapons;
    PerksDataAll perks;
    EXPECT_FALSE(CheckSkillTreeReferences(records.skillTree, weapons, perks, field, why));
    EXPECT_EQ(field, "serializedNodes[" + std::to_string(weapon - nodes.begin()) + "].weaponType");
}

// The shipped tree: 25 to 40 nodes; its unlocks are weapons and perks a new player does not have; down
// every path prices rise and level gates never fall.
TEST(ShippedSkillTree, ShapeUnlocksPricesAndGates) {
    ContentRecords records;
    std::string fault;
    // All content is read, not the tree alone, because the unlock checks below need the default
    // lists of the weapon and perk catalogues.
    ASSERT_TRUE(ReadContentFiles(testing::SourceData(), records, fault)) << fault;
    const SkillTreeData& tree = records.skillTree;
    const auto& nodes = tree.serializedNodes;
    EXPECT_GE(nodes.size(), 25u);
    EXPECT_LE(nodes.size(), 40u);
    int weapons = 0, perks = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        const SkillNode& n = nodes[i];
        if (n.skillType == ESkillType::Weapon) {
            ++weapons;
            const auto& defaults = records.weaponsDataAll.defaultUnlocked;
            EXPECT_EQ(std::count(defaults.begin(), defaults.end(), n.weaponType), 0);
        }
        if (n.skillType == ESkillType::Perk) {
            ++perks;
            const auto& defaults = records.perksDataAll.defaultUnlocked;
            EXPECT_EQ(std::count(defaults.begin(), defaults.end(), n.perkType), 0);
        }
        const int parent = tree.serializedParents[i];
        // The root's -1 has no parent to compare with, and cast to std::size_t it would index far
        // outside the list.
        if (parent < 0) continue;
        // Comparing each node with its direct parent covers every path, as both relations carry
        // down the chain. Prices must strictly rise; level gates may stay equal.
        EXPECT_GT(n.priceToPurchase, nodes[static_cast<std::size_t>(parent)].priceToPurchase);
        EXPECT_GE(n.minimumPlayerLevel, nodes[static_cast<std::size_t>(parent)].minimumPlayerLevel);
    }
    EXPECT_GE(weapons, 4);
    EXPECT_GE(perks, 2);
    ASSERT_TRUE(tree.rootNode);
    EXPECT_EQ(tree.rootNode->minimumPlayerLevel, 1) << "a new player can buy the root";
}

TEST(SkillTreeSummaries, RunningTotalsPerLevel) {
    SkillTreeData tree;
    SkillNode root = Node(ESkillType::Attack, 5, 1);
    root.branches = {Node(ESkillType::Health, 20, 3), Node(ESkillType::Defence, 2, 1)};
    // Totals go by each node's own level, not its depth: the defence node beside the level 3
    // health node already counts from level 1.
    root.branches[0].branches = {Node(ESkillType::Attack, 7, 3), Node(ESkillType::GearSpeed, 100, 2)};
    tree.rootNode = root;
    // Level 1: attack 5, defence 2. Level 2: the gear speed node adds nothing. Level 3: health 20 and
    // attack 7 more.
    using S = SkillTreeData::LevelSummary;
    EXPECT_EQ(tree.CumulativePerLevel(), (std::vector<S>{{1, 5, 2, 0}, {2, 5, 2, 0}, {3, 12, 2, 20}}));
    // A level below the first row gives zeros, and one past the last row, such as 99, gives the
    // last row's totals.
    EXPECT_EQ(tree.GetCumulativeStatsForLevel(0), std::make_tuple(0, 0, 0));
    EXPECT_EQ(tree.GetCumulativeStatsForLevel(2), std::make_tuple(5, 2, 0));
    EXPECT_EQ(tree.GetCumulativeStatsForLevel(99), std::make_tuple(12, 2, 20));
    EXPECT_TRUE(SkillTreeData{}.CumulativePerLevel().empty());
}

TEST(SkillTreeGenerator, RandomTreesAreStoredTreesWithTheFixedStart) {
    for (int seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        SkillTreeData tree;
        // The second argument, the greatest depth, runs from 0 to 5, so seeds 0, 6, 12 and so on
        // ask for a maximum below the minimum of 1.
        tree.AutoGenerateRandom(1, seed % 6, seed);
        ASSERT_TRUE(tree.rootNode);
        const SkillNode& root = *tree.rootNode;
        // The root's three children: attack chain (100, +5), health (120, +6), defence chain (110, +4).
        ASSERT_EQ(root.branches.size(), 3u);
        EXPECT_EQ(root.priceToPurchase, 100);
        EXPECT_EQ(root.branches[0].skillType, ESkillType::Attack);
        EXPECT_EQ(root.branches[1].skillType, ESkillType::Health);
        EXPECT_EQ(root.branches[1].priceToPurchase, 120);
        EXPECT_EQ(root.branches[2].skillType, ESkillType::Defence);
        EXPECT_EQ(root.branches[2].incrementValue, 4);
        std::string field, why;
        EXPECT_TRUE(SkillTreeData::CheckStoredForm(tree.serializedParents, field, why)) << why;
        EXPECT_EQ(tree.serializedNodes.size(), tree.serializedParents.size());
        // minDepth 1 still gives a second level: the tree grows past its first four nodes, all at
        // levels 1 and 2 when the most is 1 or 2.
        EXPECT_GT(tree.serializedNodes.size(), 4u);
        int deepest = 0;
        for (const SkillNode& n : tree.serializedNodes) deepest = std::max(deepest, n.minimumPlayerLevel);
        // For a maximum of 0, 1 or 2 the highest level gate must be exactly 2; for larger maxima
        // no depth is expected here.
        if (seed % 6 <= 2) {
            EXPECT_EQ(deepest, 2);
        }
        // An attack chain continues with +50 coins and +1 at each level.
        if (!root.branches[0].branches.empty()) {
            // The chain may end at once, hence the guard above. When it goes on, the root's attack
            // child at 100 coins and +5 is followed by 100 + 50 = 150 and 5 + 1 = 6.
            const SkillNode& next = root.branches[0].branches[0];
            EXPECT_EQ(next.skillType, ESkillType::Attack);
            EXPECT_EQ(next.priceToPurchase, 150);
            EXPECT_EQ(next.incrementValue, 6);
        }
    }
    SkillTreeData a, b;
    a.AutoGenerateRandom(2, 6, 11);
    b.AutoGenerateRandom(2, 6, 11);
    EXPECT_EQ(a.serializedParents, b.serializedParents) << "one seed, one tree";
}

}  // namespace
}  // namespace game
