// The guild windows fed any sequence of guild server messages and player
// actions, capes of any words taken into the tabard's design, and the
// registrar's registration page and tabard editor under any input (see
// Game/Ui/Game/Guild/GuildWindowsFuzzTestUtil.h): nothing may trip an
// assertion, every request has its row's size and every cape word sent is
// in its range.
#include "Game/Ui/Game/Guild/GuildWindowsFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!GuildWindowsFuzzOneInput(data, size))
        abort();
    return 0;
}
