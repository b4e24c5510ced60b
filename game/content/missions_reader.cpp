/*
 * Fills the mission table and the templates from one JSON object. The table comes first and must
 * hold each kind once, at the position equal to its value; the templates are read only if the
 * table had no fault. Neither step returns a result: the first fault is kept in the reader's
 * error, where the caller has to look for it.
 */
#include "game/content/missions_reader.h"

#include "game/battle/catalogue_types.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr Need Req = Need::Required;
constexpr Need Opt = Need::Optional;

void ReadKinds(RecordReader& r, MissionsData& data) {
    r.ObjectArray("kinds", data.missionTypes, Req, kMissionKindCount, [&](RecordReader& k, Mission& m) {
        MissionTypesEnum kind{};
        k.Enum("kind", kind, kMissionTypesEnumNames, Req);
        m.index = static_cast<int>(kind);
        k.Text("name", m.name, Req, true);
        // A weight of 0 would ask for nothing and pay for it.
        k.Float("weight", m.Weight, Req, 0.01f, 1e5f);
    });
    // After a fault the array may be short or end in a half-read entry, so it is not examined
    // further.
    if (!r.Ok()) return;
    // The array read enforces only a minimum, so this is what refuses a table that is too long.
    if (data.missionTypes.size() != kMissionKindCount) {
        r.Fail(r.Path("kinds"),
               fmt::format("has {} entries, needs exactly {}", data.missionTypes.size(), kMissionKindCount));
        return;
    }
    // The kind's value is its position, so the table is in the kinds' order.
    for (std::size_t i = 0; i < data.missionTypes.size(); ++i) {
        // With the count already exact, this also rules out duplicates: a second entry of kind 0
        // at position 1 is refused.
        if (data.missionTypes[i].index != static_cast<int>(i)) {
            r.Fail(fmt::format("{}[{}].kind", r.Path("kinds"), i),
                   fmt::format(
                       "is {}, expected {} at this position",
                       kMissionTypesEnumNames.Name(static_cast<MissionTypesEnum>(data.missionTypes[i].index)),
                       kMissionTypesEnumNames.names[i]));
            return;
        }
    }
}

void ReadTemplates(RecordReader& r, MissionsData& data) {
    r.ObjectArray("templates", data.templates, Req, 0, [&](RecordReader& t, CustomMissionsType& m) {
        t.Bool("random", m.RandomTemplate, Req);
        // A random entry may hold no other field: the names below are never asked for, so the
        // array's closing check reports them as unknown.
        if (m.RandomTemplate) return;  // everything else is rolled when it is taken
        t.Enum("kind", m.missionIdToActivate, kMissionTypesEnumNames, Req);
        t.Int("target", m.MissionTarget, Req, 1, 1'000'000);
        t.Float("reward", m.rewardsCount, Req, 0.0f, 1e6f);
        WeaponType weapon{};
        // Presence is asked separately because an absent field leaves `weapon` at value 0, which
        // would otherwise be stored as a required weapon.
        const bool hasWeapon = t.Node().contains("weapon");
        t.Enum("weapon", weapon, kWeaponTypeNames, Opt);
        if (hasWeapon) m.requiredWeapon = static_cast<int>(weapon);
    });
}

}  // namespace

void ReadMissions(RecordReader& r, MissionsData& data) {
    ReadKinds(r, data);
    if (r.Ok()) ReadTemplates(r, data);
}

}  // namespace game
