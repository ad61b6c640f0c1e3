// The map window's layers over a fake client on the recording device: which
// markers show and pick, their pages, the followed marker's highlight, the
// command flags of the party and the player's heroes, the observer's dots
// and clicks, the game master's point, and a window over an empty rectangle.
#include "Game/Ui/Game/Map/GmMapWindow.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameTipPlacement.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharQuest.h"
#include "Game/Ui/Game/Map/GmMapCamera.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapWindowClient.h"
#include "Game/Ui/Game/Map/GmMapWindowLayer.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace {

// The outpost (map 0) spans 12288 world units round the origin; its mission
// rectangle on the continent is {800, 700, 928, 828}, so world (0, 0) is map
// point (864, 764) and a map unit is 96 world units.
constexpr float kHalfMap = 6144;
MathVec2 ToMap(MathVec2 world) {
    return {(world.x + kHalfMap) / 96 + 800, (kHalfMap - world.y) / 96 + 700};
}
float g_half = kHalfMap;  // the current map's half side in world units

struct Fake {
    std::map<uint32_t, CharMarkerInfo> markers;
    std::map<uint32_t, std::u16string> names;
    std::vector<GmMapHero> heroes;
    CharPoint party = {INFINITY, INFINITY, 0, 0};
    uint32_t focusAgent = 0, focusMarker = 0;
    std::map<uint32_t, MathVec3> agents;
    std::map<uint32_t, std::vector<uint32_t>> groups;  // filter -> agents
    bool observing = false;
    bool gameMaster = false;
    bool emptyRect = false;
    // Explored cells: a 64 x 64 grid with the cell of the outpost's middle
    // explored.
    std::vector<uint32_t> explored = std::vector<uint32_t>(128, 0);
    std::vector<CharPoint> points;
    std::vector<uint32_t> observed;
    bool questActive = false;
    uint32_t activeQuest = 0;
    bool eyeKnown = false;
    MathVec3 eye = {0, 0, 0};
};
Fake* g_fake = nullptr;

uint32_t MarkerGet(uint32_t id, CharMarkerInfo* out) {
    *out = CharMarkerInfo{};
    out->text = u"";
    const auto it = g_fake->markers.find(id);
    if (it == g_fake->markers.end())
        return 0;
    *out = it->second;
    return 1;
}

uint32_t MarkerEnum(uint32_t* cursor, CharMarkerInfo* out) {
    auto it = g_fake->markers.lower_bound(*cursor);
    if (it == g_fake->markers.end())
        return 0;
    *out = it->second;
    *cursor = it->first + 1;
    return 1;
}

GmMapWindowClient FakeClient() {
    GmMapWindowClient c{};
    c.focusAgent = [] { return g_fake->focusAgent; };
    c.focusMarker = [] { return g_fake->focusMarker; };
    c.agentValid = [](uint32_t agent) { return g_fake->agents.count(agent) != 0; };
    c.agentPos = [](uint32_t agent, MathVec3* out) {
        const auto it = g_fake->agents.find(agent);
        if (it == g_fake->agents.end())
            return false;
        *out = it->second;
        return true;
    };
    c.enumAgents = [](uint32_t filter, std::vector<uint32_t>* out) {
        const auto it = g_fake->groups.find(filter);
        if (it != g_fake->groups.end())
            out->insert(out->end(), it->second.begin(), it->second.end());
    };
    c.mapColor = [](uint32_t agent) { return 0xFF000000u | (agent * 0x10204u & 0xFFFFFFu); };
    c.agentName = [](uint32_t agent) -> const char16_t* {
        const auto it = g_fake->names.find(agent);
        return it == g_fake->names.end() ? nullptr : it->second.c_str();
    };
    c.observing = [] { return g_fake->observing; };
    c.mapKind = [] { return 2u; };
    c.mapRect = [](MathRect* out) {
        *out = {-g_half, -g_half, g_half, g_half};
        return true;
    };
    c.gameMaster = [] { return g_fake->gameMaster; };
    c.markerGet = MarkerGet;
    c.markerEnum = MarkerEnum;
    c.heroes = [](std::vector<GmMapHero>* out) { *out = g_fake->heroes; };
    c.partyHeroes = [] { return false; };
    c.partyFlag = [](CharPoint* out) { *out = g_fake->party; };
    c.viewVector = [](MathVec3* out) {
        *out = {1, 0, 0};
        return true;
    };
    c.eyePos = [](MathVec3* out) {
        *out = g_fake->eye;
        return g_fake->eyeKnown;
    };
    c.activeQuest = [](uint32_t* quest, CharPoint* point) {
        *quest = g_fake->activeQuest, *point = {0, 0, 0, 0};
        return g_fake->questActive;
    };
    c.goToPoint = [](const CharPoint& p) { g_fake->points.push_back(p); };
    c.observeMarker = [](uint32_t marker) { g_fake->observed.push_back(marker); };
    return c;
}

