// The dialogue window fed any sequence of dialogues, server buttons,
// markup choices, clicks, hovers and page prompts (see
// Game/Ui/Game/Npc/GmNpcFuzzTestUtil.h): nothing may trip an assertion, a
// window sends at most one answer and opens only pages of the URL table.
#include "Game/Ui/Game/Npc/GmNpcFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!NpcDialogueFuzzOneInput(data, size))
        abort();
    return 0;
}
