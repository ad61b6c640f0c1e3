/*
 * Checks the appearance writer and reader against fixed byte offsets and against each other.
 * Sample supplies a decoded appearance for the writer, while OldRecord lays out version 3, 4 and 5
 * bytes by hand, since the writer produces version 6 alone. The tests cover the written layout,
 * the masking of wide fields, round trips, the upgrade chain and the refusal of malformed input.
 * The literal offsets repeat the format on purpose of comparison, so a change of layout has to be
 * made here as well.
 */
#include "Game/Char/CharAppearance.h"

#include "Base/Rtl/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The wider fields get distinct values, so that two swapped fields show up in a comparison. Entry
// slots past the count stay zero, as the reader leaves them. The count must not exceed 5, the size
// of the arrays.
SummaryAppearance Sample(unsigned count) {
    SummaryAppearance a{};
    a.valueA = 0x00812345;
    a.kind = 9;
    a.valueB = 0x11111111;
    a.valueC = 0x22222222;
    a.valueD = 0x33333333;
    a.valueE = 0x44444444;
    a.count = count;
    for (unsigned i = 0; i < count; ++i) {
        a.compositeIds[i] = 0x1000 + i;
        a.colors[i] = 0xF00 + i;
        a.bytes[i] = 0x80 + i;
    }
    a.valueF = 31;
    a.valueG = 0xBEEF;
    a.valueH = 0x6E657762;
    a.flagI = 1;
    a.valueJ = 12;
    a.flagK = 1;
    return a;
}

// A record of an older version, built field by field.
std::vector<uint8_t> OldRecord(unsigned version, uint32_t a, unsigned count) {
    size_t entries = version == 3 ? 33 : 37;
    // The minimum of 37 matters for version 3 with no entries: 33 + 0 would be shorter than the
    // reader accepts.
    std::vector<uint8_t> r(std::max<size_t>(37, entries + 4 * count), 0);
    BytePutLe16(r.data(), static_cast<uint16_t>(version));
    BytePutLe16(r.data() + 2, 77);
    BytePutLe32(r.data() + 4, 0x6E657762);
    BytePutLe32(r.data() + 8, a);
    // Values B to E start four bytes later in version 3, behind the extra word.
    size_t b = version == 3 ? 16 : 12;
    if (version == 3) BytePutLe32(r.data() + 12, 0xDEADBEEF);  // dropped on upgrade
    for (unsigned i = 0; i < 4; ++i) BytePutLe32(r.data() + b + 4 * i, 0xA0 + i);
    // Kind 3, F 5, I 1 and J 2, with bit 14 left clear so that the version-4 upgrade can be seen
    // to set it.
    if (version != 3) BytePutLe32(r.data() + 28, 3 | 5 << 4 | 1 << 9 | 2 << 10);
    r[32] = static_cast<uint8_t>(count);
    for (unsigned i = 0; i < count; ++i) {
        BytePutLe16(r.data() + entries + 4 * i, static_cast<uint16_t>(500 + i));
        BytePutLe16(r.data() + entries + 4 * i + 2, static_cast<uint16_t>(600 + i));
    }
    return r;
}

TEST(CharAppearance, WritesTheVersionSixLayout) {
    std::vector<uint8_t> out{0xAA};  // appended after what is there
    ASSERT_TRUE(MissionCliWriteAppearance(Sample(2), &out));
    ASSERT_EQ(out.size(), 1u + 37 + 2 * 5);
    const uint8_t* r = out.data() + 1;
    EXPECT_EQ(out[0], 0xAA);
    EXPECT_EQ(ByteGetLe16(r), 6);
    EXPECT_EQ(ByteGetLe16(r + 2), 0xBEEF);
    EXPECT_EQ(ByteGetLe32(r + 4), 0x6E657762u);
    EXPECT_EQ(ByteGetLe32(r + 8), 0x00812345u);
    EXPECT_EQ(ByteGetLe32(r + 24), 0x44444444u);
    EXPECT_EQ(ByteGetLe32(r + 28), 9u | 31u << 4 | 1u << 9 | 12u << 10 | 1u << 14);
    EXPECT_EQ(r[32], 2);
    EXPECT_EQ(ByteGetLe32(r + 33), 0u);
    // Entry 1 starts at 37 + 5 = 42: id 0x1001 and color 0x0F01, low byte first, then the byte
    // 0x81.
    const uint8_t entry1[] = {0x01, 0x10, 0x01, 0x0F, 0x81};
    EXPECT_EQ(std::memcmp(r + 42, entry1, 5), 0);
}

TEST(CharAppearance, WriteMasksFieldsToTheirWidthsAndRefusesSixEntries) {
    SummaryAppearance a = Sample(0);
    a.kind = 0xFF;
    a.valueF = 0xFF;
    // The lowest bit of 2 is 0, so bit 9 is missing from the word expected below.
    a.flagI = 2;
    std::vector<uint8_t> out;
    ASSERT_TRUE(MissionCliWriteAppearance(a, &out));
    EXPECT_EQ(ByteGetLe32(out.data() + 28), 0xFu | 0x1Fu << 4 | 12u << 10 | 1u << 14);
    a.count = 6;
    out.clear();
    EXPECT_FALSE(MissionCliWriteAppearance(a, &out));
    EXPECT_TRUE(out.empty());
}

TEST(CharAppearance, RoundTripsEveryEntryCount) {
    for (unsigned count = 0; count <= 5; ++count) {
        SummaryAppearance in = Sample(count);
        std::vector<uint8_t> out;
        ASSERT_TRUE(MissionCliWriteAppearance(in, &out));
        // Left uninitialised: the comparison below holds only if the reader fills the whole
        // structure. It consists of 32-bit words without padding, so memcmp compares nothing but
        // fields.
        SummaryAppearance back;
        // Neither 0 nor 1, which shows that the reader stores a result.
        int upgraded = 7;
        ASSERT_EQ(MissionCliReadAppearance(out.data(), out.size(), &back, &upgraded), 1) << count;
        EXPECT_EQ(upgraded, 0);
        EXPECT_EQ(std::memcmp(&in, &back, sizeof(in)), 0) << count;
    }
}

