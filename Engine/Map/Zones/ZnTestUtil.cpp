/*
 * Turns a ZnTestPayload into the bytes that the zone tests feed to the loader, in either of two
 * layouts: the stripped one, which ZnBloat takes, and the bloated one with its sections, cell
 * rectangles and masks. Both writers append little-endian fields to a growing buffer and share the
 * helpers for definitions, textures and vertices. Nothing is validated, and the overrides in the
 * payload let a test write counts that contradict the data. The name list is built separately, in
 * the order in which the definitions list their variants.
 */
#include "Engine/Map/Zones/ZnTestUtil.h"

#include "Engine/Map/Props/PrBytes.h"

#include <cstring>

namespace {

void U8(std::vector<uint8_t>* o, uint8_t v) {
    o->push_back(v);
}
void U16(std::vector<uint8_t>* o, uint16_t v) {
    o->push_back(uint8_t(v));
    o->push_back(uint8_t(v >> 8));
}
// Lowest byte first by shifting, so the output is the same on any host.
void U32(std::vector<uint8_t>* o, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        o->push_back(uint8_t(v >> (8 * i)));
}
void F32(std::vector<uint8_t>* o, float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    U32(o, u);
}

// A negative override means none. Otherwise it replaces only the number written; the variants
// themselves still follow in full.
uint32_t VariantTotal(const ZnTestDef& d) {
    if (d.variantTotalOverride >= 0)
        return uint32_t(d.variantTotalOverride);
    uint32_t m = 0;
    for (const ZnTestEntry& e : d.entries)
        m += uint32_t(e.variants.size());
    return m;
}

// id, n, m and the fields.
void DefRecord(std::vector<uint8_t>* o, const ZnTestDef& d, bool stripped) {
    U32(o, d.id);
    // The explicit length of 6 keeps the terminating zero in the string, so five letters and a
    // zero are written. The bloated layout has no such name.
    if (stripped)
        for (char16_t c : std::u16string(u"grove\0", 6))
            U16(o, c);
    U32(o, uint32_t(d.entries.size()));
    U32(o, VariantTotal(d));
    // Fields are stored by column: one field for all entries, then the next. Merging these loops
    // would change the layout.
    for (const ZnTestEntry& e : d.entries)
        U32(o, e.fadeClass);
    for (const ZnTestEntry& e : d.entries)
        F32(o, e.size);
    for (const ZnTestEntry& e : d.entries)
        F32(o, e.exclusionRadius);
    for (const ZnTestEntry& e : d.entries)
        F32(o, e.density);
    for (const ZnTestEntry& e : d.entries)
        F32(o, e.scaleVariation);
    for (const ZnTestEntry& e : d.entries)
        U8(o, e.pattern);
    for (const ZnTestEntry& e : d.entries)
        U32(o, e.variantCountOverride >= 0 ? uint32_t(e.variantCountOverride) : uint32_t(e.variants.size()));
    // Missing thresholds default to equal steps ending at 1: for four variants 0.25, 0.5, 0.75 and
    // 1. The real number of variants is written, even where the count above was overridden.
    for (const ZnTestEntry& e : d.entries)
        for (size_t i = 0; i < e.variants.size(); ++i)
            F32(o, i < e.thresholds.size() ? e.thresholds[i] : float(i + 1) / float(e.variants.size()));
    for (const ZnTestEntry& e : d.entries)
        for (size_t i = 0; i < e.variants.size(); ++i)
            U32(o, i < e.flags.size() ? e.flags[i] : 0);
}

// The length covers the body alone, not the five bytes of tag and length, so an empty section is
// five bytes long.
void Section(std::vector<uint8_t>* o, uint8_t tag, const std::vector<uint8_t>& body) {
    U8(o, tag);
    U32(o, uint32_t(body.size()));
    o->insert(o->end(), body.begin(), body.end());
}

// The count is a single byte, which limits a payload to 255 names. Codes go two to a byte, the
// earlier in the low half, so each must be below 16: codes 3 and 5 give 0x53. A code not supplied
// is written as 0.
std::vector<uint8_t> Textures(const ZnTestPayload& p) {
    std::vector<uint8_t> b;
    U8(&b, uint8_t(p.textureNames.size()));
    for (uint32_t i : p.textureNames)
        U32(&b, i);
    for (size_t i = 0; i < p.textureNames.size(); i += 2) {
        const uint8_t lo = i < p.textureCodes.size() ? p.textureCodes[i] : 0;
        const uint8_t hi = i + 1 < p.textureCodes.size() ? p.textureCodes[i + 1] : 0;
        U8(&b, uint8_t(lo | (hi << 4)));
    }
    return b;
}

void Vertices(std::vector<uint8_t>* o, const ZnTestZone& z) {
    U32(o, uint32_t(z.vertices.size()));
    for (const MathVec2& v : z.vertices) {
        F32(o, v.x);
        F32(o, v.y);
    }
}

}  // namespace

