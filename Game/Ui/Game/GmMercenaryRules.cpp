// The mercenary roster's decisions (see GmMercenaryRules.h).
#include "Game/Ui/Game/GmMercenaryRules.h"

#include "Game/Ui/Game/GmNameNormalize.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// Turns plain counts, flags and names into the roster's decisions and keeps no state between
// calls. The slot count bounds what can be selected, and the name comparison supplies the flag
// from which an empty slot's offer is chosen. The dismissal's check stands apart and normalises
// only the typed side.
uint32_t GmMercenarySlotCount(uint32_t count119, uint32_t count120, uint32_t count121) {
    const uint64_t sum = uint64_t(count119) + count120 + count121;
    return uint32_t(std::min<uint64_t>(sum, GM_MERCENARY_SLOTS));
}

int32_t GmMercenarySelect(uint32_t value, uint32_t slotCount) {
    if (slotCount == 0)
        return GM_MERCENARY_NO_SLOT;
    if (value == slotCount)
        return 0;
    // Slot count 0 has returned above, so the subtraction cannot wrap.
    return int32_t(std::min(value, slotCount - 1));
}

int32_t GmMercenaryChatterStep(int32_t chatter, int32_t step) {
    const int32_t next = chatter + step;
    if (next < 0)
        return GM_MERCENARY_CHATTERS - 1;
    if (next >= GM_MERCENARY_CHATTERS)
        return 0;
    return next;
}

uint32_t GmMercenaryChatterText(int32_t chatter) {
    static const uint32_t kLate[4] = {93927, 93943, 93895, 93911};
    if (chatter < 0 || chatter >= GM_MERCENARY_CHATTERS)
        chatter = 0;
    // Chatter 9 gives 93735 + 144 = 93879; from 10 on the texts are out of order, so 12 gives
    // 93895.
    return chatter < 10 ? 93735 + 16 * uint32_t(chatter) : kLate[chatter - 10];
}

GmMercenarySlotState GmMercenarySlotStateOf(bool occupied, bool nameTaken) {
    if (occupied)
        return {GM_MERCENARY_TEXT_NAMED, false, false, true};
    if (nameTaken)
        return {GM_MERCENARY_TEXT_NAME_TAKEN, false, false, false};
    return {GM_MERCENARY_TEXT_EMPTY, true, true, false};
}

bool GmMercenaryNameTaken(const char16_t* const names[], uint32_t count, const char16_t* accountName) {
    // An unknown or empty name never blocks hiring.
    if (!accountName || !*accountName)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (names[i] && std::u16string_view(names[i]) == std::u16string_view(accountName))
            return true;
    return false;
}

bool GmNameConfirmMatches(const char16_t* typed, const char16_t* expected) {
    if (!typed || !expected)
        return false;
    // Nothing longer than a name can be one.
    const std::u16string_view view(typed);
    if (view.size() > GM_NAME_CHARS)
        return false;
    // Zeroed with one unit to spare, so the longest accepted name is still terminated for
    // GmNameNormalize.
    char16_t name[GM_NAME_CHARS + 1] = {};
    std::copy(view.begin(), view.end(), name);
    GmNameNormalize(name);
    return std::u16string_view(name) == std::u16string_view(expected);
}
