// The world map the game view opens, over made-up maps on the recording
// device: where it opens, the two zooms with their icon fades, a held press
// against a drag, the tags it keeps, the popup and the travel that closes
// it, and a last played map on no continent with a map.
#include "Game/Ui/Game/Map/GmMapWorld.h"

#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/Map/GmMapCtlLocationTag.h"
#include "Game/Ui/Game/Map/GmMapInfo.h"
#include "Game/Ui/Game/Map/GmMapWindow.h"
#include "Game/Ui/Game/Map/GmMapWorldRules.h"
#include "Game/Ui/Game/Map/GmMapWorldTestUtil.h"
#include "Game/Ui/Game/View/GmViewFlows.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Fake {
    MapId last = 10;
    std::optional<MathVec2> focus;  // world units of the current map
    MapId hall = MAP_ID_NONE;
    bool gameMaster = false;
    MathVec3 look = {0, 1, 0};  // the game camera's view direction
    std::vector<MathVec2> pointsAsked;
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> heard;
};
Fake s_fake;

const GmMapWorldHooks kHooks = {
    [] { return s_fake.last; },
    [](MathVec2* p) {
        if (s_fake.focus)
            *p = *s_fake.focus;
        return s_fake.focus.has_value();
    },
    [](unsigned continent, unsigned* count) { return GmMapWorldFakeMaps::s_active->Continent(continent, count); },
    [] { return s_fake.hall; },
    [](MathRect* rect) {
        *rect = {0, 0, 128 * 96, 128 * 96};
        return true;
    },
    [] { return s_fake.gameMaster; },
    [](MathVec2 p) { s_fake.pointsAsked.push_back(p); },
    [](MathVec3* look) {
        *look = s_fake.look;
        return true;
    },
};

int32_t ListenerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_DISTRICT_TRAVEL || hdr.msgId == UI_MSG_TRAVEL_DISTRICT_KEY) {
        std::vector<uint32_t> words(4);
        if (data)
            memcpy(words.data(), data, 16);
        s_fake.heard.push_back({hdr.msgId, words});
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

class GmMapWorldTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        s_fake = Fake{};
        m_maps.emplace();
        // Continent 0 (8192 x 9216) zooms; continent 1 (1250 x 1250) does not.
        m_maps->Add(10, 0, 1000, 1000);
        m_maps->Add(11, 0, 1300, 1100);
        m_maps->Add(12, 0, 0, 0);       // no point at all: no tag
        m_maps->Add(13, 0, 7000, 8000); // far from map 10
        m_maps->Add(14, 0, 1200, 900, 4);  // a guild hall
        m_maps->Add(20, 1, 900, 800);
        m_maps->current = 10;
        GmMapWorldSetHooks(&kHooks);
        GmMapWorldInstall();
        // The view's flows (its world map's fades among them) run with effects.
        GmRouteEffects e{};
        e.nowMs = [] { return uint64_t(0); };
        e.playSound = [](uint32_t, uint32_t) {};
        GmViewSetRouteEffects(&e);
        m_listener = FrameCreate(0, 0, 77, ListenerProc, 0, nullptr);
        FrameRegisterMsg(m_listener, UI_MSG_DISTRICT_TRAVEL);
        FrameRegisterMsg(m_listener, UI_MSG_TRAVEL_DISTRICT_KEY);
        MakeView();
    }
    void TearDown() override {
        FrameDestroy(m_listener);
        GmViewSetRouteProc(GM_ROUTE_PROC_WORLD_MAP, nullptr);
        GmViewSetRouteEffects(nullptr);
        GmMapWorldSetHooks(nullptr);
        GmViewTest::TearDown();
        m_maps.reset();
    }
    FrameId Open() {
        GmViewShowWorldMap(m_view, true);
        FrameRectPass();
        m_map = FrameGetChild(m_view, GM_VIEW_CODE_WORLD_MAP_FULL);
        return m_map;
    }
    GmMapWorldInfo Info() {
        GmMapWorldInfo info{};
        EXPECT_TRUE(GmMapWorldGetInfo(m_map, &info));
        return info;
    }
    // Frame time: the map's tick, then the timers and fades.
    void Run(float seconds, float step = 0.02f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) {
            FrameTickRec rec = {step, step};
            FrameSendSys(m_map, FRAME_MSG_TICK, &rec, nullptr);
            FrameTimerTick(step);
            FrameContentUpdate(step);
        }
    }
    // Pointer events in the map's frame coordinates (sent normalised).
    void Mouse(uint32_t msg, MathVec2 p, uint32_t button, uint32_t buttons) {
        const GmMapWorldInfo info = Info();
        FrameMouseRec m{};
        m.button = button;
        m.x = p.x / info.size.x * 2 - 1, m.y = p.y / info.size.y * 2 - 1;
        m.buttonState = buttons;
        FrameSendSys(m_map, msg, &m, nullptr);
    }
    FrameId Tag(MapId map) const { return FrameGetChild(m_map, GM_MAP_WORLD_CODE_TAG_FIRST + map); }
    void NotifyFromTag(MapId map, uint32_t notifyId) {
        FrameNotifyRec rec = {Tag(map), GM_MAP_WORLD_CODE_TAG_FIRST + map, notifyId, 0, nullptr, 0};
        FrameSendSys(m_map, FRAME_MSG_NOTIFY, &rec, nullptr);
    }
    std::optional<GmMapWorldFakeMaps> m_maps;
    FrameId m_map = 0;
    FrameId m_listener = 0;
};

