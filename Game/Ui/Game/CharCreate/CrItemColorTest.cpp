/*
 * Runs the colour panel inside the creation screen, with a fake context host that records the dye
 * requests. Each test starts in the body step and acts through the child controls or by a
 * broadcast. The results are then read from the context, the recorded requests and the frames'
 * state.
 */
#include "Game/Ui/Game/CharCreate/CrItemColor.h"

#include <gtest/gtest.h>

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Ui/Game/CharCreate/CrPanels.h"
#include "Game/Ui/Game/CharCreate/CrScreenFrameTestUtil.h"
#include "Game/Ui/Game/Controls/GmCtlColorPick.h"

namespace {

// Slot and Colors look the frames up by child code at each call, so no frame id is kept between
// steps.
class CrItemColorTest : public CrScreenFrameTest {
protected:
    void SetUp() override {
        CrScreenFrameTest::SetUp();
        uint32_t own[3] = {host.playerAgent, 1, 0};
        FrameBroadcast(CR_UI_MSG_PROFESSIONS, own, nullptr);
        contextHost.now += 1000;
        // Step 4 is the body step, the one that shows the colour panel.
        GoTo(4);
        Pass();
    }
    FrameId Slot(unsigned k) { return FrameGetChild(Panel(CR_PANEL_ITEM_COLOR), k); }
    FrameId Colors(unsigned k) { return FrameGetChild(Slot(k), CR_COLOR_SLOT_COLORS); }
};

TEST_F(CrItemColorTest, PickersShowTheSlotsDyesAndAPickDyesThePiece) {
    for (unsigned k = 0; k < CR_COLOR_SLOTS; ++k)
        EXPECT_EQ(GmCtlColorPickGetSelection(Colors(k)),
                  CrCreationColorIndex(CrContextGetSlotDye(screen->context, k))) << k;
    // Creating the panel has already set the head's picker. A true flag here would mean that this
    // was taken for a pick.
    EXPECT_FALSE(CrContextIsShowHead(screen->context)) << "showing the dyes is no pick";

    screen->context.equippedItem[2] = 55;  // legs
    // Setting the selection from outside the slot counts as a pick and runs the whole path:
    // picker, slot, panel, context, host.
    GmCtlColorPickSetSelection(Colors(2), 5);
    EXPECT_EQ(CrContextGetSlotDye(screen->context, 2), ConstDyeGetCreationColor(5));
    ASSERT_FALSE(contextHost.dyesSent.empty());
    // The request names the equip slot from CrSlotGetEquipSlot, not the creation slot 2.
    EXPECT_EQ(contextHost.dyesSent.back(), (std::pair<uint32_t, uint32_t>{CrSlotGetEquipSlot(2),
                                                                          ConstDyeGetCreationColor(5)}));
    EXPECT_FALSE(CrContextIsShowHead(screen->context));
}

TEST_F(CrItemColorTest, DyeingTheHeadChecksShowHeadAndTheBoxTogglesIt) {
    const FrameId check = FrameGetChild(Slot(0), CR_COLOR_SLOT_SHOW_HEAD);
    ASSERT_NE(check, 0u);
    EXPECT_EQ(FrameGetChild(Slot(1), CR_COLOR_SLOT_SHOW_HEAD), 0u);
    GmCtlColorPickSetSelection(Colors(0), 3);
    EXPECT_TRUE(CrContextIsShowHead(screen->context));
    EXPECT_TRUE(CtlBtnIsChecked(check));
    // The box is checked by now, so one click clears it and the flag must follow.
    CtlBtnClick(check);
    EXPECT_FALSE(CrContextIsShowHead(screen->context));
}

TEST_F(CrItemColorTest, PointerBrightensItsSlotAndHelmetsWithoutDyeHideTheHeadColours) {
    // Several passes give the quarter-second fades time to finish before opacities are compared.
    for (int i = 0; i < 4; ++i)
        Pass(200);
    EXPECT_FLOAT_EQ(FrameGetOpacity(Slot(0)), 1.0f);
    EXPECT_FLOAT_EQ(FrameGetOpacity(Slot(3)), 0.1f);
    // The pointer is put on the picker, a child of slot 3, which exercises the descendant test in
    // OnHover.
    FrameId frames[2] = {Colors(3), 0};
    FrameBroadcastSys(FRAME_MSG_HOVER_CHANGED, frames, nullptr);
    for (int i = 0; i < 4; ++i)
        Pass(200);
    EXPECT_FLOAT_EQ(FrameGetOpacity(Slot(3)), 1.0f);
    EXPECT_FLOAT_EQ(FrameGetOpacity(Slot(0)), 0.1f);

    EXPECT_TRUE(FrameIsShown(Colors(0)));
    // The item must be nonzero: on a profession change the panel sends an item message just for
    // filled slots, and that message is what hides the picker.
    screen->context.equippedItem[0] = 77;  // the server's starter helmet
    CrContextOnProfession(&screen->context, 6);
    EXPECT_FALSE(FrameIsShown(Colors(0)));
    EXPECT_TRUE(FrameIsShown(Colors(1)));
}

}  // namespace
