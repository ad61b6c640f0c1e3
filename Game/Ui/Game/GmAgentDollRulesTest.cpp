// The portrait's rules: profession lines, hidden parts and drop effects.
#include "Game/Ui/Game/GmAgentDollRules.h"

#include <gtest/gtest.h>

#include "Game/Const/ConstChar.h"

#include <string>

namespace {

// Checks the three groups of rules through tables of inputs and expected results, with no frames
// or game state behind them. The profession cases compare encoded strings, not rendered text, and
// Abbrev supplies the abbreviation parameters. The hidden-part and drop cases compare plain flag
// words and effect codes.
std::u16string Abbrev(uint32_t profession) {
    return TextEncodeId(ConstCharGetProfessionAbbrevTextId(profession));
}

TEST(GmProfessionTextTest, BuildsEachShape) {
    const std::u16string ranger = Abbrev(2), monk = Abbrev(3);
    struct Case {
        uint32_t primary, secondary;
        int32_t level;
        std::u16string expected;
    };
    // The templates are written as the numbers 1, 705, 825 and 826 instead of the header's
    // constants, so a changed constant fails here. Rows 2 to 4 are read by index after the loop,
    // so new rows belong at the end.
    const Case cases[] = {
        {0, 0, -1, TextEncodeId(1)},
        {0, 0, 20, TextEncode(705, {TextParam::Num(TEXT_PARAM_NUM1, 20)})},
        {2, 0, -1, TextEncode(825, {TextParam::Coded(TEXT_PARAM_CODED1, ranger.c_str())})},
        {2, 0, 7,
         TextEncode(825, {TextParam::Num(TEXT_PARAM_NUM1, 7), TextParam::Coded(TEXT_PARAM_CODED1, ranger.c_str())})},
        {2, 3, -1,
         TextEncode(826, {TextParam::Coded(TEXT_PARAM_CODED1, ranger.c_str()),
                          TextParam::Coded(TEXT_PARAM_CODED1 + 1, monk.c_str())})},
        {2, 3, 15,
         TextEncode(826, {TextParam::Num(TEXT_PARAM_NUM1, 15), TextParam::Coded(TEXT_PARAM_CODED1, ranger.c_str()),
                          TextParam::Coded(TEXT_PARAM_CODED1 + 1, monk.c_str())})},
    };
    for (const Case& c : cases) {
        // Names the failing row, since the encoded strings say little when printed.
        SCOPED_TRACE(testing::Message() << c.primary << "/" << c.secondary << " level " << c.level);
        EXPECT_EQ(std::u16string(GmProfessionTextBuild(c.primary, c.secondary, c.level)), c.expected);
    }
    // The shapes differ from each other: a level or a second profession is
    // never dropped on the way.
    EXPECT_NE(cases[2].expected, cases[3].expected);
    EXPECT_NE(cases[2].expected, cases[4].expected);
}

TEST(GmAgentDollRulesTest, HiddenParts) {
    // COSTUMES is 0x4 | 0x8, the two costume bits together.
    constexpr uint32_t ALL = 0xF, COSTUMES = 0xC;
    struct Case {
        const char* what;
        GmAgentDollHideInput in;
        uint32_t expected;
    };
    // The words are sums of show bits. 0xA2 is 0x80 + 0x20 + 0x02, which lacks only the outpost
    // helm bit 0x08. 0x40040000 carries both the no-costumes bit and its exception, and the
    // exception wins.
    const Case cases[] = {
        {"another agent shows everything", {false, 0, GM_AGENT_DOLL_MAP_GAME, 0x40000, false}, 0},
        {"outpost, nothing shown", {true, 0, GM_AGENT_DOLL_MAP_OUTPOST, 0, false}, ALL},
        {"outpost, outpost bits shown", {true, 0xAA, GM_AGENT_DOLL_MAP_OUTPOST, 0, false}, 0},
        {"outpost ignores game-map bits", {true, 0x55, GM_AGENT_DOLL_MAP_OUTPOST, 0, false}, ALL},
        {"outpost, helm hidden", {true, 0xA2, GM_AGENT_DOLL_MAP_OUTPOST, 0, false}, GM_AGENT_DOLL_HIDE_HELM},
        {"game map, game bits shown", {true, 0x55, GM_AGENT_DOLL_MAP_GAME, 0, false}, 0},
        {"game map, cape hidden", {true, 0x54, GM_AGENT_DOLL_MAP_GAME, 0, false}, GM_AGENT_DOLL_HIDE_CAPE},
        {"game map without costumes", {true, 0x55, GM_AGENT_DOLL_MAP_GAME, 0x40000, false}, COSTUMES},
        {"costumes allowed after all", {true, 0x55, GM_AGENT_DOLL_MAP_GAME, 0x40040000, false}, 0},
        {"other map kinds", {true, 0, 2, 0x40000, false}, 0},
        {"cape override shows the cape", {true, 0, GM_AGENT_DOLL_MAP_GAME, 0, true}, GM_AGENT_DOLL_HIDE_HELM | COSTUMES},
        {"cape override on another agent", {false, 0, GM_AGENT_DOLL_MAP_GAME, 0, true}, COSTUMES},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmAgentDollHiddenParts(c.in), c.expected) << c.what;
}

TEST(GmAgentDollRulesTest, ItemDropEffect) {
    struct Case {
        GmAgentDollItemDrop drop;
        uint32_t expected;
    };
    // Only the pair of armour and hero turns a usable item away; either one alone still equips.
    // The last two rows fail on the earlier conditions, whatever the item is.
    const Case cases[] = {
        {{true, true, true, true}, GM_AGENT_DOLL_DROP_NONE},    // armour over a hero
        {{true, true, false, true}, GM_AGENT_DOLL_DROP_EQUIP},  // a weapon over a hero
        {{true, true, true, false}, GM_AGENT_DOLL_DROP_EQUIP},  // armour over the player
        {{true, false, false, false}, GM_AGENT_DOLL_DROP_NONE}, // not usable
        {{false, true, false, false}, GM_AGENT_DOLL_DROP_NONE}, // no inventory
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmAgentDollItemDropEffect(c.drop), c.expected)
            << c.drop.hasInventory << c.drop.usable << c.drop.armour << c.drop.hero;
}

TEST(GmAgentDollRulesTest, GoldDropEffect) {
    EXPECT_EQ(GmAgentDollGoldDropEffect(true, 0, 500), GM_AGENT_DOLL_DROP_GOLD);
    // One coin below the limit is still enough room, even though the 500 stored would not all fit.
    EXPECT_EQ(GmAgentDollGoldDropEffect(true, 99999, 500), GM_AGENT_DOLL_DROP_GOLD);
    // At 100000 carried no room is left, so the stored amount no longer matters.
    EXPECT_EQ(GmAgentDollGoldDropEffect(true, 100000, 500), GM_AGENT_DOLL_DROP_NONE);
    EXPECT_EQ(GmAgentDollGoldDropEffect(true, 10, 0), GM_AGENT_DOLL_DROP_NONE);
    EXPECT_EQ(GmAgentDollGoldDropEffect(false, 0, 500), GM_AGENT_DOLL_DROP_NONE);
}

}  // namespace
