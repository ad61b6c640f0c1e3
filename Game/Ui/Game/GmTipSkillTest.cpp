// The skill tooltip's frames: badges only for the figures a skill has, in
// their row with the recharge at the outer end, the description's width
// rule and hero hint through the kit's texts, and which broadcasts rewrite
// an open tip.
#include "Game/Ui/Game/GmTipSkill.h"

#include "Base/Os/OsInput.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Char/CharAttr.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstKey.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Controls/GmCtlSkStat.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Opens real tip frames from TipSkillMsgCreate records and checks their children, layout and text.
// The fixture installs its own GmSkWorld, whose hooks read the three statics declared here, so a
// test changes the skill, the rank or the preference by assigning to them. An open tip is then
// expected to change only when the matching broadcast reaches it. Expected texts are mostly built
// afresh by the same helpers the tip's text comes from, after the statics have changed.
ConstSkillData s_skill;
int32_t s_rank = 0;
bool s_concise = false;

class GmTipSkillTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_skill = {};
        s_skill.id = 7;
        s_skill.type = 17;
        s_skill.attribute = 3;
        s_skill.title = GM_SK_TITLE_NONE;
        s_skill.nameTextId = GM_SK_TEXT_LITERAL;
        s_skill.descTextId = GM_SK_TEXT_LITERAL;
        s_skill.desc2TextId = GM_SK_TEXT_LITERAL;
        // The ends 4 and 19 are 15 apart over ranks 0 to 15, so the shown number grows by one per
        // rank: rank 2 gives 6 and rank 9 gives 13.
        s_skill.scale1[0] = 4;
        s_skill.scale1[1] = 19;
        s_rank = 0;
        s_concise = false;
        m_world = GmSkWorldDefault();
        m_world.skillData = [](uint32_t skill) -> const ConstSkillData* { return skill == 7 ? &s_skill : nullptr; };
        m_world.prefFlag = [](uint32_t pref) { return pref == GM_SK_PREF_CONCISE && s_concise; };
        m_world.attributeRank = [](uint32_t agent, uint32_t, int32_t* rank) {
            *rank = s_rank;
            return agent == 300;
        };
        // The player (agent 300) has title 12; its tier's value is the rank.
        m_world.isHero = [](uint32_t) { return false; };
        m_world.controlledAgent = [] { return 300u; };
        // The cursor counts the calls: the first, from 0, yields title 12 and returns true, the
        // next returns false and ends the enumeration.
        m_world.titleEnumNext = [](uint32_t* cursor, uint32_t* title) {
            *title = 12;
            return (*cursor)++ == 0;
        };
        m_world.titleGet = [](uint32_t, GmSkTitleRecord* out) {
            *out = {0, 30};
            return true;
        };
        m_world.titleTierGet = [](uint32_t, GmSkTitleTier* out) {
            *out = {0, uint32_t(s_rank)};
            return true;
        };
        GmSkWorldSet(&m_world);
    }
    // Tips are destroyed, and a pass runs, while the test's world is still set. Only then is it
    // withdrawn, because it points into this fixture and must not outlast it.
    void TearDown() override {
        for (FrameId tip : m_tips)
            FrameDestroy(tip);
        Pass();
        GmSkWorldSet(nullptr);
        CtlTest::TearDown();
    }
    // The record goes in as its address, so it has to be alive during creation. Child codes rise
    // from 700 with the count of tips, so several can hang under the root at once.
    FrameId MakeTip(const TipSkillMsgCreate& record) {
        const FrameId tip = FrameCreate(FrameGetRoot(), 0, 700 + uint32_t(m_tips.size()), GmTipSkillProc,
                                        reinterpret_cast<uintptr_t>(&record), nullptr);
        m_tips.push_back(tip);
        return tip;
    }
    // Returns the coded text, not the decoded words, so comparing two descriptions does not wait
    // for a decode.
    static std::u16string Description(FrameId tip) {
        return CtlTextMlGetCodedText(FrameGetChild(tip, GM_TIP_SKILL_CHILD_DESCRIPTION)).c_str();
    }
    static bool HasBadge(FrameId tip, uint32_t kind) { return FrameGetChild(tip, kind) != 0; }
    // Pumps the text engine until no decode is pending, because measuring needs the real words.
    // The ten second limit turns a stuck decode into a failure and not an endless loop.
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
            TextPump(16);
            std::this_thread::yield();
        }
        ASSERT_EQ(FrameTextPendingDecodes(), 0u);
    }
    GmSkWorld m_world{};
    std::vector<FrameId> m_tips;
};

