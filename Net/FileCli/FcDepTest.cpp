#include "Net/FileCli/FcDep.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Net/FileCli/FcWire.h"

namespace {

using Words = std::vector<uint32_t>;
using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const Words& words) {
    Bytes b(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i)
        BytePutLe32(&b[4 * i], words[i]);
    return b;
}

std::vector<std::pair<uint32_t, uint32_t>> Pairs(const TArray<FcDepElement>& list) {
    std::vector<std::pair<uint32_t, uint32_t>> v;
    for (const FcDepElement& e : list)
        v.emplace_back(e.fileId, e.baseId);
    return v;
}

// Sorts the given base ids and returns the resulting base ids.
Words SortBases(const FcDepTable& table, std::initializer_list<uint32_t> bases, bool noDeps,
                unsigned expectError = FC_DEP_OK) {
    TArray<FcDepElement> list;
    for (uint32_t b : bases)
        list.Add(FcDepElement{0xDEAD, b});
    EXPECT_EQ(expectError, table.Sort(&list, noDeps));
    Words out;
    for (const FcDepElement& e : list)
        out.push_back(e.baseId);
    return out;
}

// base 0xA -> file 0x1A depends on C; B (0x1B) on C and D; C (0x1C) and
// D (0x1D) on nothing; E (0x1E) on B.
const Words kTable = {0,    0x1A, 0xA, 0xC,  0,   0x1B, 0xB,  0xC, 0xD, 0,
                      0x1C, 0xC,  0,   0x1D, 0xD, 0,    0x1E, 0xE, 0xB, 0};

TEST(FcDep, ParseStoresEntriesAndLooksThemUp) {
    Bytes b = ToBytes(kTable);
    FcDepTable table;
    ASSERT_EQ(FC_DEP_OK, table.Parse(b.data(), uint32_t(b.size())));
    EXPECT_EQ(5u, table.Count());
    EXPECT_EQ(0x1Bu, table.FindFileId(0xB));
    EXPECT_EQ(0u, table.FindFileId(0x1B));
    EXPECT_EQ(0u, table.FindFileId(0x99));
    TArray<FcDepElement> all;
    table.ListAll(&all);
    std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {0x1A, 0xA}, {0x1B, 0xB}, {0x1C, 0xC}, {0x1D, 0xD}, {0x1E, 0xE}};
    EXPECT_EQ(expected, Pairs(all));
}

TEST(FcDep, HeaderOnlyIsAnEmptyTable) {
    Bytes b = ToBytes({0});
    FcDepTable table;
    EXPECT_EQ(FC_DEP_OK, table.Parse(b.data(), 4));
    EXPECT_EQ(0u, table.Count());
}

TEST(FcDep, MalformedTables) {
    struct Case {
        const char* name;
        Bytes bytes;
        unsigned error;
    };
    const Case kCases[] = {
        {"empty", {}, FC_DEP_TRUNCATED},
        {"three bytes", {0, 0, 0}, FC_DEP_TRUNCATED},
        {"ragged end", {0, 0, 0, 0, 1}, FC_DEP_TRUNCATED},
        {"header not zero", ToBytes({1}), FC_DEP_BAD_HEADER},
        {"one word of an entry", ToBytes({0, 5}), FC_DEP_TRUNCATED},
        {"zero file id", ToBytes({0, 0, 5, 0}), FC_DEP_ZERO_FILE_ID},
        {"zero base id", ToBytes({0, 5, 0, 0}), FC_DEP_ZERO_BASE_ID},
        {"no end word", ToBytes({0, 5, 6}), FC_DEP_UNTERMINATED},
        {"last entry unterminated", ToBytes({0, 5, 6, 0, 7, 8, 6}), FC_DEP_UNTERMINATED},
        {"duplicate base id", ToBytes({0, 5, 6, 0, 7, 6, 0}), FC_DEP_DUPLICATE_BASE},
        {"missing dependency", ToBytes({0, 5, 6, 9, 0}), FC_DEP_MISSING_DEPENDENCY},
        {"depends on itself", ToBytes({0, 5, 6, 6, 0}), FC_DEP_CYCLE},
        {"cycle of three", ToBytes({0, 1, 0xA, 0xB, 0, 2, 0xB, 0xC, 0, 3, 0xC, 0xA, 0}), FC_DEP_CYCLE},
    };
    for (const Case& c : kCases) {
        FcDepTable table;
        Bytes good = ToBytes(kTable);
        ASSERT_EQ(FC_DEP_OK, table.Parse(good.data(), uint32_t(good.size())));
        EXPECT_EQ(c.error, table.Parse(c.bytes.data(), uint32_t(c.bytes.size()))) << c.name;
        // A rejected table keeps nothing, not even the entries before the fault.
        EXPECT_EQ(0u, table.Count()) << c.name;
        EXPECT_EQ(0u, table.FindFileId(0xA)) << c.name;
    }
}

