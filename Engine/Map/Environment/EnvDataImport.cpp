// Reads the Environment chunk's payload. Each section reader either reads
// its section, finds another tag there (the payload ends early: only the end
// tag may stand there), or finds its section malformed, which refuses the
// whole payload. A refused payload leaves nothing behind: zones, tags and
// name references built so far are freed.
#include "Engine/Map/Environment/EnvDataImport.h"

#include "Engine/Map/Environment/EnvApi.h"
#include "Engine/Map/Environment/EnvNames.h"

#include "Engine/Services/MathPolygon.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Tags 0 to 7 are the TableIndex values below; these are the remaining section tags.
constexpr uint8_t TAG_GLOBAL = 8;
constexpr uint8_t TAG_ZONES = 9;
constexpr uint8_t TAG_TAGS = 11;
constexpr uint8_t TAG_POLYGONS = 12;
constexpr uint8_t TAG_END = 255;
constexpr uint16_t NO_NAME = 0xFFFF;
constexpr uint16_t GLOBAL_ZONE = 0xFFFF;

// The order is part of the format. A value here is at once the table's section tag, its place in
// the payload and the position of its u16 index in a global or zone record.
enum TableIndex : uint32_t { T_CLOUD, T_POST, T_FOG, T_LIGHT, T_NAME, T_SKY, T_WATER, T_WIND, TABLES };
// The sky entry is only the short form. ReadTable and ImportRecord must both use skyBytes for that
// table, or every sky record after the first would be read from the wrong offset.
constexpr uint32_t kRecordBytes[TABLES] = {10, 6, 19, 8, 2, 15, 57, 4};
constexpr uint32_t kGroupFlag[TABLES] = {ENV_GROUP_CLOUD, ENV_GROUP_POST, ENV_GROUP_FOG,   ENV_GROUP_LIGHT,
                                         ENV_GROUP_NAME,  ENV_GROUP_SKY,  ENV_GROUP_WATER, ENV_GROUP_WIND};
// Eight u16 group indices (16 bytes), then centre x and y and the inner and outer radius, 4 bytes
// each.
constexpr uint32_t kZoneBytes = 32;
constexpr uint32_t kTagBytes = 5;
// Eight u16 group indices, then the sun angle in byte 16.
constexpr uint32_t kGlobalBytes = 17;

constexpr float kTwoPi = 6.2831855f;
// Angles are stored as one byte, in 256ths of a turn: 64 is a quarter turn.
constexpr float kAngleStep = kTwoPi / 256.0f;
constexpr float kHalfPi = kTwoPi / 4.0f;

// READ_ABSENT ends the reading without condemning the payload; EnvImport then accepts it only if
// the end tag stands at the cursor. READ_BAD refuses it outright.
enum Read { READ_OK, READ_ABSENT, READ_BAD };

// Points into the caller's payload and owns nothing, so it is usable only while EnvImport runs.
struct Table {
    const uint8_t* records = nullptr;
    uint32_t count = 0;
};

// The state the section readers share. p moves forward from section to section and stays at or
// before end, because each reader checks Left before it advances.
struct ImportContext {
    const uint8_t* p;
    const uint8_t* end;
    uint32_t skyBytes;
    Environment* environment;
    // Points into the caller's dependency list; a position here is the name index the records
    // store.
    std::vector<const char16_t*> names;
    Table tables[TABLES];
    bool haveGlobal = false;
};

size_t Left(const ImportContext& c) {
    return size_t(c.end - c.p);
}

Read Bad(const char* what) {
    LogWrite(LOG_ERROR, "Environment: malformed payload (%s)", what);
    return READ_BAD;
}

// The section's tag, consumed when it matches.
bool TakeTag(ImportContext* c, uint8_t tag) {
    if (!Left(*c) || *c->p != tag)
        return false;
    ++c->p;
    return true;
}

