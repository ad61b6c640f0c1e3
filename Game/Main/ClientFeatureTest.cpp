/*
 * Checks the built-in defaults with no lookup set, then a fake lookup that switches two features
 * against their defaults, and last the assertion on an index out of range.
 */
#include "Game/Main/ClientFeature.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ClientFeatureTest, DefaultsBeforeTheServerSaysAnything) {
    ClientFeatureSetLookup(nullptr);
    const bool kDefaults[CLIENT_FEATURES] = {false, true, false, false, true, true, true, true, true};
    for (uint32_t i = 0; i < CLIENT_FEATURES; ++i)
        EXPECT_EQ(ClientFeatureIsEnabled(i), kDefaults[i]) << ClientFeatureGetName(i);
}

TEST(ClientFeatureTest, ServerValuesWinByExactName) {
    ClientFeatureSetLookup([](const char name[], uint32_t* value) {
        if (!strcmp(name, "MobileHUD")) {
            *value = 2;
            return true;
        }
        if (!strcmp(name, "Gamepad")) {
            *value = 0;
            return true;
        }
        return false;
    });
    EXPECT_TRUE(ClientFeatureIsEnabled(CLIENT_FEATURE_MOBILE_HUD));
    EXPECT_FALSE(ClientFeatureIsEnabled(CLIENT_FEATURE_GAMEPAD));
    // Its name only begins with "Gamepad", so the lookup finds nothing and the default, off,
    // holds.
    EXPECT_FALSE(ClientFeatureIsEnabled(CLIENT_FEATURE_GAMEPAD_AUTO_TARGET_SWITCHING));
    // The lookup is shared by the whole process, so it is taken out again for later tests.
    ClientFeatureSetLookup(nullptr);
    EXPECT_DEATH(ClientFeatureIsEnabled(CLIENT_FEATURES), "index < CLIENT_FEATURES");
}

}  // namespace
