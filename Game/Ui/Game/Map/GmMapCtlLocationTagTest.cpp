// Location icon sets: one case per rule of the tables, the lists' table
// against its layouts, and the state read from a made-up game.
#include "Game/Ui/Game/Map/GmMapCtlLocationTag.h"

#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using T = GmMapImageToken;
// One past the last real list, since the list table below runs from 0 to this count. It stands in
// the list slot of tokens that take no picture from a list.
constexpr uint32_t O = LOCATION_IMAGE_LISTS;

// Only the list is required: L(7) is picture 0 of list 7 at rest, while L(2, 2, 1) is picture 2 of
// list 2, pulsing.
T L(uint32_t list, uint32_t image = 0, uint32_t pulse = 0) {
    return {IMAGE_TOKEN_TYPE_LIST, list, image, pulse};
}
// The list slot is a plain 0 here, not O, and it is compared too, so a solid token must come back
// with exactly that. Image is 1 in the hovered cases and 0 in the others.
T Solid(uint32_t image = 0) {
    return {IMAGE_TOKEN_TYPE_SOLID, 0, image, 0};
}
// Owner fills are expected only in some region 2 cases with owner 0 or 1, as a pair with the
// background first. Owner 4 means no owner, and no case with it expects them.
const T kBack = {IMAGE_TOKEN_TYPE_OWNER_FILL_BACKGROUND, O, 0, 0};
const T kEmblem = {IMAGE_TOKEN_TYPE_OWNER_FILL_EMBLEM, O, 0, 0};

// Filled by position, so a field added or moved here or in the state shifts the meaning of the
// rows below.
struct Case {
    const char* what;
    MapId map;
    // For example {0, 5, 0, false, 3, true, true, false, 4} is region kind 0, type 5, no flags,
    // normal mode, d 3, in A and B but not H, no owner.
    GmMapLocationState state;  // region, type, flags, hard, d, A, B, H, owner
    bool compact, hover;
    // Order counts as well as content: the same tokens in another order fail.
    std::vector<T> expected;
};

// Flattens a set to one string, so a failure prints both sets in full. L(4, 1) ends in ",4,1,0}"
// after its type, and an empty set gives an empty string, which is what the "nothing" cases
// compare.
std::string Text(const std::vector<T>& tokens) {
    std::string out;
    for (const T& t : tokens)
        out += "{" + std::to_string(t.imageTokenType) + "," + std::to_string(t.imageListIndex) + "," +
               std::to_string(t.imageIndex) + "," + std::to_string(t.pulse) + "}";
    return out;
}

