// Chat from the authentication server through the test realm: a line the
// client passes on comes back relayed from another player, a notice follows,
// and both reach the chat windows and the chat log as the live client
// delivers posted records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Frame/FrameTestUtil.h"
#include "Game/Char/CharCli.h"
#include "Game/Chat/ChatFilterLists.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Comm/CommCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcNetTestUtil.h"
#include "Game/Param/Param.h"
#include "Game/Pref/PrInt.h"
#include "Game/Pref/Pref.h"

namespace {

const char16_t* NoFolder() {
    return u"";
}
bool NoServerProfile() {
    return false;
}
void NoPath(char16_t out[]) {
    out[0] = 0;
}
uint32_t Zero() {
    return 0;
}
const ChatFilterSources kFilterSources = {NoFolder, NoServerProfile, NoPath, Zero};

TEST(ChatRealm, RelayedChatAndANoticeReachTheChatLog) {
    GcTestRealm realm;
    ASSERT_TRUE(realm.Ready());
    PrefResetForTest();
    ParamResetForTest();
    ParamParseText(u"");
    PrefHooks hooks = {};
    hooks.broadcast = [](uint32_t, uint32_t, uintptr_t) {};
    PrefSetHooks(hooks);
    PrefLoad();
    ChatFilterSetSources(&kFilterSources);
    std::vector<uint32_t> channels, logged;
    bool sent = false;
    FrameId listener = 0;
    ASSERT_TRUE(GcTestRun(
        [&] {
            ASSERT_TRUE(GcNetInit(realm.Config()));
            GcTestTokenLogin(realm);
            FrameRootCreate();
            ChatLogInit();
            ChatLogRelease();  // delivery on, as in the game
            // The chat windows' part: every shown line goes into the log.
            listener = FrameCreate(0, 0, 3, FrameTestProc(2), 0, nullptr);
            FrameRegisterMsg(listener, COMM_MSG_TEXT);
            FrameTestHandlerOf(2) = [&](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
                if (hdr.msgId == COMM_MSG_TEXT) {
                    const auto* m = static_cast<const CommMsgText*>(data);
                    channels.push_back(m->channel);
                    ChatLogAddLine(m->text, m->channel);
                }
                return 0;
            };
        },
        [&](const GcTestEvent& event) {
            if (event.code == NET_EVENT_LOGIN_STATE && !sent) {
                NetGameClientAuthSendText(u"relay:morning at the lake");
                NetGameClientAuthSendText(u"notice:the realm restarts soon");
                // The chat log hears each record after this scenario does:
                // a last line tells that the first two have been handled.
                NetGameClientAuthSendText(u"relay:last");
                sent = true;
            }
            if (channels.size() < 2)
                return false;
            // The log's contents, then the log goes while its context is live.
            uint32_t index = 0, channel;
            while (ChatLogGetLine(&index, &channel, nullptr))
                logged.push_back(channel);
            ChatLogShutdown();
            return true;
        }));
    FrameTestHandlerOf(2) = nullptr;
    ASSERT_GE(channels.size(), 2u);
    EXPECT_EQ(channels[0], CHAT_CHANNEL_RELAYED);
    EXPECT_EQ(channels[1], CHAT_CHANNEL_NOTICE);
    EXPECT_EQ(logged, std::vector<uint32_t>(channels.begin(), channels.begin() + 2));
    ChatFilterSetSources(nullptr);
    PrefResetForTest();
    ParamResetForTest();
}

}  // namespace
