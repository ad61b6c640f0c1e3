// The matrix card: where a card index lands on the grid picture, the
// keypad's shuffle, and the dialog's edit, keypad and notifications.
#include "Game/Ui/Account/ActMatrixCard.h"
#include "Game/Ui/Account/ActLoginTestUtil.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the card at three levels: the index mapping alone, the shuffle alone over many draws, and
// the whole dialog driven through its child frames. The fixture builds a fresh dialog for each
// dialog case, asking for card cells 0, 40 and 80, and its helpers press keypad keys by child code
// and read the edit back. Those cases then compare cell contents, key places, the edit's text, the
// submit button's state and the notices gathered in m_notices.
TEST(ActMatrixCardGrid, CardIndexToGridCell) {
    struct Case {
        uint32_t card, grid;
    };
    // Row and column headers take the grid's first row and column.
    const Case kCases[] = {{0, 11}, {1, 12}, {8, 19}, {9, 21}, {10, 22}, {40, 55}, {72, 91}, {80, 99}};
    // Card cell 40 is row 4, column 4, so behind one header row and column it lands at (4 + 1) *
    // 10 + (4 + 1) = 55. Cells 8 and 9 straddle a row end and land on 19 and 21, skipping the row
    // header at 20.
    for (const Case& c : kCases) {
        uint32_t grid = 0;
        ASSERT_TRUE(ActMatrixCardGridIndex(c.card, &grid)) << c.card;
        EXPECT_EQ(grid, c.grid) << c.card;
    }
    // A refused index must leave the output untouched; 1234 is no grid index, so any write would
    // show.
    for (uint32_t card : {81u, 85u, 89u, 90u, 0xFFFFFFFFu}) {
        uint32_t grid = 1234;
        EXPECT_FALSE(ActMatrixCardGridIndex(card, &grid)) << card;
        EXPECT_EQ(grid, 1234u);
    }
}

TEST(ActMatrixCardKeypad, EveryKeyIsEquallyLikelyAtEveryPlace) {
    // The fixed seed makes the frequencies repeat from run to run.
    RandSeed(0x1234567, 0x89ABCDE);
    constexpr int kLayouts = 100000;
    int counts[ACT_MATRIX_KEYS][ACT_MATRIX_KEYS] = {};
    for (int n = 0; n < kLayouts; ++n) {
        uint8_t order[ACT_MATRIX_KEYS];
        ActMatrixKeypadShuffle(order, RandGetIntRange);
        std::set<uint8_t> keys(order, order + ACT_MATRIX_KEYS);
        ASSERT_EQ(keys.size(), ACT_MATRIX_KEYS);
        for (uint32_t place = 0; place < ACT_MATRIX_KEYS; ++place)
            ++counts[order[place]][place];
    }
    // With 100000 layouts the standard deviation of a share of 0.1 is about 0.001, so the
    // tolerance of 0.01 is wide for chance yet narrow enough to catch a biased shuffle.
    for (uint32_t key = 0; key < ACT_MATRIX_KEYS; ++key)
        for (uint32_t place = 0; place < ACT_MATRIX_KEYS; ++place)
            EXPECT_NEAR(double(counts[key][place]) / kLayouts, 0.1, 0.01) << "key " << key << " at " << place;
}

class ActMatrixCardTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    ActFakeShell m_shell;
    FrameId m_parent = 0;
    FrameId m_dlg = 0;
    uint32_t m_indexes[3] = {0, 40, 80};

    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {1280, 720});
        m_dlg = FrameCreate(m_parent, 0, 1, ActMatrixCardProc, reinterpret_cast<uintptr_t>(m_indexes), nullptr);
        FrameSetRect(m_dlg, {100, 100}, {600, 500});
        TakeNotices();
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_dlg, code); }
    std::u16string EditText() const {
        // Twice the edit's 32-unit limit, so a text that grew too long is seen as such and not cut
        // to fit.
        char16_t text[64] = {};
        CtlEditGetText(Child(ACT_MATRIX_CHILD_EDIT), text, 64);
        return text;
    }
    // Keys are found by child code, which is the digit itself or 10 for clear, so the shuffled
    // places don't matter.
    void Press(uint32_t key) { CtlBtnClick(FrameGetChild(Child(ACT_MATRIX_CHILD_KEYPAD), key)); }
};

