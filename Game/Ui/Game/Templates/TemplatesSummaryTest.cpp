// The template summary: the attribute line's order and wording, the
// equipment's profession line, the skills shown in competitive and
// sealed-deck maps, loading a saved template (and its load error), and the
// code button's record.
#include "Game/Ui/Game/Templates/TemplatesSummary.h"

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesCode.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenuModel.h"
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Two layers are tested: the rule functions called directly on templates built by hand, and a
// summary frame that is sent messages and then inspected through its child codes. Attributes
// builds skill templates of primary profession 1 from id and value pairs, at most twelve since it
// does not check the count. FakeSkills replaces the skill helpers' world for its own scope,
// TemplatesFakeWorld answers for agents and items, and CodeCatcher records what the code button
// broadcasts. FakeSkills and CodeCatcher keep static state, so only one FakeSkills may live at a
// time and the catcher's lists need clearing before use.
AcctTemplateSkill Attributes(std::vector<std::pair<uint32_t, uint32_t>> attribs) {
    AcctTemplateSkill data{};
    data.profPrimary = 1;
    for (auto [id, value] : attribs) {
        data.attrib[data.attribCount] = id;
        data.attribValue[data.attribCount++] = value;
    }
    return data;
}

TEST(TemplatesSummaryRulesTest, TheAttributeLineGoesFromTheLowestValueUp) {
    struct Case {
        std::vector<uint32_t> values;
        std::vector<unsigned> order;  // positions in the template
    };
    // The expected positions follow from sorting downwards and reversing: {12, 3, 9} sorts to 0,
    // 2, 1 and reads back as 1, 2, 0.
    const Case cases[] = {
        {{12, 3, 9}, {1, 2, 0}},
        {{5, 5, 2}, {2, 1, 0}},  // one value: the later one first
        {{7}, {0}},
        {{}, {}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<uint32_t, uint32_t>> attribs;
        // The ids only need to differ; the order depends on the values alone.
        for (unsigned i = 0; i < c.values.size(); ++i)
            attribs.push_back({i + 1, c.values[i]});
        EXPECT_EQ(TemplatesAttributeLineOrder(Attributes(attribs)), c.order) << c.values.size();
    }
    AcctTemplateSkill tooMany = Attributes({{1, 1}});
    tooMany.attribCount = 40;  // never read past the twelve
    EXPECT_EQ(TemplatesAttributeLineOrder(tooMany).size(), ACCOUNT_TEMPLATE_ATTRIBS);
    // No attributes gives null rather than an empty string, which is what callers test for.
    EXPECT_EQ(TemplatesAttributeLine(Attributes({})), nullptr);
}

TEST(TemplatesSummaryRulesTest, TheAttributeLineReads3Then9Then12) {
    // Without the texts nothing below can be decoded, so the test stops here.
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    // The values stand in the template as 12, 3, 9, so a line in template order would fail. The
    // names are decoded through the same lookup the line uses, which keeps their wording out of
    // the test.
    const AcctTemplateSkill data = Attributes({{17, 12}, {18, 3}, {19, 9}});
    auto name = [&](uint32_t attrib) { return texts.Decode(TextEncodeId(ConstAttribGetTextId(attrib))); };
    EXPECT_EQ(texts.Decode(TemplatesAttributeLine(data)),
              u"3 " + name(18) + u", 9 " + name(19) + u", 12 " + name(17));
}

// The skill helpers' world with a current map and one skill that names a
// competitive counterpart (the kit's table names none): skill 120 stands
// for 121 in competitive maps, and 121 (the counterpart, flag 0x400000)
// is stored as 120.
class FakeSkills {
public:
    static constexpr uint32_t kSkill = 120, kCounterpart = 121;
    static constexpr uint32_t kCompetitiveMap = 5;
    // The default mission serves the tests that want the replaced skills without a competitive
    // map.
    explicit FakeSkills(uint32_t mission = MAP_ID_NONE) {
        s_mission = mission;
        // A copy of the real record, so the flag is set for this fake only and the game's table
        // stays as it is.
        s_map = *ConstMissionGetClientData(kCompetitiveMap);
        s_map.flags |= GM_SK_MAP_FLAG_RESTRICTED;
        s_skill = *ConstSkillGetData(kSkill);
        s_skill.variant = kCounterpart;
        // The ordinary skill must lack the flag and the counterpart must carry it:
        // TemplatesShownSkill follows a variant only from a skill without it.
        s_skill.flags &= ~GM_SK_FLAG_SEALED_VARIANT;
        s_counterpart = *ConstSkillGetData(kCounterpart);
        s_counterpart.variant = kSkill;
        s_counterpart.flags |= GM_SK_FLAG_SEALED_VARIANT;
        // Starting from the default world leaves every function not replaced below working as
        // usual.
        m_world = GmSkWorldDefault();
        // The functions capture nothing and so cannot reach this object; that is why the state
        // they read is static.
        m_world.currentMission = [] { return s_mission; };
        m_world.missionData = [](uint32_t map) {
            return map == kCompetitiveMap ? &s_map : ConstMissionGetClientData(map);
        };
        m_world.skillData = [](uint32_t skill) {
            return skill == kSkill ? &s_skill : skill == kCounterpart ? &s_counterpart : ConstSkillGetData(skill);
        };
        // Installed by address: the object has to stay where it is until the destructor takes the
        // world out again.
        GmSkWorldSet(&m_world);
    }
    ~FakeSkills() { GmSkWorldSet(nullptr); }

private:
    static inline uint32_t s_mission = MAP_ID_NONE;
    static inline ConstSkillData s_skill{}, s_counterpart{};
    static inline ConstMissionData s_map{};
    GmSkWorld m_world;
};

// The map flags are passed in directly, so this covers the choice of skill and not the reading of
// the current map.
TEST(TemplatesSummaryRulesTest, CompetitiveAndSealedDeckMapsShowOtherSkills) {
    FakeSkills skills;
    const uint32_t skill = FakeSkills::kSkill, counterpart = FakeSkills::kCounterpart;
    EXPECT_EQ(TemplatesShownSkill(skill, true, false), counterpart);
    EXPECT_EQ(TemplatesShownSkill(skill, false, false), skill);
    EXPECT_EQ(TemplatesShownSkill(411, false, true), 3068u);
    EXPECT_EQ(TemplatesShownSkill(411, false, false), 411u);
    // Skill 0 and an id past the table are the two ends of the lookup's range; both must come back
    // unchanged even with the flags set.
    EXPECT_EQ(TemplatesShownSkill(0, true, true), 0u);
    EXPECT_EQ(TemplatesShownSkill(SKILLS + 5, true, false), SKILLS + 5);
}

// Catches the code button's broadcast.
struct CodeCatcher : CtlInstance {
    // The copied record still holds bare pointers for its code and name. s_codes keeps the code's
    // text itself, so the test can read it after the broadcast has returned.
    static inline std::vector<TemplatesCodeOpen> s_seen;
    static inline std::vector<std::u16string> s_codes;
    // The catcher registers for the message by id on creation, so it has to exist before the
    // button is clicked.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) { FrameRegisterMsg(hdr.frameId, UI_MSG_TEMPLATES_CODE_OPEN); }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == UI_MSG_TEMPLATES_CODE_OPEN) {
            s_seen.push_back(*static_cast<const TemplatesCodeOpen*>(data));
            s_codes.push_back(s_seen.back().code);
            // The broadcast ends here as handled; other messages go on to the base.
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};
int32_t CodeCatcherProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CodeCatcher>(hdr, data, out);
}

