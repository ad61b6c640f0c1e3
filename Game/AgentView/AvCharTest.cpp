#include "Game/AgentView/AvChar.h"

#include "Engine/Text/TextTestUtil.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/AgentView/AvCharBarBatch.h"
#include "Game/AgentView/AvCharName.h"
#include "Game/AgentView/AvCharTestUtil.h"
#include "Game/AgentView/AvSelect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPlayerClass = kAvTestPlayerClass;
constexpr uint32_t kWolfClass = kAvTestWolfClass;

TEST_F(AvCharTest, ACharacterShowsItsFigureAndIdles) {
    AvChar* view = Add(41, kPlayerClass, 7);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->StateFlags() & AV_CHAR_OWN);
    EXPECT_TRUE(fw.lastOwn);
    EXPECT_EQ(fw.ownFigure, view->Composite());
    ASSERT_NE(view->Model(), nullptr);
    EXPECT_EQ(view->Animation(), 2u);
    EXPECT_EQ(view->SeqId(), AvTestSeqU(2));
    EXPECT_NEAR(view->Height(), 80.0f, 1.0f);
    EXPECT_EQ(Frame().size(), 1u);
    EXPECT_EQ(ModelGetPrimarySequence(view->Model()), view->SeqIndex());
    // The record took the class's level.
    EXPECT_EQ(AvGetCharLevel(41), 12u);
    EXPECT_EQ(AvGetPlayerId(41), 7u);
    EXPECT_EQ(AvGetAllegiance(41), 1u);
    EXPECT_EQ(AvGetAllegiance(42), 7u);
    AvDestroyView(41);
    EXPECT_EQ(fw.closed, 1u);
}

TEST_F(AvCharTest, TheFigureWaitsOutsideDrawingAndFollowsTheData) {
    fw.canBuild = false;
    AvChar* view = Add(41, kWolfClass, 0);
    EXPECT_EQ(view->Model(), nullptr);
    EXPECT_TRUE(view->StateFlags() & AV_CHAR_FIGURE_PENDING);
    EXPECT_TRUE(Frame().empty());
    fw.canBuild = true;
    EXPECT_EQ(Frame().size(), 1u);
    EXPECT_EQ(fw.built, 1u);
    // The figures' data arrived again: the figure is built anew.
    fw.generation = 2;
    Frame();
    EXPECT_EQ(fw.built, 2u);
    EXPECT_EQ(fw.closed, 1u);
    EXPECT_EQ(view->Animation(), 2u);
}

TEST_F(AvCharTest, MovementRowsByVelocityAndDirection) {
    const float back = -0.9238799810409546f;
    struct Case {
        MathVec2 v;
        uint32_t player;
        uint32_t animation;
    } kCases[] = {
        {{150, 0}, 0, 24},          // exactly 150: the run row
        {{149.9f, 0}, 0, 17},       // slower
        {{315, 0}, 9, 30},          // a player at 315: the fast row
        {{315, 0}, 0, 24},          // others run
        {{0, 150}, 0, 25},          // sideways, s > 0: class 6
        {{0, -150}, 0, 26},         // sideways, s < 0: class 2
        {{-150, 0}, 0, 18},         // straight back: class 4
        {{back * 150 - 1, 30}, 0, 18},
        {{-100, 110}, 0, 19},       // r = -0.67, s > 0: class 5
        {{-100, -110}, 0, 20},      // class 3
        {{0, 0}, 0, 63},
    };
    uint32_t agent = 50;
    for (const Case& c : kCases) {
        AvChar* view = Add(agent++, kWolfClass, c.player, c.v);
        EXPECT_EQ(view->SelectMoveAnimation(), c.animation) << c.v.x << " " << c.v.y;
    }
}

