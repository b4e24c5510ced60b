// data/streak.json: the shipped seven days read, and a damaged file is refused with the field named.
#include "game/content/game_content.h"
#include "tests/game/game_test_support.h"

#include <fstream>
#include <sstream>

namespace game {
namespace {

// Feeds streak text straight to ReadContentText, with no runtime started: first the shipped file,
// then small damaged documents. The helper fixes the content kind; the records come back through
// one argument, and on a refusal the field path and the reason through the two strings.
bool Read(const std::string& text, ContentRecords& out, std::string& field, std::string& why) {
    return ReadContentText(ContentKind::Streak, text, out, field, why);
}

TEST(StreakContentTest, TheShippedStreakHasSevenDaysOfADayEach) {
    std::ifstream in(testing::SourceData() / "streak.json");
    std::stringstream text;
    text << in.rdbuf();
    ContentRecords records;
    std::string field, why;
    ASSERT_TRUE(Read(text.str(), records, field, why)) << field << ": " << why;
    // Fatal on a mismatch, because days.back() below is undefined on an empty list.
    ASSERT_EQ(records.streak.days.size(), 7u);
    EXPECT_EQ(records.streak.dayLengthHours, 24.0f);
    EXPECT_EQ(records.streak.days.back().rewardType, RewardType::UnlockWeapons);
}

TEST(StreakContentTest, ADamagedStreakIsRefusedNamingTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Besides bad values, the table covers a missing list, an empty list and, in the last row, a
    // key the reader does not know: "coins" is refused by name, not ignored.
    const Case cases[] = {
        {R"({"dayLengthHours": 24})", "days"},
        {R"({"dayLengthHours": 24, "days": []})", "days"},
        {R"({"dayLengthHours": 0, "days": [{"rewardType": "Coins"}]})", "dayLengthHours"},
        {R"({"dayLengthHours": 24, "days": [{"rewardType": "Gems"}]})", "days[0].rewardType"},
        {R"({"dayLengthHours": 24, "days": [{"rewardType": "Coins", "coinAmount": 0}]})",
         "days[0].coinAmount"},
        {R"({"dayLengthHours": 24, "days": [{"rewardType": "Diamonds", "diamondAmount": 0}]})",
         "days[0].diamondAmount"},
        {R"({"dayLengthHours": 24, "days": [{"rewardType": "UnlockWeapons", "weaponType": "Catapult"}]})",
         "days[0].weaponType"},
        {R"({"dayLengthHours": 24, "days": [{"rewardType": "Coins", "coins": 5}]})", "days[0].coins"},
    };
    for (const Case& c : cases) {
        // Records and strings are fresh for each case, so a field name left by the case before
        // cannot satisfy the check.
        ContentRecords records;
        std::string field, why;
        EXPECT_FALSE(Read(c.text, records, field, why)) << c.text;
        EXPECT_EQ(field, c.field) << c.text << " -> " << why;
        // Only the presence of a reason is required here; its wording is free to change.
        EXPECT_FALSE(why.empty()) << c.text;
    }
}

}  // namespace
}  // namespace game
