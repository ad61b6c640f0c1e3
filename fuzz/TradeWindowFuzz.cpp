// The trade window's state fed any sequence of player actions, server
// answers, partner messages, locks and items leaving the inventory (see
// Game/Ui/Game/Trade/GmTradeFuzzTestUtil.h): nothing may trip an assertion,
// at most one request is ever in flight and the state stays in its table.
#include "Game/Ui/Game/Trade/GmTradeFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!TradeWindowFuzzOneInput(data, size))
        abort();
    return 0;
}
