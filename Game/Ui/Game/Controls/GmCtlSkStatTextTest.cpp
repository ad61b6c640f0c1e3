// Stat badge texts decoded through the kit's English string files.
#include "Game/Ui/Game/Controls/GmCtlSkStatText.h"

#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

namespace {

// Checks the badge texts against one editable skill by decoding them into plain strings. The
// fixture installs a world whose lookup knows only skill 1, so a test sets a field of s_skill and
// reads the text of a kind through Value. The skill is a global shared by the tests, which is why
// SetUp clears it before each one.
ConstSkillData s_skill;
const ConstSkillData* FakeSkill(uint32_t skill) {
    return skill == 1 ? &s_skill : nullptr;
}

class GmCtlSkStatTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = GmSkWorldDefault();
        m_world.skillData = FakeSkill;
        GmSkWorldSet(&m_world);
        s_skill = {};
    }
    // Runs while m_world still exists, so the address given in SetUp is replaced before the member
    // dies.
    void TearDown() override { GmSkWorldSet(nullptr); }
    std::u16string Value(uint32_t kind) { return m_texts.Decode(GmCtlSkStatGetValueText(1, kind)); }

    GmSkWorld m_world{};
    UiTestTexts m_texts;
};

TEST_F(GmCtlSkStatTextTest, ValuesOfEachKind) {
    // Stops the test when the strings are not ready, as the decoded comparisons below would then
    // mean nothing.
    ASSERT_TRUE(m_texts.Ready());
    s_skill.adrenaline = 100;
    EXPECT_EQ(Value(GM_CTL_SKILL_STAT_ADRENALINE), u"4");
    s_skill.adrenaline = 110;
    EXPECT_EQ(Value(GM_CTL_SKILL_STAT_ADRENALINE), u"5") << "a started strike counts";
    s_skill.activation = 0.75f;
    EXPECT_EQ(Value(GM_CTL_SKILL_STAT_ACTIVATION), u"\u00BE");
    s_skill.energyCode = 12;
    EXPECT_EQ(Value(GM_CTL_SKILL_STAT_ENERGY), u"25");
    s_skill.energyCode = 200;
    EXPECT_EQ(Value(GM_CTL_SKILL_STAT_ENERGY), u"0") << "a cost code beyond the table";
    s_skill.healthSacrifice = 17;
    EXPECT_EQ(Value(GM_CTL_SKILL_STAT_HEALTH_SACRIFICE), u"17%");
    // Comes from a constant, so the 17 set just above does not show here.
    EXPECT_EQ(Value(GM_CTL_SKILL_STAT_SACRIFICE_FIXED), u"5%");
    s_skill.recharge = 30;
    EXPECT_EQ(Value(GM_CTL_SKILL_STAT_RECHARGE), u"30");
    EXPECT_EQ(Value(GM_CTL_SKILL_STAT_UPKEEP), u"-1");
    s_skill.shownValue = 9;
    EXPECT_EQ(Value(GM_CTL_SKILL_STAT_SHOWN_VALUE), u"9");
    // Decoded from text 3 rather than spelled out, so the checks do not depend on that string's
    // wording.
    const std::u16string dash = m_texts.Decode(TextEncodeId(3));
    EXPECT_EQ(Value(GM_CTL_SKILL_STAT_NONE), dash);
    EXPECT_EQ(Value(GM_CTL_SKILL_STAT_UNUSED), dash);
    EXPECT_EQ(m_texts.Decode(GmCtlSkStatGetValueText(5000, GM_CTL_SKILL_STAT_RECHARGE)), dash) << "an unknown skill";
}

TEST_F(GmCtlSkStatTextTest, TipsNameTheStat) {
    ASSERT_TRUE(m_texts.Ready());
    s_skill.recharge = 20;
    EXPECT_EQ(m_texts.Decode(GmCtlSkStatGetTipText(1, GM_CTL_SKILL_STAT_RECHARGE)), u"Recharge time: 20 seconds");
    const std::u16string dash = m_texts.Decode(TextEncodeId(3));
    EXPECT_EQ(m_texts.Decode(GmCtlSkStatGetTipText(1, GM_CTL_SKILL_STAT_NONE)), dash);
    EXPECT_EQ(m_texts.Decode(GmCtlSkStatGetTipText(1, GM_CTL_SKILL_STAT_UNUSED)), dash);
    // Listed in kind order. The loop runs to GM_CTL_SKILL_STAT_TYPES, so a new kind needs an entry
    // here as well, or the loop reads past the array.
    const uint32_t images[] = {8, 4, 5, 1, 7, 2, 3, 0, 6, 10};
    for (uint32_t kind = 0; kind < GM_CTL_SKILL_STAT_TYPES; ++kind)
        EXPECT_EQ(GmCtlSkStatGetImage(kind), images[kind]);
    EXPECT_EQ(GmCtlSkStatGetImage(99), 8u);
}

}  // namespace
