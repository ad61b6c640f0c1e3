// The dialogue window as frames: the markup's choices above the server's
// answers, closing with 128, one answer however often clicked, link
// answers, bottom-row buttons and the window's size.
#include "Game/Ui/Game/Npc/GmNpc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Frame/FrameTipPlacement.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/GmTipSkill.h"
#include "Game/Ui/Game/Npc/GmNpcAnswer.h"
#include "Game/Ui/UiMsg.h"

namespace {

// These tests open a real dialogue window, feed it broadcasts and clicks, and read the result from
// the frame tree and from s_sent. The fixture installs kRecorder as the window's send table, so an
// answer shows up in s_sent as a line of text instead of leaving the program. Open builds the
// window from markup, ServerButton adds an answer by broadcast, and Answer finds a button by its
// value for Click to press. Open has to come first, because Content, Order and Answer work on the
// m_window it sets. SetUp clears s_sent, which would otherwise carry lines from one test into the
// next.
std::vector<std::string> s_sent;

// The prefix records which of the three functions was called, so a test checks the route as well
// as the value: answer 6 sent through the first function reads "0x3b 6".
const GmNpcSend kRecorder = {
    [](uint32_t value) { s_sent.push_back("0x3b " + std::to_string(value)); },
    [](uint32_t value) { s_sent.push_back("0x53 " + std::to_string(value)); },
    [](uint32_t url) { s_sent.push_back("url " + std::to_string(url)); },
};

class GmNpcWindowTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_sent.clear();
        GmNpcSetSend(&kRecorder);
        // Only agent 5 has a name. A test that opens the window for another agent, such as 77,
        // gets the case without a name.
        GmNpcSetNameSource([](uint32_t, uint32_t agent) -> TextCodedString {
            return agent == 5 ? TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Warden Ossery")}) : nullptr;
        });
        m_parent = MakeParent({0, 0}, {900, 900});
    }
    void TearDown() override {
        // The parent goes first, while the name source and the send table are still installed, so
        // frames being destroyed never run without them.
        FrameDestroy(m_parent);
        GmNpcSetNameSource(nullptr);
        GmNpcSetSend(nullptr);
        CtlTest::TearDown();
    }
    // The message is a local, so the window can read it only while Make runs. The markup it points
    // to stays in m_coded until the next Open. The texts are pumped before the layout pass, so the
    // pass works with decoded text.
    FrameId Open(const std::u16string& markup, uint32_t kind = NPC_KIND_CHARACTER, uint32_t agent = 5) {
        m_coded = m_texts.Coded(markup);
        NpcInteractMsg msg = {kind, agent, m_coded.c_str()};
        m_window = Make(m_parent, GmNpcProc, 0, 44, {0, 0}, {300, 300}, reinterpret_cast<uintptr_t>(&msg));
        m_texts.Pump();
        Pass();
        return m_window;
    }
    void ServerButton(uint32_t icon, uint32_t value, uint32_t param = 0) {
        // The label ends in the last digit of the value, so 21 gives "Answer 1". Labels can
        // repeat; the tests tell buttons apart by value.
        const std::u16string label = m_texts.Coded(u"Answer " + std::u16string(1, char16_t(u'0' + value % 10)));
        NpcButtonMsg msg = {icon, label.c_str(), value, param};
        FrameBroadcast(UI_MSG_NPC_BUTTON, &msg, nullptr);
    }
    FrameId Content() const { return GmNpcGetContent(m_window); }
    // The answers in the order they stand, by value.
    std::vector<uint32_t> Order() {
        Pass();
        std::vector<std::pair<float, uint32_t>> placed;
        // The scan starts at the first server code and ends 32 codes into the markup range, so it
        // meets both kinds of answer. Codes without a child are skipped.
        for (uint32_t code = NPC_CONTENT_CODE_SERVER_FIRST; code < NPC_CONTENT_CODE_MARKUP_FIRST + 32; ++code) {
            if (const FrameId b = FrameGetChild(Content(), code)) {
                const MathRect r = FrameGetOuterRect(b);
                // Negating the top edge makes an ascending sort run from top to bottom: edges at
                // 200 and 100 become -200 and -100, and the higher button comes first.
                placed.push_back({-r.y1, uint32_t(FrameGetUserData(b))});  // y grows upward
            }
        }
        std::sort(placed.begin(), placed.end());
        std::vector<uint32_t> values;
        for (const auto& p : placed)
            values.push_back(p.second);
        return values;
    }
    void Click(FrameId button) {
        MouseDown(button, 5, 5);
        MouseUp(button, 5, 5);
    }
    // Returns 0 when no answer in the content has the value. Bottom-row buttons are children of
    // the window itself and are not found here.
    FrameId Answer(uint32_t value) {
        for (uint32_t code = NPC_CONTENT_CODE_SERVER_FIRST; code < NPC_CONTENT_CODE_MARKUP_FIRST + 32; ++code)
            if (const FrameId b = FrameGetChild(Content(), code); b && FrameGetUserData(b) == value)
                return b;
        return 0;
    }

    CtlTestTexts m_texts;
    std::u16string m_coded;
    FrameId m_parent = 0, m_window = 0;
};

