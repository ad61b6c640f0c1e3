/*
 * Tests a texture sheet through its public calls: rectangles are reserved from one shared texture,
 * checked for position, overlap and free space, and released again. The layout tests read the
 * free-texel and node counts before and after, since a full release must bring the tree back to
 * one node. Others check lifetime, because a reserved rectangle and a texture handle both keep the
 * shared data alive after the sheet itself is gone. The pixel test follows bits from a source
 * image into the sheet and out through the change tracking.
 */
#include "Engine/Gr/Sheet/GrSheet.h"

#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureData.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Lets the smart pointer end a sheet through its own destroy call instead of delete, also when a
// failed ASSERT leaves the test early.
struct SheetDeleter {
    void operator()(CIGrRectangleSheet* sheet) const { IGrTextureSheetDestroy(sheet); }
};
using SheetPtr = std::unique_ptr<CIGrRectangleSheet, SheetDeleter>;

// The format has 16 bits per texel, which is why the pixel test reads and writes uint16_t.
SheetPtr NewSheet(uint32_t side = 256) {
    return SheetPtr(IGrTextureSheetCreate({side, side}, GR_FORMAT_A4R4G4B4, GrSheetFlag::NO_MIP_LEVELS));
}

// The right and bottom edges are exclusive: a 64 wide rectangle at 0 has x1 = 64, and its
// neighbour starts at 64.
void ExpectRect(const GrSheetRect& rect, GrSheetRect expected) {
    EXPECT_EQ(rect.x0, expected.x0);
    EXPECT_EQ(rect.y0, expected.y0);
    EXPECT_EQ(rect.x1, expected.x1);
    EXPECT_EQ(rect.y1, expected.y1);
}

TEST(GrSheet, SplitsBandFirstThenAlongIt) {
    SheetPtr sheet = NewSheet();
    GrSheetRect a, b, c;
    CIGrSheetTexture* first = sheet->Alloc({64, 32}, &a);
    CIGrSheetTexture* second = sheet->Alloc({64, 32}, &b);
    // A different height starts a band of its own below.
    CIGrSheetTexture* third = sheet->Alloc({16, 16}, &c);
    ASSERT_TRUE(first && second && third);
    ExpectRect(a, {0, 0, 64, 32});
    ExpectRect(b, {64, 0, 128, 32});
    ExpectRect(c, {0, 32, 16, 48});
    // Two rectangles of 64 x 32 take 2048 texels each and the 16 x 16 one takes 256, so 61184 of
    // 65536 remain.
    EXPECT_EQ(sheet->FreeTexels(), 65536u - 2 * 2048 - 256);
    third->Release();
    second->Release();
    first->Release();
}

TEST(GrSheet, WholeRootTakesNoSplitAndReleaseMergesBack) {
    SheetPtr sheet = NewSheet();
    GrSheetRect rect;
    CIGrSheetTexture* whole = sheet->Alloc({256, 256}, &rect);
    ASSERT_TRUE(whole);
    ExpectRect(rect, {0, 0, 256, 256});
    // A request as large as the root uses the root node itself, so no children appear.
    EXPECT_EQ(sheet->NodeCount(), 1u);
    EXPECT_TRUE(sheet->IsFull());
    EXPECT_FALSE(sheet->Alloc({1, 1}, &rect));
    whole->Release();
    EXPECT_FALSE(sheet->IsFull());

    CIGrSheetTexture* small = sheet->Alloc({10, 7}, &rect);
    ASSERT_TRUE(small);
    // A 10 x 7 request has to split the root; its release must merge the pieces again, or free
    // space would stay cut up for good.
    EXPECT_GT(sheet->NodeCount(), 1u);
    small->Release();
    EXPECT_EQ(sheet->NodeCount(), 1u);
    EXPECT_EQ(sheet->FreeTexels(), sheet->RootTexels());
}