TEST(GmMapLocationIcons, EveryRuleChoosesItsTokens) {
    // Rows also pin which rule wins. Flag 0x10000 gives L(4, 1) even when compact, and a compact
    // region 2 mission gets the generic pair L(1, 2), L(2, 2, 1) in spite of its owner. When
    // hovered, only the last token takes image 1: "mission done" gives L(9), then L(7, 1). In
    // region kinds 2, 4 and 5 a mission's d adds pictures: region 4 with d 3 gives L(30) and three
    // more, while d 0 gives L(30) and the pulsing L(24, 0, 1).
    const Case cases[] = {
        // Special pictures.
        {"special 374", 374, {0, 5, 0x8000000, false, 0, false, false, false, 4}, false, true, {L(25), L(26, 1)}},
        {"special 383 compact", 383, {0, 5, 0x8000000, false, 0, false, false, false, 4}, true, false,
         {L(27), L(28)}},
        {"special 757", 757, {2, 5, 0x8000000, false, 0, false, false, false, 4}, true, true, {L(46, 1)}},
        {"special other", 30, {0, 5, 0x8000000, false, 0, false, false, false, 4}, false, true, {Solid(1)}},
        {"kind past 5", 30, {6, 5, 0, false, 0, false, false, false, 4}, false, false, {Solid()}},
        // Generic rules.
        {"flag 16", 30, {0, 5, 0x10000, false, 0, false, false, false, 4}, true, true, {L(4, 1)}},
        {"compact type 6 map 7", 7, {0, 6, 0, false, 0, false, false, false, 4}, true, false, {L(1, 2)}},
        {"compact type 5 open", 7, {0, 5, 0, false, 0, false, false, false, 4}, true, false, {L(1, 2), L(2, 2, 1)}},
        {"compact type 4", 9, {1, 4, 0, false, 0, false, false, false, 4}, true, false, {L(1, 15)}},
        {"compact type 13", 12, {3, 13, 0, false, 0, false, false, false, 4}, true, false, {L(1, 7)}},
        {"compact type 12", 11, {0, 12, 0, false, 0, false, false, false, 4}, true, false, {L(1, 11)}},
        {"compact type 3: nothing", 11, {0, 3, 0, false, 0, false, false, false, 4}, true, false, {}},
        {"town", 30, {0, 1, 0, false, 0, false, false, false, 4}, false, true, {L(11, 1)}},
        {"type 2 normal: nothing", 30, {0, 2, 0, false, 0, false, false, false, 4}, false, false, {}},
        {"type 2 hard in H", 30, {0, 2, 0, true, 0, false, false, true, 4}, false, false, {L(49, 0)}},
        {"type 2 hard", 30, {0, 2, 0, true, 0, false, false, false, 4}, false, false, {L(49, 1)}},
        {"type 4", 30, {0, 4, 0, false, 0, false, false, false, 4}, false, false, {L(0)}},
        {"mission open", 30, {0, 5, 0, false, 0, false, false, false, 4}, false, false, {L(7), L(8, 0, 1)}},
        {"mission done", 30, {0, 5, 0, false, 1, true, false, false, 4}, false, true, {L(9), L(7, 1)}},
        {"mission with bonus", 30, {0, 5, 0, false, 3, true, true, false, 4}, false, false, {L(10), L(9), L(7)}},
        {"hard with bonus", 30, {0, 5, 0, true, 3, true, true, false, 4}, false, true, {L(53), L(52), L(55, 1)}},
        {"hard done", 30, {0, 5, 0, true, 1, true, false, false, 4}, false, false, {L(52), L(50)}},
        {"hard open", 30, {0, 5, 0, true, 0, false, false, false, 4}, false, false, {L(50), L(51, 0, 1)}},
        {"kind 1 mission never pulses", 30, {1, 5, 0, false, 0, false, false, false, 4}, false, false, {L(7)}},
        {"type 10", 30, {0, 10, 0, false, 0, false, false, false, 4}, false, false, {L(12)}},
        {"type 11", 30, {0, 11, 0, false, 0, false, false, false, 4}, false, false, {L(5)}},
        {"type 13", 30, {0, 13, 0, false, 0, false, false, false, 4}, false, false, {L(13)}},
        {"type 17 done", 30, {0, 17, 0, false, 0, true, false, false, 4}, false, false, {L(47, 1)}},
        {"type 18 hard", 30, {0, 18, 0, true, 0, false, false, false, 4}, false, false, {L(57, 0)}},
        {"type 19", 30, {0, 19, 0, false, 0, false, false, false, 4}, false, false, {L(6)}},
        {"type 3", 30, {0, 3, 0, false, 0, false, false, false, 4}, false, true, {Solid(1)}},
        // Region kind 2.
        {"R2 town", 30, {2, 12, 0, false, 0, false, false, false, 0}, false, false, {L(21)}},
        {"R2 type 18 generic", 30, {2, 18, 0, false, 0, true, false, false, 0}, false, false, {L(48, 1)}},
        {"R2 contested d 2", 30, {2, 5, 0, false, 2, false, false, false, 1}, false, false,
         {L(16), kBack, kEmblem, L(18), L(19)}},
        {"R2 contested hard d 0", 30, {2, 5, 0, true, 0, false, false, false, 1}, false, false,
         {kBack, kEmblem, L(51, 0, 1), L(50)}},
        {"R2 hard d 3", 30, {2, 6, 0, true, 3, false, false, false, 4}, false, false, {L(52), L(53), L(54), L(55)}},
        {"R2 open normal", 30, {2, 6, 0, false, 0, false, false, false, 4}, false, false, {L(16), L(17, 0, 1)}},
        {"R2 type 7 owner", 30, {2, 7, 0, false, 0, false, false, false, 0}, false, false, {L(15), kBack, kEmblem}},
        {"R2 type 10", 30, {2, 10, 0, false, 0, false, false, false, 4}, false, false, {L(22)}},
        {"R2 type 13", 30, {2, 13, 0, false, 0, false, false, false, 1}, false, false, {L(23), kBack, kEmblem}},
        {"R2 other", 30, {2, 4, 0, false, 0, false, false, false, 4}, false, false, {Solid()}},
        {"R2 compact uses generic", 7, {2, 6, 0, false, 0, false, false, false, 1}, true, false,
         {L(1, 2), L(2, 2, 1)}},
        // Region kind 4.
        {"R4 type 1", 30, {4, 1, 0, false, 0, false, false, false, 4}, false, true, {L(34, 1)}},
        {"R4 mission d 3", 30, {4, 5, 0, false, 3, false, false, false, 4}, false, false,
         {L(30), L(31), L(32), L(33)}},
        {"R4 mission open", 30, {4, 5, 0, false, 0, false, false, false, 4}, false, false, {L(30), L(24, 0, 1)}},
        {"R4 hard open", 30, {4, 5, 0, true, 0, false, false, false, 4}, false, false, {L(51, 0, 1), L(50)}},
        {"R4 type 9", 30, {4, 9, 0, false, 0, false, false, false, 4}, false, false, {L(29)}},
        {"R4 type 10", 30, {4, 10, 0, false, 0, false, false, false, 4}, false, false, {L(35)}},
        {"R4 type 13", 30, {4, 13, 0, false, 0, false, false, false, 4}, false, false, {L(36)}},
        {"R4 other", 30, {4, 7, 0, false, 0, false, false, false, 4}, false, false, {Solid()}},
        // Region kind 5.
        {"R5 mission d 1", 30, {5, 5, 0, false, 1, false, false, false, 4}, false, false, {L(39), L(40)}},
        {"R5 hard d 3", 30, {5, 5, 0, true, 3, false, false, false, 4}, false, false,
         {L(52), L(53), L(54), L(55)}},
        {"R5 type 8", 30, {5, 8, 0, false, 0, false, false, false, 4}, false, false, {L(37)}},
        {"R5 type 9", 30, {5, 9, 0, false, 0, false, false, false, 4}, false, false, {L(38)}},
        {"R5 type 10", 30, {5, 10, 0, false, 0, false, false, false, 4}, false, false, {L(43)}},
        {"R5 type 13", 30, {5, 13, 0, false, 0, false, false, false, 4}, false, false, {L(44)}},
        {"R5 type 1", 30, {5, 1, 0, false, 0, false, false, false, 4}, false, false, {Solid()}},
    };
    for (const Case& c : cases) {
        // A new vector for each case, so no tokens carry over from the one before.
        std::vector<T> tokens;
        GmMapLocationImageSet(c.map, c.state, c.compact, c.hover, &tokens);
        // EXPECT rather than ASSERT, so one run reports every failing row by its label.
        EXPECT_EQ(Text(tokens), Text(c.expected)) << c.what;
    }
}

