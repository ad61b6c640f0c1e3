// The account record, statistics, titles, sheet values, agent values and
// requested files, driven by hand-built character messages.
#include "Game/Char/CharSheet.h"

#include <gtest/gtest.h>

#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharEvent.h"
#include "Game/Char/CharModTestUtil.h"
#include "Tools/TestRealm/TestCharMsg.h"
#include "Game/Net/Cli/GcNetTestUtil.h"

namespace {

using Words = std::u16string;

// Hooks given to the module store what they receive here, and the tests read it back. A test sends
// a character message by its number, then checks the getters, the broadcasts recorded through
// Listen and Heard, and these three variables. s_later keeps the last deferred function handed
// over, so a test decides when the frame ends by calling it.
void (*s_later)() = nullptr;
std::vector<CharViewCall> s_view;
std::vector<uint32_t> s_files;

class CharSheet : public CharClientTest {
protected:
    // The variables above outlive each fixture object, so they are emptied here or one test would
    // see another's calls. The lambdas capture nothing and can reach only such file-level state.
    // The second argument of Listen is the count of 32-bit payload words to record: 2 for a pair,
    // 0 where the data value itself carries the information or there is no payload.
    void SetUp() override {
        CharClientTest::SetUp();
        for (uint32_t msg : {CHAR_MSG_ACCOUNT_CREATED, CHAR_MSG_ACCOUNT_NAME, CHAR_MSG_ACCOUNT_VALUES})
            Listen(msg, 0);
        Listen(CHAR_MSG_STAT, 0);
        Listen(CHAR_MSG_TITLE, 0);
        Listen(CHAR_MSG_VISIBILITY, 2);
        Listen(CHAR_MSG_AGENT_VALUE, 2);
        Listen(CHAR_MSG_VALUE_6F, 1);
        Listen(CHAR_MSG_VALUE_PAIR, 2);
        Listen(CHAR_MSG_SHEET_E9 + 3, 0);
        s_later = nullptr;
        s_view.clear();
        s_files.clear();
        CharCliWorld world;
        world.callLater = [](void (*f)()) { s_later = f; };
        world.view = [](const CharViewCall& call) { s_view.push_back(call); };
        world.requestFile = [](uint32_t id) { s_files.push_back(id); };
        CharCliSetWorld(world);
    }
};

// Messages 0x31 and 0x32 come first on purpose: without a record they must create nothing and
// broadcast nothing, which is why a single name broadcast is expected at the end.
TEST_F(CharSheet, TheAccountRecordIsCreatedOnceAndChangedOnlyWhileItExists) {
    GcTestLogCapture log;
    TestCharMsg(0x31).S(u"Early").Send();
    TestCharMsg(0x32).U(1).U(2).U(3).U(4).U(5).U(6).Send();
    EXPECT_EQ(CharCliGetAccountNameData(), nullptr);
    EXPECT_EQ(std::u16string(CharCliGetContextHead()), u"") << "no name before the record";
    TestCharMsg(0x30).S(u"Hollow Keeper").U(1).U(2).U(3).U(4).U(5).U(6).Send();
    TestCharMsg(0x30).S(u"Second").U(0).U(0).U(0).U(0).U(0).U(0).Send();
    const CharAcctName* record = CharCliGetAccountNameData();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Words(record->name), u"Hollow Keeper");
    EXPECT_EQ(record->values[5], 6u);
    TestCharMsg(0x31).S(u"Renamed").Send();
    // The pointer was fetched before the rename, so this also proves that the record is changed in
    // place and not replaced.
    EXPECT_EQ(Words(record->name), u"Renamed");
    EXPECT_EQ(std::u16string(CharCliGetContextHead()), u"Renamed");
    ASSERT_EQ(Heard(CHAR_MSG_ACCOUNT_NAME).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_ACCOUNT_NAME)[0].value, reinterpret_cast<uintptr_t>(record));
    EXPECT_EQ(Heard(CHAR_MSG_ACCOUNT_CREATED).size(), 1u);
    EXPECT_TRUE(log.Contains(u"account name without an account record"));
    EXPECT_TRUE(log.Contains(u"second account record"));
}