TEST(GrSheet, CanFitLargeAnswersFromTheFreeCountSmallSearchesWithoutChange) {
    SheetPtr sheet = NewSheet();
    GrSheetRect rect;
    // Strips that leave 64 x 256 texels free but no 128 x 128 hole.
    std::vector<CIGrSheetTexture*> held;
    // Three strips take 192 of the 256 columns, so one column band of 64 x 256 = 16384 texels is
    // left.
    for (int i = 0; i < 3; ++i)
        held.push_back(sheet->Alloc({64, 256}, &rect));
    ASSERT_EQ(sheet->FreeTexels(), 16384u);
    // 128 x 128 is also 16384 texels, so the count alone says yes although the hole is only 64
    // wide. A true answer for a large size is therefore no promise that Alloc succeeds.
    EXPECT_TRUE(sheet->CanFit({128, 128}));
    EXPECT_FALSE(sheet->Alloc({128, 128}, &rect));

    // The small query walks the tree, and it must not split nodes on the way as a reservation
    // would.
    const uint32_t nodes = sheet->NodeCount();
    EXPECT_TRUE(sheet->CanFit({16, 16}));
    EXPECT_EQ(sheet->NodeCount(), nodes);
    EXPECT_EQ(sheet->FreeTexels(), 16384u);
    // 65 x 16 needs just 1040 texels, far fewer than are free, so this refusal can come only from
    // the search finding the hole one texel too narrow.
    EXPECT_FALSE(sheet->CanFit({65, 16}));
    for (CIGrSheetTexture* texture : held)
        texture->Release();
}

TEST(GrSheet, RectangleOutlivesItsSheet) {
    SheetPtr sheet = NewSheet();
    GrSheetRect rect;
    CIGrSheetTexture* texture = sheet->Alloc({8, 8}, &rect);
    ASSERT_TRUE(texture);
    CGrSheetData* data = texture->Data();
    // Destroys the sheet while the rectangle is still held; the data pointer was fetched
    // beforehand and stays valid through the rectangle.
    sheet.reset();
    // The data is still there for the rectangle; releasing frees the record only.
    EXPECT_EQ(data->Dims().x, 256u);
    texture->Release();
}

TEST(GrSheet, RandomReserveAndReleaseKeepsRectanglesApart) {
    SheetPtr sheet = NewSheet();
    // A fixed seed repeats the same sequence on every run, so a failure can be reproduced.
    std::mt19937 random(114);
    std::vector<CIGrSheetTexture*> live;
    for (int step = 0; step < 3000; ++step) {
        // About two steps in three reserve, which drives the sheet towards full. An empty list
        // must reserve, because the other branch takes a remainder by its size.
        if (live.empty() || random() % 3) {
            GrSheetRect rect;
            // Widths run from 1 to 64 and heights are 4, 8 or 16. The braces fix the order of the
            // two random draws, left to right.
            const Coord2u dims = {uint32_t(1 + random() % 64), uint32_t(4u << (random() % 3))};
            // Null is an expected result on a crowded sheet; the step then does nothing.
            if (CIGrSheetTexture* texture = sheet->Alloc(dims, &rect)) {
                EXPECT_EQ(rect.x1 - rect.x0, dims.x);
                EXPECT_EQ(rect.y1 - rect.y0, dims.y);
                EXPECT_LE(rect.x1, 256u);
                EXPECT_LE(rect.y1, 256u);
                for (CIGrSheetTexture* other : live) {
                    const GrSheetRect& o = other->Rect();
                    // With exclusive ends, two rectangles are apart if one ends at or before the
                    // other's start on either axis. Columns 0 to 64 and 64 to 128 touch but pass.
                    ASSERT_TRUE(rect.x1 <= o.x0 || o.x1 <= rect.x0 || rect.y1 <= o.y0 || o.y1 <= rect.y0);
                }
                live.push_back(texture);
            }
        } else {
            const size_t index = random() % live.size();
            live[index]->Release();
            live.erase(live.begin() + long(index));
        }
    }
    for (CIGrSheetTexture* texture : live)
        texture->Release();
    EXPECT_EQ(sheet->FreeTexels(), sheet->RootTexels());
    EXPECT_EQ(sheet->NodeCount(), 1u);
}

