// The character client's test realm runs.
#include "Game/Char/CharTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Engine/Frame/FrameTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharCli.h"
#include "Game/Proto/GameProto.h"
#include "Game/Comm/CommCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Net/Cli/GcGameCmd.h"

// The game server is started only on a realm that is ready; otherwise the result is false at once.
bool CharTestWorld::Start() {
    unsigned count;
    const GcProtoModule* const* modules = GameProtoModules(&count);
    return realm.Ready() && realm.StartGame(modules, count);
}

bool CharTestWorld::Run(const std::function<void()>& inGame,
                        const std::function<bool(const GcTestEvent&)>& onEvent) {
    GcGameCmdResetRunForTests();
    GcNetConfig config = realm.Config();
    // Cleared for every run, so that one world can run several scenarios and select its character
    // in each.
    m_selected = false;
    return GcTestRun(
        [&] {
            FrameRootCreate();
            m_listener = FrameCreate(0, 0, 1, FrameTestProc(0), 0, nullptr);
            FrameRegisterMsg(m_listener, COMM_MSG_TEXT);
            // The line is stored before onHeard runs, so the callback finds it as the last entry
            // of heard.
            FrameTestHandlerOf(0) = [this](const FrameMsgHdr& hdr, void* data, void*) -> int32_t {
                if (hdr.msgId == COMM_MSG_TEXT) {
                    const auto* p = static_cast<const CommMsgText*>(data);
                    heard.emplace_back(p->text, TextCodedLength(p->text));
                    if (onHeard)
                        onHeard();
                }
                return 0;
            };
            CharCliStart();
            CommCliReset();
            // A failed assertion leaves just this lambda, which skips the login below.
            ASSERT_TRUE(GcNetInit(config));
            GcTestTokenLogin(realm);
        },
        [&](const GcTestEvent& event) {
            bool done = false;
            if (event.code == NET_EVENT_LOGIN) {
                NetGameClientCharacterSelect(u"Aria Swift");
            } else if (event.code == NET_EVENT_CHAR_SELECT && !m_selected) {
                // Marks the first selection result as used for the connect; a later event with the
                // same code goes to onEvent instead.
                m_selected = true;
                NetCharSelectResult r;
                memcpy(&r, event.data.data(), sizeof(r));
                NetGameClientGameConnect(0, 0, r.address, 0, 0, 0);
            } else if (event.code == NET_EVENT_GAME_CONNECT) {
                uint32_t error;
                // A nonzero error ends the run without calling inGame; zero hands over to the
                // scenario, and the run goes on until onEvent returns true.
                memcpy(&error, event.data.data(), 4);
                done = error != 0;
                if (!done)
                    inGame();
            } else {
                done = onEvent(event);
            }
            if (done) {
                // The character client stops while the frames still exist. The handler is dropped
                // as well, since it captures this world and would otherwise outlive the run.
                CharCliStop();
                FrameTestHandlerOf(0) = nullptr;
                FrameRootDestroy();
                FrameReleaseDeadIds();
            }
            return done;
        });
}