// A zoomable continent opens in the overview unless the character stands
// somewhere on it; a small continent always opens in detail.
TEST_F(GmMapWorldTest, OpensInOverviewOrDetailByContinentAndFocus) {
    struct Case {
        const char* what;
        MapId last;
        std::optional<MathVec2> focus;
        uint32_t state;
        bool zoomable;
        float amount;
    } cases[] = {
        {"zoomable without focus", 10, std::nullopt, GM_MAP_WORLD_OVERVIEW, true, 0},
        {"zoomable with focus", 10, MathVec2{64 * 96, 64 * 96}, GM_MAP_WORLD_DETAIL, true, 1},
        {"small continent", 20, std::nullopt, GM_MAP_WORLD_DETAIL, false, 1},
        // A position that is no number, or infinite, is no known position.
        {"zoomable with an infinite focus", 10, MathVec2{std::numeric_limits<float>::infinity(), 64 * 96},
         GM_MAP_WORLD_OVERVIEW, true, 0},
        {"zoomable with a focus that is no number", 10, MathVec2{64 * 96, std::numeric_limits<float>::quiet_NaN()},
         GM_MAP_WORLD_OVERVIEW, true, 0},
    };
    for (const Case& c : cases) {
        s_fake.last = c.last;
        s_fake.focus = c.focus;
        m_maps->current = c.last;
        GmMapWorldSetHooks(&kHooks);  // forgets the last case's focus point
        TakeLog("");
        ASSERT_TRUE(Open()) << c.what;
        const GmMapWorldInfo info = Info();
        EXPECT_EQ(info.state, c.state) << c.what;
        EXPECT_EQ(info.zoomable, c.zoomable) << c.what;
        EXPECT_FLOAT_EQ(info.amount, c.amount) << c.what;
        EXPECT_EQ(TakeLog("World map: continent " + std::to_string(c.last == 20 ? 1 : 0) + ", state " +
                          std::to_string(c.state))
                      .size(),
                  1u)
            << c.what;
        if (c.focus && std::isfinite(c.focus->x) && std::isfinite(c.focus->y)) {
            // The focus is the character's place on the continent: map 10's
            // rectangle starts at (936, 936), the character stands 64 units in.
            EXPECT_FLOAT_EQ(info.centre.x, 1000) << c.what;
            EXPECT_FLOAT_EQ(info.centre.y, 1000) << c.what;
        }
        FrameDestroy(m_map);
    }
}