// Every list's picture count fits its art, and lists that share art share
// its pictures' size.
TEST(GmMapLocationIcons, TheListsFitTheirLayouts) {
    for (uint32_t i = 0; i < LOCATION_IMAGE_LISTS; ++i) {
        const GmMapImageListInfo& list = GmMapGetImageListInfo(i);
        // ASSERT, because the next line uses this value as an index.
        ASSERT_LT(list.layout, LOCATION_IMAGE_LAYOUTS) << i;
        const GmMapImageLayout& layout = GmMapGetImageLayout(list.layout);
        // Columns times rows: art of 256 x 128 with pictures of 64 x 64 holds 4 * 2 = 8. Both
        // picture sizes must be nonzero, as they are divisors.
        const uint32_t fit = (layout.artDims.x / layout.imgDims.x) * (layout.artDims.y / layout.imgDims.y);
        // Art may have spare cells, but a larger count would place the last pictures outside it.
        EXPECT_LE(layout.images, fit) << i;
        EXPECT_LE(layout.anchorX, layout.imgDims.x) << i;
        EXPECT_LE(layout.anchorY, layout.imgDims.y) << i;
        EXPECT_TRUE(list.texOp == 7 || list.texOp == 4) << i;
        // Compares two conditions, so it holds both ways: a DXTL list must use 4, and any other
        // list must use 7, except 17, 26 and 28, which use 4 whatever their format.
        EXPECT_EQ(list.texOp == 4, list.format == GR_FORMAT_DXTL || i == 17 || i == 26 || i == 28) << i;
    }
    // Exact values the loop can't check: it accepts any count that fits, and it looks at one list
    // at a time, so it would not notice lists 45 and 46 naming different files.
    EXPECT_EQ(GmMapGetImageLayout(2).images, 16u);
    EXPECT_EQ(GmMapGetImageListInfo(45).fileId, GmMapGetImageListInfo(46).fileId);
}

