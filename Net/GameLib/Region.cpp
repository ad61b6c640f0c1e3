// Territory groups and district languages.
#include "Net/GameLib/Region.h"

#include "Base/Rtl/Assert.h"

namespace {

// The group of each territory.
const uint8_t s_territoryGroup[REGION_TERRITORIES] = {0, 0, 0, 0, 0, 5, 6};

constexpr unsigned REGION_WITH_DISTRICTS = 2;
const unsigned s_districtLanguages[] = {0, 2, 3, 4, 5, 9, 10};
const unsigned s_defaultLanguage[] = {0};

// Guards the index into s_territoryGroup; the argument is signed, so both ends need a test.
bool RegionIsTerritory(int territory) {
    return territory >= 0 && territory < REGION_TERRITORIES;
}

}  // namespace

unsigned RegionIsCompatible(int a, int b) {
    if (!RegionIsTerritory(a))
        return 0;
    // Must precede the range test of b, which would reject -2. Territory 3 gives 1 here and
    // territory 5 gives 0.
    if (b == REGION_ANY_MAIN)
        return s_territoryGroup[a] == 0;
    if (!RegionIsTerritory(b))
        return 0;
    return s_territoryGroup[a] == s_territoryGroup[b];
}

// The caller gets a pointer to a static table and must not free it.
const unsigned* RegionGetDistrictLanguages(unsigned region, unsigned* count) {
    ASSERTMSG(count, "count");
    if (region == REGION_WITH_DISTRICTS) {
        *count = sizeof(s_districtLanguages) / sizeof(s_districtLanguages[0]);
        return s_districtLanguages;
    }
    *count = 1;
    return s_defaultLanguage;
}

unsigned RegionGetDistrictLanguage(unsigned region, unsigned language) {
    if (region != REGION_WITH_DISTRICTS)
        return 0;
    for (unsigned offered : s_districtLanguages) {
        if (offered == language)
            return language;
    }
    // 0 is also an offered language, so in region 2 the languages 0 and 1 both return 0.
    return 0;
}
