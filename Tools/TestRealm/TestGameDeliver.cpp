// The realm's messages to the client's modules in process (see
// TestGameDeliver.h).
#include "Tools/TestRealm/TestGameDeliver.h"

#include "Base/Rtl/Log.h"
#include "Game/Proto/GameProto.h"
#include "Net/Msg/MsgDef.h"

#include <algorithm>
#include <cstring>

bool TestGameDeliver(const std::vector<std::vector<uint8_t>>& msgs) {
    unsigned count = 0;
    const GcProtoModule* const* modules = GameProtoModules(&count);
    for (const std::vector<uint8_t>& m : msgs) {
        uint32_t id = 0;
        memcpy(&id, m.data(), std::min<size_t>(m.size(), 4));
        const MsgRecvDef* found = nullptr;
        for (unsigned i = 0; i < count && !found; ++i)
            for (unsigned r = 0; r < modules[i]->recvCount && !found; ++r)
                if (modules[i]->recvs[r].def[0] == id)
                    found = &modules[i]->recvs[r];
        if (!found) {
            LogWrite(LOG_ERROR, "TestGame: no receive row has message 0x%x", id);
            return false;
        }
        // The decoded struct in room of the row's full size.
        std::vector<uint8_t> room(MsgDefGetBytes(found->def, found->count, MSG_LARGE_FIELD_BYTES), 0);
        memcpy(room.data(), m.data(), std::min(m.size(), room.size()));
        found->dispatch(room.data(), nullptr);
    }
    return true;
}
