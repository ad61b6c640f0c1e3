/*
 * Checks which file or key footsteps, hits and step layers get, when the crowd roars, and what
 * values scripted sounds carry. Pure lookups run as plain table tests; whatever plays goes through
 * the AvSoundTest fixture, whose world member records plain sounds in world.sounds and scripted
 * ones in world.scripts. Where a choice is random, a test repeats it many times and judges the
 * counts. The count of recent hits outlasts a cleared world.sounds: Frame has to move time on
 * before it starts over.
 */
#include "Game/AgentView/AvSound.h"
#include "Game/AgentView/AvTestUtil.h"

#include <cmath>
#include <map>

namespace {

TEST(AvSoundKeys, FootstepKeys) {
    struct Case {
        uint32_t tile, gait, foot, key;
    };
    // The rows walk the edges of the ranges: tiles 1 to 12, gaits up to 10, foot 0 or 1. One step
    // outside, as with tile 0 or 13, gait 11 or foot 2, gives key 0.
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
    // Types 7 and 13 share kind 10, and types without a kind of their own, here 0 and 99, fall
    // back to kind 3.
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
    // At 1 in 6 each, 120 hits without a roar have a chance of (5/6)^120, about 3 in 10 billion,
    // so luck hardly fails the check below.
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
    // Mask 0x104 has bits 2 and 8 set and each call picks one of them, so two files share the
    // 10000 plays.
    for (int i = 0; i < 10000; ++i)
        AvSoundPlayHit(nullptr, 1, 0x104, {0, 0, 0}, false);
    const uint32_t low = Count(79822), high = Count(175204);
    EXPECT_EQ(low + high + Count(0), 10000u);
    // The standard deviation of 10000 even picks is 50, so 300 leaves six of them for chance and
    // still catches a lopsided pick.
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
    // Quality 2 plays the layer for anyone, quality 1 only when important, quality 0 not at all.
    // Flag 0x20 wins over 0x2, and 0x200 with 0x40 picks another file than 0x40 alone; flag 0x1 or
    // variant 2 gives no sound.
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

namespace {

TEST(AvSoundIncoming, TheWhooshWaitsUntilJustBeforeTheArrival) {
    struct Case {
        float flightTime;
        int32_t ms;
    };
    // The rows fit the flight time in milliseconds less 220, but at least 100: 1.0 s gives 780 and
    // 0.33 s gives 110, while 0.3 s would give 80 and is raised to 100. NAN and negative times end
    // at 100, huge ones at INT32_MAX.
    const Case kCases[] = {{0.3f, 100},      {1.0f, 780},        {0.32f, 100},     {0.33f, 110},
                           {2.5f, 2280},     {0, 100},           {-4, 100},        {NAN, 100},
                           {INFINITY, INT32_MAX}, {-INFINITY, 100}, {1e20f, INT32_MAX}};
    for (const Case& c : kCases)
        EXPECT_EQ(AvSoundIncomingDelayMs(c.flightTime), c.ms) << c.flightTime;
}

TEST_F(AvSoundTest, ScriptedSoundsCarryTheirValues) {
    AvSoundPlayIncoming(1.0f, {0, 0, 0}, {1000, -200, 50}, true);
    AvSoundPlayScripted(7, 0x104, 0xfffffff0u, {5, 6, 7}, false);
    AvSoundPlayScripted(1, 0, 2, {5, 6, 7}, false);  // no bit set in b
    ASSERT_EQ(world.scripts.size(), 3u);
    const auto& incoming = world.scripts[0];
    EXPECT_EQ(incoming.fileId, AV_SOUND_INCOMING_SCRIPT);
    EXPECT_TRUE(incoming.important);
    EXPECT_FLOAT_EQ(incoming.pos.x, 900);  // nine tenths of the way
    EXPECT_FLOAT_EQ(incoming.pos.y, -180);
    EXPECT_FLOAT_EQ(incoming.pos.z, 45);
    ASSERT_EQ(incoming.values.size(), 1u);
    EXPECT_EQ(incoming.values[0].key, AV_SOUND_INCOMING_DELAY_KEY);
    EXPECT_EQ(incoming.values[0].value, 780);
    const auto& three = world.scripts[1];
    EXPECT_EQ(three.fileId, AV_SOUND_THREE_VALUE_SCRIPT);
    EXPECT_FALSE(three.important);
    ASSERT_EQ(three.values.size(), 3u);
    // The order is first argument, third, then the highest set bit of the second: 0xfffffff0 read
    // as signed is -16, and the top bit of 0x104 is bit 8.
    const std::pair<uint32_t, int32_t> expected[] = {{0x590BA63D, 7}, {0x590BC47E, -16}, {0x590BC668, 8}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(three.values[i].key, expected[i].first) << i;
        EXPECT_EQ(three.values[i].value, expected[i].second) << i;
    }
    EXPECT_EQ(world.scripts[2].values[2].value, 0);
    EXPECT_TRUE(world.sounds.empty());  // scripts only, no plain sounds
}

}  // namespace
