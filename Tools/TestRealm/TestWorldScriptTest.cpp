// The realm's world script: what a client entering a play map is sent, how
// its movement orders are echoed, and the clock that moves the wolf.
#include "Tools/TestRealm/TestWorldScript.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include "Engine/Agent/AgMsg.h"
#include "Engine/Text/Text.h"

namespace {

uint32_t Word(const std::vector<uint8_t>& msg, size_t index) {
    uint32_t w = 0;
    if (msg.size() >= 4 * (index + 1))
        memcpy(&w, msg.data() + 4 * index, 4);
    return w;
}

float Float(const std::vector<uint8_t>& msg, size_t index) {
    const uint32_t w = Word(msg, index);
    float f;
    memcpy(&f, &w, 4);
    return f;
}

template <typename T>
std::vector<uint8_t> Msg(const T& fields) {
    std::vector<uint8_t> bytes(sizeof(fields));
    memcpy(bytes.data(), &fields, sizeof(fields));
    return bytes;
}

const std::vector<uint8_t> kClient = {1, 2, 3, 4};
const std::vector<uint8_t> kOther = {9, 9, 9, 9};

// The entry names the player's own party, and the party requests reach the
// world's parties (TestWorldParty.h).
TEST(TestWorldScript, EnterGivesThePlayerAPartyAndItsRequestsAreAnswered) {
    TestWorldScript world;
    bool own = false;
    for (const auto& m : world.Enter(kClient))
        own |= Word(m, 0) == 0x1b1 && Word(m, 2) == 1;
    EXPECT_TRUE(own);
    std::vector<uint8_t> invite(44, 0);
    invite[0] = 0xa0;
    invite[4] = 2;  // Bram, by player id
    const auto out = world.Answer(0xa0, invite, kClient);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(Word(out.back(), 0), 0x1cau);
}

TEST(TestWorldScript, EnterSpawnsThePlayerTheSecondPlayerAndTheWolf) {
    TestWorldScript world;
    const TestWorldFacts& f = world.Facts();
    const auto out = world.Enter(kClient);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(Word(out[0], 0), MSG_AGENT_TIME_SET);  // the clock first
    std::vector<AgentMsgAdd> adds;
    bool controlled = false;
    for (const auto& m : out) {
        if (Word(m, 0) == MSG_AGENT_ADD) {
            ASSERT_EQ(m.size(), sizeof(AgentMsgAdd));
            AgentMsgAdd a;
            memcpy(&a, m.data(), sizeof(a));
            adds.push_back(a);
        }
        if (Word(m, 0) == MSG_AGENT_VALUE && Word(m, 1) == f.ownAgent && Word(m, 2) == 1)
            controlled = true;
    }
    ASSERT_EQ(adds.size(), 3u);
    EXPECT_EQ(adds[0].agent, f.ownAgent);
    EXPECT_EQ(adds[0].pos[0], f.spawn[0]);
    EXPECT_EQ(adds[0].pos[1], f.spawn[1]);
    EXPECT_EQ(adds[0].classValue, 0x30000000u | f.ownPlayer);
    EXPECT_EQ(adds[0].teamToken, f.ownPlayer);
    EXPECT_EQ(adds[1].agent, f.otherAgent);
    EXPECT_EQ(adds[1].teamToken, f.ownPlayer);
    EXPECT_EQ(adds[2].teamToken, 0u);
    EXPECT_EQ(adds[2].agent, 200u);
    EXPECT_EQ(adds[2].classValue, 0x20000000u | f.wolfClass);
    for (const AgentMsgAdd& a : adds) {
        EXPECT_EQ(a.agentDef, 1u);
        EXPECT_GE(a.moveSpeed, 0.01f);
        EXPECT_LE(a.teamRadius, a.boundingRadius);
        // Near the spawn point.
        EXPECT_LT(std::abs(a.pos[0] - f.spawn[0]) + std::abs(a.pos[1] - f.spawn[1]), 1000.0f);
    }
    EXPECT_TRUE(controlled);
}

// The literal a name field carries when it is a coded text as the client
// takes it (a value word first, then a literal parameter up to its end);
// empty when it is none.
std::u16string CodedLiteral(const std::vector<uint8_t>& msg, size_t atByte, size_t units) {
    std::u16string field(units, u'\0');
    if (msg.size() < atByte + 2 * units)
        return {};
    memcpy(field.data(), msg.data() + atByte, 2 * units);
    if (!TextIsValueWord(field[0]) || !TextIsParamLiteral(field[1]))
        return {};
    const size_t end = field.find(char16_t(1), 2);
    return end == std::u16string::npos ? std::u16string() : field.substr(2, end - 2);
}

// The wolf's class and its own name are coded texts: the client shows no
// name the server sent as plain text.
TEST(TestWorldScript, TheWolfsNamesArriveAsCodedTexts) {
    TestWorldScript world;
    const TestWorldFacts& f = world.Facts();
    std::u16string className, visualName;
    for (const auto& m : world.Enter(kClient)) {
        if (Word(m, 0) == 0x9a && Word(m, 1) == f.wolfAgent)
            visualName = CodedLiteral(m, 8, 32);
        if (Word(m, 0) == 0x55 && Word(m, 1) == f.wolfClass)
            className = CodedLiteral(m, 36, 8);
    }
    EXPECT_EQ(visualName, u"Grey Wolf");
    EXPECT_EQ(className, u"Wolf");
}

TEST(TestWorldScript, MovementOrdersAreEchoedForTheClientInTheWorld) {
    TestWorldScript world;
    const uint32_t own = world.Facts().ownAgent;
    struct MPoint {
        uint32_t id;
        float x, y;
        uint32_t plane;
    };
    struct MWalk {
        uint32_t id;
        float x, y;
        uint32_t plane;
        float dx, dy;
        uint32_t direction;
    };
    // Not in the world yet: nothing.
    EXPECT_TRUE(world.Answer(0x3e, Msg(MPoint{0x3e, 10, 20, 0}), kClient).empty());
    world.Enter(kClient);
    struct Case {
        const char* what;
        uint32_t id;
        std::vector<uint8_t> msg;
        uint32_t reply;  // 0: none
        float x, y;
    };
    const Case kCases[] = {
        {"move to a point", 0x3e, Msg(MPoint{0x3e, 300, -400, 0}), MSG_AGENT_MOVE, 300, -400},
        {"move to a map point", 0x48, Msg(MPoint{0x48, -50, 60, 0}), MSG_AGENT_MOVE, -50, 60},
        {"a point beyond the map stays inside", 0x3e, Msg(MPoint{0x3e, 1e9f, 0, 0}), MSG_AGENT_MOVE, 6144 - 64, 0},
        {"walk east", 0x3d, Msg(MWalk{0x3d, 100, 100, 0, 5, 0, 1}), MSG_AGENT_MOVE, 2100, 100},
        {"walk without a step stops", 0x3d, Msg(MWalk{0x3d, 100, 100, 0, 0, 0, 1}), MSG_AGENT_STOP, 0, 0},
        {"a stop", 0x47, Msg(MPoint{0x47, 100, 100, 0}), MSG_AGENT_STOP, 0, 0},
        {"a short stop", 0x47, std::vector<uint8_t>{0x47, 0, 0, 0, 1}, 0, 0, 0},
        {"a short message", 0x3e, std::vector<uint8_t>{0x3e, 0, 0, 0, 1}, 0, 0, 0},
        {"not a number", 0x3e, Msg(MPoint{0x3e, NAN, 0, 0}), 0, 0, 0},
        {"not a world message", 0x99, Msg(MPoint{0x99, 1, 1, 0}), 0, 0, 0},
    };
    for (const Case& c : kCases) {
        const auto out = world.Answer(c.id, c.msg, kClient);
        if (!c.reply) {
            EXPECT_TRUE(out.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(Word(out[0], 0), c.reply) << c.what;
        EXPECT_EQ(Word(out[0], 1), own) << c.what;
        if (c.reply == MSG_AGENT_MOVE) {
            EXPECT_FLOAT_EQ(Float(out[0], 2), c.x) << c.what;
            EXPECT_FLOAT_EQ(Float(out[0], 3), c.y) << c.what;
            EXPECT_EQ(Word(out[0], 5), AGENT_PLANE_KEEP) << c.what;
        }
    }
    // Another client, or the client once it left: nothing.
    EXPECT_TRUE(world.Answer(0x3e, Msg(MPoint{0x3e, 1, 1, 0}), kOther).empty());
    world.Leave(kClient);
    EXPECT_TRUE(world.Answer(0x3e, Msg(MPoint{0x3e, 1, 1, 0}), kClient).empty());
}

// A weapon set of the four is switched to at once: the inventory's set
// selection comes back; anything else gets no answer.
TEST(TestWorldScript, AWeaponSetRequestIsConfirmed) {
    TestWorldScript world;
    struct MSet {
        uint32_t id, set;
    };
    EXPECT_TRUE(world.Answer(0x32, Msg(MSet{0x32, 1}), kClient).empty()) << "not in the world yet";
    world.Enter(kClient);
    for (uint32_t set : {0u, 1u, 3u}) {
        const auto out = world.Answer(0x32, Msg(MSet{0x32, set}), kClient);
        ASSERT_EQ(out.size(), 1u) << set;
        EXPECT_EQ(Word(out[0], 0), 0x147u) << set;
        EXPECT_EQ(Word(out[0], 1), TestMerchant().Facts().inventory) << set;
        EXPECT_EQ(Word(out[0], 2), set);
    }
    EXPECT_TRUE(world.Answer(0x32, Msg(MSet{0x32, 4}), kClient).empty()) << "no fifth set";
    EXPECT_TRUE(world.Answer(0x32, std::vector<uint8_t>{0x32, 0, 0, 0, 1}, kClient).empty()) << "short";
    // The client sends the two words {0x32, set} and nothing after them.
    const uint32_t longer[3] = {0x32, 1, 0};
    EXPECT_TRUE(world.Answer(0x32, Msg(longer), kClient).empty()) << "long";
}

TEST(TestWorldScript, TheClockAdvancesAndTheWolfWanders) {
    TestWorldFacts facts;
    facts.wanderTicks = 3;
    TestWorldScript world(facts);
    EXPECT_TRUE(world.Tick(kClient).empty());
    world.Enter(kClient);
    EXPECT_TRUE(world.Tick(kOther).empty());
    std::vector<std::pair<float, float>> wolf;
    for (int i = 0; i < 12; ++i) {
        const auto out = world.Tick(kClient);
        ASSERT_FALSE(out.empty());
        // The tick's orders, then the time message that moves the clock
        // past them.
        EXPECT_EQ(Word(out.back(), 0), MSG_AGENT_TIME_ADVANCE);
        EXPECT_EQ(Word(out.back(), 1), facts.tickMs);
        ASSERT_TRUE(out.size() == 1 || out.size() == 3) << out.size();
        if (out.size() == 3) {
            // A wander order: the move speed, then the move.
            EXPECT_EQ(Word(out[0], 0), MSG_AGENT_MOVE_SPEED);
            EXPECT_EQ(Word(out[0], 1), facts.wolfAgent);
            ASSERT_EQ(Word(out[1], 0), MSG_AGENT_MOVE);
            EXPECT_EQ(Word(out[1], 1), facts.wolfAgent);
            wolf.emplace_back(Float(out[1], 2), Float(out[1], 3));
        }
    }
    // Every third tick, four different points around the den, then again.
    ASSERT_EQ(wolf.size(), 4u);
    const float denX = facts.spawn[0] + facts.wolfOffset[0], denY = facts.spawn[1] + facts.wolfOffset[1];
    for (size_t i = 0; i < wolf.size(); ++i) {
        EXPECT_NEAR(std::hypot(wolf[i].first - denX, wolf[i].second - denY), facts.wanderRadius, 0.01f);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(wolf[i], wolf[j]);
    }
}

// With -wolfstill the clock ticks on and the wolf never moves from its den.
TEST(TestWorldScript, AStillWolfStaysAtItsDen) {
    TestWorldFacts facts;
    facts.wanderTicks = 3;
    facts.wolfWanders = false;
    TestWorldScript world(facts);
    world.Enter(kClient);
    for (int i = 0; i < 12; ++i) {
        const auto out = world.Tick(kClient);
        ASSERT_EQ(out.size(), 1u) << i;
        EXPECT_EQ(Word(out[0], 0), MSG_AGENT_TIME_ADVANCE);
    }
}

// With -partyflag the party's command flag comes once, at its tick, on the
// ground ahead of the spawn point; without it, never.
TEST(TestWorldScript, ThePartyFlagIsPlacedOnceAtItsTick) {
    for (const bool placed : {false, true}) {
        TestWorldFacts facts;
        facts.wolfWanders = false;
        facts.partyFlag = placed;
        facts.partyFlagTicks = 3;
        TestWorldScript world(facts);
        world.Enter(kClient);
        unsigned flags = 0;
        for (unsigned tick = 1; tick <= 8; ++tick)
            for (const auto& m : world.Tick(kClient)) {
                if (Word(m, 0) != 0x66)
                    continue;
                ++flags;
                EXPECT_EQ(tick, 3u);
                EXPECT_FLOAT_EQ(Float(m, 1), facts.spawn[0] + facts.partyFlagOffset[0]);
                EXPECT_FLOAT_EQ(Float(m, 2), facts.spawn[1] + facts.partyFlagOffset[1]);
                EXPECT_EQ(Word(m, 3), 0u) << "plane";
            }
        EXPECT_EQ(flags, placed ? 1u : 0u) << placed;
    }
}

// The agents' clock with checksums, a wrong one and a pause: the second
// player's checksum every second tick, wrong once at its tick; the pause's
// ticks send nothing and the first tick after it carries the time held
// back, so no time is lost; each entry pauses and errs once again. The
// client's stall and resume reports are counted from the pause's start to
// a few ticks after its end, and not answered.
TEST(TestWorldScript, TheAgentsClockPausesAndTheChecksumsFollowTheStandingPlayer) {
    TestWorldFacts facts;
    facts.wanderTicks = 1000;
    facts.checksumTicks = 2;
    facts.badSum = true;
    facts.badSumTicks = 6;
    facts.pauseMs = 300;
    facts.pauseTicks = 3;
    facts.reportTicks = 2;
    TestWorldScript world(facts);
    auto bits = [](float v) {
        uint32_t u;
        memcpy(&u, &v, 4);
        return u;
    };
    const uint32_t good =
        bits(facts.spawn[0] + facts.otherOffset[0]) ^ bits(facts.spawn[1] + facts.otherOffset[1]);
    for (int entry = 0; entry < 2; ++entry) {
        world.Enter(kClient);
        std::vector<uint32_t> advances;  // per tick, 0 for none
        std::vector<std::pair<unsigned, uint32_t>> sums;
        for (unsigned tick = 1; tick <= 12; ++tick) {
            uint32_t advance = 0;
            for (const auto& m : world.Tick(kClient)) {
                if (Word(m, 0) == MSG_AGENT_TIME_ADVANCE) {
                    advance = Word(m, 1);
                } else {
                    ASSERT_EQ(Word(m, 0), uint32_t(MSG_AGENT_CHECKSUM));
                    EXPECT_EQ(Word(m, 1), facts.otherAgent);
                    sums.emplace_back(tick, Word(m, 2));
                }
            }
            advances.push_back(advance);
            // The client's reports: a stall of its own before the pause, the
            // pause's stall and resume, and a later stall and resume of its
            // own after the counted ticks (the pause ends at tick 6).
            const uint32_t report = tick == 1 || tick == 4 || tick == 10 ? 0xc : tick == 7 || tick == 11 ? 0xd : 0;
            if (report) {
                EXPECT_TRUE(world.Answer(report, Msg(report), kClient).empty());
            }
        }
        EXPECT_EQ(advances, (std::vector<uint32_t>{100, 100, 0, 0, 0, 400, 100, 100, 100, 100, 100, 100}));
        const std::vector<std::pair<unsigned, uint32_t>> want = {
            {2, good}, {6, good ^ 1}, {8, good}, {10, good}, {12, good}};
        EXPECT_EQ(sums, want);
        unsigned stalled = 0, resumed = 0;
        world.ClockReports(&stalled, &resumed);
        EXPECT_EQ(stalled, 1u);
        EXPECT_EQ(resumed, 1u);
    }
}

}  // namespace

namespace {

// With a fade: once, at its tick after the entry, the server's 0x18e with
// the tag faded, the tag it takes and no fade time; again after a new entry.
TEST(TestWorldScript, AnEnvironmentFadeIsSentOnceAfterTheEntry) {
    TestWorldFacts facts;
    facts.envFade = true;
    facts.envFadeFrom = 7;
    facts.envFadeTo = 1;
    facts.envFadeTicks = 3;
    TestWorldScript world(facts);
    for (int entry = 0; entry < 2; ++entry) {
        world.Enter(kClient);
        // A stall the client reports while it loads is no answer to the pause.
        EXPECT_TRUE(world.Answer(0xc, Msg(uint32_t(0xc)), kClient).empty());
        std::vector<int> at;
        for (int i = 1; i <= 8; ++i)
            for (const auto& m : world.Tick(kClient))
                if (Word(m, 0) == 0x18e) {
                    at.push_back(i);
                    EXPECT_EQ(Word(m, 1), 7u);
                    EXPECT_EQ(Word(m, 2), 1u);
                    EXPECT_EQ(Word(m, 3), 0u);
                }
        EXPECT_EQ(at, std::vector<int>{3});
    }
    TestWorldScript plain;
    plain.Enter(kClient);
    for (int i = 0; i < 20; ++i)
        for (const auto& m : plain.Tick(kClient))
            EXPECT_NE(Word(m, 0), 0x18eu);
}

// The fireworks start once after the entry and stop once later; a stop
// alone is sent once.
TEST(TestWorldScript, FireworksStartAndStopOnceAfterTheEntry) {
    const struct {
        uint32_t mode;
        std::vector<std::pair<int, uint32_t>> sent;
    } kCases[] = {{1, {{2, 1}, {5, 2}}}, {0, {{2, 0}, {5, 2}}}, {2, {{2, 2}}}};
    for (const auto& c : kCases) {
        TestWorldFacts facts;
        facts.fireworks = true;
        facts.fireworksMode = c.mode;
        facts.fireworksTicks = 2;
        facts.fireworksStopTicks = 5;
        TestWorldScript world(facts);
        world.Enter(kClient);
        std::vector<std::pair<int, uint32_t>> sent;
        for (int i = 1; i <= 12; ++i)
            for (const auto& m : world.Tick(kClient))
                if (Word(m, 0) == 0x1a9)
                    sent.push_back({i, Word(m, 1)});
        EXPECT_EQ(sent, c.sent) << c.mode;
    }
}

// With the entry cinematic: its script, start and a count of no votes of
// two at its tick; the player's vote counts once as one of two, and the
// second player's follows and skips to the end; a vote outside a running
// cinematic is not counted.
TEST(TestWorldScript, TheEntryCinematicPlaysAndTheTwoVotesSkipIt) {
    TestWorldFacts facts;
    facts.entryCinematic = {0, 1, 0, 0, 0};
    facts.cinematicTicks = 2;
    facts.otherSkipTicks = 3;
    TestWorldScript world(facts);
    world.Enter(kClient);
    const std::vector<uint8_t> skip = Msg(uint32_t(0x63));
    EXPECT_TRUE(world.Answer(0x63, skip, kClient).empty()) << "no cinematic runs yet";
    std::vector<std::vector<uint32_t>> seen;  // {tick, id, first field, second field}
    auto note = [&](uint32_t tick, const std::vector<std::vector<uint8_t>>& out) {
        for (const auto& m : out)
            if (Word(m, 0) >= 0xfd && Word(m, 0) <= 0x104 && Word(m, 0) != 0x103)
                seen.push_back({tick, Word(m, 0), Word(m, 1), Word(m, 2)});
    };
    for (uint32_t tick = 1; tick <= 2; ++tick)
        note(tick, world.Tick(kClient));
    note(2, world.Answer(0x63, skip, kClient));
    note(2, world.Answer(0x63, skip, kClient));  // the same player again: not counted
    for (uint32_t tick = 3; tick <= 7; ++tick)
        note(tick, world.Tick(kClient));
    const std::vector<std::vector<uint32_t>> expected = {
        {2, 0x101, 1, facts.ownAgent}, {2, 0x102, 0, 0}, {2, 0xfe, 0, 2}, {2, 0xff, 1, 0}, {2, 0x104, 0, 0},
        {2, 0xfe, 1, 2},               {5, 0xfe, 2, 2},  {5, 0xfd, 0, 0}};
    EXPECT_EQ(seen, expected);
}

// With the notice scene: at its tick the blurb's heading and two lines and
// the hint (its id, a one-unit text, its seconds), at the later tick the
// clear; nothing of it without the scene.
TEST(TestWorldScript, TheNoticesComeOnceAfterTheEntryAndTheBlurbIsClearedLater) {
    TestWorldFacts facts;
    facts.notices = true;
    facts.noticeTicks = 2;
    facts.noticeClearTicks = 5;
    TestWorldScript world(facts);
    world.Enter(kClient);
    std::vector<std::pair<int, uint32_t>> seen;
    std::vector<uint32_t> blurbFlags;
    for (int i = 1; i <= 8; ++i)
        for (const auto& m : world.Tick(kClient)) {
            const uint32_t id = Word(m, 0);
            if (id == 0xb8)
                blurbFlags.push_back(Word(m, 1 + 64));
            if (id == 0x79) {
                EXPECT_EQ(Word(m, 1), facts.hintId);
                uint16_t unit = 0;
                memcpy(&unit, m.data() + 8, 2);
                EXPECT_EQ(unit, 0x100 + facts.hintText);
                EXPECT_EQ(Word(m, 14), facts.hintSeconds);
            }
            if (id == 0xb8 || id == 0x79 || id == 0xb9)
                seen.push_back({i, id});
        }
    const std::vector<std::pair<int, uint32_t>> expected = {{2, 0xb8}, {2, 0xb8}, {2, 0xb8}, {2, 0x79}, {5, 0xb9}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(blurbFlags, (std::vector<uint32_t>{1, 0, 0}));
    TestWorldScript plain;
    plain.Enter(kClient);
    for (int i = 0; i < 20; ++i)
        for (const auto& m : plain.Tick(kClient))
            EXPECT_TRUE(Word(m, 0) != 0xb8 && Word(m, 0) != 0x79 && Word(m, 0) != 0xb9);
}

TEST(TestWorldScript, TheClientsTargetsAreKept) {
    TestWorldScript world;
    struct MTargets {
        uint32_t id, shown, secondary;
    };
    uint32_t targets[2] = {7, 7};
    world.Answer(0xc1, Msg(MTargets{0xc1, 200, 0}), kClient);  // not in the world yet
    world.Targets(targets);
    EXPECT_EQ(targets[0], 0u);
    world.Enter(kClient);
    EXPECT_TRUE(world.Answer(0xc1, Msg(MTargets{0xc1, 200, 101}), kClient).empty());
    world.Targets(targets);
    EXPECT_EQ(targets[0], 200u);
    EXPECT_EQ(targets[1], 101u);
    world.Answer(0xc1, std::vector<uint8_t>{0xc1, 0, 0, 0, 1}, kClient);  // short: ignored
    world.Targets(targets);
    EXPECT_EQ(targets[0], 200u);
}

}  // namespace

// The characters come with their vitals: every health maximum, the players'
// energy maxima and the wolf's wound, so the bars have something to show.
TEST(TestWorldScript, EnterGivesEveryCharacterItsVitals) {
    TestWorldScript world;
    const TestWorldFacts& f = world.Facts();
    std::map<uint32_t, uint32_t> healthMax, energyMax;
    float wolfHealth = -1;
    for (const auto& m : world.Enter(kClient)) {
        if (Word(m, 0) == 0x9e && Word(m, 1) == 41)
            healthMax[Word(m, 2)] = Word(m, 3);
        if (Word(m, 0) == 0x9e && Word(m, 1) == 42)
            energyMax[Word(m, 2)] = Word(m, 3);
        if (Word(m, 0) == 0xa1 && Word(m, 1) == 33 && Word(m, 2) == f.wolfAgent)
            wolfHealth = Float(m, 3);
    }
    const std::map<uint32_t, uint32_t> health = {
        {f.ownAgent, f.healthMax}, {f.otherAgent, f.healthMax}, {f.wolfAgent, f.wolfHealthMax}};
    const std::map<uint32_t, uint32_t> energy = {{f.ownAgent, f.energyMax}, {f.otherAgent, f.energyMax}};
    EXPECT_EQ(healthMax, health);
    EXPECT_EQ(energyMax, energy);
    EXPECT_EQ(wolfHealth, f.wolfHealth);
}

// With the merchant: he stands among the agents, the character's inventory
// comes with the entry, his offers a second later and again when asked;
// the character's item requests are his to answer.
TEST(TestWorldScript, TheMerchantStandsNearTheSpawnOffersLaterAndAgainOnRequest) {
    TestWorldFacts facts;
    facts.merchant = true;
    TestWorldScript world(facts);
    world.OfferAgain();  // before any entry: nothing due
    const auto out = world.Enter(kClient);
    bool merchantAdded = false, inventory = false, offered = false;
    for (const auto& m : out) {
        merchantAdded = merchantAdded || (Word(m, 0) == MSG_AGENT_ADD && Word(m, 1) == 300);
        inventory = inventory || Word(m, 0) == 0x143;
        offered = offered || Word(m, 0) == 0xc3;
    }
    EXPECT_TRUE(merchantAdded);
    EXPECT_TRUE(inventory);
    EXPECT_FALSE(offered) << "not with the entry";
    auto offersIn = [](const std::vector<std::vector<uint8_t>>& msgs) {
        unsigned offers = 0;
        for (const auto& m : msgs)
            offers += Word(m, 0) == 0xc9 || Word(m, 0) == 0xc2;
        return offers;
    };
    unsigned ticks = 0, offers = 0;
    while (!offers && ticks < 50) {
        offers = offersIn(world.Tick(kClient));
        ++ticks;
    }
    EXPECT_EQ(ticks, facts.offerTicks);
    EXPECT_EQ(offers, 4u);
    EXPECT_EQ(offersIn(world.Tick(kClient)), 0u) << "once";
    world.OfferAgain();
    EXPECT_EQ(offersIn(world.Tick(kClient)), 4u);
    EXPECT_EQ(world.MerchantGold(), 1000u);
    // A sale of the whole of the equipped sword, answered by the merchant.
    std::vector<uint8_t> sale(152, 0);
    const uint32_t words[] = {0x4a, 11, 0, 1, 410};
    memcpy(sale.data(), words, sizeof(words));
    const uint32_t proceeds[] = {40, 0};
    memcpy(sale.data() + 8 + 72, proceeds, sizeof(proceeds));
    const auto answer = world.Answer(0x4a, sale, kClient);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(Word(answer.back(), 0), 0xcbu);
    EXPECT_EQ(world.MerchantGold(), 1040u);
    EXPECT_TRUE(TestWorldScript().Answer(0x4a, sale, kClient).empty()) << "no merchant, no answer";
}

// The player's first chat line in the world earns the shrine's blessing
// once per entry: a timed effect on the player's agent and morale 110; the
// second brings the outpost's notices.
TEST(TestWorldScript, TheFirstChatLineOfAnEntryEarnsTheBlessing) {
    TestWorldScript world;
    const TestWorldFacts& f = world.Facts();
    std::vector<uint8_t> line(8 + 2 * 138, 0);
    line[0] = 0x64;
    EXPECT_TRUE(world.Answer(0x64, line, kClient).empty()) << "not in the world yet";
    world.Enter(kClient);
    const auto out = world.Answer(0x64, line, kClient);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(Word(out[0], 0), 0x41u);
    EXPECT_EQ(Word(out[0], 1), f.ownAgent);
    EXPECT_EQ(Word(out[0], 2), f.blessingSkill);
    EXPECT_EQ(Word(out[0], 4), f.blessingBuff);
    EXPECT_EQ(Float(out[0], 5), float(f.blessingSeconds));
    EXPECT_EQ(Word(out[1], 0), 0x9bu);
    EXPECT_EQ(Word(out[1], 1), f.ownAgent);
    EXPECT_EQ(Word(out[1], 2), 110u);
    // The second line brings the outpost's notices at the next tick, once.
    EXPECT_TRUE(world.Answer(0x64, line, kClient).empty()) << "the blessing comes once per entry";
    std::map<uint32_t, int> sent;
    for (const auto& m : world.Tick(kClient))
        ++sent[Word(m, 0)];
    EXPECT_EQ(sent[0xb8], 3) << "the blurb's heading and two lines";
    EXPECT_EQ(sent[0x79], 1) << "the hint";
    world.Answer(0x64, line, kClient);
    for (const auto& m : world.Tick(kClient))
        EXPECT_NE(Word(m, 0), 0xb8u) << "the notices come once";
    world.Enter(kClient);
    EXPECT_EQ(world.Answer(0x64, line, kClient).size(), 2u) << "again after a new entry";
}

// The vote scene answers each chat line of the player with a request, at
// the next tick, to vote against the second player with the leech reason
// allowed; the player's vote is kept with its name and reason, and a cut
// one is dropped.
TEST(TestWorldScript, TheVoteSceneAsksForAVoteAfterEachChatLineAndKeepsThePlayersVote) {
    TestWorldFacts facts;
    facts.vote = true;
    TestWorldScript world(facts);
    world.Enter(kClient);
    std::vector<uint8_t> line(8 + 2 * 138, 0);
    line[0] = 0x64;
    auto requests = [&](int ticks) {
        std::vector<std::vector<uint8_t>> asked;
        for (int i = 0; i < ticks; ++i)
            for (const auto& m : world.Tick(kClient))
                if (Word(m, 0) == 0xfc)
                    asked.push_back(m);
        return asked;
    };
    EXPECT_TRUE(requests(30).empty()) << "no request before a line";
    world.Answer(0x64, line, kClient);
    auto asked = requests(1);
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].size(), 4u + 64 + 4);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(asked[0].data() + 4), 4), u"Bram");
    EXPECT_EQ(asked[0][4 + 8], 0) << "the name ends within its field";
    EXPECT_EQ(Word(asked[0], 17), 1u) << "the leech reason is allowed";
    EXPECT_TRUE(requests(10).empty()) << "once per line";
    world.Answer(0x64, line, kClient);
    EXPECT_EQ(requests(1).size(), 1u) << "again after the next line";

    std::u16string name;
    uint32_t reason = 0;
    EXPECT_FALSE(world.LastVote(&name, &reason));
    struct {
        uint32_t id = 0xc0;
        char16_t name[32] = u"Bram";
        uint32_t reason = 4;
    } vote;
    const std::vector<uint8_t> bytes = Msg(vote);
    EXPECT_TRUE(world.Answer(0xc0, std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), kClient).empty());
    EXPECT_FALSE(world.LastVote(&name, &reason)) << "a cut vote is dropped";
    EXPECT_TRUE(world.Answer(0xc0, bytes, kClient).empty());
    ASSERT_TRUE(world.LastVote(&name, &reason));
    EXPECT_EQ(name, u"Bram");
    EXPECT_EQ(reason, 4u);

    TestWorldScript plain;
    plain.Enter(kClient);
    plain.Answer(0x64, line, kClient);
    for (int i = 0; i < 10; ++i)
        for (const auto& m : plain.Tick(kClient))
            EXPECT_NE(Word(m, 0), 0xfcu) << "no vote without the scene";
}

