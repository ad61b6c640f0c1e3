// The combat heads-up display fed any order of buff, morale, counter,
// bundle, statistic, skill, damage, target and agent-gone broadcasts with
// any words and floats (see Game/Ui/Game/Hud/CombatHudFuzzTestUtil.h):
// nothing may trip an assertion, the icons and monitors stay bounded and
// every bar value is within its bar.
#include "Game/Ui/Game/Hud/CombatHudFuzzTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!CombatHudFuzzOneInput(data, size))
        abort();
    return 0;
}
