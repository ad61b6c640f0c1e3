// The district a character enters when the player named none: the last one
// visited, made valid for where the account may play.
#pragma once

#include <cstdint>

struct UiDistrictChoice {
    int32_t territory;  // -2: the international district
    uint32_t language;
};

// The rule over its inputs: the last visited district (the preferences),
// the current one, the account's territory and the mission's type. The
// territory is the last visited one when it is a territory (0..6), else the
// current one, else the account's; the language the last visited one when
// the territory offers it, else the current one made valid. A mission of
// type 19 takes the international district when the account may use it.
UiDistrictChoice UiPreferredDistrictRule(uint32_t lastTerritory, uint32_t lastLanguage, int32_t currentTerritory,
                                         uint32_t currentLanguage, int32_t accountTerritory, uint32_t missionType);

// The same from the preferences, the current district (the state machine's
// hook, else none), the network client's account territory and the
// mission's constant record. mission is below the table's size.
UiDistrictChoice UiGetPreferredDistrict(uint32_t mission);

// Whether a district's territory suits the account's: the same territory
// group, or the international district for an account that may use it.
bool UiDistrictSuitsAccount(int32_t territory, int32_t accountTerritory);