// Gains of 5 and 6 on statistic 2 leave the getter at 0 until the deferred function runs; then it
// reads 11, with one broadcast for both.
TEST_F(CharSheet, TwoGainsInOneFrameAreShownOnceAfterTheFlush) {
    CharCliAgentCreate(40, 0x30000001);
    CharCliCtx().playerControlledChar = CharCliObjectFind(40);
    TestCharSend(0xed, {2, 5});
    TestCharSend(0xed, {2, 6});
    EXPECT_EQ(CharCliGetStat(2), 0u);
    EXPECT_TRUE(Heard(CHAR_MSG_STAT).empty());
    ASSERT_NE(s_later, nullptr);
    s_later();
    EXPECT_EQ(CharCliGetStat(2), 11u);
    ASSERT_EQ(Heard(CHAR_MSG_STAT).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_STAT)[0].value, 2u);
    // Gains show on the controlled agent; a negative one shows nothing.
    TestCharSend(0xed, {3, 4});
    // Of the four gains sent so far only the 4 on statistic 3 reaches the view, as kind 1 with
    // amount 4. Statistic 2 has no such display, and the -2 is stored but not shown.
    TestCharSend(0xed, {0, uint32_t(-2)});
    ASSERT_EQ(s_view.size(), 1u);
    EXPECT_EQ(s_view[0].op, uint32_t(CHAR_VIEW_GAIN_KIND));
    EXPECT_EQ(s_view[0].args[0], 1u);
    EXPECT_EQ(s_view[0].args[1], 4u);
    s_later();
    EXPECT_EQ(CharCliGetStat(0), uint32_t(-2));
}

