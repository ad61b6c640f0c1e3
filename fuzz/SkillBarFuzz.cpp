// The skill bars, their slots and the weapon bar fed the server's bar and
// hotkey messages interleaved with presses, drags, drops, key actions and
// weapon switches (see Game/Ui/Game/Play/SkillBarFuzzTestUtil.h): nothing
// may trip an assertion, and every request sent is well formed.
#include "Game/Ui/Game/Play/SkillBarFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!SkillBarFuzzOneInput(data, size))
        abort();
    return 0;
}
