/*
 * Reads the board layouts and the table that gives each level its layout, and reports
 * contradictions with a path and a reason. A layout passes through stages that build on one
 * another: cells with links still held as ids, links resolved to cell indexes, lockers, then
 * motors. The r.Ok() tests between them skip later stages after a failure, so a stage may rely on
 * what earlier ones proved. A separate check compares the finished boards with the map, weapons
 * and perks data.
 */
#include "game/content/board_layouts_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <utility>

namespace game {

namespace {

constexpr Need Req = Need::Required;
constexpr Need Opt = Need::Optional;
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kMaxLockPrice = 1'000'000;
// Every unnamed lock carries this identity, so a lock named so would share its key with all of them.
constexpr std::string_view kDefaultLockerIndex = "Locker1";

// The four sides in the order the drive train walks them.
enum Side { Top = 0, Bottom, Left, Right };
// This table and the three below are indexed by Side, so a change to the enum's order must be made
// in all of them.
constexpr std::array<const char*, 4> kSideNames{"top", "bottom", "left", "right"};
constexpr std::array<int, 4> kOpposite{Bottom, Top, Right, Left};
constexpr std::array<int, 4> kStepColumn{0, 0, -1, 1};
// Rows are numbered downwards: top is row - 1 and bottom is row + 1.
constexpr std::array<int, 4> kStepRow{-1, 1, 0, 0};

// Being a template, it returns a writable reference for a mutable cell and a const one for a const
// cell, so resolving and checking share one mapping from side to field.
template <class Cell>
auto& LinkOf(Cell& c, int side) {
    switch (side) {
        case Top:
            return c.top;
        case Bottom:
            return c.bottom;
        case Left:
            return c.left;
        default:
            return c.right;
    }
}

// A cell's links as written: cell ids, resolved once every cell of the layout is read.
struct WrittenLinks {
    bool given = false;  // false: the cell is linked to whatever stands beside it on the grid
    std::array<std::string, 4> ids;
};

// v & (v - 1) clears the lowest set bit: 8 & 7 is 0, while 6 & 5 leaves 4. Zero would pass that
// test, hence v > 0.
bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// A field the cell's kind does nothing with is refused rather than ignored: it is a designer's slip
// (a weapon type on a number gear, a gear type without a gear) that would otherwise go unseen.
void RefusePresent(RecordReader& r, std::initializer_list<const char*> names, const std::string& why) {
    // Ok() is tested again for each name, so the first unwanted field found is the one reported.
    for (const char* name : names) {
        if (r.Ok() && r.Node().contains(name)) r.Fail(r.Path(name), why);
    }
}

// Needs the layout's columns and rows read beforehand. After the position and links, a cell is one
// of three cases: a motor, a cell without a gear, or a configured gear. Each case refuses the
// fields it has no use for.
void ReadCell(RecordReader& r, BoardCellData& c, const BoardLayoutData& layout, WrittenLinks& links) {
    r.Text("id", c.id, Req, true);
    r.Int("column", c.column, Req, 0, kIntMax);
    // Int bounds the value from below; the upper bound is checked apart so that the message can
    // show the layout's own range, such as 0 .. 4 for 5 columns.
    if (r.Ok()) {
        r.Check(c.column < layout.columns, "column",
                fmt::format("{} is outside the layout's {} columns (0 .. {})", c.column, layout.columns,
                            layout.columns - 1));
    }
    r.Int("row", c.row, Req, 0, kIntMax);
    if (r.Ok()) {
        r.Check(
            c.row < layout.rows, "row",
            fmt::format("{} is outside the layout's {} rows (0 .. {})", c.row, layout.rows, layout.rows - 1));
    }
    // Once the links are given, a side left out keeps an empty id and gets no link, whereas a cell
    // without them is linked to its grid neighbours.
    links.given = r.Object("links", Opt, [&](RecordReader& l) {
        for (int s = 0; s < 4; ++s) l.Text(kSideNames[s], links.ids[s], Opt, true);
    });

    r.Bool("spawnMotorGear", c.spawnMotorGear, Opt);
    r.Bool("spawnGearOnStart", c.spawnGearOnStart, Opt);
    // Presence is noted apart from the value, because an omitted lockGear is accepted on a
    // configured gear while a written false is refused.
    const bool lockGiven = r.Ok() && r.Node().contains("lockGear");
    r.Bool("lockGear", c.lockGear, Opt);
    if (!r.Ok()) return;

    if (c.spawnMotorGear) {
        // Must run before spawnGearOnStart is set further down, or it would refuse every motor
        // cell.
        r.Check(!c.spawnGearOnStart, "spawnGearOnStart", "a motor cell makes its motor and no gear");
        RefusePresent(r,
                      {"lockGear", "spawnGearType", "spawnWeaponType", "spawnPerkType", "spawnNumberLevel"},
                      "a motor cell has no gear to configure");
        // The cell creates its motor through the same start-of-battle spawn as a configured gear.
        c.spawnGearOnStart = true;
        c.lockGear = true;
        c.spawnGearType = GearType::Trigger;
        return;
    }
    if (!c.spawnGearOnStart) {
        // Only a written true is refused here; a written false agrees with a cell that has no
        // gear.
        if (lockGiven && c.lockGear) {
            r.Fail(r.Path("lockGear"), "fixes no gear: the cell configures none (spawnGearOnStart)");
        }
        RefusePresent(r, {"spawnGearType", "spawnWeaponType", "spawnPerkType", "spawnNumberLevel"},
                      "configures no gear without spawnGearOnStart");
        return;
    }
    // A configured gear is always fixed when the battle opens; saying otherwise would promise a gear
    // the player could move.
    if (lockGiven && !c.lockGear) {
        r.Fail(r.Path("lockGear"), "a configured gear (spawnGearOnStart) is always fixed");
        return;
    }
    // Set whether or not the file mentions it, so later code can read lockGear without knowing
    // about the omission.
    c.lockGear = true;
    r.Enum("spawnGearType", c.spawnGearType, kGearTypeNames, Req);
    if (!r.Ok()) return;
    switch (c.spawnGearType) {
        case GearType::Weapon:
            r.Enum("spawnWeaponType", c.spawnWeaponType, kWeaponTypeNames, Req);
            RefusePresent(r, {"spawnPerkType", "spawnNumberLevel"},
                          "a Weapon gear has only a spawnWeaponType");
            break;
        case GearType::Perk:
            r.Enum("spawnPerkType", c.spawnPerkType, kPerkTypeNames, Req);
            RefusePresent(r, {"spawnWeaponType", "spawnNumberLevel"}, "a Perk gear has only a spawnPerkType");
            break;
        case GearType::Number:
            r.Int("spawnNumberLevel", c.spawnNumberLevel, Req, 1, kIntMax);
            // A value such as 6 stops here; a power of two that is too large passes and is caught
            // by the next check.
            if (r.Ok() && !IsPowerOfTwo(c.spawnNumberLevel)) {
                r.Fail(r.Path("spawnNumberLevel"),
                       fmt::format("{} is not a power of two (1, 2, 4, 8 or 16)", c.spawnNumberLevel));
            }
            if (r.Ok() && c.spawnNumberLevel > kMaxConfiguredNumberLevel) {
                r.Fail(r.Path("spawnNumberLevel"),
                       fmt::format("no number gear is worth {} (the largest is {})", c.spawnNumberLevel,
                                   kMaxConfiguredNumberLevel));
            }
            RefusePresent(r, {"spawnWeaponType", "spawnPerkType"},
                          "a Number gear has only a spawnNumberLevel");
            break;
        case GearType::Trigger:
            r.Fail(r.Path("spawnGearType"), "a motor is made with spawnMotorGear, not as a configured gear");
            break;
        case GearType::None:
            r.Fail(r.Path("spawnGearType"), "'None' spawns no gear");
            break;
    }
}

// CellPath(3, "id") gives "cells[3].id", and without a field "cells[3]". The path is relative to
// the layout, so callers pass it through r.Path.
std::string CellPath(int index, std::string_view field = {}) {
    return field.empty() ? fmt::format("cells[{}]", index) : fmt::format("cells[{}].{}", index, field);
}

// Ids, spots and links of the cells, once all are read.
void CheckCellsAndLink(RecordReader& r, BoardLayoutData& l, const std::vector<WrittenLinks>& written) {
    // Works in three passes: the first makes sure ids and spots are unique, the second turns links
    // into indexes, and the third checks that each link is returned. The third cannot be merged
    // into the second, since it reads links of cells that come later in the list. Entry j of
    // written belongs to cell j.
    const int count = static_cast<int>(l.cells.size());
    std::map<std::string, int, std::less<>> byId;
    std::map<std::pair<int, int>, int> bySpot;
    for (int j = 0; j < count && r.Ok(); ++j) {
        const BoardCellData& c = l.cells[static_cast<std::size_t>(j)];
        // emplace leaves an existing entry alone, so on a clash the iterator points to the earlier
        // cell, which the message names.
        if (auto [it, fresh] = byId.emplace(c.id, j); !fresh) {
            r.Fail(r.Path(CellPath(j, "id")),
                   fmt::format("{} appears twice (also cells[{}])", RecordReader::Quote(c.id), it->second));
        } else if (auto [spot, freeSpot] = bySpot.emplace(std::pair{c.column, c.row}, j); !freeSpot) {
            const BoardCellData& other = l.cells[static_cast<std::size_t>(spot->second)];
            r.Fail(r.Path(CellPath(j)),
                   fmt::format("stands on column {}, row {}, where cells[{}] {} stands", c.column, c.row,
                               spot->second, RecordReader::Quote(other.id)));
        }
    }
    // Gives -1 for an empty spot and equally for one beyond the board's edge, as neither is in the
    // map; no bounds test is needed.
    auto at = [&](int column, int row) {
        auto it = bySpot.find({column, row});
        return it == bySpot.end() ? -1 : it->second;
    };
    for (int j = 0; j < count && r.Ok(); ++j) {
        BoardCellData& c = l.cells[static_cast<std::size_t>(j)];
        const WrittenLinks& w = written[static_cast<std::size_t>(j)];
        for (int s = 0; s < 4 && r.Ok(); ++s) {
            // For the cell at column 2, row 1, the left side looks at column 1, row 1.
            const int besideIt = at(c.column + kStepColumn[s], c.row + kStepRow[s]);
            if (!w.given) {
                // May be -1, which means no link on this side.
                LinkOf(c, s) = besideIt;
                continue;
            }
            // An id is accepted just when it names the cell standing on that side, so written
            // links can leave out a neighbour but not reach a distant cell.
            const std::string& id = w.ids[s];
            // A side left out is not filled in from the grid, which is how a designer parts two
            // touching cells.
            if (id.empty()) continue;
            const std::string path = r.Path(CellPath(j, std::string("links.") + kSideNames[s]));
            auto it = byId.find(id);
            if (it == byId.end()) {
                r.Fail(path, "names no cell of this layout: " + RecordReader::Quote(id));
            } else if (it->second == j) {
                r.Fail(path, "links the cell to itself");
            } else if (it->second != besideIt) {
                // Gears mesh only with the cells they touch: a link across the board would turn and
                // charge gears that are drawn apart.
                const BoardCellData& o = l.cells[static_cast<std::size_t>(it->second)];
                r.Fail(path, fmt::format("{} stands on column {}, row {}, not {} of this cell",
                                         RecordReader::Quote(id), o.column, o.row, kSideNames[s]));
            } else {
                LinkOf(c, s) = it->second;
            }
        }
    }
    // A one-sided link is refused rather than mended: whichever way it were mended (adding the back link
    // or dropping the link) could join or part gears against the designer's intent, and left as it
    // stands a group's charge would depend on which of its gears the search started from.
    for (int j = 0; j < count && r.Ok(); ++j) {
        const BoardCellData& c = l.cells[static_cast<std::size_t>(j)];
        for (int s = 0; s < 4 && r.Ok(); ++s) {
            const int n = LinkOf(c, s);
            if (n < 0) continue;
            const BoardCellData& o = l.cells[static_cast<std::size_t>(n)];
            // If cell 6 has right link 7, the opposite of right is left, so cell 7 must have left
            // link 6.
            const int back = kOpposite[static_cast<std::size_t>(s)];
            if (LinkOf(o, back) == j) continue;
            // The message points at a cell with written links, since a cell linked by the grid has
            // no link entry to correct.
            if (written[static_cast<std::size_t>(j)].given) {
                r.Fail(r.Path(CellPath(j, std::string("links.") + kSideNames[s])),
                       fmt::format("links to {}, but {} has no {} link back", RecordReader::Quote(o.id),
                                   RecordReader::Quote(o.id), kSideNames[back]));
            } else {
                // Only a cell with links of its own can leave out a cell the grid links to it.
                r.Fail(
                    r.Path(CellPath(n, "links")),
                    fmt::format("has no {} link to {}, which stands there and takes its links from the grid",
                                kSideNames[back], RecordReader::Quote(c.id)));
            }
        }
    }
}

// ReadCell sets spawnGearOnStart on motor cells too, so that flag alone would count motors as
// configured gears.
bool HasFixedGear(const BoardCellData& c) {
    return c.spawnGearOnStart && !c.spawnMotorGear;
}

void ReadLockers(RecordReader& r, BoardLayoutData& l,
                 std::map<std::string, std::string, std::less<>>& lockerPaths) {
    // Holds each lock's cell ids as written, parallel to l.lockers, until the whole array is read
    // and they can be resolved to indexes.
    std::vector<std::vector<std::string>> cellIds;
    r.ObjectArray("lockers", l.lockers, Opt, 0, [&](RecordReader& k, GridLockerData& lock) {
        // cellIds has one entry per lock already read, so its size is this lock's index. This
        // works because the new entry is added further down; adding it first would shift the path
        // by one.
        const std::string lockPath = r.Path(fmt::format("lockers[{}]", cellIds.size()));
        k.Text("lockerIndex", lock.lockerIndex, Req, true);
        if (k.Ok()) {
            k.Check(lock.lockerIndex != kDefaultLockerIndex, "lockerIndex",
                    fmt::format("'{}' is the identity every unnamed lock shares; give the lock its own",
                                kDefaultLockerIndex));
        }
        if (k.Ok()) {
            // The map is shared by all layouts of the file, so two locks with the same key clash
            // even when they stand on different boards.
            auto [it, fresh] = lockerPaths.emplace(lock.lockerIndex, lockPath);
            if (!fresh) {
                k.Fail(k.Path("lockerIndex"),
                       fmt::format("{} is the lock of {} too: each lock keeps its own key",
                                   RecordReader::Quote(lock.lockerIndex), it->second));
            }
        }
        k.Int("price", lock.price, Req, 1, kMaxLockPrice);
        cellIds.emplace_back();
        k.TextArray("cells", cellIds.back(), Req, 1);
    });
    if (!r.Ok()) return;
    // For each cell, the index of the lock that covers it, or -1. It catches a cell claimed by two
    // locks as well as one listed twice in the same lock.
    std::vector<int> lockOf(l.cells.size(), -1);
    for (std::size_t k = 0; k < l.lockers.size() && r.Ok(); ++k) {
        GridLockerData& lock = l.lockers[k];
        for (std::size_t m = 0; m < cellIds[k].size() && r.Ok(); ++m) {
            const std::string& id = cellIds[k][m];
            const std::string path = r.Path(fmt::format("lockers[{}].cells[{}]", k, m));
            // Ids were proved unique by CheckCellsAndLink, so the first match is the only one.
            auto it = std::find_if(l.cells.begin(), l.cells.end(),
                                   [&](const BoardCellData& c) { return c.id == id; });
            if (it == l.cells.end()) {
                r.Fail(path, "names no cell of this layout: " + RecordReader::Quote(id));
                break;
            }
            const auto j = static_cast<std::size_t>(it - l.cells.begin());
            if (it->spawnMotorGear) {
                r.Fail(path,
                       fmt::format("{} is a motor cell: a lock would shut a motor that turns all the same",
                                   RecordReader::Quote(id)));
            } else if (HasFixedGear(*it)) {
                r.Fail(path, fmt::format("{} holds a fixed gear, which would fight behind the lock",
                                         RecordReader::Quote(id)));
            } else if (lockOf[j] >= 0) {
                r.Fail(path,
                       fmt::format("{} is behind lockers[{}] already", RecordReader::Quote(id), lockOf[j]));
            } else {
                // Recorded together with the index added to the lock, so the next mention of this
                // cell is refused.
                lockOf[j] = static_cast<int>(k);
                lock.cells.push_back(static_cast<int>(j));
            }
        }
    }
}

// Each motor needs at least one linked cell that is not itself a motor: two motors linked only to
// each other are both without a place for a gear. It goes by resolved links, so a touching cell
// that the links leave out does not count. A layout without motors is refused too.
void CheckMotors(RecordReader& r, const BoardLayoutData& l) {
    bool anyMotor = false;
    for (std::size_t j = 0; j < l.cells.size() && r.Ok(); ++j) {
        const BoardCellData& c = l.cells[j];
        if (!c.spawnMotorGear) continue;
        anyMotor = true;
        bool driven = false;
        for (int s = 0; s < 4; ++s) {
            const int n = LinkOf(c, s);
            driven = driven || (n >= 0 && !l.cells[static_cast<std::size_t>(n)].spawnMotorGear);
        }
        if (!driven) {
            r.Fail(r.Path(CellPath(static_cast<int>(j))),
                   fmt::format("the motor {} has no neighbour cell for a gear to stand on",
                               RecordReader::Quote(c.id)));
        }
    }
    if (r.Ok() && !anyMotor)
        r.Fail(r.Path("cells"), "has no motor cell (spawnMotorGear): no gear would ever turn");
}

void ReadLayout(RecordReader& r, BoardLayoutData& l,
                std::map<std::string, std::string, std::less<>>& lockerPaths) {
    r.Text("name", l.name, Req, true);
    // The size has to be read before the cells, because ReadCell checks each column and row
    // against it.
    r.Int("columns", l.columns, Req, 1, kMaxBoardSide);
    r.Int("rows", l.rows, Req, 1, kMaxBoardSide);
    std::vector<WrittenLinks> written;
    r.ObjectArray("cells", l.cells, Req, 1, [&](RecordReader& c, BoardCellData& cell) {
        // Added before the cell is read, so written stays parallel to l.cells. The reference from
        // back() is used during this one call, so later growth of the vector does not harm it.
        written.emplace_back();
        ReadCell(c, cell, l, written.back());
    });
    // This order matters: the locker stage relies on unique cell ids, and the motor stage on
    // resolved links.
    if (r.Ok()) CheckCellsAndLink(r, l, written);
    if (r.Ok()) ReadLockers(r, l, lockerPaths);
    if (r.Ok()) CheckMotors(r, l);
}

// A table row as written; the layout's name is exchanged for its index once the whole table is
// read.
struct LevelEntry {
    int level = 0;
    std::string layout;
};

}  // namespace

// Fills boards.levelLayouts so that the entry at a level's number is an index into boards.layouts.
// Layout names are gathered into a map first, since the level entries refer to layouts by name.
// Several levels may share a layout, but a level may have just one.
void ReadBoardLayouts(RecordReader& r, BoardLayoutsData& boards) {
    std::map<std::string, std::string, std::less<>> lockerPaths;  // lockerIndex -> the lock's path
    r.ObjectArray("layouts", boards.layouts, Req, 1,
                  [&](RecordReader& l, BoardLayoutData& layout) { ReadLayout(l, layout, lockerPaths); });
    std::map<std::string, int, std::less<>> byName;
    for (std::size_t i = 0; i < boards.layouts.size() && r.Ok(); ++i) {
        // A repeated name would make the level table ambiguous, so it is refused before any level
        // is looked up.
        auto [it, fresh] = byName.emplace(boards.layouts[i].name, static_cast<int>(i));
        if (!fresh) {
            r.Fail(r.Path(fmt::format("layouts[{}].name", i)),
                   fmt::format("{} appears twice (also layouts[{}])", RecordReader::Quote(it->first),
                               it->second));
        }
    }

    std::vector<LevelEntry> levels;
    r.ObjectArray("levels", levels, Req, 1, [](RecordReader& e, LevelEntry& entry) {
        e.Int("level", entry.level, Req, 0, kIntMax);
        e.Text("layout", entry.layout, Req, true);
    });
    if (!r.Ok()) return;
    // Listed in any order, once each, from level 0 up without a gap.
    boards.levelLayouts.assign(levels.size(), -1);
    // The index of the entry that claimed each level, or -1; kept so that a second claim can name
    // the first.
    std::vector<int> entryOf(levels.size(), -1);
    for (std::size_t k = 0; k < levels.size() && r.Ok(); ++k) {
        const LevelEntry& e = levels[k];
        auto it = byName.find(e.layout);
        if (it == byName.end()) {
            r.Fail(r.Path(fmt::format("levels[{}].layout", k)),
                   "names no layout: " + RecordReader::Quote(e.layout));
            return;
        }
        // With three entries for levels 0, 1 and 3, level 3 has no slot and is skipped; slot 2
        // stays -1 and is reported as the gap.
        if (e.level >= static_cast<int>(levels.size())) continue;  // reported below as a gap
        const auto level = static_cast<std::size_t>(e.level);
        if (entryOf[level] >= 0) {
            r.Fail(r.Path(fmt::format("levels[{}].level", k)),
                   fmt::format("level {} has its layout in levels[{}] already", e.level, entryOf[level]));
            return;
        }
        entryOf[level] = static_cast<int>(k);
        boards.levelLayouts[level] = it->second;
    }
    // Repeated levels have already returned above, so n entries fill all n slots unless some level
    // number was too high. A remaining -1 is therefore the lowest level without a layout.
    const auto gap = std::find(boards.levelLayouts.begin(), boards.levelLayouts.end(), -1);
    if (gap != boards.levelLayouts.end()) {
        r.Fail(r.Path("levels"), fmt::format("level {} has no layout", gap - boards.levelLayouts.begin()));
    }
}

// Stops at the first mismatch, returning false with field and why filled in; on success both are
// left as they were. A null map skips the comparison of level counts, while the weapon and perk
// lookups still run.
bool CheckBoardReferences(const BoardLayoutsData& boards, const Map* map, const WeaponsDataAll& weapons,
                          const PerksDataAll& perks, std::string& field, std::string& why) {
    auto fail = [&](std::string f, std::string reason) {
        field = std::move(f);
        why = std::move(reason);
        return false;
    };
    if (map) {
        const std::size_t levels = map->waveDatas.size();
        const std::size_t listed = boards.levelLayouts.size();
        // Levels start at 0 without gaps, so the number listed is also the first level missing:
        // with 3 listed and 5 in the map, level 3 is named.
        if (listed < levels) {
            return fail("levels", fmt::format("level {} has no layout (levels/map.json has {} levels)",
                                              listed, levels));
        }
        // The reverse case names the last level listed: with 5 listed and 3 in the map, that is
        // level 4.
        if (listed > levels) {
            return fail("levels", fmt::format("lists level {}, but levels/map.json has only {} levels",
                                              listed - 1, levels));
        }
    }
    for (std::size_t i = 0; i < boards.layouts.size(); ++i) {
        const auto& cells = boards.layouts[i].cells;
        for (std::size_t j = 0; j < cells.size(); ++j) {
            const BoardCellData& c = cells[j];
            // Cells without a gear still hold a weapon and perk type nobody configured, and motors
            // have no record to look up, so both are passed over. Number gears go on but match
            // neither test below.
            if (!HasFixedGear(c)) continue;
            if (c.spawnGearType == GearType::Weapon && !weapons.GetWeaponData(c.spawnWeaponType)) {
                return fail(
                    fmt::format("layouts[{}].cells[{}].spawnWeaponType", i, j),
                    fmt::format("weapons.json has no '{}' record", kWeaponTypeNames.Name(c.spawnWeaponType)));
            }
            // Looks for a perk record by type; an empty perk list makes none_of true, so any
            // configured perk gear is then refused.
            if (c.spawnGearType == GearType::Perk &&
                std::none_of(perks.perks.begin(), perks.perks.end(),
                             [&](const PerkData& p) { return p.perkType == c.spawnPerkType; })) {
                return fail(
                    fmt::format("layouts[{}].cells[{}].spawnPerkType", i, j),
                    fmt::format("perks.json has no '{}' record", kPerkTypeNames.Name(c.spawnPerkType)));
            }
        }
    }
    return true;
}

}  // namespace game
