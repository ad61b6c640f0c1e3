// Item names and descriptions: the coded words of names for counts, name
// parts and colour wrapping, the gold texts; and for hand-built code lists
// covering each modifier row of the evaluator, the description as English
// text through the repository's texts.
#include "Game/Item/ItemName.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "Game/Item/ItemCli.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Tools/TestRealm/TestGameItem.h"

namespace {

using namespace ItemClient;

// Default bits of the helpers below: each code then closes its own group, so a list of such codes
// is a list of one-code groups.
constexpr uint32_t END = ITEM_CODE_GROUP_END;

// Pass 0 as bits to keep the code in one group with the code after it, as conditions and
// requirements need.
uint32_t M(uint32_t mod, uint32_t a1, uint32_t a2, uint32_t bits = END) {
    return ItemCodeMake(mod, a1, a2, bits);
}
// Like M, but for modifiers that carry one wide value in place of two arguments.
uint32_t V(uint32_t mod, uint32_t value, uint32_t bits = END) {
    return ItemCodeMakeValue(mod, value, bits);
}
// Name-part markers over item attribute 3 ("Sundering") and 4 ("Vampiric").
uint32_t Prefix() {
    // The attribute sits above the lowest bit, and that bit is 0 for a prefix: attribute 3 gives
    // 6. With no end bit the marker shares the group of the next code in the list.
    return V(7, 3 << 1, 0);
}
uint32_t Suffix() {
    // The shift binds before the or, so this is 8 | 1 = 9: attribute 4 with the low bit set, which
    // marks a suffix.
    return V(7, 4 << 1 | 1, 0);
}
uint32_t Inscription() {
    // Attribute 4 again, so the expected label is the same "Vampiric" as for the suffix; only the
    // modifier and the 0x20000 bit differ. The value is 0x20008.
    return V(595, 4 << 1 | 0x20000, 0);
}

// Copies the words, so the result outlives the next build, which reuses the builder's buffers. A
// null string becomes visible text that can be compared and printed.
std::u16string Words(TextCodedString coded) {
    return coded ? std::u16string(coded, TextCodedLength(coded)) : u"<null>";
}

// The decoded texts are shared by a whole suite, while the builder belongs to one test.
// ItemEvalRows derives from this class and so shares the same static pointer, one suite after the
// other.
class ItemNameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_texts = new UiTestTexts; }
    static void TearDownTestSuite() {
        delete s_texts;
        // Cleared so that a later suite using the same static starts from null and not from a
        // deleted object.
        s_texts = nullptr;
    }
    // A fatal failure here makes the test framework skip the test body, so no test decodes with
    // texts that did not load.
    void SetUp() override { ASSERT_TRUE(s_texts->Ready()); }

    // Holds copies, not pointers, so two results of the same builder can be kept and compared side
    // by side.
    struct Built {
        std::u16string name, single, description;
    };
    // The list is taken by value because the terminator is added to it. The base name's buffer is
    // local as well, which works because the results are copied before returning and the next
    // build sets a new base name.
    Built Build(uint32_t type, std::vector<uint32_t> codes, uint32_t quantity = 1, uint32_t buildFlags = 0,
                uint32_t itemFlags = 0, uint32_t value = 0, uint32_t price = 0, uint32_t level = 0) {
        // Added before the count and data pointer are read, as growing the vector may move its
        // storage. The count includes the terminator, where the builder's loop stops.
        codes.push_back(ITEM_CODE_TERMINATOR);
        TextBuffer base;
        ItemNameInput in;
        in.baseName = TextEncodeIdTo(&base, 34036);  // "Sword"
        in.quantity = quantity;
        in.type = type;
        in.level = level;
        in.buildFlags = buildFlags;
        in.itemFlags = itemFlags;
        in.itemValue = value;
        in.price = price;
        in.codeCount = unsigned(codes.size());
        in.codes = codes.data();
        TextCodedString name, single, description;
        // All three results are requested, so lines are written here; the build without a
        // description has a test of its own below.
        m_builder.Build(in, &name, &single, &description);
        m_name = Words(name);
        return Built{Words(name), Words(single), Words(description)};
    }
    std::u16string English(const std::u16string& words) {
        if (words == u"<null>")
            return words;
        return s_texts->Decode(words.c_str());
    }

    // One builder serves all builds of a test, so anything that a reset failed to clear would show
    // up in the next expected result.
    CItemName m_builder;
    std::u16string m_name;
    static UiTestTexts* s_texts;
};