class TemplatesSummaryTest : public CtlTest {
protected:
    void SetUp() override {
        // The base sets up before the first frame is made, and TearDown destroys the parent before
        // the base takes its part down.
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {500, 400});
    }
    void TearDown() override {
        // A test may have destroyed the parent already, so its id is checked first.
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    FrameId Summary(uint32_t styles) {
        // The summary takes code 1 under the parent, which leaves 9 free for the catcher.
        return FrameCreate(m_parent, styles, 1, TemplatesSummaryProc, 0, u"Summary");
    }
    static FrameId Sub(FrameId summary, uint32_t code) { return FrameGetChild(summary, code); }

    // As a member the fake world is installed before SetUp and removed only after TearDown, so the
    // frames have it for their whole life.
    TemplatesFakeWorld world;
    FrameId m_parent = 0;
};

TEST_F(TemplatesSummaryTest, ArmourThatNeedsNoProfessionShowsNoProfessionLine) {
    world.primary = {{1, 1}, {2, 4}};
    // An index missing from this map answers TEMPLATES_PROFESSION_NONE, which is why item 20 fits
    // agents of any profession while item 30 asks for 3.
    world.pvpItemProfession = {{30, 3}};  // item 20 needs none
    AcctTemplateEquip data{};
    data.itemCount = 2;
    // One upgrade is counted, 15; the two zeros behind it fill the array and must not get a row
    // entry.
    data.item[0] = {2, 20, 1, {15, 0, 0}, 0};
    data.item[1] = {7, 21, 0, {0, 0, 0}, 0};  // a ring: not shown
    const FrameId summary = Summary(0);
    FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_EQUIP, &data, nullptr);
    const FrameId sub = Sub(summary, TEMPLATES_SUMMARY_CODE_EQUIP);
    ASSERT_NE(sub, 0u);
    EXPECT_EQ(Sub(summary, TEMPLATES_SUMMARY_CODE_SKILL), 0u);
    EXPECT_FALSE(FrameIsShown(FrameGetChild(sub, TEMPLATES_EQUIP_SUB_CODE_PROFESSION)));
    for (uint32_t target : {1u, 2u})
        EXPECT_TRUE(TemplatesEquipmentCanApply(target, data, nullptr, nullptr)) << target;
    // Row 1: the item and its one upgrade; row 2 (the ring) hidden.
    EXPECT_TRUE(FrameIsShown(FrameGetChild(sub, 1)));
    // Child 11 is row 1 plus one upgrade step, the first upgrade. Child 21 would be the second,
    // hidden because only one is counted.
    EXPECT_TRUE(FrameIsShown(FrameGetChild(sub, 11)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(sub, 21)));
    EXPECT_FALSE(FrameIsShown(FrameGetChild(sub, 2)));

    // Armour of a profession shows it.
    data.item[0].pvpItem = 30;
    // The target travels as the pointer's value. Agent 2 has profession 4 and item 30 needs 3, so
    // the armour does not fit; the line must show all the same, since a mismatch changes its
    // colour and not its visibility.
    FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TARGET, reinterpret_cast<void*>(uintptr_t(2)), nullptr);
    FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_EQUIP, &data, nullptr);
    EXPECT_TRUE(FrameIsShown(FrameGetChild(sub, TEMPLATES_EQUIP_SUB_CODE_PROFESSION)));
    // Observing refuses before any entry is read: no profession to name.
    world.observer = true;
    data.item[0].dyeColor = 1;  // new bytes: the sub-summary refreshes
    FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_EQUIP, &data, nullptr);
    EXPECT_FALSE(FrameIsShown(FrameGetChild(sub, TEMPLATES_EQUIP_SUB_CODE_PROFESSION)));
}

