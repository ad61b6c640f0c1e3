// The props import: the bloated Props payload becomes a props object.
//
// Payload: u32 signature, u8 version (17 or 18); tag 0: u16 N and N 48-byte
// records, each followed by its outline points {f32 x, f32 y}; tags 1 to 3:
// collision points, groups and portal points, each a u32 count and items;
// tag 4: u16 count and {u16 key, u16 prop index} pairs; tag 6 (optional):
// u8 0, u16 count and {u16 prop index, u16 name index} pairs; tag 255.
#include "Engine/Map/Props/PrBytes.h"
#include "Engine/Map/Props/PrInt.h"

#include "Engine/Map/Services/MsChunk.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <cmath>

namespace {

// Builds a MapProps object from a bloated payload, section by section in a fixed order. Section
// cuts out the body of each section and moves the main Reader past it, so the readers work within
// their own bounds. ReadProps must come before ReadKeys and ReadTextures, which look up props by
// index. The first failure stops the chain, and PrDataImport then destroys the partly filled
// object and returns null.
constexpr uint32_t RECORD_BYTES = 48;

struct Reader {
    const uint8_t* cursor;
    const uint8_t* end;
    bool Fits(size_t n) const { return size_t(end - cursor) >= n; }
};

bool Finite(float v) {
    return std::isfinite(v);
}

bool ReadHeader(Reader* r) {
    // The length test comes first, so the signature and version are read only when five bytes are
    // there.
    if (!r->Fits(5) || ByteGetLe32(r->cursor) != PR_SIGNATURE || (r->cursor[4] != 17 && r->cursor[4] != 18))
        return false;
    r->cursor += 5;
    return true;
}

// The body of one five-byte-header section.
bool Section(Reader* r, unsigned tag, Reader* body) {
    uint32_t bytes = 0;
    if (!MsChunkRead(MAP_STAGE_BLOAT, &r->cursor, r->end, tag, &bytes))
        return false;
    *body = {r->cursor, r->cursor + bytes};
    // r skips the whole section at once, so bytes a reader leaves unread in body don't disturb the
    // next section.
    r->cursor += bytes;
    return true;
}

bool ReadProps(MapProps* props, Reader* r, const TArray<const char16_t*>& names) {
    Reader body;
    if (!Section(r, 0, &body) || !body.Fits(2))
        return false;
    const uint32_t count = ByteGetLe16(body.cursor);
    body.cursor += 2;
    props->propArray.Reserve(props->propArray.Count() + count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!body.Fits(RECORD_BYTES))
            return false;
        const uint8_t* p = body.cursor;
        const uint32_t nameIndex = ByteGetLe16(p);
        // Unlike a texture name in ReadTextures, a model name outside the table fails the import.
        if (nameIndex >= names.Count()) {
            LogWrite(LOG_ERROR, "Props: model name %u of prop %u outside the %u names", nameIndex, i, names.Count());
            return false;
        }
        const MathVec3 position = {PrGetF32(p + 2), PrGetF32(p + 6), PrGetF32(p + 10)};
        const float scale = PrGetF32(p + 38);
        const float radius = PrGetF32(p + 42);
        // A position, scale or radius that is not finite would carry NaN
        // into the partition and every query.
        if (!Finite(position.x) || !Finite(position.y) || !Finite(position.z) || !Finite(scale) || !Finite(radius)) {
            LogWrite(LOG_ERROR, "Props: prop %u has a position, scale or radius that is not finite", i);
            return false;
        }
        PrProp* prop = PrPropCreate(props);
        prop->position = position;
        prop->up = {PrGetF32(p + 14), PrGetF32(p + 18), PrGetF32(p + 22)};
        prop->forward = {PrGetF32(p + 26), PrGetF32(p + 30), PrGetF32(p + 34)};
        prop->scale = scale;
        prop->flags = p[46];
        prop->modelData = PrModelDataFind(props, names[nameIndex]);
        // PrPropRadius and PrPropPlace are handed the prop itself, so position, scale, flags and
        // model data are set before them, and the radius before placing.
        prop->radius = PrPropRadius(*prop, radius);
        PrPropPlace(props, prop);
        const uint32_t n = p[47];
        body.cursor += RECORD_BYTES;
        if (n) {
            if (!body.Fits(size_t(n) * 8))
                return false;
            // All props share one outline array. Each keeps a start index and a count, which stay
            // valid when the array grows.
            prop->outlineFirst = props->outline.Count();
            prop->outlineCount = n;
            for (uint32_t k = 0; k < n; ++k, body.cursor += 8)
                props->outline.Add({PrGetF32(body.cursor), PrGetF32(body.cursor + 4)});
        }
    }
    return true;
}

// Shared by sections 1 to 3, with read decoding one item of itemBytes bytes. The size checks run
// even when keep is false, so a malformed section fails the import whether or not its content is
// wanted.
template <class T, class Read>
bool ReadCollisionArray(Reader* r, unsigned tag, uint32_t itemBytes, bool keep, TArray<T>* out, Read read) {
    Reader body;
    if (!Section(r, tag, &body) || !body.Fits(4))
        return false;
    const uint32_t count = ByteGetLe32(body.cursor);
    body.cursor += 4;
    // Dividing avoids overflow: 0x20000000 items of 8 bytes would wrap to 0 in 32 bits and seem to
    // fit.
    if (size_t(body.end - body.cursor) / itemBytes < count)
        return false;
    // Without keep the array stays as it was; Section has already moved r on.
    if (keep) {
        out->SetCount(0);
        out->Reserve(count);
        for (uint32_t i = 0; i < count; ++i, body.cursor += itemBytes)
            out->Add(read(body.cursor));
    }
    return true;
}

