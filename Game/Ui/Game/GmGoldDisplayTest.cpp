// The gold display as a frame: which numbers and coins show, their colour
// and the gold it follows.
#include "Game/Ui/Game/GmGold.h"

#include <gtest/gtest.h>

#include <string>

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/GmGoldAmount.h"

namespace {

// The player's gold as the tests set it. The functions in kFake read these at each call, so an
// assignment takes effect the next time a display asks its source.
uint32_t s_carried = 0, s_storage = 0;
const GmGoldSource kFake = {[] { return s_carried; }, [] { return s_storage; }};

// The coded text expected for a number, to be compared with the coded text a number child holds.
std::u16string Number(uint32_t n) {
    return TextEncode(4, {TextParam::Num(TEXT_PARAM_NUM1, n)});
}

class GmGoldDisplayTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_carried = s_storage = 0;
        // Set before any frame is made, because a following display shows its gold without being
        // sent an amount.
        GmGoldSetSource(&kFake);
        m_parent = MakeParent({0, 0}, {300, 100});
    }
    void TearDown() override {
        // The displays go while kFake is still the source. Only then does null bring back the item
        // client, so that no later test reads this file's amounts.
        FrameDestroy(m_parent);
        Pass();
        GmGoldSetSource(nullptr);
        CtlTest::TearDown();
    }
    FrameId Display(uint32_t style, uint32_t amount) {
        // A fresh child code for each display lets several stand under one parent, as the
        // affordability and alignment tests need.
        const FrameId gold = Make(m_parent, GmGoldProc, style, m_nextCode++, {0, 0}, {200, 32});
        FrameSend(gold, GOLD_MSG_SET_AMOUNT, reinterpret_cast<void*>(uintptr_t(amount)), nullptr);
        Pass();
        return gold;
    }
    // A child that does not exist counts as not shown, so the tests accept a display that hides a
    // part as well as one that does not make it.
    static bool Shown(FrameId gold, uint32_t code) {
        const FrameId child = FrameGetChild(gold, code);
        return child && FrameIsShown(child);
    }
    static std::u16string Text(FrameId gold, uint32_t code) { return CtlTextGetCodedText(FrameGetChild(gold, code)); }
    FrameId m_parent = 0;
};

TEST_F(GmGoldDisplayTest, NumbersAndCoinsShowAsTheAmountAsks) {
    struct Case {
        uint32_t style, amount;
        bool platinum, suffix;
        uint32_t platinumNumber, goldNumber;
    };
    // 999 is the largest amount without platinum and 1000 the smallest with it. 5 has platinum
    // only by style, with the number 0, and 123456 stays whole in the gold number because of
    // GOLD_STYLE_ONE_NUMBER.
    const Case kCases[] = {
        {0, 999, false, false, 0, 999},
        {0, 1000, true, false, 1, 0},
        {GOLD_STYLE_ALWAYS_PLATINUM, 5, true, false, 0, 5},
        {GOLD_STYLE_ONE_NUMBER, 123456, false, true, 0, 123456},
        {GOLD_STYLE_LEFT, 7250, true, false, 7, 250},
    };
    for (const Case& c : kCases) {
        const FrameId gold = Display(c.style, c.amount);
        EXPECT_EQ(GmGoldGetAmount(gold), c.amount);
        EXPECT_EQ(Shown(gold, GOLD_CODE_PLATINUM), c.platinum) << c.amount;
        EXPECT_EQ(Shown(gold, GOLD_CODE_PLATINUM_COIN), c.platinum) << c.amount;
        EXPECT_TRUE(Shown(gold, GOLD_CODE_GOLD_COIN));
        EXPECT_EQ(Shown(gold, GOLD_CODE_SUFFIX), c.suffix) << c.amount;
        EXPECT_EQ(Text(gold, GOLD_CODE_GOLD), Number(c.goldNumber)) << c.amount;
        // The platinum text is compared only where it shows; what a hidden number holds is left
        // open.
        if (c.platinum) {
            EXPECT_EQ(Text(gold, GOLD_CODE_PLATINUM), Number(c.platinumNumber)) << c.amount;
        }
        if (c.suffix) {
            EXPECT_EQ(Text(gold, GOLD_CODE_SUFFIX), std::u16string(TextEncodeId(GOLD_TEXT_SUFFIX)));
        }

        // The display is as wide as what it shows.
        const float s = 32;
        const auto width = [&](uint32_t code) {
            return Shown(gold, code) ? FrameMeasureUnconstrained(FrameGetChild(gold, code)).x : 0.0f;
        };
        // For 7250 this comes to both numbers, two coins of 32 and 4 more units; for 999 it is the
        // gold number and one coin. A hidden child adds nothing.
        float expected = width(GOLD_CODE_GOLD) + s + width(GOLD_CODE_SUFFIX);
        if (c.platinum)
            expected += width(GOLD_CODE_PLATINUM) + s + 4;
        EXPECT_FLOAT_EQ(FrameMeasure(gold, {1000, 32}).x, expected) << c.amount;
        FrameDestroy(gold);
    }
}