TEST_F(AvCharTest, MovementRowsAtTheSideBoundaryAndTurning) {
    // Running straight along x, facing at r = -0.382683 from it: the side
    // classes end there, so the back-diagonal rows play.
    struct Case {
        MathVec2 dir;
        uint32_t animation;
    } kCases[] = {
        {{-0.382683f, -0.9238795f}, 19},  // s > 0: class 5
        {{-0.382683f, 0.9238795f}, 20},   // s < 0: class 3
    };
    uint32_t agent = 70;
    for (const Case& c : kCases) {
        AvChar* view = Add(agent++, kWolfClass, 0, {150, 0}, c.dir);
        EXPECT_EQ(view->SelectMoveAnimation(), c.animation) << c.dir.y;
    }
    // Turning in place: 31 one way, 32 the other.
    for (const auto& [to, animation] : {std::pair<MathVec2, uint32_t>{{0, 1}, 31}, {{0, -1}, 32}}) {
        AvChar* view = Add(agent, kWolfClass, 0);
        Frame(0.01f);
        world.agents[agent].direction = to;
        Frame(0.01f);
        EXPECT_EQ(view->SelectMoveAnimation(), animation);
        EXPECT_EQ(view->Animation(), animation);
        ++agent;
    }
}

TEST_F(AvCharTest, WalkingPlaysTheMoveAnimationThenIdlesAgain) {
    AvChar* view = Add(41, kWolfClass, 0);
    Frame();
    world.agents[41].velocity = {60, 0};
    world.agents[41].point.x += 6;
    Frame();
    EXPECT_EQ(view->Animation(), 17u);
    EXPECT_TRUE(view->AnimFlags() & 0x8);
    world.agents[41].velocity = {0, 0};
    Frame();
    EXPECT_EQ(view->Animation(), 2u);
    EXPECT_FALSE(view->AnimFlags() & 0x8);
}

TEST_F(AvCharTest, CombatIdleLastsFourSecondsAfterTheLastHit) {
    AvChar* view = Add(41, kWolfClass, 0);
    Frame();
    view->EnterCombat();
    EXPECT_EQ(view->Animation(), 3u);
    Run(3.0f);
    view->EnterCombat();
    Run(3.0f);
    EXPECT_TRUE(view->StateFlags() & AV_CHAR_COMBAT);
    Run(1.5f);
    EXPECT_FALSE(view->StateFlags() & AV_CHAR_COMBAT);
    EXPECT_EQ(view->Animation(), 2u);
}

TEST_F(AvCharTest, DeathLiesDownAndResurrectionStandsUp) {
    fw.classFlags[kWolfClass] = 0;
    AvChar* view = Add(41, kWolfClass, 0);
    world.agents[41].point = {100, 0, 0, 0};
    Frame();
    AvCharSetStatus(41, AV_CHAR_STATUS_DEAD);
    EXPECT_TRUE(view->StateFlags() & AV_CHAR_DEAD);
    EXPECT_EQ(view->Animation(), 62u);
    EXPECT_EQ(view->GetNameColor(false), 0xffa0a0a0u);
    EXPECT_FALSE(view->Matches(AV_KIND_CHAR | 0x1, nullptr));
    fw.classFlags[kWolfClass] = 0x8;  // targetable while dead
    EXPECT_TRUE(view->Matches(AV_KIND_CHAR | 0x1, nullptr));
    Run(1.2f);
    EXPECT_EQ(view->Animation(), 61u);
    EXPECT_EQ(AvGetHealthBar(41).fill, 0.0f);
    // Lying, the low fifth is hit: a ray along y at height 10.
    float dist = 1000;
    EXPECT_TRUE(view->HitTest({100, -100, -10}, {0, 1, 0}, &dist));
    dist = 1000;
    EXPECT_FALSE(view->HitTest({100, -100, -40}, {0, 1, 0}, &dist));
    AvCharSetStatus(41, 0);
    EXPECT_FALSE(view->StateFlags() & AV_CHAR_DEAD);
    EXPECT_EQ(view->Animation(), 34u);
    Run(1.2f);
    EXPECT_EQ(view->Animation(), 2u);
    dist = 1000;
    EXPECT_TRUE(view->HitTest({100, -100, -40}, {0, 1, 0}, &dist));
}