// The state of a location read from a made-up game: region, type (10 while
// locked), flags, owner, completion and sets.
TEST(GmMapLocationIcons, TheStateComesFromTheRecordAndTheCharacter) {
    // Static so that the captureless lambdas below can reach it. It therefore outlives the test
    // body and is reset before use, in case the test is repeated in one process.
    static ConstMissionData record;
    record = {};
    record.world = 2;
    record.region = 2;
    record.type = 5;
    record.field10 = 5;
    record.field11 = 1;
    // One bit per map: 28 words of 32 bits cover ids 0 to 895. All bits are set again on each run
    // because the test clears one further down.
    static uint32_t unlocked[28];
    for (uint32_t& w : unlocked)
        w = 0xFFFFFFFFu;
    // Hooks go by position, so the nulls must keep their places. Only map 300 has a record.
    static const GmMapWorld world = {
        nullptr, nullptr, nullptr, nullptr, nullptr,
        [](const uint32_t** words, uint32_t* count) {
            *words = unlocked;
            *count = 28;
            return true;
        },
        nullptr, nullptr, nullptr,
        [](MapId map) -> const ConstMissionData* { return map == 300 ? &record : nullptr; },
    };
    // The answers differ by argument to show what was asked: completion 2 comes only from a hard
    // query, and only set 1 holds the map, so inB is true and inA false.
    static const GmMapLocationWorld location = {
        nullptr,
        [] { return true; },
        [](MapId, bool hard) { return hard ? 2u : 0u; },
        [](MapId, uint32_t set) { return set == 1; },
    };
    // Both worlds must be installed before the first state is read.
    GmMapSetWorld(&world);
    GmMapSetLocationWorld(&location);
    GmMapLocationState s = GmMapGetLocationState(300);
    EXPECT_EQ(s.regionKind, 2u);
    EXPECT_EQ(s.type, 5u);
    EXPECT_TRUE(s.hard);
    EXPECT_EQ(s.completion, 2u);
    EXPECT_FALSE(s.inA);
    EXPECT_TRUE(s.inB);
    EXPECT_EQ(s.owner, 1u);
    // Map 300 is bit 12 of word 9, since 300 = 9 * 32 + 12. The hook hands out this same array, so
    // the next read sees the change, and type 10 replaces the record's 5.
    unlocked[300 / 32] &= ~(1u << (300 % 32));
    EXPECT_EQ(GmMapGetLocationState(300).type, 10u);  // locked behind another
    // No record for 301, so the region kind is all ones. That is past 5, and the image set falls
    // back to the plain solid token, as in the "kind past 5" case.
    EXPECT_EQ(GmMapGetLocationState(301).regionKind, 0xFFFFFFFFu);
    std::vector<T> tokens;
    GmMapLocationImageSet(301, GmMapGetLocationState(301), false, false, &tokens);
    EXPECT_EQ(Text(tokens), Text({Solid()}));
    // The installed pointers would otherwise stay in place for later tests. The checks above are
    // all EXPECTs, as a failed ASSERT would return before this cleanup.
    GmMapSetLocationWorld(nullptr);
    GmMapSetWorld(nullptr);
}

}  // namespace