ConstMissionData g_record;
const GmMapWorld kWorld = {
    nullptr,
    nullptr,
    [] { return uint32_t(g_fake->observing); },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    [](MathRect* rect) {
        *rect = {-g_half, -g_half, g_half, g_half};
        return true;
    },
    [](MapId map) -> const ConstMissionData* {
        if (map != 0)
            return nullptr;
        g_record = *ConstMissionGetClientData(0);
        if (g_fake->emptyRect)
            std::fill(std::begin(g_record.rect1), std::end(g_record.rect1), 0),
                std::fill(std::begin(g_record.rect2), std::end(g_record.rect2), 0);
        return &g_record;
    },
    [] { return MapId(0); },
    [](uint32_t* cols, uint32_t* rows, const uint32_t** words, uint32_t* count) {
        *cols = 64, *rows = 64;
        *words = g_fake->explored.data();
        *count = uint32_t(g_fake->explored.size());
        return true;
    },
};

CharMarkerInfo Marker(uint32_t id, MathVec2 world, uint32_t flags, const char16_t* name = u"") {
    CharMarkerInfo m{};
    m.markerId = id;
    m.point = {world.x, world.y, 0, 0};
    m.b = flags;
    m.text = name;
    return m;
}

class GmMapWindowLayers : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        g_fake = &m_fake;
        g_half = kHalfMap;
        // The outpost's middle, cell (27, 23), is explored.
        m_fake.explored[(27 + 23 * 64) / 32] |= 1u << ((27 + 23 * 64) % 32);
        GmMapSetWorld(&kWorld);
        const GmMapWindowClient client = FakeClient();
        GmMapWindowSetClient(&client);
        GmMapWindowInstall();
        MakeView();
    }
    void TearDown() override {
        if (m_window)
            DialogShow(m_view, GM_WINDOW_MAP, false, 0);
        GmViewRegisterWindowProc(GM_WINDOW_MAP, nullptr);
        GmMapWindowSetClient(nullptr);
        GmMapSetWorld(nullptr);
        g_fake = nullptr;
        GmViewTest::TearDown();
    }
    void Open(float zoom = 1) {
        m_window = DialogShow(m_view, GM_WINDOW_MAP, true, 0);
        FrameRectPass();
        Wheel(-120 * 20);
        Wheel((zoom - 1) * 240);
        Prepare();
    }
    void Prepare(float t = 0.05f) {
        FramePrepareRec rec{t};
        FrameSendSys(m_window, FRAME_MSG_PREPARE, &rec, nullptr);
    }
    GmMapWindowState State() {
        GmMapWindowState s{};
        EXPECT_TRUE(GmMapWindowGetState(m_window, &s));
        return s;
    }
    GmMapWindowLayerInfo Layers() {
        GmMapWindowLayerInfo info;
        EXPECT_TRUE(GmMapWindowGetLayers(m_window, &info));
        return info;
    }
    const GmMapWindowLayerInfo::Marker* Find(const GmMapWindowLayerInfo& info, uint32_t id) {
        for (const auto& m : info.markers)
            if (m.id == id)
                return &m;
        return nullptr;
    }
    void Wheel(float delta) {
        FrameMouseRec m{};
        memcpy(&m.button, &delta, sizeof(delta));
        FrameSendSys(m_window, FRAME_MSG_WHEEL, &m, nullptr);
    }
    // The normalised pointer over a map point.
    MathVec2 Pointer(MathVec2 map) {
        const GmMapWindowState s = State();
        return {(map.x - s.centre.x) * 2 * s.zoom / s.size.x, -(map.y - s.centre.y) * 2 * s.zoom / s.size.y};
    }
    void Mouse(uint32_t msg, MathVec2 p, uint32_t buttons = 1, uint32_t mods = 0, uint32_t clickFlags = 0) {
        FrameMouseRec m{};
        m.x = p.x, m.y = p.y, m.buttonState = buttons, m.mods = mods, m.clickFlags = clickFlags;
        FrameSendSys(m_window, msg, &m, nullptr);
    }
    void Broadcast(uint32_t id, const void* data) { FrameBroadcast(id, const_cast<void*>(data), nullptr); }
    Fake m_fake;
    FrameId m_window = 0;
};

