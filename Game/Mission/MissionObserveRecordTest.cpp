// The observer windows' game records from the observable-game messages:
// every field in its place, event 0xff read as -1, teams past the count empty.
#include <gtest/gtest.h>

#include "Game/Mission/MissionObserveRecord.h"
#include "Game/Mission/MissionTestUtil.h"

namespace {

using MissionObserveRecordTest = MissionTest;

// The first game fills its fields with different numbers, so a swapped pair would show.
TEST_F(MissionObserveRecordTest, FieldsComeFromTheirPlaces) {
    MissionMsg m(0x19c);
    m.U(77).U(120).U(33).U(6).U(0xff).U(9).U(2);
    // The first value of a team holds the bits: 3 sets both flag and hasTabard. The second is the
    // colour, the next seven are the tabard words, then comes the name.
    m.U(3).U(4).U(10).U(11).U(12).U(13).U(14).U(600).U(15).S(u"Red", 48);
    m.U(0).U(2).U(0).U(0).U(0).U(0).U(0).U(0).U(0).S(u"Blue", 48);
    Recv(m.Bytes());
    Recv(MissionMsg(0x19c)
             .U(78)
             .U(121)
             .U(5)
             .U(0)
             .U(24)
             .U(0)
             .U(1)
             .U(1)
             .U(6)
             .U(0)
             .U(0)
             .U(0)
             .U(0)
             .U(0)
             .U(0)
             .U(0)
             .S(u"Alone", 48)
             .Bytes());
    // Commits the two pending games; before this message neither could be found.
    Recv(MissionMsg(0x19d).Bytes());

    MissionObserveRecord g = {};
    ASSERT_TRUE(MissionCliObserveFindGame(77, &g));
    EXPECT_EQ(g.key, 77u);
    EXPECT_EQ(g.mission, 120u);
    EXPECT_EQ(g.minutes, 33u);
    EXPECT_EQ(g.type, 6u);
    // The 0xff sent as the event is read as a signed byte.
    EXPECT_EQ(g.event, -1);
    EXPECT_EQ(g.spare, 9u);
    EXPECT_EQ(g.teamCount, 2u);
    EXPECT_EQ(g.teams[0].colorId, 4u);
    EXPECT_EQ(g.teams[0].flag, 1u);
    EXPECT_EQ(g.teams[0].hasTabard, 1u);
    const uint32_t tabard[7] = {10, 11, 12, 13, 14, 600, 15};
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_EQ(g.teams[0].tabard[i], tabard[i]) << i;
    EXPECT_EQ(std::u16string(g.teams[0].name), u"Red");
    EXPECT_EQ(g.teams[1].colorId, 2u);
    EXPECT_EQ(g.teams[1].hasTabard, 0u);
    EXPECT_EQ(std::u16string(g.teams[1].name), u"Blue");

    // Index 1 is the second game received. The record is reused on purpose: its second team still
    // holds Blue, so the checks below prove that teams past the count are cleared.
    ASSERT_TRUE(MissionCliObserveGetGame(1, &g));
    EXPECT_EQ(g.key, 78u);
    EXPECT_EQ(g.event, 24);
    EXPECT_EQ(g.teamCount, 1u);
    EXPECT_EQ(std::u16string(g.teams[1].name), u"");
    EXPECT_EQ(g.teams[1].colorId, 0u);

    // Two games make index 2 the first one past the end, and no game has key 79.
    EXPECT_FALSE(MissionCliObserveGetGame(2, &g));
    EXPECT_FALSE(MissionCliObserveFindGame(79, &g));
}

}  // namespace