TEST_F(GmTipSkillTest, BadgesOnlyForTheFiguresTheSkillHasWithTheRechargeAtTheOuterEnd) {
    const TipSkillMsgCreate plain = {7, 0, GM_TIP_SKILL_POWER_RANGE, 0, 0};
    // The same record serves both tips: the skill has no figures yet for this one and gains four
    // before the second is made.
    const FrameId bare = MakeTip(plain);
    for (uint32_t kind = 0; kind < GM_CTL_SKILL_STAT_TYPES; ++kind)
        EXPECT_FALSE(HasBadge(bare, kind)) << "kind " << kind;
    EXPECT_NE(FrameGetChild(bare, GM_TIP_SKILL_CHILD_NAME), 0u);
    EXPECT_EQ(Description(bare), std::u16string(GmSkGetDescriptionFull(7)));

    s_skill.adrenaline = 100;
    s_skill.energyCode = 5;
    s_skill.recharge = 20;
    s_skill.activation = 0.75f;
    const FrameId full = MakeTip(plain);
    for (const uint32_t kind : {1u, 3u, 6u, 5u})
        EXPECT_TRUE(HasBadge(full, kind)) << "kind " << kind;
    for (const uint32_t kind : {4u, 7u, 9u})
        EXPECT_FALSE(HasBadge(full, kind)) << "kind " << kind;
    FrameSetRect(full, {0, 0}, {400, 120});
    Pass();
    // Right to left: recharge, activation, adrenaline, energy.
    const float edge = FrameGetClientRect(full).x1;
    // One past the edge, so the strict comparison accepts a first badge that ends exactly on it.
    // After that each badge must end left of where the previous one began, which also rules out
    // overlap.
    float right = edge + 1;
    for (const uint32_t kind : {6u, 5u, 1u, 3u}) {
        const MathRect r = FrameGetOuterRect(FrameGetChild(full, kind));
        EXPECT_LT(r.x1, right) << "kind " << kind;
        EXPECT_GE(r.x1 - r.x0, 35.0f) << "kind " << kind;
        right = r.x0;
    }
    EXPECT_FLOAT_EQ(FrameGetOuterRect(FrameGetChild(full, 6)).x1, edge) << "the recharge stands at the edge";
}

TEST_F(GmTipSkillTest, ASkillOfAnIdBeyondTheTableShowsNoSkill) {
    const TipSkillMsgCreate record = {5000, 0, GM_TIP_SKILL_POWER_AGENT, 300, 0};
    const FrameId tip = MakeTip(record);
    for (uint32_t kind = 0; kind < GM_CTL_SKILL_STAT_TYPES; ++kind)
        EXPECT_FALSE(HasBadge(tip, kind));
    EXPECT_EQ(Description(tip), std::u16string(TextEncodeId(GM_SK_TEXT_NONE)));
    FrameSetRect(tip, {0, 0}, {200, 60});
    Pass();
}

TEST_F(GmTipSkillTest, AHerosHintNamesTheKeyOfItsActionAndWidensTheTipTo200) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    s_skill.nameTextId = 18;  // a short word of the kit's texts
    uint32_t keys[CONST_KEY_BINDINGS];
    FrameGetKeyRemapTable(CONST_KEY_BINDINGS, keys);
    const uint32_t saved = keys[KEY_Q];
    // The table is indexed by key and holds the action, so this binds Q to the hint's action while
    // the tip is created.
    keys[KEY_Q] = GM_TIP_SKILL_HINT_ACTION;
    FrameSetKeyRemapTable(CONST_KEY_BINDINGS, keys);
    const TipSkillMsgCreate record = {7, TipSkillMsgCreate::FLAG_SHOW_DISABLE_AI_HINT, GM_TIP_SKILL_POWER_AGENT, 300, 0};
    const FrameId tip = MakeTip(record);
    // Put back at once, before a failed check can end the test. The tip still says Q because its
    // text was composed at creation.
    keys[KEY_Q] = saved;
    FrameSetKeyRemapTable(CONST_KEY_BINDINGS, keys);
    const std::u16string description = texts.Decode(Description(tip).c_str());
    EXPECT_NE(description.find(u"Press Q on this skill to keep your hero from using it."), std::u16string::npos)
        << std::string(description.begin(), description.end());
    Settle();
    const FrameId text = FrameGetChild(tip, GM_TIP_SKILL_CHILD_DESCRIPTION);
    const FrameId name = FrameGetChild(tip, GM_TIP_SKILL_CHILD_NAME);
    // Only a description wider than 200 brings the width rule into play, so this must hold before
    // the sizes below mean anything.
    ASSERT_GT(FrameMeasureUnconstrained(text).x, 200.0f) << "the hint makes the description wide";
    float insets[4];
    FrameGetInsets(tip, insets);
    MathVec2 size = FrameMeasureUnconstrained(tip);
    size = {size.x - insets[0] - insets[2], size.y - insets[1] - insets[3]};  // the client area
    EXPECT_LT(FrameMeasureUnconstrained(name).x + 2, 200.0f);
    // Wrapped at 200 the text may end a little short of it, so the tip takes the wrapped width and
    // not 200 itself.
    EXPECT_EQ(size.x, FrameMeasure(text, {200, 0}).x) << "as wide as the description within 200";
    EXPECT_GT(size.x, 150.0f);
    EXPECT_EQ(size.y, FrameMeasureUnconstrained(name).y + 5 + FrameMeasure(text, {size.x, 0}).y) << "name, 5, description";
}

