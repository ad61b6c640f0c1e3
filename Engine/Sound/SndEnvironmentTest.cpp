// Environment presets from a profile text, their blend by weighted sources,
// what reaches the device, and the occlusion arithmetic.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Base/Services/Profile.h"
#include "Engine/Sound/SndEnvironment.h"
#include "Engine/Sound/SndTestUtil.h"
#include "Engine/Sound/MuteDev.h"

namespace {

// Builds a profile from memory. The text is prefixed with a byte order mark, and the length passed
// leaves out the terminator. The caller closes the handle.
HProfile Profile(const std::u16string& text) {
    HProfile profile = ProfileCreate();
    const std::u16string withMark = u"\xFEFF" + text;
    ProfileAddText(profile, withMark.c_str(), unsigned(withMark.size()));
    return profile;
}

class SndEnvironmentTest : public testing::Test {
protected:
    // Cave is preset 0 and Hall is 1, with opposite values whose midpoints are easy to check; Bad
    // is 2 and holds values outside their ranges. The profile can be closed at once because the
    // presets are copied into the table.
    void SetUp() override {
        HProfile profile = Profile(
            u"[Cave]\nRoomEffect = -1000\nDecayTime = 3.0\nReflectionsPan = 0.5, -0.5, 0.25\nReverb = 1000\n"
            u"[Hall]\nRoomEffect = -3000\nDecayTime = 1.0\nReflectionsPan = -0.5, 0.5, 0.75\nReverb = -1000\n"
            u"[Bad]\nRoomEffect = 99999999999\nDecayTime = nan\nEchoTime = 5\n");
        ASSERT_TRUE(SndLoadEnvironmentsFromProfile(profile));
        ProfileClose(profile);
    }
    // The preset table is global, so it is emptied here to keep one test's presets from reaching
    // the next.
    void TearDown() override { SndFreeEnvironments(); }
};

TEST_F(SndEnvironmentTest, PresetsInFileOrderWithDefaultsAndClamps) {
    ASSERT_EQ(SndEnvironmentCount(), 3u);
    const SndEnvironment* cave = SndGetEnvironmentPreset(0);
    EXPECT_EQ(cave->roomEffect, -1000);
    EXPECT_FLOAT_EQ(cave->decayTime, 3.0f);
    EXPECT_FLOAT_EQ(cave->reflectionsPan[1], -0.5f);
    EXPECT_EQ(cave->reflections, SndDefaultEnvironment().reflections);  // not in the file
    const SndEnvironment* bad = SndGetEnvironmentPreset(2);
    // The huge number in the text must end at the upper bound of the room effect, which is 0.
    EXPECT_EQ(bad->roomEffect, 0);
    EXPECT_FLOAT_EQ(bad->decayTime, 0.1f);  // NaN takes the lower bound
    EXPECT_FLOAT_EQ(bad->echoTime, 0.25f);
    EXPECT_EQ(SndGetEnvironmentPreset(3), nullptr);
}

// At 0 mB the weight is 1, so dry + (preset - dry) must give back the preset. The byte compare
// covers all 23 fields, including those the section left at their defaults.
TEST_F(SndEnvironmentTest, BlendOfOneFullSourceIsItsPreset) {
    const SndEnvSource one[] = {{0, 0}};
    const SndEnvironment blend = SndBlendEnvironments(one, 1);
    EXPECT_EQ(memcmp(&blend, SndGetEnvironmentPreset(0), sizeof(blend)), 0);
}

// For the room effect, -10000 + 0.5 x 9000 + 0.5 x 7000 = -2000; for the reverb, -10000 + 0.5 x
// 11000 + 0.5 x 9000 = 0. The tolerances absorb the weight being only close to one half and the
// cut to whole millibels.
TEST_F(SndEnvironmentTest, TwoHalfSourcesGiveTheMidpoint) {
    const SndEnvSource two[] = {{0, -602}, {1, -602}};  // about half each
    const SndEnvironment blend = SndBlendEnvironments(two, 2);
    EXPECT_NEAR(blend.roomEffect, -2000, 10);
    EXPECT_NEAR(blend.decayTime, 2.0f, 0.01f);
    EXPECT_NEAR(blend.reflectionsPan[0], 0.0f, 0.01f);
    EXPECT_NEAR(blend.reverb, 0, 10);
}

// The first three entries name no preset but use up three of the four places. Cave takes the
// fourth, and Hall in fifth place is ignored, so the blend equals Cave alone.
TEST_F(SndEnvironmentTest, SourcesWithoutAPresetAndPastTheFourthAddNothing) {
    const SndEnvSource sources[] = {{7, 0}, {-1, 0}, {2000000000, 0}, {0, 0}, {1, 0}};
    const SndEnvironment blend = SndBlendEnvironments(sources, 5);
    EXPECT_EQ(memcmp(&blend, SndGetEnvironmentPreset(0), sizeof(blend)), 0);
}

// With EAX off the room effect starts at -10000, so the Hall blend counts as a change; repeating
// it does not, and an empty source list leaves it current.
TEST_F(SndEnvironmentTest, DeviceGetsChangesOnlyWithEax) {
    CSndRecordDevice device(SndMuteDevice());
    SndApplyEnvironment(&device, false);
    EXPECT_EQ(SndCurrentEnvironment().roomEffect, -10000);
    const SndEnvSource one[] = {{1, 0}};
    EXPECT_TRUE(SndUpdateEnvironment(&device, true, one, 1));
    EXPECT_EQ(SndCurrentEnvironment().roomEffect, -3000);
    EXPECT_FALSE(SndUpdateEnvironment(&device, true, one, 1));  // unchanged
    EXPECT_FALSE(SndUpdateEnvironment(&device, true, one, 0));  // no sources
}

TEST(SndOcclusionTest, TargetsAndSteps) {
    EXPECT_FLOAT_EQ(SndOcclusionTarget(false, 1e9f), 1.0f);
    EXPECT_FLOAT_EQ(SndOcclusionTarget(true, 35942400.0f), 0.2f);
    EXPECT_FLOAT_EQ(SndOcclusionTarget(true, 1e12f), 0.2f);
    EXPECT_NEAR(SndOcclusionTarget(true, 57601.0f), 0.4f, 0.001f);
    EXPECT_FLOAT_EQ(SndOcclusionStep(1.0f, 0.2f, 0.1f, false), 0.95f);
    EXPECT_FLOAT_EQ(SndOcclusionStep(1.0f, 0.2f, 0.1f, true), 0.2f);
    // The step could cover 0.5 here but only 0.1 remains, so the value stops on the target.
    EXPECT_FLOAT_EQ(SndOcclusionStep(0.3f, 0.4f, 1.0f, false), 0.4f);
    // 40000 is 200 squared, under the 240-unit limit.
    EXPECT_FALSE(SndOcclusionTestAllowed(true, true, 40000.0f, 4, 0, true));  // 200 units: never tested
    EXPECT_FALSE(SndOcclusionTestAllowed(false, true, 1e6f, 4, 0, true));     // no EAX
    EXPECT_FALSE(SndOcclusionTestAllowed(true, true, 1e6f, 2, 0, true));      // quality 2
    EXPECT_TRUE(SndOcclusionTestAllowed(true, true, 1e6f, 3, 3, true));       // first tests always run
    EXPECT_FALSE(SndOcclusionTestAllowed(true, true, 1e6f, 3, 3, false));
}

// The null path must fail without touching the profile service, and both failures must leave no
// presets behind.
TEST(SndEnvironmentFileTest, MissingFileLoadsNothing) {
    EXPECT_FALSE(SndLoadEnvironments(u"/nonexistent/Environment.ini"));
    EXPECT_FALSE(SndLoadEnvironments(nullptr));
    EXPECT_EQ(SndEnvironmentCount(), 0u);
}

}  // namespace