// A marker with flag bit 0 shows anywhere; without it only on an explored
// cell (a point outside the grid is unexplored, never fatal) or in
// local-map mode. The quads keep 32 units on the screen at every zoom.
TEST_F(GmMapWindowLayers, MarkersShowByTheirFlagOrTheExploredGround) {
    const MathVec2 explored = {0, 0}, unexplored = {-3072, 0}, outside = {1e6f, -1e6f};
    struct Case {
        const char* what;
        MathVec2 world;
        uint32_t flags;
        bool visible;
    };
    const Case kCases[] = {
        {"explored ground", explored, 0, true},
        {"unexplored ground", unexplored, 0, false},
        {"unexplored, always shown", unexplored, 1, true},
        {"outside the explored grid", outside, 0, false},
        {"outside the grid, always shown", outside, 1, true},
        {"a point that is not a number", {NAN, NAN}, 0, false},
    };
    uint32_t id = 1;
    for (const Case& c : kCases)
        m_fake.markers[id] = Marker(id, c.world, c.flags), ++id;
    Open(2);
    const GmMapWindowLayerInfo info = Layers();
    EXPECT_EQ(info.kinds, GM_MAP_WINDOW_LAYER_WORLD | GM_MAP_WINDOW_LAYER_MARKERS) << "no heroes, not observing";
    id = 1;
    for (const Case& c : kCases) {
        const auto* m = Find(info, id++);
        ASSERT_TRUE(m) << c.what;
        EXPECT_EQ(m->visible, c.visible) << c.what;
        EXPECT_EQ(m->colour, c.visible && std::isfinite(c.world.x) ? 0xFFFFFFFFu : 0x00FFFFFFu) << c.what;
        EXPECT_FLOAT_EQ(m->half, 8) << c.what << ": 16 / zoom";
        for (float v : {m->at.x, m->at.y})
            EXPECT_TRUE(std::isfinite(v)) << c.what;
    }
    EXPECT_FLOAT_EQ(Find(info, 1)->at.x, 864);
    EXPECT_FLOAT_EQ(Find(info, 1)->at.y, 764);
    // Exploring the unexplored cell (26, 23) shows the marker there.
    m_fake.explored[(26 + 23 * 64) / 32] |= 1u << ((26 + 23 * 64) % 32);
    Broadcast(CHAR_MSG_MAP_MARKED, nullptr);
    Prepare();
    EXPECT_TRUE(Find(Layers(), 2)->visible);
}

// Cells are handed out in order and never reused: the 17th marker opens a
// second page; a removed marker keeps its cell, turns transparent and no
// longer picks.
TEST_F(GmMapWindowLayers, PagesOfSixteenAndRemovedMarkersKeepTheirCells) {
    for (uint32_t id = 1; id <= 16; ++id)
        m_fake.markers[id * 3] = Marker(id * 3, {float(id) * 1920, 0}, 1);  // 20 map units apart
    Open();
    EXPECT_EQ(Layers().markerPages, 1u);
    m_fake.markers[100] = Marker(100, {0, 0}, 1);
    Broadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(100)));
    Prepare();
    GmMapWindowLayerInfo info = Layers();
    EXPECT_EQ(info.markerPages, 2u);
    EXPECT_EQ(Find(info, 100)->image, 16u);
    EXPECT_EQ(Find(info, 48)->image, 15u);
    m_fake.markers.erase(6);
    Broadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(6)));
    m_fake.markers[7] = Marker(7, {0, 0}, 1);
    Broadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(7)));
    // Ids the character client cannot hold change nothing.
    for (uintptr_t id : {uintptr_t(0), uintptr_t(0x1000), uintptr_t(0xFFFFFFFF)})
        Broadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(id));
    // An icon file id past the ids a path can name leaves the cell empty.
    m_fake.markers[8] = Marker(8, {0, 960}, 1);
    m_fake.markers[8].c = 0xFFFFFFF0;
    Broadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(8)));
    EXPECT_EQ(TakeLog("names icon file 0xfffffff0, past the file ids").size(), 1u);
    Prepare();
    info = Layers();
    ASSERT_TRUE(Find(info, 6));
    EXPECT_EQ(Find(info, 6)->image, 1u);
    EXPECT_FALSE(Find(info, 6)->visible);
    EXPECT_EQ(Find(info, 6)->colour, 0x00FFFFFFu);
    EXPECT_EQ(Find(info, 7)->image, 17u) << "a new marker takes the next cell";
    EXPECT_EQ(Find(info, 8)->image, 18u);
    EXPECT_EQ(info.markerPages, 2u);
    EXPECT_EQ(info.markers.size(), 19u);
    m_fake.observing = true;  // clicks on a removed marker's place reach nothing
    Mouse(FRAME_MSG_MOUSE_DOWN, Pointer(ToMap({2 * 1920, 0})));
    EXPECT_TRUE(m_fake.observed.empty());
    EXPECT_TRUE(State().dragging);
}

