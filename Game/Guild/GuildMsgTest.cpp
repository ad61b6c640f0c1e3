// The guild requests and their rank gates against a fake connection that
// records what goes out, the message of the day, and server input the
// client refuses (logged and dropped).
#include <gtest/gtest.h>

#include <functional>

#include "Game/Char/CharCli.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildCliInt.h"
#include "Game/Guild/GuildProto.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Party/PartyTestUtil.h"

namespace {

// Drives the guild client from both ends: messages sent as if by the server set the state, then
// requests are called and the tests compare what was sent and what was broadcast. `out` collects
// outgoing messages and `heard` the broadcasts a test listens for. SetUp stores guild 3 and
// listens for refusals with their two words, transaction and reason. A join has to come after the
// record of its guild, so tests that need membership join guild 3 first, and those with a second
// guild store its record before using it.
class GuildMsg : public PartyGuildTest {
protected:
    void SetUp() override {
        PartyGuildTest::SetUp();
        GuildTestRecordSend({.id = 3, .key = 3});
        Listen(GUILD_MSG_REQUEST_FAILED, 2);
    }
};

// Which local ranks may send each request: one row per request, one column
// per rank 0..5.
TEST_F(GuildMsg, RankGates) {
    // A request appears once for each kind that changes its gate, hence three rows for 0xb5. 0xb6,
    // 0xb7 and 0xbc are not gated by rank alone and have tests of their own.
    struct Case {
        uint32_t id;
        std::function<bool(uint32_t transaction)> request;
        bool allowed[GUILD_RANKS];
    };
    const Case cases[] = {
        {0xb3, [](uint32_t t) { return GuildCliRequestB3(u"Ann", t); }, {0, 0, 0, 0, 0, 1}},
        {0xb4, [](uint32_t t) { return GuildCliRequestB4(u"Ann", t); }, {0, 0, 0, 0, 0, 1}},
        {0xb5, [](uint32_t t) { return GuildCliRequestB5(u"Other", 0, t); }, {0, 0, 0, 0, 0, 1}},
        {0xb5, [](uint32_t t) { return GuildCliRequestB5(u"Other", 1, t); }, {0, 0, 0, 0, 1, 1}},
        {0xb5, [](uint32_t t) { return GuildCliRequestB5(u"Other", 2, t); }, {0, 0, 0, 0, 1, 1}},
        {0xb8, [](uint32_t t) { return GuildCliRequestB8(u"Ann", t); }, {0, 0, 0, 0, 1, 1}},
        {0xb9, [](uint32_t t) { return GuildCliRequestB9(4, t); }, {0, 0, 0, 0, 0, 1}},
        {0xba, [](uint32_t t) { return GuildCliRequestBA(u"Ann", t); }, {0, 0, 0, 0, 1, 1}},
        {0xbb, [](uint32_t t) { return GuildCliRequestBB(t); }, {1, 1, 1, 1, 1, 1}},
        {0xbd, [](uint32_t t) { return GuildCliRequestBD(u"Ann", t); }, {0, 0, 0, 0, 1, 1}},
        {0xbe, [](uint32_t t) { return GuildCliSetMotd(u"Hi", t); }, {0, 0, 0, 0, 1, 1}},
        {0xbf, [](uint32_t t) { return GuildCliRequestBF(2, u"Other", t); }, {0, 0, 0, 0, 1, 1}},
    };
    // Twelve rows by six ranks give 72 calls, numbered 101 to 172. A fresh number each time shows
    // that the answer belongs to this very call.
    uint32_t transaction = 100;
    for (const Case& c : cases)
        for (uint32_t rank = 0; rank < GUILD_RANKS; ++rank) {
            SCOPED_TRACE(testing::Message() << "request 0x" << std::hex << c.id << " rank " << rank);
            // Sets the rank the way the server does. The two clears after it leave only what the
            // request itself causes.
            PartyTestSend(0x11c, {rank});
            out.clear();
            heard.clear();
            ++transaction;
            EXPECT_EQ(c.request(transaction), c.allowed[rank]);
            if (c.allowed[rank]) {
                ASSERT_EQ(out.size(), 1u);
                const MsgSendDef* row = GuildProtoSendRow(c.id);
                // The message has to be exactly as large as its row describes, which catches a
                // field that is missing or has the wrong width.
                EXPECT_EQ(out[0].size(), MsgDefGetBytes(row->def, row->count, MSG_LARGE_FIELD_BYTES));
                // Each request starts with its id and then the transaction, four bytes each.
                uint32_t words[2];
                memcpy(words, out[0].data(), 8);
                EXPECT_EQ(words[0], c.id);
                EXPECT_EQ(words[1], transaction);
                EXPECT_TRUE(Heard(GUILD_MSG_REQUEST_FAILED).empty());
            } else {
                // A refusal must send nothing and be heard exactly once.
                EXPECT_TRUE(out.empty());
                ASSERT_EQ(Heard(GUILD_MSG_REQUEST_FAILED).size(), 1u);
                EXPECT_EQ(Heard(GUILD_MSG_REQUEST_FAILED)[0].words,
                          (std::vector<uint32_t>{transaction, GUILD_REFUSED_RANK}));
            }
        }
}

TEST_F(GuildMsg, InvitationAnswersNeedAnInvitationInTheSlot) {
    GuildTestInvitation(9, 1);
    // Slot 0 is the unused one; 2 and 99 lie past the end, as the only invitation is in slot 1.
    for (uint32_t slot : {0u, 2u, 99u}) {
        EXPECT_FALSE(GuildCliAcceptInvitation(slot, 7));
        EXPECT_FALSE(GuildCliDeclineInvitation(slot, 8));
    }
    EXPECT_TRUE(out.empty());
    // Three slots, each accepted and declined, make six refusals. The first is the accept of slot
    // 0 with transaction 7.
    EXPECT_EQ(Heard(GUILD_MSG_REQUEST_FAILED).size(), 6u);
    EXPECT_EQ(Heard(GUILD_MSG_REQUEST_FAILED)[0].words, (std::vector<uint32_t>{7, GUILD_REFUSED_NO_INVITATION}));
    ASSERT_TRUE(GuildCliAcceptInvitation(1, 9));
    ASSERT_EQ(out.size(), 1u);
    const GuildTestKey key = GuildTestKeyOf(9);
    // The key follows the id and the transaction, so it starts at byte 8, with the kind right
    // behind it.
    EXPECT_EQ(memcmp(out[0].data() + 8, key.data(), GUILD_KEY_BYTES), 0);
    uint32_t kind;
    memcpy(&kind, out[0].data() + 8 + GUILD_KEY_BYTES, 4);
    EXPECT_EQ(kind, 1u);
}

TEST_F(GuildMsg, TheAllianceRequestGoesOnlyWhenTheOwnGuildDoesNotLead) {
    GuildTestRecordSend({.id = 4, .key = 4});
    // Rank 5 in a guild without allies counts as leading an alliance of one.
    GuildTestJoin(3, 3, 5);
    EXPECT_TRUE(GuildCliIsAllianceLeader());
    EXPECT_FALSE(GuildCliRequestBC(1));
    EXPECT_TRUE(out.empty());
    // This denial is silent, unlike a rank refusal.
    EXPECT_TRUE(heard.empty());
    // Guild 4 joins the list with the leading rank, which takes the lead from guild 3 and opens
    // the request.
    GuildTestAlliance(4, 4, 3);
    EXPECT_FALSE(GuildCliIsAllianceLeader());
    EXPECT_TRUE(GuildCliRequestBC(2));
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(GuildMsg, TheMessageOfTheDayGoesToChatOnlyWhenItHasText) {
    Listen(COMM_MSG_TEXT, 1);
    // Records the lengths of both texts, which is enough to tell an empty author from a real one.
    Listen(GUILD_MSG_MOTD, [](const void* d) {
        const auto* m = static_cast<const GuildMsgMotd*>(d);
        return std::vector<uint32_t>{uint32_t(std::u16string(m->message).size()),
                                     uint32_t(std::u16string(m->author).size())};
    });
    PartyTestMsg(0x12e).S(u"").S(u"Ann").Send();
    EXPECT_TRUE(Heard(COMM_MSG_TEXT).empty());
    // The author "Ann" was sent with the empty message, yet listeners and the getter see no
    // author.
    EXPECT_EQ(Heard(GUILD_MSG_MOTD)[0].words, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(std::u16string(GuildCliGetMotdAuthor()), u"");
    PartyTestMsg(0x12e).S(u"Raid at nine").S(u"Ann").Send();
    ASSERT_EQ(Heard(COMM_MSG_TEXT).size(), 1u);
    EXPECT_EQ(Heard(COMM_MSG_TEXT)[0].words[0], 10u);
    // "Raid at nine" has 12 characters and "Ann" has 3.
    EXPECT_EQ(Heard(GUILD_MSG_MOTD)[1].words, (std::vector<uint32_t>{12, 3}));
    EXPECT_EQ(std::u16string(GuildCliGetMotdAuthor()), u"Ann");
}

TEST_F(GuildMsg, ValuesOfOtherGuildsAreKeptQuietlyExceptProgress) {
    Listen(GUILD_MSG_STAT_A, 1);
    Listen(GUILD_MSG_PROGRESS, 2);
    GuildTestRecordSend({.id = 4, .key = 4});
    GuildTestJoin(3, 3, 1);
    PartyTestSend(0x124, {4, 50});
    // Guild 0 in a value message means the own guild, so this one lands on guild 3.
    PartyTestSend(0x124, {0, 60});
    PartyTestSend(0x125, {4, 33});
    EXPECT_EQ(GuildCliGetGuildStatA(4), 50u);
    EXPECT_EQ(GuildCliGetGuildStatA(3), 60u);
    // Only the value of the own guild was broadcast; the one for guild 4 was stored without it.
    ASSERT_EQ(Heard(GUILD_MSG_STAT_A).size(), 1u);
    // Progress is heard although guild 4 is not the own guild.
    EXPECT_EQ(Heard(GUILD_MSG_PROGRESS)[0].words, (std::vector<uint32_t>{4, 33}));
}

TEST_F(GuildMsg, BadServerInputIsLoggedAndDropped) {
    GuildTestJoin(3, 3, 5);
    // Ann has to exist for the last case: a commit for an unknown member returns before it looks
    // for a staged update, and would log nothing.
    GuildTestMember(u"Ann", 3);
    // Reading the errors also empties the list, so what the setup logged does not count below.
    Errors();
    struct Case {
        const char* what;
        std::function<void()> send;
    };
    const Case cases[] = {
        {"join of an unknown guild", [] { GuildTestJoin(77, 7, 5); }},
        {"value of an unknown guild", [] { PartyTestSend(0x11d, {77, 1}); }},
        {"faction of an unknown guild", [] { PartyTestSend(0x121, {77, 1, 2}); }},
        {"progress of an unknown guild", [] { PartyTestSend(0x125, {77, 50}); }},
        {"alliance of an unknown guild", [] { GuildTestAlliance(77, 7, 2); }},
        {"commit without a staged update", [] { PartyTestMsg(0x129).S(u"Ann").Send(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each as the first of its kind (several share their line's form).
        GuildCliCtx().drops.Summarise();
        c.send();
        // One line for the bad message; the checks after it show that membership, rank, progress,
        // roster and alliance are as the setup left them.
        EXPECT_EQ(Errors().size(), 1u);
        EXPECT_EQ(GuildCliGetPlayerGuild(), 3u);
        EXPECT_EQ(GuildCliGetRank(), 5u);
        EXPECT_EQ(GuildCliGetProgress(3), 0u);
        EXPECT_EQ(GuildCliGetMemberCount(), 1u);
        EXPECT_EQ(GuildCliGetAllianceLeader(), 3u);
    }
}

// A server that repeats a faulty message grows the log by one line, and
// the count of the rest is told once.
TEST_F(GuildMsg, RepeatedBadInputIsLoggedOnceAndCounted) {
    GuildTestJoin(3, 3, 5);
    Errors();
    for (uint32_t i = 0; i < 3000; ++i)
        PartyTestSend(0x11d, {77 + i, 1});  // the value of a guild the client does not know
    EXPECT_EQ(Errors(), (std::vector<std::u16string>{
                            u"GuildCli: value C for guild 77, which the client does not know; dropped"}));
    GuildCliCtx().drops.Summarise();  // as when the connection ends
    // 3000 messages less the one written out leave 2999.
    EXPECT_EQ(Errors(), (std::vector<std::u16string>{
                            u"2999 more like \"GuildCli: %s for guild %u, which the client does not know; "
                            u"dropped\" were left out of the log"}));
    EXPECT_EQ(GuildCliGetPlayerGuild(), 3u);
}

}  // namespace
