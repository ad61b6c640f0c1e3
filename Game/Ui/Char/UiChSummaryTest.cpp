/*
 * Tests the summary code in both directions: data blocks written and read back, and live values
 * merged into a summary. Sample supplies a filled summary and Live a set of live values, and the
 * tests alter single fields or bytes of these to reach each case. Damaged blocks are mostly made
 * by patching an encoded Sample, so the byte offsets used here depend on the record layout and
 * must follow it if it changes.
 */
#include "Game/Ui/Char/UiChSummary.h"

#include "Base/Rtl/ByteOrder.h"
#include "Game/Const/CharData.h"
#include "Game/Const/ConstMission.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The values differ from the defaults, so a field lost on the way through the codec shows. The key
// bytes run from 1 to 16 without a repeat, which also reveals swapped words, and the last item's
// extra fills a whole byte.
UiChSummary Sample() {
    UiChSummary s;
    s.appearance = CharDataAppearanceSet(3, 6) | CharDataAppearanceSet(1, 2);
    s.chapter = 4;
    for (unsigned i = 0; i < 16; ++i)
        s.locationKey[i] = static_cast<uint8_t>(i + 1);
    s.items = {{101, 7, 1}, {202, 8, 0}, {303, 9, 255}};
    s.level = 20;
    s.mapId = 248;
    s.locationCode = 0x12345678;
    s.pvp = 1;
    s.secondaryProfession = 5;
    s.flag14 = 1;
    return s;
}

// Compares field by field, so a failure names the field that differs.
void ExpectSame(const UiChSummary& a, const UiChSummary& b) {
    EXPECT_EQ(a.appearance, b.appearance);
    EXPECT_EQ(a.chapter, b.chapter);
    EXPECT_EQ(std::memcmp(a.locationKey, b.locationKey, 16), 0);
    EXPECT_EQ(a.items, b.items);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.mapId, b.mapId);
    EXPECT_EQ(a.locationCode, b.locationCode);
    EXPECT_EQ(a.pvp, b.pvp);
    EXPECT_EQ(a.secondaryProfession, b.secondaryProfession);
    EXPECT_EQ(a.flag14, b.flag14);
}

TEST(UiChSummary, EncodesTheDataBlockAndDecodesItBack) {
    std::vector<uint8_t> data;
    UiChSummaryEncode(Sample(), &data);
    // 37 fixed bytes and 5 for each of the three items, 52 in all.
    ASSERT_EQ(data.size(), 37u + 3 * 5);
    EXPECT_EQ(ByteGetLe16(data.data()), 6);
    EXPECT_EQ(ByteGetLe16(data.data() + 2), 248);          // map id
    EXPECT_EQ(ByteGetLe32(data.data() + 4), 0x12345678u);  // location code
    EXPECT_EQ(data[12], 1);                                // location key
    // One word packs five fields: chapter 4 from bit 0, level 20 from bit 4, PvP at bit 9,
    // secondary profession 5 from bit 10 and flag14 at bit 14. Together that is 4 + 320 + 512 +
    // 5120 + 16384 = 22340.
    EXPECT_EQ(ByteGetLe32(data.data() + 28), 4u | 20u << 4 | 1u << 9 | 5u << 10 | 1u << 14);
    UiChSummary back;
    // Starts as true, so the check below shows that the decoder itself cleared it.
    bool error = true;
    ASSERT_TRUE(UiChSummaryDecode(&back, static_cast<uint32_t>(data.size()), data.data(), &error));
    EXPECT_FALSE(error);
    ExpectSame(back, Sample());
    EXPECT_EQ(UiChSummaryGetPrimaryProfession(back), 6u);
    EXPECT_TRUE(UiChSummaryHasLocationKey(back));
}

TEST(UiChSummary, EightBytesCarryOnlyTheAppearanceAndOneZeroByteNoCharacter) {
    UiChSummary s;
    // The location starts away from its defaults, so the checks below see the reset and not merely
    // a fresh summary.
    s.mapId = 9;
    s.locationCode = 1;
    s.locationKey[3] = 1;
    // The appearance is the first four bytes, little-endian; the 0xFF bytes must leave no trace.
    const uint8_t eight[8] = {0x44, 0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(UiChSummaryDecode(&s, 8, eight, nullptr));
    EXPECT_EQ(s.appearance, 0x11223344u);
    EXPECT_EQ(s.chapter, 1u);
    EXPECT_EQ(s.mapId, 0u);
    EXPECT_EQ(s.locationCode, UI_CH_SUMMARY_LOCATION_CODE_DEFAULT);
    EXPECT_FALSE(UiChSummaryHasLocationKey(s));
    const uint8_t zero = 0;
    ASSERT_TRUE(UiChSummaryDecode(&s, 1, &zero, nullptr));
    EXPECT_EQ(s.appearance, 0u);
}

TEST(UiChSummary, BadBlocksAreNotDecodedAndReturnToDefaults) {
    std::vector<uint8_t> good;
    UiChSummaryEncode(Sample(), &good);
    std::vector<uint8_t> seven = good;
    seven[0] = 7;
    std::vector<uint8_t> sixItems = good;
    sixItems[32] = 6;
    // Forty bytes are fewer than the 53 this record calls for, so its version is recognised but
    // its entries cannot all be read.
    std::vector<uint8_t> threeShort(40, 0);
    threeShort[0] = 3;
    threeShort[32] = 5;  // 33 + 20 bytes needed
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool error;
    };
    // Only the version 3 case expects the error flag, because only there is the version an older
    // one; the others are plain failures.
    const Case kCases[] = {
        {"version 7", seven, false},
        {"six items", sixItems, false},
        {"one non-zero byte", {6}, false},
        {"version 3 short of its entries", threeShort, true},
    };
    for (const Case& c : kCases) {
        // Each case begins with a filled summary and with error set to the opposite of what is
        // expected, so an untouched value fails the checks.
        UiChSummary s = Sample();
        bool error = !c.error;
        EXPECT_FALSE(UiChSummaryDecode(&s, static_cast<uint32_t>(c.data.size()), c.data.data(), &error))
            << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(s.appearance, 0u) << c.name;
        EXPECT_EQ(s.chapter, 1u) << c.name;
        EXPECT_EQ(s.level, 0u) << c.name;
        EXPECT_EQ(s.mapId, 0u) << c.name;
        EXPECT_EQ(s.locationCode, UI_CH_SUMMARY_LOCATION_CODE_DEFAULT) << c.name;
        EXPECT_EQ(s.secondaryProfession, 0u) << c.name;
        EXPECT_FALSE(UiChSummaryHasLocationKey(s)) << c.name;
    }
}