TEST_F(GmNpcWindowTest, ChoicesOfTheTextStandAboveTheServersAnswersInTheirOrder) {
    Open(u"Well met. <a=3>Tell me more</a> <a=128>Farewell</a> <a=127>Trade</a>");
    ASSERT_NE(FrameGetChild(m_window, NPC_CODE_NAME), 0u);
    ServerButton(4, 9);
    ServerButton(11, 8);
    // The text's choices keep their markup order, 3, 128, 127, and the server's answers their
    // order of arrival, 9 then 8. Neither group is sorted by value, which is why the values are
    // chosen out of order.
    EXPECT_EQ(Order(), (std::vector<uint32_t>{3, 128, 127, 9, 8}));
    EXPECT_EQ(FrameSend(Content(), NPC_CONTENT_MSG_ANSWER_COUNT, nullptr, nullptr), 5);
}

TEST_F(GmNpcWindowTest, TheCloseChoiceClosesAndSendsNothingAndOnlyOneAnswerGoes) {
    Open(u"<a=128>Farewell</a>");
    Click(Answer(128));
    EXPECT_TRUE(s_sent.empty());
    // The click itself destroyed the window, so the Open below starts a new one.
    EXPECT_FALSE(FrameIsValid(m_window));

    Open(u"Choose.", NPC_KIND_GADGET, 77);
    EXPECT_EQ(FrameGetChild(m_window, NPC_CODE_NAME), 0u);  // no name: left out
    ServerButton(4, 1);
    ServerButton(4, 2);
    Click(Answer(1));
    Click(Answer(2));
    Click(Answer(1));
    // The three clicks cover another button and the same button again after the first answer; just
    // the first is sent. The gadget kind sends through the second function, hence 0x53 where the
    // character windows of the other tests give 0x3b.
    EXPECT_EQ(s_sent, (std::vector<std::string>{"0x53 1"}));
    EXPECT_TRUE(FrameIsValid(m_window));  // the server's next dialogue replaces it
}

TEST_F(GmNpcWindowTest, ALinkAnswerWaitsForThePromptAndAnUnknownPageIsDeclinedAtOnce) {
    Open(u"See the notice board.");
    // For a link the last argument is the page: 5 is one the window knows, 99 further down is one
    // it does not.
    ServerButton(NPC_ICON_LINK, 6, 5);
    Click(Answer(6));
    EXPECT_EQ(s_sent, (std::vector<std::string>{"url 5"}));
    FrameBroadcast(UI_MSG_URL_DECLINED, nullptr, nullptr);
    // The declined prompt has already released the waiting answer, so this second outcome must add
    // nothing.
    FrameBroadcast(UI_MSG_URL_LAUNCHED, nullptr, nullptr);
    EXPECT_EQ(s_sent, (std::vector<std::string>{"url 5", "0x3b 6"}));

    s_sent.clear();
    Open(u"Another notice.");
    ServerButton(NPC_ICON_LINK, 7, 99);
    Click(Answer(7));
    // No "url" line appears for page 99: no prompt is asked for, and the answer goes out without
    // any broadcast to release it.
    EXPECT_EQ(s_sent, (std::vector<std::string>{"0x3b 7"}));
}

TEST_F(GmNpcWindowTest, BottomButtonsStandInTheirRowAndWidenTheWindow) {
    Open(u"Where to?");
    for (uint32_t value : {21u, 22u, 23u})
        ServerButton(NPC_ICON_BOTTOM_ROW, value);
    // Bottom-row buttons hang from the window and not from its content, so the content still
    // counts no answers.
    EXPECT_EQ(FrameSend(Content(), NPC_CONTENT_MSG_ANSWER_COUNT, nullptr, nullptr), 0);
    const FrameId first = FrameGetChild(m_window, NPC_CODE_BOTTOM_FIRST);
    ASSERT_NE(first, 0u);
    ASSERT_NE(FrameGetChild(m_window, NPC_CODE_BOTTOM_FIRST + 2), 0u);
    const MathVec2 size = FrameMeasure(m_window, {2000, 2000});
    EXPECT_GE(size.x, 3 * NPC_BOTTOM_MIN_WIDTH);
    EXPECT_LE(size.y, NPC_WINDOW_MAX_HEIGHT);
    FrameSetRect(m_window, {0, 0}, size);  // as the view sizes it
    Pass();
    const MathRect r = FrameGetOuterRect(first);
    EXPECT_GE(r.x1 - r.x0, NPC_BOTTOM_MIN_WIDTH);
    // A bottom button answers without the close or link rules.
    FrameNotify(FrameGetChild(m_window, NPC_CODE_BOTTOM_FIRST + 1), FRAME_NOTIFY_EX, 0, nullptr);
    // The second button has already answered with 22, so the first one's 21 is dropped: one answer
    // per window holds in the bottom row too.
    FrameNotify(first, FRAME_NOTIFY_EX, 0, nullptr);
    EXPECT_EQ(s_sent, (std::vector<std::string>{"0x3b 22"}));
}

