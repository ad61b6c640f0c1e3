// The service pages fed server-shaped offers, replies, lists and item
// broadcasts in any order (see Game/Ui/Game/Vendor/VnOfferFuzzTestUtil.h):
// nothing may trip an assertion, and no request the pages send may name
// more stacks than a request holds or an item the client does not hold.
#include "Game/Ui/Game/Vendor/VnOfferFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!VnOfferFuzzOneInput(data, size))
        abort();
    return 0;
}
