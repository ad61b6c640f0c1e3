// The quest log fed any sequence of the character client's quest and
// objective broadcasts and the player's choices, with the texts decoding in
// between (see Game/Ui/Game/Quest/QuestLogFuzzTestUtil.h): nothing may trip
// an assertion, and every request the log sends names a quest the client
// has.
#include "Game/Ui/Game/Quest/QuestLogFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!QuestLogFuzzOneInput(data, size))
        abort();
    return 0;
}
