// The battle list with its visibility by tournament, the formation data and
// its entry answers, and the party search listings and request marks.
#include <gtest/gtest.h>

#include <set>

#include "Game/Party/PartyBattle.h"
#include "Game/Party/PartyCli.h"
#include "Game/Party/PartyTestUtil.h"

namespace {

class PartyBattle : public PartyGuildTest {};

// Appends the fields in the order the message carries them: id, type, name, two values,
// tournament. The silent add 0x1b4 shares this layout, so only the message number varies.
void Battle(uint32_t id, uint32_t type, uint32_t tournament = 0, uint32_t msg = 0x1b2) {
    PartyTestMsg(msg).U(id).U(type).S(u"Battle").U(11).U(12).U(tournament).Send();
}

// Tournaments 1 (label value 0) and 2 (label value 5) exist; 3 does not.
bool TournamentExists(uint32_t index) {
    return index == 1 || index == 2;
}
// An index that does not exist also gives 0, so the label value alone cannot tell tournament 1
// from a missing one.
uint32_t LabelValue(uint32_t index) {
    return index == 2 ? 5 : 0;
}

TEST_F(PartyBattle, TheTableTakesAnIdWhileItHasFewerThanTwentySlots) {
    struct Step {
        uint32_t id;
        bool stored;
        uint32_t slots;
    };
    // The slot count is the highest stored id plus one, not the number of battles. Id 9 gives 10
    // slots, still under 20, so id 25 is taken and gives 26. From then on even id 1 is refused,
    // though its slot lies inside the table.
    const Step steps[] = {{9, true, 10}, {25, true, 26}, {1, false, 26}, {30, false, 26}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        Battle(s.id, 1);
        EXPECT_EQ(PartyCliGetBattle(s.id) != nullptr, s.stored);
        EXPECT_EQ(PartyCliGetBattleSlots(), s.slots);
    }
    const PartyBattleEntry* b = PartyCliGetBattle(25);
    EXPECT_EQ(std::u16string(b->name), u"Battle");
    EXPECT_EQ(b->battleValue1, 11u);
    EXPECT_EQ(b->battleValue2, 12u);
    PartyTestSend(0x1b6, {9});
    EXPECT_EQ(PartyCliGetBattle(9), nullptr);
    PartyTestSend(0x1b6, {40});  // beyond the table
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(PartyBattle, AnnouncementsExceptTypeSixAndTheSilentAdd) {
    Listen(PARTY_MSG_BATTLES_CHANGED, 0);
    Battle(1, 6);
    Battle(2, 6, 0, 0x1b4);
    Battle(3, 1, 0, 0x1b4);
    EXPECT_TRUE(heard.empty());
    // One announcement is expected from each of the three messages from here on: the type 1 add,
    // 0x1b5 and 0x1b3. By the end battle 4 is gone.
    Battle(4, 1);
    PartyTestSend(0x1b5, {});
    PartyTestSend(0x1b3, {});
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(PartyCliGetBattle(4), nullptr);
}

TEST_F(PartyBattle, VisibilityByTypeAndTournament) {
    PartyCliWorld world;
    world.tournamentExists = TournamentExists;
    world.tournamentLabelValue = LabelValue;
    PartyCliSetWorld(world);
    struct Case {
        uint32_t type, tournament;
        bool visible;
    };
    // Types 1 and 9 need no tournament, but one that is named must exist, so {1, 3} is hidden.
    // Type 6 shows with label value 0 (tournament 1) and not with 5 (tournament 2); type 7 is the
    // reverse.
    const Case cases[] = {
        {1, 0, true},  {1, 1, true},  {1, 3, false}, {6, 0, false}, {6, 1, true}, {6, 2, false},
        {7, 1, false}, {7, 2, true},  {8, 2, true},  {8, 0, false}, {7, 3, false}, {9, 0, true},
    };
    std::set<uint32_t> want;
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        // Ids run from 1 to 12, which keeps the table under 20 slots so that no add is refused,
        // and leaves slot 0 empty for the walk below to skip.
        Battle(i + 1, cases[i].type, cases[i].tournament);
        EXPECT_EQ(PartyCliIsBattleVisible(*PartyCliGetBattle(i + 1)), cases[i].visible) << i;
        if (cases[i].visible)
            want.insert(i + 1);
    }
    std::set<uint32_t> got;
    uint32_t position = 0;
    while (const PartyBattleEntry* b = PartyCliNextBattle(&position))
        got.insert(b->battleId);
    EXPECT_EQ(got, want);
    // Without a mission client no tournament exists.
    PartyCliSetWorld(PartyCliWorld{});
    // Battle 5 is the {6, 1} case, visible until the hooks were cleared.
    EXPECT_FALSE(PartyCliIsBattleVisible(*PartyCliGetBattle(5)));
}

TEST_F(PartyBattle, ATournamentBattleIsEnteredByItsFirstVisibleEntry) {
    PartyCliWorld world;
    world.tournamentExists = TournamentExists;
    world.tournamentLabelValue = LabelValue;
    PartyCliSetWorld(world);
    PartyTestDescribe(5, {1});
    PartyTestSend(0x1b1, {5, 1});
    PartyTestSend(0x1b8, {});
    Battle(4, 7, 1);  // hidden: label value 0
    Battle(6, 1, 1);
    // Both battles name tournament 1. Battle 4 has the lower id but is hidden, so the search must
    // pass over it and send 6.
    ASSERT_TRUE(PartyCliEnterTournamentBattle(1));
    uint32_t battle;
    // The battle id follows the first four bytes of the sent message.
    memcpy(&battle, out.back().data() + 4, 4);
    EXPECT_EQ(battle, 6u);
    // The answer ends the pending request.
    PartyTestSend(0x1e1, {30});
    EXPECT_EQ(PartyCliGetFlags() & PARTY_FLAG_FORMATION_PENDING, 0u);
}

TEST_F(PartyBattle, OpeningAndClosingTheListLockAndFreeIt) {
    Listen(PARTY_MSG_BATTLE_LIST, 1);
    PartyTestSend(0x1b8, {});
    EXPECT_TRUE(PartyCliIsBattleListOpen());
    EXPECT_TRUE(PartyCliIsMembershipLocked());
    // Gives the table three slots, so the count of 0 after closing shows that closing empties the
    // list.
    Battle(2, 1);
    PartyTestSend(0x1b9, {});
    EXPECT_FALSE(PartyCliIsBattleListOpen());
    EXPECT_FALSE(PartyCliIsMembershipLocked());
    EXPECT_EQ(PartyCliGetBattleSlots(), 0u);
    const auto h = Heard(PARTY_MSG_BATTLE_LIST);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].words[0], 1u);
    EXPECT_EQ(h[1].words[0], 0u);
}

