// The world map's camera arithmetic and rules: the visible rectangle
// between overview and detail, the frame conversions, which continents
// zoom, the zoom curve, the icons' state, culling, the popup's place, the
// quest marker and the travel broadcasts.
#include "Game/Ui/Game/Map/GmMapWorldRules.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/Map/GmMapWorldTestUtil.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
const MathVec2 kFrame = {1280, 720};

GmMapWorldCamera Camera(MathVec2 centre, float amount) {
    return {centre, kFrame, amount, {0, 0, 8192, 9216}};
}

void ExpectRect(const MathRect& r, float x0, float y0, float x1, float y1, const char* what) {
    EXPECT_NEAR(r.x0, x0, 0.01f) << what;
    EXPECT_NEAR(r.y0, y0, 0.01f) << what;
    EXPECT_NEAR(r.x1, x1, 0.01f) << what;
    EXPECT_NEAR(r.y1, y1, 0.01f) << what;
}

// The overview fits the continent's height into a wide frame (12.8 map
// units a frame unit); the detail level shows one map unit a frame unit
// round the centre; half way lies between both centres and extents.
TEST(GmMapWorldRules, VisibleRectBetweenOverviewAndDetail) {
    struct Case {
        float amount;
        MathRect expected;
    } cases[] = {
        {0.0f, {-4096, 0, 12288, 9216}},
        {0.5f, {2548 - 4416, 3304 - 2484, 2548 + 4416, 3304 + 2484}},
        {1.0f, {1000 - 640, 2000 - 360, 1000 + 640, 2000 + 360}},
    };
    for (const Case& c : cases) {
        const std::string what = "amount " + std::to_string(c.amount);
        const MathRect v = GmMapWorldVisibleRect(Camera({1000, 2000}, c.amount));
        ExpectRect(v, c.expected.x0, c.expected.y0, c.expected.x1, c.expected.y1, what.c_str());
    }
    // A tall frame fits the width instead.
    const GmMapWorldCamera tall = {{0, 0}, {400, 800}, 0, {0, 0, 4096, 3072}};
    ExpectRect(GmMapWorldVisibleRect(tall), 0, 1536 - 4096, 4096, 1536 + 4096, "tall frame");
    // No frame yet: a rectangle of no size, which the conversions refuse.
    const GmMapWorldCamera none = {{5, 6}, {0, 0}, 1, {0, 0, 4096, 3072}};
    const MathRect v = GmMapWorldVisibleRect(none);
    EXPECT_EQ(GmMapWorldMapToFrame(v, none.frame, {5, 6}).x, 0);
    EXPECT_EQ(GmMapWorldFrameToMap(v, none.frame, {5, 6}).y, 0);
}

// Frame coordinates grow upward while map units grow downward: the
// visible rectangle's top left is the frame's (0, H). Both conversions
// undo each other at every zoom amount.
TEST(GmMapWorldRules, MapToFrameAndBackRoundTrip) {
    const MathRect v = GmMapWorldVisibleRect(Camera({1000, 2000}, 1));
    const MathVec2 topLeft = GmMapWorldMapToFrame(v, kFrame, {v.x0, v.y0});
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 720);
    const MathVec2 centre = GmMapWorldMapToFrame(v, kFrame, {1000, 2000});
    EXPECT_FLOAT_EQ(centre.x, 640);
    EXPECT_FLOAT_EQ(centre.y, 360);
    for (float a : {0.0f, 0.3f, 0.5f, 1.0f}) {
        const MathRect r = GmMapWorldVisibleRect(Camera({3000, 4000}, a));
        for (MathVec2 p : {MathVec2{0, 0}, MathVec2{1280, 720}, MathVec2{17.5f, 603.25f}}) {
            const MathVec2 back = GmMapWorldMapToFrame(r, kFrame, GmMapWorldFrameToMap(r, kFrame, p));
            EXPECT_NEAR(back.x, p.x, 0.01f) << a;
            EXPECT_NEAR(back.y, p.y, 0.01f) << a;
        }
    }
    const MathVec2 f = GmMapWorldPointerToFrame({-1, 1}, kFrame);
    EXPECT_FLOAT_EQ(f.x, 0);
    EXPECT_FLOAT_EQ(f.y, 720);
}

