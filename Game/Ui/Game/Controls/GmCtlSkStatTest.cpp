// The stat badge as a frame: its icon of the kind, the value text child
// and a measure that puts the two side by side.
#include "Game/Ui/Game/Controls/GmCtlSkStat.h"

#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <gtest/gtest.h>

namespace {

// Makes real badges under a parent frame and compares their icon index and measured size with what
// the stat functions and the two children report. The fixture supplies a skill table in which only
// skill 1 exists.
ConstSkillData s_skill;
const ConstSkillData* FakeSkill(uint32_t skill) {
    return skill == 1 ? &s_skill : nullptr;
}

class GmCtlSkStatTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_world = GmSkWorldDefault();
        m_world.skillData = FakeSkill;
        GmSkWorldSet(&m_world);
        s_skill = {};
        s_skill.adrenaline = 100;
        m_parent = MakeParent({0, 0}, {200, 100});
    }
    // The parent and its badges go first, while the fake skill table is still set.
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        CtlTest::TearDown();
        GmSkWorldSet(nullptr);
    }
    GmSkWorld m_world{};
    FrameId m_parent = 0;
};

TEST_F(GmCtlSkStatTest, TheBadgeShowsTheKindsIconBesideItsValue) {
    // Two ordinary kinds, a skill without a record, and kind 99, which is out of range and must
    // still give a badge with a valid icon.
    const GmCtlSkStatCreateParam kinds[] = {{1, GM_CTL_SKILL_STAT_ADRENALINE}, {1, GM_CTL_SKILL_STAT_RECHARGE},
                                            {5000, GM_CTL_SKILL_STAT_NONE}, {1, 99}};
    for (const GmCtlSkStatCreateParam& p : kinds) {
        // The array outlives each badge, so the address passed here stays good. Destroying the
        // badge at the end of the loop lets the next one use code 1 again.
        const FrameId badge = Make(m_parent, GmCtlSkStatProc, 0, 1, {0, 0}, {60, 20}, uintptr_t(&p));
        const FrameId icon = FrameGetChild(badge, GM_CTL_SK_STAT_CHILD_ICON);
        ASSERT_NE(icon, 0u);
        EXPECT_EQ(uint32_t(CtlImageListGetIndex(icon)), GmCtlSkStatGetImage(p.kind)) << p.kind;
        EXPECT_NE(FrameGetChild(badge, GM_CTL_SK_STAT_CHILD_TEXT), 0u);
        Pass();
        const MathVec2 size = FrameMeasure(badge, {1000, 1000});
        const MathVec2 iconSize = FrameMeasure(icon, {1e6f, 1e6f});
        const MathVec2 textSize = FrameMeasure(FrameGetChild(badge, GM_CTL_SK_STAT_CHILD_TEXT), {1e6f, 1e6f});
        EXPECT_FLOAT_EQ(size.x, iconSize.x + textSize.x);
        EXPECT_FLOAT_EQ(size.y, std::max(iconSize.y, textSize.y));
        FrameDestroy(badge);
    }
    // A zero parameter must stop at the assertion, whose text contains the word matched here.
    EXPECT_DEATH(Make(m_parent, GmCtlSkStatProc, 0, 2, {0, 0}, {60, 20}, 0), "createParam");
}

}  // namespace