// A statistic is announced when its shown value was nonzero and differs from the new one. The
// first message fills zeros and stays silent; the second changes only statistic 4, from 5 to 50.
TEST_F(CharSheet, AllStatisticsAtOnceAnnounceOnlyShownValuesThatChange) {
    const uint32_t first[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    TestCharMsg m(0xe8);
    for (uint32_t v : first)
        m.U(v);
    m.Send();
    EXPECT_TRUE(Heard(CHAR_MSG_STAT).empty());  // shown values were 0
    TestCharMsg again(0xe8);
    for (uint32_t i = 0; i < 15; ++i)
        again.U(i == 4 ? 50 : first[i]);
    again.Send();
    ASSERT_EQ(Heard(CHAR_MSG_STAT).size(), 1u);
    EXPECT_EQ(Heard(CHAR_MSG_STAT)[0].value, 4u);
    EXPECT_EQ(CharCliGetStat(4), 50u);
    EXPECT_EQ(CharCliGetStatRelation(), 1u);  // statistic 3 above statistic 1
    GcTestLogCapture log;
    // Statistics run from 0 to 14, so 15 is the first index outside: it is logged, and reading it
    // gives 0.
    TestCharSend(0xed, {15, 1});
    EXPECT_TRUE(log.Contains(u"gain of statistic 15"));
    EXPECT_EQ(CharCliGetStat(15), 0u);
}

// Two title broadcasts are expected from four messages: the naming of title 2 and its later value
// 7. The values for index 3 and index 4 are refused without a broadcast.
TEST_F(CharSheet, TitlesTakeAValueOnlyOnceNamed) {
    TestCharSend(0xf4, {3, 9});  // beyond the table
    TestCharMsg(0xf5).U(2).U(0).U(1).U(0).U(0).U(0).U(0).U(0).U(0).S(u"Hero").S(u"Brave").Send();
    // The table is enlarged so that index 4 fails for its missing name and not for its range.
    CharCliCtx().titles.Grow(4, "test");
    TestCharSend(0xf4, {4, 9});  // no name
    TestCharSend(0xf4, {2, 7});
    EXPECT_EQ(Heard(CHAR_MSG_TITLE).size(), 2u);
    EXPECT_EQ(CharCliTitleGetValue(2), 7u);
    EXPECT_EQ(CharCliTitleGetValue(4), 0u);
    uint32_t cursor = 0;
    EXPECT_EQ(CharCliTitleEnum(&cursor), 2u);
    // The enumeration steps over unnamed entries and ends with 0xffffffff, so title 2 is the
    // single result.
    EXPECT_EQ(CharCliTitleEnum(&cursor), 0xffffffffu);
    TestCharMsg(0xf2).U(1).U(1).U(125).S(u"Rank").Send();
    EXPECT_EQ(Words(CharCliTitleTextFormat(1, true, false)), u"Rank");
    const TextCodedString formatted = CharCliTitleTextFormat(1, true, true);
    EXPECT_TRUE(TextValidateCoded(formatted));
    // A context reset drops the titles but keeps their texts, so "Rank" can still be formatted
    // afterwards.
    CharCliContextReset();
    EXPECT_EQ(CharCliTitleGetValue(2), 0u);
    EXPECT_EQ(Words(CharCliTitleTextFormat(1, false, false)), u"Rank");
}

TEST_F(CharSheet, TitleDisplayRequestsCarryTheIndexOrNothing) {
    CharCliTitleDisplay(5);
    CharCliTitleHide();
    EXPECT_EQ(Sent(0x58), (std::vector<std::vector<uint32_t>>{{0x58, 5}}));
    EXPECT_EQ(Sent(0x59), (std::vector<std::vector<uint32_t>>{{0x59}}));
}

// A second value for the same agent is added beside the first, and the getter returns the newer
// one. Removal takes the older pair, leaving 2 readable, and sends no broadcast of its own.
TEST_F(CharSheet, AgentValuesKeepEveryPairAndRemoveOneAtATime) {
    TestCharSend(0x92, {5, 1});
    TestCharSend(0x92, {5, 2});
    EXPECT_EQ(CharCliCtx().agentValues.size(), 2u);
    EXPECT_EQ(CharCliAgentValueGet(5), 2u);
    TestCharSend(0xf7, {5});
    EXPECT_EQ(CharCliCtx().agentValues.size(), 1u);
    EXPECT_EQ(CharCliAgentValueGet(5), 2u);
    EXPECT_EQ(Heard(CHAR_MSG_AGENT_VALUE).size(), 2u);
    GcTestLogCapture log;
    // One pair is still stored here, so the last two of these additions find the table full and
    // are dropped with a log line.
    for (uint32_t i = 0; i < CHAR_AGENT_VALUES_MAX + 1; ++i)
        CharCliAgentValueSet(100 + i, i);
    EXPECT_EQ(CharCliCtx().agentValues.size(), CHAR_AGENT_VALUES_MAX);
    EXPECT_TRUE(log.Contains(u"agent values"));
}

TEST_F(CharSheet, SheetValuesVisibilityAndFiles) {
    TestCharSend(0x6f, {8});
    TestCharSend(0xec, {9});
    TestCharSend(0xfb, {1, 2});
    TestCharSend(0xee, {0x5, 0xff});
    // The mask clears bits before the new ones are added: 5 without bit 0 is 4, and with 2 added
    // it is 6. Group 1 is then visible and group 0 is not; group 40 lies beyond the 32 bits and
    // reads as hidden.
    TestCharSend(0xee, {0x2, 0x1});
    EXPECT_EQ(CharCliGetContextValue(), 0x6u);
    EXPECT_TRUE(CharCliIsStatVisible(1));
    EXPECT_FALSE(CharCliIsStatVisible(0));
    EXPECT_FALSE(CharCliIsStatVisible(40));
    EXPECT_EQ(Heard(CHAR_MSG_VISIBILITY).back().words, (std::vector<uint32_t>{1, 6}));
    EXPECT_EQ(Heard(CHAR_MSG_VALUE_6F)[0].words[0], 8u);
    EXPECT_EQ(Heard(CHAR_MSG_SHEET_E9 + 3).size(), 1u);
    EXPECT_EQ(CharCliGetValuePairSecond(), 2u);
    TestCharSend(0x69, {1234});
    // A file already asked for is not requested again until a reset forgets it.
    TestCharSend(0x69, {1234});
    EXPECT_EQ(s_files, std::vector<uint32_t>{1234});
    TestCharSend(0xfa, {77, 1, 2});
    // The array holds one word, which covers bits 0 to 31. 0x10 sets bit 4, while bit 77 lies
    // beyond the array and reads as false.
    TestCharMsg(0xf9).N({0x10}).Send();
    EXPECT_TRUE(CharCliExtraBitGet(4));
    EXPECT_FALSE(CharCliExtraBitGet(77));
    // A reset keeps 0xec's value and the extra bits, and allows the file again.
    CharCliContextReset();
    EXPECT_EQ(CharCliGetSheetValue(3), 9u);
    EXPECT_EQ(CharCliGetValue6F(), 0u);
    EXPECT_TRUE(CharCliExtraBitGet(4));
    TestCharSend(0x69, {1234});
    EXPECT_EQ(s_files.size(), 2u);
}

}  // namespace