UiTestTexts* ItemNameTest::s_texts = nullptr;

// Word forms: a text id or number below 0x7F00 is one word 0x100 + value; a
// coded parameter is its marker (0x100 + kind), the words, then 1.
constexpr char16_t W(uint32_t value) {
    // For example 2357 becomes 0xA35 and the number 3 becomes 0x103. Values from 0x7F00 up need
    // more than one word and cannot be written this way.
    return char16_t(0x100 + value);
}
// A number marker is followed by its value only; a coded parameter runs on until END_PARAM, which
// is why the expected names close their STR parts and not their NUM1.
constexpr char16_t NUM1 = 0x101, NUM2 = 0x102, STR1 = 0x10A, STR2 = 0x10B, STR3 = 0x10C, END_PARAM = 1;

TEST_F(ItemNameTest, NamesForACountWithNameParts) {
    // 34036 needs two words: digits of 0x7F00 with the high bit on the first.
    const std::u16string base = Words(TextEncodeId(34036));
    // Attributes 3 and 4 are expected to give texts 5003 and 5004, each small enough for a single
    // word.
    const std::u16string sundering = {W(5003)};
    const std::u16string vampiric = {W(5004)};
    struct Case {
        const char* name;
        std::vector<uint32_t> codes;
        uint32_t quantity;
        std::u16string words;
    };
    // A count adds NUM1 ahead of the base name and picks another text: 2352 becomes 2358 for a
    // prefix. A lone suffix still travels in STR2; STR3 appears only when prefix and suffix are
    // both there. The 528 code closes the group that each marker opens.
    const Case cases[] = {
        {"plain single", {}, 1, base},
        {"plain count", {}, 3, std::u16string{W(2357), NUM1, W(3), STR1} + base + END_PARAM},
        {"prefix single", {Prefix(), M(528, 0, 1)}, 1,
         std::u16string{W(2352), STR1} + base + std::u16string{END_PARAM, STR2} + sundering + END_PARAM},
        {"prefix count", {Prefix(), M(528, 0, 1)}, 3,
         std::u16string{W(2358), NUM1, W(3), STR1} + base + std::u16string{END_PARAM, STR2} + sundering +
             END_PARAM},
        {"suffix single", {Suffix(), M(528, 0, 1)}, 1,
         std::u16string{W(2355), STR1} + base + std::u16string{END_PARAM, STR2} + vampiric + END_PARAM},
        {"prefix and suffix", {Prefix(), M(528, 0, 1), Suffix(), M(528, 0, 1)}, 1,
         std::u16string{W(2353), STR1} + base + std::u16string{END_PARAM, STR2} + sundering +
             std::u16string{END_PARAM, STR3} + vampiric + END_PARAM},
    };
    // The order matters a little: the suffix case follows two prefix cases, so a prefix left over
    // from an earlier build would turn text 2355 into 2353 and fail.
    for (const Case& c : cases)
        EXPECT_EQ(Build(2, c.codes, c.quantity).name, c.words) << c.name;
}

TEST_F(ItemNameTest, TypeTwentyCountsItsValueAndTheSingleNameIsForOne) {
    // Quantity 1 and value 75: the number in the name can only come from the value. The single
    // name is composed for 1, so it has no number.
    const Built b = Build(20, {}, 1, 0, 0, 75);
    EXPECT_EQ(English(b.name), u"75 Sword");
    EXPECT_EQ(English(b.single), u"Sword");
}

TEST_F(ItemNameTest, AnItemWithFlag0x10HasNoNamePartsButItsColour) {
    // Flag 0x10 comes without 0x10000000, the combination for which NamePartsAllowed returns
    // false, so the marker is present but the prefix must not reach the name.
    const Built b = Build(2, {Prefix(), M(528, 0, 4)}, 1, ITEM_NAME_COLOR, 0x10);
    // Wrapped in text 2371, with the line in colour 6 (text 2371 too).
    EXPECT_EQ(b.name.substr(0, 2), (std::u16string{W(2371), STR1}));
    // Decoding drops the colour wrapper, so this checks only that "Sundering" is missing; the
    // wrapper is checked on the raw words.
    EXPECT_EQ(English(b.name), u"Sword");
    // The bonus line asks for colour 2, which Emit turns into 6 for this flag, and index 6 of the
    // colour table is 2371.
    EXPECT_EQ(b.description.substr(0, 2), (std::u16string{W(2371), STR1}));
}

