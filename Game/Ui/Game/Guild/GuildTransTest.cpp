// The guild transaction manager: the request of each type, refusals by the
// guild client's rank gate and its missing invitations, the outcome texts
// by type and code, and a request that is neither sent nor answered.
#include "Game/Ui/Game/Guild/GuildTrans.h"

#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Ui/Game/Guild/GuildTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with a live manager on top of the base fixture, where `sent` collects the
// requests that went out and TakeShown hands over the chat lines, boxes and sounds shown so far.
// Tests begin a transaction, answer it through Result and compare what was shown.
class GuildTransTest : public GuildUiTest {
protected:
    void SetUp() override {
        GuildUiTest::SetUp();
        GuildTransactionMgrCreate();
    }
    // The own guild 3 at a rank.
    void Join(uint32_t rank) {
        // The record goes out before the join, and whatever both steps sent or showed is dropped,
        // so a test's checks see only what its own transactions caused.
        GuildTestRecordSend({.id = 3, .key = 3, .name = u"Lanterns"});
        GuildTestJoin(3, 3, rank);
        Forget();
        TakeShown();
    }
    // The outcome enters as message 0x131 carrying the transaction and the code, not as a direct
    // call of GuildTransactionOnResult.
    void Result(uint32_t transaction, uint32_t code) { PartyTestSend(0x131, {transaction, code}); }
};

TEST_F(GuildTransTest, EachTypeSendsItsRequestWithTheTransactionId) {
    struct Case {
        uint32_t type;
        uint32_t request;
    };
    // The request number does not identify the type: 6, 9 and 10 share 0xb5, 3 and 15 share 0xbb,
    // 17 and 18 share 0xbf. The outcome text therefore depends on the type kept under the id. The
    // types that answer an invitation slot (4, 5, 7, 8) are absent because they go through
    // GuildTransactionBeginValue.
    const Case cases[] = {{1, 0xb3},  {2, 0xb4},  {3, 0xbb},  {6, 0xb5},  {9, 0xb5},  {10, 0xb5},
                          {11, 0xb8}, {13, 0xba}, {14, 0xbc}, {15, 0xbb}, {16, 0xbd}, {17, 0xbf}, {18, 0xbf}};
    Join(5);
    // Another guild leads the alliance: 14 is sent.
    GuildTestRecordSend({.id = 4, .key = 4});
    GuildTestAlliance(4, 4, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Without this the size check below would count the requests of earlier cases too; those
        // transactions themselves stay pending.
        Forget();
        const bool none = c.type == 3 || c.type == 14 || c.type == 15;
        const uint32_t id = GuildTransactionBegin(c.type, none ? nullptr : u"Wren", u"Wren");
        ASSERT_NE(id, 0u);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][0], c.request);
        EXPECT_EQ(sent[0][1], id);
        EXPECT_TRUE(GuildTransactionIsPending(id));
    }
    Forget();
    const uint32_t id = GuildTransactionBeginValue(12, 7, nullptr);
    ASSERT_EQ(sent.size(), 1u);
    // A value operand follows the id directly in the request, here guild id 7.
    EXPECT_EQ(sent[0], (std::vector<uint32_t>{0xb9, id, 7}));
    // Ids grow by one and are never reused.
    EXPECT_EQ(id, uint32_t(std::size(cases)) + 1);
}

TEST_F(GuildTransTest, ARankRefusalEndsAtOnceWithTheTextOfCode25) {
    Join(3);
    // The return value 0 means the refusal was already reported inside the call, so the box is
    // there without any Result.
    EXPECT_EQ(GuildTransactionBegin(GUILD_TRANSACTION_PROMOTE, u"Wren", u"Wren"), 0u);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(GuildTransactionPendingCount(), 0u);
    EXPECT_EQ(TakeShown(), std::vector<std::u16string>{Box(TextEncode(619, {TextParam::Str(7, u"Wren")}))});
}

TEST_F(GuildTransTest, AnAnswerForAMissingInvitationEndsAtOnce) {
    Join(5);
    // No invitation was set up, so slot 4 is empty and the transaction fails inside the call.
    EXPECT_EQ(GuildTransactionBeginValue(GUILD_TRANSACTION_ACCEPT_MEMBER, 4, u"Other Guild"), 0u);
    EXPECT_EQ(TakeShown(), std::vector<std::u16string>{Box(TextEncode(1835, {TextParam::Str(7, u"Other Guild")}))});
}

