// The Zones payload import: the bloated form becomes a zones object.
//
// Payload: u32 magic, u32 version 10; sub-chunks {u8 tag, u32 bytes}:
// 1 definitions, 2 ground-cover textures, 3 zones, 4 coverage masks, 255
// end. The variant names are the chunk's dependency list, consumed in order
// by the definitions.
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnBytes.h"

#include "Engine/Map/Services/MsChunk.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <algorithm>
#include <cmath>

namespace {

// A zone read but not yet created: its mask section comes after the zones section, so the mask
// offset and cells can only be checked once both are read.
struct PendingZone {
    uint32_t defId;
    uint32_t seed;
    float height;
    uint32_t vertexCount;
    // An index rather than a pointer, because the list may reallocate while later zones append to
    // it.
    uint32_t firstVertex;  // in the import's own vertex list
    uint32_t maskOffset;
    MathRectI cells;
};

// The state the section readers share for one import. It does not free zones itself; ZnImport
// destroys them when any reader fails.
struct Import {
    IZones* zones;
    // Zero-terminated names back to back, ended by an empty one; null counts as an empty list.
    const char16_t* nextName;  // the dependency list still to consume
    std::vector<std::u16string> names;  // the running name list
    std::vector<MathVec2> vertices;
    std::vector<PendingZone> pending;
    std::vector<uint8_t> masks;
};

// Hands out a reader bounded to one section and moves r past the whole section, so bytes the
// body's reader leaves unread do not shift the next section. Sections must therefore be asked for
// in payload order.
bool Section(ZnReader* r, unsigned tag, ZnReader* body) {
    uint32_t bytes = 0;
    if (!MsChunkRead(MAP_STAGE_BLOAT, &r->cursor, r->end, tag, &bytes)) {
        LogWrite(LOG_ERROR, "Zones: section %u missing or cut short", tag);
        return false;
    }
    *body = {r->cursor, r->cursor + bytes};
    r->cursor += bytes;
    return true;
}

// Fails when the list is used up. For "ab\0cde\0\0" the first call takes "ab" and steps 3 units
// on, to "cde". Each name taken also joins im->names, repeats included, since the textures refer
// to names by that position.
bool TakeName(Import* im, std::u16string* name) {
    if (!im->nextName || !*im->nextName)
        return false;
    *name = im->nextName;
    im->nextName += name->size() + 1;
    im->names.push_back(*name);
    return true;
}

bool ReadDefinition(Import* im, ZnReader* r) {
    uint32_t id = 0, n = 0, m = 0;
    if (!r->U32(&id) || !r->U32(&n) || !r->U32(&m))
        return false;
    // Checked before the vectors below are sized, so a corrupt count cannot ask for a huge
    // allocation or a read past the section.
    if (!r->FitsItems(n, 25) || !r->FitsItems(m, 8) || !r->Fits(ZnDefFieldBytes(n, m))) {
        LogWrite(LOG_ERROR, "Zones: definition #%u of %u entries and %u variants runs past its section", id, n, m);
        return false;
    }
    std::vector<ZnDefModelSource> models(n);
    const uint8_t* p = r->cursor;
    // The fields are stored as parallel arrays, not as records: five arrays of n 4-byte values, n
    // pattern bytes, then n variant counts. With n = 2 the patterns start at byte 40, the variant
    // counts at 42 and the thresholds at 50.
    for (uint32_t i = 0; i < n; ++i) {
        ZnDefModelSource& s = models[i];
        s.fadeClass = ByteGetLe32(p + 4 * i);
        s.size = PrGetF32(p + 4 * (n + i));
        s.exclusionRadius = PrGetF32(p + 4 * (2 * n + i));
        s.density = PrGetF32(p + 4 * (3 * n + i));
        s.scaleVariation = PrGetF32(p + 4 * (4 * n + i));
        s.pattern = p[20 * n + i];
        s.variantCount = ByteGetLe32(p + 21 * n + 4 * i);
    }
    p += 25 * uint64_t(n);
    std::vector<float> thresholds(m);
    std::vector<uint32_t> flags(m);
    std::vector<std::u16string> names(m);
    for (uint32_t i = 0; i < m; ++i) {
        thresholds[i] = PrGetF32(p + 4 * i);
        flags[i] = ByteGetLe32(p + 4 * (m + i));
        // The payload holds no variant names, so each variant takes the next dependency; the order
        // of definitions and variants decides which name goes where.
        if (!TakeName(im, &names[i])) {
            LogWrite(LOG_ERROR, "Zones: definition #%u names more variants than the chunk's dependencies", id);
            return false;
        }
    }
    r->cursor += ZnDefFieldBytes(n, m);
    return ZnDefAdd(&im->zones->defs, id, nullptr, models, std::move(thresholds), std::move(flags),
                    std::move(names), ZnGetDetail()) != nullptr;
}

bool ReadDefinitions(Import* im, ZnReader* r) {
    ZnReader body;
    uint32_t count = 0;
    if (!Section(r, ZN_TAG_DEFS, &body) || !body.U32(&count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadDefinition(im, &body))
            return false;
    return true;
}

// Must run after ReadDefinitions, which fills the name list the texture indices point into.
bool ReadTextures(Import* im, ZnReader* r) {
    ZnReader body;
    uint8_t count = 0;
    if (!Section(r, ZN_TAG_TEXTURES, &body) || !body.U8(&count))
        return false;
    // Without textures the object's list stays as ZnCreate left it.
    if (!count)
        return true;
    if (!body.FitsItems(count, 4) || !body.Fits(4 * size_t(count) + (count + 1) / 2)) {
        LogWrite(LOG_ERROR, "Zones: the %u ground-cover textures run past their section", count);
        return false;
    }
    std::vector<ZnTextureName> textures(count);
    // The size codes follow the indices, two to a byte with the even texture in the low half.
    // Three textures take 12 index bytes and 2 code bytes, and texture 2 reads the low half of the
    // second.
    const uint8_t* codes = body.cursor + 4 * size_t(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t index = ByteGetLe32(body.cursor + 4 * i);
        if (index >= im->names.size()) {
            LogWrite(LOG_ERROR, "Zones: ground-cover texture %u names %u of %u names", i, index,
                     unsigned(im->names.size()));
            return false;
        }
        textures[i].name = im->names[index];
        const uint32_t code = (i & 1) ? codes[i / 2] >> 4 : codes[i / 2] & 15;
        ZnTextureSize(code, &textures[i].width, &textures[i].height);
    }
    im->zones->textures = std::move(textures);
    return true;
}

// Malformed data fails the whole import, while a well-formed zone that cannot be used is only
// logged and skipped. A skipped zone's record is still read to its end, so that the next one
// starts at the right byte.
bool ReadZones(Import* im, ZnReader* r) {
    ZnReader body;
    uint32_t count = 0;
    if (!Section(r, ZN_TAG_ZONES, &body) || !body.U32(&count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        PendingZone z;
        uint8_t seed = 0;
        if (!body.U32(&z.defId) || !body.U8(&seed) || !body.F32(&z.height) || !body.U32(&z.vertexCount))
            return false;
        z.seed = seed;
        if (!body.FitsItems(z.vertexCount, 8)) {
            LogWrite(LOG_ERROR, "Zones: zone %u of %u vertices runs past its section", i, z.vertexCount);
            return false;
        }
        z.firstVertex = uint32_t(im->vertices.size());
        bool finite = true;
        // The points of an oversized zone are read past but not stored, which is why its skip
        // below has no vertices to take back.
        const bool keep = z.vertexCount <= ZONE_MAX_VERTICES;
        for (uint32_t v = 0; v < z.vertexCount; ++v) {
            const MathVec2 p = {PrGetF32(body.cursor), PrGetF32(body.cursor + 4)};
            body.cursor += 8;
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
            if (keep)
                im->vertices.push_back(p);
        }
        uint32_t rect[4] = {};
        if (!body.U32(&z.maskOffset) || !body.U32(&rect[0]) || !body.U32(&rect[1]) || !body.U32(&rect[2]) ||
            !body.U32(&rect[3]))
            return false;
        // Cells can be negative; the signed values were written as their unsigned bit patterns.
        z.cells = {int32_t(rect[0]), int32_t(rect[1]), int32_t(rect[2]), int32_t(rect[3])};
        if (!finite) {
            LogWrite(LOG_ERROR, "Zones: zone %u has a vertex that is not a number", i);
            return false;
        }
        if (!keep) {
            LogWrite(LOG_ERROR, "Zone vertex count exceeded 100");
            continue;
        }
        if (z.vertexCount < 3) {
            LogWrite(LOG_ERROR, "Zones: zone %u has %u vertices and is skipped", i, z.vertexCount);
            // Drops the points this zone appended, so the list holds those of pending zones only.
            im->vertices.resize(z.firstVertex);
            continue;
        }
        if (!ZnDefFind(&im->zones->defs, z.defId)) {
            LogWrite(LOG_ERROR, "Zones: zone %u names unknown definition #%u and is skipped", i, z.defId);
            im->vertices.resize(z.firstVertex);
            continue;
        }
        im->pending.push_back(z);
    }
    return true;
}

// The mask rectangle must lie in the map's cells (allowing the widening to
// a multiple of four) and its rows within the mask bytes.
bool MaskFits(const MathRect& mapRect, size_t maskBytes, const PendingZone& z) {
    MathRectI map = ZnZoneMaskCells(mapRect, mapRect);
    // A zone 5 cells wide that ends at the map's east edge is widened to 8, so its rectangle may
    // reach 3 cells past the edge.
    map.x1 = std::max(map.x0, int32_t(std::ceil(mapRect.x1 / ZONE_MASK_CELL))) + 3;
    const MathRectI& c = z.cells;
    // The width is taken in 64 bits because these corners come straight from the payload and their
    // difference could overflow 32.
    if (c.x0 > c.x1 || c.y0 > c.y1 || (int64_t(c.x1) - c.x0) % 4 || c.x0 < map.x0 || c.y0 < map.y0 ||
        c.x1 > map.x1 || c.y1 > map.y1)
        return false;
    // A row takes one byte per four cells: 8 cells by 10 rows are 20 bytes, so at offset 100 the
    // masks must hold at least 120. The 64-bit sum cannot wrap.
    const uint64_t bytes = uint64_t(c.y1 - c.y0) * (uint64_t(c.x1 - c.x0) / 4);
    return uint64_t(z.maskOffset) + bytes <= maskBytes;
}

bool CreateZones(Import* im) {
    ZnZoneSet* set = &im->zones->zoneSet;
    // Moved first, as each zone's mask offset is checked against the set's own mask bytes.
    set->masks = std::move(im->masks);
    for (const PendingZone& z : im->pending) {
        if (!MaskFits(im->zones->mapRect, set->masks.size(), z)) {
            LogWrite(LOG_ERROR, "Zones: zone mask at %u, cells {%d, %d, %d, %d}, lies outside the map or its masks",
                     z.maskOffset, z.cells.x0, z.cells.y0, z.cells.x1, z.cells.y1);
            return false;
        }
        // Unlike the bloat, which has the mask computed, this passes false with the stored offset
        // and cells. Heights are rounded to whole units: height code 32769 was bloated to about
        // 0.76 and becomes 1.
        ZnZone* zone = ZnZoneCreate(set, ZnDefFind(&im->zones->defs, z.defId), z.vertexCount,
                                    &im->vertices[z.firstVertex], z.seed, std::round(z.height), false,
                                    z.maskOffset, z.cells);
        ZnZoneAddToPartition(set, zone);
    }
    ZnZoneSetTrim(set);
    return true;
}

bool ReadAll(Import* im, ZnReader* r) {
    uint32_t magic = 0, version = 0;
    if (!r->U32(&magic) || !r->U32(&version) || magic != ZN_MAGIC || version != ZN_VERSION) {
        LogWrite(LOG_ERROR, "Zones: not a version-10 zones payload");
        return false;
    }
    if (!ReadDefinitions(im, r) || !ReadTextures(im, r) || !ReadZones(im, r))
        return false;
    ZnReader masks;
    if (!Section(r, ZN_TAG_MASKS, &masks))
        return false;
    im->masks.assign(masks.cursor, masks.end);
    ZnReader end;
    if (!Section(r, MS_CHUNK_TAG_END, &end))
        return false;
    // Zones are created only after the end section is found, so a payload cut short fails before
    // any zone is made.
    return CreateZones(im);
}

}  // namespace

// Returns null on failure, with the partly filled object destroyed; otherwise the caller owns the
// result and releases it with ZnDestroy.
IZones* ZnImport(const MathRect& mapRect, uint32_t paramFlags, uint32_t bytes, const uint8_t data[],
                 const char16_t names[]) {
    ASSERTMSG(!bytes || data, "!bloatDataLength || bloatData");
    Import im;
    im.zones = ZnCreate(mapRect, paramFlags);
    im.nextName = names;
    ZnReader r = {data, data + bytes};
    if (!ReadAll(&im, &r)) {
        ZnDestroy(im.zones);
        return nullptr;
    }
    // Runs only once all definitions, textures and zones are in place.
    ZnMapFinishImport(im.zones);
    return im.zones;
}