// A press on the overview zooms in there: 0.4 s on the smoothstep, the
// icons fading out over 0.16 s and back in over 0.08 s at the end, disabled
// until the detail level is reached.
TEST_F(GmMapWorldTest, ZoomInTakesFourTenthsWithTheIconFades) {
    ASSERT_TRUE(Open());
    ASSERT_EQ(Info().state, uint32_t(GM_MAP_WORLD_OVERVIEW));
    const FrameId tag = Tag(10);
    ASSERT_TRUE(tag);
    EXPECT_TRUE(FrameIsEnabled(tag));
    const GmMapWorldInfo before = Info();
    const MathVec2 at = GmMapWorldMapToFrame(before.visible, before.size, {1000, 1000});
    Mouse(FRAME_MSG_MOUSE_DOWN, at, 0, 1);
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_ZOOMING_IN));
    EXPECT_FALSE(FrameIsEnabled(tag));
    Run(0.08f);
    EXPECT_NEAR(FrameGetOpacity(tag), 0.5f, 0.15f) << "half way through the 0.16 s fade-out";
    Run(0.12f);  // 0.2 s: half the zoom
    EXPECT_NEAR(Info().amount, 0.5f, 0.06f);
    EXPECT_NEAR(FrameGetOpacity(tag), 0.0f, 0.01f);
    Run(0.12f);  // 0.32 s: the icons come back over 0.08 s
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_ZOOMING_IN));
    Run(0.1f);
    const GmMapWorldInfo after = Info();
    EXPECT_EQ(after.state, uint32_t(GM_MAP_WORLD_DETAIL));
    EXPECT_FLOAT_EQ(after.amount, 1.0f);
    EXPECT_NEAR(after.centre.x, 1000, 1);
    EXPECT_NEAR(after.visible.x1 - after.visible.x0, after.size.x, 0.01f) << "one map unit a frame unit";
    ASSERT_TRUE(Tag(10));
    EXPECT_TRUE(FrameIsEnabled(Tag(10)));
    EXPECT_NEAR(FrameGetOpacity(Tag(10)), 1.0f, 0.01f);
}

// In detail a press held still for 0.2 s zooms out (0.4 s, the icons out
// over 0.08 s and in over 0.16 s); a press moved 3 units first drags
// instead, and a small continent never zooms out.
TEST_F(GmMapWorldTest, AHeldPressZoomsOutAMovedOneDrags) {
    s_fake.focus = MathVec2{64 * 96, 64 * 96};
    ASSERT_TRUE(Open());
    ASSERT_EQ(Info().state, uint32_t(GM_MAP_WORLD_DETAIL));
    const MathVec2 p = {400, 300};
    Mouse(FRAME_MSG_MOUSE_DOWN, p, 0, 1);
    Run(0.1f);
    Mouse(FRAME_MSG_MOUSE_MOVE, {p.x + 2, p.y}, 0, 1);
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_DETAIL)) << "2 units is no drag";
    Run(0.12f);
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_ZOOMING_OUT));
    Mouse(FRAME_MSG_MOUSE_UP, p, 0, 0);
    const FrameId tag = Tag(10);
    ASSERT_TRUE(tag);
    EXPECT_FALSE(FrameIsEnabled(tag));
    Run(0.1f);
    EXPECT_NEAR(FrameGetOpacity(tag), 0.0f, 0.01f) << "out within 0.08 s";
    Run(0.2f);  // 0.3 s: the fade-in began at 0.24 s
    EXPECT_GT(FrameGetOpacity(tag), 0.2f);
    EXPECT_LT(FrameGetOpacity(tag), 0.8f);
    Run(0.12f);
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_OVERVIEW));
    EXPECT_NEAR(FrameGetOpacity(tag), 1.0f, 0.01f);
    EXPECT_TRUE(FrameIsEnabled(tag));
    EXPECT_FLOAT_EQ(Info().amount, 0);

    // The key zooms in at the pointer and out again.
    FrameKeyCodeRec key = {314, 0, 0};
    Mouse(FRAME_MSG_MOUSE_MOVE, {500, 300}, 0, 0);
    FrameSendSys(m_map, FRAME_MSG_CHAR, &key, nullptr);
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_ZOOMING_IN));
    Run(0.42f);
    FrameSendSys(m_map, FRAME_MSG_CHAR, &key, nullptr);
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_ZOOMING_OUT));
    Run(0.42f);
    ASSERT_EQ(Info().state, uint32_t(GM_MAP_WORLD_OVERVIEW));

    // Back in detail, a press moved 3 units drags and never zooms out.
    const GmMapWorldInfo o = Info();
    Mouse(FRAME_MSG_MOUSE_DOWN, GmMapWorldMapToFrame(o.visible, o.size, {1000, 1000}), 0, 1);
    Run(0.42f);
    ASSERT_EQ(Info().state, uint32_t(GM_MAP_WORLD_DETAIL));
    Mouse(FRAME_MSG_MOUSE_UP, p, 0, 0);
    const MathVec2 centre = Info().centre;
    Mouse(FRAME_MSG_MOUSE_DOWN, p, 0, 1);
    Mouse(FRAME_MSG_MOUSE_MOVE, {p.x + 3, p.y}, 0, 1);
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_DRAGGING));
    Mouse(FRAME_MSG_MOUSE_MOVE, {p.x + 53, p.y + 20}, 0, 1);
    Run(0.3f);
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_DRAGGING));
    // The map follows the pointer from the press on: 53 units right and 20
    // up move the centre 53 map units left and 20 down (map y grows
    // downward).
    EXPECT_NEAR(Info().centre.x, centre.x - 53, 0.01f);
    EXPECT_NEAR(Info().centre.y, centre.y + 20, 0.01f);
    Mouse(FRAME_MSG_MOUSE_UP, p, 0, 0);
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_DETAIL));
    FrameDestroy(m_map);

    s_fake.last = 20;
    m_maps->current = 20;
    ASSERT_TRUE(Open());
    Mouse(FRAME_MSG_MOUSE_DOWN, p, 0, 1);
    Run(0.3f);
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_DETAIL)) << "a small continent does not zoom out";
    Mouse(FRAME_MSG_MOUSE_UP, p, 0, 0);
    FrameSendSys(m_map, FRAME_MSG_CHAR, &key, nullptr);
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_DETAIL)) << "nor by its key";
}