// With the build the character's professions come at the entry, before
// the client takes control; without it none are sent.
TEST(TestWorldScript, TheBuildGivesTheCharacterItsProfessions) {
    for (bool build : {false, true}) {
        TestWorldFacts facts;
        facts.build = build;
        facts.primaryProfession = 4;
        TestWorldScript world(facts);
        std::vector<std::vector<uint32_t>> professions;
        bool controlledFirst = false;
        for (const auto& m : world.Enter(kClient)) {
            if (Word(m, 0) == MSG_AGENT_VALUE && Word(m, 1) == facts.ownAgent)
                controlledFirst = professions.empty();
            if (Word(m, 0) == 0xb6)
                professions.push_back({Word(m, 1), Word(m, 2), Word(m, 3), Word(m, 4)});
        }
        if (build) {
            EXPECT_EQ(professions, (std::vector<std::vector<uint32_t>>{{facts.ownAgent, 4, 0, 0}}));
            EXPECT_FALSE(controlledFirst);
        } else {
            EXPECT_TRUE(professions.empty());
        }
    }
}

// The skill scene: the character's skills arrive with the entry, and each
// offer follows the answer to the one before: the capture some ticks after
// the entry, the trainer's placement at the tick after the capture's
// refusal, the tome at the tick after the placement. Without the scene none
// comes and the skill requests go unanswered.
TEST(TestWorldScript, TheSkillOffersFollowOneAnother) {
    TestWorldFacts facts;
    facts.skills = true;
    facts.captureTicks = 3;
    TestWorldScript world(facts);
    bool learned = false, heroInParty = false;
    for (const auto& m : world.Enter(kClient)) {
        learned |= Word(m, 0) == 0xdb;
        // {party, owner, agent, hero, value}: the player's own hero.
        heroInParty |= Word(m, 0) == 0x1c1 && Word(m, 2) == 3 && Word(m, 3) == 2000 && Word(m, 4) == 3;
    }
    EXPECT_TRUE(learned);
    EXPECT_TRUE(heroInParty) << "the hero stands in the player's party";
    // The ids of the offers' last messages, by the tick they came at.
    auto offersUntil = [&](unsigned ticks) {
        std::vector<uint32_t> ids;
        for (unsigned t = 0; t < ticks; ++t)
            for (const auto& m : world.Tick(kClient))
                if (Word(m, 0) == 0xd3 || Word(m, 0) == 0x81 || Word(m, 0) == 0x153)
                    ids.push_back(Word(m, 0));
        return ids;
    };
    EXPECT_EQ(offersUntil(2), std::vector<uint32_t>{});
    EXPECT_EQ(offersUntil(1), std::vector<uint32_t>{0xd3});
    EXPECT_EQ(offersUntil(5), std::vector<uint32_t>{}) << "waits for the capture's answer";
    const auto refused = world.Answer(0x5a, Msg(uint32_t(0x5a)), kClient);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(Word(refused[0], 0), 0xd4u);
    EXPECT_EQ(offersUntil(1), std::vector<uint32_t>{0x81});
    const uint32_t later[2] = {0x3c, 0xFFFFFFFF};
    EXPECT_FALSE(world.Answer(0x3c, Msg(later), kClient).empty()) << "the trainer's skill is learned";
    EXPECT_EQ(offersUntil(3), std::vector<uint32_t>{0x153});

    TestWorldScript plain;
    plain.Enter(kClient);
    for (unsigned t = 0; t < 40; ++t)
        for (const auto& m : plain.Tick(kClient))
            EXPECT_NE(Word(m, 0), 0xd3u);
    EXPECT_TRUE(plain.Answer(0x5a, Msg(uint32_t(0x5a)), kClient).empty());
    const uint32_t use[5] = {0x46, 1, 0, 0, 0};
    EXPECT_TRUE(plain.Answer(0x46, Msg(use), kClient).empty()) << "no bar to use a skill of";
}

