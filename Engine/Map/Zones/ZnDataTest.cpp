// The Zones payload: definitions and their ids, the texture list, the bloat
// of the stripped form with its masks, and hostile payloads refused or
// skipped without an assertion.
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnTestUtil.h"

#include "Base/Rtl/ByteOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A side of 3072 units is 16 zone cells of 192 units, which the cell numbers expected below rest
// on.
const MathRect kMap = {0, 0, 3072, 3072};

// Feeds bytes that are already in the bloated form straight to the import, so the import's own
// checks are what a test sees. The caller destroys a non-null result with ZnDestroy.
IZones* Import(const std::vector<uint8_t>& bloated, const std::u16string& names) {
    return ZnImport(kMap, 0, uint32_t(bloated.size()), bloated.data(), names.c_str());
}

// Bloats the stripped form, then imports the result.
IZones* BloatAndImport(const ZnTestPayload& p, TArray<uint8_t>* out = nullptr) {
    const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
    TArray<uint8_t> local;
    // A test that wants to read the bloated bytes afterwards passes its own buffer; otherwise they
    // are dropped on return.
    TArray<uint8_t>* buffer = out ? out : &local;
    // A refusal by the bloat and one by the import both come back as null, so a caller cannot tell
    // the two apart.
    if (!ZnBloat(kMap, 0, uint32_t(stripped.size()), stripped.data(), buffer))
        return nullptr;
    const std::u16string names = ZnTestNames(p);
    return ZnImport(kMap, 0, buffer->Count(), buffer->Ptr(), names.c_str());
}

// The default test payload already has a definition with one entry, so adding an outline is enough
// to make a zone that imports.
ZnTestPayload OneZone(std::vector<MathVec2> vertices) {
    ZnTestPayload p;
    ZnTestZone z;
    z.vertices = std::move(vertices);
    p.zones.push_back(z);
    return p;
}

// Vertex 0 lies at (cx + r, cy) and the negative angle steps on from there: with n = 12 each step
// is 30 degrees. The angle is computed in double, so i / n is not an integer division.
std::vector<MathVec2> Circle(uint32_t n, float cx, float cy, float r) {
    std::vector<MathVec2> v(n);
    for (uint32_t i = 0; i < n; ++i) {
        const double a = -2 * M_PI * i / n;  // clockwise
        v[i] = {cx + float(r * std::cos(a)), cy + float(r * std::sin(a))};
    }
    return v;
}

TEST(ZnDataTest, TextureSizeCodes) {
    struct Case {
        uint32_t code, width, height;
    };
    // Width and height double in turn as the code grows: width is 8 << ((code + 1) / 2) and height
    // 8 << (code / 2). Code 3 gives 8 << 2 = 32 by 8 << 1 = 16.
    const Case kCases[] = {{0, 8, 8}, {1, 16, 8}, {2, 16, 16}, {3, 32, 16}, {15, 2048, 1024}};
    for (const Case& c : kCases) {
        uint32_t w = 0, h = 0;
        ZnTextureSize(c.code, &w, &h);
        EXPECT_EQ(w, c.width) << c.code;
        EXPECT_EQ(h, c.height) << c.code;
    }
}

TEST(ZnDataTest, TextureListOddCountUsesLowNibbleAndZeroCountKeepsNone) {
    ZnTestPayload p;
    p.defs[0].entries[0].size = 2;  // level 0
    p.defs[0].entries[0].variants = {u"tuft", u"clover", u"moss"};
    p.textureNames = {0, 1, 2};
    // The third code sits alone in the second packed byte. Its 16 x 8 differs from the first
    // texture's 16 x 16, so reading the wrong nibble or byte would show in the height.
    p.textureCodes = {2, 15, 1};
    IZones* zones = BloatAndImport(p);
    ASSERT_TRUE(zones);
    ASSERT_EQ(zones->textures.size(), 3u);
    EXPECT_EQ(zones->textures[0].name, u"tuft");
    EXPECT_EQ(zones->textures[0].width, 16u);
    EXPECT_EQ(zones->textures[1].width, 2048u);
    EXPECT_EQ(zones->textures[2].name, u"moss");
    EXPECT_EQ(zones->textures[2].width, 16u);
    EXPECT_EQ(zones->textures[2].height, 8u);
    ZnDestroy(zones);

    // A payload without textures is valid: the import must succeed and keep an empty list.
    p.textureNames.clear();
    zones = BloatAndImport(p);
    ASSERT_TRUE(zones);
    EXPECT_TRUE(zones->textures.empty());
    ZnDestroy(zones);
}

