// The attribute rows' rules (see AttribModel.h).
#include "Game/Ui/Game/Attrib/AttribModel.h"

#include "Base/Rtl/Log.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstSkill.h"

#include <algorithm>

// Turns one attribute record and the caller's points and map state into plain values for the
// frames to show. The record alone decides whether a button is hidden; points and map only whether
// it is enabled. No function keeps state, so they can be called in any order.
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

bool AttribExperienceFillOf(uint32_t experience, uint64_t start, uint64_t next, AttribExperienceFill* out) {
    if (next == UINT64_MAX) {
        *out = {1, 1};
        return true;
    }
    // Keeps the unsigned subtractions below from wrapping; on false, out is untouched.
    if (experience < start || experience > next || next < start)
        return false;
    const uint64_t range = next - start;
    // A range of 2^32 is capped to UINT32_MAX, not scaled, so value still counts single points.
    out->max = range > UINT32_MAX ? UINT32_MAX : uint32_t(range);
    out->value = uint32_t(std::min<uint64_t>(experience - start, out->max));
    return true;
}

AttribLevelState AttribLevelOf(const CharAttribEntry& entry) {
    AttribLevelState s;
    s.shown = entry.total < 0 ? 0 : entry.total;
    // Compares the unclamped total: -2 against 0 shows 0 but is still a penalty.
    if (entry.total < entry.baseValue)
        s.color = ATTRIB_LEVEL_COLOR_PENALTY;
    else if (entry.total > entry.baseValue)
        s.color = ATTRIB_LEVEL_COLOR_BONUS;
    return s;
}

std::u16string AttribRankLine(const CharAttribEntry& entry) {
    const uint32_t rank = uint32_t(std::max(entry.baseValue, 0)), second = uint32_t(std::max(entry.total, 0));
    // Compared after clamping, so levels 0 and -2 count as unchanged.
    const uint32_t text = second == rank ? ATTRIB_TEXT_RANK : ATTRIB_TEXT_RANK_CHANGED;
    const TextParam one = TextParam::Num(TEXT_PARAM_NUM1, rank), two = TextParam::Num(TEXT_PARAM_NUM1 + 1, second);
    // Must come before the name lookup, which takes only known ids.
    if (entry.attrib >= CHAR_ATTRIBS) {
        LogWrite(LOG_ERROR, "AttribRankLine: attribute %u is not known; shown without a name", entry.attrib);
        return TextEncode(text, {one, two});
    }
    const std::u16string name = TextEncodeId(ConstAttribGetTextId(entry.attrib));
    return TextEncode(text, {one, two, TextParam::Coded(TEXT_PARAM_CODED1, name.c_str())});
}