TEST_F(TemplatesSummaryTest, ACompetitiveOutpostShowsCounterpartsWhileTheCodeKeepsTheStoredIds) {
    const uint32_t skill = FakeSkills::kSkill, counterpart = FakeSkills::kCounterpart;
    const uint32_t map = FakeSkills::kCompetitiveMap;
    // In a sealed-deck map the other replacement rule would apply as well; the test wants the
    // competitive one alone.
    ASSERT_FALSE(ConstMissionIsSealedDeckMap(map));
    // The code dialog stores the counterpart as the ordinary skill.
    {
        // The fake lives only in this block, so that the next one is not installed on top of it.
        FakeSkills skills;
        EXPECT_EQ(TemplatesNormalizeSkill(counterpart), skill);
    }
    AcctTemplateSkill data = Attributes({});
    // The primary is the skill's own profession, raised to at least 1 because 0 means no
    // profession.
    data.profPrimary = std::max<uint32_t>(ConstSkillGetData(skill)->profession, 1);
    data.skill[0] = skill;

    FrameCreate(m_parent, 0, 9, CodeCatcherProc, 0, u"Catcher");
    // The lists are static and may hold records from an earlier test.
    CodeCatcher::s_seen.clear();
    CodeCatcher::s_codes.clear();
    const FrameId summary = Summary(TEMPLATES_SUMMARY_STYLE_CODE_BUTTON);
    EXPECT_EQ(Sub(summary, TEMPLATES_SUMMARY_CODE_BUTTON), 0u);  // nothing shown yet
    {
        // The competitive map has to be in place while the message is handled, as that is when the
        // icon's skill is chosen.
        FakeSkills competitive(map);
        FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_SKILL, &data, nullptr);
        const FrameId sub = Sub(summary, TEMPLATES_SUMMARY_CODE_SKILL);
        ASSERT_NE(sub, 0u);
        EXPECT_EQ(GmCtlSkImageGetState(FrameGetChild(sub, 0)).skill, counterpart);
        EXPECT_FALSE(FrameIsShown(FrameGetChild(sub, TEMPLATES_SKILL_SUB_CODE_ATTRIBUTES)));  // no attributes
        // Clicked while the counterpart is on display: a code built from the shown skills instead
        // of the stored data would carry 121.
        FrameSend(Sub(summary, TEMPLATES_SUMMARY_CODE_BUTTON), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    }
    ASSERT_EQ(CodeCatcher::s_seen.size(), 1u);
    // Agent 0 tells the dialog to show the code it is given instead of taking a template from a
    // character.
    EXPECT_EQ(CodeCatcher::s_seen[0].agent, 0u);
    EXPECT_EQ(CodeCatcher::s_seen[0].type, uint32_t(ACCOUNT_TEMPLATE_TYPE_SKILL));
    AcctTemplateSkill decoded{};
    unsigned error;
    // Decoding the broadcast code proves which id it carries: 120, although the icon showed 121.
    ASSERT_TRUE(AccountCliTemplateSkillDecode(CodeCatcher::s_codes[0].c_str(), &decoded, &error));
    EXPECT_EQ(decoded.skill[0], skill);

    // Outside competitive maps the stored skill itself shows.
    FakeSkills elsewhere;
    data.skill[1] = 5;  // new bytes
    FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_SKILL, &data, nullptr);
    EXPECT_EQ(GmCtlSkImageGetState(FrameGetChild(Sub(summary, TEMPLATES_SUMMARY_CODE_SKILL), 0)).skill, skill);
    // Nothing shown: the sub-summary and the code button go.
    FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TEMPLATE, nullptr, nullptr);
    // A nonzero id between the two zeros makes the last message a change of template again.
    FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TEMPLATE, reinterpret_cast<void*>(uintptr_t(5)), nullptr);
    FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TEMPLATE, nullptr, nullptr);
    EXPECT_EQ(Sub(summary, TEMPLATES_SUMMARY_CODE_SKILL), 0u);
    EXPECT_EQ(Sub(summary, TEMPLATES_SUMMARY_CODE_BUTTON), 0u);
}

