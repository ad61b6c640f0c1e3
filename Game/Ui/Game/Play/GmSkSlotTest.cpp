// The skill bar and its slots as controls over a scripted bar: the grid,
// what a dragged skill does on a slot in an outpost and in a game map, a
// slot's own skill dragged away or thrown away, the pointer while a skill
// is dragged, the slots following the bar's broadcasts, a press on a hero's
// slot, the flash of a new skill and the skill's tip.
#include "Game/Ui/Game/Play/GmSkBar.h"
#include "Game/Ui/Game/Play/GmSkSlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/Os/OsInput.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameTipPlacement.h"
#include "Game/Char/CharMapKind.h"
#include "Game/Pref/Pref.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Const/ConstKey.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/GmTipSkill.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"
#include "Game/Ui/Game/View/GmViewHud.h"

namespace {

constexpr uint32_t kPlayer = 100, kHero = 200, kOther = 300;

// The first plain skill of the table past `after`.
uint32_t PlainSkill(uint32_t after = 0) {
    for (uint32_t id = after + 1; id < SKILLS; ++id) {
        const ConstSkillData* d = ConstSkillGetData(id);
        if (d && d->nameTextId && d->title == 48 && id != GM_SK_SKILL_RENAMED &&
            !(d->flags & (SKILLFLAG_ELITE | SKILLFLAG_REPEATABLE | SKILLFLAG_LIMITED_THREE | GM_SK_FLAG_USES_VARIANT)))
            return id;
    }
    return 0;
}

struct Fake {
    uint32_t bar[GM_SK_SLOT_HOTKEYS][2] = {};
    uint32_t heroBar[GM_SK_SLOT_HOTKEYS] = {};
    uint32_t mapKind = MISSION_MAP_OUTPOST;
    bool activating = false, aiDisabled = false, toggleKey = false, tipsHidden = false;
    std::vector<std::string> requests;
};
Fake* f = nullptr;

std::string Request(const char* what, uint32_t agent, uint32_t hotkey) {
    return std::string(what) + " " + std::to_string(agent) + " " + std::to_string(hotkey);
}

// The game view's answer to the slots' question whether the hero toggle key
// is held.
int32_t ToggleKeyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == UI_MSG_QUERY_HERO_SKILL_TOGGLE && out && f) {
        *static_cast<uint32_t*>(out) = f->toggleKey ? 1 : 0;
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

GmSkSlotWorld World() {
    GmSkSlotWorld w;
    w.getHotkey = [](uint32_t agent, uint32_t hotkey, uint32_t* skill, uint32_t* copy) {
        // Another agent (neither the controlled character nor a hero) has
        // the player's bar.
        const bool own = agent == kPlayer || agent == kOther;
        *skill = own ? f->bar[hotkey][0] : agent == kHero ? f->heroBar[hotkey] : 0;
        *copy = own ? f->bar[hotkey][1] : 0;
    };
    // The requests as the character client would send them; the bar
    // changes when its broadcast comes (the test sends it).
    w.setHotkey = [](uint32_t agent, uint32_t hotkey, uint32_t skill, uint32_t copy) {
        f->requests.push_back("set " + std::to_string(agent) + " " + std::to_string(hotkey) + " " +
                              std::to_string(skill) + " " + std::to_string(copy));
    };
    w.swapHotkeys = [](uint32_t agent, uint32_t h1, uint32_t h2) {
        f->requests.push_back("swap " + std::to_string(agent) + " " + std::to_string(h1) + " " + std::to_string(h2));
    };
    w.isControlled = [](uint32_t agent) { return agent == kPlayer; };
    w.isHero = [](uint32_t agent) { return agent == kHero; };
    w.ownedCopies = [](uint32_t) { return 1u; };
    w.mapKind = [] { return f->mapKind; };
    w.isActivating = [](uint32_t agent, uint32_t) { return agent == kHero && f->activating; };
    w.isDisabled = [](uint32_t agent, uint32_t) { return agent == kHero && f->aiDisabled; };
    w.useHotkey = [](uint32_t agent, uint32_t hotkey) { f->requests.push_back(Request("use", agent, hotkey)); };
    w.heroUse = [](uint32_t agent, uint32_t hotkey) { f->requests.push_back(Request("hero use", agent, hotkey)); };
    w.heroCancel = [](uint32_t agent, uint32_t hotkey) {
        f->requests.push_back(Request("hero cancel", agent, hotkey));
    };
    w.heroToggle = [](uint32_t agent, uint32_t hotkey) {
        f->requests.push_back(Request("hero toggle", agent, hotkey));
    };
    w.tipsHidden = [] { return f->tipsHidden; };
    return w;
}

class GmSkSlotTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        f = &fake;
        GmSkSlotSetWorld(World());
        m_skill = PlainSkill();
        m_other = PlainSkill(m_skill);
        ASSERT_NE(m_other, 0u);
        fake.bar[0][0] = m_skill;
        const FrameId parent = MakeParent({0, 0}, {400, 100});
        m_bar = Make(parent, GmSkBarProc, GM_SK_BAR_STYLE_SINGLE_ROW, 1, {0, 0}, {400, 50});
        FrameSend(m_bar, GM_SK_BAR_MSG_SET_AGENT, reinterpret_cast<void*>(uintptr_t(kPlayer)), nullptr);
        // A hero's bar as the game view's agent panels hold it: used by a
        // click in a game map, its tips kept whatever the preference says.
        m_heroBar = Make(parent, GmSkBarProc,
                         GM_SK_BAR_STYLE_SINGLE_ROW | GM_SK_SLOT_STYLE_USE_ON_CLICK | GM_SK_SLOT_STYLE_ALWAYS_TIP, 2,
                         {0, 50}, {400, 50});
        FrameSend(m_heroBar, GM_SK_BAR_MSG_SET_AGENT, reinterpret_cast<void*>(uintptr_t(kHero)), nullptr);
        m_toggleKey = FrameCreate(0, 0, 99, ToggleKeyProc, 0, nullptr);
        FrameRegisterMsg(m_toggleKey, UI_MSG_QUERY_HERO_SKILL_TOGGLE);
        Pass();
    }
    void TearDown() override {
        FrameUnregisterMsg(m_toggleKey, UI_MSG_QUERY_HERO_SKILL_TOGGLE);
        FrameDestroy(m_toggleKey);
        FrameDragCancel();
        GmSkSlotSetWorld(GmSkSlotWorld{});
        f = nullptr;
        CtlTest::TearDown();
    }
    FrameId Slot(uint32_t hotkey) const { return FrameGetChild(m_bar, hotkey); }
    FrameId HeroSlot(uint32_t hotkey) const { return FrameGetChild(m_heroBar, hotkey); }
    static FrameId Image(FrameId slot) { return FrameGetChild(slot, GM_SK_SLOT_CODE_IMAGE); }
    // The slot's tip record; false while it has none.
    static bool Tip(FrameId slot, TipSkillMsgCreate* tip) {
        *tip = {};
        return FrameSend(slot, GM_SK_SLOT_MSG_GET_TIP, nullptr, tip) == 1;
    }
    void BarChanged(uint32_t agent) {
        CharMsgAgent msg = {agent};
        FrameBroadcast(CHAR_MSG_SKILL_BAR, &msg, nullptr);
    }
    uint32_t Shown(uint32_t hotkey) const {
        return GmCtlSkImageGetState(FrameGetChild(Slot(hotkey), GM_SK_SLOT_CODE_IMAGE)).skill;
    }
    // The drop result a slot answers for a drag, and the drop, as the mouse
    // router sends them.
    int32_t Over(uint32_t hotkey, const GmCtlSkDragData& drag) {
        int32_t result = -1;
        FrameDragRec rec = {1, 1, MOUSE_OP_DRAG_SKILL, &drag, 0, &result, 0, 0};
        FrameSendSys(Slot(hotkey), FRAME_MSG_DRAG_OVER, &rec, nullptr);
        return result;
    }
    void Drop(uint32_t hotkey, const GmCtlSkDragData& drag) {
        int32_t result = GM_SK_DROP_TAKEN;
        FrameDragRec rec = {1, 1, MOUSE_OP_DRAG_SKILL, &drag, GM_SK_DROP_TAKEN, &result, 0, 0};
        FrameSendSys(Slot(hotkey), FRAME_MSG_DROP, &rec, nullptr);
    }
    std::vector<std::string> Requests() {
        std::vector<std::string> r;
        r.swap(fake.requests);
        return r;
    }
    Fake fake;
    FrameId m_bar = 0, m_heroBar = 0, m_toggleKey = 0;
    uint32_t m_skill = 0, m_other = 0;
};

