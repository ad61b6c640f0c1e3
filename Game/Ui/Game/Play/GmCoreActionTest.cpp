// The core actions over scripted agents: the default world action, the
// menu's list and what performing sends.
#include "Game/Ui/Game/Play/GmCoreAction.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Checks the core actions against a scripted map of agents, with request callbacks that append a
// line of text to a list instead of sending. The callbacks capture nothing and reach the running
// test's data through f, so the fixture sets f before it installs them and removes them before
// clearing it. Each test changes the scripted state, calls the core actions and compares the
// lists, action numbers, texts or recorded lines, whose order counts.
struct Agent {
    uint32_t kind;
    uint32_t allegiance;
    uint32_t flags = 0;
    uint32_t player = 0;
    bool recordFlag = false;
};

// Agents are keyed by id, and erasing an entry is how a test makes one vanish. sent keeps one line
// per request, in call order.
struct Fake {
    std::map<uint32_t, Agent> agents;
    uint32_t self = 1;
    bool outpost = false, armed = false, callKey = false, observer = false;
    uint32_t autoTarget = 0, target = 0;
    std::vector<std::string> sent;
};
Fake* f = nullptr;

// The pointer leads into the map and holds only until that agent is erased; an unknown id gives
// null.
const Agent* Find(uint32_t agent) {
    const auto it = f->agents.find(agent);
    return it == f->agents.end() ? nullptr : &it->second;
}

GmCoreActionWorld World() {
    GmCoreActionWorld w;
    w.agentValid = [](uint32_t agent) { return Find(agent) != nullptr; };
    w.agentKind = [](uint32_t agent) { return Find(agent) ? Find(agent)->kind : 0u; };
    w.charFlags = [](uint32_t agent) { return Find(agent) ? Find(agent)->flags : 0u; };
    // A missing agent reads as 7, which is none of the allegiances the core actions handle (1 to
    // 6).
    w.allegiance = [](uint32_t agent) { return Find(agent) ? Find(agent)->allegiance : 7u; };
    w.playerId = [](uint32_t agent) { return Find(agent) ? Find(agent)->player : 0u; };
    w.recordFlag = [](uint32_t agent) { return Find(agent) && Find(agent)->recordFlag; };
    // The point is derived from the id, so a recorded walk tells whose point was used: agent 14
    // stands at 14, 28.
    w.agentPoint = [](uint32_t agent, CharPoint* p) {
        *p = {float(agent), 2.0f * float(agent), 0, 0};
        return true;
    };
    w.autoTarget = [] { return f->autoTarget; };
    w.setTarget = [](uint32_t agent) { f->target = agent; };
    w.controlledAgent = [] { return f->self; };
    w.inOutpost = [] { return f->outpost; };
    w.observer = [] { return f->observer; };
    w.armed = [] { return f->armed; };
    w.callKeyDown = [] { return f->callKey; };
    w.attack = [](uint32_t agent, bool call) {
        // The suffix appears only with the flag set, so a line without it also proves that no call
        // was passed.
        f->sent.push_back("attack " + std::to_string(agent) + (call ? " call" : ""));
    };
    w.approach = [](uint32_t agent) { f->sent.push_back("approach " + std::to_string(agent)); };
    w.interact = [](uint32_t agent, bool call) {
        f->sent.push_back("interact " + std::to_string(agent) + (call ? " call" : ""));
    };
    w.pickUp = [](uint32_t agent, bool call) {
        f->sent.push_back("pickup " + std::to_string(agent) + (call ? " call" : ""));
    };
    w.useGadget = [](uint32_t agent, bool call) {
        f->sent.push_back("gadget " + std::to_string(agent) + (call ? " call" : ""));
    };
    w.agentRequest = [](uint32_t kind, uint32_t agent) {
        f->sent.push_back("request " + std::to_string(kind) + " " + std::to_string(agent));
    };
    w.requestTrade = [](uint32_t agent) { f->sent.push_back("trade " + std::to_string(agent)); };
    w.walkTo = [](const CharPoint& p) {
        f->sent.push_back("walk " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
    };
    return w;
}

// The ids start at 10, clear of the player's own agent, 1.
enum : uint32_t { kFoe = 10, kItem = 11, kGadget = 12, kFriendPlayer = 13, kDead = 14, kNpc = 15, kTalker = 16 };

class GmCoreActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        f = &fake;
        // Fields left out keep their defaults: no flags, no player, record flag clear. The talker
        // spells out two zeros only to reach its record flag.
        fake.agents = {
            {1, {GM_CORE_AGENT_CHARACTER, 1}},
            {kFoe, {GM_CORE_AGENT_CHARACTER, 3}},
            {kItem, {GM_CORE_AGENT_ITEM, 0}},
            {kGadget, {GM_CORE_AGENT_GADGET, 0}},
            {kFriendPlayer, {GM_CORE_AGENT_CHARACTER, 1, 0, 5}},
            {kDead, {GM_CORE_AGENT_CHARACTER, 3, GM_CORE_CHAR_DEAD}},
            {kNpc, {GM_CORE_AGENT_CHARACTER, 6}},
            {kTalker, {GM_CORE_AGENT_CHARACTER, 4, 0, 0, true}},
        };
        GmCoreActionSetWorld(World());
    }
    void TearDown() override {
        // An empty table must replace the callbacks before f is nulled, since they dereference f
        // without a test.
        GmCoreActionSetWorld(GmCoreActionWorld{});
        f = nullptr;
    }
    std::vector<uint32_t> List(uint32_t target) {
        uint32_t out[GM_CORE_ACTION_LIST_MAX];
        const unsigned n = GmCoreActionBuildList(target, out);
        // Only the first n entries were written; the rest of out is uninitialized. A count of 0
        // gives an empty vector.
        return std::vector<uint32_t>(out, out + n);
    }
    Fake fake;
};

