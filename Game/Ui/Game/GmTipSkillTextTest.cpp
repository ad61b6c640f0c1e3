// The skill tooltip's badges, its description by power type with the hero
// hint (decoded through the kit's English texts) and its measure.
#include "Game/Ui/Game/GmTipSkillText.h"

#include "Game/Ui/Game/Controls/GmCtlSkStatText.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the badge list, the description and the measuring rule directly, with no frames. The
// fixture installs a GmSkWorld that knows one skill, id 1, and gives s_rank as the rank of any
// agent, so a test steers the text through the two statics. Descriptions are decoded by
// UiTestTexts before comparing, so the expectations are readable text. The measure test needs no
// texts and stands in a small function for the description.
ConstSkillData s_skill;
int32_t s_rank = 0;

class GmTipSkillTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_skill = {};
        s_skill.type = 17;  // no type line
        s_skill.attribute = ATTRIB_NONE;
        s_skill.title = GM_SK_TITLE_NONE;
        s_skill.desc2TextId = GM_SK_TEXT_LITERAL;
        s_skill.descTextId = GM_SK_TEXT_LITERAL;
        s_skill.scale1[0] = 4;
        s_skill.scale1[1] = 19;
        m_world = GmSkWorldDefault();
        m_world.skillData = [](uint32_t skill) -> const ConstSkillData* { return skill == 1 ? &s_skill : nullptr; };
        m_world.prefFlag = [](uint32_t) { return false; };
        m_world.attributeRank = [](uint32_t, uint32_t, int32_t* rank) {
            *rank = s_rank;
            return true;
        };
        GmSkWorldSet(&m_world);
    }
    // The world points into this fixture, so it is withdrawn before the fixture dies.
    void TearDown() override { GmSkWorldSet(nullptr); }
    GmSkWorld m_world{};
    UiTestTexts m_texts;
};

TEST_F(GmTipSkillTextTest, BadgesOnlyForTheFiguresASkillHas) {
    uint32_t kinds[GM_TIP_SKILL_MAX_STATS];
    EXPECT_EQ(GmTipSkillStatKinds(s_skill, kinds), 0u) << "no costs or times";
    ConstSkillData full = s_skill;
    full.adrenaline = 100;
    full.energyCode = 5;
    full.healthSacrifice = 10;
    full.shownValue = 3;
    full.flags = SKILLFLAG_SHOW_VALUE;
    full.recharge = 20;
    full.activation = 0.75f;
    full.scale3[0] = CONST_SKILL_ENERGY_UPKEEP;
    const unsigned n = GmTipSkillStatKinds(full, kinds);
    EXPECT_EQ(std::vector<uint32_t>(kinds, kinds + n), (std::vector<uint32_t>{1, 3, 4, 9, 6, 5, 7}));
    // Two of the seven drop out, the recharge by its value and the shown value by its flag,
    // leaving five.
    full.recharge = 0x7FFFFFFF;
    full.flags = 0;
    EXPECT_EQ(GmTipSkillStatKinds(full, kinds), 5u) << "no recharge, no shown value without its flag";
}

TEST_F(GmTipSkillTextTest, DescriptionsByPowerTypeAndTheHeroHint) {
    ASSERT_TRUE(m_texts.Ready());
    s_skill.attribute = 3;
    // From 4 at rank 0 to 19 at rank 15 is one per rank, so rank 6 reads 10. The 16 that ends the
    // range below is the value at rank 12.
    s_rank = 6;
    const std::u16string line = u" (" + m_texts.Decode(TextEncodeId(ConstAttribGetTextId(3))) + u")";
    TipSkillMsgCreate r = {1, 0, GM_TIP_SKILL_POWER_AGENT, 100, 0};
    const TextCodedString key = TextEncode(GM_SK_TEXT_LITERAL, {TextParam::Str(TEXT_PARAM_LITERAL1, u"K")});
    EXPECT_EQ(m_texts.Decode(GmTipSkillGetDescription(r, key)), u"<c=#8fff8f>10</c>" + line);
    r.m_powerType = GM_TIP_SKILL_POWER_RANGE;
    EXPECT_EQ(m_texts.Decode(GmTipSkillGetDescription(r, key)), u"<c=#8fff8f>4...16</c>" + line);
    r.m_powerType = GM_TIP_SKILL_POWER_RANK;
    // Far above the top rank, so the text must show the 19 of rank 15 and not 4 + 99 = 103.
    r.m_rank = 99;
    EXPECT_EQ(m_texts.Decode(GmTipSkillGetDescription(r, key)), u"<c=#8fff8f>19</c>" + line) << "held to 15";
    r.m_rank = 0;
    r.m_tipSkillFlags = TipSkillMsgCreate::FLAG_SHOW_DISABLE_AI_HINT;
    const std::u16string text = m_texts.Decode(GmTipSkillGetDescription(r, key));
    EXPECT_NE(text.find(u"Press K on this skill to keep your hero from using it."), std::u16string::npos)
        << std::string(text.begin(), text.end());
    r.m_powerType = 7;
    EXPECT_DEATH(GmTipSkillGetDescription(r, key), "m_powerType");
    // A valid power type again, so that the call gets past the switch and dies on the two hint
    // flags set together.
    r.m_powerType = 1;
    r.m_tipSkillFlags = 3;
    EXPECT_DEATH(GmTipSkillGetDescription(r, key), "FLAG_SHOW_ENABLE_AI_HINT");
}

MathVec2 s_description;
// Keeps the text's area constant: 500 by 10 held to 200 becomes 200 by 25.
MathVec2 Description(void*, float maxWidth) {
    // A long text wraps within the width it is given.
    const float area = s_description.x * s_description.y;
    const float w = std::min(s_description.x, maxWidth);
    return {w, area / w};
}

TEST_F(GmTipSkillTextTest, TheTipIsAtLeast200WideWhenTheDescriptionIsWider) {
    s_description = {500, 10};
    MathVec2 size = GmTipSkillMeasure({60, 12}, nullptr, 0, Description, nullptr);
    EXPECT_EQ(size.x, 200.0f);
    EXPECT_EQ(size.y, 12.0f + 5.0f + 25.0f);
    s_description = {100, 10};
    size = GmTipSkillMeasure({60, 12}, nullptr, 0, Description, nullptr);
    EXPECT_EQ(size.x, 100.0f) << "a narrow description leaves the tip narrow";
    // The 20 wide badge counts as 35, so the width is 120 + 2 + 35 + 50 = 207, already over 200.
    // The taller badge gives 20 - 4 = 16, which beats the name's 12.
    const MathVec2 stats[2] = {{20, 20}, {50, 14}};
    s_description = {100, 10};
    size = GmTipSkillMeasure({120, 12}, stats, 2, Description, nullptr);
    EXPECT_EQ(size.x, 120.0f + 2 + 35 + 50);
    EXPECT_EQ(size.y, 16.0f + 5.0f + 10.0f) << "the row is the tallest badge less 4";
}

}  // namespace