TEST(GmSkBarGrid, TheColumnsFitTheBarsShape) {
    struct Case {
        float w, h;
        bool singleRow;
        uint32_t columns, rows;
        float size;
    };
    const Case cases[] = {
        {400, 50, false, 8, 1, 50},  // 8 : 1
        {100, 100, false, 2, 4, 25},  // square: 2^2 / 8 is nearest 1
        {50, 400, false, 1, 8, 50},  // 1 : 8
        {200, 100, false, 4, 2, 50},
        {400, 0, false, 8, 1, 0},  // no height
        {400, 40, true, 8, 1, 40},  // one row: the height bounds the slots
        {200, 40, true, 8, 1, 25},  // or the width
        {100, 100, true, 8, 1, 12.5f},
    };
    for (const Case& c : cases) {
        const GmSkBarGrid g = GmSkBarGetGrid(c.w, c.h, c.singleRow);
        EXPECT_EQ(g.columns, c.columns) << c.w << " x " << c.h;
        EXPECT_EQ(g.rows, c.rows) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(g.slotSize, c.size) << c.w << " x " << c.h;
    }
}

TEST(GmSkBarEdge, TheBarDocksToTheNearestEdgeAndMirrorsItsArtThere) {
    struct Case {
        const char* what;
        MathVec2 centre, size;
        uint32_t edge;
        bool swapsX, swapsY;
    };
    // Rectangles count up from the bottom of a 1024 x 768 screen.
    const Case cases[] = {
        {"a wide bar in the lower half", {512, 40}, {400, 50}, 0, false, false},
        {"a wide bar in the upper half", {512, 700}, {400, 50}, 3, false, true},
        {"a tall bar on the left", {40, 384}, {50, 400}, 1, false, false},
        {"a tall bar on the right", {980, 384}, {50, 400}, 2, true, false},
        {"a square bar counts as wide", {512, 700}, {100, 100}, 3, false, true},
    };
    const MathRect bar = {0, 0, 400, 50};
    for (const Case& c : cases) {
        const uint32_t edge = GmSkBarChooseEdge(c.centre, c.size, {1024, 768});
        EXPECT_EQ(edge, c.edge) << c.what;
        for (uint32_t type = 0; type < GM_SK_BAR_MODE_TYPES; ++type) {
            const MathRect r = GmSkBarArtRect(type, edge, bar);
            EXPECT_EQ(r.x0 > r.x1, c.swapsX) << c.what;
            EXPECT_EQ(r.y0 > r.y1, c.swapsY) << c.what;
            // The art reaches past the bar by its insets on every side.
            EXPECT_LT(std::min(r.x0, r.x1), bar.x0) << c.what;
            EXPECT_GT(std::max(r.y0, r.y1), bar.y1) << c.what;
        }
    }
    // The locked and unlocked arts differ; a mirrored edge shares its art.
    EXPECT_NE(GmSkBarGetArt(0, 0).fileId, GmSkBarGetArt(1, 0).fileId);
    EXPECT_EQ(GmSkBarGetArt(0, 0).fileId, GmSkBarGetArt(0, 3).fileId);
    EXPECT_EQ(GmSkBarGetArt(1, 1).fileId, GmSkBarGetArt(1, 2).fileId);
    EXPECT_NE(GmSkBarGetArt(1, 0).fileId, GmSkBarGetArt(1, 1).fileId);
}

