// The roster with slot reuse and its staged member updates, the
// invitations, the history and the alliance.
#include <gtest/gtest.h>

#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Party/PartyTestUtil.h"

namespace {

// Drives the guild client with hand-built server messages, then checks what its getters return and
// which messages it broadcasts. The fixture's Listen picks the broadcasts to record, and they
// collect in heard in the order they arrive. Tests that look at one step clear heard after their
// set-up, so the later asserts count only what that step caused. Most expected numbers follow from
// the order of the sends, because slots and list places are handed out as entries arrive; adding
// or moving a send changes them.
class GuildRoster : public PartyGuildTest {};

// Scans slots 0 to 19, well past the few members added here, so a wrongly used slot 0 or a stray
// later slot would show in the result.
std::vector<uint32_t> Slots() {
    std::vector<uint32_t> slots;
    for (uint32_t s = 0; s < 20; ++s)
        if (GuildCliGetMemberName(s))
            slots.push_back(s);
    return slots;
}

// 0 can stand for no member because the client hands out slots from 1, as the steps below expect.
uint32_t SlotOf(const char16_t* name) {
    const GuildMember* m = GuildCliFindMember(name);
    return m ? m->slot : 0;
}

// Adds ('+') and removes ('-') members by name; after each step the slot
// the named member has (0: none).
TEST_F(GuildRoster, SlotsAreReusedLastFreedFirst) {
    struct Step {
        char op;
        const char16_t* name;
        uint32_t slot;
    };
    // Bo frees slot 1 and then Di frees slot 3, so Ed gets 3 and Fay gets 1. With no freed slot
    // left, Gus opens slot 4.
    const Step steps[] = {
        {'+', u"Ann", 1}, {'-', u"Ann", 0}, {'+', u"Bo", 1},  {'+', u"Cy", 2},  {'+', u"Di", 3},
        {'-', u"Bo", 0},  {'-', u"Di", 0},  {'+', u"Ed", 3},  {'+', u"Fay", 1}, {'+', u"Gus", 4},
        {'+', u"Cy", 2},  // a second add of a name replaces the member in its own freed slot
        {'-', u"Nobody", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, s.op) + " " + std::to_string(s.slot));
        if (s.op == '+')
            GuildTestMember(s.name, 3);
        else
            PartyTestMsg(0x127).S(s.name).Send();
        EXPECT_EQ(SlotOf(s.name), s.slot);
    }
    EXPECT_EQ(Slots(), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(GuildCliGetRosterSize(), 4u);
    // Equals the roster size only because all four have rank 3, which this count includes; a
    // member of rank 2 would be left out, as the staged update test shows.
    EXPECT_EQ(GuildCliGetMemberCount(), 4u);
    // Starting at 0, the walk goes by slot and not by time of adding: Fay came after Ed but sits
    // in slot 1 and is named first.
    uint32_t position = 0;
    std::vector<std::u16string> names;
    while (const char16_t* name = GuildCliNextMember(&position))
        names.emplace_back(name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Fay", u"Cy", u"Ed", u"Gus"}));
}

TEST_F(GuildRoster, AReplacedMemberIsAnnouncedAsRemovedThenAdded) {
    Listen(GUILD_MSG_MEMBER_REMOVED, 1);
    Listen(GUILD_MSG_MEMBER_ADDED, 0);
    GuildTestMember(u"Ann", 3);
    // Drops the broadcast of the first add, which leaves just the pair caused by adding the same
    // name again.
    heard.clear();
    GuildTestMember(u"Ann", 4);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].msg, GUILD_MSG_MEMBER_REMOVED);
    EXPECT_EQ(heard[0].words[0], 1u);
    EXPECT_EQ(heard[1].msg, GUILD_MSG_MEMBER_ADDED);
    EXPECT_EQ(GuildCliFindMember(u"Ann")->rank, 4u);
    EXPECT_EQ(std::u16string(GuildCliFindMember(u"Ann")->displayName), u"Ann");  // the name when none given
}