TEST_F(AvCharTest, FiltersByAllegianceAndState) {
    fw.allegiance[41] = 3;
    fw.allegiance[42] = 6;
    AvChar* foe = Add(41, kWolfClass, 0);
    AvChar* npc = Add(42, kWolfClass, 0);
    AvChar* ally = Add(43, kPlayerClass, 9);
    float p = -1;
    struct Case {
        AvChar* view;
        uint32_t mask;
        bool match;
        float priority;
    } kCases[] = {
        {foe, AV_KIND_CHAR | 0x8, true, 0},
        {foe, 0x1, false, 0},
        {foe, AV_KIND_CHAR | 0x8 | 0x100000, false, 0},  // live foes excluded
        {npc, AV_KIND_CHAR | 0x80 | 0x8000000, true, 1.0f},
        {ally, 0x100, true, 0},                          // players by the player bit
        {ally, AV_KIND_CHAR | 0x1, true, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(c.view->Matches(c.mask, &p), c.match) << std::hex << c.mask;
        if (c.match) {
            EXPECT_EQ(p, c.priority);
        }
    }
    EXPECT_EQ(foe->GetNameColor(false), 0xffff0000u);
    EXPECT_EQ(npc->GetNameColor(false), 0xffa0ff00u);
    EXPECT_EQ(ally->GetNameColor(false), 0xff00ff00u);
    fw.classFlags[kWolfClass] = 0x10000;
    EXPECT_FALSE(foe->Matches(0xffffffff, &p));
}

TEST_F(AvCharTest, FadesToItsTarget) {
    AvChar* view = Add(41, kWolfClass, 0);
    view->SetFade(0.0f, 1000);
    Run(0.5f);
    EXPECT_NEAR(view->Alpha(), 0.5f, 0.06f);
    Run(0.7f);
    EXPECT_EQ(view->Alpha(), 0.0f);
    EXPECT_EQ(view->MaxOpacity(), 0u);
    AvCharFadeTo(41, 1.0f, 0);
    EXPECT_EQ(view->MaxOpacity(), 255u);
}

TEST_F(AvCharTest, BadTimesPlayAtNaturalSpeed) {
    AvChar* view = Add(41, kWolfClass, 0);
    const float kBad[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e-9f};
    for (float d : kBad) {
        view->PlayAnimationTimed(3, d);
        EXPECT_EQ(view->AnimScale(), 1.0f) << d;
    }
    view->PlayAnimationTimed(3, 0.5f);
    EXPECT_FLOAT_EQ(view->AnimScale(), 2.0f);
    // A render with an impossible time is logged and plays nothing.
    std::vector<HGrModel> list;
    EXPECT_TRUE(view->Render(false, std::numeric_limits<float>::quiet_NaN(), &list));
    EXPECT_TRUE(view->Render(false, -1.0f, &list));
    EXPECT_TRUE(Logged("scale="));
}

// A figure's scale outside what the view draws is brought inside and
// logged; one that is no number draws at 1.0. The view's bounds follow.
TEST_F(AvCharTest, FigureScalesAreBroughtInsideWhatTheViewDraws) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float built, shown;
        bool logged;
    } kCases[] = {{1.2f, 1.2f, false},
                  {0.06f, 0.06f, false},
                  {19.5f, 19.5f, false},
                  {0.01f, 0.06f, true},
                  {0.05f, 0.06f, true},
                  {0.0f, 0.06f, true},
                  {-2.0f, 0.06f, true},
                  {20.0f, AV_CHAR_SCALE_MAX_SHOWN, true},
                  {inf, AV_CHAR_SCALE_MAX_SHOWN, true},
                  {-inf, 0.06f, true},
                  {nan, 1.0f, true}};
    uint32_t agent = 60;
    const float height = Add(++agent, kWolfClass, 0)->Height();
    for (const auto& c : kCases) {
        fw.scale = c.built;
        AvChar* view = Add(++agent, kWolfClass, 0);
        EXPECT_FLOAT_EQ(view->Scale(), c.shown) << c.built;
        EXPECT_FLOAT_EQ(view->Height(), height * c.shown) << c.built;
        EXPECT_EQ(Logged("character " + std::to_string(agent) + " has a figure scale"), c.logged) << c.built;
    }
}

