// The skill capture window over a world of its own: owned skills greyed,
// the status line, capture only of a skill that is neither owned nor of a
// locked campaign (with the tooltip saying why), one answer per window
// (capture 91 or refusal 90, also on closing), a skill learned meanwhile,
// and offers the server got wrong (no bosses, ids without a table row).
#include "Game/Ui/Game/GmSkCapture.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the real window against replaced data sources: s_skills stands for the skill table, s_owned
// for the player's skills, and s_sent records each answer as text. A test opens a window with
// Open, selects entries by messages to the skill list, sends the notifications itself, and then
// checks the button, the list and s_sent. The three variables are shared by all tests, so SetUp
// fills or clears them each time.
std::map<uint32_t, ConstSkillData> s_skills;
std::set<uint32_t> s_owned;
std::vector<std::string> s_sent;

ConstSkillData Skill(uint32_t id, uint32_t campaign) {
    ConstSkillData s{};
    s.id = id;
    s.attribute = ATTRIB_NONE;
    s.title = GM_SK_TITLE_NONE;
    s.nameTextId = 888;
    s.campaign = campaign;
    return s;
}

// The lambdas capture nothing, which lets them convert to the plain function pointers of the
// table; this is why their data lives at file scope. Mask 0x3 has bits 0 and 1 set, so campaign 4
// is locked.
const GmSkCaptureWorld kWorld = {
    [](uint32_t skill) -> uint32_t { return s_owned.count(skill) ? 1 : 0; },
    []() -> uint32_t { return 0x3; },  // campaigns 0 and 1
    []() -> uint32_t { return 100; },
    [](uint32_t) { return TextEncodeId(888); },
    [](uint32_t* primary, uint32_t* secondary) {
        *primary = 1;
        *secondary = 0;
    },
    [](uint32_t skill) { s_sent.push_back("91 " + std::to_string(skill)); },
    [] { s_sent.push_back("90"); },
};

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// Replaces both worlds for the length of a test. SetUp installs them before a window can open, and
// TearDown takes them away only after the windows are gone.
class GmSkCaptureTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        // Starts from the defaults, so the functions not replaced below keep working.
        m_world = GmSkWorldDefault();
        m_world.skillData = [](uint32_t skill) -> const ConstSkillData* {
            auto it = s_skills.find(skill);
            return it == s_skills.end() ? nullptr : &it->second;
        };
        m_world.prefValue = [](uint32_t pref) -> uint32_t { return pref == 18 ? 2 : 0; };
        GmSkWorldSet(&m_world);
        GmSkCaptureSetWorld(&kWorld);
        // One skill for each outcome: 5 is owned, 6 is free and in an allowed campaign, 7 is free
        // but in campaign 4, which the mask locks.
        s_skills = {{5, Skill(5, 0)}, {6, Skill(6, 1)}, {7, Skill(7, 4)}};
        s_owned = {5};
        s_sent.clear();
        m_parent = MakeParent({0, 0}, {400, 600});
    }
    void TearDown() override {
        // A test may already have destroyed the parent.
        if (FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        Pass();
        GmSkCaptureSetWorld(nullptr);
        CtlTest::TearDown();
        GmSkWorldSet(nullptr);
    }
    // The ids move into members, so the pointers in the offer stay valid after the call. The offer
    // itself is a local, which works because the window reads it while it is being created.
    FrameId Open(std::vector<uint32_t> bosses, std::vector<uint32_t> skills) {
        m_bosses = std::move(bosses);
        m_offered = std::move(skills);
        const CharMsgDualList offer = {uint32_t(m_bosses.size()), m_bosses.data(), uint32_t(m_offered.size()),
                                       m_offered.data()};
        return Make(m_parent, GmSkCaptureProc, 0, m_nextCode++, {0, 0}, {400, 600}, uintptr_t(&offer));
    }
    static FrameId Skills(FrameId w) { return FrameGetChild(w, GM_SK_CAPTURE_CODE_SKILLS); }
    static FrameId CaptureButton(FrameId w) { return FrameGetChild(w, GM_SK_CAPTURE_CODE_CAPTURE); }
    static std::u16string Status(FrameId w) {
        return CtlTextMlGetCodedText(FrameGetChild(w, GM_SK_CAPTURE_CODE_STATUS)).c_str();
    }
    // Asks the list and not the window: 0 means the skill has no entry, so this also shows whether
    // an offered skill was left out.
    static uint32_t Copies(FrameId w, uint32_t skill) {
        uint32_t copies = 0;
        FrameSend(Skills(w), GM_CTL_SKILL_LIST_MSG_GET_COPY_COUNT, Value(skill), &copies);
        return copies;
    }
    GmSkWorld m_world{};
    FrameId m_parent = 0;
    std::vector<uint32_t> m_bosses, m_offered;
};