TEST_F(GmCoreActionTest, TheMenuListsTheAgentsActionsDefaultFirst) {
    struct Case {
        const char* what;
        uint32_t target;
        bool armed, outpost;
        std::vector<uint32_t> list;
    };
    // The numbers are core actions: 24 plus the world action, so 27 is pick up and 28 is trade,
    // while 3 is the agent request. The friendly player lacks 26 because its record flag is clear,
    // and has 28 because its player id is 5.
    const Case cases[] = {
        {"foe unarmed", kFoe, false, false, {25, 3}},
        {"foe armed", kFoe, true, false, {24, 25, 3}},
        {"item", kItem, false, false, {27, 25, 3}},
        {"gadget", kGadget, false, false, {29, 25, 3}},
        {"self", 1, true, false, {3}},
        {"no target", 0, false, false, {}},
        {"gone", 99, false, false, {}},
        {"friendly player in an outpost, record flag clear", kFriendPlayer, false, true, {25, 28, 3}},
        {"dead foe, armed", kDead, true, false, {25, 3}},
        {"npc", kNpc, false, false, {26, 25, 3}},
        {"talker in an outpost", kTalker, false, true, {26, 25, 3}},
        {"talker in a game map", kTalker, false, false, {25, 3}},
    };
    for (const Case& c : cases) {
        // Both switches are set anew for each row, so no row depends on the one before it.
        fake.armed = c.armed;
        fake.outpost = c.outpost;
        EXPECT_EQ(List(c.target), c.list) << c.what;
    }
    // A dead player has only the agent request; an observer has nothing.
    fake.agents[1].flags = GM_CORE_CHAR_DEAD;
    // The foe is alive here; it is agent 1, the player, whose death removes approach from the
    // list.
    EXPECT_EQ(List(kFoe), std::vector<uint32_t>{3});
    // Brings the player back to life so that the observer check differs from the ordinary case in
    // one thing only.
    fake.agents[1].flags = 0;
    fake.observer = true;
    EXPECT_TRUE(List(kFoe).empty());
}

