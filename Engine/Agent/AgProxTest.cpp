// The grid and the contacts between agents and with map obstacles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "Engine/Agent/AgAgent.h"
#include "Engine/Agent/AgContext.h"
#include "Engine/Agent/AgMap.h"
#include "Engine/Agent/AgPath.h"
#include "Engine/Agent/AgTestUtil.h"

namespace {

TEST(AgMapTest, CellRectsOfCircles) {
    struct Case {
        float x, y, r;
        AgCellRect expect;
    };
    const Case cases[] = {
        {2000, 2000, 100, {0, 0, 2, 2}},          // ceil(1900/2048) - 1 = 0, floor(2100/2048) + 1 = 2
        {0, 0, 10, {-1, -1, 1, 1}},
        {-5000, 100, 0, {-3, 0, -2, 1}},
        {0, 0, 1e30f, {-128, -128, 127, 127}},   // held at the byte range
    };
    for (const Case& c : cases) {
        const AgCellRect r = AgMap::CellRect(c.x, c.y, c.r);
        EXPECT_EQ(r, c.expect) << c.x << "," << c.y << " r " << c.r;
    }
}

TEST(AgMapTest, MoveQueryAndRemove) {
    AgMap map;
    map.SetDims(AgCellRect{-1, -1, 4, 4});
    AgCellRect at;
    EXPECT_TRUE(map.Move(0, 7, &at, AgMap::CellRect(2000, 2000, 100)));
    EXPECT_FALSE(map.Move(0, 7, &at, AgMap::CellRect(2010, 2000, 100)));
    AgCellRect other;
    EXPECT_TRUE(map.Move(0, 9, &other, AgMap::CellRect(100, 100, 10)));
    std::vector<AgentId> found;
    map.Query(&found, 0, AgCellRect{-1, -1, 4, 4});
    EXPECT_EQ(found, (std::vector<AgentId>{7, 9}));
    map.Query(&found, 0, AgCellRect{1, 1, 2, 2});
    EXPECT_EQ(found, (std::vector<AgentId>{7}));
    // Queries of two to four cells merge the cells' lists: an agent in
    // several of them is found once.
    map.Query(&found, 0, AgCellRect{0, 0, 2, 2});
    EXPECT_EQ(found, (std::vector<AgentId>{7, 9}));
    map.Query(&found, 0, AgCellRect{-1, 0, 2, 1});
    EXPECT_EQ(found, (std::vector<AgentId>{7, 9}));
    map.Query(&found, 0, AgCellRect{0, 1, 2, 2});
    EXPECT_EQ(found, (std::vector<AgentId>{7}));
    // Off the grid: clipped to nothing, and the agent leaves every cell.
    EXPECT_TRUE(map.Move(0, 7, &at, AgCellRect{}));
    EXPECT_EQ(map.CountEntries(0), 1u);  // agent 9's one cell
}

// Queries over one, two, three, four and more cells of a grid crowded with
// agents of many sizes (an agent's rectangle covers one to several cells,
// some past the grid's edge): each answers, ascending and each once, the
// agents filed under any of its cells.
TEST(AgMapTest, QueriesAnswerEveryAgentUnderTheirCellsOnceInOrder) {
    AgMap map;
    const AgCellRect grid{-2, -2, 4, 4};
    map.SetDims(grid);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(-5000, 9000);
    std::uniform_real_distribution<float> radius(1, 2500);
    std::vector<AgCellRect> rects(61);
    for (AgentId id = 1; id <= 60; ++id)
        map.Move(0, id, &rects[id], AgMap::CellRect(coord(rng), coord(rng), radius(rng)));
    auto inside = [](const AgCellRect& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; };
    const AgCellRect queries[] = {
        {0, 0, 1, 1}, {0, 0, 2, 1}, {1, -1, 2, 1}, {-2, 2, 1, 3}, {0, 0, 2, 2},
        {2, 2, 4, 4}, {-1, 0, 1, 3}, {-3, -3, 5, 5}, {3, 3, 6, 6}, {0, 0, 0, 0},
    };
    std::vector<AgentId> found;
    for (const AgCellRect& q : queries) {
        std::vector<AgentId> expect;
        for (AgentId id = 1; id <= 60; ++id) {
            bool under = false;
            for (int y = std::max(q.y0, grid.y0); y < std::min(q.y1, grid.y1); ++y)
                for (int x = std::max(q.x0, grid.x0); x < std::min(q.x1, grid.x1); ++x)
                    under = under || inside(rects[id], x, y);
            if (under)
                expect.push_back(id);
        }
        map.Query(&found, 0, q);
        EXPECT_EQ(found, expect) << q.x0 << "," << q.y0 << " " << q.x1 << "," << q.y1;
    }
}

class AgProxTest : public AgentTestBase {
protected:
    void SetUp() override {
        AgentTestBase::SetUp();
        Send({MSG_AGENT_TIME_SET, 1000});
    }
    AgAgent& Client(AgentId id) { return *AgFind(WORLD_ASYNC, id); }
    // Server time and client ticks in step, 100 ms at a time.
    void Run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 100) {
            Advance(100);
            AgentTick(100);
        }
    }
};