bool ReadKeys(MapProps* props, Reader* r) {
    Reader body;
    if (!Section(r, 4, &body) || !body.Fits(2))
        return false;
    const uint32_t count = ByteGetLe16(body.cursor);
    body.cursor += 2;
    if (!body.Fits(size_t(count) * 4))
        return false;
    // The table was filled with pointers into keyRecords, so it is emptied before those records
    // are replaced.
    props->keyTable.HashDestroy();
    // Allocated once at full size, because the key table and the props keep pointers to single
    // records; an array that grew would leave them dangling.
    props->keyRecords = std::make_unique<PrKeyRecord[]>(count);
    props->keyCount = count;
    for (uint32_t i = 0; i < count; ++i, body.cursor += 4) {
        const uint32_t index = ByteGetLe16(body.cursor + 2);
        if (index >= props->propArray.Count()) {
            LogWrite(LOG_ERROR, "Props: key of prop %u outside the %u props", index, props->propArray.Count());
            return false;
        }
        PrKeyRecord& record = props->keyRecords[i];
        // The key is set before the record goes into the table.
        record.key = ByteGetLe16(body.cursor);
        record.propIndex = index;
        props->keyTable.Add(&record);
        PrProp* prop = props->propArray[index];
        // If two pairs name the same prop, both records go into the table, but the prop points to
        // the later one.
        prop->keyRecord = &record;
        // Having a key turns on full detail, unless the record's flags ask for the reduced form.
        if (!(prop->flags & PR_FLAG_KEY_REDUCED))
            prop->flags |= PR_FLAG_FULL_DETAIL;
    }
    return true;
}

bool ReadTextures(MapProps* props, Reader* r, const TArray<const char16_t*>& names) {
    // Optional: only a section tagged 6 is read.
    if (!r->Fits(1) || r->cursor[0] != 6)
        return true;
    Reader body;
    if (!Section(r, 6, &body) || !body.Fits(3) || body.cursor[0] != 0)
        return false;
    const uint32_t count = ByteGetLe16(body.cursor + 1);
    body.cursor += 3;
    if (!body.Fits(size_t(count) * 4))
        return false;
    for (uint32_t i = 0; i < count; ++i, body.cursor += 4) {
        const uint32_t index = ByteGetLe16(body.cursor);
        const uint32_t nameIndex = ByteGetLe16(body.cursor + 2);
        if (index >= props->propArray.Count()) {
            LogWrite(LOG_ERROR, "Props: texture of prop %u outside the %u props", index, props->propArray.Count());
            return false;
        }
        PrProp* prop = props->propArray[index];
        // A prop can appear more than once; the earlier name is freed and the last entry wins.
        MemFree(prop->textureName);
        // A name index outside the table is not an error and leaves the prop with no texture name.
        // The name is duplicated, so the prop has a string of its own to free.
        prop->textureName = nameIndex < names.Count() ? StrDup(names[nameIndex]) : nullptr;
    }
    return true;
}

bool ReadEnd(Reader* r) {
    Reader body;
    return Section(r, MS_CHUNK_TAG_END, &body);
}

}  // namespace

MapProps* PrDataImport(const MathRect& mapRect, uint32_t dataBytes, const uint8_t data[], const char16_t names[],
                       bool keepCollision) {
    ASSERTMSG(dataBytes, "dataBytes");
    ASSERTMSG(data, "data");
    MapProps* props = PrCreate(mapRect);
    TArray<const char16_t*> nameIndex{16};
    PrNamesIndex(names, &nameIndex);
    Reader r = {data, data + dataBytes};
    // && keeps the calls in payload order and skips the rest after a failure: tags 0, 1, 2, 3, 4,
    // the optional 6, then the end tag.
    const bool ok =
        ReadHeader(&r) && ReadProps(props, &r, nameIndex) &&
        ReadCollisionArray(&r, 1, PR_COLLISION_POINT_BYTES, keepCollision, &props->collisionPoints,
                           [](const uint8_t* p) {
                               // The offsets follow the order in which BloatProps writes a point:
                               // position at 0, group at 12, flags at 16, portal at 20 and the
                               // group beyond it at 22. A change to one side needs the same change
                               // to the other.
                               return PrCollisionPoint{PrGetF32(p),         PrGetF32(p + 4),     PrGetF32(p + 8),
                                                       ByteGetLe32(p + 12), ByteGetLe32(p + 16), ByteGetLe16(p + 20),
                                                       ByteGetLe16(p + 22)};
                           }) &&
        ReadCollisionArray(&r, 2, 2, keepCollision, &props->collisionGroups,
                           [](const uint8_t* p) { return ByteGetLe16(p); }) &&
        ReadCollisionArray(&r, 3, 8, keepCollision, &props->portalPoints,
                           [](const uint8_t* p) { return MathVec2{PrGetF32(p), PrGetF32(p + 4)}; }) &&
        ReadKeys(props, &r) && ReadTextures(props, &r, nameIndex) && ReadEnd(&r);
    // Props may already have been created and placed by now, so the whole object goes and the
    // caller never gets a partial one.
    if (!ok) {
        LogWrite(LOG_ERROR, "Props: the props data is malformed");
        PrDestroy(props);
        return nullptr;
    }
    return props;
}
