// libFuzzer target for everything the game server sends on protocol 0: the
// input is decrypted stream bytes, decoded by the client's receive rows of
// the modules it covers (connection control, account, character, chat,
// party and guild) and handed to the
// handlers of the character client (players, agents, quests, the explored
// map, events and vitals, the sheet, chat, forward requests) and of the
// account client, in two pieces split where the first byte says. After each
// input both are reset, so the memory they keep stays within the bounds of
// their tables. The rows are registered a second
// time under a key of the target's own, so that each input gets a fresh
// connection without a key exchange.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Text/Text.h"
#include "Game/Account/AcctCli.h"
#include "Game/Char/CharCli.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Party/PartyCli.h"
#include "Game/Proto/GameProto.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Net/Msg/MsgConn.h"

namespace {

const char s_key = 0;

bool Setup() {
    std::vector<const GcProtoModule*> modules{GcGameControlModule(), GcGameClientInfoModule()};
    unsigned count;
    const GcProtoModule* const* list = GameProtoModules(&count);
    // The mission, item, trade, cinematic and gadget rows have targets of
    // their own with the services they need (an archive, a sound device);
    // here their ids are simply not rows.
    for (unsigned i = 0; i < count; ++i) {
        const std::string name = list[i]->name;
        if (name != "mission" && name != "item" && name != "trade" && name != "cinematic" && name != "gadget")
            modules.push_back(list[i]);
    }
    for (const GcProtoModule* m : modules)
        MsgChannelRegister(GC_PROTOCOL_GAME | 0x80, &s_key, m->sends, m->sendCount, m->recvs, m->recvCount);
    CharCliStart();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    if (!size)
        return 0;
    size_t split = data[0] % size;
    const uint8_t* stream = data + 1;
    const size_t length = size - 1;
    if (split > length)
        split = length;
    static const uint8_t sessionKey[20] = {1};
    // Protocol bit 7: both field limits are the client's receive limit.
    MsgConn* conn = MsgConnOpenServer(nullptr, GC_PROTOCOL_GAME | 0x80, &s_key, sessionKey);
    if (MsgConnDispatchPlain(conn, stream, unsigned(split), nullptr))
        MsgConnDispatchPlain(conn, stream + split, unsigned(length - split), nullptr);
    MsgConnClose(conn);
    CharCliContextReset();
    AccountCliReset();
    PartyCliReset();
    GuildCliReset();
    TextRecycleBuffers();
    return 0;
}