TEST_F(GmSkCaptureTest, AnOfferWithoutSkillsAllowsOnlyRefusal) {
    // A boss but no skill: nothing can be selected, so the refusal is the one answer left.
    const FrameId w = Open({900}, {});
    EXPECT_EQ(Status(w), std::u16string(TextEncodeId(GM_SK_CAPTURE_TEXT_NONE_OFFERED)));
    EXPECT_FALSE(FrameIsEnabled(CaptureButton(w)));
    FrameNotify(FrameGetChild(w, GM_SK_CAPTURE_CODE_REFUSE), FRAME_NOTIFY_EX, 0, nullptr);
    EXPECT_FALSE(FrameIsValid(w));
    EXPECT_EQ(s_sent, (std::vector<std::string>{"90"}));
}

TEST_F(GmSkCaptureTest, StatusLines) {
    EXPECT_EQ(GmSkCaptureStatusText(0, 0), GM_SK_CAPTURE_TEXT_NONE_OFFERED);
    EXPECT_EQ(GmSkCaptureStatusText(2, 2), GM_SK_CAPTURE_TEXT_ALL_OWNED);
    EXPECT_EQ(GmSkCaptureStatusText(2, 1), GM_SK_CAPTURE_TEXT_CHOOSE);
}

TEST_F(GmSkCaptureTest, CaptureOnlyOfAnUnownedSkillOfAnAllowedCampaign) {
    const FrameId w = Open({900, 901}, {5, 6, 7, 9999});
    EXPECT_EQ(Copies(w, 9999), 0u) << "no table row: left out";
    EXPECT_EQ(Copies(w, 5), 1u);
    // The tests select by message and then send the selection notice themselves, which is what
    // makes the window run UpdateCapture.
    FrameSend(Skills(w), GM_CTL_SKILL_LIST_MSG_SELECT, Value(5), nullptr);
    GmCtlSkListEntryRec selection{};
    FrameSend(Skills(w), GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
    EXPECT_EQ(selection.flags, GM_SK_CAPTURE_OWNED_FLAGS);
    FrameNotify(Skills(w), GM_CTL_SKILL_LIST_NOTIFY_SELECTION, uintptr_t(&selection), nullptr);
    EXPECT_FALSE(FrameIsEnabled(CaptureButton(w))) << "owned";

    FrameSend(Skills(w), GM_CTL_SKILL_LIST_MSG_SELECT, Value(7), nullptr);
    FrameNotify(Skills(w), GM_CTL_SKILL_LIST_NOTIFY_SELECTION, 0, nullptr);
    EXPECT_FALSE(FrameIsEnabled(CaptureButton(w))) << "campaign 4 is locked";
    {
        UiTestTexts texts;
        ASSERT_TRUE(texts.Ready());
        // Encodes the expected tip again from the same parts and checks its wording; that the
        // button really has a tooltip is checked separately below.
        const std::u16string tip = texts.Decode(TextEncode(
            GM_SK_CAPTURE_TEXT_CAMPAIGN_LOCKED, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(888)),
                                                 TextParam::Coded(TEXT_PARAM_CODED1 + 1, TextEncodeId(ConstChapterGetTextId(4)))}));
        // A result of 0 means that the text starts with these words: name text 888 comes first,
        // the campaign after it.
        EXPECT_EQ(tip.find(u"Core skills belongs to"), 0u);
        EXPECT_TRUE(FrameHasTooltip(CaptureButton(w)));
    }

    FrameSend(Skills(w), GM_CTL_SKILL_LIST_MSG_SELECT, Value(6), nullptr);
    FrameNotify(Skills(w), GM_CTL_SKILL_LIST_NOTIFY_SELECTION, 0, nullptr);
    EXPECT_TRUE(FrameIsEnabled(CaptureButton(w)));
    // The reason shown for skill 7 must be gone once an allowed skill is selected.
    EXPECT_FALSE(FrameHasTooltip(CaptureButton(w)));
    FrameNotify(CaptureButton(w), FRAME_NOTIFY_EX, 0, nullptr);
    // The click both sends the choice and destroys the window, and s_sent holds exactly one entry.
    EXPECT_FALSE(FrameIsValid(w));
    EXPECT_EQ(s_sent, (std::vector<std::string>{"91 6"}));
}