// The agent's bar or pointer among the frame's batch of bars: its vertices
// placed in the world as the dynaset holds them; empty without one.
std::vector<AvCharBarBatchVertex> BatchQuads(uint32_t agent, bool pointer, uint32_t* color = nullptr) {
    const AvCharBarBatch& b = AvCharBarBatchGet();
    for (const AvCharBarBatchItem& item : b.Items())
        if (item.agent == agent && item.pointer == pointer) {
            if (color)
                *color = item.color;
            const std::vector<AvCharBarBatchVertex> all = AvTestBarDynaset(b.Dynaset()).vertices;
            if (item.firstVertex + item.vertexCount > all.size())
                return {};
            return {all.begin() + item.firstVertex, all.begin() + item.firstVertex + item.vertexCount};
        }
    return {};
}

float Distance(const AvCharBarBatchVertex& a, const AvCharBarBatchVertex& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The bar hangs 16 units above the character's top, facing the camera's
// ground direction, two and a quarter times as large over the target; the
// pointer bobs between 26.5 and 31.5 above the top, one and a half times
// as large, and is left out while the player plays with a gamepad.
TEST_F(AvCharTest, TheBarAndThePointerHangAboveTheTarget) {
    constexpr uint32_t kFoe = 61;
    fw.allegiance[kFoe] = 3;
    AvChar* view = Add(kFoe, kWolfClass, 0);
    world.agents[kFoe].point = {500, 40, 0, 0};
    AvCharSetStatFraction(kFoe, AV_CHAR_STAT_HEALTH, 0.5f, 0);
    AvSelectSetTargets(kFoe, 0);
    Frame();
    float low = 1e9f, high = -1e9f;
    for (int frame = 0; frame < 20; ++frame) {
        const std::vector<HGrModel> drawn = Frame(0.05f);
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), AvCharBarBatchGet().Model()), drawn.end());
        const std::vector<AvCharBarBatchVertex> bar = BatchQuads(kFoe, false);
        const std::vector<AvCharBarBatchVertex> pointer = BatchQuads(kFoe, true);
        ASSERT_EQ(bar.size(), 16u);
        ASSERT_EQ(pointer.size(), 4u);
        const float top = view->Pos().z - view->Height();
        // The strip runs along the camera's ground direction turned a
        // quarter, as long as that direction is.
        const MathVec2 c = AvGetCameraDir2();
        const float length = std::sqrt(c.x * c.x + c.y * c.y);
        // Vertices 0 and 14: the bar's two ends on its upper edge.
        EXPECT_NEAR(Distance(bar[0], bar[14]), 27 * 2.25f * length, 1e-3f);
        EXPECT_NEAR(bar[14].x - bar[0].x, 27 * 2.25f * c.y, 1e-3f);
        EXPECT_NEAR(bar[14].y - bar[0].y, -27 * 2.25f * c.x, 1e-3f);
        EXPECT_NEAR(0.5f * (bar[0].x + bar[14].x), view->Pos().x, 1e-3f);
        EXPECT_NEAR(0.5f * (bar[0].y + bar[14].y), view->Pos().y, 1e-3f);
        EXPECT_NEAR(0.5f * (bar[0].z + bar[1].z), top - 16.0f, 1e-3f);
        EXPECT_LT(bar[0].z, bar[1].z);  // the upper edge above the lower
        // The pointer's wide edge (vertices 0 and 2), 12 units across.
        EXPECT_NEAR(Distance(pointer[0], pointer[2]), 12 * 1.5f * length, 1e-3f);
        EXPECT_NEAR(0.5f * (pointer[0].x + pointer[2].x), view->Pos().x, 1e-3f);
        const float at = 0.5f * (pointer[0].z + pointer[1].z);
        low = std::min(low, at - top);
        high = std::max(high, at - top);
    }
    EXPECT_GE(low, -31.5f - 1e-3f);
    EXPECT_LE(high, -26.5f + 1e-3f);
    EXPECT_GT(high - low, 4.0f);  // a second of frames goes round the bob more than once
    // With a gamepad the pointer is left out; the bar stays.
    world.gamepad = true;
    Frame();
    EXPECT_TRUE(BatchQuads(kFoe, true).empty());
    EXPECT_EQ(BatchQuads(kFoe, false).size(), 16u);
}