// The skill scene without its offers (realm option -skilluse): the
// character's skills and bar arrive with the entry, no offer ever comes, and
// a skill used from the bar is answered.
TEST(TestWorldScript, TheSkillSceneWithoutOffersAnswersTheBarsUses) {
    TestWorldFacts facts;
    facts.skills = true;
    facts.skillOffers = false;
    facts.captureTicks = 3;
    TestWorldScript world(facts);
    bool bar = false;
    for (const auto& m : world.Enter(kClient))
        bar |= Word(m, 0) == 0xd9;
    EXPECT_TRUE(bar);
    for (unsigned t = 0; t < 40; ++t)
        for (const auto& m : world.Tick(kClient))
            EXPECT_TRUE(Word(m, 0) != 0xd3 && Word(m, 0) != 0x81 && Word(m, 0) != 0x153) << Word(m, 0);
    const uint32_t use[5] = {0x46, 1, 0, 200, 0};
    const auto out = world.Answer(0x46, Msg(use), kClient);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(Word(out[0], 0), 0xe1u);
    EXPECT_EQ(Word(out[1], 0), 0xe6u);
}

// The character's titles arrive with the entry, one of each class, none
// displayed; the title page's display (0x58 {title}) and hide (0x59)
// requests reach the game server's titles, which send the player's
// displayed tier back (0xf3 {player, tier}): the new one when granted, the
// old one when the title cannot be displayed yet or is none of the
// character's; a request too short to name a title is dropped. Each entry
// starts with none displayed again.
TEST(TestWorldScript, TheTitlesArriveWithTheEntryAndTheirDisplayRequestsAreAnswered) {
    // Without the fact no title arrives, and the requests are answered all
    // the same.
    {
        TestWorldScript plain;
        for (const auto& m : plain.Enter(kClient))
            EXPECT_NE(Word(m, 0), 0xf5u);
        const auto out = plain.Answer(0x59, Msg(uint32_t(0x59)), kClient);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(Word(out[0], 0), 0xf3u);
    }
    TestWorldFacts facts;
    facts.titles = true;
    TestWorldScript world(facts);
    const uint32_t player = world.Facts().ownPlayer;
    auto displayed = [&](const std::vector<std::vector<uint8_t>>& out) -> int64_t {
        if (out.size() != 1 || Word(out[0], 0) != 0xf3 || Word(out[0], 1) != player)
            return -1;
        return Word(out[0], 2);
    };
    auto enter = [&] {
        std::vector<uint32_t> titles;
        int64_t shown = -1;
        for (const auto& m : world.Enter(kClient)) {
            if (Word(m, 0) == 0xf5)
                titles.push_back(Word(m, 1));
            if (Word(m, 0) == 0xf3 && Word(m, 1) == player)
                shown = Word(m, 2);
        }
        EXPECT_EQ(titles, (std::vector<uint32_t>{TestTitles::kComplete, TestTitles::kTenths, TestTitles::kTiered}));
        EXPECT_EQ(shown, 0);
    };
    enter();
    const uint32_t tenthsTier = TestTitles(player).Get(TestTitles::kTenths).values[2];
    const uint32_t completeTier = TestTitles(player).Get(TestTitles::kComplete).values[2];
    struct Case {
        const char* what;
        std::vector<uint8_t> msg;
        int64_t shown;
    };
    const Case kCases[] = {
        {"a title the character may display", Msg(std::array<uint32_t, 2>{0x58, TestTitles::kTenths}), tenthsTier},
        {"a title below its display tier: refused, the old one stays",
         Msg(std::array<uint32_t, 2>{0x58, TestTitles::kTiered}), tenthsTier},
        {"a title the character does not have: refused", Msg(std::array<uint32_t, 2>{0x58, 47}), tenthsTier},
        {"another title", Msg(std::array<uint32_t, 2>{0x58, TestTitles::kComplete}), completeTier},
        {"hiding", Msg(uint32_t(0x59)), 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(displayed(world.Answer(Word(c.msg, 0), c.msg, kClient)), c.shown) << c.what;
    EXPECT_TRUE(world.Answer(0x58, Msg(uint32_t(0x58)), kClient).empty()) << "no title named";

    EXPECT_EQ(displayed(world.Answer(0x58, Msg(std::array<uint32_t, 2>{0x58, TestTitles::kTenths}), kClient)),
              tenthsTier);
    enter();
}

// The feat board's page request (0x8d {feat, page}) is answered with six
// places (0x191 {feat, details, page, place, score, name, names...}), the
// first with details and eight member names, then the page's end (0x192
// {feat, page}); a feat or page no board has, or a request of another
// size, gets no answer.
TEST(TestWorldScript, AFeatPageRequestIsAnsweredWithSixPlacesAndTheEnd) {
    TestWorldScript world;
    world.Enter(kClient);
    const auto out = world.Answer(0x8d, Msg(std::array<uint32_t, 3>{0x8d, 5, 1}), kClient);
    ASSERT_EQ(out.size(), 7u);
    constexpr size_t kCountWord = 6 + 64 / 2;  // after five words and the 64-unit name
    for (uint32_t place = 0; place < 6; ++place) {
        const auto& m = out[place];
        EXPECT_EQ(Word(m, 0), 0x191u);
        EXPECT_EQ(Word(m, 1), 5u);
        EXPECT_EQ(Word(m, 2), place == 0 ? 1u : 0u) << "details on the first place only";
        EXPECT_EQ(Word(m, 3), 1u);
        EXPECT_EQ(Word(m, 4), place);
        EXPECT_EQ(Word(m, 5), 980u - 70 * place);
        EXPECT_EQ(Word(m, kCountWord), place == 0 ? 8u : 0u);
        EXPECT_EQ(m.size(), 4 * (kCountWord + 1) + (place == 0 ? 8 * 40u : 0u)) << place;
    }
    EXPECT_EQ(Word(out[6], 0), 0x192u);
    EXPECT_EQ(Word(out[6], 1), 5u);
    EXPECT_EQ(Word(out[6], 2), 1u);

    struct Refused {
        const char* what;
        std::vector<uint8_t> msg;
    };
    const Refused kRefused[] = {
        {"feat 13", Msg(std::array<uint32_t, 3>{0x8d, 13, 0})},
        {"page 3", Msg(std::array<uint32_t, 3>{0x8d, 0, 3})},
        {"short", Msg(std::array<uint32_t, 2>{0x8d, 0})},
        {"long", Msg(std::array<uint32_t, 4>{0x8d, 0, 0, 0})},
    };
    for (const Refused& r : kRefused)
        EXPECT_TRUE(world.Answer(0x8d, r.msg, kClient).empty()) << r.what;
}