// Checks the words as well as the English, because the words also show which text was picked and
// in which parameter each part travels.
TEST_F(ItemNameTest, GoldTexts) {
    struct Case {
        uint32_t amount;
        bool longForm;
        std::u16string words;
        std::u16string english;
    };
    // 999 is the largest amount without platinum, 2000 has no gold left over, and 0 must still
    // name gold. Gold moves from NUM1 to NUM2 once platinum is there too. The two rows of 1234
    // differ only in longForm, so only the text id changes, from 2500 to 2501.
    const Case cases[] = {
        {999, true, {W(2498), NUM1, W(999)}, u"999 Gold"},
        {2000, true, {W(2499), NUM1, W(2)}, u"2 Platinum"},
        {2500, true, {W(2500), NUM1, W(2), NUM2, W(500)}, u"2 Platinum, 500 Gold"},
        {1234, true, {W(2500), NUM1, W(1), NUM2, W(234)}, u"1 Platinum, 234 Gold"},
        {1234, false, {W(2501), NUM1, W(1), NUM2, W(234)}, u"1 Plat 234 Gold"},
        {0, true, {W(2498), NUM1, W(0)}, u"0 Gold"},
    };
    for (const Case& c : cases) {
        const TextCodedString gold = ItemCliFormatGold(c.amount, c.longForm);
        EXPECT_EQ(Words(gold), c.words) << c.amount;
        EXPECT_EQ(English(Words(gold)), c.english) << c.amount;
    }
}

// One row of the evaluator: the codes (after a requirement of 9 Strength
// where a row needs one) and the English description they give.
struct RowCase {
    // Names the modifier numbers a row covers; it is what a failure prints, so it should tell rows
    // apart.
    const char* rows;
    uint32_t type;
    std::vector<uint32_t> codes;
    // The whole description, lines joined by a newline; "<null>" stands for a build that gives no
    // description at all.
    const char16_t* english;
};

// The test framework finds this by argument lookup, so it must stay in the namespace of RowCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.rows;
}

// Takes the fixture's builder and texts and adds the row as a parameter, so each row runs as a
// test with a fresh builder.
class ItemEvalRows : public ItemNameTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(ItemEvalRows, DescribeInEnglish) {
    const RowCase& c = GetParam();
    // Quantity 1, level 0 and no item flags for each row. The type line flag adds a closing line
    // for types that have one, so a type 8 row ends in "Upgrade" while type 2 rows get nothing
    // extra.
    const Built b = Build(c.type, c.codes, 1, ITEM_NAME_TYPE_LINE);
    EXPECT_EQ(English(b.description), c.english) << c.rows;
}

// Attribute 0 is Strength here. No end bit is set, so the requirement stays in the group of the
// code listed after it.
const uint32_t REQ = M(633, 0, 9, 0);  // requires 9 Strength