// A u16 count and that many records of `size` bytes.
bool TakeCounted(ImportContext* c, uint32_t size, const uint8_t** records, uint32_t* count) {
    if (Left(*c) < 2)
        return false;
    const uint32_t n = ByteGetLe16(c->p);
    // Dividing rounds down, so a record cut short does not count: with 25 bytes after the count
    // and records of 10, n = 2 fits and n = 3 is refused. The check above keeps the subtraction
    // from wrapping.
    if ((Left(*c) - 2) / size < n)
        return false;
    *records = c->p + 2;
    *count = n;
    c->p += 2 + size_t(n) * size;
    return true;
}

Read ReadTable(ImportContext* c, uint32_t table) {
    if (!TakeTag(c, uint8_t(table)))
        return READ_ABSENT;
    const uint32_t size = table == T_SKY ? c->skyBytes : kRecordBytes[table];
    if (!TakeCounted(c, size, &c->tables[table].records, &c->tables[table].count))
        return Bad("table does not fit");
    return READ_OK;
}

// Gives a pointer into the dependency list, or null for NO_NAME. It takes no reference: the
// callers of ImportRecord pass the finished record to EnvRecordIntern before they store it.
bool Name(const ImportContext& c, const uint8_t* p, const char16_t** out) {
    const uint16_t index = ByteGetLe16(p);
    if (index == NO_NAME) {
        *out = nullptr;
        return true;
    }
    if (index >= c.names.size())
        return false;
    *out = c.names[index];
    return true;
}

// The divisor is 256, so 128 gives exactly 0.5 and 255 gives 0.996; 1 is out of reach.
float Fraction(uint8_t byte) {
    return float(byte) / 256.0f;
}

EnvColor Bgr(const uint8_t* p) {
    return {p[0], p[1], p[2], 0};
}

