// A party and guild session through the test realm: the game server
// describes the player's party, invitations both ways, a join and a leave,
// the battle list, the formation data and party-search listings, then the
// player's guild with its roster in stages, an invitation, history, an
// alliance and the message of the day, and the client's state follows; each bad-input mode adds what a broken server would send,
// which is dropped with a log line while the session goes on.
#include <gtest/gtest.h>

#include <algorithm>

#include "Base/Rtl/Log.h"
#include "Game/Char/CharTestUtil.h"
#include "Game/Comm/CommCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Party/PartyBattle.h"
#include "Game/Party/PartyCli.h"
#include "Game/Party/PartyTestUtil.h"
#include "Tools/TestRealm/TestGameParty.h"
#include "Tools/TestRealm/TestGameSrv.h"

namespace {

struct PartySeen {
    uint32_t ownParty = 0;
    bool leader = false;
    std::vector<uint32_t> players, heroes, henchmen, invitesIn, invitesOut;
    uint32_t members = 0;
    bool battleOpen = false, locked = false, battle = false, formation = false;
    uint32_t searchId = 0;
    bool requestedBy = false;
    // The guild.
    uint32_t guild = 0, rank = 0, guildMembers = 0, rosterSize = 0, cySlot = 0, allianceLeader = 0, events = 0,
             invitations = 0;
    std::u16string annDisplay, motd;
    bool pending = true;
    GuildCape cape = {};  // the player's guild's
    bool allyCape = true;
};

PartySeen Look(const TestPartyScene& s) {
    PartySeen seen;
    seen.ownParty = PartyCliGetPartyId();
    seen.leader = PartyCliIsLeader();
    for (uint32_t i = 0; const PartyPlayerEntry* p = PartyCliGetPlayer(0, i); ++i)
        seen.players.push_back(p->playerId);
    for (uint32_t i = 0; const PartyHeroEntry* h = PartyCliGetHero(0, i); ++i)
        seen.heroes.push_back(h->agentId);
    for (uint32_t i = 0; const PartyHenchmanEntry* h = PartyCliGetHenchman(0, i); ++i)
        seen.henchmen.push_back(h->agentId);
    PartyCliGetInvitesIn(&seen.invitesIn);
    PartyCliGetInvitesOut(&seen.invitesOut);
    seen.members = PartyCliGetMemberCount(0);
    seen.battleOpen = PartyCliIsBattleListOpen();
    seen.locked = PartyCliIsMembershipLocked();
    seen.battle = PartyCliGetBattle(s.battle) != nullptr;
    seen.formation = PartyCliGetFormation() != nullptr;
    seen.searchId = PartySearchGetOwnId();
    seen.requestedBy = PartySearchIsRequestedBy(s.otherListing);
    seen.guild = GuildCliGetPlayerGuild();
    seen.rank = GuildCliGetRank();
    seen.guildMembers = GuildCliGetMemberCount();
    seen.rosterSize = GuildCliGetRosterSize();
    if (const GuildMember* cy = GuildCliFindMember(u"Cy"))
        seen.cySlot = cy->slot;
    if (const GuildMember* ann = GuildCliFindMember(u"Ann"))
        seen.annDisplay = ann->displayName;
    seen.pending = GuildCliHasPendingUpdate();
    seen.allianceLeader = GuildCliGetAllianceLeader();
    seen.events = GuildCliGetEventCount();
    seen.invitations = GuildCliGetInvitationCount(1);
    seen.motd = GuildCliGetMotd();
    if (const GuildCape* cape = GuildCliGetCape(s.guild))
        seen.cape = *cape;
    seen.allyCape = GuildCliGetCape(s.allyGuild) != nullptr;
    return seen;
}

class PartyGuildGame : public ::testing::TestWithParam<TestPartyBad> {};

TEST_P(PartyGuildGame, AScriptedSessionLeavesTheExpectedPartyAndGuildState) {
    PartyTestFreeContexts();
    CharTestWorld world;
    ASSERT_TRUE(world.Start());
    const TestPartyScene scene;
    std::vector<std::vector<uint8_t>> script = TestGameDefaultWorldStart(u"Aria Swift");
    for (auto& m : TestGamePartyScript(scene, GetParam()))
        script.push_back(m);
    TestGameServerSetWorldStart(world.realm.Game(), script);
    LogQueue* log = LogQueueCreate(0);
    PartySeen seen;
    // The guild's message of the day is a chat line too and comes in the
    // middle of the script: only the echo of the own line, sent after the
    // whole script, ends the session.
    const auto isEcho = [](const std::u16string& line) { return line.find(u"after the party") != std::u16string::npos; };
    world.onHeard = [&] {
        if (!isEcho(world.heard.back()))
            return;
        seen = Look(scene);
        NetGameClientGameLeave();
    };
    ASSERT_TRUE(world.Run([&] { CommCliSendChat(u"after the party", 0); },
                          [&](const GcTestEvent& event) { return event.code == NET_EVENT_GAME_CLOSED; }));
    unsigned partyErrors = 0;
    unsigned severity;
    while (const char16_t* text = LogQueueGet(log, &severity))
        if (severity == LOG_ERROR && (std::u16string(text).find(u"PartyCli:") != std::u16string::npos ||
                                      std::u16string(text).find(u"GuildCli:") != std::u16string::npos))
            ++partyErrors;
    LogQueueDestroy(log);
    // The chat line came back after every party message: the connection
    // stayed usable.
    ASSERT_FALSE(world.heard.empty());
    EXPECT_TRUE(isEcho(world.heard.back()));
    EXPECT_EQ(std::count_if(world.heard.begin(), world.heard.end(), isEcho), 1);
    EXPECT_EQ(seen.ownParty, scene.party);
    EXPECT_TRUE(seen.leader);
    EXPECT_EQ(seen.players, (std::vector<uint32_t>{scene.ownPlayer, scene.joiner}));
    EXPECT_EQ(seen.heroes, std::vector<uint32_t>{scene.heroAgent});
    EXPECT_EQ(seen.henchmen, std::vector<uint32_t>{scene.henchmanAgent});
    EXPECT_EQ(seen.invitesIn, std::vector<uint32_t>{scene.invitingParty});
    EXPECT_EQ(seen.invitesOut, std::vector<uint32_t>{scene.invitedParty});
    EXPECT_EQ(seen.members, 4u);
    EXPECT_TRUE(seen.battleOpen);
    EXPECT_TRUE(seen.locked);
    EXPECT_TRUE(seen.battle);
    EXPECT_TRUE(seen.formation);
    EXPECT_EQ(seen.searchId, scene.listing);
    EXPECT_TRUE(seen.requestedBy);
    EXPECT_EQ(seen.guild, scene.guild);
    EXPECT_EQ(seen.rank, 5u);
    EXPECT_EQ(seen.rosterSize, 2u);
    EXPECT_EQ(seen.guildMembers, 2u);  // Ann now of rank 5, Cy of rank 4
    EXPECT_EQ(seen.cySlot, 2u);
    EXPECT_EQ(seen.annDisplay, u"Annie");
    EXPECT_FALSE(seen.pending);
    EXPECT_EQ(seen.allianceLeader, scene.allyGuild);
    EXPECT_EQ(seen.events, 1u);
    EXPECT_EQ(seen.invitations, 1u);
    EXPECT_EQ(seen.motd, u"Welcome");
    const GuildCape& c = seen.cape;
    EXPECT_EQ((std::vector<uint32_t>{c.backgroundColor, c.trimColor, c.emblemColor, c.backgroundStyle, c.trimStyle,
                                     c.emblem, c.pattern}),
              std::vector<uint32_t>(kTestRealmCapeLanterns, kTestRealmCapeLanterns + 7));
    EXPECT_FALSE(seen.allyCape) << "the ally's progress shows no cape yet";
    if (GetParam() == TEST_PARTY_GOOD)
        EXPECT_EQ(partyErrors, 0u);
    else
        EXPECT_GE(partyErrors, 1u);
    PartyTestFreeContexts();
}

INSTANTIATE_TEST_SUITE_P(Modes, PartyGuildGame,
                         ::testing::Values(TEST_PARTY_GOOD, TEST_PARTY_BAD_OWN_PARTY, TEST_PARTY_BAD_UNKNOWN_PARTY,
                                           TEST_PARTY_BAD_NESTED, TEST_PARTY_BAD_LISTING, TEST_PARTY_BAD_BATTLE,
                                           TEST_PARTY_BAD_GUILD, TEST_PARTY_BAD_COMMIT));

}  // namespace
