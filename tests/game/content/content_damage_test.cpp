// Damaged content as a player's editor or a bad copy would leave it: every real content file is damaged
// in every way of a table (each required field deleted, each field of the wrong type, numbers out of
// range, unknown names, duplicates, unknown fields, truncation, empty, not a file, too large, a
// byte-order mark) and start-up must refuse each damage with one line naming the file and the field.
#include "game/battle/catalogue_types.h"
#include "game/battle/character_types.h"
#include "game/battle/wave_data.h"
#include "game/content/game_content.h"
#include "tests/game/game_test_support.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace game {
namespace {

using nlohmann::json;
using testing::GameTest;

// "weapons[3].GearSprites[0]" -> "/weapons/3/GearSprites/0".
json::json_pointer Pointer(const std::string& path) {
    std::string out;
    std::string part;
    for (char c : path) {
        if (c == '.' || c == '[') {
            if (!part.empty()) out += "/" + part;
            part.clear();
        } else if (c != ']') {
            part += c;
        }
    }
    if (!part.empty()) out += "/" + part;
    return json::json_pointer(out);
}

// Every field path in the document; of each array only the first and the last element, whose shape
// stands for the others.
void Walk(const json& node, const std::string& path, std::vector<std::string>& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            const std::string p = path.empty() ? key : path + "." + key;
            out.push_back(p);
            Walk(value, p, out);
        }
    } else if (node.is_array() && !node.empty()) {
        std::set<std::size_t> picks{0, node.size() - 1};
        for (std::size_t i : picks) {
            const std::string p = path + "[" + std::to_string(i) + "]";
            out.push_back(p);
            Walk(node[i], p, out);
        }
    }
}

bool IsEnumName(const std::string& text) {
    auto in = [&](const auto& names) { return names.Parse(text).has_value(); };
    return in(kWeaponTypeNames) || in(kWeaponTierNames) || in(kBulletEffectTypeNames) ||
           in(kTargetTypeNames) || in(kPerkTypeNames) || in(kCharacterTypeNames) || in(kCharacterTeamNames) ||
           in(kCombatTypeNames) || in(kGearSelectionTypeNames) || in(kGearTypeNames);
}

// A value of a kind the field never takes.
json WrongType(const json& v) {
    if (v.is_string()) return 12345;
    if (v.is_number()) return std::string("12");  // a number given as text
    if (v.is_boolean()) return std::string("true");
    if (v.is_array()) return json::object();
    return json::array();
}

struct Damage {
    std::string file;  // inside the content folder
    std::string what;
    std::string field;  // the field the refusal must name; empty for faults of the whole file
    std::string bytes;  // the damaged file, unless `op` is set
    std::function<void(const std::filesystem::path&)> op;  // damages the file in place instead
    bool starts = false;                                   // a damage the game must take in its stride
};