TEST_F(GmSkSlotTest, MovingTheBarUpTurnsItToTheUpperEdge) {
    EXPECT_EQ(GmSkBarGetMode(m_bar).edge, 0u);
    EXPECT_EQ(GmSkBarGetMode(m_bar).type, 1u) << "made in an outpost: unlocked";
    FrameSetRect(FrameGetParent(m_bar), {0, 600}, {400, 100});
    Pass();
    EXPECT_EQ(GmSkBarGetMode(m_bar).edge, 3u);
    EXPECT_TRUE(GmSkBarGetArt(1, 3).mirror & 2) << "drawn mirrored top to bottom";
    // Made in a game map, a bar is locked; the type stays as it was made.
    fake.mapKind = MISSION_MAP_GAME;
    const FrameId locked = Make(FrameGetParent(m_bar), GmSkBarProc, 0, 7, {0, 0}, {400, 50});
    EXPECT_EQ(GmSkBarGetMode(locked).type, 0u);
    fake.mapKind = MISSION_MAP_OUTPOST;
    Pass();
    EXPECT_EQ(GmSkBarGetMode(locked).type, 0u);
}

bool s_gamepad = false;

TEST_F(GmSkSlotTest, GamepadInputSplitsTheBarWithTwoHintsAndAGap) {
    GmSkBarSetGamepadQuery([] { return s_gamepad; });
    s_gamepad = true;
    FrameBroadcastSys(FRAME_MSG_GAMEPAD_MODE, nullptr, nullptr);
    Pass();
    const FrameId hint1 = FrameGetChild(m_bar, GM_SK_BAR_CODE_HINT_1), hint2 = FrameGetChild(m_bar, GM_SK_BAR_CODE_HINT_2);
    ASSERT_NE(hint1, 0u);
    ASSERT_NE(hint2, 0u);
    // One row of 400 x 50: (400 - 6) / 8 a slot, and the fifth slot 6 further right.
    const MathRect s3 = FrameGetOuterRect(Slot(3)), s4 = FrameGetOuterRect(Slot(4));
    EXPECT_FLOAT_EQ(s3.x1 - s3.x0, 394.0f / 8);
    EXPECT_FLOAT_EQ(s4.x0 - s3.x1, GM_SK_BAR_GAMEPAD_GAP);
    EXPECT_FLOAT_EQ(FrameGetOuterRect(hint2).x0, s4.x0) << "the second hint over the fifth slot";
    EXPECT_FLOAT_EQ(FrameGetOuterRect(hint1).x0, FrameGetOuterRect(Slot(0)).x0);
    s_gamepad = false;
    FrameBroadcastSys(FRAME_MSG_GAMEPAD_MODE, nullptr, nullptr);
    Pass();
    EXPECT_EQ(FrameGetChild(m_bar, GM_SK_BAR_CODE_HINT_1), 0u);
    EXPECT_EQ(FrameGetChild(m_bar, GM_SK_BAR_CODE_HINT_2), 0u);
    EXPECT_FLOAT_EQ(FrameGetOuterRect(Slot(4)).x0, FrameGetOuterRect(Slot(3)).x1) << "no gap";
    GmSkBarSetGamepadQuery(nullptr);
}

