// The skill lists and the skill offer windows fed any sequence of list
// operations and server-shaped offers (see
// Game/Ui/Game/SkillListFuzzTestUtil.h): nothing may trip an assertion, and
// regrouping keeps every entry the list was given.
#include "Game/Ui/Game/SkillListFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!SkillListFuzzOneInput(data, size))
        abort();
    return 0;
}
