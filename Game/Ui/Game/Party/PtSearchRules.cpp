// The party search's rules (see PtSearchRules.h).
#include "Game/Ui/Game/Party/PtSearchRules.h"

namespace {

constexpr uint32_t kTypeOrder[PT_SEARCH_TYPES] = {1, 2, 0, 4, 3};
constexpr uint32_t kTypeText[PT_SEARCH_TYPES] = {57782, 57784, 57785, 57786, 57833};
constexpr uint32_t kTypeFoldPref[PT_SEARCH_TYPES] = {39, 40, 41, 42, 38};
constexpr uint32_t kTextEmpty = 100298;
constexpr uint32_t kFilteredTerritory = 2;

// 0: asked both ways, 1: the own party asked, 2: the listed party asked, 3: neither.
uint32_t Rank(const PtSearchRowFacts& row) {
    if (row.requestIn && row.requestOut)
        return 0;
    if (row.requestOut)
        return 1;
    return row.requestIn ? 2 : 3;
}

}  // namespace

std::span<const uint32_t> PtSearchTypeOrder() {
    return kTypeOrder;
}

uint32_t PtSearchTypeText(uint32_t type) {
    return type < PT_SEARCH_TYPES ? kTypeText[type] : kTextEmpty;
}

bool PtSearchTypeFoldPref(uint32_t type, uint32_t* pref) {
    if (type >= PT_SEARCH_TYPES)
        return false;
    *pref = kTypeFoldPref[type];
    return true;
}

bool PtSearchRowHidden(uint32_t territory, bool showAllLanguages, uint32_t rowLanguage, uint32_t ownLanguage,
                       const PtSearchRowFacts& row) {
    return territory == kFilteredTerritory && !row.requestIn && !row.requestOut && !showAllLanguages &&
           rowLanguage != ownLanguage;
}

bool PtSearchRowAfter(const PtSearchRowFacts& left, const PtSearchRowFacts& right) {
    const uint32_t l = Rank(left), r = Rank(right);
    if (l != r)
        return l > r;
    return left.sortKey > right.sortKey;
}
