// The agent status dots' decisions (see GmAgentStatusDotRules.h).
#include "Game/Ui/Game/GmAgentStatusDotRules.h"

#include "Base/Rtl/Log.h"

#include <algorithm>

// Holds the row's decisions as functions of plain numbers, without touching a frame: flags become
// a mask of children, a combo state becomes an image index, and a mask with a size becomes places.
uint32_t GmStatusDotShownDots(uint32_t stateFlags) {
    uint32_t mask = 0;
    for (uint32_t dot = 0; dot < 4; ++dot)
        if (stateFlags & GM_STATUS_DOT_FLAGS[dot])
            mask |= 1u << (dot + 1);
    return mask;
}

int32_t GmStatusDotComboImage(uint32_t comboState) {
    if (comboState == 0)
        return -1;
    // The count includes state 0, so states 1 to 3 pass and give images 0 to 2.
    if (comboState >= GM_STATUS_DOT_COMBO_STATES) {
        LOG_ONCE(2, "Status dots: combo state %u is not known; its icon is hidden.", comboState);
        return -1;
    }
    return int32_t(comboState) - 1;
}

uint32_t GmStatusDotLayout(uint32_t shownMask, float width, float height, GmStatusDotPlace places[GM_STATUS_DOT_CHILDREN],
                           float* measured) {
    // A negative height gives size 0 instead of negative sizes.
    const float size = std::max(0.0f, std::min(height, GM_STATUS_DOT_SIZE));
    float right = width;
    uint32_t count = 0;
    // Entries of hidden children are not written. With width 100 and size 16, the first shown
    // child stands at 84 and the next at 68.
    for (uint32_t child = 0; child < GM_STATUS_DOT_CHILDREN; ++child) {
        if (!(shownMask & (1u << child)))
            continue;
        right -= size;
        places[child] = {right, (height - size) / 2, size};
        ++count;
    }
    *measured = size * float(count);
    return count;
}