// Goes through the bits, so p needs no alignment. NaN and infinity pass through, which is why the
// callers test the result with isfinite.
float F32(const uint8_t* p) {
    const uint32_t bits = ByteGetLe32(p);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// Fills every group of the record from the tables; the flags name the
// groups whose index is not 0 (record 0 of a table is the "unset" one).
bool ImportRecord(const ImportContext& c, const uint8_t* indices, EnvRecord* r) {
    uint32_t flags = 0;
    for (uint32_t t = 0; t < TABLES; ++t) {
        const uint32_t index = ByteGetLe16(indices + 2 * t);
        // An empty table refuses index 0 too, so a payload with a global record or a zone needs at
        // least one record in each table.
        if (index >= c.tables[t].count) {
            Bad("group index past its table");
            return false;
        }
        if (index)
            flags |= kGroupFlag[t];
        const uint32_t size = t == T_SKY ? c.skyBytes : kRecordBytes[t];
        const uint8_t* p = c.tables[t].records + size_t(index) * size;
        bool namesOk = true;
        switch (t) {
            case T_CLOUD:
                r->cloudOpacity = Fraction(p[0]);
                r->cloudTerrainFade = Fraction(p[1]);
                r->cloudAltitude = float(ByteGetLe32(p + 2));
                // Runs from 1 up to just under 16: byte 128 gives 1 + 7.5 = 8.5.
                r->cloudTiling = 1.0f + float(p[6]) * 15.0f / 256.0f;
                r->cloudDrift = Fraction(p[7]);
                namesOk = Name(c, p + 8, &r->cloudTexture);
                break;
            case T_POST:
                r->m_postLevel = Fraction(p[0]);
                r->m_postValue = Fraction(p[1]);
                r->m_postAmount = Fraction(p[2]);
                r->m_postTint = Bgr(p + 3);
                break;
            case T_FOG:
                r->fogColor = Bgr(p);
                r->fogStart = float(ByteGetLe32(p + 3));
                r->fogEnd = float(ByteGetLe32(p + 7));
                // The haze distances are signed, unlike the fog distances above. Without the
                // int32_t step a stored -300 would become about 4.29 billion.
                r->hazeStart = float(int32_t(ByteGetLe32(p + 11)));
                r->hazeEnd = float(int32_t(ByteGetLe32(p + 15)));
                break;
            case T_LIGHT:
                r->lightColor1 = Bgr(p);
                r->lightIntensity1 = Fraction(p[3]);
                r->lightColor2 = Bgr(p + 4);
                r->lightIntensity2 = Fraction(p[7]);
                break;
            case T_NAME:
                namesOk = Name(c, p, &r->extraName);
                break;
            case T_SKY:
                r->skyInnerScale = Fraction(p[0]);
                namesOk = Name(c, p + 1, &r->skyTexture[0]) && Name(c, p + 3, &r->skyTexture[1]) &&
                          Name(c, p + 5, &r->skyTexture[2]) && Name(c, p + 7, &r->sunTexture);
                r->skyHazeHeight = Fraction(p[9]);
                // Maps the u16 onto -1 up to just under 1: 0 gives -1, 32768 gives 0.
                r->skyRotation[0] = float(ByteGetLe16(p + 10)) / 32768.0f - 1.0f;
                r->skyRotation[1] = float(ByteGetLe16(p + 12)) / 32768.0f - 1.0f;
                r->sunSize = Fraction(p[14]);
                // Byte 15 belongs to the next record, or to the next section, when the records are
                // 15 bytes long.
                r->skyHazeOffset = c.skyBytes == 16 ? Fraction(p[15]) : 0.0f;
                break;
            case T_WATER: {
                if (p[0] > 3) {
                    Bad("water kind above 3");
                    return false;
                }
                r->waterKind = p[0];
                r->waterFlags = p[1] & 7u;
                // The order is the payload's: ten floats from byte 5 to byte 44, with the colours
                // at 45 and the two names at 53. Bytes 2 to 4 are not read.
                float* const values[10] = {&r->waterLevel,      &r->waveAmplitude, &r->noiseScale,
                                           &r->perturbStrength, &r->perturbScroll, &r->patternScale,
                                           &r->patternScroll,   &r->fresnel,       &r->specular,
                                           &r->specularSize};
                for (uint32_t i = 0; i < 10; ++i) {
                    *values[i] = F32(p + 5 + 4 * i);
                    // The water's values reach the visibility and the device
                    // as they are: they must be numbers.
                    if (!std::isfinite(*values[i])) {
                        Bad("water value not a number");
                        return false;
                    }
                }
                r->waterColor[0] = {p[45], p[46], p[47], p[48]};
                r->waterColor[1] = {p[49], p[50], p[51], p[52]};
                namesOk = Name(c, p + 53, &r->patternTexture) && Name(c, p + 55, &r->perturbTexture);
                break;
            }
            case T_WIND: {
                r->windAzimuth = float(p[0]) * kAngleStep;
                float elevation = float(p[1]) * kAngleStep;
                // Bytes up to 64 stay as they are; larger ones lose a full turn, so 65 becomes
                // -191/256 of a turn and 255 becomes -1/256. Both sides are kTwoPi scaled by
                // powers of two, so byte 64 compares exactly equal and is kept.
                if (elevation > kHalfPi)
                    elevation -= kTwoPi;
                r->windElevation = elevation;
                r->windGust = Fraction(p[2]);
                // One step is 3.90625 units, so byte 64 gives 250.
                r->windSpeed = float(p[3]) * 1000.0f / 256.0f;
                break;
            }
        }
        if (!namesOk) {
            Bad("name index past the dependency list");
            return false;
        }
    }
    // Reached only when every group was read. On a failure r is left half filled, so callers
    // import into a local record and drop it.
    r->flags = flags;
    return true;
}

Read ReadGlobal(ImportContext* c) {
    if (!TakeTag(c, TAG_GLOBAL))
        return READ_ABSENT;
    if (Left(*c) < kGlobalBytes)
        return Bad("global record does not fit");
    // Starts from the built-in defaults, and works on a copy: if the import fails, the environment
    // still holds its old record, which EnvFree can release as usual.
    EnvRecord record = c->environment->m_global.record;
    record.sunAngle = float(c->p[16]) * kAngleStep;
    if (!ImportRecord(*c, c->p, &record))
        return READ_BAD;
    c->p += kGlobalBytes;
    // The names must be interned before the record is stored, since until then they point into the
    // caller's dependency list.
    EnvRecordIntern(&record);
    EnvRecordRelease(&c->environment->m_global.record);
    // Replaces the flags ImportRecord worked out: the global record counts as setting every group,
    // even those with index 0.
    record.flags = ENV_GROUP_ALL;
    c->environment->m_global.record = record;
    c->haveGlobal = true;
    return READ_OK;
}

Read ReadZones(ImportContext* c) {
    if (!TakeTag(c, TAG_ZONES))
        return READ_ABSENT;
    const uint8_t* records;
    uint32_t count;
    if (!TakeCounted(c, kZoneBytes, &records, &count))
        return Bad("zones do not fit");
    Environment* env = c->environment;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = records + size_t(i) * kZoneBytes;
        // Starts from the global record, so a value that no table carries, such as the sun angle,
        // is the global one.
        EnvRecord record = env->m_global.record;
        record.centre[0] = float(int32_t(ByteGetLe32(p + 16)));
        record.centre[1] = float(int32_t(ByteGetLe32(p + 20)));
        const float inner = float(ByteGetLe32(p + 24));
        const float outer = float(ByteGetLe32(p + 28));
        // Radii are kept squared: an inner radius of 10 is stored as 100.
        record.innerSq = inner * inner;
        record.outerSq = outer * outer;
        // The zone is constructed only after this check, so a bad record leaves no loose zone.
        // Zones added earlier belong to the environment and go with it.
        if (!ImportRecord(*c, p, &record))
            return READ_BAD;
        EnvRecordIntern(&record);
        EnvZone* zone = EnvZoneConstruct();
        zone->record = record;
        env->envArray.Add(zone);
    }
    return READ_OK;
}