// Here the definitions and the zones carry a length of 0 although their data follows directly; the
// texture and closing sections have real lengths. Zones store a 16-bit height code and no cells or
// mask offset.
std::vector<uint8_t> ZnTestWriteStripped(const ZnTestPayload& p) {
    std::vector<uint8_t> o;
    U32(&o, 0x59220320);
    U8(&o, 10);
    U8(&o, 1);
    U32(&o, 0);
    U32(&o, uint32_t(p.defs.size()));
    for (const ZnTestDef& d : p.defs)
        DefRecord(&o, d, true);
    Section(&o, 2, Textures(p));
    U8(&o, 3);
    U32(&o, 0);
    U32(&o, uint32_t(p.zones.size()));
    for (const ZnTestZone& z : p.zones) {
        U32(&o, z.defId);
        U8(&o, z.seed);
        U16(&o, z.heightCode);
        Vertices(&o, z);
    }
    Section(&o, 255, {});
    return o;
}

std::vector<uint8_t> ZnTestWriteBloated(const ZnTestPayload& p) {
    std::vector<uint8_t> o;
    U32(&o, 0x59220320);
    U32(&o, 10);
    // Section needs the finished size, so the definitions, and likewise the zones below, are built
    // in a buffer of their own first.
    std::vector<uint8_t> defs;
    U32(&defs, uint32_t(p.defs.size()));
    for (const ZnTestDef& d : p.defs)
        DefRecord(&defs, d, false);
    Section(&o, 1, defs);
    Section(&o, 2, Textures(p));
    std::vector<uint8_t> zones;
    U32(&zones, uint32_t(p.zones.size()));
    for (const ZnTestZone& z : p.zones) {
        U32(&zones, z.defId);
        U8(&zones, z.seed);
        F32(&zones, z.height);
        Vertices(&zones, z);
        U32(&zones, z.maskOffset);
        // The cast keeps the bit pattern of negative cells: -1 is written as 0xFFFFFFFF.
        U32(&zones, uint32_t(z.cells.x0));
        U32(&zones, uint32_t(z.cells.y0));
        U32(&zones, uint32_t(z.cells.x1));
        U32(&zones, uint32_t(z.cells.y1));
    }
    Section(&o, 3, zones);
    Section(&o, 4, p.masks);
    Section(&o, 255, {});
    return o;
}

std::u16string ZnTestNames(const ZnTestPayload& p) {
    std::vector<std::u16string> all;
    for (const ZnTestDef& d : p.defs)
        for (const ZnTestEntry& e : d.entries)
            all.insert(all.end(), e.variants.begin(), e.variants.end());
    // Drops names from the end so that a test can supply too few. The comparison stops the
    // unsigned subtraction from wrapping when more are dropped than exist.
    all.resize(all.size() > p.namesDropped ? all.size() - p.namesDropped : 0);
    std::u16string names;
    for (const std::u16string& v : all) {
        names += v;
        names += u'\0';
    }
    // Each name has its own zero and one more closes the list, so an empty list is a single zero.
    names += u'\0';
    return names;
}

// The corners run from (x0, y0) along the x0 side first, and the first corner is not repeated at
// the end.
std::vector<MathVec2> ZnTestRect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}