TEST_F(GmSkSlotTest, TheSlotsShowTheAgentsHotkeysAndFollowTheBar) {
    EXPECT_EQ(Shown(0), m_skill);
    EXPECT_EQ(Shown(1), 0u);
    // An empty slot: no recharge, no adrenaline fill, allowed, no hotkey
    // label outside a use-on-click bar.
    const GmCtlSkImageState empty = GmCtlSkImageGetState(FrameGetChild(Slot(1), GM_SK_SLOT_CODE_IMAGE));
    EXPECT_EQ(empty.recharge[0], 0.0f);
    EXPECT_EQ(empty.recharge[1], 0.0f);
    EXPECT_EQ(empty.fill, 0.0f);
    EXPECT_EQ(empty.hotkey, 0u);
    EXPECT_EQ(empty.agent, kPlayer);
    // The bar's slots stand in one row from the left, 50 units each.
    const MathRect r = FrameGetOuterRect(Slot(2));
    EXPECT_FLOAT_EQ(r.x1 - r.x0, 50);
    fake.bar[3][0] = m_other;
    EXPECT_EQ(Shown(3), 0u) << "nothing changes before the bar's broadcast";
    CharMsgAgent other = {kOther};
    FrameBroadcast(CHAR_MSG_SKILL_BAR, &other, nullptr);
    EXPECT_EQ(Shown(3), 0u) << "another agent's bar";
    CharMsgAgent own = {kPlayer};
    FrameBroadcast(CHAR_MSG_SKILL_BAR, &own, nullptr);
    EXPECT_EQ(Shown(3), m_other);
}

