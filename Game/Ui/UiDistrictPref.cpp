// The preferred district (see UiDistrictPref.h).
#include "Game/Ui/UiDistrictPref.h"

#include "Game/Const/ConstMission.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiGame.h"
#include "Net/GameLib/Region.h"

namespace {

// Chooses a district from the last visited one, the current one and the account's territory.
// UiGetPreferredDistrict gathers the live values and hands them to a rule that works on its
// arguments and the region tables; missing values go in as UINT32_MAX or -1, which the rule's
// range checks reject. UiDistrictSuitsAccount is a separate check of a territory against an
// account.
constexpr uint32_t kPrefLastLanguage = 3;
constexpr uint32_t kPrefLastTerritory = 4;
constexpr uint32_t kLanguagesWithDistricts = 11;  // 0..10
constexpr uint32_t kMissionTypeInternational = 19;
constexpr int32_t kInternational = -2;

// The wide parameter holds signed and unsigned inputs unchanged: UINT32_MAX and a -2 stored as
// unsigned both stay large and fail.
bool IsTerritory(int64_t territory) {
    return territory >= 0 && territory < REGION_TERRITORIES;
}

// A language the territory offers, else 0 (the international district and
// every region but one offer language 0 only).
uint32_t ValidLanguage(int32_t territory, uint32_t language) {
    return territory >= 0 ? RegionGetDistrictLanguage(unsigned(territory), language) : 0;
}

}  // namespace

UiDistrictChoice UiPreferredDistrictRule(uint32_t lastTerritory, uint32_t lastLanguage, int32_t currentTerritory,
                                         uint32_t currentLanguage, int32_t accountTerritory, uint32_t missionType) {
    UiDistrictChoice choice;
    if (IsTerritory(lastTerritory))
        choice.territory = int32_t(lastTerritory);
    else if (IsTerritory(currentTerritory))
        choice.territory = currentTerritory;
    else
        choice.territory = accountTerritory;
    // The range test comes first, so a missing language never reaches the region lookup. A
    // language is kept only if the lookup returns that same value.
    if (lastLanguage < kLanguagesWithDistricts && ValidLanguage(choice.territory, lastLanguage) == lastLanguage)
        choice.language = lastLanguage;
    else
        choice.language = ValidLanguage(choice.territory, currentLanguage);
    // Comes last to override the choice above; the language then becomes 0, as for any negative
    // territory.
    if (missionType == kMissionTypeInternational && RegionIsCompatible(accountTerritory, REGION_ANY_MAIN)) {
        choice.territory = kInternational;
        choice.language = ValidLanguage(kInternational, choice.language);
    }
    return choice;
}

UiDistrictChoice UiGetPreferredDistrict(uint32_t mission) {
    const bool prefs = PrefIsInitialized();
    const uint32_t lastTerritory = prefs ? PrefGetValue(kPrefLastTerritory) : UINT32_MAX;
    const uint32_t lastLanguage = prefs ? PrefGetValue(kPrefLastLanguage) : UINT32_MAX;
    int32_t currentTerritory = -1;
    uint32_t currentLanguage = 0;
    if (!UiGameGetCurrentDistrict(&currentTerritory, &currentLanguage))
        currentTerritory = -1;
    const ConstMissionData* data = ConstMissionGetClientData(mission);
    // A mission without a record counts as type 0 and so never takes the international branch.
    return UiPreferredDistrictRule(lastTerritory, lastLanguage, currentTerritory, currentLanguage,
                                   NetGameClientGetAccountTerritory(), data ? data->type : 0);
}

bool UiDistrictSuitsAccount(int32_t territory, int32_t accountTerritory) {
    if (territory == kInternational)
        return RegionIsCompatible(accountTerritory, REGION_ANY_MAIN) != 0;
    return RegionIsCompatible(territory, accountTerritory) != 0;
}
