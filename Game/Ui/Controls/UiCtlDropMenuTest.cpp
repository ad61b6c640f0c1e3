// The drop menu and its toggle-slot button: the list opens when the button
// toggles on and asks the parent for entries, a chosen entry closes it and
// reports its value, a click on the button while open closes it without
// opening it again that frame, disabling closes it; the slot's toggles,
// highlight and size.
#include "Game/Ui/Controls/UiCtlDropMenu.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlToggleSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Seen {
    unsigned fills = 0;
    std::vector<uintptr_t> chosen;
    bool addOnFill = true;
};
Seen* s_seen = nullptr;

// The parent adds three entries (the middle one disabled) when asked.
int32_t ParentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY && data && s_seen) {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec->notifyId == UI_CTL_DROP_MENU_NOTIFY_FILL) {
            ++s_seen->fills;
            if (s_seen->addOnFill) {
                for (uintptr_t value : {11u, 22u, 33u}) {
                    const UiCtlDropMenuItem item = {value, {nullptr, nullptr, 0, TextEncodeId(100 + value)}};
                    UiCtlDropMenuAddEntry(rec->childFrameId, item, value != 22);
                }
                FrameSend(rec->childFrameId, UI_CTL_DROP_MENU_MSG_ADD_SEPARATOR, nullptr, nullptr);
            }
        } else if (rec->notifyId == UI_CTL_DROP_MENU_NOTIFY_CHOSEN) {
            s_seen->chosen.push_back(rec->param);
        }
    }
    return FrameCallBase(hdr, data, out);
}

// The paint requests a toggle slot makes of the classes above it.
std::vector<uint32_t>* s_paints = nullptr;
int32_t PaintSpyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Kind 0 is the frame system's own content fill.
    if (hdr.msgId == FRAME_MSG_PAINT && data && s_paints && static_cast<const FramePaintRec*>(data)->kind)
        s_paints->push_back(static_cast<const FramePaintRec*>(data)->kind);
    return FrameCallBase(hdr, data, out);
}

class UiCtlDropMenuTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_seen = &m_seen;
        m_parent = MakeParent({0, 0}, {800, 600});
        FrameSubclass(m_parent, ParentProc, 0);
        static const UiCtlDropMenuCreate create = {nullptr, 5};
        m_menu = Make(m_parent, UiCtlDropMenuProc, 0x300, 4, {100, 400}, {24, 24}, uintptr_t(&create));
        m_button = UiCtlDropMenuGetButton(m_menu);
        Pass();
    }
    void TearDown() override {
        s_seen = nullptr;
        CtlTest::TearDown();
    }
    FrameId ListFrame() { return FrameGetChild(m_menu, UI_CTL_DROP_MENU_CODE_LIST); }
    std::vector<FrameId> Items() {
        std::vector<FrameId> items;
        for (FrameId child = FrameGetRelative(ListFrame(), FRAME_REL_FIRST_CHILD, 0); child;
             child = FrameGetRelative(ListFrame(), FRAME_REL_NEXT_CHILD, child))
            items.push_back(child);
        return items;
    }
    void ClickButton() { MouseDown(m_button, 12, 12); }
    // The frame's next pre-render pass.
    void NextFrame() { FrameBroadcastSys(FRAME_MSG_PRE_RENDER, nullptr, nullptr); }

    TestDefaultArchive m_archive;
    Seen m_seen;
    FrameId m_parent = 0, m_menu = 0, m_button = 0;
};

TEST_F(UiCtlDropMenuTest, OpensAsksForEntriesAndReportsTheChosenOne) {
    EXPECT_FALSE(UiCtlDropMenuIsOpen(m_menu));
    ClickButton();
    ASSERT_TRUE(UiCtlDropMenuIsOpen(m_menu));
    EXPECT_TRUE(UiCtlToggleSlotIsToggled(m_button));
    EXPECT_EQ(m_seen.fills, 1u);
    const std::vector<FrameId> items = Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(FrameGetUserData(items[0]), 11u);
    EXPECT_FALSE(FrameIsEnabled(items[1])) << "added disabled";
    FrameNotify(items[2], UI_CTL_DROP_MENU_ENTRY_NOTIFY_CHOSEN, 0, nullptr);
    EXPECT_EQ(m_seen.chosen, (std::vector<uintptr_t>{33}));
    EXPECT_FALSE(UiCtlDropMenuIsOpen(m_menu));
    EXPECT_FALSE(UiCtlToggleSlotIsToggled(m_button));
    // The next frame the button opens the list again.
    NextFrame();
    ClickButton();
    EXPECT_TRUE(UiCtlDropMenuIsOpen(m_menu));
    EXPECT_EQ(m_seen.fills, 2u);
}