// The pointer over a slot lights it only while it holds a skill; leaving
// puts the light out.
TEST_F(GmSkSlotTest, ThePointerLightsOnlyASlotWithASkill) {
    struct Case {
        uint32_t hotkey;
        bool lit;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        FrameSendSys(Slot(c.hotkey), FRAME_MSG_MOUSE_OVER, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        EXPECT_EQ(FrameGetChild(Image(Slot(c.hotkey)), GM_CTL_SK_CHILD_HOVER) != 0, c.lit) << c.hotkey;
        FrameSendSys(Slot(c.hotkey), FRAME_MSG_MOUSE_OVER, nullptr, nullptr);
        EXPECT_EQ(FrameGetChild(Image(Slot(c.hotkey)), GM_CTL_SK_CHILD_HOVER), 0u) << c.hotkey;
    }
}

// The heads-up bar learns the controlled agent as the game view tells its
// elements: a record whose first word is the agent.
TEST_F(GmSkSlotTest, TheHeadsUpBarTakesTheAgentFromTheViewsRecord) {
    const FrameId parent = MakeParent({0, 200}, {600, 64});
    const FrameId hud = Make(parent, GmSkBarHudProc, GM_SK_SLOT_STYLE_USE_ON_CLICK, GM_SK_BAR_HUD_CODE, {0, 0},
                             {600, 64});
    uint32_t words[4] = {kPlayer, 0, 0, 0};
    FrameSend(hud, GM_SK_BAR_MSG_SET_AGENT, words, nullptr);
    Pass();
    const GmCtlSkImageState state = GmCtlSkImageGetState(Image(FrameGetChild(hud, 0)));
    EXPECT_EQ(state.agent, kPlayer);
    EXPECT_EQ(state.skill, m_skill);
    EXPECT_EQ(state.hotkey, GM_SK_SLOT_KEY_ACTION_FIRST) << "the controlled character's key label";
    // 600 x 64: one row of 64-unit slots.
    const MathRect r = FrameGetOuterRect(FrameGetChild(hud, 7));
    EXPECT_FLOAT_EQ(r.x1 - r.x0, 64);
    EXPECT_FLOAT_EQ(r.x0, 7 * 64);
    FrameSend(hud, GM_SK_BAR_MSG_SET_AGENT, nullptr, nullptr);
    EXPECT_EQ(GmCtlSkImageGetState(Image(FrameGetChild(hud, 0))).skill, 0u) << "no record: no agent";
}

// What a skill dragged over a slot does, by where it comes from and the
// map: the drop result the slot answers and the request a drop makes.
TEST_F(GmSkSlotTest, DragsOverASlotByTheirSourceAndTheMap) {
    fake.bar[4][0] = m_other;
    CharMsgAgent own = {kPlayer};
    FrameBroadcast(CHAR_MSG_SKILL_BAR, &own, nullptr);
    struct Case {
        const char* what;
        uint32_t mapKind;
        GmCtlSkDragData drag;
        uint32_t hotkey;
        int32_t result;
        std::vector<std::string> requests;  // after a drop
    };
    const std::string skill = std::to_string(m_skill), other = std::to_string(m_other);
    const Case cases[] = {
        {"a list skill in an outpost", MISSION_MAP_OUTPOST, {m_other, kPlayer, GM_SK_SLOT_FROM_LIST}, 2,
         GM_SK_DROP_TAKEN, {"set 100 4 0 0", "set 100 2 " + other + " 0"}},
        {"a list skill in a game map", MISSION_MAP_GAME, {m_other, kPlayer, GM_SK_SLOT_FROM_LIST}, 2,
         GM_SK_DROP_REFUSED, {}},
        {"a bar skill to an empty hotkey in a game map", MISSION_MAP_GAME, {m_skill, kPlayer, 0}, 5,
         GM_SK_DROP_TAKEN, {"swap 100 0 5"}},
        {"a bar skill onto another in an outpost", MISSION_MAP_OUTPOST, {m_skill, kPlayer, 0}, 4,
         GM_SK_DROP_TAKEN, {"swap 100 0 4"}},
        {"a bar skill onto the same skill", MISSION_MAP_OUTPOST, {m_other, kPlayer, 0}, 4, GM_SK_DROP_REFUSED, {}},
        {"another agent's skill", MISSION_MAP_OUTPOST, {m_skill, kOther, 0}, 5, GM_SK_DROP_REFUSED, {}},
        {"a bar skill whose hotkey changed meanwhile", MISSION_MAP_OUTPOST, {m_other, kPlayer, 1}, 5,
         GM_SK_DROP_TAKEN, {}},
    };
    for (const Case& c : cases) {
        fake.mapKind = c.mapKind;
        EXPECT_EQ(Over(c.hotkey, c.drag), c.result) << c.what;
        // The router drops only what the slot takes.
        if (c.result != GM_SK_DROP_REFUSED)
            Drop(c.hotkey, c.drag);
        EXPECT_EQ(Requests(), c.requests) << c.what;
    }
}

// A press on a slot holding a skill drags it, in any map, with the drag
// data of the bar's hotkey; thrown away (drop result 5) it empties its
// hotkey, dropped elsewhere it does not. An empty slot does nothing.
TEST_F(GmSkSlotTest, ASlotsOwnSkillIsDraggedAndCanBeThrownAway) {
    for (uint32_t kind : {uint32_t(MISSION_MAP_OUTPOST), uint32_t(MISSION_MAP_GAME)}) {
        fake.mapKind = kind;
        MouseDown(Slot(1), 5, 5);
        EXPECT_FALSE(FrameIsDragActive()) << "an empty slot";
        MouseDown(Slot(0), 5, 5);
        ASSERT_TRUE(FrameIsDragActive());
        EXPECT_EQ(FrameGetDragSource(), Slot(0));
        FrameDragCancel();
        EXPECT_TRUE(Requests().empty()) << "a drag that ends without a drop changes nothing";
    }
    const GmCtlSkDragData drag = {m_skill, kPlayer, 0};
    FrameDragRec end = {0, 0, MOUSE_OP_DRAG_SKILL, &drag, GM_SK_DROP_TAKEN, nullptr, 0, 0};
    FrameSendSys(Slot(0), FRAME_MSG_DRAG_END, &end, nullptr);
    EXPECT_TRUE(Requests().empty()) << "taken by another slot, which swaps";
    end.result = GM_SK_DROP_THROWN_AWAY;
    FrameSendSys(Slot(0), FRAME_MSG_DRAG_END, &end, nullptr);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"set 100 0 0 0"}));
}

// A left press on a hero's slot that a click uses, by the map, the
// hotkey's activation and the hero toggle key: the first rule that applies
// makes the only request.
TEST_F(GmSkSlotTest, APressOnAHerosSlotUsesCancelsOrTogglesItsSkill) {
    fake.heroBar[3] = m_other;
    BarChanged(kHero);
    struct Case {
        const char* what;
        uint32_t mapKind, hotkey;
        bool activating, toggleKey;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {"used on the target in a game map", MISSION_MAP_GAME, 3, false, false, {"hero use 200 3"}},
        {"cancelled while activating", MISSION_MAP_GAME, 3, true, false, {"hero cancel 200 3"}},
        {"the toggle key only toggles", MISSION_MAP_GAME, 3, false, true, {"hero toggle 200 3"}},
        {"the toggle key while activating", MISSION_MAP_GAME, 3, true, true, {"hero toggle 200 3"}},
        {"the toggle key in an outpost", MISSION_MAP_OUTPOST, 3, false, true, {"hero toggle 200 3"}},
        {"an empty hotkey with the toggle key", MISSION_MAP_GAME, 4, false, true, {}},
        {"an empty hotkey", MISSION_MAP_GAME, 4, false, false, {}},
    };
    for (const Case& c : cases) {
        fake.mapKind = c.mapKind;
        fake.activating = c.activating;
        fake.toggleKey = c.toggleKey;
        MouseDown(HeroSlot(c.hotkey), 5, 5);
        EXPECT_FALSE(FrameIsDragActive()) << c.what;
        EXPECT_EQ(Requests(), c.requests) << c.what;
    }
    // The player's own slot of a bar without use on click drags; a right
    // press does nothing.
    fake.mapKind = MISSION_MAP_GAME;
    MouseDown(Slot(0), 5, 5, 1);
    EXPECT_FALSE(FrameIsDragActive());
    EXPECT_TRUE(Requests().empty());
}

