/*
 * Checks the loading screen's decisions with plain numbers and without a device: texts, region
 * pictures, background choice, snapshot texture size, the update gate and the screen state that
 * joins them. Three of the tests walk a table of cases and print the failing input. The region
 * test takes its expected values from the mission table itself. The last two tests keep one gate
 * or screen across calls, so the order of their lines matters: an accepted report becomes the mark
 * for the next one.
 */
#include "Game/Ui/PreGame/LdProgress.h"

#include <gtest/gtest.h>

TEST(LdProgress, StatusTextsByStateAndAmount) {
    struct Case {
        uint32_t state, bytes, rate;
        LdText expect;
    };
    // Amounts are cut off, rates are rounded: 1023999 bytes give 999 KB, while a rate of 512
    // already gives 1. A megabyte here is 1024000 bytes, so 1536000 shows as 1 and 5 tenths. The
    // largest rate must round up to 4194304 without wrapping in 32 bits.
    const Case kCases[] = {
        {LD_STATE_RECEIVING, 1023999, 0, {681, 2, {999, 0, 0}}},
        {LD_STATE_RECEIVING, 1024000, 0, {682, 3, {1, 0, 0}}},
        {LD_STATE_RECEIVING, 1536000, 2048, {682, 3, {1, 5, 2}}},
        {LD_STATE_RECEIVING, 0, 511, {681, 2, {0, 0, 0}}},
        {LD_STATE_RECEIVING, 0, 512, {681, 2, {0, 1, 0}}},
        {LD_STATE_RECEIVING, 0xFFFFFFFFu, 0xFFFFFFFFu, {682, 3, {4194, 3, 4194304}}},
        {LD_STATE_STARTING, 5000, 5, {680, 0, {}}},
        {LD_STATE_VERIFYING, 0, 0, {683, 0, {}}},
        {LD_STATE_DISABLED, 0, 0, {684, 0, {}}},
        {LD_STATE_DONE, 0, 0, {685, 0, {}}},
    };
    for (const Case& c : kCases) {
        LdText text;
        ASSERT_TRUE(LdStatusText(c.state, c.bytes, c.rate, &text));
        EXPECT_EQ(text.textId, c.expect.textId) << c.bytes;
        EXPECT_EQ(text.paramCount, c.expect.paramCount) << c.bytes;
        // The parameters beyond paramCount are compared too, so LdStatusText has to zero them;
        // text is uninitialised before the call.
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(text.params[i], c.expect.params[i]) << c.bytes << " param " << i;
    }
    LdText text;
    EXPECT_FALSE(LdStatusText(1, 0, 0, &text));
    EXPECT_FALSE(LdStatusText(6, 0, 0, &text));
}

TEST(LdProgress, FileCount) {
    EXPECT_EQ(LdFileCountText(-1).textId, LD_TEXT_NONE);
    EXPECT_EQ(LdFileCountText(-7).textId, LD_TEXT_NONE);
    LdText text = LdFileCountText(12);
    EXPECT_EQ(text.textId, LD_TEXT_FILES_LEFT);
    EXPECT_EQ(text.paramCount, 1u);
    EXPECT_EQ(text.params[0], 12u);
}

TEST(LdProgress, RegionPictures) {
    EXPECT_EQ(LdRegionPictureFile(0), 134761u);
    EXPECT_EQ(LdRegionPictureFile(8), 164522u);
    EXPECT_EQ(LdRegionPictureFile(26), 369352u);
    EXPECT_EQ(LdRegionPictureFile(27), 134761u);
    EXPECT_EQ(LdRegionPictureFile(0xFFFFFFFFu), 134761u);
    // Map ids the mission table does not hold give region 0.
    EXPECT_EQ(LdRegionOfMap(900), 0u);
    // MISSIONS is the first id past the table, the edge the loop below stops at.
    EXPECT_EQ(LdRegionOfMap(MISSIONS), 0u);
    EXPECT_EQ(LdRegionOfMap(0xFFFFFFFFu), 0u);
    for (MapId map = 0; map < MISSIONS; ++map)
        EXPECT_EQ(LdRegionOfMap(map), ConstMissionGetClientData(map)->region);
}

