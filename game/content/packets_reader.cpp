/*
 * Reads the make-up of a reward packet: the card count, then a range and a picture for each of
 * three rewards, then the chances of the five card kinds. Reads after a fault change nothing, so
 * the calls simply follow one another. The checks that compare values run only while the reader is
 * still without a fault.
 */
#include "game/content/packets_reader.h"

#include "game/art/icons.h"

#include <fmt/format.h>

namespace game {

namespace {

constexpr Need Req = Need::Required;
// Far beyond any sensible card, yet a pack of them cannot overflow a 32-bit balance by itself.
constexpr int kMaxAmount = 1'000'000;
constexpr float kMaxChance = 1000.0f;

// A card's picture is drawn from the icon glyphs.
void Icon(RecordReader& r, const char* name, std::string& out) {
    r.Text(name, out, Req, true);
    constexpr std::string_view kIcons = "icon/";
    if (!r.Ok()) return;
    // Searching at position 0 only makes this a prefix test. It must come first: it ensures the
    // text is long enough for the `substr` that cuts the prefix off.
    if (out.rfind(kIcons, 0) != 0 || !art::FindIconGlyph(std::string_view(out).substr(kIcons.size()))) {
        r.Fail(r.Path(name), "names no icon (\"icon/<glyph>\"): " + RecordReader::Quote(out));
    }
}

// Reads both ends of a range, each at least 1. Equal ends are allowed and give a fixed amount; 50
// for the minimum with 20 for the maximum is a fault reported on the maximum's field.
void Range(RecordReader& r, const char* minName, int& min, const char* maxName, int& max) {
    r.Int(minName, min, Req, 1, kMaxAmount);
    r.Int(maxName, max, Req, 1, kMaxAmount);
    if (r.Ok() && max < min) {
        r.Fail(r.Path(maxName), fmt::format("{} is below {} {}", max, minName, min));
    }
}

}  // namespace

void ReadPackets(RecordReader& r, PacketComposition& p) {
    r.Int("cardCount", p.cardCount, Req, 1, kMaxPacketCards);
    Range(r, "coinRewardMin", p.coinRewardMin, "coinRewardMax", p.coinRewardMax);
    Icon(r, "coinIcon", p.coinIcon);
    Range(r, "diamondRewardMin", p.diamondRewardMin, "diamondRewardMax", p.diamondRewardMax);
    Icon(r, "diamondIcon", p.diamondIcon);
    Range(r, "expRewardMin", p.expRewardMin, "expRewardMax", p.expRewardMax);
    Icon(r, "expIcon", p.expIcon);
    r.Float("chanceWeapon", p.chanceWeapon, Req, 0.0f, kMaxChance);
    r.Float("chancePerk", p.chancePerk, Req, 0.0f, kMaxChance);
    r.Float("chanceCoin", p.chanceCoin, Req, 0.0f, kMaxChance);
    r.Float("chanceDiamond", p.chanceDiamond, Req, 0.0f, kMaxChance);
    r.Float("chanceExp", p.chanceExp, Req, 0.0f, kMaxChance);
    if (r.Ok()) {
        // No chance is negative here, so the total is 0 only when all five are; they need not add
        // up to 1.
        const float total = p.chanceWeapon + p.chancePerk + p.chanceCoin + p.chanceDiamond + p.chanceExp;
        r.Check(total > 0.0f, "chanceWeapon", "every chance is 0: a card could roll no kind");
    }
}

}  // namespace game