TEST_F(GmNpcWindowTest, ALongTextKeepsTheWindowAtMost350High) {
    std::u16string text;
    // The sentence has 48 characters with its trailing space, so the text comes to 9600, far more
    // than the window can show at once.
    for (int i = 0; i < 200; ++i)
        text += u"The road north is long and the river runs high. ";
    Open(text);
    const MathVec2 size = FrameMeasure(m_window, {300, 5000});
    // The measure offers a height of 5000, so the limit reached here is the window's own and not
    // the space available.
    EXPECT_EQ(size.y, NPC_WINDOW_MAX_HEIGHT);
    EXPECT_GE(size.x, NPC_WINDOW_MIN_WIDTH);
}

TEST_F(GmNpcWindowTest, ASkillAnswerShowsItsSkillAndHoverHighlightsTheLabel) {
    Open(u"Learn this.");
    ServerButton(NPC_ICON_SKILL, 4, 12);
    ServerButton(NPC_ICON_SKILL, 5, SKILLS);  // past the table: the label alone
    const FrameId known = Answer(4), unknown = Answer(5);
    ASSERT_NE(known, 0u);
    ASSERT_NE(unknown, 0u);
    const FrameId skill = FrameGetChild(known, NPC_BUTTON_CODE_SKILL);
    ASSERT_NE(skill, 0u);
    GmCtlSkImageState state = {};
    // The image reports the skill it draws, which must be the 12 given as the button's parameter.
    FrameSend(skill, GM_CTL_SKILL_IMAGE_MSG_GET_STATE, nullptr, &state);
    EXPECT_EQ(state.skill, 12u);
    EXPECT_EQ(FrameGetChild(unknown, NPC_BUTTON_CODE_SKILL), 0u);
    EXPECT_EQ(FrameGetChild(unknown, NPC_BUTTON_CODE_ICON), 0u);

    // The skill's tooltip, over the skill's whole range, stands above the
    // button; the unknown skill has none.
    EXPECT_TRUE(FrameHasTooltip(known));
    EXPECT_FALSE(FrameHasTooltip(unknown));
    FrameTipPlacement placement = {};
    ASSERT_TRUE(FrameGetTooltipPlacement(known, &placement));
    // The tip's bottom left corner is tied to the button's top left corner, which puts the tip
    // above the button.
    EXPECT_EQ(placement.anchorFlags, uint32_t(FRAME_TIP_TOP | FRAME_TIP_LEFT));
    EXPECT_EQ(placement.alignFlags, uint32_t(FRAME_TIP_BOTTOM | FRAME_TIP_LEFT));
    // Naming the button as the owner brings up the tooltip frame at once, without waiting for a
    // hover.
    FrameSetTooltipOwner(known);
    const FrameId tip = FrameGetTooltipFrame();
    ASSERT_NE(tip, 0u);
    EXPECT_TRUE(FrameHasClass(tip, GmTipSkillProc));
    const FrameId tipName = FrameGetChild(tip, GM_TIP_SKILL_CHILD_NAME);
    ASSERT_NE(tipName, 0u);
    const TextCodedString skillName = TextEncodeId(ConstSkillGetData(12)->nameTextId);
    const std::u16string shown = CtlTextMlGetCodedText(tipName);
    // The shown text is compared up to its first terminator, since the returned string may run
    // past it. Without a terminator, find gives npos and substr keeps the whole string.
    EXPECT_EQ(shown.substr(0, shown.find(u'\0')), std::u16string(skillName, TextCodedLength(skillName)));
    FrameSetTooltipOwner(0);

    const FrameId label = FrameGetChild(known, NPC_BUTTON_CODE_LABEL);
    EXPECT_EQ(FrameGetTextStyle(label), 3u);
    // The pair holds the frame now under the pointer and then the one it left. The label goes from
    // style 3 to 5 when its button comes first, and back to 3 when the button comes second.
    FrameId hover[2] = {known, 0};
    FrameSendSys(known, FRAME_MSG_HOVER_CHANGED, hover, nullptr);
    EXPECT_EQ(FrameGetTextStyle(label), 5u);
    FrameId away[2] = {unknown, known};
    FrameSendSys(known, FRAME_MSG_HOVER_CHANGED, away, nullptr);
    EXPECT_EQ(FrameGetTextStyle(label), 3u);
    Click(known);
    EXPECT_EQ(s_sent, (std::vector<std::string>{"0x3b 4"}));
}

}  // namespace
