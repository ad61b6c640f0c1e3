// Lights and zones: placement, selection order, slot binding and what the
// recording back-end receives.
#include "Engine/Gr/GrLight.h"

#include "Engine/Gr/GrTestUtil.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Checks through the recording device which lights a draw picks and which of them are really sent.
// Each test fills a zone, runs a selection for a bound and reads the slot mask it returns, the
// SET_LIGHT lines recorded since they were last taken, or both. Slot bindings outlive a selection,
// so the fixture forgets them around each test; otherwise a light could count as sent already.
// Most zones refuse the default zone's lights, which keeps the expected counts down to the lights
// the test made itself.
const uint8_t kWhite[3] = {255, 255, 255};

class GrLightTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = CreateDevice();
        m_deviceId = GrDevGetId(m_device);
        GrLightForgetSlots();
    }
    void TearDown() override {
        GrLightForgetSlots();
        GrRecordTest::TearDown();
    }

    // The slots sent to the device since the last call.
    std::vector<uint32_t> SentSlots() {
        // Flushes first, so that commands still pending on the device are in the record before it
        // is read.
        GrDevFlush(m_device);
        std::vector<uint32_t> slots;
        // The prefix is 15 characters long, so the number starts at offset 15; stoul stops at the
        // first character that is not a digit.
        for (const auto& call : TakeCalls())
            for (const std::string& line : call)
                if (line.rfind("SET_LIGHT slot=", 0) == 0)
                    slots.push_back(uint32_t(std::stoul(line.substr(15))));
        return slots;
    }

    // Starts with no slot used, so each call stands for a separate draw and may take any of the 32
    // slots again.
    bool Select(HGrLightZone zone, const GrBound& bound, uint32_t* mask, bool omni = true) {
        uint32_t used = 0;
        return GrLightSelectForDraw(m_deviceId, zone, nullptr, bound, omni, mask, &used);
    }

    uint32_t m_deviceId = 0;
};

// The radius 1.8 just covers the corners of a box reaching 1 each way, which lie about 1.73 from
// the centre.
const GrBound kNearOrigin = {{0, 0, 0}, 1.8f, {1, 1, 1}};
const GrBound kFarAway = {{5000, 5000, 0}, 1.8f, {1, 1, 1}};

TEST_F(GrLightTest, ALightIsSentOncePerNewSlotBinding) {
    HGrLightZone zone = GrLightZoneCreate(GR_LIGHTZONE_NO_DEFAULT);
    HGrLight sun = GrLightCreate(zone, GR_LIGHT_DIRECTIONAL, kWhite, 1);
    GrLightSetDirection(sun, {0, 0, -1}, false);
    uint32_t mask;
    ASSERT_TRUE(Select(zone, kNearOrigin, &mask));
    // Counts bits instead of naming a slot, since the slot given depends on which was used least
    // recently.
    EXPECT_EQ(__builtin_popcount(mask), 1);
    EXPECT_EQ(SentSlots().size(), 1u);
    // Drawn again: the binding holds, nothing is sent.
    ASSERT_TRUE(Select(zone, kNearOrigin, &mask));
    EXPECT_TRUE(SentSlots().empty());
    // A change releases the slot, even to the same colour.
    GrLightSetColor(sun, kWhite, 1);
    ASSERT_TRUE(Select(zone, kNearOrigin, &mask));
    EXPECT_EQ(SentSlots().size(), 1u);
    // Forgetting the slots sends it again.
    GrLightForgetSlots();
    ASSERT_TRUE(Select(zone, kNearOrigin, &mask));
    EXPECT_EQ(SentSlots().size(), 1u);
    GrLightClose(sun);
    GrLightZoneClose(zone);
    EXPECT_EQ(GrLightLiveCount(), 0u);
}

TEST_F(GrLightTest, OmniLightsMoveIntoThePartitionWithAFiniteRange) {
    HGrLightZone zone = GrLightZoneCreate(GR_LIGHTZONE_NO_DEFAULT);
    // Cells are 8 x 96 = 768 units wide. The partition exists before the light does, yet the light
    // stays in the list until it has a finite range.
    GrLightZoneSetPartition(zone, {-10000, -10000, 10000, 10000}, 8);
    HGrLight omni = GrLightCreate(zone, GR_LIGHT_OMNI, kWhite, 1);
    GrLightSetPosition(omni, {0, 0, 0}, false);
    uint32_t mask;
    // Unattenuated: in the list, reaching everything.
    ASSERT_TRUE(Select(zone, kFarAway, &mask));
    EXPECT_NE(mask, 0u);
    GrLightSetRange(omni, 10, 50);
    ASSERT_TRUE(Select(zone, kFarAway, &mask));
    // kFarAway lies about 7071 units from the light, well beyond its far distance of 50.
    EXPECT_EQ(mask, 0u);
    ASSERT_TRUE(Select(zone, kNearOrigin, &mask));
    EXPECT_NE(mask, 0u);
    ASSERT_TRUE(Select(zone, kNearOrigin, &mask, false));  // omni lights left out
    EXPECT_EQ(mask, 0u);
    // The same position again keeps the binding.
    SentSlots();
    // Unlike a colour, which releases the slot even when it is set to the same value.
    GrLightSetPosition(omni, {0, 0, 0}, false);
    ASSERT_TRUE(Select(zone, kNearOrigin, &mask));
    EXPECT_TRUE(SentSlots().empty());
    // Disabled lights reach nothing.
    GrLightDisable(omni);
    ASSERT_TRUE(Select(zone, kNearOrigin, &mask));
    EXPECT_EQ(mask, 0u);
    GrLightEnable(omni);
    ASSERT_TRUE(Select(zone, kNearOrigin, &mask));
    EXPECT_NE(mask, 0u);
    // A clone covers the same rect and carries copies of the lights.
    HGrLightZone copy = GrLightZoneClone(zone);
    GrLightForgetSlots();
    ASSERT_TRUE(Select(copy, kNearOrigin, &mask));
    EXPECT_NE(mask, 0u);
    ASSERT_TRUE(Select(copy, kFarAway, &mask));
    EXPECT_EQ(mask, 0u);
    // The test holds no handles to the copied lights, so closing the clone has to release them for
    // the live count below to reach zero.
    GrLightZoneClose(copy);
    GrLightClose(omni);
    GrLightZoneClose(zone);
    EXPECT_EQ(GrLightLiveCount(), 0u);
}

