// The observer browser's rules (see ObGameRules.h).
#include "Game/Ui/Game/Observe/ObGameRules.h"

#include <algorithm>

#include "Base/Rtl/Str.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstText.h"
#include "Game/Pref/Pref.h"

namespace {

// Holds the decisions of the browser as plain functions that create no frames: grouping, titles,
// icons, sort order, the running time and the difference between two key lists. Most results
// depend only on the arguments and constant tables. The collapsed state is the exception, kept in
// preference flags or, for the session category, in a static.
constexpr uint32_t kTextSpecialEvents = 2663, kTextEventNumber = 2670;
constexpr uint32_t kMapTypeArena = 3, kMapTypeGuildHall = 16, kMapSmallArena = 75;

// -1 unknown, 0 open, 1 collapsed.
int s_sessionCollapsed = -1;

}  // namespace

// Types 1 to 9 map through the table, so type 8 gives 2. Type 0 is split by event: special events
// share one category, and of the rest event 0 gives 10, event 1 gives 11 and event 5 is capped to
// 12.
uint32_t ObGameCategory(uint32_t type, int32_t event) {
    static const uint32_t kByType[10] = {0, 7, 3, 4, 5, 8, 9, 6, 2, 1};
    if (type >= 10)
        return OB_CATEGORY_OTHER;
    if (type != 0)
        return kByType[type];
    if (ObIsSpecialEvent(event))
        return OB_CATEGORY_SPECIAL_EVENT;
    const uint32_t sum = uint32_t(event) + 10;
    return sum < 12 ? sum : 12;
}

TextCodedString ObCategoryTitle(uint32_t category, uint32_t type, int32_t event) {
    if (category == OB_CATEGORY_SPECIAL_EVENT)
        return TextEncodeId(kTextSpecialEvents);
    // These categories are named after the event of the game passed in; an event without a name
    // text shows its number instead.
    if (category >= 10 && category <= 12) {
        const uint32_t name = event >= 0 ? ConstTournamentGetTextId(uint32_t(event)) : TEXT_ID_NONE;
        if (name != TEXT_ID_NONE)
            return TextEncodeId(name);
        return TextEncode(kTextEventNumber, {TextParam::Num(TEXT_PARAM_NUM1, uint32_t(event))});
    }
    return TextEncodeId(type < CONST_OBSERVE_CATEGORIES ? ConstObserveGetCategoryTextId(type) : TEXT_ID_NONE);
}

bool ObCategoryIsCollapsed(uint32_t category) {
    // Each category owns the flag at its own number, so renumbering categories would mix up the
    // saved states.
    if (category < OB_CATEGORY_SESSION)
        return PrefGetFlag(OB_PREF_FLAG_FIRST_CATEGORY + category) != 0;
    if (category == OB_CATEGORY_SESSION)
        return s_sessionCollapsed == 1;
    // Categories past the session one always read as open, and ObCategorySetCollapsed ignores
    // them.
    return false;
}

void ObCategorySetCollapsed(uint32_t category, bool collapsed) {
    if (category < OB_CATEGORY_SESSION)
        PrefSetFlag(OB_PREF_FLAG_FIRST_CATEGORY + category, collapsed ? 1 : 0);
    else if (category == OB_CATEGORY_SESSION)
        s_sessionCollapsed = collapsed ? 1 : 0;
}

void ObCategoryResetSession() {
    // Unknown reads as open, just like 0.
    s_sessionCollapsed = -1;
}

// The event decides first: 2 gives 23, 7 gives 7. Only events outside 1 to 14 fall through to the
// map, where type comes before the mission number and that before field28.
uint32_t ObEntryIcon(int32_t event, uint32_t mission) {
    if (event >= 1 && event <= 3)
        return uint32_t(21 + event);
    if (event >= 4 && event <= 12)
        return uint32_t(event);
    if (event == 13)
        return 29;
    if (event == 14)
        return 28;
    const ConstMissionData* map = ConstMissionGetClientData(mission);
    if (!map)
        return OB_ICON_NONE;
    if (map->type == kMapTypeArena)
        return 0;
    if (map->type == kMapTypeGuildHall)
        return 30;
    if (mission == kMapSmallArena)
        return 3;
    // Must come before the test for 1, which would also catch 7 and above.
    if (map->field28 >= 7)
        return 2;
    if (map->field28 >= 1)
        return 1;
    return OB_ICON_NONE;
}

// Longer-running games go lower: 12 minutes goes after 5. A game that find does not know goes
// after a known one. Equal or both unknown gives false, as a sort needs.
bool ObGameGoesAfter(uint32_t a, uint32_t b, ObFindGame find) {
    MissionObserveRecord ga = {}, gb = {};
    const bool haveA = find(a, &ga), haveB = find(b, &gb);
    if (!haveA || !haveB)
        return !haveA && haveB;
    return ga.minutes > gb.minutes;
}

bool ObCategoryGoesAfter(uint32_t categoryA, const char16_t* titleA, uint32_t categoryB,
                         const char16_t* titleB) {
    if (categoryA != categoryB)
        return categoryA > categoryB;
    return StrCmp(titleA ? titleA : u"", titleB ? titleB : u"") > 0;
}

bool ObCardAdvance(uint32_t nowMs, uint32_t* stampMs, uint32_t* minutes) {
    // Unsigned subtraction survives the wrap of the clock: from 0xFFFFFF00 to 0x100 is 512 ms.
    // Read as signed, a stamp slightly ahead of now is negative and changes nothing.
    const uint32_t passed = nowMs - *stampMs;
    if (int32_t(passed) < int32_t(OB_CARD_MINUTE_MS))
        return false;
    *stampMs = nowMs;
    *minutes += passed / OB_CARD_MINUTE_MS;
    return true;
}

// Takes copies because it sorts them; set_difference needs sorted input, and duplicates are
// dropped first. Listed 5, 3, 3 against table 5, 8 gives removed 3 and added 8.
ObKeyDiff ObDiffKeys(std::vector<uint32_t> listed, std::vector<uint32_t> table) {
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    std::sort(table.begin(), table.end());
    table.erase(std::unique(table.begin(), table.end()), table.end());
    ObKeyDiff diff;
    std::set_difference(listed.begin(), listed.end(), table.begin(), table.end(),
                        std::back_inserter(diff.removed));
    std::set_difference(table.begin(), table.end(), listed.begin(), listed.end(),
                        std::back_inserter(diff.added));
    return diff;
}
