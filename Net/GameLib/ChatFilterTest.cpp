// The chat filter: normalisation, each action's rule, longest and
// overlapping matches, long words, the tree layout, word lists from text and
// files (bad ones refused with a log line), and the walk compared with a
// direct search of every word at every position on random texts.
#include "Net/GameLib/ChatFilter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

namespace {

// Checks the chat filter by building trees from small word lists, running the filter over copies
// of texts and comparing the outcome with literal results or with a slower reference search.
// Refused lists are checked by the log text they cause, which a sink appends to the shared string
// below. The fixture clears that string and adds the sink before a test, then removes the sink and
// restores the program's own words afterwards. Loops over bad lists clear the string again on each
// round, so a message from an earlier row cannot satisfy a later one.
std::string s_log;

void CaptureLog(unsigned, const char16_t text[]) {
    // One UTF-16 unit needs at most three bytes in UTF-8 (a surrogate pair takes four for its two
    // units), so three bytes per unit leave room for a full log text.
    char line[LOG_TEXT_CHARS * 3];
    StrToUtf8(line, text, sizeof(line));
    s_log += line;
    s_log += '\n';
}

class ChatFilterTest : public testing::Test {
protected:
    void SetUp() override {
        s_log.clear();
        ASSERT_TRUE(LogAddSink(CaptureLog));
    }
    // The installed word tree outlives a single test, so a list loaded by one test would change
    // what ChatFilterBuiltIn masks in the next without the reset.
    void TearDown() override {
        LogRemoveSink(CaptureLog);
        ChatFilterResetWords();
    }
};

// Owns its text, unlike ChatFilterWord, which holds only a pointer. The three numbers are the
// actions at levels 1, 2 and 3.
struct Word {
    std::u16string text;
    uint8_t l1, l2, l3;
};

ChatFilterTree Build(const std::vector<Word>& list) {
    std::vector<ChatFilterWord> words;
    // The loop variable must stay a reference: the pointers stored here point into the strings of
    // list, and a copy made for each round would be gone before the build reads them.
    for (const Word& w : list)
        words.push_back({w.text.c_str(), {w.l1, w.l2, w.l3}});
    ChatFilterTree tree;
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and cannot be
    // used in a function that returns one. The log is printed to show why a list was refused.
    EXPECT_TRUE(ChatFilterTreeBuild(words.data(), unsigned(words.size()), &tree)) << s_log;
    return tree;
}

// Takes the text by value since the filter masks in place, which leaves the caller's string as it
// was. The walk needs a terminator, and data() provides one even for an empty string.
std::u16string Filter(const ChatFilterTree& tree, std::u16string text, unsigned level) {
    ChatFilterApply(tree, text.data(), level);
    return text;
}

// Gives failure messages readable text. The buffer is sized for the worst case of three bytes per
// unit plus the terminator, then cut to the length StrToUtf8 returns.
std::string Narrow(const std::u16string& text) {
    std::string out(text.size() * 3 + 1, '\0');
    out.resize(StrToUtf8(out.data(), text.c_str(), unsigned(out.size())));
    return out;
}

// Every listed word at every position, by the rules of the actions; each
// start masks up to the end of its longest match.
std::u16string DirectFilter(const std::vector<Word>& list, const std::u16string& text, unsigned level) {
    // Normalisation maps one unit to one unit, so an index into norm is also an index into out.
    // Matching reads only norm and masking writes only out, so the mask of one start cannot hide
    // an overlapping word from a later one: with "abc" and "bcd" listed, "abcd" is masked from 0
    // to 2 and from 1 to 3.
    std::u16string norm, out = text;
    for (char16_t ch : text)
        norm += ChatFilterNormalize(ch);
    const size_t n = norm.size();
    for (size_t start = 0; start < n; ++start) {
        if (norm[start] == u' ')
            continue;
        const bool wordStart = start == 0 || norm[start - 1] == u' ';
        // SIZE_MAX stands for no match yet, since 0 is a valid end for a one-character word at the
        // start of the text.
        size_t best = SIZE_MAX;
        for (const Word& w : list) {
            std::u16string word;
            for (char16_t ch : w.text)
                word += ChatFilterNormalize(ch);
            const uint8_t action = level == 1 ? w.l1 : level == 2 ? w.l2 : w.l3;
            size_t pos = start, k = 0;
            bool contiguous = true, found = true;
            for (;;) {
                if (pos >= n || norm[pos] != word[k]) {
                    found = false;
                    break;
                }
                // Leaving before the skip below keeps pos on the last matched character, so spaces
                // after the word neither clear contiguous nor get counted into the match.
                if (++k == word.size())
                    break;
                // Steps to the next character that is not a space. For "bad" in "b a d", pos goes
                // 0, 2, 4 and contiguous becomes false, so only action 2 accepts the word, with
                // its end at 4.
                for (++pos; pos < n && norm[pos] == u' '; ++pos)
                    contiguous = false;
            }
            if (!found)
                continue;
            // The end of the text counts as a word end, and testing it first keeps the index pos +
            // 1 within norm.
            const bool wordEnds = pos + 1 == n || norm[pos + 1] == u' ';
            const bool match = (action == 1 && contiguous) || action == 2 ||
                               (action == 3 && contiguous && wordStart) ||
                               (action == 4 && contiguous && wordStart && wordEnds);
            // Keeps the farthest end whatever the order of the list: in "foobar", "foo" ends at 2
            // and "foobar" at 5, so 5 is kept.
            if (match && (best == SIZE_MAX || pos > best))
                best = pos;
        }
        if (best != SIZE_MAX)
            for (size_t k = start; k <= best; ++k)
                if (norm[k] != u' ')
                    out[k] = u'-';
    }
    return out;
}

// Most rows sit on the two sides of a range's edge, so a bound that is off by one shows up: 0x301F
// reads as a space while 0x3020 stays itself. 0xFF5E takes two steps, first folded to ASCII 0x7E
// and then read as a space.
TEST(ChatFilterNormalize, Characters) {
    const struct {
        char16_t in, out;
    } cases[] = {
        {u'a', u'a'},     {u'Z', u'z'},     {u'5', u'5'},     {u'!', u' '},     {u'/', u' '},
        {u':', u' '},     {u'@', u' '},     {u'[', u' '},     {u'`', u' '},     {u'{', u' '},
        {0x7F, u' '},     {0xBF, u' '},     {0xC0, 0xC0},     {0xE9, 0xE9},     {0x1F, 0x1F},
        {0xFF21, u'a'},   {0xFF41, u'a'},   {0xFF15, u'5'},   {0xFF01, u' '},   {0xFF5E, u' '},
        {0xFF5F, 0xFF5F}, {0x3000, u' '},   {0x301F, u' '},   {0x3020, 0x3020}, {0x2010, u' '},
        {0x2670, u' '},   {0x2671, 0x2671}, {0x200F, 0x200F}, {0xFF61, u' '},   {0xFF65, u' '},
        {0x30A1, 0x3041}, {0x30A2, 0x3042}, {0x30F6, 0x3096}, {0x30F7, 0x30F7}, {0x30FC, 0x30FC},
        {0xFF66, 0x3092}, {0xFF67, 0x3041}, {0xFF6F, 0x3063}, {0xFF71, 0x3042}, {0xFF76, 0x304B},
        {0xFF8A, 0x306F}, {0xFF9D, 0x3093}, {0xFF70, 0x309C}, {0xFF82, 0x3063}, {0xFF9E, 0x309B},
        {0xFF9F, 0x309C}, {0xFFA0, 0xFFA0}, {0x4E2D, 0x4E2D}, {0xD83D, 0xD83D}, {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unsigned(ChatFilterNormalize(c.in)), unsigned(c.out)) << std::hex << unsigned(c.in);
}

TEST_F(ChatFilterTest, Cases) {
    // "bad" has a different action at each level, so one word shows three rules. "foo" is a prefix
    // of "foobar", and "abc" overlaps "bcd", which exercises longest matches and cursors running
    // side by side.
    const ChatFilterTree tree = Build({
        {u"bad", 1, 2, 3},
        {u"ass", 4, 4, 4},
        {u"foo", 1, 1, 1},
        {u"foobar", 1, 1, 1},
        {u"abc", 1, 1, 1},
        {u"bcd", 1, 1, 1},
        {u"cat", 0, 2, 0},
        {u"\u304F\u305D", 1, 1, 1},  // kuso in hiragana
        {u"\U0001F4A9", 1, 1, 1},    // a surrogate pair
        {u"\u00E9t\u00E9", 1, 1, 1},
    });
    // Separators inside a spaced match keep their own character, so a hyphen in the expected text
    // is not always a mask: in "c-a-t" the hyphens at 1 and 3 were there before, and only 0, 2 and
    // 4 are masked. A surrogate pair is two units and so becomes two hyphens; the pair differing
    // only in its second unit must stay.
    const struct {
        unsigned level;
        std::u16string text, expected;
    } cases[] = {
        {1, u"a bad day", u"a --- day"},
        {1, u"BaD", u"---"},
        {1, u"\uFF22\uFF21\uFF24!", u"---!"},  // full-width capitals
        {1, u"\uFF42aD", u"---"},              // mixed widths
        {1, u"b a d", u"b a d"},               // contiguous only
        {2, u"b a d", u"- - -"},
        {2, u"b.a-d", u"-.---"},  // punctuation is a space and stays
        {2, u"b \u3000a\uFF01d", u"- \u3000-\uFF01-"},
        {3, u"b a d", u"b a d"},
        {1, u"xbad", u"x---"},
        {3, u"xbad", u"xbad"},  // not at a word's beginning
        {3, u"badly", u"---ly"},
        {1, u"class", u"class"},  // whole words only
        {1, u"asses", u"asses"},
        {1, u"an ass", u"an ---"},
        {1, u"ass, you", u"---, you"},
        {1, u"ASS", u"---"},
        {1, u"foobaz", u"---baz"},  // the longest match wins
        {1, u"foobar!", u"------!"},
        {1, u"fofoo", u"fo---"},
        {1, u"abcd", u"----"},  // overlapping words
        {1, u"abcbcd", u"------"},
        {1, u"cat", u"cat"},  // no action at level 1
        {2, u"c-a-t", u"-----"},
        {0, u"bad ass", u"bad ass"},
        {4, u"bad ass", u"bad ass"},
        {1, u"", u""},
        {1, u"   ", u"   "},
        {1, u"b", u"b"},
        {1, u"\u30AF\u30BD", u"--"},    // katakana reads as hiragana
        {1, u"\uFF78\uFF7F!", u"--!"},  // half-width katakana too
        {1, u"\u304F \u305D", u"\u304F \u305D"},
        {1, u"x\U0001F4A9y", u"x--y"},
        {1, u"\U0001F4A8", u"\U0001F4A8"},
        {1, u"\u00C9T\u00C9", u"\u00C9T\u00C9"},  // only ASCII letters fold
        {1, u"\u00E9t\u00E9", u"---"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(Filter(tree, c.text, c.level)), Narrow(c.expected))
            << "level " << c.level << " text " << Narrow(c.text);
}

TEST_F(ChatFilterTest, LongWordsMatchWhateverTheirLength) {
    const std::u16string w16(u"abcdefghijklmnop"), w17(u"abcdefghijklmnopq"), w63(63, u'z');
    const ChatFilterTree tree = Build({{w16, 1, 1, 1}, {w17 + u"rst", 1, 1, 1}, {w63, 2, 2, 2}});
    // The longest word has 63 characters, plus one slot. Its first cursor must outlive the 62
    // cursors started by the other characters and the one started at the terminator, where its
    // match is finally masked; with 63 slots that last one would replace it.
    EXPECT_EQ(tree.ringSize, 64u);
    EXPECT_EQ(Filter(tree, u"x " + w16, 1), u"x " + std::u16string(16, u'-'));
    EXPECT_EQ(Filter(tree, w17 + u"rst!", 1), std::u16string(20, u'-') + u"!");
    // The 20-character word fails at "x", and the cursor falls back on the end it noted at the
    // 16th character, so exactly 16 characters are masked and "qrsx" stays.
    EXPECT_EQ(Filter(tree, w17 + u"rsx", 1), std::u16string(16, u'-') + u"qrsx");
    EXPECT_EQ(Filter(tree, u"a" + w63, 1), u"a" + std::u16string(63, u'-'));

    // 16 characters plus one make 17, the longest word that still fits the minimum ring.
    const ChatFilterTree shortWords = Build({{w16, 1, 1, 1}});
    EXPECT_EQ(shortWords.ringSize, CHAT_FILTER_MIN_RING);
}

TEST_F(ChatFilterTest, LongTextsAreWalkedToTheirEnd) {
    const ChatFilterTree tree = Build({{u"bad", 1, 1, 1}, {u"ass", 4, 4, 4}});
    std::u16string text;
    // Puts 6000 characters that match nothing before the two words. The last word ends at the
    // terminator, so its whole-word rule and its masking both depend on the walk handling that
    // position.
    for (int k = 0; k < 2000; ++k)
        text += u"xy ";
    std::u16string expected = text + u"--- ---";
    text += u"bad ass";
    EXPECT_EQ(Filter(tree, text, 1), expected);
}

TEST_F(ChatFilterTest, TreeIsLaidOutBreadthFirstWithChildrenInOrder) {
    // The words are given out of order to show that the build sorts them, which the binary search
    // in ChatFilterApply relies on. "a" is also a prefix of two others, so its node carries both
    // an action and children.
    const ChatFilterTree tree =
        Build({{u"ca", 1, 0, 0}, {u"ab", 0, 2, 0}, {u"ac", 0, 0, 3}, {u"a", 4, 0, 0}});
    ASSERT_EQ(tree.nodes.Count(), 5u);
    EXPECT_EQ(tree.rootCount, 2u);
    // The root's children "a" and "c" take entries 0 and 1, the children of "a" take 2 and 3, and
    // the child of "c" takes 4. Leaves have 0 for both firstChild and childCount.
    const struct {
        char16_t ch;
        unsigned first, count, l1, l2, l3;
    } expected[] = {
        {u'a', 2, 2, 4, 0, 0}, {u'c', 4, 1, 0, 0, 0}, {u'b', 0, 0, 0, 2, 0},
        {u'c', 0, 0, 0, 0, 3}, {u'a', 0, 0, 1, 0, 0},
    };
    for (unsigned k = 0; k < 5; ++k) {
        const ChatFilterNode& node = tree.nodes[k];
        EXPECT_EQ(node.ch, expected[k].ch) << k;
        EXPECT_EQ(node.firstChild, expected[k].first) << k;
        EXPECT_EQ(node.childCount, expected[k].count) << k;
        EXPECT_EQ(node.action[0], expected[k].l1) << k;
        EXPECT_EQ(node.action[1], expected[k].l2) << k;
        EXPECT_EQ(node.action[2], expected[k].l3) << k;
    }
}

TEST_F(ChatFilterTest, SameAsADirectSearchOnRandomTexts) {
    // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 rng(108);
    // A three-letter alphabet makes overlaps and shared prefixes frequent; the capital, the full
    // stop and the full-width letter bring in normalisation.
    const char16_t textChars[] = {u'a', u'b', u'c', u' ', u'A', u'.', 0xFF42};
    for (int round = 0; round < 400; ++round) {
        std::vector<Word> list;
        const unsigned words = 1 + rng() % 8;
        for (unsigned w = 0; w < words; ++w) {
            Word word{u"", uint8_t(rng() % 5), uint8_t(rng() % 5), uint8_t(rng() % 5)};
            // A word with no action at any level would be refused by the build, so it is given
            // one.
            if (!word.l1 && !word.l2 && !word.l3)
                word.l2 = 1;
            // About three words in four have 1 to 4 characters, the others 1 to 24, which at times
            // needs a ring above the minimum.
            const unsigned length = 1 + (rng() % 4 == 0 ? rng() % 24 : rng() % 4);
            for (unsigned k = 0; k < length; ++k)
                word.text += char16_t(u'a' + rng() % 3);
            // A repeated word would make the build fail. Comparing the raw text is enough, as the
            // letters a to c normalise to themselves. The first word is always added, so the list
            // is never empty when a text picks from it below.
            bool listed = false;
            for (const Word& other : list)
                listed |= other.text == word.text;
            if (!listed)
                list.push_back(word);
        }
        const ChatFilterTree tree = Build(list);
        for (int t = 0; t < 10; ++t) {
            // Random characters with listed words put in, some spread by spaces.
            std::u16string text;
            const unsigned pieces = rng() % 12;
            for (unsigned k = 0; k < pieces; ++k) {
                if (rng() % 3) {
                    text += textChars[rng() % std::size(textChars)];
                    continue;
                }
                for (char16_t ch : list[rng() % list.size()].text) {
                    // Subtracting 0x20 turns a lower-case ASCII letter into its capital, for about
                    // one character in four, which must still match.
                    text += rng() % 4 ? ch : char16_t(ch - 0x20);
                    if (rng() % 8 == 0)
                        text += u' ';
                }
            }
            for (unsigned level = 1; level <= 3; ++level)
                ASSERT_EQ(Narrow(Filter(tree, text, level)), Narrow(DirectFilter(list, text, level)))
                    << "round " << round << " level " << level << " text '" << Narrow(text) << "'";
        }
    }
}

TEST_F(ChatFilterTest, WordsThatCannotBeListedAreRefused) {
    const struct {
        std::u16string word;
        uint8_t l1, l2, l3;
        const char* log;
    } cases[] = {
        {u"", 1, 1, 1, "empty word"},
        {u"b d", 1, 1, 1, "space or punctuation"},
        {u"b.d", 1, 1, 1, "space or punctuation"},
        {u"b\uFF01", 1, 1, 1, "space or punctuation"},
        {u"bad", 1, 5, 1, "action 5 at level 2"},
        {u"bad", 0, 0, 0, "masked at no level"},
        {std::u16string(64, u'x'), 1, 1, 1, "longer than 63"},
    };
    for (const auto& c : cases) {
        s_log.clear();
        ChatFilterTree tree = Build({{u"ok", 1, 1, 1}});
        // A valid word comes before the bad one, so a build that wrote to the tree before checking
        // the whole list would make "fine" masked in the last check.
        ChatFilterWord words[] = {{u"fine", {1, 1, 1}}, {c.word.c_str(), {c.l1, c.l2, c.l3}}};
        EXPECT_FALSE(ChatFilterTreeBuild(words, 2, &tree)) << c.log;
        EXPECT_NE(s_log.find(c.log), std::string::npos) << s_log;
        EXPECT_EQ(Filter(tree, u"ok fine", 1), u"-- fine");  // the tree is left as it was
    }
    s_log.clear();
    // Duplicates are judged after normalisation: the capital and the full-width spelling both
    // become "bad", and their differing actions do not make them distinct.
    ChatFilterWord same[] = {{u"Bad", {1, 1, 1}}, {u"\uFF42\uFF41\uFF44", {2, 2, 2}}};
    ChatFilterTree tree;
    EXPECT_FALSE(ChatFilterTreeBuild(same, 2, &tree));
    EXPECT_NE(s_log.find("are the same word"), std::string::npos) << s_log;
    // 63 characters is the longest length accepted, the counterpart of the 64 refused above.
    const std::u16string longestText(63, u'x');
    ChatFilterWord longest[] = {{longestText.c_str(), {1, 1, 1}}};
    EXPECT_TRUE(ChatFilterTreeBuild(longest, 1, &tree));
}

TEST_F(ChatFilterTest, NodeLimit) {
    // Two-character words over distinct first characters: first + first x second nodes.
    auto build = [](unsigned firsts) {
        std::vector<std::u16string> texts;
        for (unsigned a = 0; a < firsts; ++a)
            for (unsigned b = 0; b < 256; ++b)
                texts.push_back({char16_t(0x4E00 + a), char16_t(0x5000 + b)});
        // Filled only once texts is complete, because growing that vector can move its strings and
        // leave the stored pointers dangling.
        std::vector<ChatFilterWord> words;
        for (const std::u16string& text : texts)
            words.push_back({text.c_str(), {1, 1, 1}});
        ChatFilterTree tree;
        const bool built = ChatFilterTreeBuild(words.data(), unsigned(words.size()), &tree);
        return std::make_pair(built, tree.nodes.Count());
    };
    // 255 first nodes and 255 x 256 second nodes make 65535, exactly the limit. With 256 firsts
    // the sum is 65792, so the build is refused and the tree keeps its 0 nodes.
    EXPECT_EQ(build(255), std::make_pair(true, 65535u));
    EXPECT_EQ(build(256), std::make_pair(false, 0u));
    EXPECT_NE(s_log.find("more than 65535 tree nodes"), std::string::npos) << s_log;
}

// Puts a byte-order mark in front, without which the parser refuses the text, as the first bad row
// below shows.
std::u16string ListText(const std::u16string& body) {
    return u"\uFEFF" + body;
}

TEST_F(ChatFilterTest, WordListTexts) {
    // The section name is found whatever its case, and "x" from the other section must not become
    // a listed word, so it stays unmasked below.
    const std::u16string good = ListText(
        u"; words to mask\n[Other]\nx = 1\n[words]\nBad = 1, 2, 3\n\uFF41ss = 4, 4, 4\n\u30AF\u30BD=1,1,1\n");
    ChatFilterTree tree;
    ASSERT_TRUE(ChatFilterTreeParse(good.c_str(), unsigned(good.size()), u"good", &tree)) << s_log;
    EXPECT_EQ(Filter(tree, u"bad ass \u304F\u305D x", 1), u"--- --- -- x");
    EXPECT_EQ(Filter(tree, u"b a d", 2), u"- - -");

    // A section without words is valid and replaces the previous tree with an empty one, so "bad"
    // is no longer masked.
    const std::u16string empty = ListText(u"[Words]\n");
    ASSERT_TRUE(ChatFilterTreeParse(empty.c_str(), unsigned(empty.size()), u"empty", &tree));
    EXPECT_EQ(Filter(tree, u"bad", 1), u"bad");

    const struct {
        std::u16string text;
        const char* log;
    } bad[] = {
        {u"[Words]\nbad = 1, 1, 1\n", "not a profile text"},
        {ListText(u"[Word]\nbad = 1, 1, 1\n"), "has no [Words] section"},
        {ListText(u"bad = 1, 1, 1\n"), "has no [Words] section"},
        {ListText(u"[Words]\nbad = 1, 1\n"), "not exactly 3 actions"},
        {ListText(u"[Words]\nbad = 1, 1, 1, 1\n"), "not exactly 3 actions"},
        {ListText(u"[Words]\nbad\n"), "not exactly 3 actions"},
        {ListText(u"[Words]\nbad = 1, 5, 1\n"), "the action \"5\""},
        {ListText(u"[Words]\nbad = 1, 11, 1\n"), "the action \"11\""},
        {ListText(u"[Words]\nbad = 1, , 1\n"), "the action \"\""},
        {ListText(u"[Words]\nbad = 1, -1, 1\n"), "the action \"-1\""},
        {ListText(u"[Words]\nok = 1,1,1\nb-d = 1, 1, 1\n"), "holds a space or punctuation"},
        {ListText(u"[Words]\nbad = 0, 0, 0\n"), "masked at no level"},
        {ListText(u"[Words]\nbad = 1,1,1\n\uFF42\uFF41\uFF44 = 1,1,1\n"), "are the same word"},
    };
    for (const auto& c : bad) {
        s_log.clear();
        // Stands for a tree already in use: each refused text must leave it masking "ok".
        ChatFilterTree kept = Build({{u"ok", 1, 1, 1}});
        EXPECT_FALSE(ChatFilterTreeParse(c.text.c_str(), unsigned(c.text.size()), u"list.ini", &kept))
            << Narrow(c.text);
        EXPECT_NE(s_log.find(c.log), std::string::npos) << s_log;
        EXPECT_NE(s_log.find("list.ini"), std::string::npos) << s_log;
        EXPECT_EQ(Filter(kept, u"ok", 1), u"--");
    }
    EXPECT_FALSE(ChatFilterTreeParse(u"", 0, u"nothing", &tree));
}

TEST_F(ChatFilterTest, OwnWordsAndLoadedLists) {
    // Runs before any list is loaded, so these rows test the program's own words.
    const struct {
        unsigned level;
        std::u16string text, expected;
    } own[] = {
        {1, u"What the FUCK", u"What the ----"},
        {1, u"f u c k", u"f u c k"},
        {2, u"f u c k", u"- - - -"},
        {1, u"classy", u"classy"},
        {1, u"damn", u"damn"},
        {2, u"damn", u"----"},
        {2, u"\uFF78\uFF7F", u"--"},
    };
    for (const auto& c : own) {
        std::u16string text = c.text;
        ChatFilterBuiltIn(text.data(), c.level);
        EXPECT_EQ(Narrow(text), Narrow(c.expected));
    }

    char path[] = "/tmp/hmChatWordsXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Written as UTF-8 without a byte-order mark, and without the literal's terminator, hence the
    // sizeof less one.
    const char utf8[] = "[Words]\nwidget = 1, 1, 1\n\xE3\x81\x8F\xE3\x81\x9D = 1, 1, 1\n";
    ASSERT_EQ(write(fd, utf8, sizeof(utf8) - 1), ssize_t(sizeof(utf8) - 1));
    close(fd);
    char16_t widePath[64];
    StrFromUtf8(widePath, path, 64);
    ASSERT_TRUE(ChatFilterLoadWords(widePath)) << s_log;
    // A loaded list replaces the program's own words instead of adding to them, so the first word
    // now stays while the katakana matches the list's second entry.
    std::u16string text = u"fuck the widget \u30AF\u30BD";
    ChatFilterBuiltIn(text.data(), 1);
    EXPECT_EQ(text, u"fuck the ------ --");

    // Opening with "w" empties the file, so the same path now holds a malformed list.
    FILE* file = fopen(path, "w");
    ASSERT_TRUE(file);
    fputs("[Words]\nwidget = 1, 9, 1\n", file);
    fclose(file);
    s_log.clear();
    EXPECT_FALSE(ChatFilterLoadWords(widePath));
    EXPECT_NE(s_log.find("the action \"9\""), std::string::npos) << s_log;
    text = u"widget";
    ChatFilterBuiltIn(text.data(), 1);
    EXPECT_EQ(text, u"------");  // the loaded list stays in use
    unlink(path);
    s_log.clear();
    EXPECT_FALSE(ChatFilterLoadWords(widePath));
    EXPECT_NE(s_log.find("cannot read the word list"), std::string::npos) << s_log;

    ChatFilterResetWords();
    text = u"fuck the widget";
    ChatFilterBuiltIn(text.data(), 1);
    EXPECT_EQ(text, u"---- the widget");
}

}  // namespace