// A marker picks within 13 / zoom map units; the press is taken (no drag)
// and, for an observer, observes the marker; a hover shows its name, an
// unnamed or hidden marker shows none, and the name goes when the marker
// does.
TEST_F(GmMapWindowLayers, MarkersPickWithinThirteenOverTheZoom) {
    m_fake.markers[5] = Marker(5, {0, 0}, 1, u"Brackenhold gate");
    m_fake.markers[9] = Marker(9, {-3072, 0}, 0, u"Hidden");  // unexplored
    m_fake.markers[11] = Marker(11, {0, -960}, 1);          // no name: 10 map units below
    Open(2);
    m_fake.observing = true;  // the window stays in world mode
    const MathVec2 at = ToMap({0, 0});
    struct Case {
        MathVec2 offset;  // map units
        bool picked;
    };
    const Case kCases[] = {{{0, 0}, true}, {{6.4f, 0}, true}, {{0, -6.4f}, true}, {{6.6f, 0}, false},
                           {{4.7f, -4.7f}, false}};
    for (const Case& c : kCases) {
        m_fake.observed.clear();
        Mouse(FRAME_MSG_MOUSE_DOWN, Pointer({at.x + c.offset.x, at.y + c.offset.y}));
        EXPECT_EQ(m_fake.observed, c.picked ? std::vector<uint32_t>{5} : std::vector<uint32_t>{})
            << c.offset.x << " " << c.offset.y;
        EXPECT_EQ(State().dragging, !c.picked) << c.offset.x << " " << c.offset.y;
        Mouse(FRAME_MSG_MOUSE_UP, {0, 0}, 0);
    }
    Mouse(FRAME_MSG_MOUSE_MOVE, Pointer(at), 0);
    EXPECT_EQ(Layers().tipMarker, 5u);
    FrameTipPlacement tip{};
    ASSERT_TRUE(FrameGetTooltipPlacement(m_window, &tip));
    const MathVec2 p = Pointer(at);
    const GmMapWindowState s = State();
    EXPECT_FLOAT_EQ(tip.offset.x, s.size.x * (p.x + 1) / 2 + 32);
    EXPECT_FLOAT_EQ(tip.offset.y, s.size.y * (p.y + 1) / 2 - s.size.y - 32);
    Mouse(FRAME_MSG_MOUSE_MOVE, Pointer(ToMap({-3072, 0})), 0);
    EXPECT_EQ(Layers().tipMarker, 0u) << "a hidden marker has no tooltip";
    Mouse(FRAME_MSG_MOUSE_MOVE, Pointer(ToMap({0, -960})), 0);
    EXPECT_EQ(Layers().tipMarker, 0u) << "a marker without a name has none";
    // The tooltip goes with its marker.
    Mouse(FRAME_MSG_MOUSE_MOVE, Pointer(at), 0);
    ASSERT_EQ(Layers().tipMarker, 5u);
    const CharMarkerInfo kept = m_fake.markers[5];
    m_fake.markers.erase(5);
    Broadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(5)));
    EXPECT_EQ(Layers().tipMarker, 0u);
    m_fake.markers[5] = kept;
    Broadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(5)));
    // Not observing: the marker still takes the press, nothing is sent.
    m_fake.observing = false;
    m_fake.observed.clear();
    Mouse(FRAME_MSG_MOUSE_DOWN, Pointer(at));
    EXPECT_TRUE(m_fake.observed.empty());
    EXPECT_FALSE(State().dragging);
}

// The followed marker is ringed at 32 / zoom; once its record is gone the
// ring goes (the agent views may still follow it).
TEST_F(GmMapWindowLayers, TheFollowedMarkerIsHighlightedWhileItsRecordLasts) {
    m_fake.markers[4] = Marker(4, {960, 0}, 1);
    m_fake.focusMarker = 4;
    Open();
    GmMapWindowLayerInfo info = Layers();
    EXPECT_TRUE(info.markerHighlight);
    EXPECT_FLOAT_EQ(info.markerHighlightAt.x, 874);
    EXPECT_FLOAT_EQ(State().target.x, GmMapClampCenter(ToMap({960, 0}), State().size, 1, State().bounds).x)
        << "the camera follows the marker";
    m_fake.markers.erase(4);
    Broadcast(CHAR_MSG_MARKER, reinterpret_cast<void*>(uintptr_t(4)));
    Prepare();
    info = Layers();
    EXPECT_FALSE(info.markerHighlight);
    ASSERT_TRUE(Find(info, 4));
    EXPECT_FALSE(Find(info, 4)->visible);
}

