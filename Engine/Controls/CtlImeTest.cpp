#include "Engine/Controls/CtlIme.h"

#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextSelectable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A candidate or reading record as the input method's reader hands it over.
struct ImeBlock {
    std::u16string strings;

    explicit ImeBlock(const std::vector<std::u16string>& list) {
        for (const std::u16string& s : list)
            strings += s + u'\0';
    }
    uint32_t Bytes() const { return uint32_t(strings.size() * 2); }
};

std::vector<std::u16string> Candidates(unsigned count) {
    std::vector<std::u16string> list;
    for (unsigned i = 0; i < count; ++i)
        list.push_back(std::u16string(u"\u5019") + char16_t(u'a' + i));
    return list;
}

class CtlImeTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {800, 600}, true);
        m_edit = Make(m_parent, CtlEditProc, CTL_EDIT_STYLE_ENABLE_IME, 5, {100, 300}, {300, 24});
        FrameSetFocus(m_edit);
    }
    void Candidates(uint32_t msg, bool vertical, uint32_t count, uint32_t selected, uint32_t pageStart,
                    uint32_t pageSize, uint32_t onPage) {
        const ImeBlock block(::Candidates(onPage));
        FrameImeBlockRec rec = {{vertical, count, 1, selected, pageStart, pageSize, onPage, block.Bytes()},
                                block.strings.data()};
        FrameSendSys(m_edit, msg, &rec, nullptr);
    }
    FrameId Window(uint32_t code) const { return FrameGetChild(m_edit, code); }
    FrameId Item(uint32_t slot) const {
        return FrameGetChild(Window(CTL_EDIT_CHILD_CANDIDATES), CTL_IME_CHILD_CANDIDATE_FIRST + slot);
    }
    static int32_t Number(FrameId item) {
        CtlTextSelNumber number = {};
        FrameSend(item, CTL_TEXTSEL_MSG_GET_NUMBER, nullptr, &number);
        return number.number;
    }

    FrameId m_parent = 0, m_edit = 0;
};

TEST_F(CtlImeTest, APageOfTenCandidatesNumbersTheTenthZero) {
    Candidates(FRAME_MSG_IME_CAND_OPEN, false, 10, 0, 0, 10, 10);
    ASSERT_NE(Window(CTL_EDIT_CHILD_CANDIDATES), 0u);
    for (uint32_t slot = 0; slot < 10; ++slot) {
        EXPECT_TRUE(FrameIsShown(Item(slot)));
        EXPECT_EQ(Number(Item(slot)), int32_t((slot + 1) % 10)) << slot;
    }
    EXPECT_EQ(CtlTextSelectableGetText(Item(9)), ::Candidates(10)[9]);
    EXPECT_TRUE(CtlTextSelectableIsSelected(Item(0)));
    FrameSendSys(m_edit, FRAME_MSG_IME_CAND_CLOSE, nullptr, nullptr);
    EXPECT_EQ(Window(CTL_EDIT_CHILD_CANDIDATES), 0u);
}

TEST_F(CtlImeTest, TwentyFiveCandidatesNinePerPageWithoutSelectionShowPageOneOfThree) {
    Candidates(FRAME_MSG_IME_CAND_OPEN, false, 25, 0xFFFFFFFF, 0, 9, 9);
    const FrameId cand = Window(CTL_EDIT_CHILD_CANDIDATES);
    EXPECT_EQ(CtlTextGetText(FrameGetChild(cand, CTL_IME_CHILD_COUNTER)), u"1/3");
    EXPECT_FALSE(FrameIsShown(FrameGetChild(cand, CTL_IME_CHILD_NEXT)));  // no paging without a selection
    EXPECT_FALSE(FrameIsShown(Item(9)));
    EXPECT_FALSE(CtlTextSelectableIsSelectable(Item(0)));
    Candidates(FRAME_MSG_IME_CAND_CHANGE, false, 25, 10, 9, 9, 9);
    EXPECT_EQ(CtlTextGetText(FrameGetChild(cand, CTL_IME_CHILD_COUNTER)), u"11/25");
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(cand, CTL_IME_CHILD_PREV)));
    EXPECT_TRUE(CtlTextSelectableIsSelected(Item(1)));
}

TEST_F(CtlImeTest, AnOversizedPageIsCutToTen) {
    Candidates(FRAME_MSG_IME_CAND_OPEN, true, 40, 0, 0, 15, 15);
    EXPECT_TRUE(FrameIsShown(Item(9)));
    EXPECT_EQ(CtlTextSelectableGetText(Item(9)), ::Candidates(10)[9]);
    // More items than the page holds, the selection among the extra ones:
    // only the page shows and nothing is highlighted.
    Candidates(FRAME_MSG_IME_CAND_CHANGE, false, 20, 5, 0, 3, 8);
    EXPECT_FALSE(FrameIsShown(Item(5)));
    EXPECT_FALSE(CtlTextSelectableIsSelected(Item(0)));
}

TEST_F(CtlImeTest, ReadingWindowKeepsTwentyStringsAndIsFourLinesHighAtLeast) {
    ImeBlock block(::Candidates(30));
    FrameImeReadingRec rec = {{0, 30, 0, block.Bytes()}, block.strings.data()};
    FrameSendSys(m_edit, FRAME_MSG_IME_READING, &rec, nullptr);
    const FrameId reading = Window(CTL_EDIT_CHILD_READING);
    ASSERT_NE(reading, 0u);
    EXPECT_EQ(CtlImeReadingGetCount(reading), 20u);
    ImeBlock one({u"\u3042"});
    FrameImeReadingRec single = {{0, 1, 0, one.Bytes()}, one.strings.data()};
    FrameSendSys(m_edit, FRAME_MSG_IME_READING, &single, nullptr);
    FrameImeReadingRec four = {{0, 4, 0, block.Bytes()}, block.strings.data()};
    const float oneHigh = FrameMeasure(reading, {0, 0}).y;
    FrameSendSys(m_edit, FRAME_MSG_IME_READING, &four, nullptr);
    EXPECT_NEAR(FrameMeasure(reading, {0, 0}).y, oneHigh, 0.5f);
    // A count that runs past the strings' bytes stops at their end.
    FrameImeReadingRec lying = {{0, 20, 0, one.Bytes()}, one.strings.data()};
    FrameSendSys(m_edit, FRAME_MSG_IME_READING, &lying, nullptr);
    EXPECT_EQ(CtlImeReadingGetCount(reading), 1u);
}

TEST_F(CtlImeTest, BothWindowsHangBelowTheCaretLine) {
    Candidates(FRAME_MSG_IME_CAND_OPEN, false, 5, 0, 0, 5, 5);
    ImeBlock block({u"\u3042"});
    FrameImeReadingRec rec = {{1, 1, 0, block.Bytes()}, block.strings.data()};
    FrameSendSys(m_edit, FRAME_MSG_IME_READING, &rec, nullptr);
    Pass();
    Pass();
    const MathRect edit = FrameGetClientRect(m_edit);
    const MathRect cand = FrameGetOuterRect(Window(CTL_EDIT_CHILD_CANDIDATES));
    const MathRect reading = FrameGetOuterRect(Window(CTL_EDIT_CHILD_READING));
    EXPECT_NEAR(cand.y1, edit.y0, 0.5f);
    EXPECT_NEAR(reading.y1, edit.y0, 0.5f);
    EXPECT_GT(cand.y1 - cand.y0, 0);
    EXPECT_LE(reading.x1, cand.x0 + 0.5f);  // the reading window first, then the candidates
}

}  // namespace
