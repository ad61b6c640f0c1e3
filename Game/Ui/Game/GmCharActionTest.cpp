// The character action button: opening and closing its menu, tracking a
// drag from the press, choosing by release or click, the name in the texts.
#include "Game/Ui/Game/GmCharAction.h"

#include <gtest/gtest.h>

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/UiTextTestUtil.h"

namespace {

// Drives real buttons through mouse messages and checks the menu, the highlight and the notices
// that reach the parent. Every button is made under one parent, which TearDown destroys before the
// base class cleans up. Tests that need item positions call Settle after the press, because
// ItemCentre and the hit test read the sizes that layout gives. Chosen keeps only the notices
// starting with "10:", so "10:2" stands for action 2.
class GmCharActionTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {400, 400});
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        CtlTest::TearDown();
    }
    FrameId Button(uint32_t mask, const char16_t* name = u"Wren") {
        // A local is enough, as the button copies mask and name while it is being created.
        const GmCharActionCreate create = {mask, name};
        const FrameId button = Make(m_parent, GmCharActionProc, 0, m_nextCode++, {100, 300}, {40, 40}, uintptr_t(&create));
        return button;
    }
    // The centre of an action's item in the button's client space.
    MathVec2 ItemCentre(FrameId button, uint32_t action) {
        const FrameId item = CtlFrameListGetItemFrameId(GmCharActionGetMenu(button), action);
        const MathRect r = FrameGetClientRect(item);
        return FrameMapPoint(item, {(r.x1 - r.x0) / 2, (r.y1 - r.y0) / 2}, button);
    }
    std::vector<std::string> Chosen() {
        std::vector<std::string> chosen;
        for (const std::string& notice : TakeNotices())
            if (notice.rfind("10:", 0) == 0)
                chosen.push_back(notice);
        return chosen;
    }
    // Lets the menu's texts decode and the menu lay out by their sizes.
    void Settle() {
        m_texts.Decode(TextEncodeId(GmCharActionText(0)));
        Pass();
        Pass();
    }
    UiTestTexts m_texts;
    FrameId m_parent = 0;
};

TEST_F(GmCharActionTest, AMaskWithoutActionsOpensNoMenu) {
    // 0xC0 sets only bits 6 and 7, which the button masks away, so it behaves like 0.
    for (uint32_t mask : {0u, 0xC0u}) {
        const FrameId button = Button(mask);
        MouseDown(button, 5, 5);
        EXPECT_EQ(GmCharActionGetMenu(button), 0u) << mask;
        FrameDestroy(button);
    }
}

TEST_F(GmCharActionTest, PressingAgainClosesTheMenu) {
    const FrameId button = Button(0x3f);
    MouseDown(button, 5, 5);
    const FrameId menu = GmCharActionGetMenu(button);
    ASSERT_NE(menu, 0u);
    for (uint32_t action = 0; action < CHAR_ACTIONS; ++action)
        EXPECT_NE(CtlFrameListGetItemFrameId(menu, action), 0u);
    // A release at the press point has not tracked, so the menu survives it and the second press
    // is what closes it.
    MouseUp(button, 5, 5);
    MouseDown(button, 5, 5);
    EXPECT_EQ(GmCharActionGetMenu(button), 0u);
}

TEST_F(GmCharActionTest, ASmallMoveHighlightsNothingAndItsReleaseChoosesNothing) {
    const FrameId button = Button(0x05);
    MouseDown(button, 5, 5);
    Settle();
    // The move is (2, 2), whose square sum 8 stays below 16.
    MouseMove(button, 7, 7, true);  // less than 4 units away
    EXPECT_EQ(GmCharActionGetHovered(button), CHAR_ACTION_NONE);
    MouseUp(button, 7, 7);
    EXPECT_TRUE(Chosen().empty());
    EXPECT_NE(GmCharActionGetMenu(button), 0u);
}

TEST_F(GmCharActionTest, DraggingOntoAnActionAndReleasingChoosesIt) {
    const FrameId button = Button(0x05);
    MouseDown(button, 5, 5);
    Settle();
    // Mask 0x05 offers actions 0 and 2, so the second item in the list is looked up by its action,
    // 2, and not by its position.
    const MathVec2 second = ItemCentre(button, 2);
    MouseMove(button, second.x, second.y, true);
    EXPECT_EQ(GmCharActionGetHovered(button), 2u);
    MouseUp(button, second.x, second.y);
    EXPECT_EQ(Chosen(), (std::vector<std::string>{"10:2"}));
    EXPECT_EQ(GmCharActionGetMenu(button), 0u);
}

TEST_F(GmCharActionTest, AReleaseOutsideEveryItemKeepsTheMenu) {
    const FrameId button = Button(0x05);
    MouseDown(button, 5, 5);
    Settle();
    // Far enough to start tracking but over no item, so the release has a drag to end and still
    // nothing to choose.
    MouseMove(button, 300, -300, true);
    EXPECT_EQ(GmCharActionGetHovered(button), CHAR_ACTION_NONE);
    MouseUp(button, 300, -300);
    EXPECT_TRUE(Chosen().empty());
    EXPECT_NE(GmCharActionGetMenu(button), 0u);
    // A click on an item of the open menu chooses it.
    const FrameId item = CtlFrameListGetItemFrameId(GmCharActionGetMenu(button), 0);
    // Sent to the item, not the button: this takes the path through the item's notification and
    // Button::OnNotify.
    MouseUp(item, 1, 1);
    EXPECT_EQ(Chosen(), (std::vector<std::string>{"10:0"}));
}

TEST_F(GmCharActionTest, ALongNameIsCutToNineteenCharactersInTheTexts) {
    // Of these 25 letters, A to S are the 19 that are kept.
    const FrameId button = Button(0x01, u"ABCDEFGHIJKLMNOPQRSTUVWXY");
    MouseDown(button, 5, 5);
    const FrameId item = CtlFrameListGetItemFrameId(GmCharActionGetMenu(button), 0);
    // Compares the coded text, which is set when the item is created, so this test needs no
    // Settle.
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(item, 0)),
              std::u16string(TextEncode(GmCharActionText(0), {TextParam::Str(TEXT_PARAM_LITERAL1, u"ABCDEFGHIJKLMNOPQRS")})));
}

}  // namespace