// The player's arrow stands on the character's place, turned to the game
// camera's heading; it fades out in 0.08 s as the map zooms out and back in
// over the last 0.08 s of the zoom in. It never shows before the place is
// known (not at the continent's corner) nor over a map without a rectangle.
TEST_F(GmMapWorldTest, ThePlayersArrowStandsOnTheCharacterAndFadesWithTheZooms) {
    s_fake.focus = MathVec2{64 * 96, 64 * 96};
    s_fake.look = {0, -3, 0.5f};
    ASSERT_TRUE(Open());
    GmMapWorldInfo info = Info();
    ASSERT_EQ(info.state, uint32_t(GM_MAP_WORLD_DETAIL));
    EXPECT_TRUE(info.arrowShown);
    const MathVec2 at = GmMapWorldMapToFrame(info.visible, info.size, {1000, 1000});
    EXPECT_NEAR(info.arrowAt.x, at.x, 0.01f);
    EXPECT_NEAR(info.arrowAt.y, at.y, 0.01f);
    EXPECT_FLOAT_EQ(info.arrowDir.x, 0);
    EXPECT_FLOAT_EQ(info.arrowDir.y, -1);
    EXPECT_FLOAT_EQ(info.arrowAlpha, 1);
    // The character walks 96 world units east: the arrow follows.
    s_fake.focus = MathVec2{65 * 96, 64 * 96};
    Run(0.02f);
    info = Info();
    EXPECT_NEAR(info.arrowAt.x, GmMapWorldMapToFrame(info.visible, info.size, {1001, 1000}).x, 0.01f);

    FrameKeyCodeRec key = {314, 0, 0};
    FrameSendSys(m_map, FRAME_MSG_CHAR, &key, nullptr);
    ASSERT_EQ(Info().state, uint32_t(GM_MAP_WORLD_ZOOMING_OUT));
    Run(0.04f);
    EXPECT_NEAR(Info().arrowAlpha, 0.5f, 0.01f);
    Run(0.06f);
    EXPECT_FLOAT_EQ(Info().arrowAlpha, 0);
    Run(0.32f);
    ASSERT_EQ(Info().state, uint32_t(GM_MAP_WORLD_OVERVIEW));
    EXPECT_FLOAT_EQ(Info().arrowAlpha, 0) << "no arrow over the overview after a zoom out";
    Mouse(FRAME_MSG_MOUSE_DOWN, {300, 200}, 0, 1);
    ASSERT_EQ(Info().state, uint32_t(GM_MAP_WORLD_ZOOMING_IN));
    Run(0.3f);
    EXPECT_FLOAT_EQ(Info().arrowAlpha, 0) << "0.3 s into the zoom in";
    Run(0.12f);
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_DETAIL));
    EXPECT_FLOAT_EQ(Info().arrowAlpha, 1);
    FrameDestroy(m_map);

    struct Case {
        const char* what;
        std::optional<MathVec2> focus;
        bool rectangle;
    } cases[] = {
        {"no place known yet", std::nullopt, true},
        {"a map without a rectangle", MathVec2{64 * 96, 64 * 96}, false},
    };
    for (const Case& c : cases) {
        s_fake.focus = c.focus;
        GmMapWorldSetHooks(&kHooks);  // forgets the last known place
        ConstMissionData& r = m_maps->Add(10, 0, 1000, 1000);
        if (!c.rectangle)
            memset(r.rect1, 0, sizeof(r.rect1)), memset(r.rect2, 0, sizeof(r.rect2));
        ASSERT_TRUE(Open()) << c.what;
        EXPECT_FALSE(Info().arrowShown) << c.what;
        FrameDestroy(m_map);
    }
}