TEST(FcDep, SortPutsDependenciesFirst) {
    Bytes b = ToBytes(kTable);
    FcDepTable table;
    ASSERT_EQ(FC_DEP_OK, table.Parse(b.data(), uint32_t(b.size())));
    EXPECT_EQ((Words{0xC, 0xA, 0xD, 0xB}), SortBases(table, {0xA, 0xB}, false));
    // The last dependency listed is handled first.
    EXPECT_EQ((Words{0xD, 0xC, 0xB, 0xE}), SortBases(table, {0xE}, false));
    EXPECT_EQ((Words{0xD, 0xC, 0xB, 0xE, 0xA}), SortBases(table, {0xE, 0xB, 0xA, 0xC}, false));
    // Unknown base ids are dropped; duplicates come out once.
    EXPECT_EQ((Words{0xC, 0xA}), SortBases(table, {0x77, 0xA, 0xA, 0x78}, false));
    EXPECT_EQ(Words{}, SortBases(table, {0x77}, false));
    EXPECT_EQ(Words{}, SortBases(table, {}, false));
}

TEST(FcDep, SortWithoutDependenciesKeepsRequestOrder) {
    Bytes b = ToBytes(kTable);
    FcDepTable table;
    ASSERT_EQ(FC_DEP_OK, table.Parse(b.data(), uint32_t(b.size())));
    EXPECT_EQ((Words{0xE, 0xA, 0xC}), SortBases(table, {0xE, 0x77, 0xA, 0xC, 0xA}, true));
}

TEST(FcDep, SortReplacesBaseIdsByCurrentFileIds) {
    Bytes b = ToBytes(kTable);
    FcDepTable table;
    ASSERT_EQ(FC_DEP_OK, table.Parse(b.data(), uint32_t(b.size())));
    TArray<FcDepElement> list;
    list.Add(FcDepElement{0, 0xA});
    ASSERT_EQ(FC_DEP_OK, table.Sort(&list, false));
    std::vector<std::pair<uint32_t, uint32_t>> expected = {{0x1C, 0xC}, {0x1A, 0xA}};
    EXPECT_EQ(expected, Pairs(list));
}

// A long chain is sorted without recursion and in dependency order.
TEST(FcDep, LongChain) {
    const uint32_t kCount = 100000;
    Words words = {0};
    for (uint32_t i = 1; i <= kCount; ++i) {
        words.insert(words.end(), {i + 0x10000000, i});
        if (i < kCount)
            words.push_back(i + 1);
        words.push_back(0);
    }
    Bytes b = ToBytes(words);
    FcDepTable table;
    ASSERT_EQ(FC_DEP_OK, table.Parse(b.data(), uint32_t(b.size())));
    TArray<FcDepElement> list;
    list.Add(FcDepElement{0, 1});
    ASSERT_EQ(FC_DEP_OK, table.Sort(&list, false));
    ASSERT_EQ(kCount, list.Count());
    EXPECT_EQ(kCount, list[0].baseId);
    EXPECT_EQ(1u, list[kCount - 1].baseId);
}

TEST(FcDep, ParseToList) {
    Bytes b = ToBytes(kTable);
    TArray<FcDepElement> list;
    EXPECT_EQ(FC_DEP_OK, FcDepParseToList(b.data(), uint32_t(b.size()), &list));
    EXPECT_EQ(5u, list.Count());

    Bytes bad = ToBytes({0, 5, 6, 0, 7, 8, 6});
    TArray<FcDepElement> partial;
    EXPECT_EQ(FC_DEP_UNTERMINATED, FcDepParseToList(bad.data(), uint32_t(bad.size()), &partial));
    std::vector<std::pair<uint32_t, uint32_t>> expected = {{5, 6}};
    EXPECT_EQ(expected, Pairs(partial));
}

TEST(FcDep, ListDroppedFindsBaseIdsNoLongerListed) {
    TArray<FcDepElement> oldList, newList, dropped;
    for (FcDepElement e : {FcDepElement{1, 10}, FcDepElement{2, 20}, FcDepElement{3, 30}})
        oldList.Add(e);
    for (FcDepElement e : {FcDepElement{4, 10}, FcDepElement{5, 40}})
        newList.Add(e);
    FcDepListDropped(oldList, newList, &dropped);
    std::vector<std::pair<uint32_t, uint32_t>> expected = {{2, 20}, {3, 30}};
    EXPECT_EQ(expected, Pairs(dropped));
}

// Random tables never crash the parser; whatever it accepts sorts cleanly.
TEST(FcDep, RandomTablesAreContained) {
    uint32_t seed = 99;
    auto next = [&] { return seed = seed * 1664525 + 1013904223, seed >> 8; };
    for (int round = 0; round < 2000; ++round) {
        Words words = {0};
        unsigned n = next() % 12;
        for (unsigned i = 0; i < n; ++i)
            words.push_back(next() % 6);  // small values: zeros, repeats and cycles are common
        Bytes b = ToBytes(words);
        if (next() % 4 == 0 && !b.empty())
            b.resize(b.size() - 1 - next() % 3);
        FcDepTable table;
        unsigned error = table.Parse(b.data(), uint32_t(b.size()));
        ASSERT_LE(error, unsigned(FC_DEP_CYCLE));
        if (error == FC_DEP_OK) {
            TArray<FcDepElement> all;
            table.ListAll(&all);
            ASSERT_EQ(FC_DEP_OK, table.Sort(&all, false));
        }
    }
}

}  // namespace
