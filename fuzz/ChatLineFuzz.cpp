// The chat log's processing of a decoded line fed any channel and text
// (see Game/Ui/Game/Chat/GmChatLineFuzzTestUtil.h): what the player typed
// must stay quoted and the links numbered.
#include "Game/Ui/Game/Chat/GmChatLineFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!ChatLineFuzzOneInput(data, size))
        abort();
    return 0;
}