class ContentDamageTest : public GameTest, public ::testing::WithParamInterface<ContentFile> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        dir = dataDir.Path() / "content";
        std::filesystem::copy(testing::SourceData(), dir, std::filesystem::copy_options::recursive);
    }
    std::string Read(const std::string& file) const {
        std::ifstream in(dir / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<Damage> DamagesOf(const ContentFile& f) const {
        std::vector<Damage> out;
        const std::string file(f.path);
        const std::string original = Read(file);
        const json doc = json::parse(original);
        auto edited = [&](const std::string& what, const std::string& field,
                          const std::function<void(json&)>& edit) {
            json copy = doc;
            edit(copy);
            out.push_back({file, what, field, copy.dump(2), {}, false});
        };

        std::vector<std::string> paths;
        Walk(doc, "", paths);
        const std::set<std::string> walked(paths.begin(), paths.end());

        // Each required field deleted: the reader says which fields it requires when asked.
        std::vector<std::string> required;
        ContentRecords scratch;
        std::string field, why;
        EXPECT_TRUE(ReadContentText(f.kind, original, scratch, field, why, &required)) << file << ": " << why;
        std::set<std::string> seen;
        for (const std::string& p : required) {
            if (!walked.count(p) || !seen.insert(p).second) continue;
            edited("delete required " + p, p, [&](json& d) {
                const auto ptr = Pointer(p);
                d[ptr.parent_pointer()].erase(ptr.back());
            });
        }
        for (const std::string& p : paths) {
            const json& value = doc[Pointer(p)];
            edited("wrong type of " + p, p, [&](json& d) { d[Pointer(p)] = WrongType(value); });
            if (value.is_number()) {
                edited("far below the range of " + p, p, [&](json& d) { d[Pointer(p)] = -1000000000; });
                edited("far above the range of " + p, p, [&](json& d) { d[Pointer(p)] = 1000000000000LL; });
            }
            if (value.is_string() && IsEnumName(value.get<std::string>())) {
                edited("unknown name in " + p, p, [&](json& d) { d[Pointer(p)] = "NoSuchName"; });
            }
            if (value.is_object()) {
                edited("unknown field in " + p, p + ".bogusField",
                       [&](json& d) { d[Pointer(p)]["bogusField"] = 1; });
            }
        }
        if (doc.is_object()) {
            edited("unknown top-level field", "bogusField", [](json& d) { d["bogusField"] = 1; });
        }
        // Duplicate types in the catalogues and their default lists.
        for (const auto& [list, typeField] : {std::pair<std::string, std::string>{"weapons", "weaponType"},
                                              {"perks", "perkType"},
                                              {"enemyItems", "characterType"}}) {
            if (!doc.contains(list)) continue;
            const std::string p = list + "[1]." + typeField;
            edited("duplicate " + typeField, p,
                   [&](json& d) { d[list][1][typeField] = d[list][0][typeField]; });
            edited("duplicate entry of " + list, list + "[1]." + typeField,
                   [&](json& d) { d[list].insert(d[list].begin() + 1, d[list][0]); });
        }
        // The board layouts' own faults: a cell id twice, a lock whose key another layout holds, a link
        // the neighbour does not return.
        if (f.kind == ContentKind::Boards) {
            edited("duplicate cell id", "layouts[0].cells[1].id",
                   [](json& d) { d["layouts"][0]["cells"][1]["id"] = d["layouts"][0]["cells"][0]["id"]; });
            edited("shared lock", "layouts[1].lockers[0].lockerIndex", [](json& d) {
                d["layouts"][1]["lockers"][0]["lockerIndex"] = d["layouts"][0]["lockers"][0]["lockerIndex"];
            });
            edited("one-sided link", "layouts[0].cells[0].links.right", [](json& d) {
                d["layouts"][0]["cells"][0]["links"] = {{"right", d["layouts"][0]["cells"][1]["id"]}};
                d["layouts"][0]["cells"][1]["links"] = json::object();
            });
        }
        if (doc.contains("defaultUnlocked") && !doc["defaultUnlocked"].empty()) {
            const std::string p = "defaultUnlocked[" + std::to_string(doc["defaultUnlocked"].size()) + "]";
            edited("duplicate default", p,
                   [](json& d) { d["defaultUnlocked"].push_back(d["defaultUnlocked"][0]); });
        }

        // Faults of the whole file.
        const std::string trimmed = original.substr(0, original.find_last_not_of(" \n\r\t") + 1);
        for (std::size_t cut :
             {trimmed.size() / 4, trimmed.size() / 2, trimmed.size() * 3 / 4, trimmed.size() - 1}) {
            out.push_back(
                {file, "truncated at " + std::to_string(cut), "", original.substr(0, cut), {}, false});
        }
        out.push_back({file, "empty", "", "", {}, false});
        out.push_back({file, "blank", "", " \n\t\n", {}, false});
        out.push_back({file, "no object", "", "[]", {}, false});
        out.push_back({file, "binary", "", std::string("\xFF\xFE\x00\x01garbage", 11), {}, false});
        out.push_back({file, "too large", "", original + std::string(4u * 1024u * 1024u, ' '), {}, false});
        out.push_back({file, "byte-order mark", "", "\xEF\xBB\xBF" + original, {}, true});
        out.push_back({file, "a folder", "", {}, [](const std::filesystem::path& p) {
                           std::filesystem::remove(p);
                           std::filesystem::create_directory(p);
                       }});
        // The shipped settings may be left out: their features then stay off.
        out.push_back({file,
                       "missing",
                       "",
                       {},
                       [](const std::filesystem::path& p) { std::filesystem::remove(p); },
                       f.kind == ContentKind::Settings});
        return out;
    }

    std::filesystem::path dir;
};

// One test per file kind, so that the kinds run side by side.
TEST_P(ContentDamageTest, EveryDamageStopsStartUpWithALineNamingFileAndField) {
    StartRuntime();
    auto& content = runtime->Get<GameContent>();
    const ContentFile& f = GetParam();
    const std::filesystem::path path = dir / f.path;
    const std::string original = Read(std::string(f.path));
    int tried = 0, refused = 0, started = 0;
    for (const Damage& d : DamagesOf(f)) {
        SCOPED_TRACE(d.file + ": " + d.what);
        if (d.op) {
            d.op(path);
        } else {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << d.bytes;
        }
        engine::LogCapture log;
        const bool loaded = content.Load(dir);
        ++tried;
        loaded ? ++started : ++refused;
        EXPECT_EQ(loaded, d.starts);
        if (!loaded) {
            ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
            const std::string line = log.Lines().back().text;
            EXPECT_EQ(line.rfind("Content: " + path.string() + ": ", 0), 0u) << line;
            if (!d.field.empty()) {
                EXPECT_NE(line.find("field '" + d.field + "': "), std::string::npos) << line;
            }
        }
        std::filesystem::remove_all(path);
        std::ofstream(path, std::ios::binary) << original;
    }
    EXPECT_TRUE(content.Load(dir)) << "the content is whole again";
    // The figures of this run, for whoever tunes the content or the reader.
    std::cout << "damaged " << f.path << ": tried " << tried << ", refused " << refused << ", started "
              << started << "\n";
    RecordProperty("tried", tried);
    RecordProperty("refused", refused);
    RecordProperty("started", started);
    // What starts: the file with a byte-order mark, and the shipped settings left out.
    EXPECT_EQ(started, f.kind == ContentKind::Settings ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Files, ContentDamageTest, ::testing::ValuesIn(kContentFiles),
                         [](const ::testing::TestParamInfo<ContentFile>& info) {
                             std::string name;
                             for (char c : info.param.path) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

}  // namespace
}  // namespace game
