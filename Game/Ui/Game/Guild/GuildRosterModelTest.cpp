// The roster's categories: order, counts and headers, members moving
// between categories, going online and offline, the invited and guest
// categories kept while the player may invite, last-seen refreshes, and
// server order the roster cannot trust.
#include "Game/Ui/Game/Guild/GuildRosterModel.h"

#include "Engine/Text/TextTestUtil.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Ui/Game/Guild/GuildTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The tests change the guild client by sending it messages, then call the model, which reads its
// members back from that client. A message alone leaves the model as it was until Fill, Add or
// Update is called.
class GuildRosterModelTest : public GuildUiTest {
protected:
    void SetUp() override {
        GuildUiTest::SetUp();
        GuildTestRecordSend({.id = 3, .key = 3, .name = u"Lanterns"});
        GuildTestJoin(3, 3, 5);
    }
    // The member must have been sent to the client before, as the lookup is not checked for null.
    static uint32_t Id(const char16_t* name) { return GuildCliFindMember(name)->slot; }
    // A staged update of a member's values and rank, committed.
    static void Change(const char16_t* name, uint32_t minutes, uint32_t status, uint32_t rank) {
        // The first two messages carry values but no name; the last one names the member they
        // apply to, so it has to come last.
        PartyTestMsg(0x12b).U(minutes).U(status).Send();
        PartyTestMsg(0x12c).U(rank).Send();
        PartyTestMsg(0x129).S(name).Send();
    }
    // The latest arrival of any member's record: the roster's "now" never
    // comes before one (on a busy machine the clock moves between them, and
    // an arrival after "now" would read as offline for ages).
    uint32_t Now() const {
        // With no members the result is 0.
        uint32_t now = 0, position = 0;
        while (const char16_t* name = GuildCliNextMember(&position))
            now = std::max(now, GuildCliFindMember(name)->updateTime);
        return now;
    }
    // "rank:total/online:names" for each category.
    std::vector<std::string> Shape() const {
        std::vector<std::string> shape;
        for (const GuildRosterCategory& c : model.Categories()) {
            // The counts are the model's stored ones, not the size of the list printed after them,
            // so a missed recount shows up as a mismatch. Two members with one online read
            // "3:2/1:Al,Mo,".
            std::string s = std::to_string(c.rank) + ":" + std::to_string(c.countTotal) + "/" +
                            std::to_string(c.countOnline) + ":";
            for (const GuildRosterEntry& e : c.entries) {
                const std::u16string n = GuildCliGetMember(e.memberId)->displayName;
                // Each UTF-16 unit is narrowed to a char, so names in these tests have to be plain
                // ASCII.
                s += std::string(n.begin(), n.end()) + ",";
            }
            shape.push_back(s);
        }
        return shape;
    }
    // Each test gets a new fixture, so the model starts empty and with invitations off.
    GuildRosterModel model;
};

// Members arrive in mixed order, so the expected shape can only come from sorting. Rank 1 is
// listed before rank 2, and Al, who is online, before Mo, who arrived first.
TEST_F(GuildRosterModelTest, CategoriesGoLeaderOfficersMembersInvitedGuests) {
    GuildTestMember(u"Guest", 2, 0);
    GuildTestMember(u"Boss", 5);
    GuildTestMember(u"Inv", 1, 0);
    GuildTestMember(u"Mo", 3, 0);
    GuildTestMember(u"Al", 3);
    GuildTestMember(u"Off", 4);
    model.Fill(Now());
    EXPECT_EQ(Shape(), (std::vector<std::string>{"5:1/1:Boss,", "4:1/1:Off,", "3:2/1:Al,Mo,", "1:1/0:Inv,",
                                                 "2:1/0:Guest,"}));
    // The category must exist, since the result of FindCategory is dereferenced unchecked.
    const auto header = [&](uint32_t rank) { return TextWords(GuildRosterHeaderText(*model.FindCategory(rank))); };
    EXPECT_EQ(header(5), TextWords(TextEncodeId(36697)));
    EXPECT_EQ(header(1), TextWords(TextEncode(33692, {TextParam::Coded(10, TextEncodeId(35881)), TextParam::Num(1, 1)})));
    // Number 1 is the online count and number 2 the total. The ids are written out rather than
    // taken from the model's constants, so a change there makes this fail.
    EXPECT_EQ(header(3), TextWords(TextEncode(35880, {TextParam::Coded(10, TextEncodeId(36696)), TextParam::Num(1, 1),
                                                      TextParam::Num(2, 2)})));
    // An empty category shows its title alone, with no "0/0".
    const GuildRosterCategory empty{.rank = 4};
    EXPECT_EQ(TextWords(GuildRosterHeaderText(empty)), TextWords(TextEncodeId(36699)));
}

