// The tabard cache and control: equal keys share one entry and one
// material, the entry goes with its last holder and its id is handed out
// again, the quad keeps a 1:2 shape and the control's measure.
#include "Game/Ui/UiTabard.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The picture test counts on these values: index 2 is the background colour, 11 the trim and 0 the
// emblem colour.
const GuildCape kCape = {2, 11, 0, 1, 2, 7, 0};

// Goes through UiTabardMakeKey, so the cache tests use keys as that function lays them out. A null
// cape gives the no-record key.
UiTabardKey TabardKey(uint32_t firstWord, const GuildCape* cape, uint32_t styles = 0) {
    return UiTabardMakeKey({firstWord, cape}, styles);
}

TEST(UiTabardCache, KeysHoldTheWordTheCapeAndTheStyleFlags) {
    // 0x300 has no counterpart among the key flags and must leave no trace: the expected value is
    // 0x2 | 0x4 = 6. A stray style bit in the key would split controls that show the same picture.
    const UiTabardKey key = TabardKey(5, &kCape, UI_TABARD_STYLE_LOW_RES | UI_TABARD_STYLE_OVERLAY | 0x300);
    EXPECT_EQ(key.firstWord, 5u);
    EXPECT_EQ(key.flags, UI_TABARD_KEY_LOW_RES | UI_TABARD_KEY_OVERLAY);
    EXPECT_EQ(memcmp(&key.cape, &kCape, sizeof(kCape)), 0);
    const UiTabardKey none = TabardKey(0, nullptr);
    EXPECT_EQ(none.flags, UI_TABARD_KEY_NO_CAPE);
    const GuildCape zero = {};
    // The key is compared and hashed as raw bytes, so a missing cape must be all zeros; leftover
    // bytes would make equal requests differ.
    EXPECT_EQ(memcmp(&none.cape, &zero, sizeof(zero)), 0);
}