// A map lying south of the continent picture gets the inset's button and
// key: the inset, a map window with the inset camera, stands the map's size
// (128 units) 28 units beside its point toward the continent's middle with
// its callout toward the point, in place of the arrow. The button, the key and the inset's own close button close it;
// preference flag 70 opens it with the next world map. It hides while the
// map zooms out. A map on the continent has neither button nor key.
TEST_F(GmMapWorldTest, AMapSouthOfTheContinentOpensItsInset) {
    const ConstWorldData* c = ConstWorldGetData(0);
    ASSERT_TRUE(c);
    const uint32_t south = c->height + 100;
    m_maps->Add(15, 0, 1500, south);
    s_fake.last = m_maps->current = 15;
    PrefResetForTest();
    PrefLoad();
    PrefSetFlag(70, 0);
    ASSERT_TRUE(Open());
    GmMapWorldInfo info = Info();
    ASSERT_EQ(info.state, uint32_t(GM_MAP_WORLD_DETAIL)) << "the map's point is the focus";
    const FrameId button = FrameGetChild(m_map, GM_MAP_WORLD_CODE_INSET_BUTTON);
    ASSERT_TRUE(button);
    EXPECT_TRUE(info.arrowShown);
    EXPECT_FALSE(FrameGetChild(m_map, GM_MAP_WORLD_CODE_INSET));

    FrameNotifyRec press = {button, GM_MAP_WORLD_CODE_INSET_BUTTON, 7, 0, nullptr, 0};
    FrameSendSys(m_map, FRAME_MSG_NOTIFY, &press, nullptr);
    FrameId inset = FrameGetChild(m_map, GM_MAP_WORLD_CODE_INSET);
    ASSERT_TRUE(inset);
    EXPECT_EQ(PrefGetFlag(70), 1u);
    EXPECT_FALSE(Info().arrowShown) << "the inset stands for the arrow";
    GmMapWindowState state{};
    ASSERT_TRUE(GmMapWindowGetState(inset, &state));
    EXPECT_TRUE(state.inset);
    Run(1.0f);
    FrameRectPass();
    info = Info();
    // Point (1500, south): left of the middle, below it; the inset spans
    // x 1528 .. 1656 and, moved up into the continent's rectangle (beside
    // the point it would reach 72 units past the rectangle's bottom, where
    // the camera never goes), y bottom - 128 .. bottom.
    const float bottom = float(c->height);
    const MathVec2 first = GmMapWorldMapToFrame(info.visible, info.size, {1528, bottom});
    const MathVec2 second = GmMapWorldMapToFrame(info.visible, info.size, {1656, bottom - 128});
    EXPECT_NEAR(info.visible.y1, bottom, 0.5f) << "the camera at the rectangle's bottom";
    const MathRect r = FrameGetOuterRect(inset);
    EXPECT_NEAR(r.x0, first.x, 0.5f);
    EXPECT_NEAR(r.y0, first.y, 0.5f);
    EXPECT_NEAR(r.x1, second.x, 0.5f);
    EXPECT_NEAR(r.y1, second.y, 0.5f);
    ASSERT_TRUE(GmMapWindowGetState(inset, &state));
    const MathVec2 anchor = GmMapWorldMapToFrame(info.visible, info.size, {1500, float(south)});
    EXPECT_NEAR(state.anchor.x, anchor.x, 0.5f);
    EXPECT_NEAR(state.anchor.y, anchor.y, 0.5f);

    // Zooming out hides the inset and its button; back in detail they show.
    FrameKeyCodeRec key = {314, 0, 0};
    FrameSendSys(m_map, FRAME_MSG_CHAR, &key, nullptr);
    EXPECT_FALSE(FrameIsShown(inset));
    EXPECT_FALSE(FrameIsShown(button));
    Run(0.42f);
    ASSERT_EQ(Info().state, uint32_t(GM_MAP_WORLD_OVERVIEW));
    Mouse(FRAME_MSG_MOUSE_DOWN, {300, 200}, 0, 1);
    Run(0.42f);
    ASSERT_EQ(Info().state, uint32_t(GM_MAP_WORLD_DETAIL));
    EXPECT_TRUE(FrameIsShown(inset));
    EXPECT_TRUE(FrameIsShown(button));

    // The key closes it, and the arrow is back.
    key = {182, 0, 4};
    FrameSendSys(m_map, FRAME_MSG_CHAR, &key, nullptr);
    EXPECT_FALSE(FrameGetChild(m_map, GM_MAP_WORLD_CODE_INSET));
    EXPECT_EQ(PrefGetFlag(70), 0u);
    EXPECT_TRUE(Info().arrowShown);
    FrameDestroy(m_map);

    // Open last time: open again, until its own close button closes it.
    PrefSetFlag(70, 1);
    ASSERT_TRUE(Open());
    inset = FrameGetChild(m_map, GM_MAP_WORLD_CODE_INSET);
    ASSERT_TRUE(inset);
    EXPECT_FALSE(Info().arrowShown);
    FrameClose(inset);
    EXPECT_FALSE(FrameGetChild(m_map, GM_MAP_WORLD_CODE_INSET));
    EXPECT_EQ(PrefGetFlag(70), 0u);
    EXPECT_TRUE(Info().arrowShown);
    FrameDestroy(m_map);

    // A map on the continent: no button, and the key does nothing.
    PrefSetFlag(70, 1);
    s_fake.last = m_maps->current = 10;
    s_fake.focus = MathVec2{64 * 96, 64 * 96};
    ASSERT_TRUE(Open());
    EXPECT_FALSE(FrameGetChild(m_map, GM_MAP_WORLD_CODE_INSET_BUTTON));
    EXPECT_FALSE(FrameGetChild(m_map, GM_MAP_WORLD_CODE_INSET));
    FrameSendSys(m_map, FRAME_MSG_CHAR, &key, nullptr);
    EXPECT_FALSE(FrameGetChild(m_map, GM_MAP_WORLD_CODE_INSET));
    PrefResetForTest();
}

