#include "game/content/streak_reader.h"

namespace game {

namespace {

constexpr Need Req = Need::Required;
constexpr Need Opt = Need::Optional;

void ReadDay(RecordReader& r, StreakDayConfig& day) {
    r.Int("dayNumber", day.dayNumber, Opt, 0, 1000);
    r.Enum("rewardType", day.rewardType, kRewardTypeNames, Req);
    r.Int("coinAmount", day.coinAmount, Opt, 0, 1'000'000);
    r.Int("diamondAmount", day.diamondAmount, Opt, 0, 1'000'000);
    r.Enum("weaponType", day.weaponType, kWeaponTypeNames, Opt);
    if (!r.Ok()) return;
    // A day the player comes back for must pay something when claimed.
    if (day.rewardType == RewardType::Coins)
        r.Check(day.coinAmount > 0, "coinAmount", "a Coins day needs an amount above 0");
    if (day.rewardType == RewardType::Diamonds)
        r.Check(day.diamondAmount > 0, "diamondAmount", "a Diamonds day needs an amount above 0");
}

}  // namespace

void ReadStreak(RecordReader& r, StreakData& data) {
    // Under an hour the streak would end between two starts of one sitting.
    r.Float("dayLengthHours", data.dayLengthHours, Req, 1.0f, 24.0f * 7.0f);
    r.ObjectArray("days", data.days, Req, 1, ReadDay);
}

}  // namespace game