Read ReadTags(ImportContext* c) {
    if (!TakeTag(c, TAG_TAGS))
        return READ_ABSENT;
    const uint8_t* records;
    uint32_t count;
    if (!TakeCounted(c, kTagBytes, &records, &count))
        return Bad("tags do not fit");
    Environment* env = c->environment;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = records + size_t(i) * kTagBytes;
        const uint16_t zoneIndex = ByteGetLe16(p + 2);
        // The index must name a zone read just before, which is why tags come after the zones in
        // the payload.
        if (zoneIndex == GLOBAL_ZONE ? !c->haveGlobal : zoneIndex >= env->envArray.Count())
            return Bad("tag of a missing zone");
        auto tag = std::make_unique<EnvTag>();
        tag->tagId = ByteGetLe16(p);
        tag->index = zoneIndex == GLOBAL_ZONE ? ENV_TAG_GLOBAL : zoneIndex;
        tag->disabled = p[4] & 1u;
        EnvZone* zone = zoneIndex == GLOBAL_ZONE ? &env->m_global : env->envArray[zoneIndex];
        // The zone only borrows the tag; m_tags owns it. Growing m_tags moves the unique_ptrs and
        // not the tags, so this pointer stays valid. A second tag for the same zone takes its
        // place here, while the first stays in m_tags.
        zone->tag = tag.get();
        env->m_tags.push_back(std::move(tag));
    }
    return READ_OK;
}