TEST_F(GmGoldDisplayTest, AffordabilityTurnsTheNumbersRedAndFollowsTheGold) {
    // 499 carried is one short of 500, while 499 + 1 on the whole account just meets it. Only the
    // first display is red, since an amount equal to the available gold can be afforded.
    s_carried = 499;
    s_storage = 1;
    const FrameId carried = Display(GOLD_STYLE_AFFORD_CARRIED, 500);
    const FrameId account = Display(GOLD_STYLE_AFFORD_ACCOUNT, 500);
    EXPECT_EQ(CtlTextGetColor(FrameGetChild(carried, GOLD_CODE_GOLD)), GOLD_COLOR_UNAFFORDABLE);
    EXPECT_EQ(CtlTextGetColor(FrameGetChild(account, GOLD_CODE_GOLD)), GOLD_COLOR_NORMAL);

    // The source and the record both say 500, so the new colour does not depend on which of them
    // the display reads.
    s_carried = 500;
    uint32_t record[8] = {1, 500};
    FrameBroadcast(ITEM_MSG_GOLD, record, nullptr);
    EXPECT_EQ(CtlTextGetColor(FrameGetChild(carried, GOLD_CODE_GOLD)), GOLD_COLOR_NORMAL);
    EXPECT_EQ(GmGoldGetAmount(carried), 500u);  // an affordability display keeps its amount
}

TEST_F(GmGoldDisplayTest, AFollowingDisplayShowsTheGoldItFollows) {
    s_carried = 1200;
    s_storage = 70000;
    // Neither display is sent an amount, so 1200 and 70000 must come from the source.
    const FrameId carried = Make(m_parent, GmGoldProc, GOLD_STYLE_CARRIED, m_nextCode++, {0, 0}, {200, 32});
    const FrameId storage = Make(m_parent, GmGoldProc, GOLD_STYLE_STORAGE, m_nextCode++, {0, 0}, {200, 32});
    EXPECT_EQ(GmGoldGetAmount(carried), 1200u);
    EXPECT_EQ(GmGoldGetAmount(storage), 70000u);
    // s_carried is still 1200, so the 3 expected below can only come from the record's second
    // word. The storage display must ignore this message and keep its 70000.
    uint32_t record[8] = {1, 3};
    FrameBroadcast(ITEM_MSG_GOLD, record, nullptr);
    EXPECT_EQ(GmGoldGetAmount(carried), 3u);
    EXPECT_FALSE(Shown(carried, GOLD_CODE_PLATINUM));
    EXPECT_EQ(GmGoldGetAmount(storage), 70000u);
    record[1] = 65000;
    FrameBroadcast(ITEM_MSG_STORAGE_GOLD, record, nullptr);
    EXPECT_EQ(GmGoldGetAmount(storage), 65000u);
    EXPECT_EQ(Text(storage, GOLD_CODE_PLATINUM), Number(65));
}

}  // namespace

namespace {

TEST_F(GmGoldDisplayTest, RightAlignedCoinsEndAtTheRightEdgeAndLeftAlignedOnesStartAtTheLeft) {
    // 7250 splits into 7 platinum and 250 gold, so both numbers and both coins have a place in
    // each alignment.
    const FrameId right = Display(0, 7250);
    const FrameId left = Display(GOLD_STYLE_LEFT, 7250);
    const MathRect r = FrameGetOuterRect(right), l = FrameGetOuterRect(left);
    const MathRect goldCoin = FrameGetOuterRect(FrameGetChild(right, GOLD_CODE_GOLD_COIN));
    // Measured from the display's left edge: 200 is the width Display gives the frame, so the coin
    // ends exactly at the right edge.
    EXPECT_FLOAT_EQ(goldCoin.x1 - r.x0, 200);
    EXPECT_FLOAT_EQ(goldCoin.x1 - goldCoin.x0, 32);
    const MathRect platinumNumber = FrameGetOuterRect(FrameGetChild(left, GOLD_CODE_PLATINUM));
    EXPECT_FLOAT_EQ(platinumNumber.x0 - l.x0, 0);
    // Left-aligned, the gold coin follows the gold number.
    const MathRect number = FrameGetOuterRect(FrameGetChild(left, GOLD_CODE_GOLD));
    const MathRect coin = FrameGetOuterRect(FrameGetChild(left, GOLD_CODE_GOLD_COIN));
    EXPECT_FLOAT_EQ(coin.x0, number.x1);
}

}  // namespace
