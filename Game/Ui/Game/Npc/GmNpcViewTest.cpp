// The dialogue window on the game view's registry: a character's dialogue
// opens the real window, a new one replaces it and one without a text
// closes it; in the view's dialog frame the window's children keep clear of
// the frame and its title.
#include "Game/Ui/Game/Npc/GmNpc.h"

#include <gtest/gtest.h>

#include <string>

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Game/Npc/GmNpcAnswer.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

constexpr uint32_t kSpeaker = 5;

class GmNpcViewTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        GmNpcSetNameSource([](uint32_t, uint32_t agent) -> TextCodedString {
            return agent == kSpeaker ? TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Warden Ossery")})
                                     : nullptr;
        });
        // The view routes broadcasts once the client's effects are given.
        const GmRouteEffects effects{};
        GmViewSetRouteEffects(&effects);
        GmNpcInstall();
        MakeView();
    }
    void TearDown() override {
        GmViewTest::TearDown();
        GmViewRegisterWindowProc(GM_WINDOW_NPC, nullptr);
        GmViewSetRouteEffects(nullptr);
        GmNpcSetNameSource(nullptr);
    }
    // The character client's broadcast of a dialogue (an empty markup: none).
    void Speak(const std::u16string& markup) {
        m_coded = markup.empty() ? std::u16string() : m_texts.Coded(markup);
        const CharMsgAgentSpeech speech = {1, kSpeaker,
                                           markup.empty() ? nullptr : reinterpret_cast<const uint16_t*>(m_coded.c_str())};
        FrameBroadcast(CHAR_MSG_AGENT_SPEECH, const_cast<CharMsgAgentSpeech*>(&speech), nullptr);
        m_texts.Pump();
        Pass();
        Pass();
    }
    FrameId Window() const { return DialogGetFrame(m_view, GM_WINDOW_NPC); }
    int32_t Answers() const { return FrameSend(GmNpcGetContent(Window()), NPC_CONTENT_MSG_ANSWER_COUNT, nullptr, nullptr); }

    CtlTestTexts m_texts;
    std::u16string m_coded;
};

TEST_F(GmNpcViewTest, ADialogueOpensTheRealWindowANewOneReplacesItAndNoneClosesIt) {
    Speak(u"Well met. <a=3>Tell me more</a>");
    ASSERT_TRUE(Window());
    EXPECT_TRUE(FrameHasClass(Window(), GmNpcProc)) << "the registry row holds the dialogue window, not a stand-in";
    EXPECT_EQ(Answers(), 1);
    Speak(u"The ford is high. <a=4>Wait</a> <a=5>Cross anyway</a>");
    ASSERT_TRUE(Window());
    EXPECT_EQ(Answers(), 2);
    Speak(u"");
    EXPECT_FALSE(Window());
}

TEST_F(GmNpcViewTest, InTheViewsDialogFrameTheNameAndTheTextStandClearOfTheFrameAndTitle) {
    Speak(u"Well met. <a=3>Tell me more</a>");
    ASSERT_TRUE(Window());
    const MathRect client = FrameGetClientRect(Window());
    for (uint32_t code : {NPC_CODE_NAME, NPC_CODE_VIEW}) {
        const FrameId child = FrameGetChild(Window(), code);
        ASSERT_TRUE(child) << code;
        const MathRect r = FrameGetOuterRect(child);
        EXPECT_TRUE(r.x0 >= client.x0 && r.x1 <= client.x1 && r.y0 >= client.y0 && r.y1 <= client.y1) << code;
    }
}

}  // namespace