TEST(UiChSummary, RecordWithADataLengthBeyondItsBlockIsRefused) {
    NetCharacterSummary record{};
    std::vector<uint8_t> data;
    UiChSummaryEncode(Sample(), &data);
    std::memcpy(record.summary, data.data(), data.size());
    record.summaryBytes = static_cast<uint32_t>(data.size());
    EXPECT_TRUE(UiChSummaryIsValid(record));
    // One more than the block holds. The data itself is unchanged and was valid just before, so
    // the length alone causes the refusal.
    record.summaryBytes = 65;
    EXPECT_FALSE(UiChSummaryIsValid(record));
    record.summaryBytes = 0xFFFFFFFF;
    EXPECT_FALSE(UiChSummaryIsValid(record));
}

TEST(UiChSummary, ItemBeyondTheCountIsZero) {
    UiChSummary s = Sample();
    uint32_t id, color, extra;
    ASSERT_TRUE(UiChSummaryGetItem(s, 2, &id, &color, &extra));
    EXPECT_EQ(id, 303u);
    EXPECT_EQ(extra, 255u);
    // Sample has three items, so 3 is the first index past the end.
    EXPECT_FALSE(UiChSummaryGetItem(s, 3, &id, &color, &extra));
    // The OR is zero only if all three outputs are, so values left from the call before would
    // show.
    EXPECT_EQ(id | color | extra, 0u);
}

UiChSummaryLive Live() {
    UiChSummaryLive live{};
    live.updateLocation = true;
    live.mapId = 900;  // beyond the tables: always stored
    live.locationCode = 0x41424344;
    live.locationKey[0] = 9;
    live.appearance = 0x1234;
    live.level = 3;
    live.items = {{1, 2, 3}};
    live.chapter = 2;
    return live;
}

TEST(UiChSummary, SetReportsAChangeOnceAndStoresPvpChapterOneAsZero) {
    UiChSummary s;
    UiChSummaryLive live = Live();
    EXPECT_TRUE(UiChSummarySet(&s, live));
    // The same live values again: nothing differs, so no change is reported.
    EXPECT_FALSE(UiChSummarySet(&s, live));
    EXPECT_EQ(s.mapId, 900u);
    EXPECT_EQ(s.locationKey[0], 9);
    // A difference in one field of one item is enough to count as a change.
    live.items[0].extra = 4;
    EXPECT_TRUE(UiChSummarySet(&s, live));
    live.pvp = 1;
    live.chapter = 1;
    EXPECT_TRUE(UiChSummarySet(&s, live));
    EXPECT_EQ(s.chapter, 0u);
    // Live still says chapter 1 while 0 is stored; the comparison has to use the mapped chapter
    // for this to be no change.
    EXPECT_FALSE(UiChSummarySet(&s, live));
    // Without a location update a moved location is no change.
    live.updateLocation = false;
    live.mapId = 901;
    EXPECT_FALSE(UiChSummarySet(&s, live));
    // The summary still has the map of the last stored location, not 901.
    EXPECT_EQ(s.mapId, 900u);
}

TEST(UiChSummary, MapsThatKeepTheLocationAreNotStored) {
    // MISSIONS stands for not found, since the loop's ids all lie below it. The loop keeps the
    // first id of each kind, and the two asserts end the test if either is absent.
    uint32_t keeping = MISSIONS, storing = MISSIONS;
    for (uint32_t id = 0; id < MISSIONS; ++id) {
        const ConstMissionData* map = ConstMissionGetClientData(id);
        if (map->flags & 0x400) {
            if (keeping == MISSIONS)
                keeping = id;
        } else if (storing == MISSIONS) {
            storing = id;
        }
    }
    ASSERT_LT(keeping, MISSIONS);
    ASSERT_LT(storing, MISSIONS);
    UiChSummary s;
    UiChSummaryLive live = Live();
    live.mapId = keeping;
    // Still a change, because appearance, level, chapter and items differ from the fresh summary;
    // only the location is held back.
    EXPECT_TRUE(UiChSummarySet(&s, live));
    EXPECT_EQ(s.mapId, 0u);
    EXPECT_EQ(s.locationCode, UI_CH_SUMMARY_LOCATION_CODE_DEFAULT);
    live.mapId = storing;
    // The other values were stored by the first call, so this change comes from the location
    // alone.
    EXPECT_TRUE(UiChSummarySet(&s, live));
    EXPECT_EQ(s.mapId, storing);
}

}  // namespace