TEST(ZnDataTest, FreshIdsAreDistinctAndReused) {
    ZnDefTable table;
    const std::vector<ZnDefModelSource> none;
    // A definition without entries or variants is accepted and merely logged, so these calls
    // exercise the id choice and nothing else. In an empty table a gets id 1 and b gets id 2.
    ZnDef* a = ZnDefAdd(&table, 0, nullptr, none, {}, {}, {}, 1);
    ZnDef* b = ZnDefAdd(&table, 0, nullptr, none, {}, {}, {}, 1);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id, b->id);
    EXPECT_GE(a->id, 1u);
    const uint32_t freed = b->id;
    // The reference keeps a alive; b has none, so the next call deletes it and frees its id for c.
    ZnDefAddRef(a);
    ZnDefDeleteUnreferenced(&table);
    ZnDef* c = ZnDefAdd(&table, 0, nullptr, none, {}, {}, {}, 1);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id, freed);
    // An id taken by an explicit definition is not handed out again.
    ZnDefAdd(&table, 9, nullptr, none, {}, {}, {}, 1);
    // The free list is empty again, as c took its one id. The table holds 1, 2 and 9, so the fresh
    // id is the highest plus one.
    ZnDef* d = ZnDefAdd(&table, 0, nullptr, none, {}, {}, {}, 1);
    EXPECT_EQ(d->id, 10u);
    // This was the only reference held in the table, so the deletion that follows must empty it.
    ZnDefRelease(a);
    ZnDefDeleteUnreferenced(&table);
    EXPECT_TRUE(table.defs.empty());
}

TEST(ZnDataTest, LevelsAndFadeStarts) {
    // The upper bounds are 9.6, 19.2, 38.4 and 76.8, each exclusive: 9.6 itself belongs to level 1
    // and 76.7 is still level 3. Larger sizes end in level 4.
    EXPECT_EQ(ZnDefLevelOfSize(9.5f), 0u);
    EXPECT_EQ(ZnDefLevelOfSize(9.6f), 1u);
    EXPECT_EQ(ZnDefLevelOfSize(76.7f), 3u);
    EXPECT_EQ(ZnDefLevelOfSize(1000), 4u);
    EXPECT_EQ(ZnDefFadeStart(1, 0, 1), 3916u);  // 4416 - 500
    // Class 2 takes off 2000: 15360 - 2000 = 13360.
    EXPECT_EQ(ZnDefFadeStart(4, 2, 1), 13360u);
    EXPECT_EQ(ZnDefFadeStart(1, 7, 1), 3416u);  // class 3 and above count as 1
    EXPECT_EQ(ZnDefFadeStart(0, 0, 2), 7180u);  // 2 x 3840 - 500
}

TEST(ZnDataTest, BloatedZoneSectionCountsItsRecords) {
    ZnTestPayload p = OneZone(ZnTestRect(100, 100, 700, 500));
    // A second, identical zone makes the section hold two records, so a size that counted just one
    // would be caught.
    p.zones.push_back(p.zones[0]);
    TArray<uint8_t> out;
    IZones* zones = BloatAndImport(p, &out);
    ASSERT_TRUE(zones);
    ZnDestroy(zones);
    // Walk the sections of the bloated form to the zones'.
    const uint8_t* q = out.Ptr() + 8;
    // A section is a tag byte, a 32-bit size and that many bytes, so 5 + size leads to the next
    // one. The first section starts 8 bytes into the buffer.
    for (unsigned tag : {1u, 2u}) {
        ASSERT_EQ(q[0], tag);
        q += 5 + ByteGetLe32(q + 1);
    }
    ASSERT_EQ(q[0], 3);
    // The sum is 65 bytes, of which 4 * 8 are the four corners. The section adds the 32-bit record
    // count in front: 4 + 2 * 65 = 134.
    const uint32_t record = 4 + 1 + 4 + 4 + 4 * 8 + 4 + 16;
    EXPECT_EQ(ByteGetLe32(q + 1), 4 + 2 * record);
    EXPECT_EQ(ByteGetLe32(q + 5), 2u);
}