TEST_F(AvCharTest, RecordsBeforeTheViewAndAfterIt) {
    AvCharSetLevel(41, 20);
    AvCharSetProfessions(41, 3, 5);
    AvCharSetStatMax(41, AV_CHAR_STAT_HEALTH, 100);
    EXPECT_EQ(world.Broadcasts(0x10000014).size(), 1u);
    AvChar* view = Add(41, kWolfClass, 0);
    EXPECT_EQ(view->Visible().m_level, 20u);
    EXPECT_EQ(view->GetProfession(0), 3u);
    EXPECT_EQ(AvCharSetHealthEvent(41, -0.25f), -0.25f);
    EXPECT_FLOAT_EQ(view->GetShownHealth(), 0.75f);
    EXPECT_FLOAT_EQ(AvGetHealthBar(41).fill, 0.75f);
    // A view of a character outside the party resets its record as it goes.
    AvDestroyView(41);
    EXPECT_EQ(AvGetCharLevel(41), AV_CHAR_LEVEL_UNKNOWN);
    // Server values for agent 0, ids past the world's and NaN are dropped.
    world.maxAgentId = 1000;
    world.Install();
    AvCharSetLevel(0, 3);
    AvCharSetLevel(5000, 3);
    AvCharSetStatFraction(42, AV_CHAR_STAT_HEALTH, std::numeric_limits<float>::quiet_NaN(), 0);
    EXPECT_FALSE(AvCharDataIsValid(5000));
    EXPECT_EQ(AvCharDataGetStat(42, AV_CHAR_STAT_HEALTH).fill, 1.0f);
    EXPECT_EQ(AvCharDataGetStat(0, 7).fill, 1.0f);
}

TEST_F(AvCharTest, TheHealthBarOverFoesAndTheHurt) {
    struct Case {
        const char* name;
        uint32_t allegiance;
        uint32_t player;
        MathVec2 at;
        float health;
        uint32_t status;
        bool targeted;
        bool shown;
        uint32_t color;
    } kCases[] = {
        {"a hurt foe", 3, 0, {0, 0}, 0.5f, 0, false, true, 0xffff0000},
        {"a hurt NPC of kind 6", 6, 0, {0, 0}, 0.5f, 0, false, true, 0xffa0ff00},
        {"a foe at full health", 3, 0, {0, 0}, 1.0f, 0, false, false, 0},
        {"targeted at full health", 3, 0, {0, 0}, 1.0f, 0, true, true, 0xffff0000},
        {"the own character", 1, 7, {0, 0}, 0.5f, 0, true, false, 0},
        {"dead", 3, 0, {0, 0}, 0.5f, AV_CHAR_STATUS_DEAD, true, false, 0},
        {"nearer than 100", 3, 0, {-300, 0}, 0.5f, 0, true, false, 0},
        {"farther than 3000", 3, 0, {3500, 0}, 0.5f, 0, true, false, 0},
    };
    uint32_t agent = 60;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fw.allegiance[agent] = c.allegiance;
        AvChar* view = Add(agent, kWolfClass, c.player);
        world.agents[agent].point = {c.at.x, c.at.y, 0, 0};
        AvCharSetStatFraction(agent, AV_CHAR_STAT_HEALTH, c.health, 0);
        if (c.status)
            AvCharSetStatus(agent, c.status);
        AvSelectSetTargets(c.targeted ? agent : 0, 0);
        Frame();
        const std::vector<HGrModel> drawn = Frame();
        EXPECT_EQ(view->BarShown(), c.shown);
        // What shows is drawn in the frame's batch in the bar's colour: the
        // bar, and the pointer over the target.
        uint32_t barColor = 0, pointerColor = 0;
        EXPECT_EQ(BatchQuads(agent, false, &barColor).size(), c.shown ? 16u : 0u);
        EXPECT_EQ(BatchQuads(agent, true, &pointerColor).size(), c.shown && c.targeted ? 4u : 0u);
        EXPECT_EQ(std::find(drawn.begin(), drawn.end(), AvCharBarBatchGet().Model()) != drawn.end(), c.shown);
        EXPECT_EQ(barColor, c.color);
        if (c.shown && c.targeted) {
            EXPECT_EQ(pointerColor, c.color);
        }
        if (c.shown) {
            EXPECT_EQ(view->BarColor(), c.color);
            EXPECT_EQ(view->BarEmphasised(), c.targeted);
            EXPECT_FLOAT_EQ(view->BarFraction(), c.health);
        }
        AvDestroyView(agent);
        ++agent;
    }
    // Dead, the name colour (and with it the bar's) is grey.
    fw.allegiance[agent] = 3;
    AvChar* dead = Add(agent, kWolfClass, 0);
    AvCharSetStatus(agent, AV_CHAR_STATUS_DEAD);
    EXPECT_EQ(dead->GetNameColor(false), 0xffa0a0a0u);
}