TEST(GmMapWorldRules, OnlyContinentsBeyond2048UnitsZoom) {
    struct Case {
        uint32_t rect[4];
        bool zoomable;
    } cases[] = {
        {{0, 0, 2048, 2048}, false},       {{0, 0, 2049, 10}, true},          {{0, 0, 10, 2049}, true},
        {{100, 100, 2148, 2148}, false},   {{286, 190, 1536, 1440}, false},  {{0, 0, 8192, 9216}, true},
        {{5000, 5000, 10, 10}, false},  // reversed: no size
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmMapWorldIsZoomable(c.rect), c.zoomable) << c.rect[0] << " " << c.rect[2] << " " << c.rect[3];
}

// Per axis: clamped so that the frame's extent stays inside, or the middle
// when the extent covers the continent.
TEST(GmMapWorldRules, ClampCenterKeepsTheFrameOnTheContinent) {
    const uint32_t c[4] = {0, 0, 8192, 600};  // the frame's height covers it
    struct Case {
        MathVec2 in, out;
    } cases[] = {
        {{100, 100}, {640, 300}},
        {{9000, 100}, {8192 - 640, 300}},
        {{4000, 900}, {4000, 300}},
        {{NAN, 10}, {640, 300}},
    };
    for (const Case& k : cases) {
        const MathVec2 got = GmMapWorldClampCenter(k.in, kFrame, c);
        EXPECT_FLOAT_EQ(got.x, k.out.x) << k.in.x;
        EXPECT_FLOAT_EQ(got.y, k.out.y) << k.in.x;
    }
}