// Flag 0 is the party's, flags 1 to 3 the first three heroes'. A fourth
// hero's flag and a stranger's are ignored; a point that is not finite
// hides the flag; a flag within 384 world units of a shown marker takes the
// art's lower row.
TEST_F(GmMapWindowLayers, CommandFlagsOfThePartyAndThePlayersHeroes) {
    m_fake.heroes = {{31, INFINITY, INFINITY}, {32, 960, 0}, {33, INFINITY, INFINITY}, {34, INFINITY, INFINITY}};
    m_fake.party = {0, 960, 0, 0};
    m_fake.markers[2] = Marker(2, {1200, 0}, 1);
    Open(2);
    GmMapWindowLayerInfo info = Layers();
    ASSERT_TRUE(info.kinds & GM_MAP_WINDOW_LAYER_HERO_FLAGS);
    EXPECT_TRUE(info.flags[0].shown);
    EXPECT_FLOAT_EQ(info.flags[0].at.y, 754);
    EXPECT_FALSE(info.flags[1].shown);
    EXPECT_TRUE(info.flags[2].shown);
    EXPECT_TRUE(info.flags[2].near) << "240 units from the marker";
    EXPECT_FALSE(info.flags[0].near);
    EXPECT_FLOAT_EQ(info.flags[2].scale, 0.5f);
    struct Case {
        const char* what;
        uint32_t agent;
        MathVec2 point;
        int flag;  // -1: no flag changes
    };
    const Case kCases[] = {
        {"the first hero", 31, {-960, 0}, 1},
        {"the third hero", 33, {0, -960}, 3},
        {"the fourth hero", 34, {100, 100}, -1},
        {"a stranger's hero", 77, {200, 200}, -1},
        {"agent 0", 0, {300, 300}, -1},
    };
    for (const Case& c : kCases) {
        const GmMapWindowLayerInfo before = Layers();
        const CharMsgHeroPoint msg = {c.agent, c.point.x, c.point.y, 0, 0};
        Broadcast(CHAR_MSG_HERO_POINT, &msg);
        const GmMapWindowLayerInfo after = Layers();
        for (int i = 0; i < 4; ++i) {
            if (i == c.flag) {
                EXPECT_TRUE(after.flags[i].shown) << c.what;
                EXPECT_FLOAT_EQ(after.flags[i].at.x, ToMap(c.point).x) << c.what;
                EXPECT_FLOAT_EQ(after.flags[i].at.y, ToMap(c.point).y) << c.what;
            } else {
                EXPECT_EQ(after.flags[i].shown, before.flags[i].shown) << c.what << " " << i;
                EXPECT_FLOAT_EQ(after.flags[i].at.x, before.flags[i].at.x) << c.what << " " << i;
            }
        }
    }
    for (const CharPoint p : {CharPoint{INFINITY, INFINITY, 0, 0}, CharPoint{NAN, 0, 0, 0}}) {
        Broadcast(CHAR_MSG_SHARED_POINT, &p);
        EXPECT_FALSE(Layers().flags[0].shown) << p.x;
    }
    Wheel(240);
    EXPECT_FLOAT_EQ(Layers().flags[1].scale, 1 / 3.0f) << "re-placed after a zoom";
}

// The observer's dots in group order, dimmed or on the texture's second
// half by group, 7 / zoom; a click within 7 / zoom selects the agent (kind
// 3 on a double click, else 6) and keeps the map where it is when the focus
// then changes; any other focus change glides to the new focus.
unsigned s_selects = 0;
GmGameSelect s_select{};
int32_t SelectListener(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == GM_MSG_GAME_SELECT && data)
        ++s_selects, s_select = *static_cast<const GmGameSelect*>(data);
    return FrameCallBase(hdr, data, out);
}

