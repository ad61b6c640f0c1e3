// The realm's villager with her answer buttons, through the character
// client's receive rows and the game view's dialogue window: her greeting's
// three choices stand above her server buttons in the order she sends them,
// the skill answer shows its skill with its tooltip, the bottom-row button
// stands in its row, the page she has no address for is declined at once
// and its answer goes back to her, and the empty text she answers with
// closes the window; the known page waits for the prompt before its one
// answer goes.
#include "Game/Ui/Game/Npc/GmNpc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/StrTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharProto.h"
#include "Game/Ui/Game/GmTipSkill.h"
#include "Game/Ui/Game/Npc/GmNpcAnswer.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiMsg.h"
#include "Net/Msg/MsgDef.h"
#include "Tools/Content/ContentStringFile.h"
#include "Tools/TestRealm/TestWorldNpc.h"

namespace {

std::vector<std::string> s_sent;
std::vector<uint32_t> s_answers;  // the values the villager is sent

const GmNpcSend kRecorder = {
    [](uint32_t value) {
        s_sent.push_back("0x3b " + std::to_string(value));
        s_answers.push_back(value);
    },
    [](uint32_t value) { s_sent.push_back("0x53 " + std::to_string(value)); },
    [](uint32_t url) { s_sent.push_back("url " + std::to_string(url)); },
};

// The realm codes its texts as the kit's text 8 with a literal; a string
// file of the test's own gives text 8 that form.
class RealmTexts {
public:
    RealmTexts() {
        ContentStringTable table;
        table[8] = {u"%str1%", 0};
        const std::vector<uint8_t> bytes = ContentWriteStringFile(table, 0, TEXT_STRINGS_PER_FILE);
        EXPECT_TRUE(TestWriteFile(m_folder.Path("texts"), std::string(bytes.begin(), bytes.end())));
        m_path = TestWide(m_folder.Path("texts"));
        m_pathPtr = m_path.c_str();
        TextSetDownloadFunc([](uint32_t) {}, TEXT_STRINGS_PER_FILE);
        TextSetLanguageFiles(6, 1, &m_pathPtr);
        TextSetLanguage(6);
    }

private:
    TextTestContext m_context;
    TestTempFolder m_folder{"hm_npcrealm"};
    std::u16string m_path;
    const char16_t* m_pathPtr = nullptr;
};

class GmNpcRealmTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        s_sent.clear();
        s_answers.clear();
        GmNpcSetSend(&kRecorder);
        const GmRouteEffects effects{};
        GmViewSetRouteEffects(&effects);
        GmNpcInstall();
        CharCliStart();
        MakeView();
    }
    void TearDown() override {
        CharCliStop();
        GmViewTest::TearDown();
        GmViewRegisterWindowProc(GM_WINDOW_NPC, nullptr);
        GmViewSetRouteEffects(nullptr);
        GmNpcSetSend(nullptr);
    }
    // The villager's messages go to the character client's receive rows as
    // the game connection hands on a decoded message.
    void Deliver(const std::vector<std::vector<uint8_t>>& msgs) {
        const GcProtoModule* module = CharProtoModule();
        for (const std::vector<uint8_t>& m : msgs) {
            ASSERT_GE(m.size(), 4u);
            const uint32_t id = ByteGetLe32(m.data());
            bool received = false;
            for (unsigned r = 0; r < module->recvCount; ++r) {
                const MsgRecvDef& row = module->recvs[r];
                if (row.def[0] != id)
                    continue;
                std::vector<uint8_t> room(MsgDefGetBytes(row.def, row.count, MSG_LARGE_FIELD_BYTES), 0);
                memcpy(room.data(), m.data(), std::min(m.size(), room.size()));
                row.dispatch(room.data(), nullptr);
                received = true;
            }
            EXPECT_TRUE(received) << "no receive row for 0x" << std::hex << id;
        }
        Settle();
    }
    void Settle() {
        for (int i = 0; i < 3; ++i) {
            TextPump(16);
            Pass();
        }
    }
    // Talks with her: the interaction and its answer.
    void Talk() { Deliver(m_npc.Answer(0x39, Msg({0x39, m_npc.Facts().agent, 0}))); }
    // Whatever the window sent her goes to her, and her answer comes back.
    void AnswerHer() {
        std::vector<uint32_t> answers;
        answers.swap(s_answers);
        for (uint32_t value : answers)
            Deliver(m_npc.Answer(0x3b, Msg({0x3b, value})));
    }
    static std::vector<uint8_t> Msg(const std::vector<uint32_t>& words) {
        std::vector<uint8_t> bytes(words.size() * 4);
        memcpy(bytes.data(), words.data(), bytes.size());
        return bytes;
    }
    FrameId Window() const { return DialogGetFrame(m_view, GM_WINDOW_NPC); }
    FrameId Content() const { return GmNpcGetContent(Window()); }
    // The column's answers in the order they stand, by value.
    std::vector<uint32_t> Order() {
        std::vector<std::pair<float, uint32_t>> placed;
        for (uint32_t code = NPC_CONTENT_CODE_SERVER_FIRST; code < NPC_CONTENT_CODE_MARKUP_FIRST + 32; ++code)
            if (const FrameId b = FrameGetChild(Content(), code))
                placed.push_back({-FrameGetOuterRect(b).y1, uint32_t(FrameGetUserData(b))});  // y grows upward
        std::sort(placed.begin(), placed.end());
        std::vector<uint32_t> values;
        for (const auto& p : placed)
            values.push_back(p.second);
        return values;
    }
    FrameId Answer(uint32_t value) {
        for (uint32_t code = NPC_CONTENT_CODE_SERVER_FIRST; code < NPC_CONTENT_CODE_MARKUP_FIRST + 32; ++code)
            if (const FrameId b = FrameGetChild(Content(), code); b && FrameGetUserData(b) == value)
                return b;
        return 0;
    }
    void Click(FrameId button) {
        MouseDown(button, 5, 5);
        MouseUp(button, 5, 5);
    }
    uint32_t ValueOf(uint32_t icon, uint32_t param) const {
        for (const TestNpcButton& b : TestWorldNpc::Buttons())
            if (b.icon == icon && b.param == param)
                return b.value;
        ADD_FAILURE() << "no button of icon " << icon << " and param " << param;
        return 0;
    }

    RealmTexts m_texts;
    TestWorldNpc m_npc{[] {
        TestWorldNpcFacts facts;
        facts.buttons = true;
        return facts;
    }()};
};