TEST(AvCharStatTest, Arithmetic) {
    struct AddCase {
        float from, add, out, delta;
    } kAdd[] = {{0.9f, 0.3f, 1.0f, 0.1f}, {0.05f, -0.2f, 0.0f, -0.05f}, {-0.1f, -0.2f, -0.1f, 0.0f},
                {0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.0f}};
    for (const AddCase& c : kAdd) {
        float delta = 9;
        EXPECT_FLOAT_EQ(StatAdd(c.from, c.add, &delta), c.out) << c.from << " " << c.add;
        EXPECT_NEAR(delta, c.delta, 1e-6f);
    }
    struct MaxCase {
        uint32_t from;
        float fraction;
        uint32_t to;
        float out;
    } kMax[] = {{100, 1.0f, 200, 1.0f}, {200, 0.5f, 100, 0.0f}, {100, 0.5f, 200, 0.75f}, {0, 0.3f, 50, 0.3f}};
    for (const MaxCase& c : kMax) {
        CharStat s;
        s.m_max = c.from;
        s.m_fraction = s.m_eventFraction = c.fraction;
        StatSetMax(&s, c.to);
        EXPECT_FLOAT_EQ(s.m_fraction, c.out) << c.from << " -> " << c.to;
        EXPECT_EQ(s.m_max, c.to);
    }
    CharStat s;
    s.m_max = 40;
    s.m_fraction = 0.2f;
    s.m_regen = 3;
    StatSetMax(&s, 0);
    EXPECT_EQ(s.m_max, 0u);
    EXPECT_EQ(s.m_fraction, 1.0f);
    EXPECT_EQ(s.m_regen, 0.0f);
}

}  // namespace

namespace {

std::u16string* s_wolfName = nullptr;
std::vector<std::u16string>* s_labelNames = nullptr;

// The names the label broadcasts carry, read while the broadcast runs (the
// record's texts are valid for it only).
void KeepLabelNames(uint32_t code, const uint32_t words[], uint32_t count) {
    if ((code == AV_MSG_LABEL_ADD || code == AV_MSG_LABEL_UPDATE) && count == AV_LABEL_RECORD_WORDS) {
        const AvLabelRecord r = AvLabelRecordFromWords(words);
        s_labelNames->push_back(r.name ? TextWords(r.name) : u"(none)");
    }
}

}  // namespace

