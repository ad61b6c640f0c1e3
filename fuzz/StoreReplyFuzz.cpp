// The in-game store fed any sequence of shop replies, cart changes, clicks
// and time (see Game/Ui/Store/StoreReplyFuzzTestUtil.h): nothing may trip an
// assertion and the cart's currency always indexes its price arrays.
#include "Game/Ui/Store/StoreReplyFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!StoreReplyFuzzOneInput(data, size))
        abort();
    return 0;
}
