/*
 * Checks the keyword table from both sides: the sizes chosen when it is built, and the answers of
 * its three lookups. Most cases build a table from the shared markup keywords, whose shortest has
 * two characters, so the hash covers two. Others use small lists made to provoke short text,
 * shared prefixes or a fatal assertion. The last lookup test compares whole-text lookup with a
 * std::map over random words, which reaches collisions that hand-written cases would miss.
 */
#include "Base/Services/TokenTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

const TokenEntry kMarkup[] = {
    {u"bold", 1}, {u"italic", 2}, {u"color", 3}, {u"size", 4}, {u"br", 5}, {u"font", 6}, {u"link", 7},
};

// The table returned still points at the keywords of entries, so these must outlive it; string
// literals do.
CTokenTable MakeTable(const TokenEntry* entries, unsigned count) {
    CTokenTable table;
    TokenTableInit(&table, count, entries);
    return table;
}

}  // namespace

TEST(TokenTable, SlotCountAndHashLength) {
    struct Case {
        unsigned count;
        unsigned slots;
    };
    // The counts lie on both sides of powers of two: 4 entries need exactly 8 slots, while 5 need
    // 10 and get 16.
    const Case kCases[] = {{1, 2}, {2, 4}, {3, 8}, {4, 8}, {5, 16}, {7, 16}};
    for (const Case& c : kCases) {
        CTokenTable table = MakeTable(kMarkup, c.count);
        EXPECT_EQ(table.m_keywordSlots.Count(), c.slots) << c.count;
        EXPECT_EQ(table.m_idSlots.Count(), c.slots) << c.count;
        EXPECT_EQ(table.m_slotMask, c.slots - 1);
    }
    const TokenEntry one[] = {{u"abc", 9}};
    EXPECT_EQ(MakeTable(one, 1).m_hashLength, 3u);
    EXPECT_EQ(MakeTable(kMarkup, 7).m_hashLength, 2u);  // "br"
}

TEST(TokenTable, MatchMovesTheCursorPastTheKeywordOnly) {
    CTokenTable table = MakeTable(kMarkup, 7);
    struct Case {
        const char16_t* text;
        int32_t id;
        unsigned advance;
    };
    // "bolt" shares the hashed "bo" with "bold" and fails only in the comparison. "b" and the
    // empty text are shorter than the hash length, and "xcolor" shows that a match is tried at the
    // cursor alone.
    const Case kCases[] = {
        {u"bold]text", 1, 4}, {u"COLOR=red", 3, 5}, {u"ItAlIc", 2, 6}, {u"br", 5, 2},
        {u"bolt", -1, 0},     {u"b", -1, 0},        {u"", -1, 0},      {u"xcolor", -1, 0},
    };
    for (const Case& c : kCases) {
        const char16_t* cursor = c.text;
        // A value no case expects, so a failed match must really write -1.
        int32_t id = 99;
        EXPECT_EQ(TokenTableMatch(&table, &cursor, &id), c.id != -1);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(cursor, c.text + c.advance);
    }
}

TEST(TokenTable, MatchAtTextShorterThanTheHashLengthFails) {
    // Both keywords have five characters, so the hash length is 5 and each text below ends before
    // it.
    const TokenEntry entries[] = {{u"quest", 1}, {u"party", 2}};
    CTokenTable table = MakeTable(entries, 2);
    for (const char16_t* text : {u"", u"q", u"ques", u"part"}) {
        const char16_t* cursor = text;
        int32_t id;
        EXPECT_FALSE(TokenTableMatch(&table, &cursor, &id));
        EXPECT_EQ(cursor, text);
    }
}

TEST(TokenTable, FindNeedsTheWholeText) {
    CTokenTable table = MakeTable(kMarkup, 7);
    int32_t id;
    EXPECT_TRUE(TokenTableFind(&table, u"Size", &id));
    EXPECT_EQ(id, 4);
    // TokenTableMatch would accept "size" at the start of this text; Find must not.
    EXPECT_FALSE(TokenTableFind(&table, u"sizes", &id));
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(TokenTableFind(&table, u"siz", &id));
}