// With the map's gamepad focus, button 8 is the zoom key: it zooms the
// detail map out, and a continent that does not zoom has no such button.
TEST_F(GmMapWorldTest, GamepadButtonEightZoomsOut) {
    FrameEnableGamepad();
    const auto button = [](bool down) {
        const uint32_t data[2] = {0, 8};
        FrameInputOnGamepad(down ? EVENT_PAD_BUTTON_DOWN : EVENT_PAD_BUTTON_UP, data, sizeof(data));
    };
    for (const MapId last : {MapId(10), MapId(20)}) {
        s_fake.last = m_maps->current = last;
        s_fake.focus = MathVec2{64 * 96, 64 * 96};
        ASSERT_TRUE(Open());
        Run(0.5f);  // the view's fade in: from then on the map takes keys
        ASSERT_EQ(Info().state, uint32_t(GM_MAP_WORLD_DETAIL));
        FrameSetGamepadFocus(m_map);
        button(true);
        button(false);
        EXPECT_EQ(Info().state, uint32_t(last == 10 ? GM_MAP_WORLD_ZOOMING_OUT : GM_MAP_WORLD_DETAIL)) << last;
        FrameSetGamepadFocus(0);
        FrameDestroy(m_map);
    }
}

// Tags: none for a map without a point or for another guild's hall; the
// detail map keeps only tags within 200 x 100 frame units of the view.
TEST_F(GmMapWorldTest, TagsForTheMapsThePlayerMaySee) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Tag(10));
    EXPECT_TRUE(Tag(11));
    EXPECT_FALSE(Tag(12)) << "no point";
    EXPECT_TRUE(Tag(13)) << "the overview keeps every tag";
    EXPECT_FALSE(Tag(14)) << "another guild's hall";
    EXPECT_EQ(GmMapLocationTagGetMap(Tag(11)), 11u);
    FrameDestroy(m_map);

    s_fake.focus = MathVec2{64 * 96, 64 * 96};
    s_fake.hall = 14;
    ASSERT_TRUE(Open());
    Run(0.02f);
    EXPECT_TRUE(Tag(10));
    EXPECT_TRUE(Tag(11));
    EXPECT_FALSE(Tag(13)) << "culled: far outside the detail view";
    EXPECT_TRUE(Tag(14)) << "the player's own guild hall";
    // Each tag is centred on its map's point.
    const GmMapWorldInfo info = Info();
    const MathRect r = FrameGetOuterRect(Tag(11));
    const MathVec2 p = GmMapWorldMapToFrame(info.visible, info.size, {1300, 1100});
    const MathRect map = FrameGetOuterRect(m_map);
    EXPECT_NEAR((r.x0 + r.x1) / 2 - map.x0, p.x, 1);
}

