/*
 * Runs the daily missions: it fills the slots from templates or random rolls, counts game events
 * towards them and pays their rewards. InitMissions compares the stored reset time with the clock
 * and either creates a new set or loads the saved one. After that InvokeMission feeds events to
 * the slots of the matching kind, and ClaimReward pays a completed slot once. The slots live in
 * slots_ and are mirrored to preferences under keys that end in the slot number. Those writes are
 * flushed only at certain points, such as a new set or a claim.
 */
#include "game/retention/mission_types.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/battle/catalogue_types.h"
#include "game/content/game_content.h"
#include "game/core/game_services.h"
#include "game/economy/coin_manager_global.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr const char* kResetTimeKey = "DailyMissionResetTime";
constexpr const char* kWeeklyStartKey = "sysStringWeekly";
constexpr std::string_view kSoftName = "Soft";

// The kind has its own key form: slot 2 gives "ActivatedMissions_Soft_2", while SlotKey only
// appends the number, as in "RewardAmount2".
std::string SlotKindKey(int slot) {
    return fmt::format("ActivatedMissions_{}_{}", kSoftName, slot);
}
std::string SlotKey(std::string_view key, int slot) {
    return fmt::format("{}{}", key, slot);
}

// The fallback clock is static, so the returned reference stays valid after the call.
const engine::IClock& Clock(engine::Runtime& runtime) {
    if (GameServices* services = runtime.Find<GameServices>()) return services->Clock();
    static const engine::SystemClock system;
    return system;
}

// A stored moment that does not parse reads as none, so a damaged key means fresh missions.
std::optional<engine::DateTime> StoredMoment(const char* key) {
    const std::string text = engine::Prefs().GetString(key);
    if (text.empty()) return std::nullopt;
    auto moment = engine::DateTime::FromBinaryText(text);
    if (!moment) engine::Log::Warning("{} holds '{}', which is no moment; read as empty", key, text);
    return moment;
}

}  // namespace

float ActivatedMission::Fill() const {
    // The target check also prevents a division by zero. Progress may pass the target, so the
    // result is clamped: 13 of 10 gives 1.0.
    if (iscompleted || AssignedTarget <= 0) return 1.0f;
    return std::clamp(static_cast<float>(currentTarget) / static_cast<float>(AssignedTarget), 0.0f, 1.0f);
}

std::string ActivatedMission::ProgressText() const {
    // Prints the target twice because the raw count can overshoot; 13 of 10 reads "10/10".
    if (iscompleted) return fmt::format("{}/{}", AssignedTarget, AssignedTarget);
    return fmt::format("{}/{}", currentTarget, AssignedTarget);
}

// The content is copied on the first call and served from content_ afterwards.
const MissionsData& MissionTypes::Content() {
    if (!hasContent_) {
        if (const GameContent* content = GetRuntime().Find<GameContent>()) content_ = content->Missions();
        hasContent_ = true;
    }
    return content_;
}

// Seeds once from the clock's ticks, so rolls differ between sessions and later rolls continue the
// same sequence.
void MissionTypes::EnsureSeeded() {
    if (rngSeeded_) return;
    rngSeeded_ = true;
    const auto ticks = static_cast<std::uint64_t>(Clock(GetRuntime()).NowUtc().Ticks());
    rng_.Seed(engine::Random::DeriveSeed(ticks, "missions"));
}

int MissionTypes::IncomeMultiplier() const {
    return engine::Prefs().GetInt("IncomeMultiplier", 2);
}

// A difference of zero or less means the reset moment has passed or was never stored, and both
// lead to a fresh set. With midnight three hours ahead the result is 3 and the saved missions are
// loaded.
void MissionTypes::InitMissions() {
    missionsInitialized = true;
    if (hourDifference() <= 0) {
        ActivateMissions();
        resetDailyCount();
    } else {
        loadMissions();
    }
    // On the loading path this is what sets nextMissionDate; after ActivateMissions it reads back
    // the moment SaveTime has just stored.
    if (auto stored = StoredMoment(kResetTimeKey)) nextMissionDate = *stored;
    engine::Prefs().Flush();
}