TEST(TokenTable, PrefixKeywordsFollowTheProbeOrder) {
    // Both hash on "b"; "b" takes the home slot first, so a match at "bold"
    // finds "b", while Find tells them apart.
    const TokenEntry entries[] = {{u"b", 1}, {u"bold", 2}};
    CTokenTable table = MakeTable(entries, 2);
    const char16_t* text = u"bold";
    const char16_t* cursor = text;
    int32_t id;
    EXPECT_TRUE(TokenTableMatch(&table, &cursor, &id));
    EXPECT_EQ(id, 1);
    // Only "b" is consumed, leaving "old" at the cursor.
    EXPECT_EQ(cursor, text + 1);
    EXPECT_TRUE(TokenTableFind(&table, u"BOLD", &id));
    EXPECT_EQ(id, 2);
}

TEST(TokenTable, TextOfAnId) {
    CTokenTable table = MakeTable(kMarkup, 7);
    // This compares pointers: the table hands back the caller's own keyword, not a copy.
    for (const TokenEntry& entry : kMarkup)
        EXPECT_EQ(TokenTableGetText(&table, entry.id), entry.keyword);
    EXPECT_EQ(TokenTableGetText(&table, 0), nullptr);
    // Ids 1 to 7 occupy slots 1 to 7. Slot 7 therefore holds another id, and the empty slot 8 ends
    // the probe.
    EXPECT_EQ(TokenTableGetText(&table, 23), nullptr);  // probes from 23 & 15 = 7
    EXPECT_EQ(TokenTableGetText(&table, -1), nullptr);
}

TEST(TokenTable, FindAgreesWithACaseFoldedMapOnRandomWords) {
    // The fixed seed repeats the same words on every run.
    std::mt19937 random(99);
    auto randomWord = [&](unsigned minLength) {
        std::u16string word;
        const unsigned length = minLength + random() % 6;
        // Only a to d in either case are used, so equal words and shared beginnings turn up often.
        for (unsigned i = 0; i < length; ++i)
            word += char16_t((random() % 2 ? u'a' : u'A') + random() % 4);
        return word;
    };
    auto fold = [](std::u16string word) {
        for (char16_t& ch : word)
            ch = ch >= u'A' && ch <= u'Z' ? char16_t(ch + 32) : ch;
        return word;
    };
    std::vector<std::u16string> words;
    std::map<std::u16string, int32_t> reference;
    while (words.size() < 60) {
        std::u16string word = randomWord(3);
        // emplace refuses a word whose folded form is already known, which keeps the 60 keywords
        // distinct when case is ignored. Their ids run 1, 4, 7 and so on.
        if (reference.emplace(fold(word), int32_t(words.size() * 3 + 1)).second)
            words.push_back(word);
    }
    std::vector<TokenEntry> entries;
    // The pointers are taken after words has stopped growing, as growth could move the strings and
    // leave them dangling.
    for (const std::u16string& word : words)
        entries.push_back({word.c_str(), reference[fold(word)]});
    CTokenTable table = MakeTable(entries.data(), unsigned(entries.size()));
    for (int i = 0; i < 20000; ++i) {
        // Probes may have two characters, one fewer than the shortest possible keyword.
        const std::u16string probe = randomWord(2);
        int32_t id;
        const bool found = TokenTableFind(&table, probe.c_str(), &id);
        auto it = reference.find(fold(probe));
        ASSERT_EQ(found, it != reference.end());
        ASSERT_EQ(id, found ? it->second : -1);
    }
}

TEST(TokenTableDeathTest, EmptyTableOrKeywordIsFatal) {
    CTokenTable table;
    EXPECT_DEATH(TokenTableInit(&table, 0, kMarkup), "count");
    const TokenEntry empty[] = {{u"word", 1}, {u"", 2}};
    // The first keyword sets the hash length to 4, the empty one lowers it to 0, and the assertion
    // after the loop fires.
    EXPECT_DEATH(TokenTableInit(&table, 2, empty), "m_hashLength");
}