// A click uses the controlled character's hotkey in a game map; a bar that
// still shows another agent (the server gave the player another character)
// uses nothing.
TEST_F(GmSkSlotTest, AClickUsesOnlyTheControlledCharactersHotkey) {
    fake.mapKind = MISSION_MAP_GAME;
    const FrameId parent = MakeParent({0, 200}, {400, 50});
    const FrameId bar = Make(parent, GmSkBarProc, GM_SK_SLOT_STYLE_USE_ON_CLICK | GM_SK_BAR_STYLE_SINGLE_ROW, 3,
                             {0, 0}, {400, 50});
    for (const uint32_t agent : {kPlayer, kOther}) {
        FrameSend(bar, GM_SK_BAR_MSG_SET_AGENT, reinterpret_cast<void*>(uintptr_t(agent)), nullptr);
        ASSERT_EQ(GmCtlSkImageGetState(Image(FrameGetChild(bar, 0))).skill, m_skill) << agent;
        MouseDown(FrameGetChild(bar, 0), 5, 5);
        EXPECT_FALSE(FrameIsDragActive()) << agent;
        EXPECT_EQ(Requests(), agent == kPlayer ? std::vector<std::string>{"use 100 0"} : std::vector<std::string>{})
            << agent;
    }
}

// The bar's broadcast flashes a slot only in a game map, and only when its
// hotkey gained a skill it did not hold.
TEST_F(GmSkSlotTest, ANewSkillFlashesOnlyInAGameMap) {
    struct Case {
        const char* what;
        uint32_t mapKind;
        uint32_t before, after;  // 0 empty, 1 m_skill, 2 m_other
        bool flashes;
    };
    const Case cases[] = {
        {"a new skill in a game map", MISSION_MAP_GAME, 0, 1, true},
        {"another skill in a game map", MISSION_MAP_GAME, 1, 2, true},
        {"the same skill again", MISSION_MAP_GAME, 1, 1, false},
        {"the skill taken away", MISSION_MAP_GAME, 1, 0, false},
        {"a new skill in an outpost", MISSION_MAP_OUTPOST, 0, 1, false},
        {"another skill in an outpost", MISSION_MAP_OUTPOST, 1, 2, false},
    };
    const uint32_t skills[] = {0, m_skill, m_other};
    const FrameId image = Image(Slot(6));
    for (const Case& c : cases) {
        fake.mapKind = MISSION_MAP_OUTPOST;
        fake.bar[6][0] = skills[c.before];
        BarChanged(kPlayer);
        if (const FrameId flash = FrameGetChild(image, GM_CTL_SK_CHILD_FLASH))
            FrameDestroy(flash);
        ASSERT_EQ(FrameGetChild(image, GM_CTL_SK_CHILD_FLASH), 0u) << c.what;
        fake.mapKind = c.mapKind;
        fake.bar[6][0] = skills[c.after];
        BarChanged(kOther);
        EXPECT_EQ(FrameGetChild(image, GM_CTL_SK_CHILD_FLASH), 0u) << c.what << ": another agent's bar";
        BarChanged(kPlayer);
        EXPECT_EQ(FrameGetChild(image, GM_CTL_SK_CHILD_FLASH) != 0, c.flashes) << c.what;
        EXPECT_EQ(Shown(6), skills[c.after]) << c.what;
    }
}