TEST_F(GuildTransTest, SuccessIsAChatLineWithTheNameWhenThereIsOne) {
    Join(5);
    const uint32_t named = GuildTransactionBegin(GUILD_TRANSACTION_INVITE_MEMBER, u"Wren", u"Wren");
    const uint32_t unnamed = GuildTransactionBegin(GUILD_TRANSACTION_INVITE_MEMBER, u"Wren", nullptr);
    const uint32_t empty = GuildTransactionBegin(GUILD_TRANSACTION_INVITE_MEMBER, u"Wren", u"");
    // The answers arrive in another order than the requests, which shows that they are matched by
    // id. A null name and an empty one both give the text without a parameter.
    Result(unnamed, 0);
    Result(named, 0);
    Result(empty, 0);
    Result(named, 0);  // no longer pending: ignored
    Result(999, 0);
    EXPECT_EQ(TakeShown(), (std::vector<std::u16string>{Chat(TextEncodeId(1841)),
                                                          Chat(TextEncode(1841, {TextParam::Str(7, u"Wren")})),
                                                          Chat(TextEncodeId(1841))}));
    EXPECT_EQ(GuildTransactionPendingCount(), 0u);
}

TEST_F(GuildTransTest, JoiningAGuildPlaysItsSound) {
    // Join is left out here, as the player accepts while guildless. The slot must hold an
    // invitation, or the call below would return 0.
    GuildTestInvitation(9, 2);
    const uint32_t id = GuildTransactionBeginValue(GUILD_TRANSACTION_ACCEPT_MEMBER, 1, nullptr);
    ASSERT_NE(id, 0u);
    Result(id, 0);
    EXPECT_EQ(TakeShown(), (std::vector<std::u16string>{Chat(TextEncodeId(1845)), u"sound 134892"}));
}

TEST_F(GuildTransTest, FailureTextsByTypeAndCode) {
    struct Case {
        uint32_t type, code, text;
    };
    // A type's own text wins over the shared ones: code 11 gives 71292 for types 1 and 13 but 641
    // for type 3. A code without a text of its own, such as 99 for type 2, ends at 617.
    const Case cases[] = {
        {1, 25, 619},  {1, 11, 71292}, {3, 10, 1852},  {3, 19, 643},   {3, 11, 641},    {3, 77, 641},
        {6, 22, 31698}, {9, 26, 633},  {10, 26, 633},  {14, 20, 28240}, {15, 20, 28241}, {18, 25, 27929},
        {13, 11, 71292}, {2, 99, 617}, {12, 13, 28239},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.code);
        EXPECT_EQ(GuildTransactionFailureText(c.type, c.code), c.text);
    }
}

TEST_F(GuildTransTest, AnUnlistedCodeNamesTheTypeTheNameAndTheCode) {
    Join(5);
    const uint32_t id = GuildTransactionBegin(GUILD_TRANSACTION_DEMOTE, u"Wren", u"Wren");
    Result(id, 42);
    // In 617 the name is parameter 8, not 7 as in the other failure texts, and the type's name is
    // nested as a coded text.
    const TextCodedString expected = TextEncode(
        617, {TextParam::Coded(10, TextEncodeId(606)), TextParam::Str(8, u"Wren"), TextParam::Num(1, 42)});
    EXPECT_EQ(TakeShown(), std::vector<std::u16string>{Box(expected)});
}

// The guild client sends nothing for 14 while the own guild leads its
// alliance and answers nothing either: the transaction must not stay
// pending (the alliance page's buttons wait for it).
TEST_F(GuildTransTest, LeavingTheAllianceItLeadsEndsAtOnce) {
    Join(5);
    GuildTestAlliance(3, 3, 3);
    ASSERT_TRUE(GuildCliIsAllianceLeader());
    EXPECT_EQ(GuildTransactionBegin(GUILD_TRANSACTION_LEAVE_ALLIANCE, nullptr, u"Lanterns"), 0u);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(GuildTransactionPendingCount(), 0u);
    // 28240 is the text of type 14 with GUILD_RESULT_NOT_SENT.
    EXPECT_EQ(TakeShown(), std::vector<std::u16string>{Box(TextEncode(28240, {TextParam::Str(7, u"Lanterns")}))});
}

TEST_F(GuildTransTest, ALongNameIsCutTo31Characters) {
    Join(5);
    const std::u16string longName(40, u'x');
    const uint32_t id = GuildTransactionBegin(GUILD_TRANSACTION_INVITE_ALLIANCE, longName.c_str(), longName.c_str());
    Result(id, 0);
    EXPECT_EQ(TakeShown(),
              std::vector<std::u16string>{Chat(TextEncode(27935, {TextParam::Str(7, longName.substr(0, 31).c_str())}))});
}

TEST_F(GuildTransTest, ResultsAfterTheManagerIsGoneAreIgnored) {
    Join(5);
    const uint32_t id = GuildTransactionBegin(GUILD_TRANSACTION_INVITE_MEMBER, u"Wren", u"Wren");
    // The id outlives its manager: pending queries and late results must still be harmless calls
    // when no manager exists.
    GuildTransactionMgrDestroy();
    Result(id, 0);
    EXPECT_TRUE(TakeShown().empty());
    EXPECT_FALSE(GuildTransactionIsPending(id));
}

}  // namespace
