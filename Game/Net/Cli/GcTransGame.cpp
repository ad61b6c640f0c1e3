// The requests that lead from the character list into the game: choosing a
// character (the authentication server answers with the game server's
// address) and connecting to the game server.
#include <cstring>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Game/Net/Cli/GcApiInt.h"
#include "Game/Net/Cli/GcAuthCmd.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcConn.h"
#include "Game/Net/Cli/GcGameCmd.h"
#include "Game/Net/Cli/GcGameDefs.h"

namespace {

// Runs character selection and the game server connection as two GcTrans transactions, queued
// through GcApiAddRequest, that each gather a result event and post it from OnPostEvent. Selection
// stores the chosen character's GUID in the shared GcAccount, and the connection reads it back
// from there. A selection must therefore have posted successfully before a connection starts. The
// server address does not pass through the account: it leaves in the selection event and comes
// back in as an argument of NetGameClientGameConnect.
class CharSelectTrans final : public GcTrans {
public:
    explicit CharSelectTrans(const char16_t name[]) : GcTrans(GC_TRANS_CHAR_SELECT, GC_PROTOCOL_AUTH) {
        StrCopy(m_event.name, name, 20);
    }
    int OnConnect() override {
        GcConnAuthConnect(1, GcAuthAddrLoad());
        return 1;
    }
    void OnSendTrans() override {
        AuthCliTransName msg{AUTH_CLI_CHAR_SELECT, m_transId, {}};
        StrCopy(msg.name, m_event.name, 20);
        GcAuthCmdSend(sizeof(msg), &msg);
        GcAccount& a = GcAccountGet();
        // The previous choice is forgotten once the new one is sent. OnPostEvent restores a GUID
        // only when m_error is 0, so after a failed selection it stays all zero.
        a.characterName[0] = 0;
        memset(a.characterGuid, 0, 16);
        m_type |= GC_TRANS_FLAG_NOTIFY;
    }
    void OnRecvAccount(const uint8_t guid[16]) override { memcpy(m_event.characterGuid, guid, 16); }
    void OnRecvAddress(const ExeAddr& address, uint32_t value) override {
        memcpy(m_event.address, &address, sizeof(address));
        m_event.value = value;
    }
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        if (m_error == 0)
            memcpy(GcAccountGet().characterGuid, m_event.characterGuid, 16);
        GcApiPost(NET_EVENT_CHAR_SELECT, &m_event, sizeof(m_event));
    }

private:
    NetCharSelectResult m_event{};
};

class GameConnectTrans final : public GcTrans {
public:
    GameConnectTrans() : GcTrans(GC_TRANS_GAME_CONNECT, GC_PROTOCOL_GAME) { m_type |= GC_TRANS_FLAG_GAME; }
    int OnConnect() override {
        // Returns before anything is cleared or sent, so an attempt already under way is not
        // disturbed.
        if (GcGameCmdIsConnecting())
            return 0;
        GcGameCmdClearValues();
        const GcAccount& a = GcAccountGet();
        GcGameConnectData data{GC_GAME_CONNECT_MAGIC, ProgramGetBuild(), ProgramGetId(), m_event.a, m_event.b,
                               m_event.v, {}, {}, m_event.w, m_event.x};
        memcpy(data.accountGuid, a.accountGuid, 16);
        memcpy(data.characterGuid, a.characterGuid, 16);
        // The wire form is little-endian whatever the host.
        uint8_t bytes[GC_GAME_CONNECT_BYTES];
        // Six words fill bytes 0 to 23, the GUIDs start at 24 and 40, and the last two words at 56
        // and 60, 64 bytes in all. A build of 0x12345 is written at offset 4 as 45 23 01 00.
        const uint32_t words[6] = {data.magic, data.build, data.programId, data.a, data.b, data.v};
        for (unsigned i = 0; i < 6; ++i)
            BytePutLe32(bytes + 4 * i, words[i]);
        memcpy(bytes + 24, data.accountGuid, 16);
        memcpy(bytes + 40, data.characterGuid, 16);
        BytePutLe32(bytes + 56, data.w);
        BytePutLe32(bytes + 60, data.x);
        ExeAddr address;
        memcpy(&address, m_event.address, sizeof(address));
        GcGameCmdConnect(m_transId, &address, sizeof(bytes), bytes);
        return 1;
    }
    // Nothing is left to send: OnConnect already handed the connect data and m_transId to
    // GcGameCmdConnect.
    void OnSendTrans() override {}
    void OnPostEvent() override {
        m_event.error = uint32_t(m_error);
        GcApiPost(NET_EVENT_GAME_CONNECT, &m_event, sizeof(m_event));
    }

    NetGameConnectResult m_event{};
};

}  // namespace

void NetGameClientCharacterSelect(const char16_t name[]) {
    GcApiAddRequest(new CharSelectTrans(name ? name : u""));
}

void NetGameClientGameConnect(uint32_t a, uint32_t b, const uint8_t address[24], uint32_t v, uint32_t w,
                              uint32_t x) {
    // Cancelling comes before the new request is added, because that request carries
    // GC_TRANS_FLAG_GAME itself and would match this mask.
    NetGameClientCancelMask(GC_TRANS_FLAG_GAME | GC_TRANS_FLAG_GAME_CONNECT);
    auto* t = new GameConnectTrans;
    t->m_event.a = a;
    t->m_event.b = b;
    // Copies exactly 24 bytes, so address must not be null; the caller's buffer is not needed
    // after this call.
    memcpy(t->m_event.address, address, 24);
    t->m_event.v = v;
    t->m_event.w = w;
    t->m_event.x = x;
    GcApiAddRequest(t);
}

void NetGameClientGameLeave() {
    GcGameCmdDisconnect(0);
}