TEST_F(AgProxTest, CombinedRadiusBySharedTokenAndDefinition) {
    Add({.id = 1, .x = 1000, .y = 1000, .boundingRadius = 30, .teamToken = 5, .teamRadius = 10});
    Add({.id = 2, .x = 3000, .y = 1000, .boundingRadius = 20, .teamToken = 5, .teamRadius = 15});
    Add({.id = 3, .x = 5000, .y = 1000, .boundingRadius = 20, .teamToken = 6, .teamRadius = 15});
    Add({.id = 4, .x = 7000, .y = 1000, .agentDef = 2, .boundingRadius = 20});
    EXPECT_FLOAT_EQ(AgentCombinedRadiusSq(Client(1), Client(2)), 20 * 20);        // 2 x the smaller team radius
    EXPECT_FLOAT_EQ(AgentCombinedRadiusSq(Client(1), Client(3)), 106 * 106);      // 30 + 20 + 56
    EXPECT_FLOAT_EQ(AgentCombinedRadiusSq(Client(1), Client(4)), 50 * 50);        // another definition
}

TEST_F(AgProxTest, TimeToContact) {
    // 100 units apart closing at 10 u/s with a contact distance of 20: 8 s.
    EXPECT_FLOAT_EQ(AgentTimeToContact(100 * 100, 100, -1000, 400), 8.0f);
    EXPECT_EQ(AgentTimeToContact(100 * 100, 0, 0, 400), std::numeric_limits<float>::infinity());
    EXPECT_EQ(AgentTimeToContact(100 * 100, 100, 1000, 400), std::numeric_limits<float>::infinity());  // apart
}

TEST_F(AgProxTest, AMoverStopsAtItsTargetAgentWithMoveDone) {
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 100});
    Add({.id = 2, .x = 1500, .y = 1000});
    // The server heads agent 1 for agent 2; the client copy follows.
    Send({MSG_AGENT_MOVE_SPEED, 1, F(1), 1});
    Send({MSG_AGENT_MOVE_TO_AGENT, 1, F(1500), F(1000), 0, AGENT_PLANE_KEEP, 2});
    Run(6000);
    const AgAgent* sync = AgFind(WORLD_SYNC, 1);
    EXPECT_FALSE(sync->IsMoving());
    // Stopped where the circles touch: 20 + 20 + 56 apart.
    EXPECT_NEAR(1500 - sync->GetPoint().x, 96, 7);
}

TEST_F(AgProxTest, AnAgentOutsideTheConeDoesNotStopTheMover) {
    // The blocker sits 70 degrees off the course, within contact distance
    // of the mover's path start.
    const float a = 70.0f * 3.14159265f / 180.0f;
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 100});
    Add({.id = 2, .x = 1000 + 80 * std::cos(a), .y = 1000 + 80 * std::sin(a)});
    AgentMove(1, AgentPointMake(1500, 1000), 1.0f, 1, 0);
    Run(5000);
    EXPECT_FLOAT_EQ(Pos(1).x, 1500);
    EXPECT_TRUE(Notes(AGENT_NOTIFY_MOVE_STOPPED).empty());
    EXPECT_EQ(Notes(AGENT_NOTIFY_MOVE_DONE).size(), 1u);
}

TEST_F(AgProxTest, AMoverSlidesPastAnAgentInItsWay) {
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 100});
    Add({.id = 2, .x = 1300, .y = 1010});
    AgentMove(1, AgentPointMake(1600, 1000), 1.0f, 1, 0);
    Run(20000);
    // Around the blocker and on to the target.
    EXPECT_FLOAT_EQ(Pos(1).x, 1600);
    EXPECT_FLOAT_EQ(Pos(1).y, 1000);
    EXPECT_EQ(Notes(AGENT_NOTIFY_MOVE_DONE).size(), 1u);
}

// A map whose one round obstacle is touched by every movement check while
// every clearance test (the calls in between) finds the way free.
unsigned g_obstacleCalls = 0;
float TouchingObstacle(const AgentPoint&, AgentVec2, float, const AgentRect&, AgentVec2* c, float* r) {
    c->x = 1100;
    c->y = 1005;
    *r = 10;
    return g_obstacleCalls++ % 2 ? std::numeric_limits<float>::infinity() : 0.0f;
}

TEST_F(AgProxTest, TheSeventhSlideGivesUp) {
    AgentPathQueries queries = AgentPathOpenField();
    queries.obstacleTime = TouchingObstacle;
    AgentSetPathQueries(&queries);
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 100});
    g_obstacleCalls = 0;
    AgentMove(1, AgentPointMake(1600, 1000), 1.0f, 1, 0);
    // Six slides were tried, the seventh gave up without an event.
    EXPECT_EQ(Client(1).GetObstacleRetries(), 7u);
    EXPECT_TRUE(Client(1).IsMoving());
    AgentSetPathQueries(nullptr);
}