// Shown, the window still waits for the player's choice: no skill is
// chosen for them, so Capture stays disabled.
TEST_F(GmSkCaptureTest, ShownTheWindowChoosesNoSkillForThePlayer) {
    const FrameId w = Open({900}, {6});
    // Two passes give the list the chance to select something by itself after creation, which it
    // must not do.
    Pass();
    Pass();
    GmCtlSkListEntryRec selection{};
    FrameSend(Skills(w), GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
    EXPECT_EQ(selection.skillId, 0u);
    EXPECT_FALSE(FrameIsEnabled(CaptureButton(w)));
}

TEST_F(GmSkCaptureTest, ASkillLearnedMeanwhileBecomesOwned) {
    const FrameId w = Open({900}, {6});
    FrameSend(Skills(w), GM_CTL_SKILL_LIST_MSG_SELECT, Value(6), nullptr);
    FrameNotify(Skills(w), GM_CTL_SKILL_LIST_NOTIFY_SELECTION, 0, nullptr);
    EXPECT_TRUE(FrameIsEnabled(CaptureButton(w)));
    // Keeps the fake world in step with the message; the window itself greys the entry from the
    // message alone and does not ask ownedCopies again.
    s_owned.insert(6);
    CharMsgSkillCopies learned = {6, 0, -1};
    FrameBroadcast(CHAR_MSG_SKILL_OWNED, &learned, nullptr);
    // The count is still 1, so the old entry was replaced and the skill is not listed twice.
    EXPECT_EQ(Copies(w, 6), 1u);
    GmCtlSkListEntryRec selection{};
    FrameSend(Skills(w), GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
    // The choice survives the replacement of its entry, now with the owned flags, and that is what
    // disables the button.
    EXPECT_EQ(selection.skillId, 6u);
    EXPECT_EQ(selection.flags, GM_SK_CAPTURE_OWNED_FLAGS);
    EXPECT_FALSE(FrameIsEnabled(CaptureButton(w)));
}

TEST_F(GmSkCaptureTest, ClosingRefusesOnceAndNoBossesListNone) {
    const FrameId w = Open({}, {6});
    EXPECT_TRUE(CtlFrameListIsEmpty(FrameGetChild(w, GM_SK_CAPTURE_CODE_BOSSES)));
    // Closes without a click, so the single refusal comes from the window's handling of the close
    // message.
    FrameClose(w);
    EXPECT_EQ(s_sent, (std::vector<std::string>{"90"}));
}

TEST_F(GmSkCaptureTest, TheOffersEndClosesTheWindowWithoutAnAnswer) {
    const FrameId w = Open({900}, {6});
    // Ends the offer from the server's side; an answer would be pointless here, so nothing may be
    // sent.
    FrameBroadcast(CHAR_MSG_DUAL_NONE, nullptr, nullptr);
    EXPECT_FALSE(FrameIsValid(w));
    EXPECT_TRUE(s_sent.empty());
}

}  // namespace