// The tip a slot carries: none while empty; the skill at the agent's rank;
// on a hero's hotkey the hint that follows whether the hotkey is disabled
// for the hero's AI; hidden by the player's preference unless the slot
// always shows its tip.
TEST_F(GmSkSlotTest, TheTipFollowsTheSkillTheHerosAiAndThePreference) {
    TipSkillMsgCreate tip;
    EXPECT_FALSE(Tip(Slot(1), &tip)) << "an empty slot";
    EXPECT_FALSE(FrameHasTooltip(Slot(1)));
    ASSERT_TRUE(Tip(Slot(0), &tip));
    EXPECT_TRUE(FrameHasTooltip(Slot(0)));
    EXPECT_EQ(tip.m_skillId, m_skill);
    EXPECT_EQ(tip.m_tipSkillFlags, 0u);
    EXPECT_EQ(tip.m_powerType, uint32_t(GM_TIP_SKILL_POWER_AGENT));
    EXPECT_EQ(tip.m_agentId, kPlayer);
    // The tip frame is made from the record while the slot is under the
    // pointer.
    FrameSetTooltipOwner(Slot(0));
    EXPECT_NE(FrameGetTooltipFrame(), 0u);
    FrameSetTooltipOwner(0);

    fake.heroBar[2] = m_other;
    BarChanged(kHero);
    ASSERT_TRUE(Tip(HeroSlot(2), &tip));
    EXPECT_EQ(tip.m_agentId, kHero);
    EXPECT_EQ(tip.m_tipSkillFlags, uint32_t(TipSkillMsgCreate::FLAG_SHOW_DISABLE_AI_HINT));
    FrameSetTooltipOwner(HeroSlot(2));
    EXPECT_NE(FrameGetTooltipFrame(), 0u) << "a tip with the hint";
    FrameSetTooltipOwner(0);
    for (bool disabled : {true, false}) {
        fake.aiDisabled = disabled;
        CharMsgHotkeyValue msg = {kHero, 2, disabled ? 1u : 0u};
        FrameBroadcast(CHAR_MSG_HOTKEY_DISABLED, &msg, nullptr);
        ASSERT_TRUE(Tip(HeroSlot(2), &tip));
        EXPECT_EQ(tip.m_tipSkillFlags, uint32_t(disabled ? TipSkillMsgCreate::FLAG_SHOW_ENABLE_AI_HINT
                                                         : TipSkillMsgCreate::FLAG_SHOW_DISABLE_AI_HINT));
    }

    fake.tipsHidden = true;
    PrefChangeMsg pref = {52, 1};
    FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &pref, nullptr);
    EXPECT_FALSE(Tip(Slot(0), &tip)) << "hidden by the preference";
    EXPECT_FALSE(FrameHasTooltip(Slot(0)));
    EXPECT_TRUE(Tip(HeroSlot(2), &tip)) << "a slot that always shows its tip";
    fake.tipsHidden = false;
    pref.value = 0;
    FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &pref, nullptr);
    EXPECT_TRUE(Tip(Slot(0), &tip));

    // A skill id from the server beyond the table shows no tip.
    fake.bar[0][0] = 0xFFFF;
    BarChanged(kPlayer);
    EXPECT_FALSE(Tip(Slot(0), &tip));
    EXPECT_FALSE(FrameHasTooltip(Slot(0)));
}

// The bar's mode places its slots' tips on the side away from the screen
// edge it is docked to; a mode out of range changes nothing.
TEST_F(GmSkSlotTest, TheTipOpensAwayFromTheBarsEdge) {
    struct Case {
        const char* what;
        GmSkSlotMode mode;
        uint32_t anchor, align;
        MathVec2 offset;
    };
    constexpr uint32_t B = FRAME_TIP_BOTTOM, L = FRAME_TIP_LEFT, R = FRAME_TIP_RIGHT, T = FRAME_TIP_TOP;
    const Case cases[] = {
        {"docked left", {1, 0}, R | T, L | T, {18, 0}},
        {"docked right", {2, 1}, L | T, R | T, {-18, 0}},
        {"docked at the top", {3, 0}, B | L, L | T, {0, -18}},
        {"out of range: unchanged", {4, 0}, B | L, L | T, {0, -18}},
        {"type out of range: unchanged", {0, 2}, B | L, L | T, {0, -18}},
        {"docked at the bottom, unlocked", {0, 1}, L | T, B | L, {0, 18}},
        {"docked at the bottom", {0, 0}, L | T, B | L, {0, 18}},
    };
    // The bar told its slots the bottom edge when it made them.
    FrameTipPlacement p = {};
    ASSERT_TRUE(FrameGetTooltipPlacement(Slot(0), &p));
    EXPECT_EQ(p.anchorFlags, L | T);
    EXPECT_EQ(p.alignFlags, B | L);
    EXPECT_EQ(p.offset.y, 18.0f);
    for (const Case& c : cases) {
        FrameSend(Slot(3), GM_SK_SLOT_MSG_SET_MODE, const_cast<GmSkSlotMode*>(&c.mode), nullptr);
        ASSERT_TRUE(FrameGetTooltipPlacement(Slot(3), &p)) << c.what;
        EXPECT_EQ(p.anchorFlags, c.anchor) << c.what;
        EXPECT_EQ(p.alignFlags, c.align) << c.what;
        EXPECT_EQ(p.offset.x, c.offset.x) << c.what;
        EXPECT_EQ(p.offset.y, c.offset.y) << c.what;
    }
}

