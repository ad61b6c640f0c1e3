#include "Game/AgentView/AvDecal.h"
#include "Game/AgentView/AvTestUtil.h"

namespace {

class AvDecalTest : public AvFixture {
protected:
    // A decal of the class on a fresh overlay of the double; its handle.
    AvOverlay Place(uint32_t decalClass) {
        const AvOverlay o = AvGetWorld().overlayCreate(10, 0);
        EXPECT_TRUE(AvDecalAdopt(decalClass, o));
        return o;
    }
    const AvFakeOverlay& O(AvOverlay o) const { return world.overlays[o - 1]; }
};

TEST_F(AvDecalTest, AnEmptyListDoesNothing) {
    AvDecalUpdate(1.0f);
    EXPECT_EQ(AvDecalCount(), 0u);
    EXPECT_TRUE(world.overlays.empty());
}

TEST_F(AvDecalTest, ClassZeroTimeline) {
    const AvOverlay o = Place(0);
    AvDecalUpdate(0.5f);
    EXPECT_TRUE(O(o).shown);
    EXPECT_EQ(O(o).alpha, 128u);  // half way through the fade-in
    AvDecalUpdate(100.0f);
    EXPECT_EQ(O(o).alpha, 255u);
    AvDecalUpdate(69.5f);  // 170 s: half faded out
    EXPECT_EQ(O(o).alpha, 128u);
    AvDecalUpdate(9.9f);  // 179.9 s
    EXPECT_TRUE(O(o).open);
    AvDecalUpdate(0.2f);  // 180.1 s: hidden and gone in one step
    EXPECT_FALSE(O(o).shown);
    EXPECT_FALSE(O(o).open);
    EXPECT_EQ(AvDecalCount(), 0u);
}

TEST_F(AvDecalTest, OneStepPastSeveralBoundariesEndsEachPhase) {
    const AvOverlay o = Place(1);
    AvDecalUpdate(25.0f);  // shown, faded in at once, half faded out
    EXPECT_TRUE(O(o).shown);
    EXPECT_EQ(O(o).alpha, 64u);
    const AvOverlay p = Place(0);
    AvDecalUpdate(170.0f);  // p: past the fade-in straight to full, into the fade-out
    EXPECT_EQ(O(p).alpha, 128u);
    EXPECT_FALSE(O(o).open);
    EXPECT_EQ(AvDecalCount(), 1u);
}

TEST_F(AvDecalTest, RemovingTwoInOnePassStepsEveryOtherOnce) {
    const AvOverlay a = Place(1), b = Place(0), c = Place(1), d = Place(0), e = Place(0);
    AvDecalUpdate(25.0f);
    AvDecalUpdate(6.0f);   // a and c go
    EXPECT_FALSE(O(a).open);
    EXPECT_FALSE(O(c).open);
    EXPECT_EQ(AvDecalCount(), 3u);
    for (AvOverlay o : {b, d, e})
        EXPECT_FLOAT_EQ(AvDecalAge(o), 31.0f);
}

TEST_F(AvDecalTest, AClassThatDoesNotExistIsRefused) {
    const AvOverlay o = AvGetWorld().overlayCreate(10, 0);
    EXPECT_FALSE(AvDecalAdopt(2, o));
    EXPECT_FALSE(O(o).open);
    EXPECT_EQ(AvDecalCount(), 0u);
}

TEST_F(AvDecalTest, ShutdownClosesEveryOverlay) {
    const AvOverlay a = Place(0), b = Place(1);
    AvShutdown();
    EXPECT_FALSE(O(a).open);
    EXPECT_FALSE(O(b).open);
    AvInit(AV_MAP_GAME);
}

}  // namespace
