// Shared by the fuzz targets that feed the game server's protocol: the
// client's rows registered a second time under a target's own key (protocol
// bit 7: both field limits are the client's receive limit), so that each
// input gets a fresh connection without a key exchange, and an input fed to
// such a connection as decrypted stream bytes in two pieces split where its
// first byte says.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcProto.h"
#include "Net/Msg/MsgConn.h"

inline void FuzzRegisterGameRows(const void* key, const GcProtoModule* const modules[], size_t count) {
    for (size_t i = 0; i < count; ++i)
        MsgChannelRegister(GC_PROTOCOL_GAME | 0x80, key, modules[i]->sends, modules[i]->sendCount,
                           modules[i]->recvs, modules[i]->recvCount);
}

inline void FuzzDispatchGameStream(const void* key, const uint8_t* data, size_t size) {
    if (!size)
        return;
    size_t split = data[0] % size;
    const uint8_t* stream = data + 1;
    const size_t length = size - 1;
    if (split > length)
        split = length;
    static const uint8_t sessionKey[20] = {1};
    MsgConn* conn = MsgConnOpenServer(nullptr, GC_PROTOCOL_GAME | 0x80, key, sessionKey);
    if (MsgConnDispatchPlain(conn, stream, unsigned(split), nullptr))
        MsgConnDispatchPlain(conn, stream + split, unsigned(length - split), nullptr);
    MsgConnClose(conn);
}