TEST_F(GrLightTest, ThirtyThreeReachingLightsDoNotFit) {
    HGrLightZone zone = GrLightZoneCreate(GR_LIGHTZONE_NO_DEFAULT);
    std::vector<HGrLight> lights;
    for (int i = 0; i < 33; ++i)
        lights.push_back(GrLightCreate(zone, GR_LIGHT_DIRECTIONAL, kWhite, 1));
    uint32_t mask, used = 0;
    EXPECT_FALSE(GrLightSelectForDraw(m_deviceId, zone, nullptr, kNearOrigin, true, &mask, &used));
    // A failed selection is not undone: 32 lights keep their slots and are sent, and only the one
    // left over makes the call return false.
    EXPECT_EQ(used, 0xFFFFFFFFu);
    EXPECT_EQ(SentSlots().size(), 32u);
    for (HGrLight light : lights)
        GrLightClose(light);
    GrLightZoneClose(zone);
}

TEST_F(GrLightTest, ZonesWithoutTheFlagAddTheDefaultZone) {
    HGrLight global = GrLightCreateGlobal(GR_LIGHT_DIRECTIONAL, kWhite, 1);
    HGrLightZone zone = GrLightZoneCreate(0);
    HGrLight own = GrLightCreate(zone, GR_LIGHT_DIRECTIONAL, kWhite, 1);
    uint32_t mask;
    ASSERT_TRUE(Select(zone, kNearOrigin, &mask));
    EXPECT_EQ(__builtin_popcount(mask), 2);
    HGrLightZone alone = GrLightZoneCreate(GR_LIGHTZONE_NO_DEFAULT);
    HGrLight other = GrLightCreate(alone, GR_LIGHT_DIRECTIONAL, kWhite, 1);
    ASSERT_TRUE(Select(alone, kNearOrigin, &mask));
    EXPECT_EQ(__builtin_popcount(mask), 1);
    // A model without a zone of its own takes the selected zone (the default).
    HGrLightZone def = GrLightZoneSelectDefault();
    ASSERT_TRUE(Select(nullptr, kNearOrigin, &mask));
    // The default zone is here both the selected zone and the default one, yet its single light is
    // bound once.
    EXPECT_EQ(__builtin_popcount(mask), 1);
    GrLightZoneClose(def);
    for (HGrLight light : {global, own, other})
        GrLightClose(light);
    GrLightZoneClose(zone);
    GrLightZoneClose(alone);
}

TEST_F(GrLightTest, PartitionAndBruteForceAgree) {
    HGrLightZone zone = GrLightZoneCreate(GR_LIGHTZONE_NO_DEFAULT);
    GrLightZoneSetPartition(zone, {0, 0, 20000, 20000}, 16);
    std::vector<HGrLight> lights;
    uint32_t seed = 1;
    // A fixed seed gives the same scene on every run. The low 8 bits are dropped because they
    // repeat soonest in such a generator; the first value is 1103527590 >> 8 = 4310654, which puts
    // the first light at x = 10654.
    auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 8; };
    for (int i = 0; i < 500; ++i) {
        HGrLight light = GrLightCreate(zone, GR_LIGHT_OMNI, kWhite, 1);
        GrLightSetPosition(light, {float(next() % 20000), float(next() % 20000), 0}, false);
        GrLightSetRange(light, 100, 300);
        lights.push_back(light);
    }
    for (int probe = 0; probe < 100; ++probe) {
        // A light reaches 300 and the bound 260, so on average about one of the 500 lights is near
        // enough, far from running out of slots.
        const GrBound b = {{float(next() % 20000), float(next() % 20000), 0}, 260, {150, 150, 150}};
        uint32_t a, used = 0, c, used2 = 0;
        GrLightForgetSlots();
        const bool okA = GrLightSelectForDraw(m_deviceId, zone, nullptr, b, true, &a, &used);
        GrLightForgetSlots();
        const bool okB = GrLightSelectForDrawBruteForce(m_deviceId, zone, nullptr, b, true, &c, &used2);
        EXPECT_EQ(okA, okB);
        // Only the counts are compared: the two searches may meet the lights in a different order
        // and so give them other slots.
        EXPECT_EQ(__builtin_popcount(a), __builtin_popcount(c)) << probe;
    }
    SentSlots();
    for (HGrLight light : lights)
        GrLightClose(light);
    GrLightZoneClose(zone);
}

}  // namespace
