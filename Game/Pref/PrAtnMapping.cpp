// The tournament party sort preference's mapping (see PrAtnMapping.h).
#include "Game/Pref/PrAtnMapping.h"

#include "Game/Pref/Pref.h"

void AtnPrefGetMapping(uint32_t pref, const PrefMapPair** table, uint32_t* count) {
    if (pref != PREF_VALUE_AUTO_TOURN_PARTY_SORT)
        return;
    const PrefValueInfo& row = s_valueInfo[PREF_VALUE_AUTO_TOURN_PARTY_SORT];
    *table = row.pairs;
    *count = row.pairCount;
}