TEST(CharAppearance, VersionThreeUpgradesWithKindFromValueA) {
    struct Case {
        uint32_t a;
        uint32_t kind;
    };
    // Bits 20 to 23 hold 8, 7, 6, 9 and 0: the two values that select kind 2, their neighbours on
    // both sides, and zero.
    const Case kCases[] = {{0x00800000, 2}, {0x00700000, 2}, {0x00600000, 1}, {0x00900000, 1}, {0, 1}};
    for (const Case& c : kCases) {
        std::vector<uint8_t> r = OldRecord(3, c.a, 2);
        SummaryAppearance out;
        int upgraded = 0;
        ASSERT_EQ(MissionCliReadAppearance(r.data(), r.size(), &out, &upgraded), 1) << c.a;
        EXPECT_EQ(upgraded, 1);
        EXPECT_EQ(out.kind, c.kind) << c.a;
        // Set by the step from 4 to 5, which a version-3 record also goes through.
        EXPECT_EQ(out.flagK, 1u);
        EXPECT_EQ(out.valueF, 0u);
        EXPECT_EQ(out.flagI, 0u);
        EXPECT_EQ(out.valueJ, 0u);
        EXPECT_EQ(out.valueA, c.a);
        EXPECT_EQ(out.valueB, 0xA0u);  // the extra word at 12 is dropped
        EXPECT_EQ(out.valueE, 0xA3u);
        EXPECT_EQ(out.valueG, 77u);
        EXPECT_EQ(out.count, 2u);
        EXPECT_EQ(out.compositeIds[1], 501u);
        EXPECT_EQ(out.colors[1], 601u);
        EXPECT_EQ(out.bytes[0], 0u);
        EXPECT_EQ(out.bytes[1], 0u);
    }
}

TEST(CharAppearance, VersionsFourAndFiveUpgradeWithoutTheFlag) {
    for (unsigned version : {4u, 5u}) {
        std::vector<uint8_t> r = OldRecord(version, 0x1234, 5);
        SummaryAppearance out;
        // Starts at 1, because the reader has to reset it for versions other than 3.
        int upgraded = 1;
        ASSERT_EQ(MissionCliReadAppearance(r.data(), r.size(), &out, &upgraded), 1) << version;
        EXPECT_EQ(upgraded, 0);
        EXPECT_EQ(out.kind, 3u);
        EXPECT_EQ(out.valueF, 5u);
        EXPECT_EQ(out.flagI, 1u);
        EXPECT_EQ(out.valueJ, 2u);
        // Version 4 has no bit 14 and gets it set; version 5 keeps its own.
        EXPECT_EQ(out.flagK, version == 4 ? 1u : 0u);
        EXPECT_EQ(out.count, 5u);
        EXPECT_EQ(out.compositeIds[4], 504u);
        EXPECT_EQ(out.colors[4], 604u);
        EXPECT_EQ(out.bytes[4], 0u);
    }
}

TEST(CharAppearance, RefusesMalformedRecords) {
    std::vector<uint8_t> five;
    ASSERT_TRUE(MissionCliWriteAppearance(Sample(5), &five));
    ASSERT_EQ(five.size(), 62u);
    std::vector<uint8_t> six = five;
    six[32] = 6;
    // Long enough for six entries (67 bytes), so the count itself must cause the refusal.
    six.resize(37 + 6 * 5);
    std::vector<uint8_t> seven = five;
    seven[0] = 7;
    std::vector<uint8_t> two = OldRecord(4, 0, 0);
    two[0] = 2;
    std::vector<uint8_t> shortThree = OldRecord(3, 0, 2);
    // One byte below the version-3 minimum of 37.
    shortThree.resize(36);
    std::vector<uint8_t> threeTooFewEntries = OldRecord(3, 0, 3);
    // 44 bytes pass that minimum but fall one short of three entries.
    threeTooFewEntries.resize(33 + 4 * 3 - 1);
    std::vector<uint8_t> threeSix = OldRecord(3, 0, 0);
    threeSix[32] = 6;
    // 57 bytes would hold six four-byte entries, so again the count is what is refused.
    threeSix.resize(33 + 24);
    std::vector<uint8_t> fourShort = OldRecord(4, 0, 2);
    fourShort.pop_back();
    // Needs no upgrade, so it reaches the reader's own header check with 36 bytes.
    std::vector<uint8_t> sixHeaderOnly(five.begin(), five.begin() + 36);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case kCases[] = {
        {"empty", {}},
        {"one byte", {6}},
        {"count 6", six},
        // 37 + 5 x 5 = 62: one byte short of five entries.
        {"count 5 in 61 bytes", std::vector<uint8_t>(five.begin(), five.end() - 1)},
        {"version 7", seven},
        {"version 2", two},
        {"version 0", std::vector<uint8_t>(40, 0)},
        {"version 3 of 36 bytes", shortThree},
        {"version 3 short of its entries", threeTooFewEntries},
        {"version 3 with 6 entries", threeSix},
        {"version 4 short of its entries", fourShort},
        {"version 6 short of its header", sixHeaderOnly},
    };
    for (const Case& c : kCases) {
        SummaryAppearance out;
        // The null last argument also exercises the reader without an upgrade flag.
        EXPECT_EQ(MissionCliReadAppearance(c.bytes.data(), c.bytes.size(), &out, nullptr), 0) << c.name;
    }
}

}  // namespace
