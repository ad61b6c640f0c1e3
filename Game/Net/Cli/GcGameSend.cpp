// Sending on the game-server connection, with the tests' tap.
#include "Game/Net/Cli/GcGameSend.h"

#include <cstring>

#include "Base/Rtl/Log.h"
#include "Game/Net/Cli/GcGameCmd.h"
#include "Net/Msg/MsgConn.h"

namespace {

GcGameSendTap s_tap = nullptr;

}  // namespace

bool GcGameSend(const char* what, const void* msg, unsigned bytes) {
    if (s_tap) {
        s_tap(msg, bytes);
        return true;
    }
    MsgConn* conn = GcGameCmdGetMsgConn();
    if (!conn) {
        uint32_t id;
        memcpy(&id, msg, 4);
        LogWrite(LOG_DEBUG, "%s: request 0x%x without a game connection", what, id);
        return false;
    }
    MsgConnSend(conn, bytes, msg);
    return true;
}

void GcGameSetSendTap(GcGameSendTap tap) {
    s_tap = tap;
}

GcGameMsg& GcGameMsg::U(uint32_t value) {
    const size_t at = m_bytes.size();
    m_bytes.resize(at + 4);
    memcpy(m_bytes.data() + at, &value, 4);
    return *this;
}

GcGameMsg& GcGameMsg::S(const char16_t text[], unsigned units) {
    const size_t at = m_bytes.size();
    m_bytes.resize(at + 2 * size_t(units), 0);
    unsigned n = 0;
    while (text && n + 1 < units && text[n])
        ++n;
    if (n)
        memcpy(m_bytes.data() + at, text, 2 * size_t(n));
    return *this;
}

GcGameMsg& GcGameMsg::Blob(const void* bytes, unsigned count) {
    const size_t at = m_bytes.size();
    m_bytes.resize(at + count, 0);
    if (bytes && count)
        memcpy(m_bytes.data() + at, bytes, count);
    return *this;
}
