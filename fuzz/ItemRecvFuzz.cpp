// libFuzzer target for the item and trade rows of protocol 0: the input is
// stream bytes as the game server sends them, decoded by the client's item
// and trade receive rows and handed to the item and trade clients in two
// pieces split where the first byte says. Ids of any size, book
// indexes, offers that never end and messages naming what does not exist
// all meet the client here. After each input both clients are reset; the
// item table and the other tables are bounded, so a run stays well under
// 512 MB (run with -rss_limit_mb=512). Timers and downloads go to hooks
// that drop them.
#include <cstddef>
#include <cstdint>

#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemProto.h"
#include "Game/Net/Cli/GcAuthDefs.h"
#include "Game/Trade/TradeCli.h"
#include "fuzz/GameStreamFuzz.h"

namespace {

const char s_key = 0;

bool Setup() {
    const GcProtoModule* const modules[] = {ItemCliModule(), TradeCliModule()};
    FuzzRegisterGameRows(&s_key, modules, 2);
    ItemCliWorld world;
    world.syncTime = [] { return 1000u; };
    world.timerSchedule = [](uint32_t, uint32_t) {};
    world.timerRemove = [](uint32_t) {};
    world.requestFiles = [](uint32_t, const uint32_t*, uint32_t) {};
    world.callWhenDone = [](void (*)()) {};
    world.cancelCallWhenDone = [](void (*)()) {};
    ItemCliSetWorld(world);
    ItemCliEnableFileRequests();
    ItemProtoSetSendTap([](const void*, unsigned) {});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    FuzzDispatchGameStream(&s_key, data, size);
    ItemCliReset();
    ItemCliEnableFileRequests();
    TradeCliReset();
    TextRecycleBuffers();
    return 0;
}