TEST(ZnDataTest, BloatComputesMasksAndWholeHeights) {
    ZnTestPayload p = OneZone(ZnTestRect(100, 100, 700, 500));
    // Code 0 is the bottom of the height range and gives exactly -25000.
    p.zones[0].heightCode = 0;
    ZnTestZone second;
    second.vertices = Circle(12, 1500, 1500, 400);
    second.heightCode = 33000;  // 177.0 after rounding of 176.9...
    p.zones.push_back(second);
    IZones* zones = BloatAndImport(p);
    ASSERT_TRUE(zones);
    ASSERT_EQ(zones->zoneSet.zones.size(), 2u);
    const ZnZone* a = zones->zoneSet.zones[0];
    EXPECT_EQ(a->surfaceHeight, -25000.0f);
    // Code 32768 is height 0, so 33000 lies 232 steps above it: 232 x 0.762939453125 is about
    // 177.002, which is stored as 177.
    EXPECT_EQ(zones->zoneSet.zones[1]->surfaceHeight, std::round(33000 * 0.762939453125 - 25000.0));
    // x 100..700 gives cells 0..4 (width 4), y 100..500 cells 0..3.
    EXPECT_EQ(a->cells.x0, 0);
    EXPECT_EQ(a->cells.x1, 4);
    EXPECT_EQ(a->cells.y1, 3);
    // Cell (0, 0) spans 0 to 192 and the rectangle starts at 100, so it is covered in part. Cell
    // (1, 1) spans 192 to 384 both ways and lies wholly within the outline.
    EXPECT_EQ(ZnZoneMaskCode(&zones->zoneSet, a, 0, 0), ZONE_CELL_PARTIAL);
    EXPECT_EQ(ZnZoneMaskCode(&zones->zoneSet, a, 1, 1), ZONE_CELL_INSIDE);

    // The masks the import kept are those a fresh set computes.
    ZnZoneSet fresh;
    // The second set is built from the imported outlines alone, so a mask damaged on its way
    // through the bloated form would differ from the one computed here.
    ZnZoneSetInit(&fresh, kMap, false);
    for (const ZnZone* z : zones->zoneSet.zones) {
        const ZnZone* f = ZnZoneCreate(&fresh, nullptr, z->vertexCount, &zones->zoneSet.vertices[z->firstVertex],
                                       0, 0, true, 0, {});
        ASSERT_TRUE(f);
        EXPECT_EQ(f->cells.x0, z->cells.x0);
        EXPECT_EQ(f->cells.y1, z->cells.y1);
        for (int32_t y = z->cells.y0; y < z->cells.y1; ++y)
            for (int32_t x = z->cells.x0; x < z->cells.x1; ++x)
                EXPECT_EQ(ZnZoneMaskCode(&fresh, f, x, y), ZnZoneMaskCode(&zones->zoneSet, z, x, y));
    }
    // The set is a local whose zones were made by hand, so they are released here before it goes
    // out of scope.
    ZnZoneSetReleaseAll(&fresh, nullptr);
    ZnDestroy(zones);
}

TEST(ZnDataTest, HundredVerticesImportedHundredAndOneSkipped) {
    ZnTestPayload p = OneZone(Circle(100, 1500, 1500, 600));
    // The two outlines differ in nothing but their vertex count. One vertex over the limit costs
    // that zone alone, not the whole import.
    ZnTestZone big;
    big.vertices = Circle(101, 1500, 1500, 600);
    p.zones.push_back(big);
    IZones* zones = BloatAndImport(p);
    ASSERT_TRUE(zones);
    ASSERT_EQ(zones->zoneSet.zones.size(), 1u);
    EXPECT_EQ(zones->zoneSet.zones[0]->vertexCount, 100u);
    ZnDestroy(zones);
}

TEST(ZnDataTest, MaskWidenedPastTheMapsEdgeImports) {
    // Cells 1 .. 16 widen to 1 .. 17, one past the map's 16.
    IZones* zones = BloatAndImport(OneZone(ZnTestRect(300, 300, 3000, 1000)));
    ASSERT_TRUE(zones);
    ASSERT_EQ(zones->zoneSet.zones.size(), 1u);
    // The end cell is exclusive: fifteen cells have become sixteen, and the extra column lies
    // outside the map without the import refusing it.
    EXPECT_EQ(zones->zoneSet.zones[0]->cells.x1, 17);
    ZnDestroy(zones);
}

TEST(ZnDataTest, HugeIdCostsOneEntry) {
    ZnTestPayload p = OneZone(ZnTestRect(100, 100, 700, 500));
    // The definition table is keyed by id, so even the largest 32-bit id must not make it grow
    // beyond one entry. The zone carries the same id and must still find its definition.
    p.defs[0].id = 0xFFFFFFFF;
    p.zones[0].defId = 0xFFFFFFFF;
    IZones* zones = BloatAndImport(p);
    ASSERT_TRUE(zones);
    EXPECT_EQ(zones->defs.defs.size(), 1u);
    EXPECT_EQ(zones->zoneSet.zones.size(), 1u);
    ZnDestroy(zones);
}