TEST_F(AgProxTest, ATargetInsideAnObstacleStopsTheMover) {
    AgentPathQueries queries = AgentPathOpenField();
    queries.obstacleTime = [](const AgentPoint&, AgentVec2, float, const AgentRect&, AgentVec2* c, float* r) {
        c->x = 1600;
        c->y = 1000;
        *r = 50;
        return 0.0f;
    };
    AgentSetPathQueries(&queries);
    Add({.id = 1, .x = 1000, .y = 1000, .maxSpeed = 100});
    AgentMove(1, AgentPointMake(1600, 1000), 1.0f, 1, 4);
    AgentTick(0);
    EXPECT_FALSE(Client(1).IsMoving());
    ASSERT_EQ(Notes(AGENT_NOTIFY_MOVE_STOPPED).size(), 1u);
    EXPECT_EQ(Notes(AGENT_NOTIFY_MOVE_STOPPED)[0].value, 4u);
    AgentSetPathQueries(nullptr);
}

TEST_F(AgProxTest, GridEventsFollowAMoverAcrossCells) {
    Add({.id = 1, .x = 100, .y = 100, .maxSpeed = 1000});
    AgentMove(1, AgentPointMake(9000, 100), 1.0f, 1, 0);
    const AgCellRect before = Client(1).GetCellRect(0);
    Run(4000);
    const AgCellRect after = Client(1).GetCellRect(0);
    EXPECT_GT(after.x0, before.x0);
    EXPECT_LE(after.x0, AgMap::CellRect(Pos(1).x, 100, Client(1).GridRadius(0)).x0);
    // Still agents keep no events.
    Run(10000);
    EXPECT_EQ(Client(1).GetMapEventTime(), 0u);
    EXPECT_FALSE(Client(1).IsQueued());
}

// A crowd of colliding movers, as the frame step meets it: new orders every
// frame, the server's time and a tick of 16 ms. The proximity checks may
// be made faster but must not change what happens: the digest of both
// worlds' points, velocities and event times through the run is the one
// the plain checks gave. Invisible movers stand only under the grid's
// second layer: the contact checks pass over them, while they still meet
// the others and have their contacts brought forward.
TEST_F(AgProxTest, ACrowdMovesToTheBitAsBefore) {
    struct Case {
        unsigned invisibleEvery;  // every n-th agent invisible; 0 none
        uint64_t digest;
    };
    const Case cases[] = {
        {0, 0xc5c11e7b52e01155ull},
        {5, 0x9bbc80157a156a84ull},
    };
    for (const Case& crowd : cases) {
        SCOPED_TRACE(crowd.invisibleEvery);
        AgentClear(true);
        ClearNotes();
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> coord(100, 6900);
        constexpr AgentId COUNT = 300;
        for (AgentId id = 1; id <= COUNT; ++id) {
            const bool invisible = crowd.invisibleEvery && id % crowd.invisibleEvery == 0;
            Add({.id = id,
                 .x = coord(rng),
                 .y = coord(rng),
                 .flags = AGENT_FLAG_COLLIDE | (invisible ? AGENT_FLAG_INVISIBLE : 0u),
                 .maxSpeed = 150});
        }
        uint64_t digest = 1469598103934665603ull;
        auto mix = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                digest ^= (v >> (8 * i)) & 0xff;
                digest *= 1099511628211ull;
            }
        };
        auto bits = [](float f) {
            uint32_t u;
            memcpy(&u, &f, 4);
            return u;
        };
        for (int frame = 0; frame < 900; ++frame) {
            for (int i = 0; i < 4; ++i) {
                const AgentId id = 1 + rng() % COUNT;
                const float x = coord(rng), y = coord(rng);
                Move(id, x, y, 1.0f, 1);
            }
            Advance(16);
            AgentTick(16);
            if (frame % 50 != 49)
                continue;
            for (unsigned world : {WORLD_SYNC, WORLD_ASYNC})
                for (AgentId id = 1; id <= COUNT; ++id) {
                    const AgAgent* a = AgFind(world, id);
                    ASSERT_NE(a, nullptr);
                    mix(bits(a->GetPoint().x));
                    mix(bits(a->GetPoint().y));
                    mix(bits(a->GetVelocity().x));
                    mix(bits(a->GetVelocity().y));
                    mix(a->GetStopTime());
                    mix(a->GetRadiusEventTime());
                    mix(a->GetMapEventTime());
                }
        }
        EXPECT_GT(Notes(AGENT_NOTIFY_MOVE_STOPPED).size(), 0u);  // the crowd met contacts
        EXPECT_EQ(digest, crowd.digest) << std::hex << digest;
    }
}

}  // namespace
