// Registration of the game-server protocol's module rows.
#include "Game/Net/Cli/GcProto.h"

#include <vector>

#include "Base/Rtl/Assert.h"
#include "Game/Net/Cli/GcAuthDefs.h"

void GcProtoRegister(const GcProtoModule* const modules[], unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        const GcProtoModule& m = *modules[i];
        MsgChannelRegister(GC_PROTOCOL_GAME, nullptr, m.sends, m.sendCount, m.recvs, m.recvCount);
    }
}

void GcProtoRegisterServer(uint32_t protocol, const void* ownerKey, const GcProtoModule* const modules[],
                           unsigned count, MsgDispatchFunc handler) {
    for (unsigned i = 0; i < count; ++i) {
        const GcProtoModule& m = *modules[i];
        std::vector<MsgSendDef> sends;
        for (unsigned r = 0; r < m.recvCount; ++r)
            sends.push_back(MsgSendDef{m.recvs[r].def, m.recvs[r].count});
        std::vector<MsgRecvDef> recvs;
        for (unsigned s = 0; s < m.sendCount; ++s)
            recvs.push_back(MsgRecvDef{m.sends[s].def, m.sends[s].count, handler});
        MsgChannelRegister(protocol, ownerKey, sends.data(), unsigned(sends.size()), recvs.data(),
                           unsigned(recvs.size()));
    }
}

unsigned GcProtoSplitStream(const uint32_t stream[], unsigned words, GcProtoStreamRow rows[], unsigned maxRows) {
    ASSERTMSG(words >= 2 && stream[0] == GC_PROTO_ROW, "stream[0] == GC_PROTO_ROW");
    unsigned count = 0;
    unsigned at = 0;
    while (at < words) {
        ASSERT(stream[at] == GC_PROTO_ROW && at + 1 < words && stream[at + 1] != GC_PROTO_ROW);
        ASSERT(count < maxRows);
        unsigned end = at + 2;
        while (end < words && stream[end] != GC_PROTO_ROW)
            ++end;
        rows[count++] = GcProtoStreamRow{stream + at + 1, end - at - 1};
        at = end;
    }
    return count;
}
