/*
 * Checks the stance tables and the life of the shared lights. The light test compares against the
 * live counts found at its start, so lights made elsewhere do not disturb it. It gives back both
 * references it takes, because the user count is shared by the whole process and the death test
 * needs it at 0.
 */
#include "Game/Ui/PreGame/UiCharModel.h"

#include "Engine/Gr/GrTestUtil.h"

#include <gtest/gtest.h>

#include <string>

TEST(UiCharModel, StanceCodesByWeaponType) {
    struct Case {
        uint32_t type;
        const char* code;
    };
    const Case kCases[] = {
        {1, "wstuhcr"},  {27, "wstuhcr"}, {5, "bswuhcr"}, {6, "phbuscr"},  {15, "hbwsucr"},
        {22, "rswcubh"}, {24, "stuhbcr"}, {26, "crswuhb"}, {28, "tsrcubh"}, {32, "dswtuhc"},
        {35, "yhcwsur"}, {36, "atrswch"}, {3, "usthbcr"}, {UI_CHAR_NO_ITEM_TYPE, "usthbcr"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(std::string(UiCharStanceCode(c.type)), c.code) << c.type;
    // Letters that share an animation, and the ends of the alphabet.
    EXPECT_EQ(UiCharStanceSequenceId('a'), 0x8985FC25u);
    EXPECT_EQ(UiCharStanceSequenceId('j'), UiCharStanceSequenceId('k'));
    EXPECT_EQ(UiCharStanceSequenceId('q'), UiCharStanceSequenceId('v'));
    EXPECT_EQ(UiCharStanceSequenceId('x'), UiCharStanceSequenceId('z'));
    // 'w' is letter 22 counted from 0, but k and v reuse earlier numbers, which leaves 20.
    EXPECT_EQ(UiCharStanceSequenceId('w'), 0x8985FC25u + 20);
    EXPECT_EQ(UiCharStanceSequenceId('y'), 0x8985FC25u + 22);
}

class UiCharLightTest : public GrRecordTest {};

TEST_F(UiCharLightTest, TheFirstUserBuildsAndTheLastClosesTheLights) {
    uint32_t lights = GrLightLiveCount(), zones = GrLightZoneLiveCount();
    UiCharLightAddRef();
    HGrLightZone zone = UiCharLightZone();
    EXPECT_NE(zone, nullptr);
    EXPECT_EQ(GrLightLiveCount(), lights + 2);
    EXPECT_EQ(GrLightZoneLiveCount(), zones + 1);
    UiCharLightAddRef();
    EXPECT_EQ(UiCharLightZone(), zone);
    EXPECT_EQ(GrLightLiveCount(), lights + 2);
    // One of two users leaves, so both lights must survive.
    UiCharLightRelease();
    EXPECT_EQ(GrLightLiveCount(), lights + 2);
    UiCharLightRelease();
    EXPECT_EQ(UiCharLightUsers(), 0u);
    EXPECT_EQ(GrLightLiveCount(), lights);
    EXPECT_EQ(GrLightZoneLiveCount(), zones);
}

TEST(UiCharLightDeathTest, ReleaseWithoutAUserIsAProgrammingError) {
    ASSERT_EQ(UiCharLightUsers(), 0u);
    // The death test runs the release in a child process, so the count here stays at 0.
    EXPECT_DEATH(UiCharLightRelease(), "s_charLightRefCount");
}
