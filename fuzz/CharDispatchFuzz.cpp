// libFuzzer target for everything the game server sends on protocol 0: the
// input is decrypted stream bytes, decoded by the client's receive rows of
// every module (connection control, character, chat) and handed to the
// handlers bound so far (players, chat delivery, forward requests), in two
// pieces split where the first byte says.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Game/Char/CharCli.h"
#include "Game/Char/GameProto.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Net/Msg/MsgConn.h"
#include "Net/Msg/MsgKey.h"

namespace {

bool Setup() {
    std::vector<const GcProtoModule*> modules{GcGameControlModule(), GcGameClientInfoModule()};
    unsigned count;
    const GcProtoModule* const* list = GameProtoModules(&count);
    modules.insert(modules.end(), list, list + count);
    GcProtoRegister(modules.data(), unsigned(modules.size()));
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
    unsigned paramBytes;
    const void* params = MsgChannelGetKeyParams(&paramBytes);
    static const uint8_t seed[20] = {1};
    MsgConn* conn = MsgConnOpen(nullptr, GC_PROTOCOL_GAME, nullptr, paramBytes, params, sizeof(seed), seed);
    if (MsgConnDispatchPlain(conn, stream, unsigned(split), nullptr))
        MsgConnDispatchPlain(conn, stream + split, unsigned(length - split), nullptr);
    MsgConnClose(conn);
    CharCliReset();
    return 0;
}