TEST_F(UiCtlDropMenuTest, AClickWhileOpenClosesWithoutReopening) {
    ClickButton();
    ASSERT_TRUE(UiCtlDropMenuIsOpen(m_menu));
    ClickButton();  // toggles off: the list goes
    EXPECT_FALSE(UiCtlDropMenuIsOpen(m_menu));
    EXPECT_FALSE(UiCtlToggleSlotIsToggled(m_button));
    // The list closed by something else this frame, then the click arrives:
    // it does not open the list again.
    NextFrame();
    ClickButton();
    ASSERT_TRUE(UiCtlDropMenuIsOpen(m_menu));
    FrameDestroy(ListFrame());
    ClickButton();
    EXPECT_FALSE(UiCtlDropMenuIsOpen(m_menu));
    EXPECT_FALSE(UiCtlToggleSlotIsToggled(m_button));
    EXPECT_EQ(m_seen.fills, 2u);
    NextFrame();
    ClickButton();
    EXPECT_TRUE(UiCtlDropMenuIsOpen(m_menu));
}

TEST_F(UiCtlDropMenuTest, AGamepadClickGivesTheListTheGamepad) {
    FrameMouseRec click = {0, FRAME_CLICK_GAMEPAD, 12, 12, 1, 1, 0};
    FrameSendSys(m_button, FRAME_MSG_MOUSE_DOWN, &click, nullptr);
    ASSERT_TRUE(UiCtlDropMenuIsOpen(m_menu));
    EXPECT_EQ(FrameGetGamepadFocus(), ListFrame());
}

TEST_F(UiCtlDropMenuTest, DisablingClosesTheListAndRefillAsksAgain) {
    ClickButton();
    ASSERT_TRUE(UiCtlDropMenuIsOpen(m_menu));
    FrameSend(m_menu, UI_CTL_DROP_MENU_MSG_REFILL, nullptr, nullptr);
    EXPECT_EQ(m_seen.fills, 2u);
    EXPECT_EQ(Items().size(), 4u) << "the old entries went first";
    FrameEnable(m_menu, false);
    EXPECT_FALSE(UiCtlDropMenuIsOpen(m_menu));
    EXPECT_FALSE(FrameIsEnabled(m_button));
    // Entries while closed are dropped.
    const UiCtlDropMenuItem item = {1, {nullptr, nullptr, 0, nullptr}};
    UiCtlDropMenuAddEntry(m_menu, item);
    EXPECT_FALSE(UiCtlDropMenuIsOpen(m_menu));
}

TEST_F(UiCtlDropMenuTest, TheToggleSlot) {
    const FrameId slot = Make(m_parent, UiCtlToggleSlotProc, 0x300, 9, {300, 300}, {24, 24}, 7);
    const FrameId still =
        Make(m_parent, UiCtlToggleSlotProc, 0x300 | UI_CTL_TOGGLE_SLOT_STYLE_STATIC, 10, {300, 200}, {24, 24});
    Pass();
    TakeNotices();
    MouseDown(slot, 5, 5);
    EXPECT_TRUE(UiCtlToggleSlotIsToggled(slot));
    MouseDown(slot, 5, 5, 1);  // another button does nothing
    EXPECT_TRUE(UiCtlToggleSlotIsToggled(slot));
    MouseDown(slot, 5, 5);
    EXPECT_FALSE(UiCtlToggleSlotIsToggled(slot));
    std::vector<uint32_t> ids;
    for (const CtlNotice& n : m_notices)
        if (n.child == slot)
            ids.push_back(n.notifyId);
    EXPECT_EQ(ids, (std::vector<uint32_t>{UI_CTL_TOGGLE_SLOT_NOTIFY_ON, UI_CTL_TOGGLE_SLOT_NOTIFY_OFF}));
    FrameSend(slot, UI_CTL_TOGGLE_SLOT_MSG_SET_TOGGLED, reinterpret_cast<void*>(1), nullptr);
    EXPECT_TRUE(UiCtlToggleSlotIsToggled(slot));
    FrameSend(slot, UI_CTL_TOGGLE_SLOT_MSG_SET_HIGHLIGHT, reinterpret_cast<void*>(1), nullptr);
    EXPECT_TRUE(UiCtlToggleSlotIsHighlighted(slot));
    EXPECT_FLOAT_EQ(FrameMeasure(slot, {100, 100}).x, 24.0f);
    EXPECT_FLOAT_EQ(FrameMeasure(slot, {100, 10}).y, 10.0f);
    // The slot asks for its background, its value and, lit while off, its
    // highlight; the static slot for no background.
    std::vector<uint32_t> paints;
    s_paints = &paints;
    FrameSubclass(slot, PaintSpyProc, 0);
    FrameSubclass(still, PaintSpyProc, 0);
    FrameSend(slot, UI_CTL_TOGGLE_SLOT_MSG_SET_TOGGLED, nullptr, nullptr);
    FrameInvalidate(still);
    Pass();
    s_paints = nullptr;
    EXPECT_EQ(paints, (std::vector<uint32_t>{UI_CTL_TOGGLE_SLOT_PAINT_OFF, UI_CTL_TOGGLE_SLOT_PAINT_VALUE_OFF,
                                             UI_CTL_TOGGLE_SLOT_PAINT_HIGHLIGHT, UI_CTL_TOGGLE_SLOT_PAINT_VALUE_OFF}));
    // The static slot ignores the mouse.
    EXPECT_NE(FrameGetMouseFlags(slot), 0u);
    EXPECT_EQ(FrameGetMouseFlags(still), 0u);
}

}  // namespace