// Condition codes are written with bits 0 so that they join the 528 code after them, and several
// conditions share one pair of brackets. Arguments are ten bits wide where a row takes a signed
// one: 0x3FD is 1021, and 1021 - 1024 = -3. Percent rows may count from 100: 515 with 20 gives
// -80%, 585 with 120 gives +20%. In the row for 555 and 580 the armor line comes first although
// its code is second, so the output need not follow code order.
INSTANTIATE_TEST_SUITE_P(
    Modifiers, ItemEvalRows,
    ::testing::Values(
        RowCase{"1", 2, {M(1, 2, 7, 0), M(528, 0, 5)}, u"+5 damage (requires 7 Maulwork)"},
        RowCase{"2", 2, {M(2, 0, 0, 0), M(528, 0, 5)}, u"+5 damage"},
        RowCase{"3", 2, {M(3, 0, 0, 0), M(528, 0, 5)}, u"+5 damage (while health is above 50%)"},
        RowCase{"4", 2, {M(4, 0, 0, 0), M(528, 0, 5)}, u"+5 damage (while health is below 50%)"},
        RowCase{"5", 2, {M(5, 3, 0, 0), M(528, 0, 5)}, u"+5 damage (vs. cold damage)"},
        RowCase{"6 kind 2", 2, {M(6, 5, 0, 0x80000000u), M(528, 0, 5)}, u"+5 damage (requires 5 Level)"},
        RowCase{"6", 2, {M(6, 5, 0)}, u"level 5"},
        RowCase{"8", 2, {M(8, 2, 0, 0), M(528, 0, 5)}, u"+5 damage (vs. Centaurs)"},
        RowCase{"9 10 12 13", 2, {M(9, 0, 0, 0), M(10, 0, 0, 0), M(12, 0, 0, 0), M(13, 0, 0, 0), M(528, 0, 5)},
                u"+5 damage (while in a stance, while wielded, at night, in towns)"},
        RowCase{"11 20", 2, {M(11, 2, 0, 0), M(20, 2, 0, 0), M(528, 0, 5)},
                u"+5 damage (while wielding a Axe, while not wielding a Axe)"},
        RowCase{"14", 2, {M(14, 3, 7, 0), M(528, 0, 5)}, u"+5 damage (while Bladework is 7 or more)"},
        RowCase{"15 16", 2, {M(15, 4, 0, 0), M(16, 3, 0, 0), M(528, 0, 5)},
                u"+5 damage (at attribute level 4, with 3 or more allies near)"},
        RowCase{"17 18 19", 2, {M(17, 0, 0, 0), M(18, 0, 0, 0), M(19, 0, 0, 0), M(528, 0, 5)},
                u"+5 damage (in combat between players, in the underworld, in elite areas)"},
        RowCase{"513", 2, {M(513, 0, 5)}, u"-5 damage (while in a stance)"},
        RowCase{"514", 2, {M(514, 0, 5)}, u"-5 damage (while moving)"},
        RowCase{"515 516", 2, {M(515, 20, 0), M(516, 30, 0)}, u"-80% armor penetration\n-70% energy cost"},
        RowCase{"527 negative", 2, {M(527, 0x3FD, 0)}, u"-3 damage"},
        RowCase{"529", 2, {M(529, 4, 6)}, u"+6 damage (vs. fire damage)"},
        RowCase{"538 539", 2, {M(538, 20, 6), M(539, 10, 6)},
                u"+6 damage (20% of the time against armor)\n+6 damage (10% chance against armor)"},
        RowCase{"541 547", 2, {M(541, 15, 0), M(547, 0, 20)}, u"+15% armor penetration\n+20% condition duration"},
        RowCase{"545", 2, {M(545, 10, 3)}, u"Halves energy cost of Bladework skills (chance: 10%)"},
        RowCase{"555 580", 2, {M(555, 0, 3), M(580, 40, 0)}, u"Armor: 40\nHealth regeneration +3"},
        RowCase{"556 once per group", 2, {M(556, 5, 0, 0), M(556, 7, 0)}, u"+7 Armor"},
        RowCase{"572 573 level 0", 2, {M(573, 30, 10)}, u"damage: 10-30 (scales with level)"},
        RowCase{"581", 2, {V(581, 1200)}, u"range: 1,200"},
        RowCase{"582 583", 2, {V(582, 0), V(583, 1)},
                u"Grants Swift Strike (while enchanted)\nReduces Heavy Draw duration (while enchanted)"},
        RowCase{"584 with a damage type prefix", 2, {Prefix(), M(587, 4, 0, 0), M(584, 30, 12)},
                u"fire damage: 12-30"},
        RowCase{"585", 2, {M(585, 120, 0)}, u"+20% condition duration"},
        RowCase{"589", 2, {M(589, 1, 0)}, u"Color: Black"},
        RowCase{"603 type text", 8, {M(603, 2, 0)}, u"Applies to Axe\nUpgrade"},
        RowCase{"606 type line", 2, {M(606, 2, 0)}, u"Exotic"},
        RowCase{"609 bow", 5, {M(609, 2, 0)}, u"Rarity: Rare"},
        RowCase{"610 611 615", 2, {M(610, 0, 0), M(611, 1, 0), M(615, 3, 0)},
                u"Improved sale value\nUnique\nStacks up to 3"},
        RowCase{"620 three lines", 2, {M(620, 0, 4)},
                u"+12 Health (vs. small foes)\n+8 Health (vs. medium foes)\n+4 Health (vs. large foes)"},
        RowCase{"620 chest armour", 4, {M(620, 0, 4)}, u"+4 Health"},
        RowCase{"622 list", 2, {M(622, 2, 0)},
                u"+2 damage (at attribute level 1)\n+2 damage (at attribute level 3)\n+2 damage (at attribute level 5)"},
        RowCase{"631", 2, {M(631, 1, 2)},
                u"Reduces Blindness duration (while hexed)\nReduces Bleeding duration (while hexed)"},
        RowCase{"632", 2, {V(632, 5)}, u"A keepsake of the old wars."},
        RowCase{"635 requirement", 2, {REQ, M(635, 4, 0)}, u"damage: 4 (requires 9 Strength)"},
        RowCase{"637 requirement", 2, {REQ, M(637, 3, 0)}, u"+3 Health (requires 9 Strength)"},
        RowCase{"637 without a requirement", 2, {M(637, 3, 0)}, u"+3 Health"},
        RowCase{"638 skill rank 2", 2, {V(638, 0 | 1 << 16)}, u"Strikes for 51 damage."},
        RowCase{"650 listed suffix", 2, {Suffix(), M(650, 6, 4)}, u"Packbond: 4 (while the bonus applies)"},
        RowCase{"650 unlisted suffix", 2, {Suffix(), M(650, 7, 4)}, u"<null>"},
        RowCase{"hidden and ignored codes", 2, {M(528, 0, 5, END | ITEM_CODE_HIDDEN), M(590, 1, 1), M(700, 1, 1)},
                u"<null>"}));