// The hovered character's label: the character client's coded name in the
// record, the colour of its allegiance; shown dead, a non-player's name
// goes through text 2027; a view whose agent has no name shows no label.
TEST_F(AvCharTest, TheLabelCarriesTheCodedNameAndADeadCreaturesText) {
    TextTestContext context;
    std::u16string wolf = TextWords(TextEncode(1, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Grey Wolf")}));
    std::vector<std::u16string> names;
    s_wolfName = &wolf;
    s_labelNames = &names;
    AvCharWorld figures = AvCharGetWorld();
    figures.agentName = [](uint32_t agent) -> TextCodedString { return agent == 41 ? s_wolfName->c_str() : nullptr; };
    AvCharSetWorld(figures);
    fw.classFlags[kWolfClass] = 0;
    fw.allegiance[41] = 3;
    AvChar* view = Add(41, kWolfClass, 0);
    AvChar* nameless = Add(42, kWolfClass, 0);
    Frame();
    AvWorld w = AvGetWorld();
    w.broadcast = KeepLabelNames;
    AvSetWorld(w);
    AvLabel main, detail;
    view->GetLabel(&main, &detail);
    EXPECT_EQ(main.text, wolf.c_str());
    EXPECT_EQ(main.color, 0xffff0000u);
    EXPECT_EQ(main.nearColor, 0xc0ff0000u);
    EXPECT_EQ(detail.text, nullptr);
    view->SetFlags(AV_FLAG_MOUSE_OVER, true);
    nameless->SetFlags(AV_FLAG_MOUSE_OVER, true);
    ASSERT_EQ(names.size(), 1u);  // the nameless view broadcasts nothing
    EXPECT_EQ(names[0], wolf);
    view->SetFlags(AV_FLAG_MOUSE_OVER, false);
    AvCharSetStatus(41, AV_CHAR_STATUS_DEAD);
    view->SetFlags(AV_FLAG_MOUSE_OVER, true);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], TextWords(TextEncode(AV_CHAR_TEXT_DEAD_NAME, {TextParam::Coded(TEXT_PARAM_CODED1, wolf.c_str())})));
    s_wolfName = nullptr;
    s_labelNames = nullptr;
}

namespace {

std::vector<uint32_t>* s_labelCodes = nullptr;
bool s_named = false;

void KeepLabelCodes(uint32_t code, const uint32_t*, uint32_t) {
    if (code == AV_MSG_LABEL_ADD || code == AV_MSG_LABEL_UPDATE || code == AV_MSG_LABEL_REMOVE)
        s_labelCodes->push_back(code);
}

}  // namespace

// A label shown before its agent's name arrived reaches the game view as an
// add at the first change after the name came: an update would find no tag.
TEST_F(AvCharTest, ALabelShownBeforeItsNameIsAddedOnceTheNameCame) {
    TextTestContext context;
    static const std::u16string s_name = TextWords(TextEncode(1, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Grey Wolf")}));
    std::vector<uint32_t> codes;
    s_labelCodes = &codes;
    s_named = false;
    AvCharWorld figures = AvCharGetWorld();
    figures.agentName = [](uint32_t agent) -> TextCodedString {
        return agent == 43 && s_named ? s_name.c_str() : nullptr;
    };
    AvCharSetWorld(figures);
    fw.classFlags[kWolfClass] = 0;
    fw.allegiance[43] = 3;
    AvChar* view = Add(43, kWolfClass, 0);
    Frame();
    AvWorld w = AvGetWorld();
    w.broadcast = KeepLabelCodes;
    AvSetWorld(w);
    view->SetFlags(AV_FLAG_TARGET, true);
    EXPECT_TRUE(codes.empty());  // no name yet: nothing to show
    s_named = true;
    view->SetFlags(AV_FLAG_MOUSE_OVER, true);   // the first the game view hears
    view->SetFlags(AV_FLAG_MOUSE_OVER, false);  // still the target's label
    view->SetFlags(AV_FLAG_TARGET, false);
    EXPECT_EQ(codes, (std::vector<uint32_t>{AV_MSG_LABEL_ADD, AV_MSG_LABEL_UPDATE, AV_MSG_LABEL_REMOVE}));
    s_labelCodes = nullptr;
}