TEST_F(GmMapWindowLayers, ObserverDotsPickAndSelect) {
    m_fake.observing = true;
    g_half = 30000;  // the local map: 625 x 625 map units, wider than the view
    m_fake.agents = {{21, {0, 0, 0}}, {22, {1920, 0, 0}}, {23, {-1920, 0, 0}}};
    m_fake.groups = {{0xFC0008, {21}}, {0x1F8D0, {22}}, {0x801, {23}}};
    m_fake.names[22] = u"Ostrel";
    m_fake.focusAgent = 23;
    FrameRegisterMsg(m_view, GM_MSG_GAME_SELECT);
    FrameSubclass(m_view, SelectListener, 0);
    s_selects = 0;
    Open(2);
    const GmMapWindowState opened = State();
    EXPECT_TRUE(opened.observing);
    EXPECT_TRUE(opened.local) << "an observer sees the current map's own picture";
    GmMapWindowLayerInfo info = Layers();
    EXPECT_EQ(info.kinds, GM_MAP_WINDOW_LAYER_PICTURE | GM_MAP_WINDOW_LAYER_MARKERS | GM_MAP_WINDOW_LAYER_OBSERVER);
    ASSERT_EQ(info.dots.size(), 3u);
    EXPECT_EQ(info.dots[0].agent, 21u);
    EXPECT_EQ(info.dots[0].colour, 0xFF000000u | ((21 * 0x10204u & 0xFFFFFFu) >> 1 & 0x7F7F7Fu)) << "dimmed";
    EXPECT_FLOAT_EQ(info.dots[1].u0, 0.5f);
    EXPECT_EQ(info.dots[2].colour, 0xFF000000u | (23 * 0x10204u & 0xFFFFFFu));
    EXPECT_FLOAT_EQ(info.dots[2].half, 3.5f);
    EXPECT_TRUE(info.agentHighlight);
    const GmMapWindowLayerInfo::Dot dot = info.dots[1];
    Mouse(FRAME_MSG_MOUSE_MOVE, Pointer(dot.at), 0);
    EXPECT_EQ(Layers().tipAgent, 22u);
    Mouse(FRAME_MSG_MOUSE_DOWN, Pointer({dot.at.x + 3.6f, dot.at.y}));
    EXPECT_EQ(s_selects, 0u) << "past 7 / zoom";
    Mouse(FRAME_MSG_MOUSE_UP, {0, 0}, 0);
    Mouse(FRAME_MSG_MOUSE_DOWN, Pointer({dot.at.x + 3.4f, dot.at.y}), 1, 0, 1);
    EXPECT_EQ(s_selects, 1u);
    EXPECT_EQ(s_select.flags, 3u);
    EXPECT_EQ(s_select.id, 22u);
    EXPECT_FALSE(State().dragging);
    Mouse(FRAME_MSG_MOUSE_DOWN, Pointer(dot.at), 1, 0, 0);
    EXPECT_EQ(s_select.flags, 6u);
    // The focus change of the click keeps the centre; the next one glides.
    const MathVec2 target = State().target;
    m_fake.focusAgent = 22;
    Broadcast(AV_MSG_FOCUS_CHANGED, nullptr);
    EXPECT_FLOAT_EQ(State().target.x, target.x);
    m_fake.focusAgent = 21;
    Broadcast(AV_MSG_FOCUS_CHANGED, nullptr);
    EXPECT_NE(State().target.x, target.x);
    FrameUnregisterMsg(m_view, GM_MSG_GAME_SELECT);
}

// With the game-master flag, a press with both modifier bits 0x6 sends the
// world point under the pointer and neither drags nor reaches the layers
// (a marker there is not observed); without the flag, or with one bit,
// the press goes on as usual.
TEST_F(GmMapWindowLayers, AGameMastersPressSendsThePoint) {
    m_fake.markers[5] = Marker(5, {0, 0}, 1);
    Open();
    m_fake.observing = true;  // the window stays in world mode
    struct Case {
        bool gameMaster;
        uint32_t mods;
        bool sent;
    };
    const Case kCases[] = {{true, 0x6, true}, {true, 0xE, true}, {true, 0x4, false}, {false, 0x6, false}};
    for (const Case& c : kCases) {
        m_fake.gameMaster = c.gameMaster;
        m_fake.points.clear();
        m_fake.observed.clear();
        const GmMapWindowState s = State();
        Mouse(FRAME_MSG_MOUSE_DOWN, Pointer({s.centre.x + 30, s.centre.y - 20}), 1, c.mods);
        ASSERT_EQ(m_fake.points.size(), c.sent ? 1u : 0u) << c.gameMaster << " " << c.mods;
        if (c.sent) {
            const MathVec2 world = GmMapToWorld(s.mission, {-kHalfMap, -kHalfMap, kHalfMap, kHalfMap},
                                                {s.centre.x + 30, s.centre.y - 20});
            EXPECT_NEAR(m_fake.points[0].x, world.x, 0.05f);
            EXPECT_NEAR(m_fake.points[0].y, world.y, 0.05f);
            EXPECT_EQ(m_fake.points[0].plane, 0u);
        }
        EXPECT_EQ(State().dragging, !c.sent) << c.gameMaster << " " << c.mods;
        Mouse(FRAME_MSG_MOUSE_UP, {0, 0}, 0);
    }
    // On the marker: the point goes, the marker is not observed.
    m_fake.gameMaster = true;
    m_fake.observed.clear();
    Mouse(FRAME_MSG_MOUSE_DOWN, Pointer(ToMap({0, 0})), 1, 0x6);
    EXPECT_TRUE(m_fake.observed.empty());
    Mouse(FRAME_MSG_MOUSE_DOWN, Pointer(ToMap({0, 0})), 1, 0);
    EXPECT_EQ(m_fake.observed, std::vector<uint32_t>{5});
}