TEST(GmMapWorldRules, ZoomFollowsTheSmoothstep) {
    struct Case {
        float p, in, out;
    } cases[] = {
        {0, 0, 1}, {0.25f, 0.15625f, 0.84375f}, {0.5f, 0.5f, 0.5f}, {1, 1, 0}, {2, 1, 0}, {-1, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(GmMapWorldZoomAmount(true, c.p), c.in) << c.p;
        EXPECT_FLOAT_EQ(GmMapWorldZoomAmount(false, c.p), c.out) << c.p;
    }
}

// Compact in the overview and in the halves of a zoom nearer to it;
// enabled only while the map stands still (detail, overview, created).
TEST(GmMapWorldRules, IconStateByMapState) {
    struct Case {
        uint32_t state, phase;
        bool compact, enabled;
    } cases[] = {
        {GM_MAP_WORLD_DETAIL, 0, false, true},        {GM_MAP_WORLD_OVERVIEW, 0, true, true},
        {GM_MAP_WORLD_CREATED, 3, false, true},       {GM_MAP_WORLD_DRAGGING, 0, false, false},
        {GM_MAP_WORLD_ZOOMING_IN, 2, true, false},    {GM_MAP_WORLD_ZOOMING_IN, 1, false, false},
        {GM_MAP_WORLD_ZOOMING_IN, 0, false, false},   {GM_MAP_WORLD_ZOOMING_OUT, 0, false, false},
        {GM_MAP_WORLD_ZOOMING_OUT, 1, true, false},   {GM_MAP_WORLD_ZOOMING_OUT, 2, true, false},
        {1, 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GmMapWorldIconsCompact(c.state, c.phase), c.compact) << c.state << "/" << c.phase;
        EXPECT_EQ(GmMapWorldIconsEnabled(c.state), c.enabled) << c.state;
    }
}

// 200 frame units left and right, 100 up and down, in map units of the
// visible rectangle; the edge itself lies outside.
TEST(GmMapWorldRules, CullingKeeps200By100AroundTheView) {
    const MathRect v = {1000, 2000, 3560, 3440};  // two map units a frame unit
    const MathRect e = GmMapWorldCullRect(v, kFrame);
    ExpectRect(e, 600, 1800, 3960, 3640, "cull rect");
    struct Case {
        MathVec2 p;
        bool inside;
    } cases[] = {
        {{601, 1801}, true}, {{600, 2500}, false}, {{3959, 3639}, true}, {{2000, 3640}, false}, {{NAN, 2500}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmMapWorldInside(e, c.p), c.inside) << c.p.x << " " << c.p.y;
}

// 28 units beside the anchor, toward the frame's middle, inside the frame.
TEST(GmMapWorldRules, PopupOpensBesideItsIconTowardTheMiddle) {
    const MathVec2 size = {360, 300};
    struct Case {
        MathVec2 anchor, origin;
    } cases[] = {
        {{100, 100}, {128, 128}},
        {{1200, 100}, {1200 - 360 - 28, 128}},
        {{100, 700}, {128, 700 - 300 - 28}},
        {{640, 360}, {640 - 360 - 28, 360 - 300 - 28}},
    };
    for (const Case& c : cases) {
        const MathVec2 o = GmMapWorldPopupOrigin(c.anchor, size, kFrame);
        EXPECT_FLOAT_EQ(o.x, c.origin.x) << c.anchor.x << " " << c.anchor.y;
        EXPECT_FLOAT_EQ(o.y, c.origin.y) << c.anchor.x << " " << c.anchor.y;
    }
    // A low frame (360): the popup is moved back inside it; in one lower
    // than the popup it starts at the bottom.
    struct Low {
        MathVec2 anchor;
        float frameHeight, y;
    } low[] = {{{100, 200}, 360, 0}, {{100, 100}, 360, 60}, {{100, 20}, 360, 48}, {{100, 100}, 200, 0}};
    for (const Low& c : low)
        EXPECT_FLOAT_EQ(GmMapWorldPopupOrigin(c.anchor, size, {1280, c.frameHeight}).y, c.y)
            << c.anchor.y << " in " << c.frameHeight;
}

class GmMapWorldRulesTest : public CtlTest {
protected:
    GmMapWorldFakeMaps maps;
};

TEST_F(GmMapWorldRulesTest, WhichMapsKeepTheirIcons) {
    maps.Add(10, 0, 1000, 1000);
    maps.Add(11, 0, 0, 0);  // no point at all
    maps.Add(12, 0, 1000, 1000).flags = GM_MAP_FLAG_ALWAYS_UNLOCKED;
    maps.Add(13, 0, 1000, 1000, 4);  // a guild hall
    maps.Add(14, 0, 1000, 1000).flags = GM_MAP_FLAG_HIDDEN;
    maps.Add(15, 0, 9000, 9000);
    ConstMissionData& rectOnly = maps.Add(16, 0, 0, 0);
    rectOnly.rect1[0] = rectOnly.rect2[0] = 100, rectOnly.rect1[2] = rectOnly.rect2[2] = 300;
    rectOnly.rect1[1] = rectOnly.rect2[1] = 100, rectOnly.rect1[3] = rectOnly.rect2[3] = 300;
    const MathRect near = {0, 0, 2000, 2000};
    struct Case {
        const char* what;
        MapId map;
        GmMapWorldIconContext context;
        bool shown;
    } cases[] = {
        {"plain", 10, {false, false, MAP_ID_NONE, true, near}, true},
        {"no point", 11, {false, false, MAP_ID_NONE, false, near}, false},
        {"port map with ports", 12, {false, false, MAP_ID_NONE, false, near}, true},
        {"port map without ports", 12, {true, false, MAP_ID_NONE, false, near}, false},
        {"another guild's hall", 13, {false, false, 20, false, near}, false},
        {"own guild hall", 13, {false, false, 13, false, near}, true},
        {"own guild hall when lonely", 13, {true, true, 13, false, near}, true},
        {"lonely", 10, {true, true, MAP_ID_NONE, false, near}, false},
        {"hidden", 14, {false, false, MAP_ID_NONE, false, near}, false},
        {"culled", 15, {false, false, MAP_ID_NONE, true, near}, false},
        {"far but not culled", 15, {false, false, MAP_ID_NONE, false, near}, true},
        {"unknown", 600, {false, false, MAP_ID_NONE, false, near}, false},
        {"rectangle only: no travel point", 16, {false, false, MAP_ID_NONE, false, near}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GmMapWorldShowsIcon(c.map, c.context), c.shown) << c.what;
    // A map's point is its record's, else its rectangle's middle.
    EXPECT_FLOAT_EQ(GmMapWorldMapPoint(16).x, 200);
    EXPECT_FLOAT_EQ(GmMapWorldMapPoint(10).y, 1000);
}

// On the current map the marker is the placed point; on another map it is
// that map's centre (its point raised by 35) and the arrow aims at the
// placed point.
TEST_F(GmMapWorldRulesTest, QuestOnAnotherMapMarksThatMapsCentre) {
    maps.Add(10, 0, 1000, 1000);
    maps.Add(20, 0, 3000, 2000);
    maps.current = 10;
    const uint32_t mission[4] = {936, 936, 1064, 1064};
    const GmMapWorldQuestPoints here = GmMapWorldQuestMarker(mission, 10, {inf, inf});
    EXPECT_TRUE(std::isinf(here.arrow.x));
    EXPECT_TRUE(std::isinf(here.marker.x));
    const GmMapWorldQuestPoints there = GmMapWorldQuestMarker(mission, 20, {NAN, 5});
    EXPECT_FLOAT_EQ(there.marker.x, 3000);
    EXPECT_FLOAT_EQ(there.marker.y, 2000 - 35);
    EXPECT_TRUE(std::isinf(there.arrow.x)) << "a point that is not a number is no point";
    const GmMapWorldQuestPoints none = GmMapWorldQuestMarker(mission, MAP_ID_NONE, {inf, inf});
    EXPECT_TRUE(std::isinf(none.marker.y));
}

// The broadcasts a travel request sends, caught by a listener.
std::vector<std::pair<uint32_t, std::vector<uint32_t>>> s_heard;

int32_t ListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_DISTRICT_TRAVEL || hdr.msgId == UI_MSG_TRAVEL_DISTRICT_KEY) {
        std::vector<uint32_t> words(4);
        if (data)
            memcpy(words.data(), data, 16);
        s_heard.push_back({hdr.msgId, words});
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

TEST_F(GmMapWorldRulesTest, TravelSendsTheDistrictOrTheGuildHallBroadcast) {
    const FrameId listener = FrameCreate(0, 0, 1, ListenerProc, 0, nullptr);
    FrameRegisterMsg(listener, UI_MSG_DISTRICT_TRAVEL);
    FrameRegisterMsg(listener, UI_MSG_TRAVEL_DISTRICT_KEY);
    maps.Add(10, 0, 1000, 1000);
    maps.Add(13, 0, 1000, 1000, 4);
    maps.Add(12, 0, 1000, 1000).flags = GM_MAP_FLAG_ALWAYS_UNLOCKED;
    s_heard.clear();
    EXPECT_TRUE(GmMapWorldSendTravel(10, 2, 3, 1));
    ASSERT_EQ(s_heard.size(), 1u);
    EXPECT_EQ(s_heard[0].first, uint32_t(UI_MSG_DISTRICT_TRAVEL));
    EXPECT_EQ(s_heard[0].second, (std::vector<uint32_t>{10, 2, 3, 1}));
    EXPECT_TRUE(GmMapWorldSendTravel(13, 2, 3, 1));
    ASSERT_EQ(s_heard.size(), 2u);
    EXPECT_EQ(s_heard[1].first, uint32_t(UI_MSG_TRAVEL_DISTRICT_KEY)) << "a guild hall";
    EXPECT_FALSE(GmMapWorldSendTravel(12, 2, 3, 1)) << "reached through a port";
    EXPECT_FALSE(GmMapWorldSendTravel(700, 2, 3, 1)) << "no such map";
    EXPECT_EQ(s_heard.size(), 2u);
    FrameDestroy(listener);
}

TEST_F(GmMapWorldRulesTest, ASuccessorStandsInForItsMap) {
    ConstMissionData& a = maps.Add(10, 0, 1000, 1000);
    a.flags = MISSION_FLAG_SUCCESSOR;
    a.successor = 11;
    maps.Add(11, 0, 1000, 1000);
    ConstMissionData& b = maps.Add(12, 0, 1000, 1000);
    b.flags = MISSION_FLAG_SUCCESSOR;
    b.successor = MAP_ID_NONE;
    EXPECT_EQ(GmMapWorldTravelTarget(10), 11u);
    EXPECT_EQ(GmMapWorldTravelTarget(12), 12u) << "a missing successor keeps the map";
    EXPECT_EQ(GmMapWorldTravelTarget(11), 11u);
}

}  // namespace