// A pick opens the popup beside the tag; its Travel sends the district
// travel of its destination, closes the popup, and half a second later the
// world map presses its own close button, which closes it in the view.
TEST_F(GmMapWorldTest, ThePopupsTravelSendsTheRequestAndClosesTheMap) {
    s_fake.focus = MathVec2{64 * 96, 64 * 96};
    ASSERT_TRUE(Open());
    Run(0.32f);  // the view's fade-in
    NotifyFromTag(11, GM_MAP_TAG_NOTIFY_PICK);
    const FrameId popup = FrameGetChild(m_map, GM_MAP_WORLD_CODE_POPUP);
    ASSERT_TRUE(popup);
    FrameRectPass();
    const GmMapWorldInfo info = Info();
    const MathVec2 anchor = GmMapWorldMapToFrame(info.visible, info.size, {1300, 1100});
    const MathRect r = FrameGetOuterRect(popup), map = FrameGetOuterRect(m_map);
    EXPECT_NEAR(r.x0 - map.x0, anchor.x < info.size.x / 2 ? anchor.x + 28 : anchor.x - (r.x1 - r.x0) - 28, 1);
    GmMapInfoDestination d{};
    FrameSend(popup, GM_MAP_INFO_MSG_DESTINATION, nullptr, &d);
    EXPECT_EQ(d.map, 11u);
    EXPECT_EQ(d.district, 0);

    FrameNotifyRec rec = {popup, GM_MAP_WORLD_CODE_POPUP, GM_MAP_INFO_NOTIFY_TRAVEL, 0, nullptr, 0};
    FrameSendSys(m_map, FRAME_MSG_NOTIFY, &rec, nullptr);
    ASSERT_EQ(s_fake.heard.size(), 1u);
    EXPECT_EQ(s_fake.heard[0].first, uint32_t(UI_MSG_DISTRICT_TRAVEL));
    EXPECT_EQ(s_fake.heard[0].second[0], 11u);
    EXPECT_EQ(s_fake.heard[0].second[1], d.territory);
    EXPECT_EQ(s_fake.heard[0].second[2], d.language);
    EXPECT_EQ(s_fake.heard[0].second[3], 0u);
    EXPECT_FALSE(FrameGetChild(m_map, GM_MAP_WORLD_CODE_POPUP));
    EXPECT_NE(FrameGetUserData(m_map), uintptr_t(GM_WORLD_MAP_CLOSING));
    Run(0.44f);
    EXPECT_NE(FrameGetUserData(m_map), uintptr_t(GM_WORLD_MAP_CLOSING)) << "not before half a second";
    Run(0.1f);
    EXPECT_EQ(FrameGetUserData(m_map), uintptr_t(GM_WORLD_MAP_CLOSING)) << "the close button was pressed";
}

// A double click on a tag travels at once; a guild hall sends the guild
// hall's broadcast instead of a district.
TEST_F(GmMapWorldTest, ADoubleClickTravelsAndAGuildHallSendsItsOwnRequest) {
    s_fake.focus = MathVec2{64 * 96, 64 * 96};
    s_fake.hall = 14;
    ASSERT_TRUE(Open());
    NotifyFromTag(10, GM_MAP_TAG_NOTIFY_TRAVEL);
    NotifyFromTag(14, GM_MAP_TAG_NOTIFY_TRAVEL);
    ASSERT_EQ(s_fake.heard.size(), 2u);
    EXPECT_EQ(s_fake.heard[0].first, uint32_t(UI_MSG_DISTRICT_TRAVEL));
    EXPECT_EQ(s_fake.heard[0].second[0], 10u);
    EXPECT_EQ(s_fake.heard[1].first, uint32_t(UI_MSG_TRAVEL_DISTRICT_KEY));
    EXPECT_FALSE(FrameGetChild(m_map, GM_MAP_WORLD_CODE_POPUP));
}

// A game master's key 84 with modifiers 0x2 and 0x4 asks for the point
// under the pointer in world units; anybody else's, or other modifiers, ask
// for nothing.
TEST_F(GmMapWorldTest, AGameMastersKeyAsksForThePointUnderThePointer) {
    s_fake.focus = MathVec2{64 * 96, 64 * 96};
    struct Case {
        bool gameMaster;
        uint32_t mods;
        bool asked;
    } cases[] = {{true, 0x6, true}, {true, 0x2, false}, {false, 0x6, false}, {true, 0x7, true}};
    for (const Case& c : cases) {
        s_fake.gameMaster = c.gameMaster;
        s_fake.pointsAsked.clear();
        ASSERT_TRUE(Open());
        const GmMapWorldInfo info = Info();
        // The pointer over map 10's point (1000, 1000), the frame's middle.
        Mouse(FRAME_MSG_MOUSE_MOVE, GmMapWorldMapToFrame(info.visible, info.size, {1000, 1000}), 0, 0);
        FrameKeyCodeRec key = {84, 0, c.mods};
        FrameSendSys(m_map, FRAME_MSG_CHAR, &key, nullptr);
        ASSERT_EQ(s_fake.pointsAsked.size(), c.asked ? 1u : 0u) << c.gameMaster << " " << c.mods;
        if (c.asked) {
            // 64 map units into map 10's rectangle from its left and top.
            EXPECT_NEAR(s_fake.pointsAsked[0].x, 64 * 96, 0.5f);
            EXPECT_NEAR(s_fake.pointsAsked[0].y, 128 * 96 - 64 * 96, 0.5f);
        }
        FrameDestroy(m_map);
    }
}