TEST_F(PartyBattle, FormationDataIsKeptAndAnsweredAgainWithoutSending) {
    Listen(PARTY_MSG_FORMATION, 1);
    EXPECT_TRUE(PartyCliRequestFormation());
    EXPECT_EQ(out.size(), 1u);
    PartyTestMsg(0x1d6).N({1, 0xffff, 3}).List({{7, 8, 9}, {10, 11, 12}}).Send();
    const PartyFormation* f = PartyCliGetFormation();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->valueCount, 3u);
    EXPECT_EQ(f->values[1], 0xffffu);
    EXPECT_EQ(f->recordCount, 2u);
    EXPECT_EQ(f->records[1].c, 12u);
    // False means that nothing was sent, not that there is no data: the kept copy is broadcast
    // again, which makes the second of the two messages heard.
    EXPECT_FALSE(PartyCliRequestFormation());
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(Heard(PARTY_MSG_FORMATION).size(), 2u);
}

TEST_F(PartyBattle, EntryAnswersAndReasonsBeyondTheTable) {
    Listen(PARTY_MSG_FORMATION_REFUSED, 2);
    Listen(PARTY_MSG_FORMATION_NOTICE, 1);
    PartyTestSend(0x1e3, {3});
    // Reason 9 is past the table of 0 to 7, so it is logged and passed on as 8. The notice with
    // 200 goes the same way, which accounts for the two errors.
    PartyTestSend(0x1e3, {9});
    PartyTestSend(0x1e4, {200});
    PartyTestMsg(0x1e2).S(u"the server says no").Send();
    const auto refused = Heard(PARTY_MSG_FORMATION_REFUSED);
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0].words, (std::vector<uint32_t>{PARTY_ERROR_NONE, 3}));
    EXPECT_EQ(refused[1].words, (std::vector<uint32_t>{PARTY_ERROR_NONE, PARTY_REASON_NONE}));
    EXPECT_EQ(Heard(PARTY_MSG_FORMATION_NOTICE)[0].words[0], PARTY_REASON_NONE);
    EXPECT_EQ(Errors().size(), 2u);
}

