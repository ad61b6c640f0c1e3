// The credits list: a chosen category shows only its rows, and a rolling
// list ends and goes away once it has risen past its height and the frame's.
#include "Game/Ui/Game/Controls/GmCtlCreditsList.h"

#include <gtest/gtest.h>

#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstVisual.h"

namespace {

// Drives the credits list under a clock the tests move by hand, comparing the codes of its items
// with row indexes read straight from the credits table. One test chooses categories by message
// and by drop list notice; the other steps time until the rolling frame is gone.
uint32_t s_now = 0;

class GmCtlCreditsListTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_now = 1000;
        // The lambda has to convert to a plain function pointer and so cannot capture, which is
        // why the time lives outside the fixture.
        GmCtlCreditsListSetClock([] { return s_now; });
        m_parent = MakeParent({0, 0}, {400, 600});
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        GmCtlCreditsListSetClock(nullptr);
        CtlTest::TearDown();
    }
    // Uses the same cursor - 1 numbering as the list's item codes, so both vectors compare
    // directly.
    static std::vector<uint32_t> Rows(uint32_t category) {
        std::vector<uint32_t> rows;
        unsigned cursor = 0;
        while (ConstGroupTextEnum(category, &cursor))
            rows.push_back(cursor - 1);
        return rows;
    }
    static std::vector<uint32_t> Items(FrameId list) {
        std::vector<uint32_t> items;
        uint32_t code = 0;
        for (FrameId item = CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, nullptr, &code); item;
             item = CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_AFTER, code, nullptr, &code))
            items.push_back(code);
        return items;
    }
    FrameId m_parent = 0;
};

TEST_F(GmCtlCreditsListTest, CategoryThreeChosenShowsOnlyItsRows) {
    const FrameId credits =
        Make(m_parent, GmCtlCreditsListProc, GM_CREDITS_STYLE_BROWSE, 1, {0, 0}, {400, 600});
    FrameSend(credits, GM_CREDITS_MSG_SHOW_CATEGORY, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    EXPECT_EQ(Items(GmCtlCreditsListGetList(credits)), Rows(1));
    const FrameId drop = FrameGetChild(credits, GM_CREDITS_CODE_CATEGORY);
    ASSERT_EQ(CtlDropListGetCount(drop), GM_CREDITS_CATEGORIES);
    EXPECT_EQ(CtlDropListGetSelection(drop), 0u);
    // The 2 is an index, so it picks the third entry, category 3.
    FrameNotify(drop, CTL_DROPLIST_NOTIFY_SELECT, 2, nullptr);
    // Without this check an empty list would match an empty category.
    ASSERT_FALSE(Rows(3).empty());
    EXPECT_EQ(Items(GmCtlCreditsListGetList(credits)), Rows(3));
    EXPECT_NE(Rows(3), Rows(1));
}

TEST_F(GmCtlCreditsListTest, ARollingListEndsOnceItHasRisenPastItselfAndTheFrame) {
    const FrameId credits = Make(m_parent, GmCtlCreditsListProc, 0, 1, {0, 0}, {400, 600});
    FrameSend(credits, GM_CREDITS_MSG_SHOW_CATEGORY, reinterpret_cast<void*>(uintptr_t(2)), nullptr);
    Pass();
    const float listHeight = FrameMeasure(GmCtlCreditsListGetList(credits), {400, 0}).y;
    // With a list 200 high this is 800 / 16 * 1000 = 50000 ms.
    const uint32_t endMs = uint32_t((listHeight + 600) / 16 * 1000);
    const uint32_t start = s_now;
    // The loop stops short of the end: for 50000 ms the last step checked is 49900, and the 200 ms
    // added afterwards lead to 50100, clearly past it.
    while (s_now - start + 100 < endMs) {
        s_now += 100;
        Pass();
        ASSERT_TRUE(FrameIsValid(credits)) << s_now - start;
    }
    s_now += 200;
    Pass();
    EXPECT_FALSE(FrameIsValid(credits));
}

}  // namespace