double MissionTypes::hourDifference() {
    const auto stored = StoredMoment(kResetTimeKey);
    // Zero makes InitMissions treat a first start like an expired day.
    if (!stored) return 0;
    // Compared as instants, so a daylight-saving change between the two does not shift the answer.
    return (stored->ToUniversal() - Clock(GetRuntime()).NowUtc()).TotalHours();
}

// Counts down to the moment held in memory and turns negative once that moment has passed.
engine::TimeSpan MissionTypes::HoursLeftForNewMission() const {
    return nextMissionDate.ToUniversal() - Clock(GetRuntime()).NowUtc();
}

void MissionTypes::ActivateMissions() {
    for (auto& slot : slots_) {
        if (!slot) continue;
        slot->currentTarget = 0;
        slot->iscompleted = false;
        slot->claimedThisReward = false;
        WriteSlot(slot->index);
    }
    // ActivateInSlot writes by index without a range check, so all MaxSlots entries must exist
    // first.
    slots_.assign(MaxSlots, std::nullopt);
    for (int i = 0; i < MaxSlots; ++i) ActivateInSlot(i, GenerateNormalMission());
    SaveTime();
    saveActivatedMissions();
    engine::Prefs().Flush();
}

// Replaces the set without asking whether the day is over; the daily counters restart with it.
void MissionTypes::ActivateMissionsRV() {
    ActivateMissions();
    resetDailyCount();
}

// missionsCount_ is the index of the last template taken. With three templates and a count of 0,
// the next calls take templates 1 and 2, and later calls roll a random mission. ActivateMissions
// does not rewind it, so another set in the same session carries on from there.
CustomMissionsType MissionTypes::GenerateNormalMission() {
    const auto& templates = Content().templates;
    if (missionsCount_ + 1 < static_cast<int>(templates.size())) {
        ++missionsCount_;
        const CustomMissionsType& t = templates[static_cast<std::size_t>(missionsCount_)];
        return t.RandomTemplate ? RollTemplate() : t;
    }
    return RollTemplate();
}

// With weight 1, factor 2 and a roll of 1.3 the product is 2.6, which rounds up to 3. A kind
// beyond the table counts as weight 1. It draws from rng_ without seeding it, so RollTemplate
// calls EnsureSeeded first.
int MissionTypes::GetTarget(MissionTypesEnum kind, int levelfactor) {
    const auto& table = Content().missionTypes;
    const auto i = static_cast<std::size_t>(kind);
    const float weight = i < table.size() ? table[i].Weight : 1.0f;
    const float target = std::ceil(weight * static_cast<float>(levelfactor) * rng_.Range(0.4f, 2.0f));
    // A mission asking for nothing would be complete before anyone saw it.
    return std::max(1, static_cast<int>(target));
}

CustomMissionsType MissionTypes::RollTemplate() {
    EnsureSeeded();
    CustomMissionsType t;
    t.RandomTemplate = true;
    // This draw and the weapon draw below index an array directly, so both rely on the integer
    // Range leaving out its upper bound.
    t.missionIdToActivate = FavourableMissionIndices[static_cast<std::size_t>(
        rng_.Range(0, static_cast<int>(FavourableMissionIndices.size())))];
    const int income = IncomeMultiplier();
    // At the default multiplier of 2 this gives up to 3 * 16 = 48. The fraction is kept here and
    // dropped when the reward is claimed.
    t.rewardsCount = std::fabs(rng_.Range(0.0f, 3.0f) * static_cast<float>(income * 8));
    t.MissionTarget = GetTarget(t.missionIdToActivate, income);
    t.requiredWeapon = -1;
    if (t.missionIdToActivate == MissionTypesEnum::KillEnemiesWithWeapon) {
        static constexpr std::array<WeaponType, 4> kWeapons{WeaponType::Bullet, WeaponType::Arrow,
                                                            WeaponType::Rocket, WeaponType::IceBall};
        t.requiredWeapon = static_cast<int>(kWeapons[static_cast<std::size_t>(rng_.Range(0, 4))]);
    }
    t.name = FillName(t.missionIdToActivate, t.MissionTarget, t.requiredWeapon);
    engine::Log::Info("[RANDOM] Generated: {} | Target: {} | Reward: {}", t.name, t.MissionTarget,
                      t.rewardsCount);
    return t;
}

