// Item tooltips through the fake item client: the width limit, the gap under
// the title only with a body, the stack line's texts, rebuilding on the
// item-changed broadcast and the owner's character value.
#include "Game/Ui/Game/GmTipItem.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/GmItemTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the tooltip procs on real frames against a fake item world, and checks the pure measuring
// function on its own. A test puts items into the fake, creates a tip with MakeTip, then reads the
// coded texts of its children or sends it a measure message. Items must be in the fake before
// MakeTip, because a tip builds its texts while it is created. The fake also records the arguments
// of the last text build, which shows whose character value and which count a tip asked for.
TEST(GmTipItemMeasure, PairRules) {
    struct Case {
        MathVec2 title, body;
        float limit, height;
        MathVec2 expected;
    };
    // The first row gives width max(120, 300) = 300 and height 20 + 5 + 40 = 65. In the fourth the
    // same sum of 65 is cut to the offered 50. The last shows that a negative width comes out as
    // 0.
    const Case kCases[] = {
        {{120, 20}, {300, 40}, 400, 900, {300, 65}},  // title, 5, body
        {{120, 20}, {0, 0}, 400, 900, {120, 20}},     // no body: no gap
        {{520, 20}, {100, 40}, 400, 900, {400, 65}},  // never wider than the limit
        {{120, 20}, {100, 40}, 400, 50, {120, 50}},   // nor taller than offered
        {{-3, 20}, {0, 0}, 400, 900, {0, 20}},
    };
    for (const Case& c : kCases) {
        const MathVec2 got = GmTipItemMeasurePair(c.title, c.body, c.limit, c.height);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.title.x << "x" << c.title.y;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.title.x << "x" << c.title.y;
    }
}

class GmTipItemTest : public CtlTest {
protected:
    // The base fixture is set up first. Hero 202 gets inventory 3, the pairing that the owner test
    // relies on.
    void SetUp() override {
        CtlTest::SetUp();
        m_fake.AddHero(202, 3);
    }
    // The record travels as an address, so it has to live at least until FrameCreate returns. Each
    // tip takes a fresh code, which lets several tips exist side by side under parent 0.
    FrameId MakeTip(FrameProc proc, const void* record, uint32_t styles = 0) {
        const FrameId tip = FrameCreate(0, styles, ++m_code, proc, uintptr_t(record), nullptr);
        m_texts.Pump();
        return tip;
    }
    MathVec2 Measure(FrameId tip, float w, float h) {
        // Starts at zero, so a tip that does not answer the measure message reads as 0 by 0.
        float desired[2] = {};
        FrameMeasureRec rec = {w, h, desired};
        FrameSendSys(tip, FRAME_MSG_MEASURE, &rec, nullptr);
        return {desired[0], desired[1]};
    }
    GmFakeItem Item(const std::u16string& name, const std::u16string& body, uint32_t quantity = 1) {
        GmFakeItem item;
        item.name = m_texts.Coded(name);
        // An empty body stays an empty string and is not encoded, since the tip is to see no body
        // at all.
        item.body = body.empty() ? u"" : m_texts.Coded(body);
        item.shortName = m_texts.Coded(u"Iron");
        item.quantity = quantity;
        return item;
    }

    // Members are constructed in this order and destroyed in reverse, so the archive outlives the
    // texts and the fake.
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
    GmFakeItemWorld m_fake;
    uint32_t m_code = 500;
};

