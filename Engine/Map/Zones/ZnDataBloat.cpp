// The Zones payload bloat: the stripped form the file servers deliver
// becomes the bloated form the client keeps, with every zone's coverage
// mask and cell rectangle computed from its polygon.
//
// Stripped: u32 magic, u8 version 10; u8 tag 1, u32 (unused), u32 count,
// per definition u32 id, zero-terminated UTF-16 name, u32 n, u32 m and the
// 25 n + 8 m bytes of its fields; the texture sub-chunk {u8 tag, u32 bytes}
// as it is; u8 tag 3, u32 (unused), u32 count, per zone u32 definition id,
// u8 seed, u16 height code, u32 v, v points {f32 x, f32 y}; the end
// sub-chunk as it is.
#include "Engine/Map/Zones/ZnApi.h"
#include "Engine/Map/Zones/ZnBytes.h"

#include "Engine/Map/Services/MsChunk.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <cmath>
#include <set>

namespace {

struct StrippedZone {
    uint32_t defId;
    uint32_t seed;
    float height;
    uint32_t vertexCount;
    ZnZone* zone;  // null for a zone written without mask
    std::vector<MathVec2> vertices;
};

bool CopyDefinitions(ZnReader* r, std::set<uint32_t>* ids, TArray<uint8_t>* out) {
    uint8_t tag = 0;
    uint32_t unused = 0, count = 0;
    if (!r->U8(&tag) || tag != ZN_TAG_DEFS || !r->U32(&unused) || !r->U32(&count))
        return false;
    unsigned sizeOffset = 0;
    MsChunkWriteBegin(MAP_STAGE_BLOAT, ZN_TAG_DEFS, 0, &sizeOffset, out);
    PrAppendU32(out, count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t id = 0, n = 0, m = 0;
        if (!r->U32(&id))
            return false;
        for (uint16_t c = 1; c;)
            if (!r->U16(&c))
                return false;
        if (!r->U32(&n) || !r->U32(&m))
            return false;
        // The fields must end before the input does: the end section follows.
        if (!r->FitsItems(n, 25) || !r->FitsItems(m, 8) || ZnDefFieldBytes(n, m) >= r->Left()) {
            LogWrite(LOG_ERROR, "Zones: stripped definition #%u of %u entries and %u variants runs past the data", id,
                     n, m);
            return false;
        }
        PrAppendU32(out, id);
        PrAppendU32(out, n);
        PrAppendU32(out, m);
        out->Add(r->cursor, unsigned(ZnDefFieldBytes(n, m)));
        r->cursor += ZnDefFieldBytes(n, m);
        ids->insert(id);
    }
    MsChunkWriteEnd(MAP_STAGE_BLOAT, sizeOffset, out);
    return true;
}

bool CopySection(ZnReader* r, unsigned tag, TArray<uint8_t>* out) {
    const uint8_t* start = r->cursor;
    uint32_t bytes = 0;
    if (!MsChunkRead(MAP_STAGE_BLOAT, &r->cursor, r->end, tag, &bytes))
        return false;
    r->cursor += bytes;
    out->Add(start, unsigned(r->cursor - start));
    return true;
}

bool ReadZones(ZnReader* r, const std::set<uint32_t>& ids, ZnZoneSet* set, std::vector<StrippedZone>* zones) {
    uint8_t tag = 0;
    uint32_t unused = 0, count = 0;
    if (!r->U8(&tag) || tag != ZN_TAG_ZONES || !r->U32(&unused) || !r->U32(&count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        StrippedZone z = {};
        uint8_t seed = 0;
        uint16_t code = 0;
        if (!r->U32(&z.defId) || !r->U8(&seed) || !r->U16(&code) || !r->U32(&z.vertexCount))
            return false;
        if (!r->FitsItems(z.vertexCount, 8))
            return false;
        z.seed = seed;
        z.height = float(double(code) * 0.762939453125 - 25000.0);
        z.vertices.resize(z.vertexCount);
        for (MathVec2& p : z.vertices) {
            p = {PrGetF32(r->cursor), PrGetF32(r->cursor + 4)};
            r->cursor += 8;
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                LogWrite(LOG_ERROR, "Zones: stripped zone %u has a vertex that is not a number", i);
                return false;
            }
        }
        if (z.vertexCount < 3 || !ids.count(z.defId)) {
            LogWrite(LOG_ERROR, "Zones: stripped zone %u (%u vertices, definition #%u) is skipped", i, z.vertexCount,
                     z.defId);
            continue;
        }
        // The import skips such zones; their masks and trees would only
        // cost time and memory.
        if (z.vertexCount <= ZONE_MAX_VERTICES) {
            z.zone = ZnZoneCreate(set, nullptr, z.vertexCount, z.vertices.data(), z.seed, z.height, true, 0, {});
            if (!z.zone) {
                LogWrite(LOG_ERROR, "Zones: the coverage masks pass %llu bytes, more than the map can hold",
                         static_cast<unsigned long long>(set->maskBudget));
                return false;
            }
        }
        zones->push_back(std::move(z));
    }
    ZnZoneSetTrim(set);
    return true;
}

void WriteZones(const std::vector<StrippedZone>& zones, TArray<uint8_t>* out) {
    unsigned sizeOffset = 0;
    MsChunkWriteBegin(MAP_STAGE_BLOAT, ZN_TAG_ZONES, 0, &sizeOffset, out);
    PrAppendU32(out, uint32_t(zones.size()));
    for (const StrippedZone& z : zones) {
        PrAppendU32(out, z.defId);
        out->Add(uint8_t(z.seed));
        PrAppendF32(out, z.height);
        PrAppendU32(out, z.vertexCount);
        for (const MathVec2& p : z.vertices) {
            PrAppendF32(out, p.x);
            PrAppendF32(out, p.y);
        }
        const MathRectI cells = z.zone ? z.zone->cells : MathRectI{0, 0, 0, 0};
        PrAppendU32(out, z.zone ? z.zone->maskOffset : 0);
        PrAppendU32(out, uint32_t(cells.x0));
        PrAppendU32(out, uint32_t(cells.y0));
        PrAppendU32(out, uint32_t(cells.x1));
        PrAppendU32(out, uint32_t(cells.y1));
    }
    MsChunkWriteEnd(MAP_STAGE_BLOAT, sizeOffset, out);
}

bool BloatAll(ZnReader* r, ZnZoneSet* set, TArray<uint8_t>* out) {
    uint32_t magic = 0;
    uint8_t version = 0;
    if (!r->U32(&magic) || !r->U8(&version) || magic != ZN_MAGIC || version != ZN_VERSION) {
        LogWrite(LOG_ERROR, "Zones: not a version-10 stripped zones payload");
        return false;
    }
    PrAppendU32(out, ZN_MAGIC);
    PrAppendU32(out, ZN_VERSION);
    std::set<uint32_t> ids;
    std::vector<StrippedZone> zones;
    if (!CopyDefinitions(r, &ids, out) || !CopySection(r, ZN_TAG_TEXTURES, out) || !ReadZones(r, ids, set, &zones))
        return false;
    WriteZones(zones, out);
    MsChunkWriteBegin(MAP_STAGE_BLOAT, ZN_TAG_MASKS, uint32_t(set->masks.size()), nullptr, out);
    out->Add(set->masks.data(), unsigned(set->masks.size()));
    return CopySection(r, MS_CHUNK_TAG_END, out);
}

}  // namespace

bool ZnBloat(const MathRect& mapRect, uint32_t, uint32_t bytes, const uint8_t data[], TArray<uint8_t>* out) {
    ASSERTMSG(!bytes || data, "!stripDataLength || stripData");
    ASSERTMSG(out, "buffer");
    ZnZoneSet set;
    ZnZoneSetInit(&set, mapRect, false);
    ZnReader r = {data, data + bytes};
    const unsigned start = out->Count();
    const bool ok = BloatAll(&r, &set, out);
    ZnZoneSetReleaseAll(&set, nullptr);
    if (!ok) {
        LogWrite(LOG_ERROR, "Zones: the stripped zones payload is malformed");
        out->SetCount(start);
    }
    return ok;
}