TEST_F(GuildRoster, StagedUpdatesWaitForAKnownMemberAndMoveTheRankCount) {
    // The data of this broadcast is a struct, so a function picks the word to record. The previous
    // status can only be seen here, since the member already holds the new one.
    Listen(GUILD_MSG_MEMBER_UPDATED, [](const void* d) {
        const auto* u = static_cast<const GuildMsgMemberUpdated*>(d);
        return std::vector<uint32_t>{u->previousStatus};
    });
    GuildTestMember(u"Ann", 2, 7);
    // Rank 2 is not part of this count, so the later move to rank 4 has to raise it from 0 to 1.
    EXPECT_EQ(GuildCliGetMemberCount(), 0u);
    // Four messages each stage one part: the display name, the note, the value with the status,
    // and the rank. Nothing reaches a member until 0x129 names one.
    PartyTestMsg(0x128).S(u"Annie").Send();
    PartyTestMsg(0x12a).U(0).S(u"officer now").Send();
    PartyTestSend(0x12b, {11, 12});
    PartyTestSend(0x12c, {4});
    PartyTestMsg(0x129).S(u"Nobody").Send();  // no such member: the changes stay staged
    EXPECT_TRUE(GuildCliHasPendingUpdate());
    EXPECT_TRUE(heard.empty());
    PartyTestMsg(0x129).S(u"Ann").Send();
    EXPECT_FALSE(GuildCliHasPendingUpdate());
    const GuildMember* m = GuildCliFindMember(u"Ann");
    EXPECT_EQ(std::u16string(m->displayName), u"Annie");
    EXPECT_EQ(std::u16string(m->memberNote), u"officer now");
    EXPECT_EQ(m->memberValue1, 11u);
    EXPECT_EQ(m->memberStatus, 12u);
    EXPECT_EQ(m->rank, 4u);
    EXPECT_EQ(GuildCliGetMemberCount(), 1u);
    ASSERT_EQ(heard.size(), 1u);
    // Ann was added with status 7 and now has 12; the broadcast carries the 7.
    EXPECT_EQ(heard[0].words[0], 7u);
    // A rank beyond the six has no count; moving out of it leaves the others right.
    PartyTestSend(0x12c, {9});
    PartyTestMsg(0x129).S(u"Ann").Send();
    EXPECT_EQ(GuildCliGetMemberCount(), 0u);
    // The move from 4 to 9 took the count from 1 to 0. Leaving 9 must subtract nothing, so rank 5
    // brings it back to exactly 1.
    PartyTestSend(0x12c, {5});
    PartyTestMsg(0x129).S(u"Ann").Send();
    EXPECT_EQ(GuildCliGetMemberCount(), 1u);
}

TEST_F(GuildRoster, InvitationsTakeSlotsAndCountByKind) {
    Listen(GUILD_MSG_INVITATION_REMOVED, 1);
    GuildTestInvitation(1, 0);
    GuildTestInvitation(2, 1);
    GuildTestInvitation(3, 7);  // a kind without a count
    EXPECT_EQ(GuildCliGetInvitationCount(0), 1u);
    EXPECT_EQ(GuildCliGetInvitationCount(7), 0u);
    const GuildTestKey two = GuildTestKeyOf(2);
    PartyTestMsg(0x123).B(two.data(), GUILD_KEY_BYTES).U(0).Send();  // wrong kind: nothing
    EXPECT_EQ(GuildCliGetInvitationCount(1), 1u);
    PartyTestMsg(0x123).B(two.data(), GUILD_KEY_BYTES).U(1).Send();
    EXPECT_EQ(GuildCliGetInvitationCount(1), 0u);
    // The word is the slot: key 2 arrived second and lay in slot 2, which the next invitation then
    // takes over.
    EXPECT_EQ(Heard(GUILD_MSG_INVITATION_REMOVED)[0].words[0], 2u);
    GuildTestInvitation(4, 2);
    EXPECT_EQ(GuildCliGetInvitation(2)->kind, 2u);
    EXPECT_EQ(std::u16string(GuildCliGetInvitation(2)->inviterName), u"Inviter");
    // An alliance entry of rank 2 drops the invitations of kind 0.
    GuildTestRecordSend({.id = 5, .key = 5});
    GuildTestAlliance(5, 5, 2);
    // Key 1 in slot 1 was the one invitation of kind 0, so its count falls to 0 and its slot reads
    // as empty.
    EXPECT_EQ(GuildCliGetInvitationCount(0), 0u);
    EXPECT_EQ(GuildCliGetInvitation(1), nullptr);
}

TEST_F(GuildRoster, HistoryEventsInArrivalOrder) {
    PartyTestMsg(0x11e).U(1).S(u"founded").Send();
    PartyTestMsg(0x11e).U(2).S(u"grew").Send();
    ASSERT_EQ(GuildCliGetEventCount(), 2u);
    // The index is the place in the list counted from 0, not the number sent: this event was sent
    // with 2 and has index 1.
    EXPECT_EQ(GuildCliGetEvent(1)->index, 1u);
    EXPECT_EQ(std::u16string(GuildCliGetEvent(1)->eventText), u"grew");
    EXPECT_EQ(GuildCliGetEvent(2), nullptr);
}