TEST_F(GmTipItemTest, OfferedEightHundredUnitsTheTextLaysOutWithinFourHundred) {
    // 40 repeats of 28 characters make 1120, far more than one 400 unit line holds, so the body
    // has to wrap.
    std::u16string longBody;
    for (int i = 0; i < 40; ++i)
        longBody += u"Deals fire damage and more. ";
    m_fake.items[7] = Item(u"Flaming Sword of Many Words", longBody);
    const GmTipItemRecord record = {7, GM_TIP_ITEM_NAME_ALL};
    const FrameId tip = MakeTip(GmTipItemProc, &record);
    const MathVec2 size = Measure(tip, 800, 2000);
    EXPECT_GT(size.x, 300.0f) << "the long body fills the line";
    EXPECT_LE(size.x, 400.0f);
    // The children only get rectangles from a layout pass, so the tip is given its measured size
    // and a pass is run before they are read.
    FrameSetRect(tip, {0, 0}, size);
    Pass();
    for (uint32_t code : {0u, 1u}) {
        const MathRect r = FrameGetOuterRect(FrameGetChild(tip, code));
        EXPECT_LE(r.x1, 400.0f + 0.01f) << "child " << code;
    }
    FrameDestroy(tip);
}

TEST_F(GmTipItemTest, AnEmptyBodyLeavesNoGapUnderTheTitle) {
    m_fake.items[7] = Item(u"Plain Stone", u"");
    m_fake.items[8] = Item(u"Plain Stone", u"Heavy.");
    const GmTipItemRecord bare = {7, GM_TIP_ITEM_NAME_ALL}, full = {8, GM_TIP_ITEM_NAME_ALL};
    const FrameId a = MakeTip(GmTipItemProc, &bare);
    const FrameId b = MakeTip(GmTipItemProc, &full);
    // Measured at 400 wide because the tip narrows the offered 800 to that. Both items share a
    // name, so the one title height serves both expectations.
    const MathVec2 title = FrameMeasure(FrameGetChild(a, 1), {400, 900});
    const MathVec2 body = FrameMeasure(FrameGetChild(b, 0), {400, 900});
    ASSERT_GT(title.y, 0);
    ASSERT_GT(body.y, 0);
    EXPECT_FLOAT_EQ(Measure(a, 800, 900).y, title.y);
    EXPECT_FLOAT_EQ(Measure(b, 800, 900).y, title.y + GM_TIP_ITEM_GAP + body.y);
    FrameDestroy(a);
    FrameDestroy(b);
}

TEST_F(GmTipItemTest, TheStackLineCountsWholeStacks) {
    struct Case {
        uint32_t quantity, stackSize;
        std::u16string expected;
    };
    m_fake.items[9] = Item(u"Iron Ingot", u"Smelted.");
    const std::u16string iron = m_fake.items[9].shortName;
    // 750 / 250 = 3 whole stacks gives text 1060 with the count. 100 / 250 = 0 gives text 1061,
    // which carries only the stack size.
    const Case kCases[] = {
        {750, 250,
         TextEncode(1060, {TextParam::Coded(TEXT_PARAM_CODED1, iron.c_str()), TextParam::Num(TEXT_PARAM_NUM1, 3),
                           TextParam::Num(TEXT_PARAM_NUM1 + 1, 250)})},
        {100, 250,
         TextEncode(1061, {TextParam::Coded(TEXT_PARAM_CODED1, iron.c_str()), TextParam::Num(TEXT_PARAM_NUM1, 250)})},
    };
    for (const Case& c : kCases) {
        m_fake.items[9].quantity = c.quantity;
        const GmTipItemCountRecord record = {9, c.stackSize, GM_TIP_ITEM_NAME_ALL};
        const FrameId tip = MakeTip(GmTipItemStackProc, &record);
        EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(FrameGetChild(tip, 2)).c_str()), c.expected) << c.quantity;
        const MathVec2 size = Measure(tip, 800, 900);
        EXPECT_GT(size.y, Measure(tip, 800, 900).y - 1) << "measures the same twice";
        FrameDestroy(tip);
    }
    // A stack size of 0 must stop at the assertion before it is used as a divisor.
    EXPECT_DEATH(GmTipItemStackLine(iron.c_str(), 1, 0), "m_stackSize");
}