// The signed values follow the same rule, 0x3FB being -5 and 0x3FF being -1, while 649 uses a
// wider value: 0x3FFF0 is 16 below 0x40000, so -16. Some rows fan out: 634 and 636 give five lines
// when the requirement names attribute 45, and a single line for other attributes shown. The last
// two rows differ in type: type 2 lists its inscription as a line, type 8 does not, because there
// Compose makes it the name.
INSTANTIATE_TEST_SUITE_P(
    MoreModifiers, ItemEvalRows,
    ::testing::Values(
        RowCase{"517", 2, {M(517, 0, 12)}, u"-12% hex duration"},
        RowCase{"518", 2, {M(518, 0, 12)}, u"-12% condition duration"},
        RowCase{"519", 2, {M(519, 20, 12)}, u"-12 Energy (chance: 20%)"},
        RowCase{"520 521 522", 2, {M(520, 0, 12), M(521, 0, 12), M(522, 0, 12)}, u"-12 Energy (while using skills)\n-12 Energy (while casting)\n-12 Energy (in combat between players)"},
        RowCase{"523 524 525 526", 2, {M(523, 0, 1), M(524, 0, 2), M(525, 0, 3), M(526, 0, 4)}, u"-1 Health\n-2 Energy\n-3 armor\n-4 Health regeneration"},
        RowCase{"528", 2, {M(528, 0, 12)}, u"+12 damage"},
        RowCase{"530 531", 2, {M(530, 0, 12), M(531, 0, 13)}, u"+12 damage (while health is above 50%)\n+13 damage (while health is above 50%)"},
        RowCase{"532", 2, {M(532, 2, 12)}, u"+12 damage (vs. Centaurs)"},
        RowCase{"533 534", 2, {M(533, 0, 12), M(534, 0, 13)}, u"+12 damage (while health is below 50%)\n+13 damage (while health is below 50%)"},
        RowCase{"535 536 537 540", 2, {M(535, 0, 1), M(536, 0, 2), M(537, 0, 3), M(540, 0, 4)}, u"+1 damage (while in a stance)\n+2 damage (while moving)\n+3 damage (while using skills)\n+4 damage (while casting)"},
        RowCase{"542 with a suffix mark", 2, {Suffix(), M(542, 3, 2)}, u"+2 Bladework (while hexed)"},
        RowCase{"543", 2, {M(543, 1, 0)}, u"+0 Hewing (while enchanted)"},
        RowCase{"544", 2, {M(544, 25, 0)}, u"Halves energy cost (chance: 25%)"},
        RowCase{"546 slaying suffix", 2, {M(8, 2, 0, 0), Suffix(), M(546, 5, 0)}, u"+5 damage (vs. Centaurs)"},
        RowCase{"548", 2, {M(548, 0x3FB, 0)}, u"-5% damage"},
        RowCase{"549 550 553 554", 2, {M(549, 0, 1), M(550, 0, 2), M(553, 0, 3), M(554, 0, 4)}, u"+1% condition duration (while attacking)\n+2% condition duration (while using skills)\n+3% condition duration (while casting)\n+4% condition duration (in combat between players)"},
        RowCase{"551 552", 2, {M(551, 30, 5), M(552, 40, 6)}, u"+5% condition duration (30% of the time against armor)\n+6% condition duration (40% chance against armor)"},
        RowCase{"557", 2, {M(557, 0, 12)}, u"+12 Health"},
        RowCase{"558 563 565", 2, {M(558, 2, 0), M(563, 0x3FE, 0), M(565, 4, 0)}, u"+2 Energy regeneration\n-2 Health\n+4 Energy"},
        RowCase{"559 562", 2, {M(559, 0, 1), M(562, 0, 2)}, u"+1 Health (while using skills)\n+2 Health (while casting)"},
        RowCase{"560 561", 2, {M(560, 30, 1), M(561, 40, 2)}, u"+1 Health (30% of the time against armor)\n+2 Health (40% chance against armor)"},
        RowCase{"564", 2, {M(564, 15, 0)}, u"+15 armor"},
        RowCase{"566 567 568", 2, {M(566, 1, 0), M(567, 2, 0), M(568, 3, 0)}, u"+1 armor (while using skills)\n+2 armor (while casting)\n+3 armor (in combat between players)"},
        RowCase{"569", 2, {M(569, 10, 3)}, u"Halves recharge time of Bladework skills (chance: 10%)"},
        RowCase{"570", 2, {M(570, 20, 1)}, u"Halves recharge time (chance: 20%)"},
        RowCase{"571", 2, {M(571, 0, 20)}, u"Halves casting time (chance: 20%)"},
        RowCase{"572", 2, {M(572, 9, 0)}, u"damage: 9"},
        RowCase{"574 575", 2, {M(574, 0, 5), M(575, 10, 6)}, u"+5% attack speed\n+6% attack speed (chance: 10%)"},
        RowCase{"577 with a suffix mark", 2, {Suffix(), M(577, 4, 3)}, u"+1 Battle Sense (3 charges)"},
        RowCase{"578 579", 2, {M(579, 5, 6, 0), V(578, 1)}, u"+6 Steady Aim (while using Heavy Draw)"},
        RowCase{"593 594 596", 2, {M(593, 0, 7), M(594, 8, 0), M(596, 0, 9)}, u"recharge: 7\ncasting time: 8\nenergy gain: 9%"},
        RowCase{"600 601", 2, {V(600, 1, 0), V(601, 2)}, u"Shoots for 38 damage."},
        RowCase{"600 alone", 2, {V(600, 0)}, u"Strikes for 5 damage."},
        RowCase{"602", 2, {M(602, 0, 30)}, u"Halves skill recharge (chance: 30%)"},
        RowCase{"607 608", 2, {M(607, 0, 0), M(608, 0, 0)}, u"Cannot be sold\nCannot be salvaged"},
        RowCase{"613 619", 2, {M(613, 3, 0), M(619, 0x3FC, 0)}, u"+3 Armor\n-4 Energy"},
        RowCase{"621", 4, {M(621, 6, 0)}, u"+6 armor"},
        RowCase{"623 626", 2, {M(623, 2, 0), M(626, 3, 0)}, u"+2 damage (with 1 or more allies near)\n+2 damage (with 2 or more allies near)\n+2 damage (with 3 or more allies near)\n+3 damage (for 1 seconds)\n+3 damage (for 3 seconds)\n+3 damage (for 5 seconds)"},
        RowCase{"624", 2, {M(624, 3, 5)}, u"+3 damage (requires 5 Wilderness)\n+3 damage (requires 5 Emberlore)\n+3 damage (requires 5 Stonelore)\n+3 damage (requires 5 Tidelore)"},
        RowCase{"625", 2, {M(625, 2, 7)}, u"+2 damage (vs. Helm at level 1)\n+2 damage (vs. Helm at level 2)\n+2 damage (vs. Helm at level 3)\n+2 damage (vs. Helm at level 4)"},
        RowCase{"627", 2, {M(627, 4, 0)}, u"+4 damage (80% chance against armor)\n+4 damage (60% chance against armor)\n+4 damage (40% chance against armor)\n+4 damage (20% chance against armor)"},
        RowCase{"628", 2, {M(628, 6, 0)}, u"+6 damage (while below 25% health)"},
        RowCase{"629 646", 16, {M(629, 3, 4), M(646, 2, 6)}, u"+3 fire damage\n+2 chaos damage"},
        RowCase{"634 by attribute 45", 2, {M(633, 45, 9, 0), M(634, 30, 12)}, u"damage: 12-30 (requires 9 Wellspring)\ndamage: 12-30 (requires 9 Strength)\ndamage: 12-30 (requires 9 Knack)\ndamage: 12-30 (requires 9 Galelore)\ndamage: 12-30 (requires 9 Conduit Craft)"},
        RowCase{"634 by another attribute", 2, {M(633, 2, 9, 0), M(634, 30, 12)}, u"damage: 12-30 (requires 9 Maulwork)"},
        RowCase{"636 by attribute 45", 2, {M(633, 45, 9, 0), M(636, 2, 0)}, u"+2 Armor (requires 9 Wellspring)\n+2 Armor (requires 9 Strength)\n+2 Armor (requires 9 Knack)\n+2 Armor (requires 9 Galelore)\n+2 Armor (requires 9 Conduit Craft)"},
        RowCase{"636", 2, {REQ, M(636, 2, 0)}, u"+2 Armor (requires 9 Strength)"},
        RowCase{"639", 2, {M(639, 7, 0)}, u"-7 Energy"},
        RowCase{"640 642 without a requirement", 2, {M(640, 10, 0), M(642, 20, 0)}, u"Halves energy cost (chance: 10%)\nHalves recharge time (chance: 20%)"},
        RowCase{"640 with a requirement", 2, {REQ, M(640, 10, 0)}, u"Halves energy cost of Strength skills (chance: 10%)"},
        RowCase{"641", 2, {REQ, M(641, 0x3FF, 0)}, u"-1 damage (requires 9 Strength)"},
        RowCase{"643", 2, {REQ, M(643, 15, 0)}, u"+1 Strength (chance: 15%)"},
        RowCase{"644", 2, {M(644, 0, 4, 0), M(542, 6, 5)}, u"+4 Packbond+5 Packbond (while enchanted, while hexed)"},
        RowCase{"645", 2, {M(645, 3, 0)}, u"Reduces Burning duration (while enchanted)"},
        RowCase{"649", 2, {V(649, 0x3FFF0)}, u"-16 Health"},
        RowCase{"inscription", 2, {Inscription(), M(528, 0, 1)}, u"Inscription: Vampiric\n+1 damage"},
        RowCase{"inscription on an upgrade", 8, {Inscription(), M(528, 0, 1)}, u"+1 damage\nUpgrade"}));