Read ReadPolygons(ImportContext* c) {
    if (!TakeTag(c, TAG_POLYGONS))
        return READ_OK;  // the section is optional
    if (Left(*c) < 2)
        return Bad("polygons do not fit");
    const uint32_t count = ByteGetLe16(c->p);
    c->p += 2;
    Environment* env = c->environment;
    for (uint32_t i = 0; i < count; ++i) {
        if (Left(*c) < 3)
            return Bad("polygon does not fit");
        const uint32_t points = c->p[0];
        const uint32_t zoneIndex = ByteGetLe16(c->p + 1);
        c->p += 3;
        // A point is two floats, 8 bytes.
        if (Left(*c) / 8 < points)
            return Bad("polygon does not fit");
        // Tested before the skip below, so even a record without points must name an existing
        // zone. GLOBAL_ZONE fails here, as a u16 count allows at most 65535 zones.
        if (zoneIndex >= env->envArray.Count())
            return Bad("polygon of a missing zone");
        // A record without points adds nothing (and has no centre).
        if (!points)
            continue;
        EnvZone* zone = env->envArray[zoneIndex];
        for (uint32_t k = 0; k < points; ++k) {
            const MathVec2 point = {F32(c->p + 8 * k), F32(c->p + 8 * k + 4)};
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                return Bad("polygon point not a number");
            // Appends, so several records for one zone join into a single point list.
            zone->polygon.Add(point);
        }
        c->p += size_t(points) * 8;
        MathVec2 centre;
        float radiusSq;
        // Taken over all of the zone's points so far, not just this record's, so the last record
        // leaves the circle around the whole list. It replaces the centre and outer radius from
        // the zone section; innerSq keeps its value.
        MathPointsBoundCircle(zone->polygon.Count(), zone->polygon.Ptr(), &centre, &radiusSq);
        zone->record.centre[0] = centre.x;
        zone->record.centre[1] = centre.y;
        zone->record.outerSq = radiusSq;
    }
    return READ_OK;
}

}  // namespace

Environment* EnvImport(uint32_t bytes, const uint8_t data[], const char16_t deps[]) {
    // The length is tested first, so a shorter payload is refused before its header is read.
    if (bytes < 8 || ByteGetLe32(data) != ENV_MAGIC || (ByteGetLe32(data + 4) & 0xFFFF) != ENV_VERSION) {
        LogWrite(LOG_ERROR, "Environment: payload of %u bytes without the environment header", bytes);
        return nullptr;
    }
    ImportContext c;
    c.p = data + 8;
    c.end = data + bytes;
    // For example, version word 0x10010 has low half 16 (ENV_VERSION) and high half 1, which
    // selects the 16-byte records.
    c.skyBytes = (ByteGetLe32(data + 4) >> 16) ? 16 : 15;
    // Each step jumps over a name and its terminator; the empty name at the end of the list stops
    // the loop.
    for (const char16_t* name = deps; name && *name; name += StrLen(name) + 1)
        c.names.push_back(name);
    // The global record holds the built-in defaults until its section is read.
    c.environment = EnvConstruct();

    // The first result other than READ_OK stops the chain, so nothing after a missing section is
    // read. Each reader relies on those before it: records index the tables, zones copy the global
    // record, and tags and polygons refer to zones.
    Read read = READ_OK;
    for (uint32_t t = 0; t < TABLES && read == READ_OK; ++t)
        read = ReadTable(&c, t);
    if (read == READ_OK)
        read = ReadGlobal(&c);
    if (read == READ_OK)
        read = ReadZones(&c);
    if (read == READ_OK)
        read = ReadTags(&c);
    if (read == READ_OK)
        read = ReadPolygons(&c);

    // Covers both a full read and an early stop. A section that is out of order or unknown leaves
    // its tag at the cursor and is refused here. Bytes after the end tag are not looked at.
    if (read != READ_BAD && !(Left(c) && *c.p == TAG_END)) {
        LogWrite(LOG_ERROR, "Environment: malformed payload (no end tag after the sections)");
        read = READ_BAD;
    }
    if (read == READ_BAD) {
        // The zones, tags and interned names built so far all hang off the environment, so this
        // one call releases them.
        EnvFree(c.environment);
        return nullptr;
    }
    return c.environment;
}
