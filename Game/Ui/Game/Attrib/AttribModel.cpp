// The attribute rows' rules (see AttribModel.h).
#include "Game/Ui/Game/Attrib/AttribModel.h"

AttribButtonState AttribLowerState(const CharAttribEntry& entry, bool inOutpost, bool gameFlag) {
    if (entry.baseValue <= 0)
        return {};
    return {true, inOutpost || gameFlag, entry.refundCost};
}

AttribButtonState AttribRaiseState(const CharAttribEntry& entry, int32_t pointsAvail, bool inOutpost, uint32_t mapFlags) {
    if (entry.raiseCost < 0)
        return {};
    const bool refused = !inOutpost && (mapFlags & ATTRIB_MAP_FLAG_NO_RAISE);
    return {true, pointsAvail >= entry.raiseCost && !refused, entry.raiseCost};
}

AttribLevelState AttribLevelOf(const CharAttribEntry& entry) {
    AttribLevelState s;
    s.shown = entry.total < 0 ? 0 : entry.total;
    if (entry.total < entry.baseValue)
        s.color = ATTRIB_LEVEL_COLOR_PENALTY;
    else if (entry.total > entry.baseValue)
        s.color = ATTRIB_LEVEL_COLOR_BONUS;
    return s;
}