TEST(GrSheet, AllocBitsCopiesThePixelsAndTracksTheDirtyRectangle) {
    // Taken before the sheet exists, so the comparison at the end shows that its texture data was
    // really freed.
    const uint32_t textures = GrTextureGetDataCount();
    SheetPtr sheet = NewSheet(64);
    const Coord2u dims = {8, 8};
    uint8_t** bits = ImgMemAlloc(GR_FORMAT_A4R4G4B4, dims, 1, nullptr);
    // Each texel carries its own source index under an opaque alpha, so a value read back tells
    // where it came from.
    for (uint32_t i = 0; i < 64; ++i)
        reinterpret_cast<uint16_t*>(bits[0])[i] = uint16_t(0xF000 | i);
    GrSheetRect rect;
    CIGrSheetTexture* first =
        IGrTextureSheetAllocBits(sheet.get(), {8, 4}, bits, GR_FORMAT_A4R4G4B4, dims, 1, &rect);
    ASSERT_TRUE(first);
    CGrSheetData* data = sheet->Data();
    GrSheetRect dirty;
    bool all;
    // The first take after creation reports the whole sheet as changed, not just the new
    // rectangle.
    ASSERT_TRUE(data->TakeChanges(&dirty, &all));
    EXPECT_TRUE(all);
    const uint16_t* pixels = reinterpret_cast<const uint16_t*>(data->Bits()[0]);
    EXPECT_EQ(pixels[0], 0xF000);
    // Column 7 of row 1 is index 8 + 7 = 15 in the 8 wide source but 64 + 7 in the sheet, so this
    // fails if the copy mixes up the two row lengths.
    EXPECT_EQ(pixels[64 + 7], 0xF000 | 15);
    EXPECT_EQ(pixels[4 * 64], 0);  // below the rectangle: untouched, transparent

    CIGrSheetTexture* second =
        IGrTextureSheetAllocBits(sheet.get(), {8, 4}, bits, GR_FORMAT_A4R4G4B4, dims, 1, &rect);
    ASSERT_TRUE(second);
    // The earlier take cleared the record, so only the second rectangle is reported now, and a
    // further take finds nothing.
    ASSERT_TRUE(data->TakeChanges(&dirty, &all));
    EXPECT_FALSE(all);
    ExpectRect(dirty, rect);
    EXPECT_FALSE(data->TakeChanges(&dirty, &all));

    // The pixels are a modifiable texture's, whose changes reach the back-ends.
    ASSERT_TRUE(data->Texture());
    CGrTexture2dData* texture = GrTexture2dDataOf(data->Texture());
    // The same pointer, not a copy: writing the sheet's bits writes the texture's.
    EXPECT_EQ(texture->m_bits, data->Bits());
    EXPECT_EQ(texture->m_format, uint32_t(GR_FORMAT_A4R4G4B4));
    EXPECT_TRUE(texture->m_flags & GR_TEXTURE_ENABLE_MODIFICATION);
    EXPECT_NE(texture->m_id, DDI_INVALID_ID);
    first->Release();
    second->Release();
    ImgMemFree(bits);
    sheet.reset();
    EXPECT_EQ(GrTextureGetDataCount(), textures);
}

}  // namespace

namespace {

// The whole sheet as one texture: made on first need, the same object on
// every call, and gone with the last handle once the sheet is closed.
TEST(GrSheet, TheWholeSheetIsOneTextureThroughItsHandle) {
    const uint32_t dataBefore = GrTextureGetDataCount();
    HGrTextureSheet sheet = GrTextureSheetCreate({64, 32});
    HGrTexture whole = GrTextureSheetGetTexture(sheet);
    ASSERT_TRUE(whole);
    Coord2u dims;
    uint32_t levels, flags;
    GrTextureGetInfo(whole, &dims, &levels, &flags);
    EXPECT_EQ(dims.x, 64u);
    EXPECT_EQ(dims.y, 32u);
    EXPECT_EQ(levels, 7u);  // the full chain: 64 x 32 down to 1 x 1
    EXPECT_TRUE(flags & GR_TEXTURE_ENABLE_MODIFICATION);
    HGrTexture again = GrTextureSheetGetTexture(sheet);
    // The handles are compared by the object behind them; each one still needs its own close.
    EXPECT_EQ(GrTextureLookup(again), GrTextureLookup(whole));
    // A rectangle reserved later lies on the same texture data.
    GrSheetRect rect;
    CIGrSheetTexture* part = GrTextureSheetAlloc(sheet, {16, 16}, &rect);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Data()->Texture(), GrTextureLookup(whole));
    part->Release();
    // The sheet goes first on purpose: the two texture handles keep the data until the last of
    // them closes.
    GrTextureSheetClose(sheet);
    GrTextureClose(again);
    GrTextureClose(whole);
    EXPECT_EQ(GrTextureGetDataCount(), dataBefore);
}

}  // namespace
