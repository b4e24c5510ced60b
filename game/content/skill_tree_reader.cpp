/*
 * Reads the skill tree record in two stages and leaves the check against the catalogues to a
 * separate call. ReadSkillTree first reads the fields, with ReadNode handling a single node, then
 * tests the tree as a whole and calls OnAfterDeserialize only when nothing failed. Its errors go
 * into the RecordReader under the path of the field at fault. CheckSkillTreeReferences works on a
 * tree already read and reports through `field` and `why` instead, as it needs the weapon and perk
 * records too.
 */
#include "game/content/skill_tree_reader.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

// The node view fans its children out on at most three connectors.
constexpr std::size_t kMaxBranches = 3;
constexpr int kMaxPrice = 1'000'000'000;
constexpr int kMaxIncrement = 1000;
constexpr int kMaxPlayerLevel = 1000;
// Every node is a view on the panel, and building them walks the tree one level per call.
constexpr std::size_t kMaxNodes = 500;

void ReadNode(RecordReader& r, SkillNode& node) {
    r.Enum("skillType", node.skillType, kESkillTypeNames, Need::Required);
    r.Int("minimumPlayerLevel", node.minimumPlayerLevel, Need::Required, 1, kMaxPlayerLevel);
    r.Int("priceToPurchase", node.priceToPurchase, Need::Required, 0, kMaxPrice);
    // The type picks which further field is read, so a failed read stops here rather than choosing
    // by a value that was not accepted.
    if (!r.Ok()) return;
    switch (node.skillType) {
        case ESkillType::Weapon:
            r.Enum("weaponType", node.weaponType, kWeaponTypeNames, Need::Required);
            break;
        case ESkillType::Perk:
            r.Enum("perkType", node.perkType, kPerkTypeNames, Need::Required);
            break;
        // GearSpeed may leave its increment out or set it to 0; the types under default, including
        // one added later without its own case, need at least 1.
        case ESkillType::GearSpeed:
            r.Int("incrementValue", node.incrementValue, Need::Optional, 0, kMaxIncrement);
            break;
        default:
            // The skill values only grow, and a node that adds nothing would be paid for nothing.
            r.Int("incrementValue", node.incrementValue, Need::Required, 1, kMaxIncrement);
            break;
    }
}

}  // namespace

void ReadSkillTree(RecordReader& r, SkillTreeData& tree) {
    r.ObjectArray("serializedNodes", tree.serializedNodes, Need::Required, 1, ReadNode);
    r.IntArray("serializedParents", tree.serializedParents, Need::Required, -1);
    r.TextArray("SkillSprites", tree.SkillSprites, Need::Required, 4);
    r.Text("Locked", tree.Locked, Need::Required, true);
    r.Text("Unlocked", tree.Unlocked, Need::Optional);
    r.Text("PurchasedSprite", tree.PurchasedSprite, Need::Required, true);
    r.Text("WeaponPurchasedSprite", tree.WeaponPurchasedSprite, Need::Required, true);
    if (!r.Ok()) return;
    // Tested before the child count below, whose work grows with the square of the nodes: 500
    // nodes cost 250,000 comparisons.
    if (tree.serializedNodes.size() > kMaxNodes) {
        r.Fail(r.Path("serializedNodes"),
               fmt::format("has {} nodes; a tree holds at most {}", tree.serializedNodes.size(), kMaxNodes));
        return;
    }
    // The arrays run in parallel: entry i of the parents is the parent index of node i.
    if (tree.serializedParents.size() != tree.serializedNodes.size()) {
        r.Fail(r.Path("serializedParents"),
               fmt::format("has {} entries for {} nodes", tree.serializedParents.size(),
                           tree.serializedNodes.size()));
        return;
    }
    std::string field, why;
    if (!SkillTreeData::CheckStoredForm(tree.serializedParents, field, why)) {
        r.Fail(r.Path(field), why);
        return;
    }
    // A node's children are the entries holding its index, so parents {-1, 0, 0, 0, 0} give node 0
    // four children and are refused; -1 matches no node.
    for (std::size_t i = 0; i < tree.serializedParents.size(); ++i) {
        const int self = static_cast<int>(i);
        const auto children = std::count(tree.serializedParents.begin(), tree.serializedParents.end(), self);
        if (static_cast<std::size_t>(children) > kMaxBranches) {
            r.Fail(r.Path(fmt::format("serializedNodes[{}]", i)),
                   fmt::format("has {} children; a node shows at most {}", children, kMaxBranches));
            return;
        }
    }
    // Last, so that no refused tree gets this far.
    tree.OnAfterDeserialize();
}

bool CheckSkillTreeReferences(const SkillTreeData& tree, const WeaponsDataAll& weapons,
                              const PerksDataAll& perks, std::string& field, std::string& why) {
    for (std::size_t i = 0; i < tree.serializedNodes.size(); ++i) {
        const SkillNode& node = tree.serializedNodes[i];
        if (node.skillType == ESkillType::Weapon && !weapons.GetWeaponData(node.weaponType)) {
            field = fmt::format("serializedNodes[{}].weaponType", i);
            why = fmt::format("'{}' has no record in weapons.json", kWeaponTypeNames.Name(node.weaponType));
            return false;
        }
        if (node.skillType == ESkillType::Perk) {
            const bool found = std::any_of(perks.perks.begin(), perks.perks.end(),
                                           [&](const PerkData& p) { return p.perkType == node.perkType; });
            if (!found) {
                field = fmt::format("serializedNodes[{}].perkType", i);
                why = fmt::format("'{}' has no record in perks.json", kPerkTypeNames.Name(node.perkType));
                return false;
            }
        }
    }
    // Success clears `field` but leaves `why` as the caller passed it.
    field.clear();
    return true;
}

}  // namespace game