TEST_F(GmCoreActionTest, TheDefaultWorldActionOfEachKindOfAgent) {
    struct Case {
        uint32_t agent;
        bool armed, outpost;
        uint32_t action;
    };
    // These are bare world actions without the 24 added, and 6 means none. The dead foe is tried
    // armed, when a living one would give attack, 0.
    const Case cases[] = {
        {kGadget, false, false, 5}, {kItem, false, false, 3}, {kDead, true, false, 1},
        {kFoe, false, false, 1},    {kFoe, true, false, 0},   {kNpc, false, false, 2},
        {kTalker, false, true, 2},  {kTalker, false, false, 1}, {99, false, false, 6},
    };
    for (const Case& c : cases) {
        fake.armed = c.armed;
        fake.outpost = c.outpost;
        EXPECT_EQ(GmCoreActionGetWorld(c.agent), c.action) << c.agent;
    }
    // The agent exists, so the answer comes from its unknown kind and not from the check for
    // agents that are gone.
    fake.agents[20] = {7, 1};  // neither character, gadget nor item
    EXPECT_EQ(GmCoreActionGetWorld(20), 6u);
}

TEST_F(GmCoreActionTest, PerformingSendsTheActionsRequest) {
    // Matches the agent attacked next, the condition for the attack to set the target.
    fake.autoTarget = kFoe;
    GmCoreActionDoWorld(0, kFoe, false);
    EXPECT_EQ(fake.target, kFoe);  // the automatic target becomes the target
    GmCoreActionDoWorld(1, kNpc, false);
    GmCoreActionDoWorld(1, kDead, false);  // a dead character is walked to
    // The key is held from here on, so the first three lines carry no call and the later ones show
    // how each action treats it.
    fake.callKey = true;
    GmCoreActionDoWorld(2, kNpc, false);
    GmCoreActionDoWorld(3, kItem, true);  // the call suppressed
    GmCoreActionDoWorld(5, kGadget, false);
    // One action, two lines: the walk to 12, 24 and then the call as request 3. That is why ten
    // actions leave eleven lines.
    GmCoreActionDoWorld(1, kGadget, false);
    // The key is still down, but a trade request has no call flag to carry it.
    GmCoreActionDoWorld(4, kFriendPlayer, false);
    // The same menu entry sends kind 0 for the dead agent and kind 10 for the living one below.
    GmCoreActionDo(3, kDead);
    GmCoreActionDo(3, kNpc);
    const std::vector<std::string> expected = {
        "attack 10",   "approach 15",      "walk 14 28",       "interact 15 call", "pickup 11",
        "gadget 12 call", "walk 12 24", "request 3 12", "trade 13", "request 0 14", "request 10 15",
    };
    EXPECT_EQ(fake.sent, expected);
}

TEST_F(GmCoreActionTest, AnAgentGoneBeforeTheChoiceSendsNothing) {
    // Taken while the foe is still present, so it holds 25 and 3, the choices an open menu would
    // offer.
    const std::vector<uint32_t> list = List(kFoe);
    // Stops the test here, because with an empty list the loop below would pass without trying
    // anything.
    ASSERT_FALSE(list.empty());
    fake.agents.erase(kFoe);
    for (const uint32_t action : list)
        GmCoreActionDo(action, kFoe);
    GmCoreActionDoWorld(0, kFoe, false);
    // The npc is still present, so the action number alone must stop this call and the next: 9 is
    // past the last world action, and 7 is neither 3 nor within 24 to 29.
    GmCoreActionDoWorld(9, kNpc, false);  // no such world action
    GmCoreActionDo(7, kNpc);              // no behaviour
    EXPECT_TRUE(fake.sent.empty());
}

TEST_F(GmCoreActionTest, MenuTexts) {
    EXPECT_EQ(GmCoreActionText(25, kNpc), uint32_t(GM_CORE_TEXT_APPROACH_CHARACTER));
    // A dead character takes the same approach text as an item, matching the walk it gets instead
    // of an approach request.
    EXPECT_EQ(GmCoreActionText(25, kDead), uint32_t(GM_CORE_TEXT_APPROACH));
    EXPECT_EQ(GmCoreActionText(25, kItem), uint32_t(GM_CORE_TEXT_APPROACH));
    EXPECT_EQ(GmCoreActionText(24, kFoe), uint32_t(GM_CORE_TEXT_ATTACK));
    EXPECT_EQ(GmCoreActionText(3, kFoe), uint32_t(GM_CORE_TEXT_AGENT_REQUEST));
    // Target 0 is enough because the range check answers before the target is looked at.
    EXPECT_EQ(GmCoreActionText(GM_CORE_ACTION_NOTHING, 0), uint32_t(GM_CORE_TEXT_NOTHING));
}

}  // namespace
