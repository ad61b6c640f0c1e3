// The props bloat: the stripped Props payload, as the file servers ship it,
// becomes the bloated payload the client stores.
//
// Stripped: u32 signature, u8 version; tag 0 (the tag byte alone): u16 N and
// N 20-byte records {u16 name index, f32 x 3 position, u8 x 3 angles in
// units of 2 pi / 256, u8 scale code, u8 flags, u8 n}, each followed by n
// outline offsets {i16 dx, i16 dy}; tag 4: u16 count and count x 4 bytes;
// optional tag 6: u8 0, u16 count and count x 4 bytes; tag 255.
#include "Engine/Map/Props/PrBytes.h"
#include "Engine/Map/Props/PrCollision.h"
#include "Engine/Map/Props/PrInt.h"

#include "Engine/Map/Services/MsChunk.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"

#include <cmath>

namespace {

// Checks a stripped props payload and appends its bloated form to the caller's buffer. PrDataBloat
// tests the header, then passes one Reader through the props, key, texture and end steps, which
// must run in payload order because each starts where the previous one stopped. BloatProps widens
// the records and hands them to PrCollisionBuild, whose output becomes sections 1 to 3. A failure
// in any step removes everything appended by the call.
constexpr uint32_t STRIPPED_RECORD_BYTES = 20;
constexpr float ANGLE_UNIT = 0.02454369328916073f;  // 2 pi / 256

struct Reader {
    const uint8_t* cursor;
    const uint8_t* end;
    bool Fits(size_t n) const { return size_t(end - cursor) >= n; }
};

// Stripped sections carry no byte size, hence the null; each reader works out the length from the
// counts inside.
bool Tag(Reader* r, unsigned tag) {
    return MsChunkRead(MAP_STAGE_STRIP, &r->cursor, r->end, tag, nullptr);
}

void Append(TArray<uint8_t>* out, const uint8_t* p, size_t n) {
    out->Add(p, unsigned(n));
}

bool BloatProps(Reader* r, const TArray<const char16_t*>& names, MsProgress* progress, TArray<uint8_t>* out) {
    if (!Tag(r, 0) || !r->Fits(2))
        return false;
    const uint32_t count = ByteGetLe16(r->cursor);
    r->cursor += 2;
    // The size of this section depends on the outline counts, so its place is remembered and
    // MsChunkWriteEnd fills it in.
    unsigned sizeOffset = 0;
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 0, 0, &sizeOffset, out);
    PrAppendU16(out, uint16_t(count));
    // Kept as an index because the array may move while records are appended.
    const uint32_t recordsStart = out->Count();
    for (uint32_t i = 0; i < count; ++i) {
        if (!r->Fits(STRIPPED_RECORD_BYTES))
            return false;
        const uint8_t* p = r->cursor;
        const uint32_t n = p[19];
        // The fixed part is checked first so that n can be read, then the whole. With n = 3 a
        // record takes 20 + 12 = 32 bytes here and 48 + 24 = 72 in the output.
        if (!r->Fits(STRIPPED_RECORD_BYTES + size_t(n) * 4))
            return false;
        const float x = PrGetF32(p + 2), y = PrGetF32(p + 6);
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(PrGetF32(p + 10))) {
            LogWrite(LOG_ERROR, "Props: prop %u has a position that is not finite", i);
            return false;
        }
        MathVec3 forward, up;
        PrAnglesToFrame(p[14], p[15], p[16], &forward, &up);
        Append(out, p, 14);  // name index and position
        // Eight floats fill bytes 14 to 45: up at 14, forward at 26, scale at 38 and the radius at
        // 42. The radius is 0 until PrCollisionBuild stores the real one.
        for (float v : {up.x, up.y, up.z, forward.x, forward.y, forward.z, PrScaleFromCode(p[17]), 0.0f})
            PrAppendF32(out, v);
        out->Add(p[18]);
        out->Add(uint8_t(n));
        const uint8_t* offsets = p + STRIPPED_RECORD_BYTES;
        for (uint32_t k = 0; k < n; ++k) {
            // Offsets are signed and become absolute coordinates: x 50 with dx 10 gives 60, and
            // 0xFFFF counts as -1.
            PrAppendF32(out, x + float(int16_t(ByteGetLe16(offsets + 4 * k))));
            PrAppendF32(out, y + float(int16_t(ByteGetLe16(offsets + 4 * k + 2))));
        }
        r->cursor += STRIPPED_RECORD_BYTES + size_t(n) * 4;
    }
    PrCollisionOutput collision;
    // The build writes into out's own memory through this pointer, so nothing may be appended to
    // out until it returns.
    if (!PrCollisionBuild(count, out->Count() - recordsStart, out->Ptr() + recordsStart, names, progress, &collision))
        return false;
    MsChunkWriteEnd(MAP_STAGE_BLOAT, sizeOffset, out);

    // From here the sizes are known beforehand and must match what is appended. A point takes 24
    // bytes: three floats, two u32 and two u16.
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 1, 4 + collision.points.Count() * PR_COLLISION_POINT_BYTES, nullptr, out);
    PrAppendU32(out, collision.points.Count());
    for (const PrCollisionPoint& point : collision.points) {
        PrAppendF32(out, point.x);
        PrAppendF32(out, point.y);
        PrAppendF32(out, point.z);
        PrAppendU32(out, point.group);
        PrAppendU32(out, point.flags);
        PrAppendU16(out, point.portal);
        PrAppendU16(out, point.otherGroup);
    }
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 2, 4 + collision.groups.Count() * 2, nullptr, out);
    PrAppendU32(out, collision.groups.Count());
    for (uint16_t group : collision.groups)
        PrAppendU16(out, group);
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 3, 4 + collision.portals.Count() * 8, nullptr, out);
    PrAppendU32(out, collision.portals.Count());
    for (const MathVec2& portal : collision.portals) {
        PrAppendF32(out, portal.x);
        PrAppendF32(out, portal.y);
    }
    return true;
}