TEST_F(TemplatesSummaryTest, ASavedTemplateShowsItsNameOrItsLoadError) {
    TestTempFolder folder{"hm_templates_summary"};
    ASSERT_TRUE(folder.Made());
    AcctCliTemplateStorePtr store = AccountCliTemplateCreate(TestWide(folder.Path()).c_str(), nullptr, nullptr);
    // The summary finds the store through this setting, so it must be made before a template id is
    // sent.
    TemplatesSetStore(store.get());
    // Attribute 14 and skill 411 are profession 3's.
    AcctTemplateSkill data = Attributes({{14, 10}});
    data.profPrimary = 3;
    data.skill[2] = 411;
    unsigned error;
    uint32_t good = 0;
    ASSERT_TRUE(AccountCliTemplateSaveSkill(store.get(), 0, u"Warden 2", data, &error, &good));
    // Written to disk without going through the store, which therefore learns of it only from the
    // unload and load below.
    ASSERT_TRUE(TestWriteFile(folder.Path("Templates/Skills/Broken.txt"), "not a code"));
    AccountCliTemplateUnload(store.get(), ACCOUNT_TEMPLATE_TYPE_SKILL);
    AccountCliTemplateLoad(store.get(), ACCOUNT_TEMPLATE_TYPE_SKILL);
    uint32_t broken = 0;
    // The reload may hand out other ids, so both templates are found again by name. The id doubles
    // as the enumeration's cursor: it starts at 0 and the loop ends when the call returns false.
    for (uint32_t id = 0; AccountCliTemplateEnumInDir(store.get(), ACCOUNT_TEMPLATE_TYPE_SKILL, u"", &id);) {
        const std::u16string name = AccountCliTemplateGetName(store.get(), id);
        if (name == u"Broken")
            broken = id;
        else if (name == u"Warden 2")
            good = id;
    }
    ASSERT_NE(broken, 0u);

    const FrameId summary = Summary(TEMPLATES_SUMMARY_STYLE_CODE_BUTTON);
    FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TEMPLATE, reinterpret_cast<void*>(uintptr_t(good)), nullptr);
    // On failure the id of the error child is printed, which tells a load error apart from a
    // summary that shows nothing.
    ASSERT_NE(Sub(summary, TEMPLATES_SUMMARY_CODE_SKILL), 0u) << Sub(summary, TEMPLATES_SUMMARY_CODE_ERROR);
    EXPECT_NE(Sub(summary, TEMPLATES_SUMMARY_CODE_BUTTON), 0u);
    EXPECT_NE(Sub(summary, TEMPLATES_SUMMARY_CODE_TITLE), 0u);
    EXPECT_EQ(Sub(summary, TEMPLATES_SUMMARY_CODE_ERROR), 0u);
    // Bar position 2 holds 411, and outside a sealed-deck map it must show as itself and not as
    // 3068.
    EXPECT_EQ(GmCtlSkImageGetState(FrameGetChild(Sub(summary, TEMPLATES_SUMMARY_CODE_SKILL), 2)).skill, 411u);
    EXPECT_TRUE(FrameIsShown(FrameGetChild(Sub(summary, TEMPLATES_SUMMARY_CODE_SKILL),
                                           TEMPLATES_SKILL_SUB_CODE_ATTRIBUTES)));

    // Sent to the summary that still shows the good template, so this also checks that the old bar
    // and code button are removed and not just left uncreated.
    FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TEMPLATE, reinterpret_cast<void*>(uintptr_t(broken)), nullptr);
    EXPECT_EQ(Sub(summary, TEMPLATES_SUMMARY_CODE_SKILL), 0u);
    EXPECT_EQ(Sub(summary, TEMPLATES_SUMMARY_CODE_BUTTON), 0u);
    EXPECT_NE(Sub(summary, TEMPLATES_SUMMARY_CODE_ERROR), 0u);
    // The order matters: the summary follows the store, so it goes first, then the global setting
    // is cleared, and only then is the store destroyed.
    FrameDestroy(summary);
    TemplatesSetStore(nullptr);
    AccountCliTemplateDestroy(std::move(store));
}

}  // namespace