// Reads content_ directly, because a const method cannot call Content(); the caller must have
// loaded it, or the text falls back to the kind's enum name. Numbers go in before the weapon name,
// so an "x" inside a weapon's name is not turned into the target. With target 5, "Kill x" becomes
// "Kill 5".
std::string MissionTypes::FillName(MissionTypesEnum kind, int target, int weapon) const {
    const auto i = static_cast<std::size_t>(kind);
    std::string text = i < content_.missionTypes.size() ? content_.missionTypes[i].name
                                                        : std::string(kMissionTypesEnumNames.Name(kind));
    std::string out;
    const std::string number = std::to_string(target);
    for (char c : text) {
        if (c == 'x') {
            out += number;
        } else {
            out += c;
        }
    }
    if (weapon >= 0) {
        const std::string_view weaponName = kWeaponTypeNames.Name(static_cast<WeaponType>(weapon));
        // The search resumes behind the inserted name, so a name that itself contained "Weapon"
        // could not be replaced endlessly.
        for (std::size_t at = out.find("Weapon"); at != std::string::npos;
             at = out.find("Weapon", at + weaponName.size())) {
            out.replace(at, 6, weaponName);
        }
    }
    return out;
}

void MissionTypes::ActivateInSlot(int slot, const CustomMissionsType& t) {
    ActivatedMission m;
    m.index = slot;
    m.kind = t.missionIdToActivate;
    m.AssignedTarget = t.MissionTarget;
    m.RewardAmount = t.rewardsCount;
    m.requiredWeapon = t.requiredWeapon;
    // The text is rebuilt from the kind and not taken from the template's name. Names are not
    // saved, and loadMissions rebuilds them the same way, so a mission reads the same after a
    // restart.
    m.name = FillName(m.kind, m.AssignedTarget, m.requiredWeapon);
    slots_[static_cast<std::size_t>(slot)] = std::move(m);
}

// At 18:30 on a Monday this stores Tuesday 00:00 local time, both in memory and in preferences.
void MissionTypes::SaveTime() {
    // Calendar arithmetic on the local date: the coming midnight is a day on, whatever its length.
    const engine::DateTime today = Clock(GetRuntime()).NowLocal().Date();
    const engine::DateTime midnight = engine::DateTime::FromParts(today.Year(), today.Month(), today.Day(), 0,
                                                                  0, 0, engine::DateTimeKind::Local)
                                          .AddDays(1);
    nextMissionDate = midnight;
    engine::Prefs().SetString(kResetTimeKey, midnight.ToBinaryText());
    engine::Log::Info("Saving this date to prefs: {}", midnight.ToString());
}

// Saves the slot's numbers and flags but not its kind, which saveActivatedMissions writes. An
// empty slot leaves its keys untouched.
void MissionTypes::WriteSlot(int slot) {
    const auto& m = slots_[static_cast<std::size_t>(slot)];
    if (!m) return;
    auto& prefs = engine::Prefs();
    prefs.SetInt(SlotKey("Mission_CurrentTarget", slot), m->currentTarget);
    prefs.SetInt(SlotKey("Mission_AssignedTarget", slot), m->AssignedTarget);
    prefs.SetInt(SlotKey("Mission_Completed", slot), m->iscompleted ? 1 : 0);
    prefs.SetFloat(SlotKey("RewardAmount", slot), m->RewardAmount);
    prefs.SetInt(SlotKey("CrateRewardClaimed", slot), m->claimedThisReward ? 1 : 0);
    if (m->requiredWeapon >= 0) {
        prefs.SetInt(SlotKey("Mission_WeaponType", slot), m->requiredWeapon);
    } else {
        // A weapon left over from an earlier mission in this slot would otherwise be loaded as a
        // requirement of the new one.
        prefs.DeleteKey(SlotKey("Mission_WeaponType", slot));
    }
}