// A pointer position that is no number (a frame of no size normalises to
// one) is no position: it neither pans nor zooms, and a game master's key
// after it asks for the point under the last real position, or none, never
// for a point that is no number.
TEST_F(GmMapWorldTest, APointerThatIsNoNumberIsNoPosition) {
    s_fake.focus = MathVec2{64 * 96, 64 * 96};
    s_fake.gameMaster = true;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        bool realFirst;  // a real position before the bad one
        float x, y;
    } cases[] = {
        {"no number, nothing before", false, nan, 0},
        {"no number after a real position", true, 0, nan},
        {"infinite after a real position", true, -inf, 0},
    };
    for (const Case& c : cases) {
        s_fake.pointsAsked.clear();
        ASSERT_TRUE(Open()) << c.what;
        const GmMapWorldInfo before = Info();
        if (c.realFirst)
            Mouse(FRAME_MSG_MOUSE_MOVE, GmMapWorldMapToFrame(before.visible, before.size, {1000, 1000}), 0, 0);
        FrameMouseRec m{};
        m.x = c.x, m.y = c.y;
        m.button = 2;
        m.buttonState = 1;
        FrameSendSys(m_map, FRAME_MSG_MOUSE_DOWN, &m, nullptr);
        FrameSendSys(m_map, FRAME_MSG_MOUSE_MOVE, &m, nullptr);
        FrameKeyCodeRec key = {84, 0, 0x6};
        FrameSendSys(m_map, FRAME_MSG_CHAR, &key, nullptr);
        ASSERT_EQ(s_fake.pointsAsked.size(), c.realFirst ? 1u : 0u) << c.what;
        if (c.realFirst) {
            EXPECT_NEAR(s_fake.pointsAsked[0].x, 64 * 96, 0.5f) << c.what;
            EXPECT_NEAR(s_fake.pointsAsked[0].y, 64 * 96, 0.5f) << c.what;
        }
        const GmMapWorldInfo after = Info();
        EXPECT_FLOAT_EQ(after.centre.x, before.centre.x) << c.what;
        EXPECT_FLOAT_EQ(after.centre.y, before.centre.y) << c.what;
        m.buttonState = 0;
        FrameSendSys(m_map, FRAME_MSG_MOUSE_UP, &m, nullptr);
        FrameDestroy(m_map);
    }
}

// A last played map on a continent past the table of maps (a few maps lie
// on world 9) gives the title and the buttons only.
TEST_F(GmMapWorldTest, AMapOnNoContinentShowsTitleAndButtonsOnly) {
    m_maps->Add(30, 9, 500, 500);
    m_maps->Add(31, 9, 600, 600);
    s_fake.last = 30;
    m_maps->current = 30;
    TakeLog("");
    ASSERT_TRUE(Open());
    EXPECT_TRUE(FrameGetChild(m_map, GM_MAP_WORLD_CODE_TITLE));
    EXPECT_TRUE(FrameGetChild(m_map, GM_MAP_WORLD_CODE_CLOSE));
    EXPECT_FALSE(Tag(30));
    EXPECT_FALSE(Tag(31));
    EXPECT_EQ(Info().state, uint32_t(GM_MAP_WORLD_DETAIL));
    EXPECT_EQ(TakeLog("title and buttons only").size(), 1u);
    // Pointer, keys and frames do nothing harmful.
    Mouse(FRAME_MSG_MOUSE_DOWN, {100, 100}, 0, 1);
    Mouse(FRAME_MSG_MOUSE_MOVE, {300, 100}, 0, 1);
    Run(0.5f);
    Mouse(FRAME_MSG_MOUSE_UP, {300, 100}, 0, 0);
    Step();
}

}  // namespace