TEST_F(GmTipSkillTest, TheConcisePreferenceRewritesAnOpenTip) {
    s_skill.desc2TextId = GM_SK_TEXT_NONE;  // the concise form tells apart
    const TipSkillMsgCreate record = {7, 0, GM_TIP_SKILL_POWER_RANGE, 0, 0};
    const FrameId tip = MakeTip(record);
    const std::u16string before = Description(tip);
    // The value changes before either message, so a rewrite on the wrong preference would already
    // show the concise text.
    s_concise = true;
    PrefChangeMsg other = {GM_SK_PREF_CONCISE + 1, 1};
    FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &other, nullptr);
    EXPECT_EQ(Description(tip), before) << "another preference";
    PrefChangeMsg msg = {GM_SK_PREF_CONCISE, 1};
    FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &msg, nullptr);
    EXPECT_EQ(Description(tip), std::u16string(GmSkGetDescriptionFull(7)));
    EXPECT_NE(Description(tip), before);
}

TEST_F(GmTipSkillTest, OnlyATipAtTheAgentsRankFollowsAttributesAndTitles) {
    struct Case {
        uint32_t powerType;
        bool follows;
    };
    // The rank moves from 2 to 9 in each round. The agent tip goes from 6 to 13, the range tip
    // keeps 4...16, and the tip with a given rank keeps the 9 that belongs to the record's rank 5.
    const Case cases[] = {{GM_TIP_SKILL_POWER_AGENT, true}, {GM_TIP_SKILL_POWER_RANGE, false},
                          {GM_TIP_SKILL_POWER_RANK, false}};
    for (const Case& c : cases) {
        for (const bool byTitle : {false, true}) {
            SCOPED_TRACE(testing::Message() << "power type " << c.powerType << (byTitle ? " title" : " attribute"));
            s_rank = 2;
            // The skill has one source of rank at a time, so each round exercises one kind of
            // message.
            s_skill.attribute = byTitle ? ATTRIB_NONE : 3;
            s_skill.title = byTitle ? 12 : GM_SK_TITLE_NONE;
            const TipSkillMsgCreate record = {7, 0, c.powerType, 300, 5};
            const FrameId tip = MakeTip(record);
            const std::u16string before = Description(tip);
            s_rank = 9;
            if (byTitle) {
                // The title's id travels in the data pointer itself, not behind it.
                FrameBroadcast(CHAR_MSG_TITLE, reinterpret_cast<void*>(uintptr_t(13)), nullptr);
                EXPECT_EQ(Description(tip), before) << "another title";
                FrameBroadcast(CHAR_MSG_TITLE, reinterpret_cast<void*>(uintptr_t(12)), nullptr);
            } else {
                // One field is wrong at a time: first the attribute, then the agent, and last both
                // match.
                CharAttribEntry entry{};
                entry.attrib = 4;
                CharMsgAttribEntry msg = {300, &entry};
                FrameBroadcast(CHAR_MSG_ATTRIB_ENTRY, &msg, nullptr);
                EXPECT_EQ(Description(tip), before) << "another attribute";
                entry.attrib = 3;
                msg.agent = 301;
                FrameBroadcast(CHAR_MSG_ATTRIB_ENTRY, &msg, nullptr);
                EXPECT_EQ(Description(tip), before) << "another agent";
                msg.agent = 300;
                FrameBroadcast(CHAR_MSG_ATTRIB_ENTRY, &msg, nullptr);
            }
            if (c.follows) {
                EXPECT_EQ(Description(tip), std::u16string(GmTipSkillGetDescription(record, GmTipSkillHintKeyName())));
            }
            EXPECT_EQ(Description(tip) != before, c.follows);
        }
    }
}

}  // namespace
