// The dialogue line in a frame queue with the frame clock in the test's
// hands: how long a line stays for its text, alone and with lines behind
// it, what it writes into the chat log, and its double click.
#include "Game/Ui/Game/Hud/GmAgentDialogue.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/PreGame/UiFrameQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plays dialogue lines through a real frame queue while the test owns the clock, the sound and a
// listener for chat messages. Say builds a relayed record and queues it, Pump lets the coded texts
// decode, and Run moves the clock and the frames on together. Sounds and chat entries land in
// file-level vectors that SetUp empties, so a test sees only its own.
uint64_t s_nowMs = 0;
std::vector<uint32_t> s_sounds;
struct ChatSeen {
    uint32_t channel, agent, zero;
    std::u16string name, text;
};
std::vector<ChatSeen> s_chat;

// Notes each chat message and still hands it to the base. The strings are copied, so they can be
// compared after the message has returned.
int32_t ChatListener(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == CHAR_MSG_AGENT_CHAT && data) {
        const auto* chat = static_cast<const CharMsgAgentChat*>(data);
        s_chat.push_back({chat->value, chat->agent, chat->zero, chat->text, chat->shortText});
    }
    return FrameCallBase(hdr, data, out);
}

class GmAgentDialogueTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_nowMs = 1000;
        s_sounds.clear();
        s_chat.clear();
        // The world takes plain function pointers, so these lambdas cannot capture; that is why
        // the clock and the sound list live at file level.
        const GmDialogueWorld world = {[] { return s_nowMs; }, [](uint32_t file) { s_sounds.push_back(file); }};
        GmAgentDialogueSetWorld(&world);
        m_view = MakeParent({0, 0}, {1280, 720});
        m_queue = UiFrameQueueCreate(m_view, 0, 103, {3, 0});
        FrameSetRect(m_queue, {340, 420}, {600, 60});
        m_listener = FrameCreate(0, 0, 99, ChatListener, 0, nullptr);
        FrameRegisterMsg(m_listener, CHAR_MSG_AGENT_CHAT);
    }
    void TearDown() override {
        FrameDestroy(m_listener);
        // Null brings the default clock and sound back, so later tests in the same program do not
        // run on this one's.
        GmAgentDialogueSetWorld(nullptr);
        CtlTest::TearDown();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest tenth of a second; a product a hair under a whole
        // number would otherwise lose a step. 4.8 gives 48 steps. The clock moves before each
        // step, so the frame code sees the new time.
        for (int steps = int(seconds * 10 + 0.5f); steps > 0; --steps) {
            s_nowMs += 100;
            Step(100);
        }
    }
    FrameId Say(uint32_t agent, size_t units, uint32_t ms = 0) {
        m_names.push_back(m_texts.Coded(u"Wharfwarden Osk"));
        // A text of its own each time: a text decoded before would be read
        // at once, from the cache.
        m_lines.push_back(m_texts.Coded(std::u16string(units, char16_t(u'a' + m_lines.size() % 26))));
        // The record lives on the stack, so the line has to take what it needs from it during the
        // enqueue call. A time of 0 asks for the text's reading time.
        CharMsgAgentText rec{agent, m_names.back().c_str(), m_lines.back().c_str(), ms, 1};
        return UiFrameQueueEnqueue(m_queue, 0, agent, GmAgentDialogueProc, reinterpret_cast<uintptr_t>(&rec));
    }
    CtlTestTexts m_texts;
    std::vector<std::u16string> m_names, m_lines;
    FrameId m_view = 0, m_queue = 0, m_listener = 0;
};

TEST_F(GmAgentDialogueTest, ALineOfFortyCharactersStaysFourSecondsAndTheFadeInsSecond) {
    const FrameId line = Say(200, 40);
    m_texts.Pump();
    EXPECT_FLOAT_EQ(GmAgentDialogueGetSeconds(line), 5.0f);
    Run(4.8f);
    EXPECT_EQ(FrameGetOpacity(line), 1.0f);
    Run(0.4f);
    ASSERT_TRUE(FrameIsValid(line));
    EXPECT_LT(FrameGetOpacity(line), 1.0f);
    // By now 6.4 s have passed: 5 s shown plus the one-second fade ends at about 6 s.
    Run(1.2f);
    EXPECT_FALSE(FrameIsValid(line));
}