// A map whose rectangles are all zero and whose point is (0, 0) has an
// empty rectangle: every marker and flag collapses onto its corner and the
// arrow is not drawn.
TEST_F(GmMapWindowLayers, AnEmptyRectangleCollapsesPointsAndHidesTheArrow) {
    m_fake.emptyRect = true;
    m_fake.markers[1] = Marker(1, {0, 0}, 1);
    m_fake.markers[2] = Marker(2, {4000, -3000}, 1);
    m_fake.heroes = {{31, 500, 500}};
    m_fake.party = {-500, 200, 0, 0};
    Open();
    const GmMapWindowState s = State();
    EXPECT_FALSE(s.arrowShown);
    EXPECT_FALSE(s.mission[0] < s.mission[2]);
    const GmMapWindowLayerInfo info = Layers();
    const MathVec2 corner = {float(s.mission[0]), float(s.mission[1])};
    for (const auto& m : info.markers) {
        EXPECT_FLOAT_EQ(m.at.x, corner.x) << m.id;
        EXPECT_FLOAT_EQ(m.at.y, corner.y) << m.id;
    }
    for (int i : {0, 1}) {
        EXPECT_TRUE(info.flags[i].shown) << i;
        EXPECT_FLOAT_EQ(info.flags[i].at.x, corner.x) << i;
        EXPECT_FLOAT_EQ(info.flags[i].at.y, corner.y) << i;
    }
    m_fake.emptyRect = false;
}

// The arrow stands on the followed agent and turns to the camera's heading.
TEST_F(GmMapWindowLayers, TheArrowFollowsTheFocusAndTheHeading) {
    m_fake.agents = {{40, {960, -480, 0}}};
    m_fake.focusAgent = 40;
    Open();
    const GmMapWindowState s = State();
    EXPECT_TRUE(s.arrowShown);
    EXPECT_FLOAT_EQ(s.arrowAt.x, 874);
    EXPECT_FLOAT_EQ(s.arrowAt.y, 769);
    EXPECT_FLOAT_EQ(s.arrowDir.x, 1);
    EXPECT_FLOAT_EQ(s.arrowDir.y, 0);
}

// The world map's inset (style 0x1000): zoom 1 whatever the panel's, the
// centre on the map's middle whatever is asked, the wheel zooms nothing;
// it keeps the anchor its parent gives for the callout. Drops inside the
// current map notify the parent with the world point; a drag of type 0 is
// accepted over the map only, other types are left alone.
std::vector<MathVec2> s_drops;
int32_t DropParent(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY && data) {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId == 7)
            s_drops.push_back(*reinterpret_cast<const MathVec2*>(rec->param));
    }
    return FrameCallBase(hdr, data, out);
}

TEST_F(GmMapWindowLayers, TheInsetAndDrops) {
    Open(3);  // the panel's zoom
    const FrameId parent = FrameCreate(m_view, 0, 1, DropParent, 0, u"");
    FrameSetPosition(parent, {0, 400, 300, 400, 300});
    const FrameId inset = FrameCreate(parent, 0x1300, 7, GmMapWindowProc, 0, u"");
    FrameSetPosition(inset, {0, 200, 150, 200, 150});
    FrameRectPass();
    const FrameId panel = m_window;
    m_window = inset;
    GmMapWindowState s = State();
    EXPECT_TRUE(s.inset);
    EXPECT_FLOAT_EQ(s.zoom, 1);
    const MathVec2 middle = GmMapClampCenter({864, 764}, s.size, 1, s.bounds);
    EXPECT_FLOAT_EQ(s.centre.x, middle.x);
    EXPECT_FLOAT_EQ(s.centre.y, middle.y);
    Wheel(240);
    EXPECT_FLOAT_EQ(State().zoom, 1);
    const float anchor[2] = {12.5f, -40};
    FrameSend(inset, FRAME_MSG_EX, const_cast<float*>(anchor), nullptr);
    EXPECT_FLOAT_EQ(State().anchor.x, 12.5f);
    EXPECT_FLOAT_EQ(State().anchor.y, -40);

    s_drops.clear();
    const MathVec2 inside = Pointer(ToMap({960, -480})), outside = Pointer({700, 764});
    for (const auto& [point, type, accepted] :
         {std::tuple{inside, 0u, 1}, std::tuple{outside, 0u, 0}, std::tuple{inside, 2u, -7}}) {
        int32_t result = -7;
        FrameDragRec rec{};
        rec.x = point.x, rec.y = point.y, rec.type = type, rec.resultOut = &result;
        FrameSendSys(inset, FRAME_MSG_DRAG_OVER, &rec, nullptr);
        EXPECT_EQ(result, accepted) << point.x << " type " << type;
        FrameSendSys(inset, FRAME_MSG_DROP, &rec, nullptr);
    }
    ASSERT_EQ(s_drops.size(), 2u) << "the drops inside the map";
    EXPECT_NEAR(s_drops[0].x, 960, 0.05f);
    EXPECT_NEAR(s_drops[0].y, -480, 0.05f);
    m_window = panel;
    EXPECT_FLOAT_EQ(State().zoom, 3) << "the inset leaves the panel's zoom alone";
    FrameDestroy(parent);
}