TEST_F(GuildRoster, ALeadingAllyDisplacesTheOwnEntryUntilItGoes) {
    Listen(GUILD_MSG_ALLIANCE_ADDED, [](const void* d) {
        return std::vector<uint32_t>{static_cast<const GuildMsgAlliance*>(d)->entry->guildId};
    });
    Listen(GUILD_MSG_ALLIANCE_REMOVED, 1);
    GuildTestRecordSend({.id = 3, .key = 3, .faction = 1, .points = 100});
    GuildTestRecordSend({.id = 4, .key = 4, .faction = 1, .points = 50});
    GuildTestRecordSend({.id = 5, .key = 5, .faction = 2, .points = 70});
    GuildTestJoin(3, 3, 5);
    EXPECT_EQ(GuildCliGetAllianceLeader(), 3u);
    // Guild 5 with rank 2 only joins the list, while guild 4 with rank 3 takes the lead and pushes
    // out the own entry, which gives the order 4, 5.
    GuildTestAlliance(5, 5, 2);
    GuildTestAlliance(4, 4, 3);
    EXPECT_EQ(GuildCliGetAllianceLeader(), 4u);
    EXPECT_TRUE(GuildCliIsAllied(4));
    std::vector<uint32_t> order;
    for (const GuildAllianceEntry* e = GuildCliNextAllianceEntry(nullptr); e; e = GuildCliNextAllianceEntry(e))
        order.push_back(e->guildId);
    EXPECT_EQ(order, (std::vector<uint32_t>{4, 5}));
    uint32_t faction, points;
    GuildCliGetAllianceFaction(&faction, &points);
    EXPECT_EQ(faction, 1u);
    // Guild 3 has 100 points in the same faction, but its entry is displaced, so only the 50 of
    // guild 4 count.
    EXPECT_EQ(points, 50u);  // guild 5 is of another faction
    heard.clear();
    const GuildTestKey four = GuildTestKeyOf(4);
    PartyTestMsg(0x116).B(four.data(), GUILD_KEY_BYTES).Send();
    EXPECT_FALSE(GuildCliIsAllied(4));
    EXPECT_EQ(GuildCliGetAllianceLeader(), 3u);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].msg, GUILD_MSG_ALLIANCE_REMOVED);
    EXPECT_EQ(heard[1].words[0], 3u);  // the own entry leads again
    // The own key empties the whole list.
    const GuildTestKey three = GuildTestKeyOf(3);
    PartyTestMsg(0x116).B(three.data(), GUILD_KEY_BYTES).Send();
    EXPECT_EQ(GuildCliNextAllianceEntry(nullptr)->guildId, 3u);
    EXPECT_EQ(GuildCliNextAllianceEntry(GuildCliNextAllianceEntry(nullptr)), nullptr);
}

TEST_F(GuildRoster, AllianceFactionWithoutEntries) {
    // The 9 shows that points is written even when there is no entry to add up.
    uint32_t faction = 0, points = 9;
    GuildCliGetAllianceFaction(&faction, &points);
    EXPECT_EQ(faction, GUILD_FACTION_NONE);
    EXPECT_EQ(points, 0u);
    GuildTestRecordSend({.id = 3, .key = 3, .faction = 2, .points = 40});
    GuildTestJoin(3, 3, 1);
    GuildCliGetAllianceFaction(&faction, &points);
    EXPECT_EQ(faction, 2u);
    EXPECT_EQ(points, 40u);
    // Clearing the guilds keeps the entries without their guild ids.
    GuildCliClearGuilds();
    EXPECT_EQ(GuildCliNextAllianceEntry(nullptr)->guildId, 0u);
}

// Each list the server fills stops at its bound: one more entry is dropped.
TEST_F(GuildRoster, ServerListsStopAtTheirBound) {
    GuildTestRecordSend({.id = 5, .key = 5});
    auto allianceCount = [] {
        uint32_t n = 0;
        for (const GuildAllianceEntry* e = GuildCliNextAllianceEntry(nullptr); e; e = GuildCliNextAllianceEntry(e))
            ++n;
        return n;
    };
    // A null count selects allianceCount, which walks the entries. The other members are plain
    // function pointers, so their lambdas must not capture anything.
    struct Case {
        const char* list;
        uint32_t max;
        void (*add)(uint32_t i);
        uint32_t (*count)();
    };
    // Roster names must differ, since a repeated name replaces its member and the list would never
    // fill: i = 27 gives MBBA. Alliance keys differ too, while invitations count one by one even
    // with the same key.
    const Case cases[] = {
        {"roster", GUILD_ROSTER_MAX,
         [](uint32_t i) { GuildTestMember(u"M" + std::u16string(1, char16_t(u'A' + i % 26)) +
                                              std::u16string(1, char16_t(u'A' + i / 26 % 26)) +
                                              std::u16string(1, char16_t(u'A' + i / 676)), 1); },
         [] { return GuildCliGetRosterSize(); }},
        {"invitations", GUILD_INVITATIONS_MAX, [](uint32_t) { GuildTestInvitation(1, 1); },
         [] { return GuildCliGetInvitationCount(1); }},
        {"history", GUILD_HISTORY_MAX, [](uint32_t i) { PartyTestMsg(0x11e).U(i).S(u"event").Send(); },
         [] { return GuildCliGetEventCount(); }},
        {"map holders", GUILD_MAP_HOLDERS_MAX,
         [](uint32_t i) {
             PartyTestMsg(0x119).U(i).U(1).U(0).U(3).S(u"H").S(u"H").U(1).U(2).U(3).U(4).U(5).U(6).U(7).Send();
         },
         [] { return GuildCliGetMapHolderCount(0); }},
        {"alliance", GUILD_ALLIANCE_MAX, [](uint32_t i) { GuildTestAlliance(5, uint8_t(i + 1), 1); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Includes the bound itself, so max + 1 entries are sent and the last one has to be
        // dropped.
        for (uint32_t i = 0; i <= c.max; ++i)
            c.add(i);
        EXPECT_EQ(c.count ? c.count() : allianceCount(), c.max);
    }
}

}  // namespace
