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
#include "fuzz/FuzzSeeds.h"
#include "fuzz/GameStreamFuzz.h"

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
    FuzzRegisterGameRows(&s_key, modules.data(), modules.size());
    CharCliStart();
    return true;
}

}  // namespace

// Found inputs: a skill set to 0x810000dd copies (0xdc) and then removed
// (0xdd), whose loss was once announced copy by copy.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzWriteSeeds(*argc, *argv,
                   {{0x02, 0xdc, 0x00, 0xdd, 0x00, 0xdd, 0x00, 0x00, 0x81, 0xdd, 0x00, 0xdd, 0x00, 0xdd, 0x00, 0x00}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    FuzzDispatchGameStream(&s_key, data, size);
    CharCliContextReset();
    AccountCliReset();
    PartyCliReset();
    GuildCliReset();
    TextRecycleBuffers();
    return 0;
}