// Local-map mode (here an observer's): R and the bounds are the current
// map's own rectangle in map units from 0, the zoom starts at 2.5, the
// arrow stands at the game camera's eye, and a drag holds the camera still
// for six seconds instead of one.
TEST_F(GmMapWindowLayers, ALocalMapOpensAtTwoAndAHalfOnItsOwnRectangle) {
    m_fake.observing = true;
    g_half = 30000;  // 60000 world units: 625 map units
    m_fake.agents = {{21, {0, 0, 0}}};
    m_fake.focusAgent = 21;
    m_window = DialogShow(m_view, GM_WINDOW_MAP, true, 0);
    FrameRectPass();
    GmMapWindowState s = State();
    EXPECT_TRUE(s.local);
    EXPECT_FLOAT_EQ(s.zoom, 2.5f);
    const uint32_t rect[4] = {0, 0, 625, 625};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.mission[i], rect[i]) << i;
        EXPECT_EQ(s.bounds[i], rect[i]) << i;
    }
    EXPECT_FLOAT_EQ(s.centre.x, 312.5f) << "on the followed agent";
    EXPECT_FLOAT_EQ(s.arrowAt.x, 312.5f) << "without the camera's eye: on the focus";
    // An observer's arrow stands at the game camera's eye.
    m_fake.eyeKnown = true;
    m_fake.eye = {-9600, 4800, 700};
    Prepare();
    EXPECT_FLOAT_EQ(State().arrowAt.x, 212.5f);
    EXPECT_FLOAT_EQ(State().arrowAt.y, 262.5f);
    Mouse(FRAME_MSG_MOUSE_DOWN, {0, 0});
    m_fake.agents[21] = {960, 0, 0};
    Prepare(0.1f);
    EXPECT_FLOAT_EQ(State().holdFollow, 6);
    Mouse(FRAME_MSG_MOUSE_UP, {0, 0}, 0);
    Prepare(5.0f);
    EXPECT_FLOAT_EQ(State().holdFollow, 1);
}

// The quest marker follows the active quest: a quest's marker message moves
// it while no quest is active or when the quest is the active one; the
// removal of that quest or the end of the active quest clears it; a point
// that is not finite shows nowhere.
TEST_F(GmMapWindowLayers, TheQuestMarkerFollowsTheActiveQuest) {
    m_fake.questActive = true;
    m_fake.activeQuest = 12;
    Open();
    GmMapWindowLayerInfo info = Layers();
    ASSERT_TRUE(info.questShown) << "the active quest's marker at creation";
    EXPECT_EQ(info.quest, 12u);
    EXPECT_FLOAT_EQ(info.questAt.x, 864);
    struct Case {
        const char* what;
        uint32_t msg, quest;
        MathVec2 point;
        bool active;  // a quest is active (number 12)
        bool shown;
        uint32_t shownQuest;
        MathVec2 at;
    };
    const Case kCases[] = {
        {"the active quest moves", CHAR_MSG_QUEST_MARKER_SET, 12, {960, 0}, true, true, 12, {874, 764}},
        {"another quest, one active", CHAR_MSG_QUEST_CURRENT, 13, {-960, 0}, true, true, 12, {874, 764}},
        {"another quest, none active", CHAR_MSG_QUEST_ADDED, 13, {-960, 0}, false, true, 13, {854, 764}},
        {"the removal of another", CHAR_MSG_QUEST_REMOVED, 12, {0, 0}, false, true, 13, {854, 764}},
        {"a point at infinity", CHAR_MSG_QUEST_MARKER, 13, {INFINITY, 0}, false, true, 13, {INFINITY, INFINITY}},
        {"a point that is not a number", CHAR_MSG_QUEST_MARKER, 13, {NAN, 5}, false, true, 13, {INFINITY, INFINITY}},
        {"the removal of the shown one", CHAR_MSG_QUEST_REMOVED, 13, {0, 0}, false, false, 0, {0, 0}},
        {"back", CHAR_MSG_QUEST_MARKER, 14, {0, 960}, false, true, 14, {864, 754}},
        {"the active quest ends", CHAR_MSG_QUEST_CLEARED, 0, {0, 0}, false, false, 0, {0, 0}},
    };
    for (const Case& c : kCases) {
        m_fake.questActive = c.active;
        const CharMsgQuest msg = {c.quest, {c.point.x, c.point.y, 0, 0}, 0, 0};
        Broadcast(c.msg, c.msg == CHAR_MSG_QUEST_REMOVED ? static_cast<const void*>(&c.quest) : &msg);
        info = Layers();
        EXPECT_EQ(info.questShown, c.shown) << c.what;
        if (!c.shown)
            continue;
        EXPECT_EQ(info.quest, c.shownQuest) << c.what;
        EXPECT_FLOAT_EQ(info.questAt.x, c.at.x) << c.what;
        EXPECT_FLOAT_EQ(info.questAt.y, c.at.y) << c.what;
    }
}

}  // namespace