TEST(UiTabardCache, EqualKeysShareOneEntryUntilTheLastRelease) {
    // The cache is not owned by the test, so the counts are compared with the value found at the
    // start, not with zero.
    const uint32_t before = UiTabardGetEntryCount();
    const uint32_t a = UiTabardAcquire(TabardKey(1, &kCape));
    const uint32_t b = UiTabardAcquire(TabardKey(1, &kCape));
    EXPECT_NE(a, 0u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(UiTabardGetRefCount(a), 2u);
    EXPECT_EQ(UiTabardGetEntryCount(), before + 1);
    // Each of the next three keys differs from the first in one part: the cape's emblem, the first
    // word, or the low resolution flag. With the shared entry that makes four.
    GuildCape other = kCape;
    other.emblem = 8;
    const uint32_t c = UiTabardAcquire(TabardKey(1, &other));
    const uint32_t d = UiTabardAcquire(TabardKey(2, &kCape));
    const uint32_t e = UiTabardAcquire(TabardKey(1, &kCape, UI_TABARD_STYLE_LOW_RES));
    EXPECT_NE(c, a);
    EXPECT_NE(d, a);
    EXPECT_NE(e, a);
    EXPECT_EQ(UiTabardGetEntryCount(), before + 4);
    // a and b are the same id, so the count goes from 2 to 1 to 0, and the entry leaves the count
    // with the second release.
    UiTabardRelease(a);
    EXPECT_EQ(UiTabardGetRefCount(a), 1u);
    UiTabardRelease(b);
    EXPECT_EQ(UiTabardGetRefCount(a), 0u);
    EXPECT_EQ(UiTabardGetEntryCount(), before + 3);
    // The freed id comes back for the next new key.
    const uint32_t f = UiTabardAcquire(TabardKey(9, nullptr));
    // Because ids are reused, a holder must forget an id once it has released it: the same number
    // may already stand for another key.
    EXPECT_EQ(f, a);
    for (uint32_t id : {c, d, e, f})
        UiTabardRelease(id);
    EXPECT_EQ(UiTabardGetEntryCount(), before);
    UiTabardRelease(f);  // no longer in use: logged and ignored
    // Acquire never hands out 0, so releasing it must leave the entries alone, just like a stale
    // id.
    UiTabardRelease(0);
    EXPECT_EQ(UiTabardGetEntryCount(), before);
}

TEST(UiTabardCache, ManyKeysStayFindable) {
    const uint32_t before = UiTabardGetEntryCount();
    std::vector<uint32_t> ids;
    // The keys share one cape and differ in the first word alone, so every one of the 3000 needs
    // its own entry.
    for (uint32_t n = 0; n < 3000; ++n)
        ids.push_back(UiTabardAcquire(TabardKey(n, &kCape)));
    // Acquiring every seventh key again must find the old id, which leaves 429 entries with two
    // references. The next loop takes the extra ones back, and the last loop drops the final
    // reference of each.
    for (uint32_t n = 0; n < 3000; n += 7)
        EXPECT_EQ(UiTabardAcquire(TabardKey(n, &kCape)), ids[n]);
    for (uint32_t n = 0; n < 3000; n += 7)
        UiTabardRelease(ids[n]);
    for (uint32_t id : ids)
        UiTabardRelease(id);
    EXPECT_EQ(UiTabardGetEntryCount(), before);
}

TEST(UiTabardShape, TheQuadIsHalfAsWideAsItIsHighAndCentred) {
    struct Case {
        float w, h;
        MathRect rect;
    };
    // For 20 x 100 the height is twice the width, 40, and the spare 60 is split above and below,
    // giving 30 to 70. For 100 x 100 the width is half the height, 50, with 25 left on either
    // side.
    const Case kCases[] = {
        {20, 100, {0, 30, 20, 70}},    // narrow: full width, twice as high, centred vertically
        {50, 100, {0, 0, 50, 100}},
        {100, 100, {25, 0, 75, 100}},  // wide: full height, centred horizontally
    };
    for (const Case& c : kCases) {
        const MathRect r = UiTabardQuadRect(c.w, c.h);
        EXPECT_FLOAT_EQ(r.x0, c.rect.x0) << c.w;
        EXPECT_FLOAT_EQ(r.y0, c.rect.y0) << c.w;
        EXPECT_FLOAT_EQ(r.x1, c.rect.x1) << c.w;
        EXPECT_FLOAT_EQ(r.y1, c.rect.y1) << c.w;
    }
    struct Size {
        float w, h, mw, mh;
    };
    // The expected width is the smallest of the width on offer, half the height and
    // UI_TABARD_MAX_WIDTH; the height is twice that. 100 x 200 gives min(100, 100, 64) = 64 by
    // 128, and 40 x 40 gives min(40, 20, 64) = 20 by 40.
    const Size kSizes[] = {{32, 100, 32, 64}, {100, 200, 64, 128}, {100, 64, 32, 64}, {40, 40, 20, 40}};
    for (const Size& s : kSizes) {
        const MathVec2 m = UiTabardMeasure(s.w, s.h);
        EXPECT_FLOAT_EQ(m.x, s.mw) << s.w << "x" << s.h;
        EXPECT_FLOAT_EQ(m.y, s.mh) << s.w << "x" << s.h;
    }
}

TEST(UiTabardShape, TheCapePictureShowsTheRecordsColours) {
    // Texel (x, y) is at 16 * y + x, so the checks below look at the corner, at (8, 16) in the
    // middle, and at (4, 4) between trim and emblem.
    std::vector<uint32_t> texels(16 * 32);
    UiTabardDrawCape(TabardKey(0, &kCape), 16, 32, texels.data());
    EXPECT_EQ(texels[0], UiTabardCapeColor(11)) << "trim";
    EXPECT_EQ(texels[16 * 16 + 8], UiTabardCapeColor(0)) << "emblem in the middle";
    EXPECT_EQ(texels[16 * 4 + 4], UiTabardCapeColor(2)) << "background";
    // If these two colours were equal, the trim and background checks above could not tell the two
    // areas apart.
    EXPECT_NE(UiTabardCapeColor(2), UiTabardCapeColor(11));
    EXPECT_EQ(UiTabardCapeColor(18), UiTabardCapeColor(2)) << "an index past the table wraps";
    UiTabardDrawCape(TabardKey(0, nullptr), 16, 32, texels.data());
    EXPECT_EQ(texels[16 * 16 + 8], texels[0]) << "no record: one plain colour";
}

class UiTabardTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {800, 600});
    }
    // The request travels as an address, so it must live until the control is made, and a null
    // pointer means no request at all. Each control gets its own child code from m_nextCode.
    FrameId Tabard(const UiTabardRequest* request, uint32_t styles = 0) {
        return Make(m_parent, UiTabardProc, 0x300 | styles, m_nextCode++, {10, 10}, {32, 64},
                    reinterpret_cast<uintptr_t>(request));
    }
    TestDefaultArchive m_archive;
    FrameId m_parent = 0;
};