void MissionTypes::saveActivatedMissions() {
    // Not flushed here: a battle reports every kill, and the screen change after it commits them.
    auto& prefs = engine::Prefs();
    for (int i = 0; i < MaxSlots; ++i) {
        const auto& m = slots_[static_cast<std::size_t>(i)];
        if (m) prefs.SetInt(SlotKindKey(i), static_cast<int>(m->kind));
    }
    for (int i = 0; i < MaxSlots; ++i) WriteSlot(i);
}

void MissionTypes::loadMissions() {
    // Called for its loading effect alone, since FillName below uses content_ as it finds it.
    Content();
    slots_.assign(MaxSlots, std::nullopt);
    auto& prefs = engine::Prefs();
    for (int i = 0; i < MaxSlots; ++i) {
        const int kind = prefs.GetInt(SlotKindKey(i), -1);
        // The default of -1 marks a slot that was never saved; it stays empty.
        if (kind < 0) continue;
        if (kind >= static_cast<int>(kMissionKindCount)) {
            engine::Log::Warning("Mission slot {} holds the unknown kind {}; left empty", i, kind);
            continue;
        }
        ActivatedMission m;
        m.index = i;
        m.kind = static_cast<MissionTypesEnum>(kind);
        m.currentTarget = prefs.GetInt(SlotKey("Mission_CurrentTarget", i));
        m.AssignedTarget = prefs.GetInt(SlotKey("Mission_AssignedTarget", i));
        m.iscompleted = prefs.GetInt(SlotKey("Mission_Completed", i)) != 0;
        m.RewardAmount = prefs.GetFloat(SlotKey("RewardAmount", i));
        m.claimedThisReward = prefs.GetInt(SlotKey("CrateRewardClaimed", i)) != 0;
        m.requiredWeapon = prefs.GetInt(SlotKey("Mission_WeaponType", i), -1);
        m.name = FillName(m.kind, m.AssignedTarget, m.requiredWeapon);
        slots_[static_cast<std::size_t>(i)] = std::move(m);
    }
}

// Each valid event adds to the running total of its kind and is announced, whether or not a slot
// wants it. Slots of the same kind all advance from one event, and preferences are written only
// when at least one slot has that kind.
void MissionTypes::InvokeMission(MissionTypesEnum missiontype, int count, std::optional<int> context,
                                 bool bypassactive) {
    (void)bypassactive;
    // A negative value turns into a huge unsigned one, so the single comparison below rejects both
    // ends before progress_ is indexed.
    const auto i = static_cast<std::size_t>(missiontype);
    if (i >= kMissionKindCount) return;
    progress_[i] += count;
    OnMissionProgress.Raise(missiontype, count);
    bool listened = false;
    for (auto& slot : slots_) {
        if (!slot || slot->kind != missiontype) continue;
        listened = true;
        AddProgress(*slot, count, context);
    }
    if (listened) saveActivatedMissions();
}

void MissionTypes::AddProgress(ActivatedMission& m, int amount, std::optional<int> context) {
    // Completed missions stop counting, so OnmissionCompleted is raised once per mission. The
    // count keeps its overshoot: 9 plus 4 towards 10 stays at 13.
    if (m.iscompleted) return;
    // An empty context never equals a weapon number, so a mission tied to a weapon ignores events
    // that name none.
    if (m.requiredWeapon >= 0 && context != m.requiredWeapon) return;
    m.currentTarget += amount;
    MissionUpdated.Raise(m.index);
    if (m.currentTarget >= m.AssignedTarget) {
        m.iscompleted = true;
        OnmissionCompleted.Raise(m.index);
    }
    WriteSlot(m.index);
}