// Each case spoils a good payload; the stripped ones go through the bloat
// as well, the bloated ones straight to the import.
struct HostileCase {
    const char* name;
    // True writes the payload in the bloated form and imports it directly; false writes the
    // stripped form and runs the bloat first.
    bool bloated;
    // Gets a fresh copy of the good payload each time, so one case cannot affect the next.
    std::function<void(ZnTestPayload*)> spoil;
    bool refused;  // else the zone is skipped and the import succeeds
};

// Holds what both forms need: the outline for the stripped one, the cell rectangle and mask bytes
// for the bloated one. A case can therefore be written in either form after its one change.
ZnTestPayload Good() {
    ZnTestPayload p = OneZone(ZnTestRect(100, 100, 700, 500));
    p.defs[0].entries[0].size = 2;
    p.textureNames = {0};
    p.textureCodes = {1};
    // The mask of the rectangle above: 3 rows of one byte.
    p.zones[0].cells = {0, 0, 4, 3};
    p.masks = {0x55, 0x7D, 0x55};
    return p;
}

// Faults in definitions, names, textures or masks are expected to refuse the payload, as is a NaN
// coordinate. A zone with too few or too many vertices or an unknown definition is expected to be
// skipped, leaving an import without zones.
const HostileCase kHostile[] = {
    {"repeated id", false, [](ZnTestPayload* p) { p->defs.push_back(p->defs[0]); }, true},
    {"scale 0.6", false, [](ZnTestPayload* p) { p->defs[0].entries[0].scaleVariation = 0.6f; }, true},
    {"scale NaN", false,
     [](ZnTestPayload* p) { p->defs[0].entries[0].scaleVariation = std::numeric_limits<float>::quiet_NaN(); }, true},
    {"texture index past the names", false, [](ZnTestPayload* p) { p->textureNames = {1}; }, true},
    {"too few names", false, [](ZnTestPayload* p) { p->namesDropped = 1; }, true},
    {"m past the fields", false, [](ZnTestPayload* p) { p->defs[0].variantTotalOverride = 2; }, true},
    {"pattern 5", false, [](ZnTestPayload* p) { p->defs[0].entries[0].pattern = 5; }, true},
    {"257 variants", false,
     [](ZnTestPayload* p) {
         // One more than ZONE_MAX_VARIANTS.
         auto& e = p->defs[0].entries[0];
         e.variants.assign(257, u"tuft");
     },
     true},
    {"counts not adding up", false, [](ZnTestPayload* p) { p->defs[0].entries[0].variantCountOverride = 3; }, true},
    {"huge n", false,
     [](ZnTestPayload* p) {
         // A variant takes 8 bytes, a threshold and flags. 0x20000000 x 8 is 2^32, which is 0 in
         // 32 bits, so a size check done in 32 bits would let this count through.
         p->defs[0].entries[0].variantCountOverride = 0;
         p->defs[0].variantTotalOverride = 0x20000000;  // 8 m wraps to 0
     },
     true},
    {"2-vertex zone", false, [](ZnTestPayload* p) { p->zones[0].vertices.resize(2); }, false},
    {"unknown definition", false, [](ZnTestPayload* p) { p->zones[0].defId = 4; }, false},
    {"2-vertex zone (bloated)", true, [](ZnTestPayload* p) { p->zones[0].vertices.resize(2); }, false},
    {"unknown definition (bloated)", true, [](ZnTestPayload* p) { p->zones[0].defId = 4; }, false},
    {"101 vertices (bloated)", true,
     [](ZnTestPayload* p) {
         // The outline is padded by repeating one point, so the vertex count is what is put to the
         // test and not the shape.
         p->zones[0].vertices = ZnTestRect(100, 100, 700, 500);
         p->zones[0].vertices.resize(101, {700, 100});
     },
     false},
    {"vertex NaN", false, [](ZnTestPayload* p) { p->zones[0].vertices[1].x = std::nanf(""); }, true},
    {"mask offset past the bytes", true, [](ZnTestPayload* p) { p->zones[0].maskOffset = 1; }, true},
    {"rectangle 6 cells wide", true, [](ZnTestPayload* p) { p->zones[0].cells.x1 = 6; }, true},
    {"rectangle outside the map", true,
     [](ZnTestPayload* p) {
         // Still 4 cells wide and 3 high like the good rectangle, so the mask size fits and only
         // the position is at fault.
         p->zones[0].cells = {-40000, 0, -39996, 3};
     },
     true},
};