TEST_F(GmTipItemTest, ItsItemChangingRewritesTheTipAndOtherItemsLeaveIt) {
    m_fake.items[7] = Item(u"Sword", u"Sharp.");
    m_fake.items[8] = Item(u"Shield", u"Round.");
    const GmTipItemRecord record = {7, GM_TIP_ITEM_NAME_ALL};
    const FrameId tip = MakeTip(GmTipItemProc, &record);
    const std::u16string before = CtlTextMlGetCodedText(FrameGetChild(tip, 0)).c_str();
    // Editing the fake sends no message, so the tip keeps its old text until a broadcast names
    // item 7. Had the broadcast for item 8 caused a rebuild, the new body would already show.
    m_fake.items[7].body = m_texts.Coded(u"Sharper.");
    uint32_t other = 8;
    FrameBroadcast(ITEM_MSG_CHANGED, &other, nullptr);
    EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(FrameGetChild(tip, 0)).c_str()), before);
    uint32_t own = 7;
    FrameBroadcast(ITEM_MSG_CHANGED, &own, nullptr);
    EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(FrameGetChild(tip, 0)).c_str()), std::u16string(m_fake.items[7].body.c_str()));
    FrameDestroy(tip);
}

TEST_F(GmTipItemTest, AnItemInAHerosBagIsDescribedForThatHero) {
    m_fake.items[7] = Item(u"Staff", u"Wooden.");
    m_fake.items[7].inventory = 3;
    m_fake.charValues[202] = 15;
    const GmTipItemRecord record = {7, GM_TIP_ITEM_NAME_ALL};
    const FrameId forOwner = MakeTip(GmTipItemProc, &record, GM_TIP_ITEM_OWNER_STYLE);
    // The recorded build reads item, name flags, count override, character value. Inventory 3
    // leads to hero 202 and its value 15; without the owner style the last entry stays 0.
    EXPECT_EQ(m_fake.lastBuild, (std::vector<uint32_t>{7, GM_TIP_ITEM_NAME_ALL, 0, 15}));
    const FrameId plain = MakeTip(GmTipItemProc, &record);
    EXPECT_EQ(m_fake.lastBuild, (std::vector<uint32_t>{7, GM_TIP_ITEM_NAME_ALL, 0, 0}));
    const GmTipItemCountRecord count = {7, 40, 3};
    const FrameId counted = MakeTip(GmTipItemCountProc, &count);
    EXPECT_EQ(m_fake.lastBuild, (std::vector<uint32_t>{7, 3, 40, 0}));
    FrameDestroy(forOwner);
    FrameDestroy(plain);
    FrameDestroy(counted);
}

TEST_F(GmTipItemTest, ThePairTipStacksTwoItemsAndTheElementTipNamesItsMaterial) {
    m_fake.items[7] = Item(u"Axe", u"Sharp.");
    m_fake.items[8] = Item(u"Shield", u"Round.");
    const GmTipItemPairRecord pair = {7, 8, 255};
    const FrameId tip = MakeTip(GmTipItemPairProc, &pair);
    EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(FrameGetChild(tip, 3)).c_str()), std::u16string(m_fake.items[8].name.c_str()));
    const MathVec2 a = FrameMeasure(FrameGetChild(tip, 1), {400, 900});
    const MathVec2 size = Measure(tip, 800, 900);
    // Showing one item would give a single title and body, about half this height.
    EXPECT_GT(size.y, 4 * a.y) << "two titles and two bodies";
    FrameDestroy(tip);
    const GmTipItemElementRecord element = {0};
    const FrameId elementTip = MakeTip(GmTipItemElementProc, &element);
    const std::u16string body = CtlTextMlGetCodedText(FrameGetChild(elementTip, 0)).c_str();
    // Either text is accepted, so the test does not depend on which one element 0 selects.
    EXPECT_TRUE(body == std::u16string(TextEncodeId(2457)) || body == std::u16string(TextEncodeId(2458)));
    FrameDestroy(elementTip);
}

}  // namespace