int MissionTypes::ClaimReward(int slot) {
    if (slot < 0 || slot >= MaxSlots) return 0;
    auto& m = slots_[static_cast<std::size_t>(slot)];
    // A second press finds the reward claimed and pays nothing.
    if (!m || !m->iscompleted || m->claimedThisReward) return 0;
    // The stored amount comes first, with the slot's own as the default. Fractions are dropped, so
    // 47.9 pays 47, and 0.7 pays 0 yet still uses up the claim.
    const int coins = static_cast<int>(
        std::trunc(engine::Prefs().GetFloat(SlotKey("RewardAmount", slot), m->RewardAmount)));
    // Set before the coins are added, so a claim triggered again from within AddCoins would return
    // 0.
    m->claimedThisReward = true;
    WriteSlot(slot);
    saveActivatedMissions();
    if (CoinManagerGlobal* wallet = CoinManagerGlobal::Instance()) {
        wallet->AddCoins(coins);
    } else {
        // Without a wallet instance the balance is changed through the static functions, so the
        // claim still pays.
        CoinManagerGlobal::SetCoins(CoinManagerGlobal::Coins() + coins);
    }
    // The claim mark and the coins commit together, so a kill in between can neither pay twice nor lose them.
    engine::Prefs().Flush();
    MissionUpdated.Raise(slot);
    return coins;
}

// The pointer leads into slots_ and must not be kept: ActivateMissions and loadMissions replace
// the entries. MissionContainer asks again on each refresh.
const ActivatedMission* MissionTypes::MissionAt(int slot) const {
    if (slot < 0 || slot >= MaxSlots) return nullptr;
    const auto& m = slots_[static_cast<std::size_t>(slot)];
    return m ? &*m : nullptr;
}

bool MissionTypes::AnyRewardWaiting() const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [](const auto& m) { return m && m->iscompleted && !m->claimedThisReward; });
}

void MissionTypes::AddMissionProgress(int k) {
    (void)k;
    auto& prefs = engine::Prefs();
    const int weekly = prefs.GetInt("WeeklyMissionFinishedCount") + 1;
    const int daily = prefs.GetInt("DailyMissionFinishedCount") + 1;
    prefs.SetInt("WeeklyMissionFinishedCount", weekly);
    prefs.SetInt("DailyMissionFinishedCount", daily);
    // The daily flag is set exactly on the third finish and the weekly one from the fifteenth on;
    // the reset methods clear them.
    if (daily == 3) prefs.SetInt("isDailyMissionCompleted", 1);
    if (weekly > 14) prefs.SetInt("isWeeklyMissionCompleted", 1);
}

void MissionTypes::resetDailyCount() {
    auto& prefs = engine::Prefs();
    prefs.SetInt("DailyMissionFinishedCount", 0);
    prefs.SetInt("isDailyMissionCompleted", 0);
    prefs.SetInt("DailyMissionClaimed", 0);
}

void MissionTypes::resetWeeklyCount() {
    auto& prefs = engine::Prefs();
    prefs.SetInt("WeeklyMissionFinishedCount", 0);
    prefs.SetInt("isWeeklyMissionCompleted", 0);
    prefs.SetInt("WeeklyMissionClaimed", 0);
    // This moment is the start from which daysDifference measures.
    prefs.SetString(kWeeklyStartKey, Clock(GetRuntime()).NowLocal().ToBinaryText());
}

double MissionTypes::daysDifference() {
    const auto stored = StoredMoment(kWeeklyStartKey);
    // With no week on record, 8 stands for more than seven days having passed.
    if (!stored) return 8;
    engine::Log::Info("oldDate: {}", stored->ToString());
    return (Clock(GetRuntime()).NowUtc() - stored->ToUniversal()).TotalDays();
}

int MissionTypes::DailyMissionFinishedCount() const {
    return engine::Prefs().GetInt("DailyMissionFinishedCount");
}
int MissionTypes::WeeklyMissionFinishedCount() const {
    return engine::Prefs().GetInt("WeeklyMissionFinishedCount");
}
bool MissionTypes::isActive() const {
    return engine::Prefs().GetInt("MissionsUnlocked") != 0;
}

}  // namespace game
