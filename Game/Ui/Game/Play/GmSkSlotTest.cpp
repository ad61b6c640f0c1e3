// The skill bar and its slots as controls over a scripted bar: the grid,
// what a dragged skill does on a slot in an outpost and in a game map, a
// slot's own skill dragged away or thrown away, the pointer while a skill
// is dragged, and the slots following the bar's broadcasts.
#include "Game/Ui/Game/Play/GmSkBar.h"
#include "Game/Ui/Game/Play/GmSkSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Char/CharMapKind.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"

namespace {

constexpr uint32_t kPlayer = 100, kOther = 300;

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
    uint32_t mapKind = MISSION_MAP_OUTPOST;
    std::vector<std::string> requests;
};
Fake* f = nullptr;

GmSkSlotWorld World() {
    GmSkSlotWorld w;
    w.getHotkey = [](uint32_t agent, uint32_t hotkey, uint32_t* skill, uint32_t* copy) {
        *skill = agent == kPlayer ? f->bar[hotkey][0] : 0;
        *copy = agent == kPlayer ? f->bar[hotkey][1] : 0;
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
    w.isHero = [](uint32_t) { return false; };
    w.ownedCopies = [](uint32_t) { return 1u; };
    w.mapKind = [] { return f->mapKind; };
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
        Pass();
    }
    void TearDown() override {
        FrameDragCancel();
        GmSkSlotSetWorld(GmSkSlotWorld{});
        f = nullptr;
        CtlTest::TearDown();
    }
    FrameId Slot(uint32_t hotkey) const { return FrameGetChild(m_bar, hotkey); }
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
    FrameId m_bar = 0;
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

TEST(GmCtlSkDragCursor, TheRefusedPointerOverAPlaceThatTakesNothing) {
    EXPECT_EQ(GmCtlSkDragCursor(GM_SK_DROP_REFUSED), 8957u);
    EXPECT_EQ(GmCtlSkDragCursor(GM_SK_DROP_TAKEN), 9075u);
    EXPECT_EQ(GmCtlSkDragCursor(GM_SK_DROP_THROWN_AWAY), 9075u);
}

}  // namespace