// The message order differs from the struct's: values 2 to 5 come before the type and value 7.
// Each value equals its field's number, so a swapped field would show.
void Listing(uint32_t index, uint32_t type = 1) {
    PartyTestMsg(0x1dc).U(index).U(2).U(3).U(4).U(5).U(type).U(7).S(u"Title").S(u"Leader").U(10).U(11).U(12).U(13)
        .Send();
}

TEST_F(PartyBattle, ListingsAreAddedReplacedChangedAndRemoved) {
    Listen(PARTY_MSG_SEARCH_ADDED, 1);
    // The payload starts with a pointer, so a custom reader takes the index through it while the
    // broadcast lasts.
    Listen(PARTY_MSG_SEARCH_CHANGED, [](const void* d) {
        const auto* p = static_cast<const PartyMsgSearchEntry*>(d);
        return std::vector<uint32_t>{p->entry->searchIndex, p->mask};
    });
    Listen(PARTY_MSG_SEARCH_REMOVED, 1);
    Listing(4);
    // The same index again replaces the listing: it is heard as a change with mask 0, not as a
    // second add.
    Listing(4);
    const PartySearchEntry* e = PartySearchGetEntry(4);
    ASSERT_TRUE(e);
    EXPECT_EQ(std::u16string(e->characterName), u"Leader");
    EXPECT_EQ(e->searchValue13, 13u);
    EXPECT_EQ(e->listingType, 1u);
    PartyTestSend(0x1e0, {4, 1, 7});  // nothing changes
    PartyTestSend(0x1e0, {4, 2, 7});
    // Type 2 becomes 3 and value 7 becomes 8, so the mask is 4 + 2 = 6. The message before changed
    // only the type and gave 4.
    PartyTestSend(0x1e0, {4, 3, 8});
    PartyTestSend(0x1df, {4, 40, 50});
    EXPECT_EQ(e->searchValue5, 50u);
    PartyTestSend(0x1de, {4});
    EXPECT_EQ(PartySearchGetEntry(4), nullptr);
    EXPECT_EQ(Heard(PARTY_MSG_SEARCH_ADDED).size(), 1u);
    std::vector<std::vector<uint32_t>> changes;
    for (const auto& h : Heard(PARTY_MSG_SEARCH_CHANGED))
        changes.push_back(h.words);
    const std::vector<std::vector<uint32_t>> want = {{4, 0}, {4, 4}, {4, 6}, {4, 1}};
    EXPECT_EQ(changes, want);
    EXPECT_EQ(Heard(PARTY_MSG_SEARCH_REMOVED)[0].words[0], 4u);
}

TEST_F(PartyBattle, RequestMarksBetweenListings) {
    Listing(1);
    Listing(2);
    Listing(3);
    // Listing 1 becomes the own one first, because the marks depend on which side of a pair it
    // stands: {1, 2} marks 2 as requested, {3, 1} marks 3 as requesting.
    PartyTestSend(0x1dd, {1});
    PartyTestSend(0x1da, {1, 2});
    PartyTestSend(0x1da, {3, 1});
    PartyTestSend(0x1da, {1, 9});  // no listing 9: nothing
    EXPECT_TRUE(PartySearchIsRequested(2));
    EXPECT_TRUE(PartySearchIsRequestedBy(3));
    EXPECT_FALSE(PartySearchIsRequested(9));
    EXPECT_FALSE(PartySearchIsRequested(100000));
    PartyTestSend(0x1db, {1, 2});
    EXPECT_FALSE(PartySearchIsRequested(2));
    // Removing a listing must also drop its mark.
    PartyTestSend(0x1de, {3});
    EXPECT_FALSE(PartySearchIsRequestedBy(3));
    uint32_t position = 0;
    unsigned count = 0;
    while (PartySearchNextEntry(&position))
        ++count;
    EXPECT_EQ(count, 2u);
    // A new own listing empties both sets; a reset keeps the id.
    PartyTestSend(0x1da, {2, 1});
    PartyTestSend(0x1dd, {2});
    EXPECT_FALSE(PartySearchIsRequestedBy(2));
    PartyCliReset();
    EXPECT_EQ(PartySearchGetOwnId(), 2u);
    EXPECT_EQ(PartySearchGetEntry(1), nullptr);
}

}  // namespace
