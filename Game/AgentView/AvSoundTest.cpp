#include "Game/AgentView/AvSound.h"
#include "Game/AgentView/AvTestUtil.h"

#include <map>

namespace {

TEST(AvSoundKeys, FootstepKeys) {
    struct Case {
        uint32_t tile, gait, foot, key;
    };
    const Case kCases[] = {
        {1, 2, 1, 0xD51976C0},          {1, 0, 1, 0xD51976C0},  // gait 0 counts as 2
        {1, 1, 0, 0xD5197425},          {12, 10, 1, 0x3634EAA8 + 3312},
        {4, 7, 0, 0xC645F321 - 5819u},  {13, 1, 0, 0},          {0, 1, 0, 0},
        {1, 11, 0, 0},                  {1, 1, 2, 0},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(AvSoundFootstepKey(c.tile, c.gait, c.foot), c.key) << c.tile << " " << c.gait << " " << c.foot;
}

TEST(AvSoundKeys, HitFilesAndKinds) {
    EXPECT_EQ(AvSoundHitFile(nullptr, 1, 0), 79815u);
    EXPECT_EQ(AvSoundHitFile(nullptr, 7, 9), 79085u);
    EXPECT_EQ(AvSoundHitFile(nullptr, 8, 3), 111858u);   // the kind's default
    EXPECT_EQ(AvSoundHitFile(nullptr, 14, 0), 111860u);
    EXPECT_EQ(AvSoundHitFile(nullptr, 0, 2), 78981u);    // no model sound: kind 3's
    EXPECT_EQ(AvSoundHitFile(nullptr, 15, 0), 0u);
    EXPECT_EQ(AvSoundHitFile(nullptr, 1, 10), 0u);
    const std::pair<uint32_t, uint32_t> kinds[] = {{3, 9}, {4, 12}, {5, 13}, {6, 8}, {7, 10},
                                                    {13, 10}, {8, 14}, {11, 11}, {0, 3}, {99, 3}};
    for (const auto& [type, kind] : kinds)
        EXPECT_EQ(AvSoundKindFromType(type), kind) << type;
}

class AvSoundTest : public AvFixture {
protected:
    uint32_t Count(uint32_t file) const {
        uint32_t n = 0;
        for (const auto& s : world.sounds)
            n += s.first == file;
        return n;
    }
};

constexpr uint32_t kCrowd3 = 78953;

TEST_F(AvSoundTest, TheSixteenthHitMayRoarTheFifteenthNever) {
    for (int i = 0; i < 15; ++i)
        AvSoundPlayHit(nullptr, 3, 0x1, {0, 0, 0}, false);
    EXPECT_EQ(Count(kCrowd3), 0u);
    EXPECT_EQ(Count(78959), 15u);
    for (int i = 0; i < 120; ++i)
        AvSoundPlayHit(nullptr, 3, 0x1, {0, 0, 0}, false);
    EXPECT_GT(Count(kCrowd3), 0u);  // 1 in 6 from the 16th on
    // After 12 s without hits the window starts from 0 again.
    Frame(12.5f);
    world.sounds.clear();
    for (int i = 0; i < 15; ++i)
        AvSoundPlayHit(nullptr, 3, 0x1, {0, 0, 0}, false);
    EXPECT_EQ(Count(kCrowd3), 0u);
}

TEST_F(AvSoundTest, OldBucketsLeaveTheWindow) {
    for (int i = 0; i < 15; ++i)
        AvSoundPlayHit(nullptr, 3, 0x1, {0, 0, 0}, false);
    // 6.1 s on, the bucket of the first 15 has left the window: 15 more
    // are 15 again.
    Frame(6.1f);
    world.sounds.clear();
    for (int i = 0; i < 15; ++i)
        AvSoundPlayHit(nullptr, 3, 0x1, {0, 0, 0}, false);
    EXPECT_EQ(Count(kCrowd3), 0u);
}

TEST_F(AvSoundTest, ABlowOfTwoBitsSoundsEachHalfTheTime) {
    for (int i = 0; i < 10000; ++i)
        AvSoundPlayHit(nullptr, 1, 0x104, {0, 0, 0}, false);
    const uint32_t low = Count(79822), high = Count(175204);
    EXPECT_EQ(low + high + Count(0), 10000u);
    EXPECT_NEAR(double(low), 5000.0, 300.0);
    // No crowd sound for kind 1.
    EXPECT_EQ(world.sounds.size(), 10000u);
    // An empty mask or an unknown kind sounds nothing.
    world.sounds.clear();
    AvSoundPlayHit(nullptr, 1, 0, {0, 0, 0}, false);
    AvSoundPlayHit(nullptr, 15, 1, {0, 0, 0}, false);
    EXPECT_TRUE(world.sounds.empty());
}

TEST_F(AvSoundTest, StepLayerByQuality) {
    struct Case {
        uint32_t quality;
        bool important;
        uint32_t variant, flags, file;
    };
    const Case kCases[] = {
        {2, false, 0, 0x20 | 0x2, 230139}, {2, false, 1, 0x2, 230029}, {2, false, 0, 0x240, 230106},
        {2, false, 1, 0x200 | 0x40, 230095}, {2, false, 0, 0x40, 230073}, {2, false, 0, 0x1, 0},
        {2, false, 2, 0x20, 0},             {1, false, 0, 0x20, 0},      {1, true, 0, 0x20, 230139},
        {0, true, 0, 0x20, 0},
    };
    for (const Case& c : kCases) {
        world.sounds.clear();
        world.soundQuality = c.quality;
        AvSoundPlayStepLayer(c.variant, c.flags, {0, 0, 0}, c.important);
        if (c.file) {
            ASSERT_EQ(world.sounds.size(), 1u) << c.quality << " " << c.flags;
            EXPECT_EQ(world.sounds[0].first, c.file);
        } else {
            EXPECT_TRUE(world.sounds.empty()) << c.quality << " " << c.flags;
        }
    }
}

}  // namespace