TEST(LdProgress, BackgroundChoice) {
    struct Case {
        MapId map;
        bool flag, loaded, capable;
        unsigned w, h;
        LdBackground expect;
    };
    // The first row meets every condition; each later row breaks exactly one of them.
    const Case kCases[] = {
        {10, true, true, true, 800, 600, LdBackground::Snapshot},
        {10, true, false, true, 800, 600, LdBackground::Region},  // no map yet
        {10, false, true, true, 800, 600, LdBackground::Region},
        {855, true, true, true, 800, 600, LdBackground::Region},
        {10, true, true, false, 800, 600, LdBackground::Region},
        {10, true, true, true, 0, 600, LdBackground::Region},
        {10, true, true, true, 800, 0, LdBackground::Region},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(LdChooseBackground(c.map, c.flag, c.loaded, c.capable, c.w, c.h), c.expect) << c.map;
}

TEST(LdProgress, SnapshotTextureSize) {
    struct Case {
        unsigned w, h, tw, th;
    };
    const Case kCases[] = {
        {1000, 700, 1024, 1024}, {640, 480, 1024, 512}, {2048, 1152, 1024, 1024}, {512, 512, 512, 512}, {1, 3, 1, 4},
    };
    for (const Case& c : kCases) {
        unsigned tw, th;
        LdSnapshotTextureSize(c.w, c.h, &tw, &th);
        EXPECT_EQ(tw, c.tw) << c.w;
        EXPECT_EQ(th, c.th) << c.h;
    }
}

TEST(LdProgress, GateShowsChangesAtMostEvery100msAndNothingAfterFinish) {
    LdProgressGate gate;
    // The start lies 16 ms before the wrap, so start + 100 is 84 and only an unsigned difference
    // gives the right age.
    LdProgressGateInit(&gate, 0xFFFFFFF0u);  // the clock wraps on the way
    EXPECT_FALSE(LdProgressGateAccept(&gate, 0, 0xFFFFFFF0u));  // no change yet
    // The first change passes with no time elapsed; a new gate does not hold it back for 100 ms.
    EXPECT_TRUE(LdProgressGateAccept(&gate, 1, 0xFFFFFFF0u));
    EXPECT_FALSE(LdProgressGateAccept(&gate, 2, 0xFFFFFFF0u + 99));
    EXPECT_TRUE(LdProgressGateAccept(&gate, 2, 0xFFFFFFF0u + 100));
    EXPECT_FALSE(LdProgressGateAccept(&gate, 2, 100000));  // unchanged, however long
    EXPECT_TRUE(LdProgressGateAccept(&gate, 3, 100000));
    LdProgressGateFinish(&gate);
    EXPECT_FALSE(LdProgressGateAccept(&gate, 4, 200000));
}

TEST(LdProgress, ScreenTicksUntilFinished) {
    LdScreenState screen;
    LdScreenBegin(&screen, {900, 1, 1}, 1000);
    EXPECT_EQ(screen.region, 0u);
    LdTickUpdate update;
    ASSERT_TRUE(LdScreenTick(&screen, {7, 250, LD_STATE_RECEIVING, 1024000, 512, -1}, 1000, &update));
    EXPECT_EQ(update.percent, 100u);
    EXPECT_TRUE(update.hasStatus);
    EXPECT_EQ(update.status.textId, LD_TEXT_RECEIVED_MB);
    EXPECT_EQ(update.fileCount.textId, LD_TEXT_NONE);
    // The signature is still 7, so the tick is refused although state, percent and files differ.
    EXPECT_FALSE(LdScreenTick(&screen, {7, 50, LD_STATE_DONE, 0, 0, 3}, 5000, &update));
    // State 1 has no text, yet the tick counts: the percent and the file count still change.
    ASSERT_TRUE(LdScreenTick(&screen, {8, 50, 1, 0, 0, 3}, 5000, &update));
    EXPECT_FALSE(update.hasStatus);
    EXPECT_EQ(update.fileCount.params[0], 3u);
    LdScreenFinish(&screen);
    EXPECT_FALSE(LdScreenTick(&screen, {9, 60, LD_STATE_DONE, 0, 0, 0}, 9000, &update));
}