// A hint pointing at a hotkey of the skill bar (ids 6 to 13) flashes that
// hotkey's skill on the controlled character's bar only.
TEST_F(GmSkSlotTest, AHintAtAHotkeyFlashesItOnTheControlledCharactersBar) {
    struct Case {
        const char* what;
        uint32_t hint;
        bool heroBar;
        uint32_t hotkey;
        bool flashes;
    };
    const Case cases[] = {
        {"hotkey 0's hint", GM_HINT_SKILL_HOTKEY_FIRST, false, 0, true},
        {"hotkey 7's hint", GM_HINT_SKILL_HOTKEY_FIRST + 7, false, 7, true},
        {"another hotkey's hint", GM_HINT_SKILL_HOTKEY_FIRST + 1, false, 0, false},
        {"a hint below the bar's", GM_HINT_SKILL_HOTKEY_FIRST - 1, false, 0, false},
        {"a hint past the bar's", GM_HINT_SKILL_HOTKEY_FIRST + 8, false, 7, false},
        {"a hero's bar", GM_HINT_SKILL_HOTKEY_FIRST, true, 0, false},
    };
    for (const Case& c : cases) {
        const FrameId image = Image(c.heroBar ? HeroSlot(c.hotkey) : Slot(c.hotkey));
        if (const FrameId flash = FrameGetChild(image, GM_CTL_SK_CHILD_FLASH))
            FrameDestroy(flash);
        uint32_t id = c.hint;
        FrameBroadcast(GM_MSG_HINT_SHOWN, &id, nullptr);
        EXPECT_EQ(FrameGetChild(image, GM_CTL_SK_CHILD_FLASH) != 0, c.flashes) << c.what;
    }
    FrameBroadcast(GM_MSG_HINT_SHOWN, nullptr, nullptr);  // no id: nothing
}

// A slot's tip is the skill tooltip made from the slot's record: the name,
// and on a hero's hotkey the hint naming the key of the hint's action
// (bound to a key and bound to none) as every skill tooltip names it.
TEST_F(GmSkSlotTest, ASlotsTipIsTheSkillTooltipNamingTheHintKey) {
    fake.heroBar[2] = m_other;
    BarChanged(kHero);
    TipSkillMsgCreate record;
    ASSERT_TRUE(Tip(HeroSlot(2), &record));
    ASSERT_EQ(record.m_tipSkillFlags, uint32_t(TipSkillMsgCreate::FLAG_SHOW_DISABLE_AI_HINT));
    uint32_t keys[CONST_KEY_BINDINGS];
    FrameGetKeyRemapTable(CONST_KEY_BINDINGS, keys);
    uint32_t unbound[CONST_KEY_BINDINGS];
    for (uint32_t i = 0; i < CONST_KEY_BINDINGS; ++i)
        unbound[i] = keys[i] == GM_TIP_SKILL_HINT_ACTION ? 0 : keys[i];
    uint32_t boundToQ[CONST_KEY_BINDINGS];
    std::copy(unbound, unbound + CONST_KEY_BINDINGS, boundToQ);
    boundToQ[KEY_Q] = GM_TIP_SKILL_HINT_ACTION;
    const auto coded = [](FrameId text) {
        const std::u16string s = text ? CtlTextMlGetCodedText(text) : std::u16string();
        return s.substr(0, s.find(u'\0'));
    };
    for (const uint32_t* table : {unbound, boundToQ}) {
        const char* what = table == unbound ? "no key bound" : "bound to Q";
        FrameSetKeyRemapTable(CONST_KEY_BINDINGS, table);
        const TextCodedString description = GmTipSkillGetDescription(record, GmTipSkillHintKeyName());
        const TextCodedString name = TextEncodeId(ConstSkillGetData(m_other)->nameTextId);
        FrameSetTooltipOwner(HeroSlot(2));
        const FrameId tip = FrameGetTooltipFrame();
        EXPECT_NE(tip, 0u) << what;
        EXPECT_EQ(coded(tip ? FrameGetChild(tip, GM_TIP_SKILL_CHILD_NAME) : 0),
                  std::u16string(name, TextCodedLength(name)))
            << what;
        EXPECT_EQ(coded(tip ? FrameGetChild(tip, GM_TIP_SKILL_CHILD_DESCRIPTION) : 0),
                  std::u16string(description, TextCodedLength(description)))
            << what;
        FrameSetTooltipOwner(0);
    }
    FrameSetKeyRemapTable(CONST_KEY_BINDINGS, keys);
}

TEST(GmCtlSkDragCursor, TheRefusedPointerOverAPlaceThatTakesNothing) {
    EXPECT_EQ(GmCtlSkDragCursor(GM_SK_DROP_REFUSED), 8957u);
    EXPECT_EQ(GmCtlSkDragCursor(GM_SK_DROP_TAKEN), 9075u);
    EXPECT_EQ(GmCtlSkDragCursor(GM_SK_DROP_THROWN_AWAY), 9075u);
}

}  // namespace