// Guards the test data and not the evaluator: a modifier row that no code list of the realm uses
// fails here unless it is listed as silent.
TEST(ItemCoverage, TheRealmsCodeListsCoverEveryModifierRow) {
    std::set<uint32_t> seen;
    for (const std::vector<uint32_t>& codes : TestItemCoverageCodes())
        for (uint32_t code : codes)
            seen.insert(ItemCodeMod(code));
    // Rows that only getters read describe nothing and need no item.
    const std::set<uint32_t> silent = {2,   576, 586, 588, 590, 591, 592, 597, 598, 599,
                                       604, 605, 612, 614, 616, 617, 618, 630, 633, 647, 648};
    std::vector<uint32_t> missing;
    // Rows exist for 1 to 20 and 513 to 650; the ids between are skipped, so they are not reported
    // as missing.
    for (uint32_t id = 1; id <= 650; ++id) {
        const bool row = id <= 20 || id >= 513;
        if (row && !silent.count(id) && !seen.count(id))
            missing.push_back(id);
    }
    // The message is evaluated only when the check fails, and then the list has at least one
    // entry, so reading the first is valid.
    EXPECT_TRUE(missing.empty()) << missing.size() << " rows missing, the first " << missing[0];
}

// Covers the mode where Emit returns before writing. The colour choice and the bonus flag must be
// handled ahead of that return, or the two names would differ.
TEST_F(ItemNameTest, ANameBuiltAloneEqualsTheNameBuiltWithTheDescription) {
    // Without a description the lines are not written, but their colours
    // still choose the name's wrapper.
    for (std::vector<uint32_t> codes : TestItemCoverageCodes()) {
        // The loop variable is a copy of the list, so the terminator can be added to it.
        codes.push_back(ITEM_CODE_TERMINATOR);
        // No flags; the low eight, which include colour wrapping; and then also 0x100, which
        // ignores markers, with 0x400, which shows the count even for one.
        for (uint32_t flags : {0x0u, 0xFFu, 0x5FFu}) {
            // Without item flags the wrapper depends on whether a bonus line was emitted, 2367 or
            // 2365, which is the case most easily lost when lines are off. The other two values
            // choose the wrapper from the item itself.
            for (uint32_t itemFlags : {0x0u, 0x10u, 0x400000u}) {
                TextBuffer base;
                ItemNameInput in;
                in.baseName = TextEncodeIdTo(&base, 34036);
                // Two, so that the counted name and the single name are different texts and both
                // get compared.
                in.quantity = 2;
                in.type = 2;
                in.buildFlags = flags;
                in.itemFlags = itemFlags;
                in.codeCount = unsigned(codes.size());
                in.codes = codes.data();
                TextCodedString name, single, description;
                m_builder.Build(in, &name, &single, &description);
                // Copied at once, as the second build writes into the same buffers that these
                // pointers refer to.
                const std::u16string full = Words(name), fullSingle = Words(single);
                // A null description is what turns line writing off; the rest of the input is the
                // same as before.
                m_builder.Build(in, &name, &single, nullptr);
                EXPECT_EQ(Words(name), full) << flags << " " << itemFlags;
                EXPECT_EQ(Words(single), fullSingle) << flags << " " << itemFlags;
            }
        }
    }
}