TEST_F(GuildRosterModelTest, ARankChangeMovesTheMemberAndDropsTheEmptiedCategory) {
    GuildTestMember(u"Boss", 5);
    GuildTestMember(u"Mo", 3);
    GuildTestMember(u"Inv", 1, 0);
    model.Fill(Now());
    // This changes only the client's record; the model still lists Mo under rank 3 until Update
    // runs. Mo was alone there, so that category goes and rank 4 appears between 5 and 1.
    Change(u"Mo", 0, 1, 4);
    EXPECT_TRUE(model.Update(Id(u"Mo"), Now()));
    EXPECT_EQ(Shape(), (std::vector<std::string>{"5:1/1:Boss,", "4:1/1:Mo,", "1:1/0:Inv,"}));
    // While the player may invite, the invited and guest categories stay.
    model.SetMayInvite(true);
    Change(u"Inv", 0, 0, 3);
    model.Update(Id(u"Inv"), Now());
    // The invited category stays at 0/0 after losing its only member, and the guest category has
    // been there, empty, since SetMayInvite(true).
    EXPECT_EQ(Shape(), (std::vector<std::string>{"5:1/1:Boss,", "4:1/1:Mo,", "3:1/0:Inv,", "1:0/0:", "2:0/0:"}));
    model.SetMayInvite(false);
    // Turning invitations off removes the two empty categories and leaves the rest untouched.
    EXPECT_EQ(Shape(), (std::vector<std::string>{"5:1/1:Boss,", "4:1/1:Mo,", "3:1/0:Inv,"}));
}

TEST_F(GuildRosterModelTest, GoingOnlineMovesAheadOfTheOfflineMembers) {
    GuildTestMember(u"Boss", 5);
    GuildTestMember(u"Ann", 3, 0);
    GuildTestMember(u"Zoe", 3, 0);
    GuildTestMember(u"Yan", 3);
    model.Fill(Now());
    // Index 1 is the members' category, as Boss's leader category comes first.
    ASSERT_EQ(Shape()[1], "3:3/1:Yan,Ann,Zoe,");
    Change(u"Zoe", 0, 1, 3);
    model.Update(Id(u"Zoe"), Now());
    // Zoe joins the online group, where she follows Yan by name, and the online count goes from 1
    // to 2.
    EXPECT_EQ(Shape()[1], "3:3/2:Yan,Zoe,Ann,");
    Change(u"Yan", 0, 0, 3);
    model.Update(Id(u"Yan"), Now());
    // Yan drops behind Zoe, the only one still online, and the total stays 3 because an update
    // never adds a second entry.
    EXPECT_EQ(Shape()[1], "3:3/1:Zoe,Ann,Yan,");
    // Removal: the member goes, a second removal finds nothing.
    const uint32_t ann = Id(u"Ann");
    EXPECT_TRUE(model.Remove(ann));
    EXPECT_FALSE(model.Remove(ann));
    EXPECT_EQ(Shape()[1], "3:2/1:Zoe,Yan,");
}