TEST_F(ActMatrixCardTest, GridMarksHeadersAndTheThreeAskedCells) {
    const FrameId list = FrameGetChild(Child(ACT_MATRIX_CHILD_GRID), 0);
    auto cell = [list](uint32_t index) { return CtlFrameListGetItemFrameId(list, index); };
    auto type = [&](uint32_t index) {
        // 99 is no cell type, so a cell that fails to answer can't pass for an empty one.
        uint32_t t = 99;
        FrameSend(cell(index), ACT_MATRIX_CELL_MSG_GET_TYPE, nullptr, &t);
        return t;
    };
    auto text = [&](uint32_t index) { return CtlTextGetText(FrameGetChild(cell(index), 0)); };
    EXPECT_EQ(type(0), ACT_MATRIX_CELL_EMPTY);
    EXPECT_EQ(type(1), ACT_MATRIX_CELL_HEADER);
    EXPECT_EQ(text(1), u"A");
    EXPECT_EQ(text(9), u"I");
    EXPECT_EQ(text(10), u"1");
    EXPECT_EQ(text(90), u"9");
    EXPECT_EQ(type(11), ACT_MATRIX_CELL_ASKED);
    EXPECT_EQ(text(11), u"1");
    EXPECT_EQ(text(55), u"2");
    EXPECT_EQ(text(99), u"3");
    EXPECT_EQ(type(12), ACT_MATRIX_CELL_EMPTY);
    Pass();
    // Ten to a row from the top left.
    const MathRect first = FrameGetOuterRect(cell(0));
    const MathRect next = FrameGetOuterRect(cell(1));
    const MathRect below = FrameGetOuterRect(cell(10));
    EXPECT_GT(next.x0, first.x0);
    EXPECT_FLOAT_EQ(next.y0, first.y0);
    // y grows upward, so the row below has the smaller y0.
    EXPECT_LT(below.y0, first.y0);
    EXPECT_FLOAT_EQ(below.x0, first.x0);
}

TEST_F(ActMatrixCardTest, KeypadFillsTheEditAndSubmitSendsIt) {
    const FrameId submit = Child(ACT_MATRIX_CHILD_SUBMIT);
    EXPECT_FALSE(FrameIsEnabled(submit));
    Press(4);
    Press(0);
    Press(9);
    EXPECT_EQ(EditText(), u"409");
    EXPECT_TRUE(FrameIsEnabled(submit));
    Press(ACT_MATRIX_KEY_CLEAR);
    EXPECT_EQ(EditText(), u"");
    EXPECT_FALSE(FrameIsEnabled(submit));
    Press(7);
    m_notices.clear();
    CtlBtnClick(submit);
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].notifyId, 8u);
    // Submitting also empties the edit, and the empty edit disables the button again.
    EXPECT_EQ(EditText(), u"");
    EXPECT_FALSE(FrameIsEnabled(submit));
    CtlBtnClick(Child(ACT_MATRIX_CHILD_CANCEL));
    // The list was not cleared after the submit, so the cancel notice comes second.
    ASSERT_EQ(m_notices.size(), 2u);
    EXPECT_EQ(m_notices[1].notifyId, 7u);
}

TEST_F(ActMatrixCardTest, KeypadStopsAt31AndTypingAt32) {
    for (int i = 0; i < 40; ++i)
        Press(1);
    EXPECT_EQ(EditText().size(), 31u);
    const FrameId edit = Child(ACT_MATRIX_CHILD_EDIT);
    FrameSetFocus(edit);
    // The keypad left 31 units, so the first typed key still fits and the other four are dropped.
    for (int i = 0; i < 5; ++i) {
        FrameKeyRec rec = {u'2', 0, 0};
        FrameSendSys(edit, FRAME_MSG_KEY, &rec, nullptr);
    }
    EXPECT_EQ(EditText().size(), 32u);
}

TEST_F(ActMatrixCardTest, EveryLayoutPlacesTheKeysAfresh) {
    const FrameId pad = Child(ACT_MATRIX_CHILD_KEYPAD);
    std::set<std::vector<float>> layouts;
    for (int n = 0; n < 5; ++n) {
        FrameQueueLayout(pad);
        Pass();
        std::vector<float> places;
        std::set<std::pair<float, float>> distinct;
        for (uint32_t key = 0; key < ACT_MATRIX_KEYS; ++key) {
            const MathRect r = FrameGetOuterRect(FrameGetChild(pad, key));
            places.push_back(r.x0);
            places.push_back(r.y0);
            distinct.insert({r.x0, r.y0});
        }
        EXPECT_EQ(distinct.size(), ACT_MATRIX_KEYS);  // no two keys on one place
        layouts.insert(places);
    }
    // Two shuffles may come out alike by chance, so the five layouts need not all differ, just not
    // all be the same.
    EXPECT_GT(layouts.size(), 1u);
}

}  // namespace
