// The dialogue window on the game view logs where its answers stand for the
// scripts that drive the client: each choice of the text once it shows, and
// the lines again only when the places change.
#include "Game/Ui/Game/Npc/GmNpc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Controls/CtlTestUtil.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Npc/GmNpcAnswer.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

class GmNpcPlacesTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        // The view routes the character client's broadcasts once it has
        // its effects; the speech needs none of them.
        const GmRouteEffects effects = {};
        GmViewSetRouteEffects(&effects);
        GmNpcInstall();
    }
    void TearDown() override {
        GmViewRegisterWindowProc(GM_WINDOW_NPC, nullptr);
        GmViewTest::TearDown();
        GmViewSetRouteEffects(nullptr);
    }
    CtlTestTexts m_texts;
};

TEST_F(GmNpcPlacesTest, TheWindowLogsItsAnswersPlacesOnce) {
    MakeView();
    const std::u16string coded = m_texts.Coded(u"Well met.\n<a=3>Go on</a>\n<a=128>Farewell</a>");
    CharMsgAgentSpeech speech = {NPC_KIND_CHARACTER, 7, reinterpret_cast<const uint16_t*>(coded.c_str())};
    FrameBroadcast(CHAR_MSG_AGENT_SPEECH, &speech, nullptr);
    const FrameId window = DialogGetFrame(m_view, GM_WINDOW_NPC);
    ASSERT_NE(window, 0u);
    m_texts.Pump();
    // The window logs its answers' places once it shows.
    for (int i = 0; i < 30; ++i)
        Pass();
    EXPECT_EQ(FrameSend(GmNpcGetContent(window), NPC_CONTENT_MSG_ANSWER_COUNT, nullptr, nullptr), 2);
    const std::vector<std::string> lines = TakeLog("Npc: ");
    const auto count = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("Npc: dialogue of agent 7 opened"), 1);
    EXPECT_EQ(count("Npc: place Choice1 "), 1);
    EXPECT_EQ(count("Npc: place Choice2 "), 1);
    EXPECT_EQ(count("Npc: place Choice3 "), 0);
    EXPECT_EQ(count("Npc: places logged"), 1) << "the places are logged when they change only";
}

}  // namespace