TEST_F(GuildRosterModelTest, MembersOfflineFiftyMinutesComeBeforeThreeHours) {
    GuildTestMember(u"Boss", 5);
    // Hours is sent first and also comes first by name, so only the time offline, 180 minutes
    // against 50, can put Minutes ahead.
    PartyTestMsg(0x126).S(u"Hours").S(u"").S(u"").S(u"").U(0).U(180).U(0).U(0).U(3).Send();
    PartyTestMsg(0x126).S(u"Minutes").S(u"").S(u"").S(u"").U(0).U(50).U(0).U(0).U(3).Send();
    model.Fill(Now());
    EXPECT_EQ(Shape()[1], "3:2/0:Minutes,Hours,");
    const GuildRosterEntry* hours = model.FindEntry(Id(u"Hours"));
    EXPECT_EQ(hours->lastSeen.unit, TIME_UNIT_HOUR);
    EXPECT_EQ(hours->lastSeen.count, 3u);
    // Ten minutes on only the minutes' count changes; an hour on, both.
    EXPECT_EQ(model.RefreshLastSeen(Now() + 10 * 60'000), std::vector<uint32_t>{Id(u"Minutes")});
    // No message has arrived in between, so Now() is unchanged and this is 70 minutes from the
    // start, not 80. The members are then 120 and 250 minutes offline, and both differ from what
    // the first refresh stored.
    EXPECT_EQ(model.RefreshLastSeen(Now() + 70 * 60'000).size(), 2u);
}

TEST_F(GuildRosterModelTest, ServerOrderTheRosterCannotTrustIsIgnored) {
    GuildTestMember(u"Boss", 5);
    model.Fill(Now());
    // Nobody in the client has id 77. Add and Update refuse it on the client lookup, Remove
    // because no category lists it.
    EXPECT_FALSE(model.Add(77, Now()));
    EXPECT_FALSE(model.Update(77, Now()));
    EXPECT_FALSE(model.Remove(77));
    EXPECT_FALSE(model.Add(Id(u"Boss"), Now()));  // listed already
    // None of the four refused calls has altered the categories or their counts.
    EXPECT_EQ(Shape(), std::vector<std::string>{"5:1/1:Boss,"});
    // A member past the ranks has a category of its own, last.
    PartyTestMsg(0x126).S(u"Odd").S(u"").S(u"").S(u"").U(0).U(0).U(0).U(7).U(0xFFFFFFFF).Send();
    EXPECT_TRUE(model.Add(Id(u"Odd"), Now()));
    // The rank 0xFFFFFFFF prints as 4294967295. The status 7 is not a known state, but anything
    // other than 0 counts as online, hence 1/1.
    EXPECT_EQ(Shape().back(), "4294967295:1/1:Odd,");
    // The category holds a member, yet its header is the fallback title without counts.
    EXPECT_EQ(TextWords(GuildRosterHeaderText(model.Categories().back())), TextWords(TextEncodeId(100298)));
}

TEST(GuildRosterTexts, HintsAndInviteEditsByRankLevelAndObserving) {
    struct Case {
        uint32_t category, playerRank, level;
        bool observing;
        uint32_t hint, kind;
    };
    // The rows sit on both sides of each limit: player rank 3 against 4, guild level 39 against
    // 40. Observing overrides even a leader's rights, and the members' category never offers
    // anything.
    const Case cases[] = {
        {1, 3, 50, false, 36693, GUILD_ROSTER_NO_INVITE},
        {1, 4, 50, false, 516, 2},
        {2, 3, 50, false, 36694, GUILD_ROSTER_NO_INVITE},
        {2, 4, 39, false, 36695, GUILD_ROSTER_NO_INVITE},
        {2, 5, 40, false, 515, 1},
        {1, 5, 50, true, 0, GUILD_ROSTER_NO_INVITE},
        {2, 5, 50, true, 0, GUILD_ROSTER_NO_INVITE},
        {3, 5, 50, false, 0, GUILD_ROSTER_NO_INVITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " " << c.playerRank << " " << c.level);
        // Hint and invite kind are checked on the same input because the two functions test the
        // same limits separately and have to stay in step.
        EXPECT_EQ(GuildRosterHintText(c.category, c.playerRank, c.level, c.observing), c.hint);
        EXPECT_EQ(GuildRosterInviteKind(c.category, c.playerRank, c.level, c.observing), c.kind);
    }
    EXPECT_EQ(GuildRosterStatusText(0), 493u);
    EXPECT_EQ(GuildRosterStatusText(3), 491u);
    // 4 is the first value past the known states.
    EXPECT_EQ(GuildRosterStatusText(4), 100298u);
}

}  // namespace
