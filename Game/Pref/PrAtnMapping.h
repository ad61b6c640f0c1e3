// The tournament window's party sort preference (value preference 0,
// "AutoTournPartySort", record key 27): the window's client value 1, the
// default, lists the parties one by one and 0 shows each beside the party
// it meets; the account record stores them the other way round. The
// preference system applies the pairs from its own table; this answers a
// mapping dispatcher's question for the preference with that same table.
#pragma once

#include "Game/Pref/PrConst.h"

#include <cstdint>

// For preference 0: the {client value, record value} pairs and their count.
// For any other preference both outputs are left as they are.
void AtnPrefGetMapping(uint32_t pref, const PrefMapPair** table, uint32_t* count);