bool BloatKeys(Reader* r, TArray<uint8_t>* out) {
    if (!Tag(r, 4) || !r->Fits(2))
        return false;
    const uint32_t count = ByteGetLe16(r->cursor);
    // The cursor still stands on the count, so count and pairs are copied in one piece. Prop
    // indices aren't checked here; the import does that.
    if (!r->Fits(2 + size_t(count) * 4))
        return false;
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 4, 2 + count * 4, nullptr, out);
    Append(out, r->cursor, 2 + size_t(count) * 4);
    r->cursor += 2 + size_t(count) * 4;
    return true;
}

bool BloatTextures(Reader* r, TArray<uint8_t>* out) {
    // The section may be absent, so the tag is only peeked at and another tag is left for the next
    // step.
    if (!r->Fits(1) || r->cursor[0] != 6)
        return true;
    ++r->cursor;
    if (!r->Fits(3) || r->cursor[0] != 0)
        return false;
    const uint32_t count = ByteGetLe16(r->cursor + 1);
    if (!r->Fits(3 + size_t(count) * 4))
        return false;
    MsChunkWriteBegin(MAP_STAGE_BLOAT, 6, 3 + count * 4, nullptr, out);
    Append(out, r->cursor, 3 + size_t(count) * 4);
    r->cursor += 3 + size_t(count) * 4;
    return true;
}

}  // namespace

// All angles 0 give forward (0, 1, 0) and up (0, 0, -1); rz = 64, a quarter turn, gives forward
// (1, 0, 0). The two vectors are perpendicular for any angles.
void PrAnglesToFrame(uint8_t rx, uint8_t ry, uint8_t rz, MathVec3* forward, MathVec3* up) {
    const double ax = float(rx) * ANGLE_UNIT, ay = float(ry) * ANGLE_UNIT, az = float(rz) * ANGLE_UNIT;
    const double sx = std::sin(ax), cx = std::cos(ax);
    const double sy = std::sin(ay), cy = std::cos(ay);
    const double sz = std::sin(az), cz = std::cos(az);
    *forward = {float(sz * cy - cz * sx * sy), float(cz * cx), float(-sz * sy - cz * sx * cy)};
    *up = {float(-cx * sy), float(-sx), float(-cx * cy)};
}

// The result is never 0: code 0 gives 1/128, code 128 about 1.004 and code 255 about 1.992.
float PrScaleFromCode(uint8_t code) {
    return float(code) * (255.0f / 32768.0f) + 1.0f / 128.0f;
}

bool PrDataBloat(uint32_t dataBytes, const uint8_t data[], const char16_t names[], MsProgress* progress,
                 TArray<uint8_t>* buffer) {
    ASSERTMSG(dataBytes, "dataBytes");
    ASSERTMSG(data, "data");
    ASSERTMSG(buffer, "buffer");
    const unsigned start = buffer->Count();
    TArray<const char16_t*> nameIndex{16};
    PrNamesIndex(names, &nameIndex);
    Reader r = {data, data + dataBytes};
    // Both versions are accepted, but the output always carries PR_VERSION.
    bool ok = r.Fits(5) && ByteGetLe32(data) == PR_SIGNATURE && (data[4] == 17 || data[4] == 18);
    if (ok) {
        r.cursor += 5;
        PrAppendU32(buffer, PR_SIGNATURE);
        buffer->Add(PR_VERSION);
        ok = BloatProps(&r, nameIndex, progress, buffer) && BloatKeys(&r, buffer) && BloatTextures(&r, buffer) &&
             Tag(&r, MS_CHUNK_TAG_END);
        if (ok)
            MsChunkWriteBegin(MAP_STAGE_BLOAT, MS_CHUNK_TAG_END, 0, nullptr, buffer);
    }
    if (!ok) {
        LogWrite(LOG_ERROR, "Props: the stripped props data is malformed");
        // Content the buffer held before the call is kept.
        buffer->ShrinkCount(start);
    }
    return ok;
}
