// The preferred district: the last visited one, made valid for the
// territory, and the international district for its missions.
#include "Game/Ui/UiDistrictPref.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(UiDistrictPrefTest, TheRuleFallsBackStepByStep) {
    struct Case {
        uint32_t lastTerritory, lastLanguage;
        int32_t currentTerritory;
        uint32_t currentLanguage;
        int32_t account;
        uint32_t missionType;
        int32_t territory;
        uint32_t language;
    };
    const Case kCases[] = {
        {2, 3, 0, 0, 0, 0, 2, 3},                   // the last district as it was
        {2, 1, 0, 9, 0, 0, 2, 9},                   // language 1 is not offered there: the current one
        {2, 1, 0, 1, 0, 0, 2, 0},                   // ...made valid
        {2, 11, 0, 4, 0, 0, 2, 4},                  // above 10: the current one
        {0, 3, 2, 3, 0, 0, 0, 0},                   // territory 0 offers only language 0
        {7, 3, 2, 3, 0, 0, 2, 3},                   // the last territory is none: the current one
        {uint32_t(-2), 0, 1, 0, 0, 0, 1, 0},        // the international one is not a territory
        {UINT32_MAX, 0, -2, 5, 3, 0, 3, 0},         // neither: the account's
        {1, 0, 0, 0, 1, 19, -2, 0},                 // an international mission
        {5, 0, 0, 0, 5, 19, 5, 0},                  // ...not for an account of territory 5
        {2, 5, 0, 0, 2, 19, -2, 0},                 // the language is made valid for it
    };
    for (const Case& c : kCases) {
        const UiDistrictChoice got = UiPreferredDistrictRule(c.lastTerritory, c.lastLanguage, c.currentTerritory,
                                                             c.currentLanguage, c.account, c.missionType);
        EXPECT_EQ(got.territory, c.territory) << c.lastTerritory << "/" << c.lastLanguage << " type " << c.missionType;
        EXPECT_EQ(got.language, c.language) << c.lastTerritory << "/" << c.lastLanguage << " type " << c.missionType;
    }
}

TEST(UiDistrictPrefTest, ADistrictSuitsAnAccountOfItsGroup) {
    EXPECT_TRUE(UiDistrictSuitsAccount(3, 0));
    EXPECT_FALSE(UiDistrictSuitsAccount(5, 0));
    EXPECT_TRUE(UiDistrictSuitsAccount(6, 6));
    EXPECT_TRUE(UiDistrictSuitsAccount(-2, 4));
    EXPECT_FALSE(UiDistrictSuitsAccount(-2, 5));
    EXPECT_FALSE(UiDistrictSuitsAccount(9, 0));
}

}  // namespace
