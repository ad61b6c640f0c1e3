// The inventory windows fed any sequence of item-client broadcasts, fake
// client changes and the player's clicks, drags, drops and answers (see
// Game/Ui/Game/Inventory/InvFuzzTestUtil.h): nothing may trip an
// assertion and no request may name an item the client does not hold.
#include "Game/Ui/Game/Inventory/InvFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!InventoryEventFuzzOneInput(data, size))
        abort();
    return 0;
}