TEST_F(UiTabardTest, TwoTabardsWithEqualKeysShareOneEntryAndOneMaterial) {
    const uint32_t before = UiTabardGetEntryCount();
    const UiTabardRequest request = {3, &kCape};
    const FrameId a = Tabard(&request);
    const FrameId b = Tabard(&request);
    const FrameId low = Tabard(&request, UI_TABARD_STYLE_LOW_RES);
    EXPECT_EQ(UiTabardGetId(a), UiTabardGetId(b));
    EXPECT_NE(UiTabardGetId(a), UiTabardGetId(low));
    EXPECT_EQ(UiTabardGetEntryCount(), before + 2);
    // Taken before the first pass, since creating controls must not build anything. Three controls
    // then draw from two entries, so the count may rise by two.
    const uint32_t built = UiTabardGetMaterialsBuilt();
    Pass();
    EXPECT_EQ(UiTabardGetMaterialsBuilt(), built + 2) << "one material for the shared entry";
    const uint32_t material = UiTabardGetMaterial(UiTabardGetId(a));
    // Setting the same cape again keeps the entry and its material.
    FrameSend(a, UI_TABARD_MSG_SET, const_cast<UiTabardRequest*>(&request), nullptr);
    Pass();
    EXPECT_EQ(UiTabardGetMaterialsBuilt(), built + 2);
    EXPECT_EQ(UiTabardGetMaterial(UiTabardGetId(a)), material);
    // Read while the control still exists; the id is needed after the frame is gone to see that b
    // keeps the entry alive.
    const uint32_t shared = UiTabardGetId(a);
    FrameDestroy(a);
    EXPECT_EQ(UiTabardGetRefCount(shared), 1u);
    FrameDestroy(b);
    FrameDestroy(low);
    EXPECT_EQ(UiTabardGetEntryCount(), before);
}

TEST_F(UiTabardTest, AFreedIdHandedOutAgainGetsAFreshMaterial) {
    const uint32_t first = UiTabardAcquire(TabardKey(77, &kCape));
    const uint32_t built = UiTabardGetMaterialsBuilt();
    EXPECT_NE(UiTabardGetMaterial(first), 0u);
    EXPECT_EQ(UiTabardGetMaterial(first), UiTabardGetMaterial(first));
    EXPECT_EQ(UiTabardGetMaterialsBuilt(), built + 1) << "built once, then kept";
    UiTabardRelease(first);
    const uint32_t second = UiTabardAcquire(TabardKey(78, nullptr));
    // An assert, because the check for a fresh material means something only when the id was
    // really reused.
    ASSERT_EQ(second, first);
    EXPECT_NE(UiTabardGetMaterial(second), 0u);
    EXPECT_EQ(UiTabardGetMaterialsBuilt(), built + 2) << "the new key's own material";
    UiTabardRelease(second);
}

TEST_F(UiTabardTest, WithoutARequestItShowsNothing) {
    const FrameId none = Tabard(nullptr);
    EXPECT_EQ(UiTabardGetId(none), 0u);
    // Drawing must also work for a control that holds id 0.
    Pass();
    // This differs from a null request: it names the own guild's cape without a record, which is a
    // valid key and so gets an entry.
    const UiTabardRequest request = {0, nullptr};
    FrameSend(none, UI_TABARD_MSG_SET, const_cast<UiTabardRequest*>(&request), nullptr);
    EXPECT_NE(UiTabardGetId(none), 0u);
}

}  // namespace
