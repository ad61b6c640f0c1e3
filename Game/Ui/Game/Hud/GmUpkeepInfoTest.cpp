// The upkeep tooltip: the skill's name, the target's name or text 704 for
// anything that is not a character, and the upkeep line, stacked.
#include "Game/Ui/Game/Hud/GmUpkeepInfo.h"

#include <gtest/gtest.h>

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstSkill.h"

#include <string>

namespace {

// Makes tips under one parent and reads back their child texts and rectangles. A fake world makes
// agent 7 the only character and names it with text 4242, so the target line can be told apart
// from the fallback text without any real agents.
constexpr uint32_t CHARACTER = 7, GADGET = 8;

class GmUpkeepInfoTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        const GmUpkeepInfoWorld world = {[](uint32_t agent) { return agent == CHARACTER; },
                                         [](uint32_t) -> TextCodedString { return TextEncodeId(4242); }};
        GmUpkeepInfoSetWorld(&world);
        m_parent = MakeParent({0, 0}, {400, 400});
    }
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        // Brings back the default lookups, so the fake character does not leak into other tests.
        GmUpkeepInfoSetWorld(nullptr);
        CtlTest::TearDown();
    }
    // Each tip gets its own child code, so several can stand under the same parent. They share
    // m_rec, which the next call overwrites; earlier tips keep their texts because the record is
    // read only at creation.
    FrameId Tip(uint32_t target) {
        m_rec = {1, 5, target};
        return Make(m_parent, GmUpkeepInfoProc, 0, m_nextCode++, {0, 0}, {200, 100}, uintptr_t(&m_rec));
    }
    static std::u16string Text(FrameId tip, uint32_t code) { return CtlTextGetCodedText(FrameGetChild(tip, code)); }

    GmUpkeepInfoCreate m_rec = {};
    FrameId m_parent = 0;
};

TEST_F(GmUpkeepInfoTest, NamesTheCharacterOr704) {
    const FrameId onCharacter = Tip(CHARACTER), onGadget = Tip(GADGET);
    EXPECT_EQ(Text(onCharacter, GM_UPKEEP_CHILD_TARGET), std::u16string(TextEncodeId(4242)));
    EXPECT_EQ(Text(onGadget, GM_UPKEEP_CHILD_TARGET), std::u16string(TextEncodeId(704)));
    EXPECT_EQ(Text(onGadget, GM_UPKEEP_CHILD_UPKEEP), std::u16string(TextEncodeId(1114)));
    // Skill 5 is the one Tip writes into the record; it needs a row in the skill data, as the
    // pointer is used without a check.
    EXPECT_EQ(Text(onGadget, GM_UPKEEP_CHILD_SKILL), std::u16string(TextEncodeId(ConstSkillGetData(5)->nameTextId)));
}

TEST_F(GmUpkeepInfoTest, TextsStackFromTheTop) {
    const FrameId tip = Tip(CHARACTER);
    Pass();
    const MathVec2 size = FrameMeasure(tip, {400, 400});
    EXPECT_GT(size.y, 0);
    const MathRect skill = FrameGetClientRect(FrameGetChild(tip, GM_UPKEEP_CHILD_SKILL));
    const MathRect upkeep = FrameGetClientRect(FrameGetChild(tip, GM_UPKEEP_CHILD_UPKEEP));
    // With y growing upwards, y0 is a rectangle's lower edge and y1 its upper one, so the skill's
    // bottom may not lie below the upkeep line's top. The 0.01 allows for float rounding.
    EXPECT_GE(skill.y0, upkeep.y1 - 0.01f) << "the skill's name above the upkeep line";
}

}  // namespace