TEST_F(GmNpcRealmTest, HerButtonsFollowHerChoicesAndAnUnknownPageEndsTheTalk) {
    Talk();
    ASSERT_TRUE(Window());
    const uint32_t skill = ValueOf(27, 12), known = ValueOf(28, 5), unknown = ValueOf(28, 99),
                   bottom = ValueOf(12, 0);
    // Her greeting's three choices, then the server's column buttons as
    // they came; the bottom-row button is not in the column.
    EXPECT_EQ(Order(), (std::vector<uint32_t>{3, 4, NPC_ANSWER_CLOSE, skill, known, unknown}));
    EXPECT_NE(FrameGetChild(Window(), NPC_CODE_BOTTOM_FIRST), 0u) << "the bottom row holds her last button";
    EXPECT_EQ(FrameGetUserData(FrameGetChild(Window(), NPC_CODE_BOTTOM_FIRST)), bottom);

    // The skill answer: its skill, with the skill's tooltip.
    const FrameId skillAnswer = Answer(skill);
    ASSERT_NE(skillAnswer, 0u);
    EXPECT_NE(FrameGetChild(skillAnswer, NPC_BUTTON_CODE_SKILL), 0u);
    EXPECT_TRUE(FrameHasTooltip(skillAnswer));
    FrameSetTooltipOwner(skillAnswer);
    EXPECT_TRUE(FrameGetTooltipFrame() && FrameHasClass(FrameGetTooltipFrame(), GmTipSkillProc));
    FrameSetTooltipOwner(0);

    // The page the client has no address for is declined at once: its
    // answer goes, and she ends the talk with an empty text.
    Click(Answer(unknown));
    EXPECT_EQ(s_sent, (std::vector<std::string>{"0x3b " + std::to_string(unknown)}));
    AnswerHer();
    EXPECT_FALSE(Window()) << "the empty text closes the window";
}

TEST_F(GmNpcRealmTest, TheKnownPageWaitsForThePromptThenItsOneAnswerGoes) {
    Talk();
    ASSERT_TRUE(Window());
    const uint32_t known = ValueOf(28, 5);
    Click(Answer(known));
    Click(Answer(known));
    EXPECT_EQ(s_sent, (std::vector<std::string>{"url 5"})) << "nothing goes to her before the prompt ends";
    FrameBroadcast(UI_MSG_URL_LAUNCHED, nullptr, nullptr);
    EXPECT_EQ(s_sent, (std::vector<std::string>{"url 5", "0x3b " + std::to_string(known)}));
    AnswerHer();
    EXPECT_FALSE(Window());

    // Talked to again, the onward choice still leads to her second page.
    s_sent.clear();
    Talk();
    ASSERT_TRUE(Window());
    Click(Answer(m_npc.Facts().onward));
    AnswerHer();
    ASSERT_TRUE(Window()) << "the second page replaces the greeting";
    EXPECT_EQ(Order(), (std::vector<uint32_t>{NPC_ANSWER_CLOSE}));
}

}  // namespace