TEST_F(GmAgentDialogueTest, ALongLineWithAnotherWaitingIsCutToFourSeconds) {
    // 100 characters read 8.5 s.
    const FrameId first = Say(200, 100);
    const FrameId second = Say(201, 10);
    m_texts.Pump();
    EXPECT_FLOAT_EQ(GmAgentDialogueGetSeconds(first), 4.0f);
    EXPECT_EQ(GmAgentDialogueGetSeconds(second), 0.0f) << "waits its turn";
    Run(4.1f);
    ASSERT_TRUE(FrameIsValid(first));
    EXPECT_LT(FrameGetOpacity(first), 1.0f);
    // At 4.3 s the second line must have started, although a full second's fade from 4 s would
    // still be running.
    Run(0.2f);
    EXPECT_GT(GmAgentDialogueGetSeconds(second), 0.0f) << "came after the first";
}

TEST_F(GmAgentDialogueTest, ALineThatArrivesBehindAShownOneCutsItShort) {
    const FrameId first = Say(200, 100);
    m_texts.Pump();
    EXPECT_FLOAT_EQ(GmAgentDialogueGetSeconds(first), 9.5f);
    Run(1.0f);
    const FrameId second = Say(201, 10);
    m_texts.Pump();
    EXPECT_FLOAT_EQ(GmAgentDialogueGetSeconds(first), 4.0f);
    // The cut counts from the first line's own start, not from the second's arrival; counted from
    // the arrival at 1 s, it would still be opaque here.
    Run(3.1f);  // 4 s in all
    EXPECT_LT(FrameGetOpacity(first), 1.0f);
    Run(0.2f);
    EXPECT_GT(GmAgentDialogueGetSeconds(second), 0.0f);
}

TEST_F(GmAgentDialogueTest, TheServersTimeHoldsInsteadOfTheReadingTime) {
    const FrameId line = Say(200, 100, 2000);
    m_texts.Pump();
    // 2000 ms plus the one-second fade-in gives 3 s, where 100 characters would otherwise give 9.5
    // s.
    EXPECT_FLOAT_EQ(GmAgentDialogueGetSeconds(line), 3.0f);
}

TEST_F(GmAgentDialogueTest, AShownLinePlaysItsChimeAndGoesIntoTheChatLogOnce) {
    Say(200, 20);
    m_texts.Pump();
    // Ten further steps would expose a chime or chat entry that repeats with each frame.
    Run(1.0f);
    EXPECT_EQ(s_sounds, std::vector<uint32_t>{GM_DIALOGUE_SOUND_FILE});
    ASSERT_EQ(s_chat.size(), 1u);
    EXPECT_EQ(s_chat[0].channel, GM_DIALOGUE_CHAT_CHANNEL);
    EXPECT_EQ(s_chat[0].agent, 200u);
    EXPECT_EQ(s_chat[0].zero, 1u) << "no speech bubble for it";
    EXPECT_EQ(s_chat[0].name, m_names[0].c_str());
    EXPECT_EQ(s_chat[0].text, m_lines[0].c_str());
}

TEST_F(GmAgentDialogueTest, ADoubleClickRemovesTheLineAtOnce) {
    const FrameId line = Say(200, 20);
    const FrameId next = Say(201, 20);
    m_texts.Pump();
    // A plain click must leave the line alone; only the double-click flag in the second record
    // removes it.
    FrameMouseRec single{0, 0, 10, 10, 1, 1, 0};
    FrameSendSys(line, FRAME_MSG_MOUSE_DOWN, &single, nullptr);
    EXPECT_TRUE(FrameIsValid(line) && !FrameIsDestroying(line));
    FrameMouseRec twice{0, FRAME_CLICK_DOUBLE, 10, 10, 1, 1, 0};
    FrameSendSys(line, FRAME_MSG_MOUSE_DOWN, &twice, nullptr);
    Run(0.1f);
    EXPECT_FALSE(FrameIsValid(line));
    EXPECT_GT(GmAgentDialogueGetSeconds(next), 0.0f) << "the next line's turn";
}

TEST_F(GmAgentDialogueTest, ALineWithoutARecordOrTextStillLeaves) {
    // With 0 as its create parameter the line gets no record, hence no text to time itself by; it
    // must still leave, or it would block the queue.
    const FrameId bare = UiFrameQueueEnqueue(m_queue, 0, 7, GmAgentDialogueProc, 0);
    m_texts.Pump();
    Run(6.5f);
    EXPECT_FALSE(FrameIsValid(bare));
}

}  // namespace