TEST(ZnDataTest, HostilePayloadsAreRefusedOrSkipped) {
    // The good payload imports in both forms.
    {
        // The control: unless the unspoiled payload imports in both forms, the refusals below
        // would prove nothing.
        ZnTestPayload p = Good();
        IZones* zones = BloatAndImport(p);
        ASSERT_TRUE(zones);
        EXPECT_EQ(zones->zoneSet.zones.size(), 1u);
        ZnDestroy(zones);
        zones = Import(ZnTestWriteBloated(p), ZnTestNames(p));
        ASSERT_TRUE(zones);
        EXPECT_EQ(ZnZoneMaskCode(&zones->zoneSet, zones->zoneSet.zones[0], 1, 1), ZONE_CELL_INSIDE);
        ZnDestroy(zones);
    }
    for (const HostileCase& c : kHostile) {
        ZnTestPayload p = Good();
        c.spoil(&p);
        // Taken after the spoiling, since some cases change the variants or drop names.
        const std::u16string names = ZnTestNames(p);
        IZones* zones = c.bloated ? Import(ZnTestWriteBloated(p), names) : BloatAndImport(p);
        if (c.refused) {
            EXPECT_FALSE(zones) << c.name;
            // A stripped payload the bloat passes must still fail the import.
            if (!c.bloated) {
                // Writing the same fault in the bloated form goes round ZnBloat, so the import has
                // to find it unaided.
                IZones* direct = Import(ZnTestWriteBloated(p), names);
                EXPECT_FALSE(direct) << c.name;
                if (direct)
                    ZnDestroy(direct);
            }
        } else {
            ASSERT_TRUE(zones) << c.name;
            // The payload as a whole is accepted; its one zone is the part that must be gone.
            EXPECT_TRUE(zones->zoneSet.zones.empty()) << c.name;
        }
        if (zones)
            ZnDestroy(zones);
    }
}

TEST(ZnDataTest, TruncatedPayloadsFailCleanly) {
    ZnTestPayload p = Good();
    const std::vector<uint8_t> bloated = ZnTestWriteBloated(p);
    const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
    const std::u16string names = ZnTestNames(p);
    // Every proper prefix is tried, from no bytes to one short of the end. The buffer itself stays
    // whole and only the stated size shrinks, so the size is what must stop the reading.
    for (size_t n = 0; n < bloated.size(); ++n) {
        IZones* zones = ZnImport(kMap, 0, uint32_t(n), bloated.data(), names.c_str());
        EXPECT_FALSE(zones) << n;
        if (zones)
            ZnDestroy(zones);
    }
    for (size_t n = 0; n < stripped.size(); ++n) {
        TArray<uint8_t> out;
        EXPECT_FALSE(ZnBloat(kMap, 0, uint32_t(n), stripped.data(), &out)) << n;
        // A failed bloat must leave no partial result behind.
        EXPECT_EQ(out.Count(), 0u);
    }
}

TEST(ZnDataTest, MasksBeyondTheMapsBudgetFailTheBloat) {
    // Every zone covers the whole map: the masks soon pass what the map's
    // cells allow.
    ZnTestPayload p;
    for (int i = 0; i < 40; ++i) {
        ZnTestZone z;
        // The outline reaches far beyond the map on each side, so no cell of the map is left out.
        z.vertices = ZnTestRect(-1e6f, -1e6f, 1e6f, 1e6f);
        p.zones.push_back(z);
    }
    // 12288 units are 64 cells of 192, so 40 zones ask for masks over 40 x 64 x 64 cells.
    const MathRect big = {0, 0, 12288, 12288};
    const std::vector<uint8_t> stripped = ZnTestWriteStripped(p);
    TArray<uint8_t> out;
    EXPECT_FALSE(ZnBloat(big, 0, uint32_t(stripped.size()), stripped.data(), &out));
    // Two zones that each cover the smaller map stay within the budget, so overlap in itself is no
    // reason to refuse.
    p.zones.resize(2);
    const std::vector<uint8_t> fewer = ZnTestWriteStripped(p);
    EXPECT_TRUE(ZnBloat(kMap, 0, uint32_t(fewer.size()), fewer.data(), &out));
}

}  // namespace