TEST_F(ItemNameTest, ALevelScalesModifier573AndMarkersCanBeIgnored) {
    // Level 10 is halfway up the range of 0 to 20, and 20 is halfway between 10 and 30. At level 0
    // the same code shows the range 10-30, as the row table expects.
    EXPECT_EQ(English(Build(2, {M(573, 30, 10)}, 1, 0, 0, 0, 0, 10).description), u"damage: 20 (scales with level)");
    // Build flag 0x100: the marker and the code after it give nothing.
    const Built b = Build(2, {Prefix(), M(528, 0, 1), M(528, 0, 2)}, 1, ITEM_NAME_NO_MARKERS);
    // The marker shares its group with the +1 code, and neither shows; the +2 code is a group of
    // its own and remains.
    EXPECT_EQ(English(b.description), u"+2 damage");
    EXPECT_EQ(English(b.name), u"Sword");
}

TEST_F(ItemNameTest, ColourWrappingAndTheClosingLines) {
    // Value line, price line and type line with colour wrapping; a bonus
    // line makes the name's wrapper text 2367.
    const Built b = Build(0, {M(528, 0, 5)}, 2, ITEM_NAME_ALL, 0x1, 30, 1500);
    // The item flags here are 0x1 only, so none of the flag colours applies and the emitted bonus
    // line decides the wrapper.
    EXPECT_EQ(b.name.substr(0, 2), (std::u16string{W(2367), STR1}));
    // The number comes from quantity 2, and the ending is added by Compose because a price was
    // given and asked for.
    EXPECT_EQ(English(b.name), u"2 Sword (for sale)");
    // The value is multiplied by the quantity, 2 * 30 = 60, but the price of 1500 is shown as
    // given. The value line also needs item flag 0x1. Type 0 gives both the first line, in section
    // 0, and the last, which Close writes after the value and the price.
    EXPECT_EQ(English(b.description),
              u"Usable item\n+5 damage\nValue: 60 Gold\nPrice: 1 Platinum, 500 Gold\nConsumable");
}

}  // namespace
