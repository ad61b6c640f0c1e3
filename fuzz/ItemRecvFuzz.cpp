// libFuzzer target for the item and trade rows of protocol 0: the input is
// stream bytes as the game server sends them, decoded by the client's item
// and trade receive rows and handed to the item and trade clients in two
// pieces split where the first byte says. Ids of any size, book
// indexes, offers that never end and messages naming what does not exist
// all meet the client here. After each input, every item the input names
// (any of its 32-bit words the item client knows) is described as its
// tooltip and its item image would: names and descriptions with and
// without its quantity, the short name and the stack line, and the item
// image's draw records for its flags and quantity. Then both clients are
// reset; the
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
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/GmTipItem.h"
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

// What the item's tooltip and item image would build for it.
void DescribeItem(uint32_t item) {
    const GmItemWorld& w = GmItemWorldGet();
    const uint32_t quantity = w.quantity(item);
    TextCodedString name = nullptr, description = nullptr;
    w.buildName(item, GM_TIP_ITEM_NAME_ALL, 0, 0, &name, &description);
    w.buildName(item, GM_TIP_ITEM_NAME_ALL, quantity, 20, &name, &description);
    const TextCodedString shortName = w.buildShortName(item, GM_TIP_ITEM_NAME_ALL, 0);
    if (shortName && *shortName)
        GmTipItemStackLine(shortName, quantity, ITEM_STACK_SIZE_MAX);
    const ItemData* data = w.data(item);
    for (uint32_t styles : {0u, 0x20u | 0x40u, 0x20u | 0x80u | 0x1000u | 0x4u}) {
        const GmCtlItemImageState state = {styles, 49, item, GM_CTL_ITEM_CLIENT, quantity, data->flags, true, true};
        const GmCtlItemImageDraw draw = GmCtlItemImageBuildDraw(state, 64);
        (void)draw;
    }
}

void DescribeItemsNamed(const uint8_t* data, size_t size) {
    for (size_t at = 1; at + 4 <= size; ++at) {
        const uint32_t word = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                              uint32_t(data[at + 3]) << 24;
        if (word && word < ITEM_ID_LIMIT && ItemCliValidate(word))
            DescribeItem(word);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = Setup();
    (void)ready;
    FuzzDispatchGameStream(&s_key, data, size);
    DescribeItemsNamed(data, size);
    ItemCliReset();
    ItemCliEnableFileRequests();
    TradeCliReset();
    TextRecycleBuffers();
    return 0;
}
